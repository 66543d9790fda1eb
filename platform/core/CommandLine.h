#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

namespace platform {

// A program's command line with --help and --version. The window's application object needs a
// display, so the program first reads its arguments without one (raw) to decide whether it shows
// a window at all; help, version and usage errors are answered on the terminal. The toolkit's own
// window options (-platform, -style, -display, …) are known, so that they pass that first reading
// and anything else is refused before a window is tried.
class CommandLine final {
public:
    explicit CommandLine(const QString& description);
    Q_DISABLE_COPY_MOVE(CommandLine)

    // The arguments as the process got them, before any application object exists.
    static QStringList rawArguments(int argc, char** argv);

    // The program's own options and positional arguments go here, before parsing.
    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }

    // Reads the arguments; false on a usage error, which is kept for answer().
    bool parse(const QStringList& arguments);
    // --help or --version: answered without a window.
    bool asksForInformation() const;
    // Help, version or a usage error: answered without a window.
    bool answersWithoutWindow() const { return !m_parsed || asksForInformation(); }
    // Needs the application object: prints the help or the version on standard output (status 0),
    // or the usage error (or `usageError`, a check of the program's own) with a hint on standard
    // error (status 1). Nothing when the program goes on.
    std::optional<int> answer(const QString& usageError = {}) const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    bool m_parsed = false;
};

// Text for the terminal, in the locale's encoding, written at once.
void printToStandardOutput(const QString& text);
void printToStandardError(const QString& text);

} // namespace platform
