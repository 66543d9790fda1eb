#pragma once

#include <QImage>
#include <QObject>

namespace platform {

// An image holder that tells when its content changes. JPEG goes through libjpeg,
// BMP and PNG through QImage.
class Picture final : public QObject {
    Q_OBJECT
public:
    explicit Picture(QObject* parent = nullptr);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    void assign(const Picture& other);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool isEmpty() const { return m_image.isNull(); }

    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // Throws std::runtime_error naming the file and the reason when it cannot be read.
    void loadFromFile(const QString& path);
    // Starts reading the file on a thread of its own; the next loadFromFile of the same path
    // takes the result, or the same error. A large picture is read while the window is built.
    // Before the application exists, only the thread that will create it may call this.
    static void readAhead(const QString& path);

signals:
    void changed();

private:
    QImage m_image;
    bool m_transparent = false;
};

} // namespace platform
