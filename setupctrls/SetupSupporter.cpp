/*
 * Runs the start-up of the setup program and its calibration polling. BuildHeader puts up the
 * caption and, if card strings can be asked for, the cards window; the help and support windows
 * follow later, after the header's first paint or when something asks for them. One timer serves
 * both the delayed help window and the polling: UpdateTimer keeps it running while either flag is
 * set, and TimerTick handles the help window first.
 */
#include "setupctrls/SetupSupporter.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimerEvent>

#include "platform/Application.h"
#include "platform/Handler.h"
#include "platform/IdleHook.h"
#include "platform/Layout.h"
#include "platform/MessageBox.h"
#include "setupctrls/CardDriver.h"
#include "setupctrls/DesignMode.h"
#include "setupctrls/SupportTexts.h"

namespace {

constexpr int tickMilliseconds = 100;

// The hidden receiver of the supporter's timer.
class TimerWindow final : public QObject {
public:
    TimerWindow(QObject* parent, std::function<void(int)> onTimer)
        : QObject(parent)
        , m_onTimer(std::move(onTimer)) {}

protected:
    void timerEvent(QTimerEvent* event) override { m_onTimer(event->timerId()); }

private:
    std::function<void(int)> m_onTimer;
};

int startTimerOn(QObject* receiver, int milliseconds) {
    return receiver->startTimer(milliseconds);
}

// Shared by all supporters, so a replaced starter applies to each of them.
TSetupSupporter::TimerStarter& timerStarter() {
    static TSetupSupporter::TimerStarter starter = startTimerOn;
    return starter;
}

// The QPointer becomes null when the supporter is destroyed, so a Close button that outlives it
// does nothing.
TNotifyEvent closeClickOf(TSetupSupporter* supporter) {
    return [self = QPointer(supporter)](QObject* sender) {
        if (self)
            self->CloseButtonClick(sender);
    };
}

} // namespace

TSetupSupporter::TSetupSupporter(QObject* owner)
    : QObject(owner)
    , FTimerWindow(new TimerWindow(this, [this](int id) {
        // Only the current timer counts; a tick with another id is dropped.
        if (id == m_timerId)
            WndProc();
    })) {}

TSetupSupporter::~TSetupSupporter() {
    FCalibrating = false;
    // Deleting the receiver ends its timer: no tick reaches a destroyed supporter.
    delete FTimerWindow;
}

TSetupSupporter::TimerStarter TSetupSupporter::setTimerStarter(TimerStarter starter) {
    // Returns the previous starter so that the caller can put it back; an empty one restores the
    // default.
    return std::exchange(timerStarter(), starter ? starter : startTimerOn);
}

void TSetupSupporter::SetOnBeginCalib(const TNotifyEvent& handler) {
    m_onBeginCalib = handler;
    UpdateTimer();
}

void TSetupSupporter::InstallAppIdle() {
    platform::runOnFirstIdle(this, [this] {
        bool done = true;
        AppIdle(QCoreApplication::instance(), done);
    });
}

void TSetupSupporter::AppIdle(QObject*, bool&) {
    if (!BuildHeader())
        return;
    // The first paint of the header is the signal to build the hidden windows, so the filter goes
    // on as soon as the label exists.
    m_headerLabel->installEventFilter(this);
    ShowHelpSoon();
}

void TSetupSupporter::BuildSupport() {
    if (!BuildHeader())
        return;
    BuildSupportForms();
    ShowHelpSoon();
}

bool TSetupSupporter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == m_headerLabel) {
        // Removed at the first paint, so that later paints do not queue the build again.
        watched->removeEventFilter(this);
        // Queued, so that the paint reaches the screen before the hidden windows are built.
        QMetaObject::invokeMethod(this, platform::handler(this, &TSetupSupporter::BuildSupportForms),
                                  Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// Builds the windows now if they are still pending, so a caller need not wait for the header to be
// painted.
THelpForm* TSetupSupporter::HelpForm() {
    BuildSupportForms();
    return m_helpForm;
}

TTechForm* TSetupSupporter::TechForm() {
    BuildSupportForms();
    return m_techForm;
}

// Returns false, with nothing created, at design time or when the owner is not a widget. On
// success it leaves FCardName and FSeries set for the windows built later.
bool TSetupSupporter::BuildHeader() {
    auto* host = qobject_cast<QWidget*>(parent());
    if (isDesigning(this) || !host)
        return false;
    QWidget* main = host->window();
    FCardName = m_useCardNameB ? m_cardNameB : m_cardNameA;
    FSeries = m_bSeries ? u" Series"_qs : QString();

    auto* header = new QLabel(clientArea(main));
    header->setObjectName(u"HeaderLabel"_qs);
    header->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(u"Tahoma"_qs, 18);
    font.setBold(true);
    header->setFont(font);
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(palette);
    header->resize(header->width(), header->sizeHint().height());
    platform::setAlign(header, platform::Align::Top);
    header->show();
    m_headerLabel = header;

    // Without a card-string handler there is nothing to look for, and the normal caption is used.
    bool found = true;
    if (m_onGetCardString) {
        AddMenuEntry(main);
        // Must exist before FillCardList, which writes into its memo.
        m_pciForm = new TPCIForm(main, FCardName, closeClickOf(this));
        found = FillCardList();
    }
    if (found) {
        header->setText(FCardName + FSeries + u" Settings Program"_qs);
    } else {
        // The cards window exists here, because found can turn false only in the branch that
        // creates it. With the name "X" and the series flag set, the header reads "No X Series
        // Card Found" instead of "X Series Settings Program".
        m_pciForm->PCIMemo->setPlainText(u"No Card Found"_qs);
        header->setText(u"No "_qs + FCardName + (m_bSeries ? u" Series Card"_qs : QString()) + u" Found"_qs);
    }
    FFormsPending = true;
    return true;
}

void TSetupSupporter::BuildSupportForms() {
    // The flag is cleared before anything is built, so the queued call and a direct request
    // together build the windows once. Because BuildHeader alone sets it, the owner is already
    // known to be a widget in the lines below.
    if (!std::exchange(FFormsPending, false))
        return;
    QWidget* main = qobject_cast<QWidget*>(parent())->window();
    m_helpForm = new THelpForm(
        main, helpDocument(m_companyName, FCardName, FSeries, m_multiPort, bool(m_onGetCardString)));
    m_techForm = new TTechForm(main, supportText(m_companyName, m_callHow), closeClickOf(this));
}

void TSetupSupporter::ShowHelpSoon() {
    FShowHelpPending = true;
    UpdateTimer();
}

void TSetupSupporter::AddMenuEntry(QWidget* main) {
    const auto* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return;
    const QList<QAction*> items = bar->actions();
    // The caption must be exactly "&File". Without such an item, or if it has no menu, the entry
    // is left out and start-up goes on.
    const auto file =
        std::find_if(items.begin(), items.end(), [](QAction* item) { return item->text() == u"&File"_qs; });
    if (file == items.end() || !(*file)->menu())
        return;
    QMenu* menu = (*file)->menu();
    auto* entry = new QAction(u"Display "_qs + FCardName + u" Cards Installed"_qs, menu);
    entry->setObjectName(u"DisplayPCI"_qs);
    connect(entry, &QAction::triggered, this, platform::handler([this, entry] { DisplayPCIClick(entry); }));
    // For an empty menu value(0) is null, and insertAction then appends the entry.
    menu->insertAction(menu->actions().value(0), entry);
}

// Needs the card-string handler to be assigned. Cards with an empty string are skipped: the
// strings "", "A", "" give one line and true. With no driver function or a count of zero the memo
// stays as it is and the result is false.
bool TSetupSupporter::FillCardList() {
    CardDriver::BindDriver();
    const qint32 count = CardDriver::GetNumCards ? CardDriver::GetNumCards() : 0;
    bool found = false;
    if (count > 0) {
        m_pciForm->PCIMemo->clear();
        for (qint32 index = 0; index < count; ++index) {
            const QString text = m_onGetCardString(this, index);
            if (!text.isEmpty()) {
                m_pciForm->PCIMemo->appendPlainText(text);
                found = true;
            }
        }
    }
    return found;
}

void TSetupSupporter::DisplayPCIClick(QObject*) {
    if (!m_pciForm)
        return;
    m_pciForm->show();
    m_pciForm->raise();
    m_pciForm->activateWindow();
}

// The window is found through the sender's parent, which lets one handler serve the Close buttons
// of both the cards and the support window.
void TSetupSupporter::CloseButtonClick(QObject* Sender) {
    if (auto* control = qobject_cast<QWidget*>(Sender); control && control->parentWidget())
        control->parentWidget()->window()->hide();
}

// Each of the three pointers may be null; the loops over the items test them before use.
void TSetupSupporter::AddCalibItem(QListWidget* ListControl, QAbstractButton* Button, QWidget* PollHidden) {
    FCalibItems.append({ListControl, Button, PollHidden});
}

void TSetupSupporter::SetCalibrating(bool value) {
    // An unchanged value must not reach UpdateTimer, which would restart the interval and delay
    // the next tick.
    if (value == FCalibrating)
        return;
    FCalibrating = value;
    UpdateTimer();
}

// Call after each change to FCalibrating or FShowHelpPending. A running timer is stopped and a new
// one started if still needed; an id of 0 means that none runs.
void TSetupSupporter::UpdateTimer() {
    if (m_timerId) {
        FTimerWindow->killTimer(m_timerId);
        m_timerId = 0;
    }
    if (FCalibrating || FShowHelpPending) {
        m_timerId = timerStarter()(FTimerWindow, tickMilliseconds);
        // startTimer reports failure with 0, the same value that stands for no timer.
        if (!m_timerId)
            throw EOutOfResources("Not enough timers available");
    }
}

// Qt does not support exceptions passing through its event loop, so errors from the handlers
// called in a tick are reported here.
void TSetupSupporter::WndProc() {
    try {
        TimerTick();
    } catch (const std::exception& error) {
        platform::reportError(QString::fromUtf8(error.what()));
    }
}

void TSetupSupporter::TimerTick() {
    // A tick that shows the help window does nothing else. UpdateTimer then ends the timer, or
    // starts it afresh if calibration is on, and polling begins with the next tick.
    if (FShowHelpPending) {
        if (THelpForm* help = HelpForm()) {
            help->show();
            help->raise();
            help->activateWindow();
        }
        FShowHelpPending = false;
        UpdateTimer();
        return;
    }

    // Called on each polling tick, before the channels are read.
    if (m_onBeginCalib)
        m_onBeginCalib(this);
    if (!m_onGetCalibString) {
        SetCalibrating(false);
        platform::messageBox(u"Error: calibration begun, but OnGetCalibString isn't assigned."_qs,
                             u"OnGetCalibString Not Assigned"_qs,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST |
                                 platform::MB_SETFOREGROUND);
        RestoreButtons();
        return;
    }

    for (const CalibItem& item : std::as_const(FCalibItems)) {
        if (item.PollHidden)
            item.PollHidden->hide();
    }
    // Starts out true and is passed along with each channel; the failure box appears if it is
    // still true after the last one, which is also the case when there are no channels. The
    // channel number travels as eight bits, so it must stay within 0 to 255.
    bool ItsAllBad = true;
    for (int channel = 0; channel < m_channels; ++channel)
        ShowChannel(channel, m_onGetCalibString(this, static_cast<quint8>(channel), ItsAllBad));

    if (ItsAllBad) {
        // The timer stops first, so that no poll runs while the box is open.
        SetCalibrating(false);
        const int answer = platform::messageBox(
            u"Total A/D failure. The card may not be installed, or it may be installed at a different base address."_qs,
            u"Total A/D failure"_qs,
            platform::MB_RETRYCANCEL | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2 |
                platform::MB_TOPMOST | platform::MB_SETFOREGROUND);
        // Retry starts a new timer and the polling resumes with the next tick; any other answer
        // ends the run and resets the buttons. The second button, Cancel, is the default.
        if (answer == platform::IDRETRY)
            SetCalibrating(true);
        else
            RestoreButtons();
    }
}

// For channel 3 and the text "1.25" the line becomes "Channel 3", a tab and "1.25". The list
// returns null for a row it does not have, and that list is skipped.
void TSetupSupporter::ShowChannel(int channel, const QString& text) {
    for (const CalibItem& item : std::as_const(FCalibItems)) {
        // Only lines that the run put in place are replaced.
        if (QListWidgetItem* line = item.ListControl ? item.ListControl->item(channel) : nullptr)
            line->setText(u"Channel "_qs + QString::number(channel) + u'\t' + text);
    }
}

void TSetupSupporter::RestoreButtons() {
    if (m_changeButtons) {
        for (const CalibItem& item : std::as_const(FCalibItems)) {
            QAbstractButton* button = item.Button;
            if (!button)
                continue;
            // Drops every receiver of the button's click, so that what it did during the run does
            // not fire beside the start handler connected next. That handler is captured by value:
            // assigning another one later does not change a button already connected.
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            if (m_onStartButtonClick)
                connect(button, &QAbstractButton::clicked, this,
                        platform::handler([click = m_onStartButtonClick, button] { click(button); }));
            button->setText(u"Start"_qs);
        }
    }
    // Does nothing if the run has already been stopped; otherwise it ends the polling along with
    // the reset.
    SetCalibrating(false);
}
