#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

#include "core/board/BoardRange.h"
#include "core/board/Passes.h"
#include "core/generate/WaveRecipe.h"
#include "core/play/PlaySteps.h"
#include "core/sources/FileChoices.h"
#include "core/sources/text/TableReading.h"
#include "platform/core/CommandLine.h"

// What a script asks the player to play without a window.
struct PlayRequest {
    QString file;
    BoardRange boardRange = BoardRange::Unipolar5V;
    QList<BoardRange> channelRanges; // the first channels'; the others take the board's range
    double rate = board::startRate;
    bool rateGiven = false; // --rate was given: it plays the table whatever its time column's steps
    FileChoices choices;    // --first-column, --full-scale, --variable, --run
    Passes passes;
    bool strict = false;        // a table that clips is not played
    bool rowsAsTheyAre = false; // --as-rows: a time axis's rows play one per sample, not resampled
    QString exportFile;         // --export: written instead of played
};

// What a script asks the player to generate without a window.
struct GenerateRequest {
    QString file; // "-": standard output
    WaveRecipe recipe;
};

// The player's command line:
//   ondula [FILE]                  the window, with FILE loaded at start (a file manager's "open")
//   ondula --play FILE --board-range R [--channel-ranges R1,R2,…] [--rate 500|1000|2000]
//          [--repeat N | --loop] [--strict] [--first-column channel|time] [--as-rows]
//          [--full-scale V] [--variable NAME] [--run N] [--export OUT]
//                                  confirms, loads, converts and plays without a window
//   ondula --generate FILE --duration S [--rate 500|1000|2000] --channel FORMULA [--channel FORMULA …]
//                                  writes a generated waveform's table without a window
class PlayerCommandLine final {
public:
    PlayerCommandLine();
    Q_DISABLE_COPY_MOVE(PlayerCommandLine)

    // Decided on the raw arguments, before any application object exists: help, version, usage
    // errors and playing from a script need none.
    bool needsWindow(const QStringList& rawArguments);

    void parse(const QStringList& arguments);
    // Help, version or a usage error, printed, with the exit status; nothing when the program goes on.
    std::optional<int> answer() const;

    // The table to load in the window at start; empty for none.
    QString startFile() const { return m_startFile; }
    // Set when the arguments ask to play without a window.
    std::optional<PlayRequest> playRequest() const { return m_request; }
    // Set when the arguments ask to generate a table without a window.
    std::optional<GenerateRequest> generateRequest() const { return m_generateRequest; }

private:
    // The program's own rules; sets the request or the start file only when they hold.
    QString check();
    QString checkGenerate();
    // "--x goes with --owner." for the first of `options` given, which only go with `owner`.
    QString strayOption(std::initializer_list<const QCommandLineOption*> options, const QString& owner) const;
    // What an option that only --play takes says when it is given without it; empty when none is.
    QString strayPlayOption() const;
    // Reads --rate into `rate` when it is given; answers what is wrong with it.
    QString readRate(double& rate) const;

    platform::CommandLine m_line;
    QCommandLineOption m_play;
    QCommandLineOption m_boardRange;
    QCommandLineOption m_channelRanges;
    QCommandLineOption m_rate;
    QCommandLineOption m_repeat;
    QCommandLineOption m_loop;
    QCommandLineOption m_strict;
    QCommandLineOption m_generate;
    QCommandLineOption m_duration;
    QCommandLineOption m_channel;
    QCommandLineOption m_firstColumn;
    QCommandLineOption m_asRows;
    QCommandLineOption m_fullScale;
    QCommandLineOption m_variable;
    QCommandLineOption m_export;
    QCommandLineOption m_run;
    std::optional<PlayRequest> m_request;
    std::optional<GenerateRequest> m_generateRequest;
    QString m_startFile;
    QString m_error;
};
