/*
 * Wraps Qt's command line parser so that a program can read its arguments before an application
 * object exists and later turn help, version or a usage error into an exit status. The constructor
 * registers help, version and the toolkit's options; the program adds its own through parser() and
 * then calls parse(), whose result the object keeps. answer() combines that result with the
 * options found and returns a status to exit with, or nothing.
 */
#include "platform/core/CommandLine.h"

#include <cstdio>

#include <QCoreApplication>

namespace platform {

namespace {

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Without the flush, text going to a pipe or file could wait in stdout's buffer until the
    // program exits.
    std::fflush(stream);
}

// The window options every program of the toolkit takes (its documented list); they are the
// toolkit's, so they stay out of the help.
void addWindowOptions(QCommandLineParser& parser) {
    for (const char* name : {"style", "stylesheet", "qmljsdebugger", "platform", "platformpluginpath",
                             "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
                             "session", "display", "geometry", "dialogs", "fontengine"}) {
        // The value name makes the parser take the following word too: in "-platform xcb", "xcb"
        // does not become a positional argument.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"widgetcount", "reverse"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

void printToStandardOutput(const QString& text) {
    print(stdout, text);
}

void printToStandardError(const QString& text) {
    print(stderr, text);
}

// m_parser is declared before the two options, so it is already constructed when their
// initialisers register them with it.
CommandLine::CommandLine(const QString& description)
    : m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption()) {
    m_parser.setApplicationDescription(description);
    // The toolkit's options are words after a single dash: "-platform", not "-p -l -a …".
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addWindowOptions(m_parser);
}

QStringList CommandLine::rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool CommandLine::parse(const QStringList& arguments) {
    m_parsed = m_parser.parse(arguments);
    return m_parsed;
}

bool CommandLine::asksForInformation() const {
    return m_parser.isSet(m_help) || m_parser.isSet(m_version);
}

std::optional<int> CommandLine::answer(const QString& usageError) const {
    // Options count only after a successful parse: with an unknown option next to --help, the
    // usage error is printed and the status is 1.
    if (m_parsed && m_parser.isSet(m_help)) {
        printToStandardOutput(m_parser.helpText());
        return 0;
    }
    if (m_parsed && m_parser.isSet(m_version)) {
        printToStandardOutput(QCoreApplication::applicationName() + u' ' +
                              QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    const QString error = m_parsed ? usageError : m_parser.errorText();
    if (error.isEmpty())
        return std::nullopt;
    printToStandardError(QCoreApplication::applicationName() + QStringLiteral(": ") + error + u'\n' +
                         QStringLiteral("Try '") + QCoreApplication::applicationName() +
                         QStringLiteral(" --help' for more information.\n"));
    return 1;
}

} // namespace platform
