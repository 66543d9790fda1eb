/*
 * Runs command-line tools as blocking calls and turns their text output into Qt values; the other
 * helpers all go through runTool().
 */
#pragma once

// Drives the test's X display through xdotool and reads window geometry through xwininfo.

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished() is also false when the program can't be started, so a missing tool ends
    // the test run here too.
    if (!p.waitForFinished(10000))
        qFatal("%s did not finish", qPrintable(program));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

inline QString xdotool(const QStringList& args) {
    return runTool(QStringLiteral("xdotool"), args);
}

inline QStringList visibleWindows(const QString& nameRegex) {
    return xdotool({"search", "--onlyvisible", "--name", nameRegex})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Exact outer geometry on the screen.
inline QRect geometryOf(const QString& window) {
    const QString info = runTool(QStringLiteral("xwininfo"), {"-id", window});
    const auto value = [&info](const char* key) {
        const QRegularExpression re(QString::fromLatin1(key) + QStringLiteral(":\\s+(-?\\d+)"));
        // A key that isn't found captures nothing and reads as 0, so output without these keys
        // gives an empty rectangle.
        return re.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}
