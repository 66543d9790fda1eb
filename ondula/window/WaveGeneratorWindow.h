#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QList>

#include <cstddef>
#include <memory>
#include <optional>

#include "core/board/BoardRange.h"
#include "window/GeneratorFields.h"

class BoundedSpinBox;
class ChannelShapeRow;
class PreviewPanel;
class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QPushButton;
class QSpinBox;
class QTimer;
struct GenerationProgress;
struct PreviewedTable;
struct WaveRecipe;

// "New waveform": a duration, a sample rate and up to eight channels, each a shape or a formula in
// t (seconds) and n (the row), with its range; the preview shows the table as the player would,
// kept up to date on a worker as fields change. Save writes the table file and hands it to the
// player, which loads it as any other.
class WaveGeneratorWindow final : public QDialog {
    Q_OBJECT
public:
    struct Start {
        GeneratorFields fields;
        double rate;                          // rows per second
        std::optional<BoardRange> boardRange; // the player's, for the band and the rows' ranges
        QString folder;                       // where Save starts
    };

    WaveGeneratorWindow(const Start& start, QWidget* parent);
    ~WaveGeneratorWindow() override;

    GeneratorFields fields() const;

signals:
    // The table is written to `fileName`, to be played with these ranges at this rate.
    void saved(const QString& fileName, const QList<BoardRange>& ranges, double rate);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createRows(const Start& start);
    // The rows get the room the available screen leaves them, and scroll in less; the window lies
    // whole inside the available screen.
    void fitToScreen();
    void fieldsChanged();
    void refresh();
    // The recipe of the fields, or none, each error shown where it belongs.
    std::optional<WaveRecipe> checkedRecipe();
    // Under the channel's row; an error not shown at the last refresh is scrolled into view.
    void showChannelError(int channel, const QString& text);
    void generate(const WaveRecipe& recipe);
    void generated(std::shared_ptr<PreviewedTable> table);
    void endGeneration();
    void cancel();
    void showProgress();
    void updateClipLines();
    // A duration typed beyond what a recipe takes: the box kept its value; the status says why.
    void durationRefused(double typed);
    void save();
    void written(const QString& fileName);
    void setBusy(bool busy);
    int channelCount() const;
    QList<BoardRange> ranges() const;
    double rowsPerSecond() const;

    BoundedSpinBox* m_durationSpin;
    QComboBox* m_rateCombo;
    QSpinBox* m_channelSpin;
    QScrollArea* m_rowsScroll;
    QSize m_fittedFrame; // the frame around the window when it was last fitted to the screen
    QList<ChannelShapeRow*> m_rows;
    QLabel* m_outOfDateNote; // over a preview that no longer matches the fields
    PreviewPanel* m_previewPanel;
    QLabel* m_statusLabel;
    QProgressBar* m_progressBar;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    QTimer* m_refreshTimer;  // a burst of changes makes one generation
    QTimer* m_progressTimer; // the bar shows only for a generation that takes a while
    const QString m_folder;  // where Save starts
    // The table the preview draws (its numbers are read at every redraw); stale once a field
    // changed, until the next generation.
    std::shared_ptr<PreviewedTable> m_current;
    bool m_stale = true;
    QList<int> m_unreadable; // the shown channels whose formula cannot be read, generated as blank
    // The channels' errors shown since the last refresh began, and those shown before it.
    QStringList m_errorsShown;
    QStringList m_errorsBefore;
    std::shared_ptr<GenerationProgress> m_generation; // the one running, if any
    QElapsedTimer m_generationClock;
    std::size_t m_generationRows = 0;
    bool m_refreshAfterGeneration = false;
};
