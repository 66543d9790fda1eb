#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

// Common frame of the setup supporter's windows: owned by the main window, on top of the other
// windows, named, captioned and 320 x 240 outside before the controls are placed, and centred over
// the main window whenever it is shown. Closing only hides it.
// Enter presses the default button and Esc the cancel button, wherever the focus is.
class SupportWindow : public QWidget {
    Q_OBJECT
public:
    SupportWindow(QWidget* owner, const QString& name, const QString& caption);

    void setVisible(bool visible) override;

protected:
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void centreOverMainWindow();

    QMargins m_frameUsed;
    bool m_framePending = false;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
};

// Where a window's controls stand: a main window's central widget, else the window itself.
QWidget* clientArea(QWidget* window);
