#pragma once

#include <QList>
#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

#include "FormFont.h"
#include "LoadedTable.h"
#include "WaveEnvelope.h"

struct SampleBuffer;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class PlayProgressBar;
class WavePreview;

namespace platform {
class RadioGroup;
class Splitter;
} // namespace platform

// The player's one window. Left, a file browser names the table file; right, the board range
// with its Confirm button, the hidden sample rate, one range per channel, Load and Play.
//
// "Load File" reads and cleans the named table into Rows and builds ChannelControls, one label
// and range combo per column. "Confirm" sends the board range to the device library. Play is
// enabled once both have happened (UpdatePlayEnabled) and plays Rows through the device library.
class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QGroupBox* FileGroup;
    DriveComboBox* MainDriveCombo;
    DirectoryListBox* MainDirList;
    FileListBox* MainFileList;
    QLineEdit* MainFileEdit;
    platform::Splitter* FileSplitter;
    QFrame* MainPanel;
    QFrame* Panel2;
    QGroupBox* GroupBox1;
    QComboBox* BoardRangeCombo;
    QPushButton* BoardRangeConfirmButton;
    platform::RadioGroup* HzRadios;
    QGroupBox* ColRangeGroup;
    QPushButton* LoadButton;
    QPushButton* PlayButton;
    QLabel* FileLabel;
    QLabel* PlayReportLabel;
    // Between the file label and the buttons: the table as it will play, and how far a play is.
    WavePreview* Preview;
    PlayProgressBar* PlayProgress;

    void FormCreate(QObject* sender);
    void BoardRangeConfirmButtonClick(QObject* sender);
    void BoardRangeComboChange(QObject* sender);
    void PlayButtonClick(QObject* sender);
    void LoadButtonClick(QObject* sender);

    // One per channel of the loaded table, at most 8; the controls sit in ColRangeGroup.
    struct ChannelControl {
        QLabel* label;
        QComboBox* combo;
    };
    QList<ChannelControl> ChannelControls;
    // The loaded table; empty (absent) when none is loaded.
    std::optional<LoadedTable> Rows;
    // The window's font as declared; FormCreate replaces it with the system's message font.
    FormFont Font;

    static void UseSystemMessageFont(FormFont& font);
    void ArrangeControls();
    void UpdatePlayEnabled();
    void SetChannelCount(int count);
    // Grows the window below the file label, so that the preview has room; the controls keep
    // their places against the edges they are anchored to.
    void makeRoomForPreview();
    // What opening a table with the program does: the name goes into the edit and is loaded.
    void loadAtStart(const QString& fileName);

    int clientWidth() const;
    int clientHeight() const;
    void setClientWidth(int width);
    void setClientHeight(int height);

    // True while a load or a play runs off the GUI thread.
    bool isWorking() const { return m_work != Work::None; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What a load gives the window: the table, and its channels' envelopes for the preview.
    struct LoadedForPlayer {
        LoadedTable table;
        std::vector<std::vector<EnvelopePixel>> envelopes;
    };
    // Long work runs off the GUI thread; meanwhile the controls that start more are disabled.
    enum class Work { None, Loading, Playing };

    void setWork(Work work);
    void report(const QString& text);
    void playBuffer(std::shared_ptr<const SampleBuffer> buffer, double rate);
    void setClientSize(QSize size);
    void updateTabOrder();
    std::optional<double> sampleRate() const;
    void updatePreviewRanges();

    bool m_placed = false;
    Work m_work = Work::None;
};
