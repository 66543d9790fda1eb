#pragma once

#include <QMainWindow>

class QAction;
class QCloseEvent;
class QMenu;
class QMenuBar;

// The setup guide's only main window: the board photograph with its highlight circles, the option
// panels and the main menu. Closing it ends the program, whatever other windows are open.
//
// The constructor stands for loading the form definition: it builds the frame and the menu, then
// the board content, and only then runs FormCreate, so that FormCreate finds every component.
class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMenuBar* MainMenu1;
    QMenu* File1;
    QMenu* Help1;
    QAction* Howtousethisprogram1;
    QAction* Exit2;
    QAction* TechnicalSupport1;

public slots:
    void Exit2Click();
    void Howtousethisprogram1Click();
    void TechnicalSupport1Click();
    void FormCreate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createFrame();
    void createMenu();
    void createBoard();
};
