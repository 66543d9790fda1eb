/*
 * Looks up the player window's controls once, at construction, and keeps plain pointers to them.
 * Both the constructor and other fixtures go through the static named(), which ends the test
 * program when a lookup fails, so a finished PlayerControls holds no null pointer. The window
 * keeps ownership, so the pointers are good only while it and its controls live.
 */
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "filebrowser/DirectoryListBox.h"
#include "filebrowser/DriveComboBox.h"
#include "filebrowser/FileListBox.h"
#include "platform/RadioGroup.h"
#include "platform/Splitter.h"
#include "window/PlayProgressBar.h"
#include "window/WavePreview.h"

// The player window's controls, found as a user's tools find them: by their object names.
struct PlayerControls {
    // The window must already contain all these controls: the first one missing ends the run, and
    // its name is in the message.
    explicit PlayerControls(const QWidget& window)
        : FileGroup(named<QGroupBox>(window, "FileGroup"))
        , MainDriveCombo(named<DriveComboBox>(window, "MainDriveCombo"))
        , MainDirList(named<DirectoryListBox>(window, "MainDirList"))
        , MainFileList(named<FileListBox>(window, "MainFileList"))
        , MainFileEdit(named<QLineEdit>(window, "MainFileEdit"))
        , FileSplitter(named<platform::Splitter>(window, "FileSplitter"))
        , MainPanel(named<QFrame>(window, "MainPanel"))
        , GroupBox1(named<QGroupBox>(window, "GroupBox1"))
        , BoardRangeCombo(named<QComboBox>(window, "BoardRangeCombo"))
        , BoardRangeConfirmButton(named<QPushButton>(window, "BoardRangeConfirmButton"))
        , HzRadios(named<platform::RadioGroup>(window, "HzRadios"))
        , ColRangeGroup(named<QGroupBox>(window, "ColRangeGroup"))
        , LoadButton(named<QPushButton>(window, "LoadButton"))
        , PlayButton(named<QPushButton>(window, "PlayButton"))
        , FileLabel(named<QLabel>(window, "FileLabel"))
        , PlayReportLabel(named<QLabel>(window, "PlayReportLabel"))
        , Preview(named<WavePreview>(window, "Preview"))
        , PlayProgress(named<PlayProgressBar>(window, "PlayProgress")) {}

    // Searches the whole tree below the window, not just direct children. Both name and type must
    // match, so a control that has the right name but is not a Control counts as missing. The
    // window may be const and the control still comes back modifiable, which lets tests click and
    // type.
    template <class Control> static Control* named(const QWidget& window, const char* name) {
        auto* control = window.findChild<Control*>(QLatin1StringView(name));
        if (!control)
            qFatal("the player window has no %s", name);
        return control;
    }

    QGroupBox* FileGroup;
    DriveComboBox* MainDriveCombo;
    DirectoryListBox* MainDirList;
    FileListBox* MainFileList;
    QLineEdit* MainFileEdit;
    platform::Splitter* FileSplitter;
    QFrame* MainPanel;
    QGroupBox* GroupBox1;
    QComboBox* BoardRangeCombo;
    QPushButton* BoardRangeConfirmButton;
    platform::RadioGroup* HzRadios;
    QGroupBox* ColRangeGroup;
    QPushButton* LoadButton;
    QPushButton* PlayButton;
    QLabel* FileLabel;
    QLabel* PlayReportLabel;
    WavePreview* Preview;
    PlayProgressBar* PlayProgress;
};

// Each call repeats all the lookups, so keep the result when using several controls.
inline PlayerControls controls(const QWidget& window) {
    return PlayerControls(window);
}
