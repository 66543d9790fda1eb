/*
 * Answers the message font's height and face name, from the reader set through
 * setNonClientMetricsReader or, while that one is empty, from Qt's general font. The reader is a
 * function-local static behind both public functions, so a replacement holds until the next one is
 * set.
 */
#include "window/SystemMetrics.h"

#include <cmath>
#include <utility>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int faceNameLength = 31;

// The desktop's general font stands in for the message font.
std::optional<NonClientMetrics> systemMetrics() {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty())
        return std::nullopt;
    int height = -font.pixelSize();
    // A font sized in points has a pixelSize() of -1; 10 pt at 96 dpi gives 13.33, so the height
    // becomes -13.
    if (font.pixelSize() <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        height = -int(std::lround(font.pointSizeF() * dpi / 72.0));
    }
    if (height == 0)
        return std::nullopt;
    return NonClientMetrics{height, font.family().left(faceNameLength)};
}

NonClientMetricsReader& currentReader() {
    static NonClientMetricsReader reader;
    return reader;
}

} // namespace

std::optional<NonClientMetrics> readNonClientMetrics() {
    const NonClientMetricsReader& reader = currentReader();
    return reader ? reader() : systemMetrics();
}

NonClientMetricsReader setNonClientMetricsReader(NonClientMetricsReader reader) {
    return std::exchange(currentReader(), std::move(reader));
}
