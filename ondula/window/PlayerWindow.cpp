#include "window/PlayerWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSpinBox>

#include "core/LoadReport.h"
#include "core/LoadedTable.h"
#include "core/board/LinkedBoard.h"
#include "core/play/PlaySteps.h"
#include "core/play/preview/PreviewedTable.h"
#include "core/sources/LoadedSource.h"
#include "core/sources/SourceFile.h"
#include "filebrowser/DirectoryListBox.h"
#include "filebrowser/DriveComboBox.h"
#include "filebrowser/FileListBox.h"
#include "platform/Application.h"
#include "platform/Handler.h"
#include "platform/Layout.h"
#include "platform/MessageBox.h"
#include "platform/RadioGroup.h"
#include "platform/Splitter.h"
#include "window/BoardChoices.h"
#include "window/FileReadingFields.h"
#include "window/LoadLineLabel.h"
#include "window/PlayProgressBar.h"
#include "window/PlayerSettings.h"
#include "window/PreviewPanel.h"
#include "window/SystemMetrics.h"
#include "window/WaveGeneratorWindow.h"
#include "window/WavePreview.h"

using platform::akBottom;
using platform::akLeft;
using platform::akRight;
using platform::akTop;
using platform::Align;

namespace {

// A hidden window gets its resize events only when shown; alignments and anchors must follow a
// size change at once, since the layout pass reads the positions they give.
void sendPendingResizes(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(widget->size(), widget->size());
        QCoreApplication::sendEvent(widget, &event);
    }
}

void showBoardError(const BoardError& error, QWidget* parent) {
    platform::messageBox(error.text, error.caption, platform::MB_OK | platform::MB_ICONEXCLAMATION, parent);
}

template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1StringView(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// The client area of the start-up layout, the least in which every control is whole at the font
// the form was drawn for.
constexpr QSize leastClientSize(773, 305);
// Where the form puts the first control under a group's caption.
constexpr int underCaption = 16;
// The reading fields' least height, as laid out: two rows at the form's font.
constexpr int readingFieldsHeight = 50;

QFrame* panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

} // namespace

PlayerWindow::PlayerWindow(QWidget* parent, std::unique_ptr<Board> board)
    : QMainWindow(parent)
    , m_board(board ? std::move(board) : std::make_unique<LinkedBoard>())
    , m_session(std::make_unique<PlayerSession>(*m_board))
    , m_font{QStringLiteral("MS Sans Serif"), -11, 96} {
    m_session->summarisePreviews(true);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Ondula"));
    // The system's message font from the start: the controls are built and measured once, in it.
    useSystemMessageFont(m_font);
    setFont(m_font.toQFont());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setClientSize(QSize(leastClientSize.width(), 342));

    m_fileGroup = place(new QGroupBox(QStringLiteral("File"), client), "FileGroup", 0, 0, 185, 342);
    platform::setAlign(m_fileGroup, Align::Left);
    m_driveCombo = place(new DriveComboBox(m_fileGroup), "MainDriveCombo", 8, 16, 169, 19);
    platform::setAnchors(m_driveCombo, akLeft | akTop | akRight);
    m_dirList = place(new DirectoryListBox(m_fileGroup), "MainDirList", 8, 40, 169, 97);
    platform::setAnchors(m_dirList, akLeft | akTop | akRight);
    m_fileList = place(new FileListBox(m_fileGroup), "MainFileList", 8, 144, 169, 100);
    platform::setAnchors(m_fileList, akLeft | akTop | akRight | akBottom);
    m_readingFields =
        place(new FileReadingFields(m_fileGroup), "FileReadingFields", 8, 252, 169, readingFieldsHeight);
    platform::setAnchors(m_readingFields, akLeft | akRight | akBottom);
    m_fileEdit = place(new QLineEdit(QStringLiteral("*.*"), m_fileGroup), "MainFileEdit", 8, 309, 169, 21);
    platform::setAnchors(m_fileEdit, akLeft | akRight | akBottom);
    m_fileEdit->setAccessibleName(QStringLiteral("File name"));
    m_fileSplitter = place(new platform::Splitter(client), "FileSplitter", 185, 0, 3, 342);
    platform::setAlign(m_fileSplitter, Align::Left);

    m_mainPanel = place(panel(client), "MainPanel", 188, 0, 585, 342);
    platform::setAlign(m_mainPanel, Align::Client);
    m_topPanel = place(panel(m_mainPanel), "Panel2", 0, 0, 585, 73);
    platform::setAlign(m_topPanel, Align::Top);
    m_boardRangeGroup =
        place(new QGroupBox(QStringLiteral("Board Range"), m_topPanel), "GroupBox1", 0, 0, 161, 73);
    platform::setAlign(m_boardRangeGroup, Align::Left);
    m_boardRangeCombo = place(new QComboBox(m_boardRangeGroup), "BoardRangeCombo", 8, 16, 145, 21);
    addRangeItems(m_boardRangeCombo);
    m_boardRangeCombo->setCurrentIndex(-1);
    m_confirmButton = place(new QPushButton(QStringLiteral("Confirm"), m_boardRangeGroup),
                            "BoardRangeConfirmButton", 8, 40, 145, 25);
    m_confirmButton->setEnabled(false);
    m_rateRadios = place(new platform::RadioGroup(m_topPanel), "HzRadios", 161, 0, 161, 73);
    m_rateRadios->setTitle(QStringLiteral("Sample Hz"));
    QStringList rateItems;
    for (const double rate : board::rates)
        rateItems.append(u'&' + rateCaption(rate));
    m_rateRadios->setItems(rateItems);
    showRate(m_session->rate());
    platform::setAlign(m_rateRadios, Align::Left);
    m_rateRadios->OnClick = platform::handler([this](QObject*) { rateChosen(); });
    createPassesGroup();
    // Right of the passes: whether the board is at the range the box shows.
    m_boardRangeNote = place(new QLabel(m_topPanel), "BoardRangeNote", 487, 4, 94, 65);
    m_boardRangeNote->setWordWrap(true);
    m_boardRangeNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_boardRangeNote->setStyleSheet(QStringLiteral("color: %1").arg(WavePreview::warningColour.name()));
    platform::setAnchors(m_boardRangeNote, akLeft | akTop | akRight);

    m_channelRangeGroup =
        place(new QGroupBox(QStringLiteral("Channel Ranges"), m_mainPanel), "ColRangeGroup", 0, 73, 585, 64);
    platform::setAlign(m_channelRangeGroup, Align::Top);
    m_fileLabel = place(new LoadLineLabel(m_mainPanel), "FileLabel", 0, 137, 585, 24);
    platform::setAlign(m_fileLabel, Align::Top);
    // In the file label's row, left of its text: it says how the label's table was read.
    m_timeColumnBox = place(new QCheckBox(QStringLiteral("First column is &time"), m_fileLabel),
                            "TimeColumnBox", 8, 4, 140, 20);
    m_timeColumnBox->setAccessibleName(QStringLiteral("First column is time"));
    m_timeColumnBox->setToolTip(QStringLiteral("Read the table's first column as time, whose steps choose "
                                               "the rate, rather than as channel 1."));
    m_timeColumnBox->setEnabled(false);
    m_rowsBox = place(new QCheckBox(QStringLiteral("&One row per sample"), m_fileLabel), "RowsAsTheyAreBox",
                      152, 4, 140, 20);
    m_rowsBox->setAccessibleName(QStringLiteral("One row per sample"));
    m_rowsBox->setToolTip(QStringLiteral("Play a time axis's rows one per sample at the rate, instead of "
                                         "resampling the waveform onto the rate with its own timing."));
    m_rowsBox->setEnabled(false);
    // Beside them: what plays, written to a file instead of sent to the board.
    m_exportButton = place(new QPushButton(QStringLiteral("&Export what plays…"), m_fileLabel),
                           "ExportButton", 296, 1, 120, 22);
    m_exportButton->setAccessibleName(QStringLiteral("Export what plays"));
    m_exportButton->setToolTip(
        QStringLiteral("Write what the board would get to a file instead of playing it: "
                       "a table of time and each channel's volts, or a WAV file of the "
                       "8 outputs' words."));
    m_exportButton->setEnabled(false);
    m_reportLabel = place(new QLabel(m_mainPanel), "PlayReportLabel", 408, 293, 169, 17);
    m_reportLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::setAnchors(m_reportLabel, akRight | akBottom);
    m_loadButton =
        place(new QPushButton(QStringLiteral("&Load File"), m_mainPanel), "LoadButton", 8, 309, 75, 25);
    platform::setAnchors(m_loadButton, akLeft | akBottom);
    m_newWaveButton = place(new QPushButton(QStringLiteral("&New waveform…"), m_mainPanel), "NewWaveButton",
                            91, 309, 105, 25);
    platform::setAnchors(m_newWaveButton, akLeft | akBottom);
    m_playButton =
        place(new QPushButton(QStringLiteral("&Play"), m_mainPanel), "PlayButton", 408, 309, 169, 25);
    m_playButton->setEnabled(false);
    platform::setAnchors(m_playButton, akRight | akBottom);
    m_stopButton =
        place(new QPushButton(QStringLiteral("&Stop"), m_mainPanel), "StopButton", 323, 309, 77, 25);
    m_stopButton->setEnabled(false);
    m_stopButton->setToolTip(QStringLiteral("Stops after the pass being played: the board cannot be "
                                            "interrupted within a pass."));
    platform::setAnchors(m_stopButton, akRight | akBottom);
    createPreviewArea();
    m_progress = place(new PlayProgressBar(m_mainPanel), "PlayProgress", 204, 311, 111, 21);
    m_progress->setAccessibleName(QStringLiteral("Play progress"));
    platform::setAnchors(m_progress, akLeft | akRight | akBottom);

    m_driveCombo->setDirList(m_dirList);
    m_dirList->setFileList(m_fileList);
    m_fileList->setFileEdit(m_fileEdit);
    m_dirList->setDirectory(QDir::currentPath());
    // A mask typed into the edit filters the file list.
    connect(m_fileEdit, &QLineEdit::textEdited, this, platform::handler([this](const QString& text) {
                if (text.contains(u'*') || text.contains(u'?'))
                    m_fileList->setMask(text);
            }));
    updateTabOrder();

    connect(m_boardRangeCombo, &QComboBox::currentIndexChanged, this,
            platform::handler(this, &PlayerWindow::boardRangeChosen));
    connect(m_confirmButton, &QPushButton::clicked, this,
            platform::handler(this, &PlayerWindow::confirmBoardRange));
    connect(m_playButton, &QPushButton::clicked, this, platform::handler(this, &PlayerWindow::play));
    connect(m_stopButton, &QPushButton::clicked, this, platform::handler(this, &PlayerWindow::stop));
    connect(m_passesCombo, &QComboBox::currentIndexChanged, this,
            platform::handler(this, &PlayerWindow::passesChosen));
    connect(m_loadButton, &QPushButton::clicked, this, platform::handler(this, &PlayerWindow::load));
    connect(m_newWaveButton, &QPushButton::clicked, this,
            platform::handler(this, &PlayerWindow::openGenerator));
    connect(m_exportButton, &QPushButton::clicked, this,
            platform::handler(this, &PlayerWindow::exportPlayed));
    connect(m_timeColumnBox, &QCheckBox::clicked, this,
            platform::handler(this, &PlayerWindow::firstColumnChosen));
    connect(m_rowsBox, &QCheckBox::clicked, this,
            platform::handler([this](bool checked) { m_session->setRowsAsTheyAre(checked); }));
    connect(m_readingFields, &FileReadingFields::fullScaleChosen, this,
            platform::handler(this, &PlayerWindow::reloadSource));
    connect(m_readingFields, &FileReadingFields::variableChosen, this,
            platform::handler(this, &PlayerWindow::reloadSource));
    connect(m_readingFields, &FileReadingFields::runChosen, this,
            platform::handler(this, &PlayerWindow::runChosen));
    // Enter in the name loads it, as the button does, and not while the button is disabled; so does
    // a file double-clicked or entered in the list, whose name the edit then holds.
    connect(m_fileEdit, &QLineEdit::returnPressed, m_loadButton, &QPushButton::click);
    connect(m_fileList, &FileListBox::fileActivated, this, platform::handler([this](const QString& name) {
                m_fileEdit->setText(name);
                m_loadButton->click();
            }));
    connect(m_session.get(), &PlayerSession::workChanged, this,
            platform::handler(this, &PlayerWindow::workChanged));
    connect(m_session.get(), &PlayerSession::loaded, this,
            platform::handler(this, &PlayerWindow::tableLoaded));
    connect(m_session.get(), &PlayerSession::loadFailed, this,
            platform::handler(this, &PlayerWindow::tableNotLoaded));
    connect(m_session.get(), &PlayerSession::rateChosenByTable, this,
            platform::handler(this, &PlayerWindow::showRate));
    connect(m_session.get(), &PlayerSession::playReport, this,
            platform::handler(this, &PlayerWindow::report));
    connect(m_session.get(), &PlayerSession::playFailed, this,
            platform::handler(this, &PlayerWindow::playFailed));
    connect(m_session.get(), &PlayerSession::playStarted, this,
            platform::handler(this, &PlayerWindow::playStarted));
    connect(m_session.get(), &PlayerSession::played, this, platform::handler(this, &PlayerWindow::played));
    connect(m_session.get(), &PlayerSession::exported, this, platform::handler(this, &PlayerWindow::report));
    connect(m_session.get(), &PlayerSession::exportFailed, this,
            platform::handler([this](const QString& message) {
                report(QString());
                platform::messageBox(message, windowTitle(), platform::MB_OK | platform::MB_ICONSTOP, this);
            }));
    connect(m_dirList, &DirectoryListBox::directoryNotOpened, this,
            platform::handler([this](const QString& path, const QString& reason) {
                m_fileLabel->setLine(notOpenedReport(path, reason));
            }));

    // The file label centres a line right of the boxes, and wraps a longer one below them.
    m_timeColumnBox->resize(m_timeColumnBox->sizeHint().width(), m_timeColumnBox->height());
    m_rowsBox->setGeometry(m_timeColumnBox->geometry().right() + 8, m_timeColumnBox->y(),
                           m_rowsBox->sizeHint().width(), m_rowsBox->height());
    m_exportButton->setGeometry(m_rowsBox->geometry().right() + 8, m_exportButton->y(),
                                m_exportButton->sizeHint().width(), m_exportButton->height());
    m_fileLabel->setBoxRow(m_exportButton->geometry().right(), m_fileLabel->height());
    connect(m_fileLabel, &LoadLineLabel::heightChanged, this,
            platform::handler(this, &PlayerWindow::loadLineResized));
    fitGroupsToFont();
    updateClipLines();
}

void PlayerWindow::fitGroupsToFont() {
    // A font larger than the form was drawn for takes more room under each group's caption, and
    // the rate's buttons more height: the groups' controls and the rows below move down by as much.
    const int lower = std::max(0, m_boardRangeGroup->contentsRect().top() - underCaption);
    for (QGroupBox* group : {m_boardRangeGroup, m_passesGroup})
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + QPoint(0, lower));
    m_driveCombo->move(m_driveCombo->pos() + QPoint(0, lower));
    m_dirList->move(m_dirList->pos() + QPoint(0, lower));
    m_fileList->setGeometry(m_fileList->geometry().adjusted(0, lower, 0, 0));
    fitReadingFields();
    const int rowHeight = std::max(m_topPanel->height() + lower, m_rateRadios->minimumSizeHint().height());
    const int grow = rowHeight - m_topPanel->height() + lower; // the channel ranges' row grows too
    m_topPanel->resize(m_topPanel->width(), rowHeight);
    m_channelRangeGroup->resize(m_channelRangeGroup->width(), m_channelRangeGroup->height() + lower);
    m_previewArea->setGeometry(m_previewArea->geometry().adjusted(0, grow, 0, 0));
}

void PlayerWindow::fitReadingFields() {
    // The reading fields take the height their font and rows need from the file list's, and give
    // back what a row hidden again no longer needs.
    const int height = std::max(readingFieldsHeight, m_readingFields->sizeHint().height());
    const int grow = height - m_readingFields->height();
    m_readingFields->setGeometry(m_readingFields->geometry().adjusted(0, -grow, 0, 0));
    m_fileList->setGeometry(m_fileList->geometry().adjusted(0, 0, 0, -grow));
}

void PlayerWindow::keepPreviewReadable() {
    // The preview's lanes and clip lines keep their room: the least window grows with them.
    const int besidePreview = clientHeight() - m_previewArea->height();
    const int height =
        std::max(leastClientSize.height(), besidePreview + m_previewArea->minimumSizeHint().height());
    setMinimumSize(size() - centralWidget()->size() + QSize(leastClientSize.width(), height));
}

void PlayerWindow::createPassesGroup() {
    // Right of the rate, how many times Play sends the table.
    m_passesGroup =
        place(new QGroupBox(QStringLiteral("Passes"), m_topPanel), "PassesGroup", 322, 0, 161, 73);
    platform::setAlign(m_passesGroup, Align::Left);
    m_passesCombo = place(new QComboBox(m_passesGroup), "PassesCombo", 8, 16, 145, 21);
    m_passesCombo->addItems({QStringLiteral("Once"), QStringLiteral("Repeat"), QStringLiteral("Until Stop")});
    m_passesCombo->setAccessibleName(QStringLiteral("Passes"));
    m_passesSpin = place(new QSpinBox(m_passesGroup), "PassesSpin", 8, 40, 145, 25);
    m_passesSpin->setRange(2, Passes::maxCount);
    m_passesSpin->setSuffix(QStringLiteral(" passes"));
    m_passesSpin->setAccessibleName(QStringLiteral("Number of passes"));
    m_passesSpin->setEnabled(false);
}

void PlayerWindow::createPreviewArea() {
    m_previewArea = place(new PreviewPanel(m_mainPanel), "PreviewArea", 8, 165, 569, 124);
    platform::setAnchors(m_previewArea, akLeft | akTop | akRight | akBottom);
    m_preview = m_previewArea->preview();
}

PlayerWindow::~PlayerWindow() = default;

void PlayerWindow::useSystemMessageFont(FormFont& font) {
    int size = 0;
    if (const std::optional<NonClientMetrics> metrics = readNonClientMetrics()) {
        // nearbyint rounds halves to even in the default rounding mode.
        size = int(std::nearbyint(metrics->lfMessageFontHeight * -0.75));
        const QString& face = metrics->lfMessageFontFaceName;
        font.name = face.left(face.indexOf(QChar(0)));
    } else {
        size = std::abs(font.size());
        font.name = QStringLiteral("Tahoma");
    }
    font.pixelsPerInch = 72;
    font.setSize(size);
}

int PlayerWindow::clientWidth() const {
    return centralWidget()->width();
}

int PlayerWindow::clientHeight() const {
    return centralWidget()->height();
}

void PlayerWindow::setClientWidth(int width) {
    setClientSize(QSize(width, clientHeight()));
}

void PlayerWindow::setClientHeight(int height) {
    setClientSize(QSize(clientWidth(), height));
}

void PlayerWindow::setClientSize(QSize size) {
    // Lay out the window first, so that the central widget's size is the client area's and the
    // window follows resizing from here on, shown or not.
    layout()->activate();
    resize(size + (this->size() - centralWidget()->size()));
    sendPendingResizes(this);
}

void PlayerWindow::arrangeControls() {
    setClientHeight(leastClientSize.height());
    setClientWidth(leastClientSize.width());
    m_fileEdit->move(m_fileEdit->x(), m_fileGroup->height() - m_fileEdit->height() - 8);
    // The reading fields stand between the list and the name.
    m_readingFields->move(m_readingFields->x(), m_fileEdit->y() - m_readingFields->height() - 7);
    m_fileList->resize(m_fileList->width(), m_readingFields->y() - m_fileList->y() - 6);
    m_loadButton->move(m_loadButton->x(), m_mainPanel->height() - m_loadButton->height() - 8);
    m_playButton->move(m_mainPanel->width() - m_playButton->width() - 8, m_playButton->y());
    m_playButton->move(m_playButton->x(), m_mainPanel->height() - m_playButton->height() - 8);
}

void PlayerWindow::makeRoomForPreview() {
    setClientHeight(clientHeight() + 128);
}

void PlayerWindow::updatePlayEnabled() {
    m_playButton->setEnabled(m_session->canPlay());
    m_exportButton->setEnabled(m_session->canExport());
}

void PlayerWindow::exportPlayed() {
    QFileDialog dialog(this, QStringLiteral("Export what plays"), m_dirList->directory());
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
    dialog.setNameFilters({QStringLiteral("Tables (*.csv)"), QStringLiteral("WAV files (*.wav)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QFileInfo(m_session->tableName()).completeBaseName() + QStringLiteral(" played.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    report(QStringLiteral("Exporting…"));
    m_session->exportPlayed(dialog.selectedFiles().first());
}

void PlayerWindow::boardRangeChosen() {
    const std::optional<BoardRange> chosen = chosenBoardRange();
    if (chosen)
        m_session->chooseBoardRange(*chosen);
    m_confirmButton->setEnabled(chosen.has_value());
    showBoardRange();
}

void PlayerWindow::showBoardRange() {
    // Once the board has a range, the band shows it, and a box changed since says it is not sent.
    const std::optional<BoardRange> chosen = m_session->chosenBoardRange();
    const std::optional<BoardRange> boardAt = m_session->boardRange();
    m_preview->setBoardRange(boardAt ? boardAt : chosen);
    const bool unsent = boardAt && chosen && *chosen != *boardAt;
    m_boardRangeNote->setText(unsent ? QStringLiteral("Board at %1: press Confirm to send %2")
                                           .arg(rangeName(*boardAt), rangeName(*chosen))
                                     : QString());
}

std::optional<BoardRange> PlayerWindow::chosenBoardRange() const {
    return chosenRange(m_boardRangeCombo);
}

void PlayerWindow::confirmBoardRange() {
    if (!m_session->chosenBoardRange())
        return;
    if (const std::optional<BoardError> error = m_session->confirmBoardRange()) {
        showBoardError(*error, this);
        return;
    }
    m_confirmButton->setText(QStringLiteral("Confirmed"));
    showBoardRange();
    updatePlayEnabled();
}

std::optional<double> PlayerWindow::sampleRate() const {
    const int rateItem = m_rateRadios->ItemIndex();
    if (rateItem < 0 || rateItem >= int(board::rates.size()))
        return std::nullopt;
    return board::rates[std::size_t(rateItem)];
}

void PlayerWindow::play() {
    // The rate the radios show, or nothing at all when none is chosen.
    const std::optional<double> rate = sampleRate();
    if (!rate)
        return;
    m_session->setRate(*rate);
    m_session->setPasses(chosenPasses());
    m_session->play();
}

void PlayerWindow::playStarted(double seconds, Passes passes, std::shared_ptr<const PassClock> clock) {
    m_progress->start(seconds, passes, std::move(clock));
    m_stopButton->setEnabled(passes.count != 1);
}

void PlayerWindow::played(const PassesPlayed& outcome) {
    m_progress->finish();
    m_stopButton->setEnabled(false);
    // A play that ends by itself leaves the report clear; one that Stop ended says where.
    report(outcome.stopped ? passesReport(outcome, m_session->passes()) : QString());
    if (outcome.error)
        showBoardError(*outcome.error, this);
    if (m_askingToQuit)
        withdrawQuitQuestion();
}

void PlayerWindow::playFailed(const QString& message, const QString& place) {
    // The conversion the report told of is over; a cell that is no number is for the
    // application's error report, where it stands in the file said as the command line says it.
    report({});
    platform::reportError(playFailedReport(message, place));
}

void PlayerWindow::stop() {
    if (m_session->work() != PlayerSession::Work::Playing)
        return;
    m_session->stop();
    m_stopButton->setEnabled(false);
    report(QStringLiteral("Stopping after this pass…"));
}

Passes PlayerWindow::chosenPasses() const {
    switch (m_passesCombo->currentIndex()) {
    case RepeatItem:
        return {m_passesSpin->value()};
    case UntilStopItem:
        return {std::nullopt};
    default:
        return {1};
    }
}

void PlayerWindow::setPasses(Passes passes) {
    if (!passes.count) {
        m_passesCombo->setCurrentIndex(UntilStopItem);
    } else if (*passes.count > 1) {
        m_passesSpin->setValue(*passes.count);
        m_passesCombo->setCurrentIndex(RepeatItem);
    } else {
        m_passesCombo->setCurrentIndex(OnceItem);
    }
}

void PlayerWindow::passesChosen() {
    m_passesSpin->setEnabled(m_passesCombo->currentIndex() == RepeatItem && !m_session->isWorking());
}

void PlayerWindow::rateChosen() {
    if (const std::optional<double> rate = sampleRate())
        m_session->setRate(*rate);
    m_preview->setRowsPerSecond(m_session->rate());
    updateClipLines(); // the description tells the duration at this rate
}

void PlayerWindow::showRate(double rowsPerSecond) {
    const auto rate = std::find(board::rates.begin(), board::rates.end(), rowsPerSecond);
    if (rate != board::rates.end())
        m_rateRadios->setItemIndex(int(rate - board::rates.begin()));
}

void PlayerWindow::loadAtStart(const QString& fileName) {
    m_fileEdit->setText(fileName);
    load();
}

void PlayerWindow::openGenerator() {
    auto* generator = new WaveGeneratorWindow(
        {m_generatorFields, m_session->rate(), chosenBoardRange(), m_dirList->directory()}, this);
    generator->setAttribute(Qt::WA_DeleteOnClose);
    connect(generator, &WaveGeneratorWindow::saved, this,
            platform::handler(this, &PlayerWindow::loadGenerated));
    connect(generator, &QDialog::finished, this,
            platform::handler([this, generator] { m_generatorFields = generator->fields(); }));
    // The player waits meanwhile: a play or load could not start under a table being made.
    generator->open();
}

void PlayerWindow::loadGenerated(const QString& fileName, const QList<BoardRange>& ranges, double rate) {
    showRate(rate);
    // The browser shows the new file where it was saved.
    const QFileInfo file(fileName);
    m_fileEdit->setText(m_dirList->setDirectory(file.absolutePath()) ? file.fileName() : fileName);
    loadTable(m_fileEdit->text(), FirstColumn::Auto, ranges);
}

void PlayerWindow::load() {
    loadTable(m_fileEdit->text(), FirstColumn::Auto);
}

void PlayerWindow::reloadSource() {
    if (m_session->tableName().isEmpty() || m_session->isWorking())
        return;
    // A text table reads the same at any full scale.
    if (m_session->sourceKind() != SourceKind::Text)
        loadTable(m_session->tableName(), FirstColumn::Auto);
}

void PlayerWindow::offerVariables() {
    m_readingFields->offerVariables(m_session->fileVariables(), m_session->variableRead());
}

void PlayerWindow::runChosen() {
    // A text table, read again from its text for the run chosen.
    if (!m_session->tableName().isEmpty() && !m_session->isWorking())
        loadTable(m_session->tableName(), FirstColumn::Auto);
}

void PlayerWindow::offerRuns() {
    // A failed load of the file whose runs are offered keeps them, so that another may be chosen.
    if (const LoadedTable* table = m_session->table()) {
        const std::optional<NotPlayed::Runs>& runs = table->notPlayed().runs;
        m_readingFields->offerRuns(runs ? runs->count : 0, runs ? runs->played : 0);
        m_runsOf = m_session->tableName();
    } else if (m_session->tableName() != m_runsOf) {
        m_readingFields->offerRuns(0, 0);
    }
    fitReadingFields();
}

void PlayerWindow::firstColumnChosen() {
    if (!m_session->tableName().isEmpty() && !m_session->isWorking())
        loadTable(m_session->tableName(),
                  m_timeColumnBox->isChecked() ? FirstColumn::Time : FirstColumn::Channel);
}

void PlayerWindow::loadTable(const QString& name, FirstColumn firstColumn, const QList<BoardRange>& ranges) {
    if (m_session->isWorking())
        return;
    m_preview->setTable({}, 1); // it reads the table's numbers: let go of them first
    m_fileLabel->clear();
    m_progress->clear(); // it told of the previous table's play
    // The list highlights the file loaded, however it was named.
    m_fileList->selectFile(name);
    FileChoices choices;
    choices.firstColumn = firstColumn;
    choices.fullScaleVolts = m_readingFields->fullScaleVolts();
    // The same file keeps the variable and the run chosen; another starts at its first.
    if (name == m_session->tableName()) {
        choices.variable = m_readingFields->variable().toStdString();
        choices.run = m_readingFields->run();
    }
    choices.firstOfSeveralVariables = true;
    m_session->load(name, choices, ranges);
    updateClipLines();
    // After the box's own reading fails, it reads the table back the other way.
    m_timeColumnReadsBack = firstColumn != FirstColumn::Auto;
}

void PlayerWindow::tableLoaded() {
    const LoadedTable& table = *m_session->table();
    offerVariables();
    offerRuns();
    setChannelCount(table.columnCount());
    m_fileLabel->setLine(m_session->loadReport());
    m_timeColumnBox->setChecked(m_session->firstColumnIsTime());
    m_rowsBox->setChecked(m_session->rowsAsTheyAre());
    m_preview->setTable(m_session->takePreviewSummary(), m_session->rate());
    keepPreviewReadable();
    // A report left by the previous table's failed play is about that table.
    m_reportLabel->clear();
    m_timeColumnBox->setEnabled(m_session->firstColumnIsChoosable());
    m_rowsBox->setEnabled(m_session->loadedSource()->timeAxis().has_value());
    updatePlayEnabled();
}

void PlayerWindow::tableNotLoaded(const QString& reason) {
    // A file that cannot be loaded leaves no table, nor boxes of the previous one's channels, and
    // the label says why.
    m_preview->setTable({}, 1);
    setChannelCount(0);
    offerVariables();
    offerRuns();
    m_fileLabel->setLine(notLoadedReport(m_session->tableName(), reason));
    if (!m_timeColumnReadsBack)
        m_timeColumnBox->setChecked(false);
    m_timeColumnBox->setEnabled(m_timeColumnReadsBack);
    updatePlayEnabled();
}

void PlayerWindow::loadLineResized(int grown) {
    // The preview starts below the load line's last row, and the window keeps room for it.
    m_previewArea->setGeometry(m_previewArea->geometry().adjusted(0, grown, 0, 0));
    keepPreviewReadable();
}

void PlayerWindow::report(const QString& text) {
    // Each text of the play report is on screen before the next step begins.
    m_reportLabel->setText(text);
    m_reportLabel->repaint();
}

void PlayerWindow::workChanged() {
    const bool idle = !m_session->isWorking();
    m_loadButton->setEnabled(idle);
    m_newWaveButton->setEnabled(idle);
    m_boardRangeCombo->setEnabled(idle);
    m_confirmButton->setEnabled(idle && chosenBoardRange().has_value());
    for (const ChannelControl& channel : std::as_const(m_channels))
        channel.combo->setEnabled(idle);
    // A play keeps the rate and passes it began with.
    m_rateRadios->setEnabled(idle);
    m_passesCombo->setEnabled(idle);
    m_timeColumnBox->setEnabled(idle && m_session->firstColumnIsChoosable());
    m_rowsBox->setEnabled(idle && m_session->loadedSource() && m_session->loadedSource()->timeAxis());
    m_readingFields->setEnabled(idle);
    passesChosen();
    if (m_session->work() == PlayerSession::Work::Loading)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    updatePlayEnabled();
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    // The board cannot be stopped once it plays: quitting leaves it to finish on its own.
    if (m_session->work() == PlayerSession::Work::Playing && !askToQuitWhilePlaying()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool PlayerWindow::askToQuitWhilePlaying() {
    m_askingToQuit = true;
    const int answer = platform::messageBox(
        QStringLiteral("A waveform is still playing on the board. Quit anyway?"), windowTitle(),
        platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2, this);
    m_askingToQuit = false;
    return answer == platform::IDYES;
}

void PlayerWindow::withdrawQuitQuestion() {
    // The play it asked about is over: the window closes, as the user asked it to.
    for (QMessageBox* question : findChildren<QMessageBox*>())
        if (QAbstractButton* yes = question->button(QMessageBox::Yes))
            yes->click();
}

void PlayerWindow::setChannelCount(int count) {
    const int old = int(m_channels.size());
    for (int i = count; i < old; ++i) {
        delete m_channels[i].label;
        delete m_channels[i].combo;
    }
    m_channels.resize(count);
    const int top = std::max(underCaption, m_channelRangeGroup->contentsRect().top());
    for (int i = old; i < count; ++i) {
        auto* label = new QLabel(QStringLiteral("Ch %1").arg(i + 1), m_channelRangeGroup);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(i * 72 + 8, top, 64, 16);
        auto* combo = new QComboBox(m_channelRangeGroup);
        // A box is known by its label: its name is its value to assistive technology on this
        // platform.
        combo->setAccessibleName(QStringLiteral("Ch %1 range").arg(i + 1));
        label->setAccessibleName(combo->accessibleName());
        label->setBuddy(combo);
        combo->setGeometry(i * 72 + 8, top + 16, 64, 21);
        addRangeItems(combo);
        connect(combo, &QComboBox::currentIndexChanged, this,
                platform::handler([this, i] { channelRangeChosen(i); }));
        label->show();
        combo->show();
        m_channels[i] = {label, combo};
    }
    // The boxes show the session's ranges: new channels start at the board's.
    const QList<BoardRange>& ranges = m_session->channelRanges();
    for (int i = 0; i < count && i < ranges.size(); ++i) {
        const QSignalBlocker quiet(m_channels[i].combo);
        chooseRange(m_channels[i].combo, ranges[i]);
    }
    updateTabOrder();
    updatePreviewRanges();
}

QList<QComboBox*> PlayerWindow::channelRangeCombos() const {
    QList<QComboBox*> combos;
    for (const ChannelControl& channel : m_channels)
        combos.append(channel.combo);
    return combos;
}

void PlayerWindow::channelRangeChosen(int channel) {
    if (const std::optional<BoardRange> range = chosenRange(m_channels[channel].combo))
        m_session->setChannelRange(channel, *range);
    updatePreviewRanges();
}

void PlayerWindow::updatePreviewRanges() {
    m_preview->setChannelRanges(m_session->channelRanges());
    updateClipLines();
}

void PlayerWindow::updateClipLines() {
    m_previewArea->showClipLines(m_session->clipLines(), table(), m_session->rate());
    keepPreviewReadable();
}

void PlayerWindow::updateTabOrder() {
    QList<QWidget*> chain{m_driveCombo, m_dirList, m_fileList};
    for (QWidget* field : m_readingFields->findChildren<QWidget*>())
        if (field->focusPolicy() & Qt::TabFocus)
            chain.append(field);
    chain << m_fileEdit << m_boardRangeCombo << m_confirmButton;
    for (QRadioButton* button : m_rateRadios->findChildren<QRadioButton*>())
        chain.append(button);
    chain << m_passesCombo << m_passesSpin;
    for (const ChannelControl& channel : std::as_const(m_channels))
        chain.append(channel.combo);
    chain << m_timeColumnBox << m_rowsBox << m_exportButton;
    chain << m_loadButton << m_newWaveButton << m_stopButton << m_playButton;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void PlayerWindow::restoreSettings() {
    const PlayerSettings stored = PlayerSettings::read();
    if (restoreGeometry(stored.geometry))
        m_placed = true; // where the user left it, not centred
    if (!stored.folder.isEmpty())
        m_dirList->setDirectory(stored.folder);
    if (!stored.fileName.isEmpty())
        m_fileEdit->setText(stored.fileName);
    if (stored.rate)
        showRate(*stored.rate);
    if (stored.repeatCount)
        m_passesSpin->setValue(*stored.repeatCount);
    if (stored.passes)
        setPasses(*stored.passes);
    if (stored.generator)
        m_generatorFields = *stored.generator;
}

void PlayerWindow::saveSettings() const {
    PlayerSettings{saveGeometry(), m_dirList->directory(), m_fileEdit->text(), sampleRate(),
                   chosenPasses(), m_passesSpin->value(),  m_generatorFields}
        .write();
}

void PlayerWindow::showEvent(QShowEvent* event) {
    // Centred on the screen the first time it is shown, at its size by then.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QMainWindow::showEvent(event);
}
