/*
 * Turns the rows' text into a flat array of doubles that starts out as NaN, so a cell without a
 * valid number is simply left alone.
 */
#include "TableVolts.h"

#include <limits>

#include "LocaleNumber.h"

TableVolts::TableVolts(const TableRows& rows, std::string_view decimalSeparator)
    : m_volts(rows.size() * channels, std::numeric_limits<double>::quiet_NaN()) {
    double* out = m_volts.data();
    for (const std::string_view row : rows) {
        const char* p = row.data();
        const char* const end = p + row.size();
        // The row's cells are its lines (CR LF, lone CR or lone LF), as Play reads them.
        for (std::size_t c = 0; c < channels && p < end; ++c) {
            const char* cellEnd = p;
            if (*p != '\r' && *p != '\n') {
                const CellNumber cell = readCellNumber(p, end, decimalSeparator);
                cellEnd = cell.cellEnd;
                if (cell.number.status == LocaleNumber::Valid)
                    out[c] = cell.number.value;
            }
            if (cellEnd == end)
                break;
            p = cellEnd + 1;
            // CR LF is one break; otherwise the LF would count as an empty cell and shift the
            // later channels.
            if (*cellEnd == '\r' && p < end && *p == '\n')
                ++p;
        }
        // A short row still takes its full 8 slots.
        out += channels;
    }
}
