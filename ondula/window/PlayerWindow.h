#pragma once

#include <QList>
#include <QMainWindow>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "core/BoardRange.h"
#include "core/ClipSummary.h"
#include "core/LoadedTable.h"
#include "core/Passes.h"
#include "core/TableReading.h"
#include "window/FormFont.h"
#include "window/GeneratorFields.h"

struct SampleBuffer;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class PlayProgressBar;
class PreviewPanel;
class WavePreview;

namespace platform {
class RadioGroup;
class Splitter;
} // namespace platform

// The player's one window. Left, a file browser names the table file; right, the board range
// with its Confirm button, the sample rate, the passes, one range per channel, Load, Stop and Play.
//
// "Load File" reads the named table on a worker thread and gives each of its columns a label and
// a range box. "Confirm" sends the board range to the device library. Play is enabled once both
// have happened, converts the table on a worker and hands the words to the board there; the
// window stays live meanwhile, with the preview of the table and the play's progress.
//
// Controls carry the object names that the tests and tools find them by ("PlayButton", …).
class PlayerWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit PlayerWindow(QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // The start-up layout: the client area and the controls kept against the bottom and right.
    void arrangeControls();
    // Grows the window below the file label, so that the preview has room; the controls keep
    // their places against the edges they are anchored to.
    void makeRoomForPreview();
    // What opening a table with the program does: the name goes into the edit and is loaded.
    void loadAtStart(const QString& fileName);

    // What the window keeps between runs, in the user's configuration folder: its place and size,
    // the browser's folder, the file name, the rate and the passes. Never the board range, which
    // the user confirms in every run. Anything missing or unusable keeps the start state.
    void restoreSettings();
    void saveSettings() const;

    // True while a load or a play runs off the GUI thread.
    bool isWorking() const { return m_work != Work::None; }
    // The loaded table; none when no load has succeeded since the last one began.
    const LoadedTable* table() const { return m_table ? &*m_table : nullptr; }
    // One range box per channel of the loaded table, in channel order.
    QList<QComboBox*> channelRangeCombos() const;
    // The window's font: the system's message font where one is known.
    const FormFont& formFont() const { return m_font; }

    int clientWidth() const;
    int clientHeight() const;
    void setClientWidth(int width);
    void setClientHeight(int height);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Long work runs off the GUI thread; meanwhile the controls that start more are disabled.
    enum class Work { None, Loading, Playing };
    // The passes box's items, in order.
    enum PassesItem { OnceItem, RepeatItem, UntilStopItem };
    struct ChannelControl {
        QLabel* label;
        QComboBox* combo;
    };

    static void useSystemMessageFont(FormFont& font);
    void createPassesGroup();
    void createPreviewArea();
    void confirmBoardRange();
    void boardRangeChosen();
    void showBoardRange();
    bool askToQuitWhilePlaying();
    void withdrawQuitQuestion();
    void load();
    void openGenerator();
    // A table the generator saved: loaded, to be played at its rate with its ranges.
    void loadGenerated(const QString& fileName, const QList<BoardRange>& ranges, int rateItem);
    // Loads the file, then gives its channels `ranges` when they are as many.
    void loadTable(const QString& name, FirstColumn firstColumn, const QList<BoardRange>& ranges = {});
    void firstColumnChosen();
    void fitFileLabel();
    void play();
    void playBuffer(std::shared_ptr<const SampleBuffer> buffer, double rate);
    void stop();
    Passes chosenPasses() const;
    void rateChosen();
    void passesChosen();
    void setPasses(Passes passes);
    void updateClipLines();
    void updatePlayEnabled();
    void setChannelCount(int count);
    QList<BoardRange> channelRanges() const;
    std::optional<BoardRange> chosenBoardRange() const;
    void setWork(Work work);
    void report(const QString& text);
    void setClientSize(QSize size);
    void updateTabOrder();
    std::optional<double> sampleRate() const;
    // The rate the preview and its description show: the chosen one, or the start rate.
    double shownRate() const;
    void updatePreviewRanges();

    QGroupBox* m_fileGroup;
    DriveComboBox* m_driveCombo;
    DirectoryListBox* m_dirList;
    FileListBox* m_fileList;
    QLineEdit* m_fileEdit;
    platform::Splitter* m_fileSplitter;
    QFrame* m_mainPanel;
    QFrame* m_topPanel;
    QGroupBox* m_boardRangeGroup;
    QComboBox* m_boardRangeCombo;
    QPushButton* m_confirmButton;
    QLabel* m_boardRangeNote; // says when the board is not at the chosen range
    platform::RadioGroup* m_rateRadios;
    QGroupBox* m_passesGroup;
    QComboBox* m_passesCombo;
    QSpinBox* m_passesSpin;
    QGroupBox* m_channelRangeGroup;
    QPushButton* m_loadButton;
    QPushButton* m_newWaveButton;
    QPushButton* m_playButton;
    QPushButton* m_stopButton;
    QLabel* m_fileLabel;
    // Whether the loaded table's first column is time; choosing reads the table again.
    QCheckBox* m_timeColumnBox;
    QLabel* m_reportLabel;
    // Between the file label and the buttons: the table as it will play, and how far a play is.
    PreviewPanel* m_previewArea;
    WavePreview* m_preview;
    PlayProgressBar* m_progress;

    QList<ChannelControl> m_channels; // at most 8, in m_channelRangeGroup
    std::optional<LoadedTable> m_table;
    QString m_tableName;               // the loaded table's file, as it was named
    std::vector<ChannelClips> m_clips; // the loaded table's
    // Set by Stop; the play's worker looks at it between passes.
    std::shared_ptr<std::atomic<bool>> m_stopRequest;
    FormFont m_font;
    GeneratorFields m_generatorFields;   // as the generator was last left
    std::optional<BoardRange> m_boardAt; // the last range the board took
    bool m_askingToQuit = false;
    bool m_placed = false;
    Work m_work = Work::None;
};
