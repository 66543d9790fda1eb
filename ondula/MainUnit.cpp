/*
 * Builds the player's window in code and runs its two long jobs, loading a table and playing it,
 * off the GUI thread. Each job starts in a click handler that reads what the worker needs from the
 * controls, marks the window busy through setWork and passes a second function to receive the
 * outcome. A load ends by filling Rows, the channel combos and the preview. A play converts Rows
 * into a sample buffer and then gives it to playBuffer, which starts a second background step.
 * UpdatePlayEnabled weighs the confirmed caption, Rows and m_work, so a change to one of them must
 * be followed by a call to it.
 */
#include "MainUnit.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QThreadPool>

#include "BackgroundWork.h"
#include "BoardRanges.h"
#include "DirectoryListBox.h"
#include "DriveComboBox.h"
#include "FileListBox.h"
#include "FileNameBytes.h"
#include "Handler.h"
#include "Layout.h"
#include "MessageBox.h"
#include "PlayProgressBar.h"
#include "PlaySteps.h"
#include "RadioGroup.h"
#include "SampleConversion.h"
#include "Splitter.h"
#include "SystemMetrics.h"
#include "TableLoader.h"
#include "WavePreview.h"

using platform::akBottom;
using platform::akLeft;
using platform::akRight;
using platform::akTop;
using platform::Align;

namespace {

// This caption doubles as state: UpdatePlayEnabled compares the button's text with it to learn
// whether a board range has been accepted.
const QString confirmedCaption = QStringLiteral("Confirmed");

// A hidden window gets its resize events only when shown; alignments and anchors must follow a
// size change at once, since the layout pass reads the positions they give.
void sendPendingResizes(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // The root goes first: its handler may resize children, whose pending flags are then still to
    // be tested when the loop reaches them.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        // Cleared before sending, so that a resize made inside the handler can set it again and Qt
        // does not repeat this event on show.
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        // The size before the change is not known here, so the event gives the current size as
        // both old and new; a handler cannot work out a difference from it.
        QResizeEvent event(widget->size(), widget->size());
        QCoreApplication::sendEvent(widget, &event);
    }
}

void showBoardError(const BoardError& error, QWidget* parent) {
    platform::messageBox(error.text, error.caption, platform::MB_OK | platform::MB_ICONEXCLAMATION, parent);
}

// Each channel's volts in the table, for the preview.
std::vector<StridedVolts> channelVolts(const LoadedTable& table) {
    // The table lies row by row, so channel c starts at value c and steps by the column count:
    // with 3 columns, channel 1 reads values 1, 4, 7. The views point into the table and hold only
    // while its values stay in place.
    std::vector<StridedVolts> channels;
    for (int c = 0; c < table.columnCount(); ++c)
        channels.push_back({table.values().data() + c, table.rowCount(), std::size_t(table.columnCount())});
    return channels;
}

// Hands the control back with its own type, so that creating, naming and placing it fit in one
// assignment.
template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1StringView(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QFrame* panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

} // namespace

// The client area gets its size before the children are made, and a child its geometry before its
// alignment or anchors, because the coordinates are written for 773 by 342: 185 for the file
// group, 3 for the splitter and 585 for the main panel make 773.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , Font{QStringLiteral("MS Sans Serif"), -11, 96} {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Ondula"));
    setFont(Font.toQFont());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setClientSize(QSize(773, 342));

    FileGroup = place(new QGroupBox(QStringLiteral("File"), client), "FileGroup", 0, 0, 185, 342);
    platform::setAlign(FileGroup, Align::Left);
    MainDriveCombo = place(new DriveComboBox(FileGroup), "MainDriveCombo", 8, 16, 169, 19);
    platform::setAnchors(MainDriveCombo, akLeft | akTop | akRight);
    MainDirList = place(new DirectoryListBox(FileGroup), "MainDirList", 8, 40, 169, 97);
    platform::setAnchors(MainDirList, akLeft | akTop | akRight);
    MainFileList = place(new FileListBox(FileGroup), "MainFileList", 8, 144, 169, 158);
    platform::setAnchors(MainFileList, akLeft | akTop | akRight | akBottom);
    MainFileEdit = place(new QLineEdit(QStringLiteral("*.*"), FileGroup), "MainFileEdit", 8, 309, 169, 21);
    platform::setAnchors(MainFileEdit, akLeft | akRight | akBottom);
    FileSplitter = place(new platform::Splitter(client), "FileSplitter", 185, 0, 3, 342);
    platform::setAlign(FileSplitter, Align::Left);

    MainPanel = place(panel(client), "MainPanel", 188, 0, 585, 342);
    platform::setAlign(MainPanel, Align::Client);
    Panel2 = place(panel(MainPanel), "Panel2", 0, 0, 585, 73);
    platform::setAlign(Panel2, Align::Top);
    GroupBox1 = place(new QGroupBox(QStringLiteral("Board Range"), Panel2), "GroupBox1", 0, 0, 161, 73);
    platform::setAlign(GroupBox1, Align::Left);
    BoardRangeCombo = place(new QComboBox(GroupBox1), "BoardRangeCombo", 8, 16, 145, 21);
    BoardRangeCombo->addItems(rangeNames());
    // Filling an empty combo selects its first item; going back to -1 makes the user pick a range,
    // and Confirm stays disabled until then. No slot is connected yet, so nothing here reacts to
    // either change.
    BoardRangeCombo->setCurrentIndex(-1);
    BoardRangeConfirmButton = place(new QPushButton(QStringLiteral("Confirm"), GroupBox1),
                                    "BoardRangeConfirmButton", 8, 40, 145, 25);
    BoardRangeConfirmButton->setEnabled(false);
    HzRadios = place(new platform::RadioGroup(Panel2), "HzRadios", 161, 0, 161, 73);
    HzRadios->setTitle(QStringLiteral("Sample Hz"));
    HzRadios->setItems({QStringLiteral("&500"), QStringLiteral("&1,000"), QStringLiteral("&2,000")});
    HzRadios->setItemIndex(startRateItem);
    // Hidden, yet its item still decides the rate: sampleRate reads it for plays and for the
    // preview.
    HzRadios->hide();
    platform::setAlign(HzRadios, Align::Left);

    ColRangeGroup =
        place(new QGroupBox(QStringLiteral("Channel Ranges"), MainPanel), "ColRangeGroup", 0, 73, 585, 64);
    platform::setAlign(ColRangeGroup, Align::Top);
    FileLabel = place(new QLabel(MainPanel), "FileLabel", 0, 137, 585, 24);
    FileLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    platform::setAlign(FileLabel, Align::Top);
    PlayReportLabel = place(new QLabel(MainPanel), "PlayReportLabel", 408, 293, 169, 17);
    PlayReportLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::setAnchors(PlayReportLabel, akRight | akBottom);
    LoadButton =
        place(new QPushButton(QStringLiteral("&Load File"), MainPanel), "LoadButton", 8, 309, 75, 25);
    platform::setAnchors(LoadButton, akLeft | akBottom);
    PlayButton = place(new QPushButton(QStringLiteral("&Play"), MainPanel), "PlayButton", 408, 309, 169, 25);
    PlayButton->setEnabled(false);
    platform::setAnchors(PlayButton, akRight | akBottom);
    Preview = place(new WavePreview(MainPanel), "Preview", 8, 165, 569, 124);
    platform::setAnchors(Preview, akLeft | akTop | akRight | akBottom);
    PlayProgress = place(new PlayProgressBar(MainPanel), "PlayProgress", 91, 311, 309, 21);
    platform::setAnchors(PlayProgress, akLeft | akRight | akBottom);

    MainDriveCombo->setDirList(MainDirList);
    MainDirList->setFileList(MainFileList);
    MainFileList->setFileEdit(MainFileEdit);
    // Set after the three links above, so that the lists and the edit are already joined when the
    // directory changes.
    MainDirList->setDirectory(QDir::currentPath());
    // A mask typed into the edit filters the file list.
    connect(MainFileEdit, &QLineEdit::textEdited, this, platform::handler([this](const QString& text) {
                // textEdited comes from typing, not from setText, so a name put into the edit by
                // code does not get here. A typed name without * or ? leaves the mask as it is.
                if (text.contains(u'*') || text.contains(u'?'))
                    MainFileList->setMask(text);
            }));
    updateTabOrder();

    connect(BoardRangeCombo, &QComboBox::currentIndexChanged, this,
            platform::handler([this] { BoardRangeComboChange(BoardRangeCombo); }));
    connect(BoardRangeCombo, &QComboBox::currentIndexChanged, Preview,
            platform::handler(Preview, &WavePreview::setBoardRange));
    connect(BoardRangeConfirmButton, &QPushButton::clicked, this,
            platform::handler([this] { BoardRangeConfirmButtonClick(BoardRangeConfirmButton); }));
    connect(PlayButton, &QPushButton::clicked, this,
            platform::handler([this] { PlayButtonClick(PlayButton); }));
    connect(LoadButton, &QPushButton::clicked, this,
            platform::handler([this] { LoadButtonClick(LoadButton); }));

    FormCreate(this);
}

// Members are destroyed after this body returns, so Rows is still alive for as long as the wait
// lasts.
TMainForm::~TMainForm() {
    // A play's worker reads the table until the board is done with it.
    QThreadPool::globalInstance()->waitForDone();
}

void TMainForm::FormCreate(QObject*) {
    UseSystemMessageFont(Font);
    setFont(Font.toQFont());
}

// Turns the message font's negative pixel height into points at 96 pixels per inch: -12 gives 9,
// and -14 gives 10.5, which rounds to 10. Without metrics the font keeps its size and only the
// face changes to Tahoma.
void TMainForm::UseSystemMessageFont(FormFont& font) {
    int size = 0;
    if (const std::optional<NonClientMetrics> metrics = readNonClientMetrics()) {
        // nearbyint rounds halves to even in the default rounding mode.
        size = int(std::nearbyint(metrics->lfMessageFontHeight * -0.75));
        const QString& face = metrics->lfMessageFontFaceName;
        // The name ends at the first NUL; without one, indexOf gives -1 and left(-1) keeps the
        // whole text.
        font.name = face.left(face.indexOf(QChar(0)));
    } else {
        size = std::abs(font.size());
        font.name = QStringLiteral("Tahoma");
    }
    // The fallback reads the old size above while the font still has its own pixelsPerInch; the
    // new size is set after the change to 72, where one point is one pixel.
    font.pixelsPerInch = 72;
    font.setSize(size);
}

int TMainForm::clientWidth() const {
    return centralWidget()->width();
}

int TMainForm::clientHeight() const {
    return centralWidget()->height();
}

void TMainForm::setClientWidth(int width) {
    setClientSize(QSize(width, clientHeight()));
}

void TMainForm::setClientHeight(int height) {
    setClientSize(QSize(clientWidth(), height));
}

void TMainForm::setClientSize(QSize size) {
    // Lay out the window first, so that the central widget's size is the client area's and the
    // window follows resizing from here on, shown or not.
    layout()->activate();
    // The difference is whatever the window has around its central widget. If a 300 by 220 window
    // holds a 300 by 200 widget, a request for 773 by 342 resizes the window to 773 by 362.
    resize(size + (this->size() - centralWidget()->size()));
    // Aligned and anchored children have followed by the time this returns; ArrangeControls reads
    // their sizes right after.
    sendPendingResizes(this);
}

// Sets the size first, then measures from the new bottom edges with 8 pixel margins. The edit
// moves before the list, whose height ends above it: in a group 305 high, a 21 high edit goes to y
// 276, and a list at y 144 becomes 124 high.
void TMainForm::ArrangeControls() {
    setClientHeight(305);
    setClientWidth(773);
    MainFileEdit->move(MainFileEdit->x(), FileGroup->height() - MainFileEdit->height() - 8);
    MainFileList->resize(MainFileList->width(), MainFileEdit->y() - MainFileList->y() - 8);
    LoadButton->move(LoadButton->x(), MainPanel->height() - LoadButton->height() - 8);
    PlayButton->move(MainPanel->width() - PlayButton->width() - 8, PlayButton->y());
    PlayButton->move(PlayButton->x(), MainPanel->height() - PlayButton->height() - 8);
}

// Adds to the present height, so a second call would grow the window again: 305 becomes 433, then
// 561.
void TMainForm::makeRoomForPreview() {
    setClientHeight(clientHeight() + 128);
}

// Needs an accepted board range, a loaded table and no running work. It computes the state afresh,
// so callers may use it in any order.
void TMainForm::UpdatePlayEnabled() {
    PlayButton->setEnabled(BoardRangeConfirmButton->text() == confirmedCaption && Rows.has_value() &&
                           m_work == Work::None);
}

void TMainForm::BoardRangeComboChange(QObject*) {
    BoardRangeConfirmButton->setEnabled(BoardRangeCombo->currentIndex() >= 0);
}

void TMainForm::BoardRangeConfirmButtonClick(QObject*) {
    const int code = BoardRangeCombo->currentIndex();
    if (code < 0)
        return;
    // A refused range leaves the caption and the Play button as they were.
    if (const std::optional<BoardError> error = setBoardRange(code)) {
        showBoardError(*error, this);
        return;
    }
    BoardRangeConfirmButton->setText(confirmedCaption);
    UpdatePlayEnabled();
}

// Empty when no rate is checked (-1) or the item lies beyond the rate table; PlayButtonClick then
// does nothing, and the preview falls back to 1000.
std::optional<double> TMainForm::sampleRate() const {
    const int rateItem = HzRadios->ItemIndex();
    if (rateItem < 0 || rateItem >= int(sampleRates.size()))
        return std::nullopt;
    return sampleRates[rateItem];
}

void TMainForm::PlayButtonClick(QObject*) {
    const std::optional<double> rate = sampleRate();
    if (!rate || !Rows)
        return;
    report(parsingReport());
    setWork(Work::Playing);
    // The range codes are copied out here because widgets belong to the GUI thread; the worker
    // sees plain integers, in column order.
    std::vector<int> ranges;
    for (const ChannelControl& channel : std::as_const(ChannelControls))
        ranges.push_back(channel.combo->currentIndex());
    const int boardRange = BoardRangeCombo->currentIndex();
    const LoadedTable* table = &*Rows; // Load waits until the play is done
    platform::runInBackground(
        this,
        [table, ranges, boardRange] {
            return std::make_shared<const SampleBuffer>(convertTable(*table, ranges, boardRange));
        },
        [this, rate = *rate](platform::WorkOutcome<std::shared_ptr<const SampleBuffer>> outcome) {
            // take() passes on an exception thrown in the worker, so the window must leave the
            // Playing state here before the error travels on, or its controls would stay disabled.
            std::shared_ptr<const SampleBuffer> buffer;
            try {
                buffer = outcome.take();
            } catch (...) {
                // A cell that is no number ends the play, for the application's error report.
                setWork(Work::None);
                throw;
            }
            playBuffer(std::move(buffer), rate);
        });
}

// Second half of a play: m_work is still Playing from PlayButtonClick and is cleared when the
// board call returns. The worker holds its own share of the buffer, which keeps the samples alive
// until then.
void TMainForm::playBuffer(std::shared_ptr<const SampleBuffer> buffer, double rate) {
    const double seconds = playSeconds(*buffer, rate);
    report(playingReport(seconds));
    PlayProgress->start(seconds);
    platform::runInBackground(
        this, [buffer, rate] { return outputProcess(*buffer, rate); },
        [this](platform::WorkOutcome<std::optional<BoardError>> outcome) {
            const std::optional<BoardError> error = outcome.take(); // the board call throws nothing
            // The progress bar, report and controls are restored before an error is shown, because
            // the message box waits for the user.
            PlayProgress->finish();
            report(QString());
            setWork(Work::None);
            if (error)
                showBoardError(*error, this);
        });
}

void TMainForm::loadAtStart(const QString& fileName) {
    MainFileEdit->setText(fileName);
    LoadButtonClick(LoadButton);
}

void TMainForm::LoadButtonClick(QObject*) {
    // The channel views given to the preview point into Rows, so both are emptied in the same
    // step, before control returns to the event loop and a repaint could read them.
    Rows.reset();
    FileLabel->clear();
    Preview->setTable({}, 1);
    const QString name = MainFileEdit->text();
    setWork(Work::Loading);
    // The locale's separator and the plot width are taken on the GUI thread and copied into the
    // worker, which touches no widget.
    const std::string decimalPoint = QLocale().decimalPoint().toStdString();
    const std::size_t plotWidth = Preview->plotWidth();
    platform::runInBackground(
        this,
        [path = fileNameBytes(name).toStdString(), decimalPoint, plotWidth] {
            // The table's numbers are read here, once, with the user's decimal separator beside ".".
            auto loaded = std::make_shared<LoadedForPlayer>();
            loaded->table = loadTableFile(path, decimalPoint);
            loaded->envelopes = minMaxEnvelopes(channelVolts(loaded->table), plotWidth);
            return loaded;
        },
        [this, name](platform::WorkOutcome<std::shared_ptr<LoadedForPlayer>> outcome) {
            // Rows is still empty here, so Play stays disabled until the call at the end, which
            // runs after success and failure alike.
            setWork(Work::None);
            try {
                const std::shared_ptr<LoadedForPlayer> loaded = outcome.take();
                Rows = std::move(loaded->table);
                // The combos come before the preview's table, so that the preview already has one
                // range per channel when it gets the volts.
                SetChannelCount(Rows->columnCount());
                FileLabel->setText(loadedReport(name, Rows->size()));
                // The views are made again from Rows, the table's lasting home, while the
                // envelopes computed in the worker are passed along ready made.
                Preview->setTable(channelVolts(*Rows), sampleRate().value_or(1000.0),
                                  std::move(loaded->envelopes));
                // A report left by the previous table's failed play is about that table.
                PlayReportLabel->clear();
            } catch (const std::exception& error) {
                // A file that cannot be loaded leaves no table, and the label says why.
                Rows.reset();
                FileLabel->setText(notLoadedReport(name, error));
            }
            UpdatePlayEnabled();
        });
}

void TMainForm::report(const QString& text) {
    // Each text of the play report is on screen before the next step begins.
    PlayReportLabel->setText(text);
    // update() would wait for the event loop; repaint() draws before it returns.
    PlayReportLabel->repaint();
}

// The busy state goes into m_work first, since UpdatePlayEnabled reads it at the end. Confirm
// comes back only if a range is selected, so going idle cannot enable it with index -1.
void TMainForm::setWork(Work work) {
    m_work = work;
    const bool idle = work == Work::None;
    LoadButton->setEnabled(idle);
    BoardRangeCombo->setEnabled(idle);
    BoardRangeConfirmButton->setEnabled(idle && BoardRangeCombo->currentIndex() >= 0);
    for (const ChannelControl& channel : std::as_const(ChannelControls))
        channel.combo->setEnabled(idle);
    if (work == Work::Loading)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    UpdatePlayEnabled();
}

// Only a running play asks, with No as the default button. A load in progress lets the window
// close without a question.
void TMainForm::closeEvent(QCloseEvent* event) {
    // The board cannot be stopped once it plays: quitting leaves it to finish on its own.
    if (m_work == Work::Playing &&
        platform::messageBox(QStringLiteral("A waveform is still playing on the board. Quit anyway?"),
                             windowTitle(),
                             platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2,
                             this) != platform::IDYES) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Adjusts the existing controls instead of rebuilding them, so channels present before and after
// keep the range the user chose. Going from 2 to 4 channels adds those at x 152 and 224; going
// back deletes just these two.
void TMainForm::SetChannelCount(int count) {
    const int old = int(ChannelControls.size());
    for (int i = count; i < old; ++i) {
        delete ChannelControls[i].label;
        delete ChannelControls[i].combo;
    }
    ChannelControls.resize(count);
    QStringList ranges;
    for (int i = 0; i < BoardRangeCombo->count(); ++i)
        ranges.append(BoardRangeCombo->itemText(i));
    for (int i = old; i < count; ++i) {
        auto* label = new QLabel(QStringLiteral("Ch %1").arg(i + 1), ColRangeGroup);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(i * 72 + 8, 16, 64, 16);
        auto* combo = new QComboBox(ColRangeGroup);
        combo->setGeometry(i * 72 + 8, 32, 64, 21);
        combo->addItems(ranges);
        // A new channel starts with the board's range, or with the first range when none is
        // selected, so its code is not -1.
        combo->setCurrentIndex(std::max(0, BoardRangeCombo->currentIndex()));
        // Connected after the first selection: resize() has left null entries for the new
        // channels, and updatePreviewRanges would follow them if it ran now.
        connect(combo, &QComboBox::currentIndexChanged, this,
                platform::handler(this, &TMainForm::updatePreviewRanges));
        // A child added to a window that is already visible stays hidden until it is shown
        // explicitly.
        label->show();
        combo->show();
        ChannelControls[i] = {label, combo};
    }
    updateTabOrder();
    updatePreviewRanges();
}

void TMainForm::updatePreviewRanges() {
    QList<int> codes;
    for (const ChannelControl& channel : std::as_const(ChannelControls))
        codes.append(channel.combo->currentIndex());
    Preview->setChannelRanges(codes);
}

// Run again whenever the channel combos change, since new widgets would otherwise come last in the
// tab order, after Play.
void TMainForm::updateTabOrder() {
    QList<QWidget*> chain{MainDriveCombo, MainDirList,     MainFileList,
                          MainFileEdit,   BoardRangeCombo, BoardRangeConfirmButton};
    for (QRadioButton* button : HzRadios->findChildren<QRadioButton*>())
        chain.append(button);
    for (const ChannelControl& channel : std::as_const(ChannelControls))
        chain.append(channel.combo);
    chain << LoadButton << PlayButton;
    // setTabOrder joins two widgets at a time, so the chain is linked pair by pair from its start.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TMainForm::showEvent(QShowEvent* event) {
    // Centred on the screen the first time it is shown, at its size by then.
    if (!m_placed) {
        // Set even when there is no screen to centre on; later shows keep the position the user
        // gave the window. On a 1920 by 1040 area at the origin, a 773 by 342 window goes to 573,
        // 349.
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QMainWindow::showEvent(event);
}
