#include "Picture.h"

#include <QFile>

#include <stdexcept>

#include "JpegDecoder.h"

namespace platform {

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
    if (image.isNull())
        fail(QStringLiteral("the picture data is damaged"));
    setImage(image);
}

} // namespace platform
