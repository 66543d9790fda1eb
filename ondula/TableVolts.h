#pragma once

#include <string_view>
#include <vector>

#include "TableRows.h"
#include "WaveEnvelope.h"

// The table's volts by the player's rule, 8 per row, row by row, for drawing: NaN where a row has
// no number in a channel (a missing or empty cell, or one that Play will refuse).
class TableVolts final {
public:
    static constexpr std::size_t channels = 8;

    TableVolts() = default;
    TableVolts(const TableRows& rows, std::string_view decimalSeparator);

    std::size_t rows() const { return m_volts.size() / channels; }
    StridedVolts channel(std::size_t c) const { return {m_volts.data() + c, rows(), channels}; }

private:
    std::vector<double> m_volts;
};
