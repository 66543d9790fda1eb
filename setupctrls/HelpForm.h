#pragma once

#include "setupctrls/SupportWindow.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The help window: explains the highlight circles in a rich-text document and starts the guided
// walk. Its size grows with the screen so that the text stays readable on large screens.
class THelpForm final : public SupportWindow {
    Q_OBJECT
public:
    // rtf: the help document.
    THelpForm(QWidget* owner, const QString& rtf);

    QTextEdit* const HelpRich;
    QLabel* const HelpLabel;
    QPushButton* const StartButton;

    // Hides the window and sends the walk-start message to the main window's first board
    // picture panel.
    void StartButtonClick(QObject* Sender);

    // The client size for a screen: scaled by the screen's size against 800 x 450, never below 1.
    static QSize scaledClientSize(QSize client, QSize screen);
    // The screen size the windows are made for; an empty size means the primary screen's.
    static void setScreenSize(QSize size);
    static QSize screenSize();
};
