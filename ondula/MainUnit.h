#pragma once

#include <QList>
#include <QMainWindow>

#include <optional>

#include "FormFont.h"
#include "TableRows.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class RadioGroup;
class Splitter;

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
    Splitter* FileSplitter;
    QFrame* MainPanel;
    QFrame* Panel2;
    QGroupBox* GroupBox1;
    QComboBox* BoardRangeCombo;
    QPushButton* BoardRangeConfirmButton;
    RadioGroup* HzRadios;
    QGroupBox* ColRangeGroup;
    QPushButton* LoadButton;
    QPushButton* PlayButton;
    QLabel* FileLabel;
    QLabel* PlayReportLabel;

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
    std::optional<TableRows> Rows;
    // The window's font as declared; FormCreate replaces it with the system's message font.
    FormFont Font;

    static void UseSystemMessageFont(FormFont& font);
    void ArrangeControls();
    void UpdatePlayEnabled();
    void SetChannelCount(int count);
    // What opening a table with the program does: the name goes into the edit and is loaded.
    void loadAtStart(const QString& fileName);

    int clientWidth() const;
    int clientHeight() const;
    void setClientWidth(int width);
    void setClientHeight(int height);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setClientSize(QSize size);
    void updateTabOrder();

    bool m_placed = false;
};
