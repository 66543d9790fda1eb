/*
 * Lets the user describe a waveform channel by channel, previews it as it will clip, and saves it
 * as a table file. A changed field restarts a short timer; when it fires, refresh() checks the
 * formulas and hands a recipe to a background worker, whose table comes back to the GUI thread and
 * is drawn. One generation runs at a time: a change during it cancels it and starts another when
 * it has ended. Saving runs in the background too, and its success emits saved() with the ranges
 * and rate before the dialog closes.
 */
#include "window/WaveGeneratorWindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>
#include <utility>

#include "core/TableWriter.h"
#include "core/generate/WaveFormula.h"
#include "core/generate/WaveGenerator.h"
#include "core/play/PlaySteps.h"
#include "core/play/preview/PreviewedTable.h"
#include "platform/BackgroundWork.h"
#include "platform/Handler.h"
#include "platform/MessageBox.h"
#include "platform/core/FileNameBytes.h"
#include "window/BoardChoices.h"
#include "window/BoundedSpinBox.h"
#include "window/ChannelShapeRow.h"
#include "window/PreviewPanel.h"
#include "window/WavePreview.h"

namespace {

// Fields changed within this time make one generation.
constexpr int refreshDelayMs = 150;
// A generation shows its progress and Cancel once it has taken this long.
constexpr int progressDelayMs = 300;

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QLatin1StringView(name));
    // Enter in a field finishes the number; it must not save or close the window.
    pushButton->setAutoDefault(false);
    return pushButton;
}

// `table` with the cells of `channels` emptied, which the preview leaves blank.
LoadedTable withoutChannels(LoadedTable table, const QList<int>& channels) {
    const std::size_t columns = std::size_t(table.columnCount());
    std::span<double> values = table.values();
    for (const int channel : channels)
        for (std::size_t cell = std::size_t(channel); cell < values.size(); cell += columns)
            values[cell] = std::numeric_limits<double>::quiet_NaN();
    return table;
}

} // namespace

WaveGeneratorWindow::WaveGeneratorWindow(const Start& start, QWidget* parent)
    : QDialog(parent)
    , m_folder(start.folder) {
    setObjectName(QStringLiteral("WaveGeneratorWindow"));
    setWindowTitle(QStringLiteral("New waveform"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_durationSpin = new BoundedSpinBox(this);
    m_durationSpin->setObjectName(QStringLiteral("DurationSpin"));
    m_durationSpin->setAccessibleName(QStringLiteral("Duration"));
    // The decimals come before the range, and the range before the value: Qt rounds the limits to
    // the decimals in force, and with its default of two the minimum of 0.001 would become 0. A
    // value set before the range would be held to the default maximum of 99.99.
    m_durationSpin->setDecimals(3);
    m_durationSpin->setRange(0.001, maxWaveSeconds);
    m_durationSpin->setSuffix(QStringLiteral(" s"));
    // Without keyboard tracking, typing 12.5 reports one change when the entry is finished, not
    // one for each digit on the way.
    m_durationSpin->setKeyboardTracking(false);
    m_durationSpin->setValue(start.fields.durationSeconds);
    m_rateCombo = new QComboBox(this);
    m_rateCombo->setObjectName(QStringLiteral("RateCombo"));
    m_rateCombo->setAccessibleName(QStringLiteral("Sample rate"));
    for (const double rate : board::rates)
        m_rateCombo->addItem(rateCaption(rate) + QStringLiteral(" Hz"), rate);
    // findData gives -1 for a rate that is not in the list; the first rate is chosen then.
    m_rateCombo->setCurrentIndex(std::max(0, m_rateCombo->findData(start.rate)));
    m_channelSpin = new QSpinBox(this);
    m_channelSpin->setObjectName(QStringLiteral("ChannelCountSpin"));
    m_channelSpin->setAccessibleName(QStringLiteral("Channels"));
    m_channelSpin->setRange(1, maxWaveChannels);
    m_channelSpin->setValue(start.fields.channelCount);
    // The buddy is what makes the ampersand in a label work: Alt+D moves the focus to the
    // duration, Alt+R to the rate, Alt+H to the channels.
    const auto labelled = [this, top](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        top->addWidget(label);
        top->addWidget(field);
        top->addSpacing(12);
    };
    labelled(QStringLiteral("&Duration:"), m_durationSpin);
    labelled(QStringLiteral("Sample &rate:"), m_rateCombo);
    labelled(QStringLiteral("C&hannels:"), m_channelSpin);
    top->addStretch();
    layout->addLayout(top);

    // Adds the rows to the dialog's layout, so it needs that layout to exist, and its place among
    // these calls puts the rows between the top fields and the help text.
    createRows(start);
    auto* help =
        new QLabel(QStringLiteral("Formulas in t (seconds) and n (row, from 0), in volts: + - * / ^, "
                                  "sin, cos, exp, sqrt, abs, floor, ceil, frac, pi, e, and the "
                                  "shapes of a phase in cycles square(x), square(x, duty), "
                                  "triangle(x), saw(x)."),
                   this);
    help->setWordWrap(true);
    help->setEnabled(false); // drawn muted: a hint, not a control
    layout->addWidget(help);

    m_outOfDateNote = new QLabel(
        QStringLiteral("Out of date: the preview shows the waveform before your last changes."), this);
    m_outOfDateNote->setObjectName(QStringLiteral("OutOfDateNote"));
    m_outOfDateNote->setAccessibleName(QStringLiteral("Preview out of date"));
    m_outOfDateNote->setStyleSheet(QStringLiteral("color: %1").arg(WavePreview::warningColour.name()));
    m_outOfDateNote->hide();
    layout->addWidget(m_outOfDateNote);
    m_previewPanel = new PreviewPanel(this);
    m_previewPanel->setObjectName(QStringLiteral("GeneratorPreview"));
    m_previewPanel->setMinimumHeight(240);
    m_previewPanel->preview()->setBoardRange(start.boardRange);
    layout->addWidget(m_previewPanel, 1);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("GeneratorStatus"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_statusLabel);

    auto* bottom = new QHBoxLayout;
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("GeneratorProgress"));
    m_progressBar->setAccessibleName(QStringLiteral("Generating"));
    m_progressBar->setRange(0, 1000);
    m_progressBar->hide();
    m_cancelButton = button(QStringLiteral("Cancel"), "CancelButton", this);
    m_cancelButton->hide();
    m_saveButton = button(QStringLiteral("&Save…"), "SaveButton", this);
    m_saveButton->setEnabled(false);
    m_closeButton = button(QStringLiteral("Close"), "CloseButton", this);
    bottom->addWidget(m_progressBar, 1);
    bottom->addWidget(m_cancelButton);
    bottom->addStretch();
    bottom->addWidget(m_saveButton);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(refreshDelayMs);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);

    // Connected only now that every widget and both timers exist and the start values are set: the
    // slots use the Save button, the refresh timer and the preview.
    connect(m_refreshTimer, &QTimer::timeout, this, platform::handler(this, &WaveGeneratorWindow::refresh));
    connect(m_progressTimer, &QTimer::timeout, this,
            platform::handler(this, &WaveGeneratorWindow::showProgress));
    connect(m_durationSpin, &QDoubleSpinBox::valueChanged, this,
            platform::handler(this, &WaveGeneratorWindow::fieldsChanged));
    connect(m_durationSpin, &BoundedSpinBox::refused, this,
            platform::handler(this, &WaveGeneratorWindow::durationRefused));
    connect(m_rateCombo, &QComboBox::currentIndexChanged, this,
            platform::handler(this, &WaveGeneratorWindow::fieldsChanged));
    // A row exists for every possible channel from the start; the count only shows or hides them,
    // so lowering it and raising it again brings the earlier entries back. The window is fitted
    // after the rows have changed, since their height decides its size.
    connect(m_channelSpin, &QSpinBox::valueChanged, this, platform::handler([this] {
                for (int i = 0; i < int(m_rows.size()); ++i)
                    m_rows[i]->setShown(i < channelCount());
                fitToScreen();
                fieldsChanged();
            }));
    connect(m_cancelButton, &QPushButton::clicked, this,
            platform::handler(this, &WaveGeneratorWindow::cancel));
    connect(m_saveButton, &QPushButton::clicked, this, platform::handler(this, &WaveGeneratorWindow::save));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The hidden rows are in the chain as well: Qt passes over hidden widgets, so the order stays
    // right when the channel count grows.
    QList<QWidget*> chain{m_durationSpin, m_rateCombo, m_channelSpin};
    for (const ChannelShapeRow* row : std::as_const(m_rows))
        chain += row->controls();
    chain << m_cancelButton << m_saveButton << m_closeButton;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // Starts the first generation, from the start fields, as if the user had just changed them.
    fieldsChanged();
}

void WaveGeneratorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::handler(this, &WaveGeneratorWindow::fitToScreen)();
}

// The base class goes first, so that the geometry compared here is the new one. Comparing the
// frame with the one last fitted also ends the recursion: fitToScreen() moves and resizes the
// window, and those events arrive here again, but it has stored the frame by then.
bool WaveGeneratorWindow::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The window manager frames the window only after it is shown: once the frame is known, or
    // changes, the window is fitted again with it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible() &&
        frameGeometry().size() - size() != m_fittedFrame)
        platform::handler(this, &WaveGeneratorWindow::fitToScreen)();
    return handled;
}

void WaveGeneratorWindow::fitToScreen() {
    const QRect available = screen()->availableGeometry();
    // The frame the window manager draws: known once shown, and before that like the player's.
    const auto frameOf = [](const QWidget* window) {
        return window->frameGeometry().size() - window->size();
    };
    // The larger of both frames is reserved in each direction. An invalid QSize is -1 by -1, so
    // without a parent the window's own frame stands.
    const QSize frame =
        frameOf(this).expandedTo(parentWidget() ? frameOf(parentWidget()->window()) : QSize());
    m_fittedFrame = frameOf(this);
    QWidget* rows = m_rowsScroll->widget();
    rows->adjustSize();
    const QScrollBar* bar = m_rowsScroll->horizontalScrollBar();
    // All the rows, with room for a scroll bar below them should they be wider than the screen.
    const int rowsHeight = rows->sizeHint().height() + bar->sizeHint().height();
    m_rowsScroll->setMinimumSize(0, 0);
    layout()->activate();
    // With the rows' minimum taken away and the layout activated, this is the height that
    // everything except the rows needs. If the screen offers 768, the frame takes 30 and the
    // others 500, the rows get 238: rows 300 high then scroll, while rows 200 high are shown
    // whole.
    const int others = minimumSizeHint().height() - m_rowsScroll->minimumSizeHint().height();
    const int room = available.height() - frame.height() - others;
    // At least the headings and a row, however small the screen.
    const int leastRows = std::min(rowsHeight, 3 * fontMetrics().height() + bar->sizeHint().height());
    m_rowsScroll->setMinimumHeight(std::clamp(room, leastRows, std::max(leastRows, rowsHeight)));
    m_rowsScroll->setMinimumWidth(
        std::min(rows->sizeHint().width() + m_rowsScroll->verticalScrollBar()->sizeHint().width(),
                 available.width() - frame.width() - 2 * layout()->contentsMargins().left()));
    layout()->activate();
    // The limit is set before the resizing: the window first grows to what its contents need, then
    // is cut back to what the screen can hold with the frame around it.
    setMaximumSize(available.size() - frame);
    resize(std::max(width(), minimumSizeHint().width()), std::max(height(), minimumSizeHint().height()));
    resize(size().boundedTo(available.size() - frame));
    // Whole on the screen: the title bar too, so that the window can be moved.
    QRect outer(pos(), size() + frame);
    // QRect::right() is the last column inside, hence the + 1: on a screen from 0 to 1919, a
    // window 800 wide may start at 1120 at most. The size is limited beforehand because std::clamp
    // needs an upper bound that is not below the lower one.
    outer.moveLeft(std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height()));
    move(outer.topLeft());
}

WaveGeneratorWindow::~WaveGeneratorWindow() {
    // The worker ends at its next look at the flag; its outcome is no longer wanted.
    if (m_generation)
        m_generation->cancel = true;
}

void WaveGeneratorWindow::createRows(const Start& start) {
    // The rows scroll where the screen has no room for all of them (large fonts, eight channels).
    auto* rowsWidget = new QWidget;
    auto* grid = new QGridLayout(rowsWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const QStringList headings{QString(),
                               QStringLiteral("Shape"),
                               QStringLiteral("Amplitude"),
                               QStringLiteral("Offset"),
                               QStringLiteral("Frequency"),
                               QStringLiteral("Phase"),
                               QStringLiteral("Duty"),
                               QStringLiteral("Formula"),
                               QStringLiteral("Range")};
    for (int column = 0; column < int(headings.size()); ++column)
        grid->addWidget(new QLabel(headings[column], rowsWidget), 0, column);
    // Column 7 holds the formulas, which take the spare width; the other columns keep to what they
    // need.
    grid->setColumnStretch(7, 1);
    for (int channel = 0; channel < maxWaveChannels; ++channel) {
        // Each channel has two grid rows below the headings, so channel 0 starts at grid row 1 and
        // channel 3 at 7. The row is restored and shown before it is connected, because the slots
        // use the Save button, the timer and the preview, which the constructor makes only after
        // this method.
        auto* row = new ChannelShapeRow(channel, grid, 1 + 2 * channel, rowsWidget);
        row->restore(channel < start.fields.channels.size() ? start.fields.channels[channel]
                                                            : GeneratorChannel{},
                     start.boardRange.value_or(BoardRange::Bipolar10V));
        row->setShown(channel < start.fields.channelCount);
        connect(row, &ChannelShapeRow::formulaChanged, this,
                platform::handler(this, &WaveGeneratorWindow::fieldsChanged));
        connect(row, &ChannelShapeRow::rangeChanged, this,
                platform::handler(this, &WaveGeneratorWindow::updateClipLines));
        m_rows.append(row);
    }
    m_rowsScroll = new QScrollArea(this);
    m_rowsScroll->setObjectName(QStringLiteral("ChannelRowsScroll"));
    m_rowsScroll->setFrameShape(QFrame::NoFrame);
    m_rowsScroll->setWidgetResizable(true);
    // The scroll area becomes the owner of rowsWidget, which was created without a parent.
    m_rowsScroll->setWidget(rowsWidget);
    m_rowsScroll->setFocusPolicy(Qt::NoFocus); // its rows' fields take the focus, and it follows them
    qobject_cast<QVBoxLayout*>(layout())->addWidget(m_rowsScroll);
}

// Takes the state of the hidden rows too, with the channel count telling how many are in use, so
// that a window opened with these fields can still bring the others back.
GeneratorFields WaveGeneratorWindow::fields() const {
    GeneratorFields fields{m_durationSpin->value(), channelCount(), {}};
    for (const ChannelShapeRow* row : m_rows)
        fields.channels.append(row->state());
    return fields;
}

int WaveGeneratorWindow::channelCount() const {
    return m_channelSpin->value();
}

// Covers the shown rows only, so that the ranges match the table's columns one for one.
QList<BoardRange> WaveGeneratorWindow::ranges() const {
    QList<BoardRange> ranges;
    for (int i = 0; i < channelCount(); ++i)
        ranges.append(m_rows[i]->range());
    return ranges;
}

double WaveGeneratorWindow::rowsPerSecond() const {
    return m_rateCombo->currentData().toDouble();
}

void WaveGeneratorWindow::fieldsChanged() {
    // What is shown no longer matches the fields until the next generation; the preview keeps
    // drawing it meanwhile, so its numbers stay.
    m_stale = true;
    m_saveButton->setEnabled(false);
    // Starting a running single-shot timer begins its wait again: changes at 0, 100 and 200 ms
    // lead to one refresh at 350 ms.
    m_refreshTimer->start();
}

void WaveGeneratorWindow::refresh() {
    if (m_generation) {
        // One generation at a time: the running one stops, then the fields are read again.
        m_generation->cancel = true;
        m_refreshAfterGeneration = true;
        return;
    }
    const std::optional<WaveRecipe> recipe = checkedRecipe();
    if (!recipe) {
        m_previewPanel->preview()->setTable({}, rowsPerSecond());
        m_current.reset(); // no longer drawn
        m_outOfDateNote->hide();
        updateClipLines();
        return;
    }
    generate(*recipe);
}

// Builds the recipe with one formula for each shown channel, or returns none after putting the
// reason in the status line. A formula that does not parse is no reason to give up: it is noted in
// m_unreadable and replaced by a constant, whose column is emptied again after generation. With a
// bad second formula of three, the recipe holds the first, "0" and the third, and m_unreadable
// holds 1.
std::optional<WaveRecipe> WaveGeneratorWindow::checkedRecipe() {
    WaveRecipe recipe{m_durationSpin->value(), int(rowsPerSecond()), {}};
    m_unreadable.clear();
    // The errors of the last round are kept for showChannelError(), which compares by text to tell
    // a new error from one that was already there.
    m_errorsBefore = std::exchange(m_errorsShown, {});
    for (int i = 0; i < int(m_rows.size()); ++i) {
        // Cleared for the hidden rows as well, so that a row shown again later does not come back
        // with an old error.
        m_rows[i]->showError({});
        if (i >= channelCount())
            continue;
        recipe.formulas.push_back(m_rows[i]->formula().toStdString());
        try {
            // Constructed only for the exception it throws when the text does not parse; the
            // object itself is dropped at once.
            WaveFormula{recipe.formulas.back()};
        } catch (const FormulaError& error) {
            // The library's words, with the place in the formula.
            showChannelError(i, QString::fromStdString(WaveRecipeError::inFormula(i, error).what()));
            m_unreadable.append(i);
            // The other channels are still worked out; this one's lane stays empty.
            recipe.formulas.back() = "0";
        }
    }
    m_statusLabel->clear();
    try {
        checkWaveRecipe(recipe);
    } catch (const WaveRecipeError& error) {
        m_statusLabel->setText(QString::fromStdString(error.what()));
        return std::nullopt;
    }
    return recipe;
}

void WaveGeneratorWindow::showChannelError(int channel, const QString& text) {
    m_rows[channel]->showError(text);
    m_errorsShown.append(text);
    // Brought into view once, when it appears: not again while the user works in another row.
    if (m_errorsBefore.contains(text))
        return;
    // Once the rows have made room for the label just shown: its height, and its text from the start
    // where the rows are wider than the view.
    QMetaObject::invokeMethod(
        this,
        [this, label = m_rows[channel]->errorLabel()] {
            const QRect at = label->geometry();
            m_rowsScroll->ensureVisible(at.left(), at.center().y(), at.height(), at.height());
        },
        Qt::QueuedConnection);
}

void WaveGeneratorWindow::generate(const WaveRecipe& recipe) {
    // The worker's function holds this object too, so its flag and row count outlive both
    // endGeneration(), which drops the window's share, and the window itself. The function takes
    // copies of the recipe and the unreadable channels for the same reason: it runs off the GUI
    // thread and touches no member.
    m_generation = std::make_shared<GenerationProgress>();
    m_progressBar->setValue(0);
    m_generationRows = waveRowCount(recipe);
    m_generationClock.start();
    m_progressTimer->start();
    platform::runInBackground(
        this,
        [recipe, progress = m_generation, unreadable = m_unreadable] {
            return previewedTable(withoutChannels(generateWave(recipe, progress.get()), unreadable));
        },
        [this](platform::WorkOutcome<std::shared_ptr<PreviewedTable>> outcome) {
            // Comes first because refresh() only begins a generation while m_generation is empty.
            // When a field change has asked for another one, this outcome is dropped unread,
            // whether it is a table, a cancellation or an error.
            endGeneration();
            if (m_refreshAfterGeneration) {
                m_refreshAfterGeneration = false;
                refresh();
                return;
            }
            try {
                generated(outcome.take());
            } catch (const GenerationCancelled&) {
                // The note speaks of an older waveform, so it appears only while one is still
                // drawn; after a first generation that was cancelled there is none.
                m_outOfDateNote->setVisible(m_current != nullptr);
                m_statusLabel->setText(
                    QStringLiteral("Cancelled: change a field to work the waveform out again."));
            } catch (const WaveRecipeError& error) {
                // A formula that gives no number somewhere: said beside its channel, and in the
                // status line, which names it, for a row scrolled out of view.
                m_outOfDateNote->setVisible(m_current != nullptr);
                const QString text = QString::fromStdString(error.what());
                // An error outside the rows' indices belongs to no channel and is told in the
                // status line alone.
                if (error.channel() >= 0 && error.channel() < int(m_rows.size()))
                    showChannelError(error.channel(), text);
                m_statusLabel->setText(text);
            }
        });
}

void WaveGeneratorWindow::showProgress() {
    if (!m_generation || m_generationClock.elapsed() < progressDelayMs)
        return;
    m_progressBar->show();
    m_cancelButton->show();
    // At least 1, so that the division holds. The bar counts in thousandths: 2500 of 10000 rows
    // put it at 250, and a count past the expected rows stays at 1000.
    const std::size_t rows = std::max<std::size_t>(1, m_generationRows);
    m_progressBar->setValue(int(std::min<std::size_t>(rows, m_generation->rowsDone) * 1000 / rows));
}

void WaveGeneratorWindow::endGeneration() {
    m_generation.reset();
    m_progressTimer->stop();
    // Cancel had the focus; the next control to take it is the one after it.
    if (m_cancelButton->hasFocus())
        m_saveButton->isEnabled() ? m_saveButton->setFocus() : m_closeButton->setFocus();
    m_progressBar->hide();
    m_cancelButton->hide();
}

// Only sets the flag; the window is tidied when the worker's outcome arrives.
// m_refreshAfterGeneration stays as it is, so a cancellation by the user alone is reported and not
// followed by a new generation.
void WaveGeneratorWindow::cancel() {
    if (m_generation)
        m_generation->cancel = true;
}

void WaveGeneratorWindow::generated(std::shared_ptr<PreviewedTable> table) {
    m_previewPanel->preview()->setTable(std::move(table->preview), rowsPerSecond());
    m_current = std::move(table); // the one drawn before goes only now
    // Cleared before updateClipLines(), which shows no lines and no table while the flag is set.
    m_stale = false;
    m_outOfDateNote->hide();
    updateClipLines();
    // m_unreadable still belongs to the generation that has just ended: checkedRecipe() alone
    // changes it, and refresh() does not get that far while a generation runs. Returning here
    // leaves Save disabled.
    if (!m_unreadable.isEmpty()) {
        QStringList names;
        for (const int channel : std::as_const(m_unreadable))
            names.append(QStringLiteral("Ch %1").arg(channel + 1));
        m_statusLabel->setText(
            QStringLiteral("%1 cannot be read (see under it); the other channels are shown. Save waits "
                           "for a formula that reads.")
                .arg(QLocale().createSeparatedList(names)));
        return;
    }
    m_saveButton->setEnabled(true);
    QLocale locale;
    const int channels = m_current->table->columnCount();
    m_statusLabel->setText(QStringLiteral("%1 rows, %2 %3: ready to save.")
                               .arg(locale.toString(qulonglong(m_current->table->rowCount())))
                               .arg(channels)
                               .arg(channels == 1 ? QStringLiteral("channel") : QStringLiteral("channels")));
}

// Also runs by itself when a range changes: a range alters what clips, not the waveform, so the
// table's stored clip data is enough and nothing is generated again.
void WaveGeneratorWindow::updateClipLines() {
    const QList<BoardRange> shownRanges = ranges();
    m_previewPanel->preview()->setChannelRanges(shownRanges);
    const PreviewedTable* current = m_stale ? nullptr : m_current.get();
    m_previewPanel->showClipLines(current ? clipLines(current->clips, shownRanges) : QStringList(),
                                  current ? current->table.get() : nullptr, rowsPerSecond());
}

void WaveGeneratorWindow::durationRefused(double typed) {
    // The recipe's own rule says it, as the command line does.
    try {
        // The rest of this recipe is a single constant channel, so that the duration is what the
        // check has to judge. If it finds nothing wrong, the status line stays as it was.
        checkWaveRecipe({typed, int(rowsPerSecond()), {"0"}});
    } catch (const WaveRecipeError& error) {
        m_statusLabel->setText(QString::fromStdString(error.what()));
    }
}

void WaveGeneratorWindow::save() {
    if (!m_current || m_stale || !m_unreadable.isEmpty())
        return;
    QFileDialog dialog(this, QStringLiteral("Save waveform"), m_folder);
    dialog.setObjectName(QStringLiteral("SaveWaveformDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
    dialog.setNameFilters({QStringLiteral("Tables (*.txt *.tsv *.csv)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("waveform.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().first();
    setBusy(true);
    m_statusLabel->setText(QStringLiteral("Saving %1…").arg(fileName));
    // The worker shares ownership of the table, which therefore lasts until the file is written,
    // whatever becomes of m_current. The write's exception surfaces in take(), on the GUI thread,
    // where a message box can be shown.
    platform::runInBackground(
        this,
        [table = m_current, path = fileNameBytes(fileName).toStdString()] {
            writeTableFile(path, *table->table);
            return true;
        },
        [this, fileName](platform::WorkOutcome<bool> outcome) {
            // Released before the outcome is looked at, so that after a failed write the fields
            // and Save can be used again and the window stays open.
            setBusy(false);
            try {
                outcome.take();
            } catch (const TableWriteError& error) {
                const QString text = QString::fromStdString(error.what());
                m_statusLabel->setText(text);
                platform::messageBox(text, windowTitle(), platform::MB_OK | platform::MB_ICONSTOP, this);
                return;
            }
            written(fileName);
        });
}

void WaveGeneratorWindow::written(const QString& fileName) {
    // Emitted before accept(), while the dialog is still open. The ranges and the rate are read
    // from the fields now, which setBusy() kept disabled during the write.
    emit saved(fileName, ranges(), rowsPerSecond());
    accept();
}

void WaveGeneratorWindow::setBusy(bool busy) {
    for (QWidget* field : std::initializer_list<QWidget*>{m_durationSpin, m_rateCombo, m_channelSpin,
                                                          m_saveButton, m_closeButton})
        field->setEnabled(!busy);
    for (ChannelShapeRow* row : std::as_const(m_rows))
        row->setEnabled(!busy);
}
