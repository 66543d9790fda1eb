#pragma once

#include <QMainWindow>

class QAction;
class QCloseEvent;
class QMenu;
class QMenuBar;
class TBoardImage;
class TSetupSupporter;
class TThreeJumper;
namespace platform {
class RadioButton;
class RadioGroup;
} // namespace platform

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

    // The board (its tables are in BoardDefinition): the picture panel and the controls that the
    // handlers keep in step. The circles, panels and labels are found by their names.
    TBoardImage* BoardImage1 = nullptr;
    TThreeJumper* TTLJumper1 = nullptr;
    TThreeJumper* TTLJumper0 = nullptr;
    platform::RadioGroup* TTLRadios0 = nullptr;
    platform::RadioGroup* TTLRadios1 = nullptr;
    TThreeJumper* RangeJumper1 = nullptr;
    TThreeJumper* RangeJumper0 = nullptr;
    platform::RadioButton* B5Radio = nullptr;
    platform::RadioButton* U10Radio = nullptr;

    // The support furniture: header, help and technical-support windows.
    TSetupSupporter* SetSup = nullptr;

public slots:
    void Exit2Click();
    void Howtousethisprogram1Click();
    void TechnicalSupport1Click();
    void Closehelpdialog1Click();
    void DisplayClick();
    void FormCreate();
    void TTLJumper1Click(QObject* Sender);
    void TTLRadios0Click(QObject* Sender);
    void TTLRadios1Click(QObject* Sender);
    void TTLJumper0Click(QObject* Sender);
    void RangeRadioClick(QObject* Sender);
    void RangeJumperClick(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreBounds();

    void createFrame();
    void createMenu();
    void createBoard();
    void createSupporter();

    bool m_restored = false;
};
