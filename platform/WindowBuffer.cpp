#include "platform/WindowBuffer.h"

#include <QBackingStore>
#include <QEvent>
#include <QFuture>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdint>
#include <span>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int populateWrite = MADV_POPULATE_WRITE;
#else
constexpr int populateWrite = 23; // Linux 5.14; an older kernel refuses it and nothing happens
#endif

QSize placedSize(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return window->size();
    if (window->windowState() & Qt::WindowFullScreen)
        return screen->size();
    if (window->windowState() & Qt::WindowMaximized)
        return screen->availableSize();
    return window->size();
}

// The bytes of the store's buffer, none where it is no image in memory. Under a scale factor the
// store hands its buffer out only while a paint is open.
std::span<const uchar> bufferBytes(QBackingStore* store) {
    store->beginPaint(QRegion());
    const QPaintDevice* device = store->paintDevice();
    std::span<const uchar> bytes;
    if (device && device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        bytes = {image->constBits(), static_cast<std::size_t>(image->sizeInBytes())};
    }
    store->endPaint();
    return bytes;
}

// Neither step changes what the pages hold, so painting may start at any time. Under a hypervisor
// a page is slow at its first use even once faulted in, so each is also read once.
void faultIn(std::uintptr_t first, std::uintptr_t end, std::uintptr_t page) {
    if (madvise(reinterpret_cast<void*>(first), end - first, populateWrite) != 0)
        return;
    for (std::uintptr_t at = first; at < end; at += page)
        static_cast<void>(*reinterpret_cast<const volatile unsigned char*>(at));
}

// Holds the window's buffer in place while its pages are faulted in. The toolkit gives a buffer
// back only when it paints an exposed window (and finds the buffer too small) or when the window
// is hidden or goes; each of those waits here first.
class BufferGuard final : public QObject {
public:
    BufferGuard(QWidget* window, QFuture<void> work)
        : QObject(window)
        , m_work(std::move(work)) {
        window->windowHandle()->installEventFilter(this);
    }
    ~BufferGuard() override { m_work.waitForFinished(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool paints = (type == QEvent::Expose || type == QEvent::UpdateRequest) &&
                            static_cast<QWindow*>(watched)->isExposed();
        if (paints || type == QEvent::Hide) {
            m_work.waitForFinished();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QFuture<void> m_work;
};

} // namespace

void prepareWindowBuffer(QWidget* window) {
    QBackingStore* store = window->backingStore();
    if (!store || !window->windowHandle())
        return;
    // The toolkit keeps a buffer that is large enough when the window manager gives the window
    // its place, so the pages faulted in here are the ones painted.
    store->resize(placedSize(window));
    const std::span<const uchar> bytes = bufferBytes(store);
    if (bytes.empty())
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(bytes.data()) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    new BufferGuard(window, QtConcurrent::run(faultIn, first, end, page));
}

} // namespace platform
