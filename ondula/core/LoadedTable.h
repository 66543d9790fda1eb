#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/HugePages.h"
#include "core/TableReading.h"

// A loaded waveform table: every cell's number, read once when the file is loaded (TableLoader.h,
// by the rules of docs/table-rules.md), for the player (SampleConversion.h) and for anything else
// that shows the table.
//
//     LoadedTable table = loadTableFile(path, ".");
//     table.rowCount()         the file's lines, one sample instant each (header lines included)
//     table.columnCount()      the kept channels, 0 to 8
//     table.value(r, c)        volts, or NaN where row r has no number for channel c: no cell, an
//                              empty cell, text the cleaning blanked, or a cell the player refuses.
//                              The player repeats the channel's previous word at a NaN.
//     table.values()           all of them, row after row (rowCount × columnCount)
//     table.reading()          how the file was read: separator, quotes, a time column and its steps
//     table.firstFailure()     the first cell, in row then column order, that the player's rule
//                              refuses, with the text Play reports ("'end' is not a valid floating
//                              point value." or "Floating point overflow"); Play stops there.
struct CellFailure {
    std::size_t row;
    int column;
    std::string message;
};

class LoadedTable final {
public:
    LoadedTable() = default;
    // Every value is left to be written by the loader.
    LoadedTable(std::size_t rowCount, int columnCount)
        : m_rowCount(rowCount)
        , m_columnCount(columnCount)
        , m_values(std::make_unique_for_overwrite<double[]>(rowCount * std::size_t(columnCount))) {
        adviseHugePages(m_values.get(), rowCount * std::size_t(columnCount) * sizeof(double));
    }

    std::size_t rowCount() const { return m_rowCount; }
    std::size_t size() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    double value(std::size_t row, int column) const { return m_values[row * m_columnCount + column]; }
    std::span<const double> values() const { return {m_values.get(), m_rowCount * m_columnCount}; }
    std::span<double> values() { return {m_values.get(), m_rowCount * m_columnCount}; }
    const std::optional<CellFailure>& firstFailure() const { return m_firstFailure; }
    void setFirstFailure(std::optional<CellFailure> failure) { m_firstFailure = std::move(failure); }
    const TableReading& reading() const { return m_reading; }
    void setReading(const TableReading& reading) { m_reading = reading; }

private:
    std::size_t m_rowCount = 0;
    int m_columnCount = 0;
    std::unique_ptr<double[]> m_values;
    std::optional<CellFailure> m_firstFailure;
    TableReading m_reading;
};
