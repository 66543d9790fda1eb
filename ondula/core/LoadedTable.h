#pragma once

#include <cstddef>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/HugePages.h"
#include "core/NotPlayed.h"
#include "core/TimeAxis.h"
#include "core/sources/text/TableReading.h"

// A loaded waveform table: every cell's number, read once when the file is loaded (TableLoader.h,
// by the rules of docs/table-rules.md), for the player (SampleConversion.h) and for anything else
// that shows the table.
//
//     LoadedTable table = loadTableFile(path, ".");
//     table.rowCount()         the samples: the file's lines from the first that holds a number
//                              (header, unit and blank lines above it are no samples)
//     table.columnCount()      the kept channels, 0 to 8
//     table.value(r, c)        volts, or NaN where row r has no number for channel c: no cell, an
//                              empty cell, text the cleaning blanked, or a cell the player refuses.
//                              The player repeats the channel's previous word at a NaN.
//     table.values()           all of them, row after row (rowCount × columnCount)
//     table.reading()          how the file was read: separator, quotes, a time column and its steps
//     table.firstFailure()     the first cell, in row then column order, that the player's rule
//                              refuses, with the text Play reports ("'end' is not a valid floating
//                              point value." or "Floating point overflow"); Play stops there.
//     table.mistypedCell()     the first cell the cleaning blanked that looks like a number
//                              mistyped ("1.5x", "-0.2V"): a header to the loader, held when played
//     table.fileRow(r), table.fileColumn(c)
//                              where a sample's cell stands in the file, both from 1
//     table.timeAxis()         when each row stands, when the file says (a time column, an audio
//                              file's rate); none for rows one per sample
//     table.sourceNote()       what the file is when it is no text table, in words for the load
//                              line ("WAV, 16-bit, 44,100 Hz"); empty for a text table
//     table.notPlayed()        what the file holds that does not play (columns past the 8th, …)
struct CellFailure {
    std::size_t row; // a sample's row, from 0
    int column;      // a channel, from 0
    std::string message;
};

struct MistypedCell {
    std::size_t fileRow; // from 1
    int fileColumn;      // from 1
    std::string text;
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
    const std::optional<MistypedCell>& mistypedCell() const { return m_mistyped; }
    void setMistypedCell(std::optional<MistypedCell> cell) { m_mistyped = std::move(cell); }

    // The lines above the first sample, and the file's column of each channel, from 0; a table
    // made otherwise than from a file has neither.
    void setFilePlaces(std::size_t leadingLines, std::vector<int> columns) {
        m_leadingLines = leadingLines;
        m_fileColumns = std::move(columns);
    }
    // Every row and column as it stands in the file: a file of samples alone (audio, MAT).
    void setFilePlacesInOrder() {
        std::vector<int> columns(static_cast<std::size_t>(m_columnCount));
        std::iota(columns.begin(), columns.end(), 0);
        setFilePlaces(0, std::move(columns));
    }
    const std::optional<TimeAxis>& timeAxis() const { return m_timeAxis; }
    void setTimeAxis(std::optional<TimeAxis> axis) { m_timeAxis = std::move(axis); }
    const std::string& sourceNote() const { return m_sourceNote; }
    void setSourceNote(std::string note) { m_sourceNote = std::move(note); }
    const NotPlayed& notPlayed() const { return m_notPlayed; }
    void setNotPlayed(NotPlayed notPlayed) { m_notPlayed = std::move(notPlayed); }

    std::size_t fileRow(std::size_t row) const { return m_leadingLines + row + 1; }
    int fileColumn(int column) const {
        return std::size_t(column) < m_fileColumns.size() ? m_fileColumns[std::size_t(column)] + 1
                                                          : column + 1;
    }

private:
    std::size_t m_rowCount = 0;
    int m_columnCount = 0;
    std::unique_ptr<double[]> m_values;
    std::optional<CellFailure> m_firstFailure;
    std::optional<MistypedCell> m_mistyped;
    TableReading m_reading;
    std::size_t m_leadingLines = 0;
    std::vector<int> m_fileColumns;
    std::optional<TimeAxis> m_timeAxis;
    std::string m_sourceNote;
    NotPlayed m_notPlayed;
};
