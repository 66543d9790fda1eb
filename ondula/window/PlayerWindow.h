#pragma once

#include <QList>
#include <QMainWindow>

#include <memory>
#include <optional>

#include "core/PlayerSession.h"
#include "core/board/Board.h"
#include "core/board/Passes.h"
#include "core/sources/FirstColumn.h"
#include "window/FormFont.h"
#include "window/GeneratorFields.h"

class LoadedTable;
class PassClock;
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
class FileReadingFields;
class FileListBox;
class LoadLineLabel;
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
// The window shows a PlayerSession and hands it the user's choices: "Load File" loads the named
// table and gives each of its channels a label and a range box, "Confirm" sends the board range,
// and Play, enabled once the session can play, converts and plays on its workers while the window
// stays live with the preview of the table and the play's progress.
//
// Controls carry the object names that the tests and tools find them by ("PlayButton", …).
class PlayerWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Drives `board`, or the linked device library when none is given.
    explicit PlayerWindow(QWidget* parent = nullptr, std::unique_ptr<Board> board = {});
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
    bool isWorking() const { return m_session->isWorking(); }
    // The loaded table; none when no load has succeeded since the last one began.
    const LoadedTable* table() const { return m_session->table(); }
    const PlayerSession& session() const { return *m_session; }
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
    // The passes box's items, in order.
    enum PassesItem { OnceItem, RepeatItem, UntilStopItem };
    struct ChannelControl {
        QLabel* label;
        QComboBox* combo;
    };

    static void useSystemMessageFont(FormFont& font);
    void createPassesGroup();
    void createPreviewArea();
    void fitGroupsToFont();
    void keepPreviewReadable();
    void confirmBoardRange();
    void boardRangeChosen();
    void showBoardRange();
    bool askToQuitWhilePlaying();
    void withdrawQuitQuestion();
    void load();
    void openGenerator();
    // What plays, written to a file the user names instead of played.
    void exportPlayed();
    // A table the generator saved: loaded, to be played at its rate with its ranges.
    void loadGenerated(const QString& fileName, const QList<BoardRange>& ranges, double rate);
    // Loads the file, then gives its channels `ranges` when they are as many.
    void loadTable(const QString& name, FirstColumn firstColumn, const QList<BoardRange>& ranges = {});
    void tableLoaded();
    void tableNotLoaded(const QString& reason);
    void firstColumnChosen();
    // The file read again when a choice changed how it reads (a full scale, a variable).
    void reloadSource();
    // The reading fields offer what the last load's file offers.
    void offerVariables();
    void offerRuns();
    void runChosen();
    // The reading fields as tall as their rows, the file list above them taking the rest.
    void fitReadingFields();
    void loadLineResized(int grown);
    void play();
    void playStarted(double seconds, Passes passes, std::shared_ptr<const PassClock> clock);
    void played(const PassesPlayed& outcome);
    void playFailed(const QString& message, const QString& place);
    void stop();
    Passes chosenPasses() const;
    void rateChosen();
    void showRate(double rowsPerSecond);
    void passesChosen();
    void setPasses(Passes passes);
    void updateClipLines();
    void updatePlayEnabled();
    void setChannelCount(int count);
    void channelRangeChosen(int channel);
    std::optional<BoardRange> chosenBoardRange() const;
    void workChanged();
    void report(const QString& text);
    void setClientSize(QSize size);
    void updateTabOrder();
    // The rate the radios show; none when no radio is chosen.
    std::optional<double> sampleRate() const;
    void updatePreviewRanges();

    QGroupBox* m_fileGroup;
    DriveComboBox* m_driveCombo;
    DirectoryListBox* m_dirList;
    FileListBox* m_fileList;
    FileReadingFields* m_readingFields;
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
    QPushButton* m_exportButton;
    QPushButton* m_playButton;
    QPushButton* m_stopButton;
    LoadLineLabel* m_fileLabel;
    // Whether the loaded table's first column is time; choosing reads the table again.
    QCheckBox* m_timeColumnBox;
    // Whether a time axis's rows play one per sample instead of resampled onto the rate.
    QCheckBox* m_rowsBox;
    QLabel* m_reportLabel;
    // Between the file label and the buttons: the table as it will play, and how far a play is.
    PreviewPanel* m_previewArea;
    WavePreview* m_preview;
    PlayProgressBar* m_progress;

    QList<ChannelControl> m_channels; // one per channel of the session's table, in m_channelRangeGroup
    std::unique_ptr<Board> m_board;
    std::unique_ptr<PlayerSession> m_session; // after the board, which it drives until it is gone
    FormFont m_font;
    GeneratorFields m_generatorFields; // as the generator was last left
    QString m_runsOf;                  // the file whose runs the reading fields offer
    // The last load read the first column as the box asked: when it fails, the box reads it back.
    bool m_timeColumnReadsBack = false;
    bool m_askingToQuit = false;
    bool m_placed = false;
};
