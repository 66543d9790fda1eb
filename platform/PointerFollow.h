#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>

namespace platform {

// Follows the pointer over a few screen areas and reports once each time it leaves all of them.
// The window manager's frame around a window sends the program no leave event, so a window that
// must notice the pointer leaving through its title bar or border watches the pointer itself.
class PointerFollow final : public QObject {
    Q_OBJECT
public:
    using Areas = std::function<QList<QRect>()>;

    // areas: where the pointer counts as inside, in screen coordinates, asked anew at every look.
    PointerFollow(QObject* parent, Areas areas, std::function<void()> left);

    // Starts from where the pointer is now: one already outside is reported only after it has
    // come inside and left again.
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

private:
    bool pointerInside() const;
    void look();

    QTimer m_timer;
    Areas m_areas;
    std::function<void()> m_left;
    bool m_inside = false;
};

} // namespace platform
