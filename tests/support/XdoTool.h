#pragma once

// Drives the test's X display through xdotool and reads window geometry through xwininfo.

#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        qFatal("%s did not finish", qPrintable(program));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

inline QString xdotool(const QStringList& args) {
    return runTool(QStringLiteral("xdotool"), args);
}

// Moves the real pointer to the point on the screen.
inline void pointTo(QPoint p) {
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
}

inline QStringList visibleWindows(const QString& nameRegex) {
    return xdotool({"search", "--onlyvisible", "--name", nameRegex})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Visible windows whose caption is exactly this text.
inline QStringList windowsCaptioned(const QString& caption) {
    return visibleWindows(QStringLiteral("^") + QRegularExpression::escape(caption) + QStringLiteral("$"));
}

// The frame that the window manager announces for a window; none before it has framed it.
inline QMargins announcedFrame(const QString& window) {
    const QString text = runTool(QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(text);
    return {m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt()};
}

// Exact client geometry on the screen (the window manager's frame excluded).
inline QRect geometryOf(const QString& window) {
    const QString info = runTool(QStringLiteral("xwininfo"), {"-id", window});
    const auto value = [&info](const char* key) {
        const QRegularExpression re(QString::fromLatin1(key) + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}
