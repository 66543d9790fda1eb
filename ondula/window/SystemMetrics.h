#pragma once

#include <QString>

#include <functional>
#include <optional>

// The system's non-client metrics, as far as the player uses them: the message font.
struct NonClientMetrics {
    int lfMessageFontHeight = 0;   // pixels; negative for the character height
    QString lfMessageFontFaceName; // at most 31 characters, possibly NUL-terminated early
};

// Reads the metrics; empty when they cannot be read.
std::optional<NonClientMetrics> readNonClientMetrics();

// Replaces the reader (tests make it fail or answer set values); an empty one restores the
// system's. Returns the previous reader.
using NonClientMetricsReader = std::function<std::optional<NonClientMetrics>()>;
NonClientMetricsReader setNonClientMetricsReader(NonClientMetricsReader reader);
