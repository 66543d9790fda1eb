#include "setupctrls/SupportWindow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMainWindow>

#include "platform/AccessibleClasses.h"
#include "platform/FrameExtents.h"

namespace {

// A window named by its caption, not an anonymous area.
const platform::AccessibleAtStart accessible(SupportWindow::staticMetaObject, QAccessible::Window);

} // namespace

SupportWindow::SupportWindow(QWidget* owner, const QString& name, const QString& caption)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(platform::clientSize({320, 240}));
}

void SupportWindow::setVisible(bool visible) {
    // Where the system would put it, it may cover the main window's menu bar.
    if (visible && !isVisible() && parentWidget()) {
        centreOverMainWindow();
        m_framePending = true;
    }
    QWidget::setVisible(visible);
}

void SupportWindow::centreOverMainWindow() {
    m_frameUsed = platform::frameExtents();
    QRect outer({}, size().grownBy(m_frameUsed));
    outer.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(outer.topLeft());
}

// The first window shown may have been centred with another window's frame (a maximised main
// window's has no side borders): once its own is known, it is centred again with that.
void SupportWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QMargins frame = platform::frameOf(this);
    if (!m_framePending || !isVisible() || frame.isNull())
        return;
    m_framePending = false;
    if (frame != m_frameUsed)
        centreOverMainWindow();
}

void SupportWindow::keyPressEvent(QKeyEvent* event) {
    QAbstractButton* button = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = m_defaultButton;
    else if (event->key() == Qt::Key_Escape)
        button = m_cancelButton;
    if (button && event->modifiers() == Qt::NoModifier) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* clientArea(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}
