#include "SupportWindow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMainWindow>

#include "FrameExtents.h"

SupportWindow::SupportWindow(QWidget* owner, const QString& name, const QString& caption)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(platform::clientSize({320, 240}));
}

void SupportWindow::setVisible(bool visible) {
    // Where the system would put it, it may cover the main window's menu bar.
    if (visible && !isVisible() && parentWidget()) {
        QRect outer({}, platform::outerSize(size()));
        outer.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(outer.topLeft());
    }
    QWidget::setVisible(visible);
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
