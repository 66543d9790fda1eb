#pragma once

#include <functional>
#include <stdexcept>

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QString>

#include "setupctrls/HelpForm.h"
#include "setupctrls/NotifyEvent.h"
#include "setupctrls/PCIForm.h"
#include "setupctrls/TechForm.h"

// Supplies the line of one installed card.
using TPCIEvent = std::function<QString(QObject* Sender, qint32 CardIndex)>;
// Supplies the text of one channel; clears ItsAllBad when the channel answered.
using TCalibEvent = std::function<QString(QObject* Sender, quint8 Channel, bool& ItsAllBad)>;

// The system refused a resource, such as a timer.
class EOutOfResources final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The support furniture of a board setup guide. Once the application first goes idle it builds,
// on the window that holds it, a header naming the board and, when the host supplies card lines,
// an installed-cards window with its "&File" entry; the hidden help and technical-support windows
// follow once the header has been painted, so that they do not hold back the main window's first
// paint.
// A 100 ms timer on a hidden receiver shows the help window shortly after and drives the
// calibration poll, which asks the host for one text per channel.
class TSetupSupporter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE setCompanyName)
    Q_PROPERTY(QString CardNameA READ CardNameA WRITE setCardNameA)
    Q_PROPERTY(QString CardNameB READ CardNameB WRITE setCardNameB)
    Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE setUseCardNameB)
    Q_PROPERTY(QString CallHow READ CallHow WRITE setCallHow)
    Q_PROPERTY(bool MultiPort READ MultiPort WRITE setMultiPort)
    Q_PROPERTY(quint8 Channels READ Channels WRITE setChannels)
    Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE setChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE setbSeries)

public:
    explicit TSetupSupporter(QObject* owner);
    ~TSetupSupporter() override;

    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString& value) { m_companyName = value; }
    QString CardNameA() const { return m_cardNameA; }
    void setCardNameA(const QString& value) { m_cardNameA = value; }
    QString CardNameB() const { return m_cardNameB; }
    void setCardNameB(const QString& value) { m_cardNameB = value; }
    bool UseCardNameB() const { return m_useCardNameB; }
    void setUseCardNameB(bool value) { m_useCardNameB = value; }
    QString CallHow() const { return m_callHow; }
    void setCallHow(const QString& value) { m_callHow = value; }
    bool MultiPort() const { return m_multiPort; }
    void setMultiPort(bool value) { m_multiPort = value; }
    quint8 Channels() const { return m_channels; }
    void setChannels(quint8 value) { m_channels = value; }
    bool ChangeButtons() const { return m_changeButtons; }
    void setChangeButtons(bool value) { m_changeButtons = value; }
    bool bSeries() const { return m_bSeries; }
    void setbSeries(bool value) { m_bSeries = value; }

    const TNotifyEvent& OnBeginCalib() const { return m_onBeginCalib; }
    void SetOnBeginCalib(const TNotifyEvent& handler);
    const TPCIEvent& OnGetCardString() const { return m_onGetCardString; }
    void setOnGetCardString(const TPCIEvent& handler) { m_onGetCardString = handler; }
    const TCalibEvent& OnGetCalibString() const { return m_onGetCalibString; }
    void setOnGetCalibString(const TCalibEvent& handler) { m_onGetCalibString = handler; }
    const TNotifyEvent& OnStopButtonClick() const { return m_onStopButtonClick; }
    void setOnStopButtonClick(const TNotifyEvent& handler) { m_onStopButtonClick = handler; }
    const TNotifyEvent& OnStartButtonClick() const { return m_onStartButtonClick; }
    void setOnStartButtonClick(const TNotifyEvent& handler) { m_onStartButtonClick = handler; }

    // Built by BuildSupport and owned by the main window; null before (PCIForm also without
    // OnGetCardString). Asking for a support window that start-up has not built yet builds it.
    QLabel* HeaderLabel() const { return m_headerLabel; }
    THelpForm* HelpForm();
    TTechForm* TechForm();
    TPCIForm* PCIForm() const { return m_pciForm; }

    // Makes AppIdle run the first time the application goes idle, and never again.
    void InstallAppIdle();
    // The start-up handler: builds the support furniture, the support windows after the header's
    // first paint. Done is left as it is.
    void AppIdle(QObject* Sender, bool& Done);
    // The one-time build, all of it at once, on the window that owns the supporter. Throws
    // EOutOfResources when the system refuses the timer.
    void BuildSupport();

    void DisplayPCIClick(QObject* Sender);
    // Hides the window of the Sender control.
    void CloseButtonClick(QObject* Sender);

    // Registers the controls of one calibration item: ListControl shows a line per channel,
    // Button is reset by RestoreButtons, PollHidden is hidden at every poll. Not owned.
    void AddCalibItem(QListWidget* ListControl, QAbstractButton* Button, QWidget* PollHidden);
    void SetCalibrating(bool value);
    bool Calibrating() const { return FCalibrating; }

    // Starts a timer on the receiver and answers its id, 0 when refused. Tests replace it to see a
    // refusal; returns the previous starter.
    using TimerStarter = int (*)(QObject* receiver, int milliseconds);
    static TimerStarter setTimerStarter(TimerStarter starter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CalibItem {
        QPointer<QListWidget> ListControl;
        QPointer<QAbstractButton> Button;
        QPointer<QWidget> PollHidden;
    };

    void UpdateTimer();
    void WndProc();
    void TimerTick();
    void ShowChannel(int channel, const QString& text);
    void RestoreButtons();
    bool BuildHeader();
    void BuildSupportForms();
    void ShowHelpSoon();
    void AddMenuEntry(QWidget* main);
    bool FillCardList();

    QString m_companyName;
    QString m_cardNameA;
    QString m_cardNameB;
    bool m_useCardNameB = false;
    QString m_callHow;
    bool m_multiPort = false;
    quint8 m_channels = 8;
    bool m_changeButtons = true;
    bool m_bSeries = true;
    TNotifyEvent m_onBeginCalib;
    TPCIEvent m_onGetCardString;
    TCalibEvent m_onGetCalibString;
    TNotifyEvent m_onStopButtonClick;
    TNotifyEvent m_onStartButtonClick;

    QPointer<QLabel> m_headerLabel;
    QPointer<THelpForm> m_helpForm;
    QPointer<TTechForm> m_techForm;
    QPointer<TPCIForm> m_pciForm;

    QString FCardName;
    QString FSeries;
    bool FFormsPending = false;
    bool FShowHelpPending = false;
    bool FCalibrating = false;
    QObject* FTimerWindow;
    int m_timerId = 0;
    QList<CalibItem> FCalibItems;
};
