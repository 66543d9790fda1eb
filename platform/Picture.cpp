/*
 * Decodes JPEG, BMP and PNG files and keeps the image in an object that signals when its content
 * changes. A file is read either on the caller's thread or ahead of time on a thread of its own,
 * whose future waits in a mutex-guarded map under its path. Loading looks in that map first and
 * reads directly only when nothing waits there. Both ways run the same reading function, so an
 * error reaches the caller as the same exception.
 */
#include "platform/Picture.h"

#include <QFile>
#include <QMutex>
#include <QThread>

#include <future>
#include <map>
#include <stdexcept>

#include "platform/JpegDecoder.h"

namespace platform {

namespace {

// The first bytes of the data choose the decoder, so a PNG named with a .bmp ending still loads.
QImage readPicture(const QString& path) {
    auto fail = [&path](const QString& reason) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    const QByteArray data = file.readAll();
    QImage image;
    if (data.startsWith("\xFF\xD8")) {
        try {
            image = decodeJpeg(data);
        } catch (const std::exception& error) {
            fail(QString::fromUtf8(error.what()));
        }
    } else if (data.startsWith("BM")) {
        image = QImage::fromData(data, "BMP");
    } else if (data.startsWith("\x89PNG\r\n\x1A\n")) {
        image = QImage::fromData(data, "PNG");
    } else {
        fail(QStringLiteral("not a JPEG, BMP or PNG picture"));
    }
    // QImage reports undecodable data by a null image, not by an exception.
    if (image.isNull())
        fail(QStringLiteral("the picture data is damaged"));
    return image;
}

// The pictures being read on threads of their own, by path.
struct ReadsAhead {
    QMutex mutex;
    std::map<QString, std::future<QImage>> reads;
};

ReadsAhead& readsAhead() {
    static ReadsAhead pending;
    return pending;
}

std::future<QImage> takeReadAhead(const QString& path) {
    ReadsAhead& pending = readsAhead();
    const QMutexLocker lock(&pending.mutex);
    const auto found = pending.reads.find(path);
    if (found == pending.reads.end())
        return {};
    // The future leaves the map under the lock, so each result is taken once and the wait for it
    // happens after the lock is released.
    std::future<QImage> reading = std::move(found->second);
    pending.reads.erase(found);
    return reading;
}

} // namespace

Picture::Picture(QObject* parent)
    : QObject(parent) {}

void Picture::setImage(const QImage& image) {
    m_image = image;
    emit changed();
}

void Picture::assign(const Picture& other) {
    if (&other == this)
        return;
    m_image = other.m_image;
    m_transparent = other.m_transparent;
    emit changed();
}

void Picture::setTransparent(bool transparent) {
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    emit changed();
}

void Picture::loadFromFile(const QString& path) {
    std::future<QImage> ahead = takeReadAhead(path);
    // get() waits for a read still running and rethrows its exception; setImage is then not
    // reached and the old image stays.
    setImage(ahead.valid() ? ahead.get() : readPicture(path));
}

void Picture::readAhead(const QString& path) {
    // Qt takes the first thread that uses it for the main one, whose event loop the window system
    // wakes for input: before the application exists, that has to be the caller, not the reader.
    QThread::currentThread();
    std::future<QImage> reading = std::async(std::launch::async, readPicture, path);
    ReadsAhead& pending = readsAhead();
    const QMutexLocker lock(&pending.mutex);
    // A second call for a path replaces the result still waiting there.
    pending.reads.insert_or_assign(path, std::move(reading));
}

} // namespace platform
