#include "settings/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <QMenuBar>

#include "platform/FrameExtents.h"
#include "platform/Handler.h"
#include "platform/WindowsFonts.h"
#include "settings/BoardDefinition.h"
#include "settings/OptionSync.h"
#include "setupctrls/SetupSupporter.h"

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent) {
    createFrame();
    createMenu();
    createBoard();
    createSupporter();
    FormCreate();
}

void TMainForm::createFrame() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Setup"));
    restoreBounds();

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    client->setFont(platform::formFont());
    setCentralWidget(client);
}

void TMainForm::createMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Exit2 = File1->addAction(QStringLiteral("&Exit"));
    Exit2->setObjectName(QStringLiteral("Exit2"));
    connect(Exit2, &QAction::triggered, this, platform::handler(this, &TMainForm::Exit2Click));

    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Howtousethisprogram1 = Help1->addAction(QStringLiteral("H&ow to use this program"));
    Howtousethisprogram1->setObjectName(QStringLiteral("Howtousethisprogram1"));
    connect(Howtousethisprogram1, &QAction::triggered, this,
            platform::handler(this, &TMainForm::Howtousethisprogram1Click));
    TechnicalSupport1 = Help1->addAction(QStringLiteral("&Technical Support"));
    TechnicalSupport1->setObjectName(QStringLiteral("TechnicalSupport1"));
    connect(TechnicalSupport1, &QAction::triggered, this,
            platform::handler(this, &TMainForm::TechnicalSupport1Click));
}

// The board picture panel, its circles and the option panels are built here, on the client area.
void TMainForm::createBoard() {
    board::loadBoard(*this);
}

void TMainForm::TTLJumper0Click(QObject*) {
    optionsync::levelOptionFromJumper(*TTLJumper0, *TTLRadios0);
}

void TMainForm::TTLJumper1Click(QObject*) {
    optionsync::levelOptionFromJumper(*TTLJumper1, *TTLRadios1);
}

void TMainForm::TTLRadios0Click(QObject*) {
    optionsync::levelJumperFromOption(*TTLRadios0, *TTLJumper0);
}

void TMainForm::TTLRadios1Click(QObject*) {
    optionsync::levelJumperFromOption(*TTLRadios1, *TTLJumper1);
}

void TMainForm::RangeJumperClick(QObject* Sender) {
    optionsync::rangeFromJumper(*qobject_cast<TThreeJumper*>(Sender),
                                {*RangeJumper0, *RangeJumper1, *B5Radio, *U10Radio});
}

void TMainForm::RangeRadioClick(QObject*) {
    optionsync::rangeFromButtons({*RangeJumper0, *RangeJumper1, *B5Radio, *U10Radio});
}

void TMainForm::createSupporter() {
    SetSup = new TSetupSupporter(this);
    SetSup->setObjectName(QStringLiteral("SetSup"));
    SetSup->setCompanyName(QStringLiteral("Tavrin"));
    SetSup->setCardNameA(QStringLiteral("QX-4016"));
    SetSup->setCardNameB(QStringLiteral("QX-4016"));
    SetSup->setCallHow(QStringLiteral("weekdays from 8:00 to 17:00 Pacific Time (UTC-8) at (555) 010-4016"));
    SetSup->setChannels(4);
    SetSup->setChangeButtons(true);
}

// The supporter builds on the main window once the message loop runs, not here.
void TMainForm::FormCreate() {
    SetSup->InstallAppIdle();
}

void TMainForm::Exit2Click() {
    close();
}

// The menu only makes the windows visible: one already showing is neither changed nor raised.
void TMainForm::Howtousethisprogram1Click() {
    if (SetSup->HelpForm())
        SetSup->HelpForm()->setVisible(true);
}

void TMainForm::TechnicalSupport1Click() {
    if (SetSup->TechForm())
        SetSup->TechForm()->setVisible(true);
}

void TMainForm::Closehelpdialog1Click() {
    if (SetSup->HelpForm())
        SetSup->HelpForm()->setVisible(false);
}

void TMainForm::DisplayClick() {
    if (SetSup->PCIForm())
        SetSup->PCIForm()->setVisible(true);
}

// The bounds the window returns to when it is no longer maximised, outside its frame. The frame is
// known only once a window has been shown, so they are set again when the window is first restored.
void TMainForm::restoreBounds() {
    move(302, 76);
    resize(platform::clientSize({928, 818}));
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_restored)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMaximized) && windowState() == Qt::WindowNoState) {
        m_restored = true;
        restoreBounds();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Popups and support windows would otherwise keep the program alive.
    if (event->isAccepted())
        QCoreApplication::quit();
}
