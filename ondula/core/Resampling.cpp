#include "core/Resampling.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <soxr.h>

#include "core/InParallel.h"

namespace {

// The grid's times as one expression everywhere, so that a row and its source point compare alike.
double gridTime(double start, double rate, std::size_t n) {
    return start + double(n) / rate;
}

// One channel's last number at or before `row`: NaN when there is none yet.
double heldAt(const LoadedTable& table, std::size_t row, int column) {
    for (std::size_t r = row + 1; r-- > 0;)
        if (const double v = table.value(r, column); !std::isnan(v))
            return v;
    return NAN;
}

// The last point at or before time t.
std::size_t pointAtOrBefore(const TimeAxis& axis, double t) {
    if (axis.isEven()) {
        const double at = std::floor((t - axis.start()) / axis.smallestStep());
        std::size_t j = at <= 0 ? 0 : std::min(axis.size() - 1, std::size_t(at));
        // The division may land one point off the comparisons the walk makes.
        while (j > 0 && axis.at(j) > t)
            --j;
        while (j + 1 < axis.size() && axis.at(j + 1) <= t)
            ++j;
        return j;
    }
    const std::span<const double> times = axis.times();
    const auto after = std::upper_bound(times.begin(), times.end(), t);
    return after == times.begin() ? 0 : std::size_t(after - times.begin()) - 1;
}

// Rows [first, end) of the grid by straight lines between the axis's points. The walk goes over
// every point on its way, so that a NaN after a channel's first number holds it.
void interpolate(const LoadedTable& table, const TimeAxis& axis, double rate, std::size_t first,
                 std::size_t end, double* out) {
    const int width = table.columnCount();
    const double start = axis.start();
    std::size_t j = pointAtOrBefore(axis, gridTime(start, rate, first));
    auto held = std::vector<double>(std::size_t(width));
    for (int c = 0; c < width; ++c)
        held[std::size_t(c)] = heldAt(table, j, c);
    for (std::size_t n = first; n < end; ++n, out += width) {
        const double t = gridTime(start, rate, n);
        while (j + 1 < axis.size() && axis.at(j + 1) <= t) {
            ++j;
            for (int c = 0; c < width; ++c)
                if (const double v = table.value(j, c); !std::isnan(v))
                    held[std::size_t(c)] = v;
        }
        if (j + 1 >= axis.size()) {
            std::copy(held.begin(), held.end(), out); // the last point lasts to the end
            continue;
        }
        const double t0 = axis.at(j);
        const double w = std::max(0.0, (t - t0) / (axis.at(j + 1) - t0));
        for (int c = 0; c < width; ++c) {
            const double a = held[std::size_t(c)];
            const double next = table.value(j + 1, c);
            const double b = std::isnan(next) ? a : next;
            out[c] = a + w * (b - a);
        }
    }
}

LoadedTable linear(const LoadedTable& table, double rate) {
    const TimeAxis& axis = *table.timeAxis();
    LoadedTable out(resampledRows(axis, rate), table.columnCount());
    const std::size_t rows = out.rowCount();
    const std::size_t parts = partsFor(rows, std::size_t(1) << 15);
    inParallel(parts, [&](std::size_t part) {
        const std::size_t first = rows * part / parts;
        interpolate(table, axis, rate, first, rows * (part + 1) / parts,
                    out.values().data() + first * std::size_t(table.columnCount()));
    });
    return out;
}

// What the filter is given of one channel: the numbers less the straight line from its first to
// its last, so that the silence the filter assumes beyond both ends meets the waveform without a
// step that would ring. The line itself is added back exactly at each row's time.
struct ChannelLine {
    std::size_t firstRow = 0; // of the first number; NaN before it reads as that number
    double first = 0;
    double slope = 0; // per point
};

ChannelLine lineOf(const LoadedTable& table, int c) {
    ChannelLine line;
    const std::size_t rows = table.rowCount();
    while (line.firstRow < rows && std::isnan(table.value(line.firstRow, c)))
        ++line.firstRow;
    if (line.firstRow == rows)
        return line; // no number at all: the channel stays at the start word
    line.first = table.value(line.firstRow, c);
    const double last = heldAt(table, rows - 1, c);
    line.slope = rows > 1 ? (last - line.first) / double(rows - 1) : 0;
    return line;
}

std::vector<ChannelLine> linesOf(const LoadedTable& table) {
    std::vector<ChannelLine> lines;
    for (int c = 0; c < table.columnCount(); ++c)
        lines.push_back(lineOf(table, c));
    return lines;
}

struct FilterDeleter {
    void operator()(soxr_t filter) const { soxr_delete(filter); }
};
using Filter = std::unique_ptr<soxr, FilterDeleter>;

Filter filterFor(double inRate, double rate) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    // The board's converters have 16 bits: a filter more precise than that is time lost.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_16_BITQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    Filter filter(soxr_create(inRate, rate, 1, &error, &io, &quality, &runtime));
    if (error)
        throw std::runtime_error(std::string("resampling failed: ") + error);
    return filter;
}

// A table's rows where they lie.
class TableRows final : public RowReader {
public:
    explicit TableRows(const LoadedTable& table)
        : m_table(table) {}
    std::span<const double> rows(std::size_t first, std::size_t count) override {
        const auto width = std::size_t(m_table.columnCount());
        return m_table.values().subspan(first * width, count * width);
    }

private:
    const LoadedTable& m_table;
};

// One channel's rows of a chunk as its filter takes them, every `width`th value of `values` from the
// chunk's first row: a gap holds the number before it (`held` before the chunk), and the channel's
// line is taken out. Answers the number held after the chunk. In plain passes, as this runs for
// every sample.
double filterInput(std::span<const double> values, std::size_t width, std::size_t firstRow,
                   const ChannelLine& line, double held, std::span<double> input) {
    double* const in = input.data();
    const std::size_t count = input.size();
    bool gaps = false;
    for (std::size_t r = 0; r < count; ++r) {
        in[r] = values[r * width];
        gaps |= std::isnan(in[r]);
    }
    if (gaps)
        for (std::size_t r = 0; r < count; ++r)
            held = std::isnan(in[r]) ? (in[r] = held) : in[r];
    else
        held = in[count - 1];
    const double start = line.first;
    const double slope = line.slope;
    for (std::size_t r = 0; r < count; ++r)
        in[r] -= start + slope * double(std::int64_t(firstRow + r));
    return held;
}

// Some of the source's channels through filters of their own, a chunk of rows at a time, so that
// no copy of the whole source is made: each chunk's gaps are filled with the number held and the
// channel's line taken out (ChannelLine). Writes the filtered rows into `out`'s columns and
// returns how many each got.
std::vector<std::size_t> filterChannels(RowReader& source, std::size_t rows,
                                        const std::vector<ChannelLine>& lines,
                                        const std::vector<int>& channels, double inRate, double rate,
                                        LoadedTable& out) {
    constexpr std::size_t chunkRows = std::size_t(1) << 12;
    const auto width = std::size_t(out.columnCount());
    std::vector<Filter> filters;
    std::vector<double> held;
    for (const int c : channels) {
        filters.push_back(filterFor(inRate, rate));
        held.push_back(lines[std::size_t(c)].first);
    }
    std::vector<std::size_t> written(channels.size());
    std::vector<double> input(chunkRows);
    std::vector<double> output(std::size_t(double(chunkRows) * rate / inRate) + 1024);
    for (std::size_t first = 0;; first += chunkRows) {
        const std::size_t count = first < rows ? std::min(chunkRows, rows - first) : 0;
        const std::span<const double> chunk = count ? source.rows(first, count) : std::span<const double>();
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const std::size_t c = std::size_t(channels[k]);
            if (count)
                held[k] =
                    filterInput(chunk.subspan(c), width, first, lines[c], held[k], {input.data(), count});
            // At the end, no input: the filter gives what it still holds.
            std::size_t used = 0;
            do {
                std::size_t consumed = 0;
                std::size_t produced = 0;
                if (const soxr_error_t error =
                        soxr_process(filters[k].get(), count ? input.data() + used : nullptr, count - used,
                                     &consumed, output.data(), output.size(), &produced))
                    throw std::runtime_error(std::string("resampling failed: ") + error);
                used += consumed;
                for (std::size_t n = 0; n < produced && written[k] < out.rowCount(); ++n)
                    out.values()[written[k]++ * width + c] = output[n];
                if (count == 0 && produced == 0)
                    break;
            } while (used < count || count == 0);
        }
        if (count == 0)
            return written;
    }
}

// The band-limited rows of `width` channels on an even axis, read through a reader of `open`'s
// on each core, each channel filtered on its own.
LoadedTable bandLimited(const TimeAxis& axis, int width, const std::vector<ChannelLine>& lines,
                        const std::function<std::unique_ptr<RowReader>()>& open, double rate) {
    const std::size_t rows = axis.size();
    LoadedTable out(resampledRows(axis, rate), width);
    const std::size_t parts = std::min<std::size_t>(std::size_t(width), partsFor(rows, std::size_t(1) << 12));
    std::vector<std::vector<int>> channels(parts);
    for (int c = 0; c < width; ++c)
        channels[std::size_t(c) % parts].push_back(c);
    auto written = std::vector<std::size_t>(std::size_t(width));
    inParallel(parts, [&](std::size_t part) {
        const std::vector<std::size_t> counts =
            filterChannels(*open(), rows, lines, channels[part], 1 / axis.smallestStep(), rate, out);
        for (std::size_t k = 0; k < counts.size(); ++k)
            written[std::size_t(channels[part][k])] = counts[k];
    });

    // Rows the filter did not reach are the line's alone; a channel is NaN before its first number.
    std::span<double> values = out.values();
    const double pointsPerRow = 1 / (rate * axis.smallestStep());
    for (std::size_t n = 0; n < out.rowCount(); ++n) {
        const double point = std::min(double(n) * pointsPerRow, double(rows - 1));
        for (int c = 0; c < width; ++c) {
            const ChannelLine& line = lines[std::size_t(c)];
            double& v = values[n * std::size_t(width) + std::size_t(c)];
            if (point < double(line.firstRow) || line.firstRow == rows)
                v = NAN;
            else
                v = (n < written[std::size_t(c)] ? v : 0) + line.first + line.slope * point;
        }
    }
    return out;
}

// The result's axis, at 1 / rate from the source's start.
void keepAxis(LoadedTable& out, const TimeAxis& axis, double rate) {
    out.setTimeAxis(TimeAxis::even(axis.start(), 1 / rate, out.rowCount()));
}

} // namespace

Resampling resamplingFor(const TimeAxis& axis, double rate) {
    if (axis.isEven() && std::fabs(axis.smallestStep() * rate - 1) <= 0.001)
        return Resampling::None;
    if (!axis.isEven() || axis.smallestStep() * rate > 1)
        return Resampling::Linear;
    return Resampling::BandLimited;
}

std::size_t resampledRows(const TimeAxis& axis, double rate) {
    if (axis.isEven())
        return std::max<std::size_t>(
            1, std::size_t(std::llround(double(axis.size()) * axis.smallestStep() * rate)));
    // The last row at or before the last time; a hair's tolerance for times written in decimals.
    return std::size_t(std::floor((axis.end() - axis.start()) * rate * (1 + 1e-12))) + 1;
}

LoadedTable resampled(const LoadedTable& table, double rate) {
    const TimeAxis& axis = *table.timeAxis();
    LoadedTable out = resamplingFor(axis, rate) == Resampling::BandLimited
                          ? bandLimited(
                                axis, table.columnCount(), linesOf(table),
                                [&table] { return std::make_unique<TableRows>(table); }, rate)
                          : linear(table, rate);
    keepAxis(out, axis, rate);
    out.setReading(table.reading());
    out.setSourceNote(table.sourceNote());
    out.setNotPlayed(table.notPlayed());
    out.setMistypedCell(table.mistypedCell());
    std::vector<int> columns;
    for (int c = 0; c < table.columnCount(); ++c)
        columns.push_back(table.fileColumn(c) - 1);
    out.setFilePlaces(table.fileRow(0) - 1, std::move(columns));
    return out;
}

LoadedTable bandLimitedFrom(const TimeAxis& axis, int width,
                            const std::function<std::unique_ptr<RowReader>()>& open, double rate) {
    // Numbers alone: each channel's line runs from the first row to the last.
    auto lines = std::vector<ChannelLine>(std::size_t(width));
    const std::unique_ptr<RowReader> ends = open();
    const std::span<const double> firstRow = ends->rows(0, 1);
    const std::vector<double> first(firstRow.begin(), firstRow.end());
    const std::span<const double> last = ends->rows(axis.size() - 1, 1);
    for (std::size_t c = 0; c < lines.size(); ++c)
        lines[c] = {0, first[c], axis.size() > 1 ? (last[c] - first[c]) / double(axis.size() - 1) : 0};
    LoadedTable out = bandLimited(axis, width, lines, open, rate);
    keepAxis(out, axis, rate);
    return out;
}
