/*
 * Learns how thick the window frame is by comparing outer and client rectangles of the
 * application's own windows. A single event filter on qApp, created by the first question, notes
 * the frame whenever a window is moved, resized, shown or changes state. Each question also reads
 * the current top-level windows before answering, and the size conversions add or subtract that
 * answer.
 */
#include "platform/FrameExtents.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Watches the application's windows as the window manager frames, moves and resizes them.
class FrameTracker final : public QObject {
public:
    explicit FrameTracker(QObject* parent)
        : QObject(parent) {
        for (const QWidget* window : QApplication::topLevelWidgets())
            learnFrom(window);
    }

    QMargins extents() const { return m_normal.isNull() ? m_maximised : m_normal; }

    void learnFrom(const QWidget* window) {
        if (!window->isWindow() || !window->isVisible())
            return;
        const QMargins frame = frameOf(window);
        // Menus and tool tips have no frame; a window not yet framed reports none either.
        if (frame.isNull())
            return;
        // Within each kind the window seen last wins; the two are kept apart so that maximising
        // does not overwrite a normal frame.
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            m_maximised = frame;
        else
            m_normal = frame;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowStateChange:
            if (watched->isWidgetType())
                learnFrom(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    QMargins m_normal;
    QMargins m_maximised;
};

FrameTracker* tracker() {
    // The application object owns the tracker; once it is gone the pointer reads null and
    // frameExtents() answers zero margins.
    static QPointer<FrameTracker> instance;
    if (!instance && qApp) {
        instance = new FrameTracker(qApp);
        qApp->installEventFilter(instance);
    }
    return instance;
}

} // namespace

QMargins frameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect client = window->geometry();
    // QRect's right() and bottom() are inclusive, but the offset cancels out: outer 816 wide at 0
    // and client 800 wide at 8 give 815 - 807 = 8.
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

QMargins frameExtents() {
    FrameTracker* frames = tracker();
    if (!frames)
        return {};
    // Windows shown before the first question were not watched.
    for (const QWidget* window : QApplication::topLevelWidgets())
        frames->learnFrom(window);
    return frames->extents();
}

QSize clientSize(QSize outer) {
    return outer.shrunkBy(frameExtents());
}

QSize outerSize(QSize client) {
    return client.grownBy(frameExtents());
}

} // namespace platform
