#include "core/sources/resample/Resampling.h"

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
#include "core/sources/resample/LinearPrediction.h"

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

// The filter takes a signal to be silent beyond what it is given: a waveform that ends anywhere
// else meets an edge there, which rings through the first and last rows. So each channel is carried
// on beyond its ends by linear prediction from its first and last numbers (LinearPrediction.h), for
// as long as the filter reaches, and the rows that the carried parts add are not kept. libsoxr's
// filter at 16-bit quality reaches about 90 rows either side.
constexpr std::size_t reachRows = 96;
// The stretch of each end that the prediction is fitted to.
constexpr double fittedRows = 32;

// How far the ends are carried, in points. What is put before the first point is a whole number
// of rows' worth, so that the filter's rows fall on the grid from the first point; where no count
// of rows near the filter's reach is a whole number of points, the one of the next thousand that
// comes nearest, within about a thousandth of a point.
struct Carried {
    std::size_t leadRows = 0; // the filter's rows of the part before the first point, not kept
    std::size_t leadPoints = 0;
    std::size_t reach = 0;  // points carried at each end, beyond which the last is held
    std::size_t fitted = 0; // points of each end the prediction is fitted to
};

Carried carriedFor(double pointsPerRow) {
    Carried carried{0, 0, std::size_t(std::ceil(double(reachRows) * pointsPerRow)),
                    std::size_t(std::ceil(fittedRows * pointsPerRow))};
    double nearest = 1;
    for (std::size_t rows = reachRows; rows < reachRows + 1024; ++rows) {
        const double points = double(rows) * pointsPerRow;
        const double off = std::fabs(points - std::round(points));
        if (off < nearest) {
            nearest = off;
            carried.leadRows = rows;
            carried.leadPoints = std::size_t(std::llround(points));
        }
        if (off <= 1e-9 * points) // whole but for the step's last digits
            break;
    }
    return carried;
}

// A channel before its first number, as its filter is given it: the numbers from there carried
// backwards, the last of them held beyond.
struct ChannelStart {
    std::size_t firstRow = 0;   // of the first number
    std::vector<double> before; // before[j]: j + 1 points before the first number

    // The value at point `point` before the first number, which may lie before the table's first row.
    double at(std::ptrdiff_t point) const {
        const auto distance = std::size_t(std::ptrdiff_t(firstRow) - point);
        return before[std::min(distance, before.size()) - 1];
    }
};

// The `fitted` numbers of channel `c` from its first row on, a gap holding the number before it,
// carried backwards over `points`: as far as the filter reaches.
ChannelStart startOf(RowReader& source, std::size_t rows, std::size_t width, std::size_t c,
                     std::size_t firstRow, std::size_t fitted, std::size_t points) {
    ChannelStart start{firstRow, {}};
    const std::size_t count = std::min(fitted, rows - firstRow);
    const std::span<const double> values = source.rows(firstRow, count);
    std::vector<double> backwards(count);
    double held = values[c];
    for (std::size_t r = 0; r < count; ++r) {
        const double v = values[r * width + c];
        held = std::isnan(v) ? held : v;
        backwards[count - 1 - r] = held;
    }
    start.before = continued(backwards, points);
    return start;
}

std::size_t firstNumberRow(const LoadedTable& table, int c) {
    std::size_t row = 0;
    while (row < table.rowCount() && std::isnan(table.value(row, c)))
        ++row;
    return row;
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

// One channel's rows of a chunk as its filter takes them, every `width`th value of `values` from
// the chunk's first row `firstRow`: a gap after the channel's first number holds the number before
// it (`held` before the chunk), and the rows before that number are its start carried backwards.
// Answers the number held after the chunk. In plain passes, as this runs for every sample.
double filterInput(std::span<const double> values, std::size_t width, std::size_t firstRow,
                   const ChannelStart& start, double held, std::span<double> input) {
    double* const in = input.data();
    const std::size_t count = input.size();
    bool gaps = false;
    for (std::size_t r = 0; r < count; ++r) {
        in[r] = values[r * width];
        gaps |= std::isnan(in[r]);
    }
    if (!gaps)
        return in[count - 1];
    for (std::size_t r = 0; r < count; ++r) {
        if (!std::isnan(in[r]))
            held = in[r];
        else if (firstRow + r < start.firstRow)
            in[r] = start.at(std::ptrdiff_t(firstRow + r));
        else
            in[r] = held;
    }
    return held;
}

// One channel's filter and where its rows stand: the rows it gives, less those of the points put
// before the first, are the table's.
class ChannelFilter final {
public:
    ChannelFilter(double inRate, double rate, std::size_t leadRows, std::size_t column)
        : m_filter(filterFor(inRate, rate))
        , m_skip(leadRows)
        , m_column(column) {}

    // Filters `input` (nothing: what the filter still holds) into `out`'s column, with `output` to
    // work in.
    void filter(std::span<const double> input, std::span<double> output, LoadedTable& out) {
        const auto width = std::size_t(out.columnCount());
        std::size_t used = 0;
        do {
            std::size_t consumed = 0;
            std::size_t produced = 0;
            if (const soxr_error_t error =
                    soxr_process(m_filter.get(), input.empty() ? nullptr : input.data() + used,
                                 input.size() - used, &consumed, output.data(), output.size(), &produced))
                throw std::runtime_error(std::string("resampling failed: ") + error);
            used += consumed;
            const std::size_t skipped = std::min(m_skip, produced);
            m_skip -= skipped;
            for (std::size_t n = skipped; n < produced && m_written < out.rowCount(); ++n)
                out.values()[m_written++ * width + m_column] = output[n];
            if (input.empty() && produced == 0)
                return;
        } while (used < input.size() || input.empty());
    }

    std::size_t written() const { return m_written; }

private:
    Filter m_filter;
    std::size_t m_skip;
    std::size_t m_column;
    std::size_t m_written = 0;
};

// Some of the source's channels through filters of their own, a chunk of rows at a time, so that
// no copy of the whole source is made: each is given its start carried backwards, its rows with
// gaps filled, then its last numbers carried forwards. Writes the filtered rows into `out`'s
// columns and returns how many each got.
std::vector<std::size_t> filterChannels(RowReader& source, std::size_t rows,
                                        const std::vector<std::size_t>& firstRows,
                                        const std::vector<int>& channels, double inRate, double rate,
                                        const Carried& carried, LoadedTable& out) {
    constexpr std::size_t chunkRows = std::size_t(1) << 12;
    const auto width = std::size_t(out.columnCount());
    const std::size_t fitted = carried.fitted;
    std::vector<ChannelStart> starts;
    for (const int c : channels) {
        const std::size_t first = firstRows[std::size_t(c)];
        // A channel without a number is filtered as silence and not kept.
        starts.push_back(
            first < rows ? startOf(source, rows, width, std::size_t(c), first, carried.fitted, carried.reach)
                         : ChannelStart{rows, {0.0}});
    }
    std::vector<ChannelFilter> filters;
    std::vector<double> held;
    std::vector<std::vector<double>> tails(channels.size()); // each channel's last `fitted` inputs
    for (const int c : channels) {
        filters.emplace_back(inRate, rate, carried.leadRows, std::size_t(c));
        held.push_back(NAN);
    }
    std::vector<double> input(chunkRows);
    std::vector<double> output(std::size_t(double(chunkRows) * rate / inRate) + 1024);
    // Parts of the carried ends, a chunk at a time.
    const auto feed = [&](std::size_t k, const std::vector<double>& values) {
        for (std::size_t first = 0; first < values.size(); first += chunkRows)
            filters[k].filter(std::span(values).subspan(first, std::min(chunkRows, values.size() - first)),
                              output, out);
    };
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const ChannelStart& start = starts[k];
        std::vector<double> lead(carried.leadPoints);
        for (std::size_t i = 0; i < lead.size(); ++i)
            lead[i] = start.at(std::ptrdiff_t(i) - std::ptrdiff_t(lead.size()));
        feed(k, lead);
    }
    for (std::size_t first = 0; first < rows; first += chunkRows) {
        const std::size_t count = std::min(chunkRows, rows - first);
        const std::span<const double> chunk = source.rows(first, count);
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const std::size_t c = std::size_t(channels[k]);
            held[k] = filterInput(chunk.subspan(c), width, first, starts[k], held[k], {input.data(), count});
            if (first + count + fitted > rows) {
                const std::size_t from = rows > fitted + first ? rows - fitted - first : 0;
                tails[k].insert(tails[k].end(), input.begin() + std::ptrdiff_t(from),
                                input.begin() + std::ptrdiff_t(count));
            }
            filters[k].filter({input.data(), count}, output, out);
        }
    }
    std::vector<std::size_t> written;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        feed(k, continued(tails[k], carried.reach));
        filters[k].filter({}, output, out);
        written.push_back(filters[k].written());
    }
    return written;
}

// The band-limited rows of `width` channels on an even axis, read through a reader of `open`'s
// on each core, each channel filtered on its own; `firstRows`: each channel's first number.
LoadedTable bandLimited(const TimeAxis& axis, int width, const std::vector<std::size_t>& firstRows,
                        const std::function<std::unique_ptr<RowReader>()>& open, double rate) {
    const std::size_t rows = axis.size();
    const double inRate = 1 / axis.smallestStep();
    const Carried carried = carriedFor(inRate / rate);
    LoadedTable out(resampledRows(axis, rate), width);
    const std::size_t parts = std::min<std::size_t>(std::size_t(width), partsFor(rows, std::size_t(1) << 12));
    std::vector<std::vector<int>> channels(parts);
    for (int c = 0; c < width; ++c)
        channels[std::size_t(c) % parts].push_back(c);
    auto written = std::vector<std::size_t>(std::size_t(width));
    inParallel(parts, [&](std::size_t part) {
        const std::vector<std::size_t> counts =
            filterChannels(*open(), rows, firstRows, channels[part], inRate, rate, carried, out);
        for (std::size_t k = 0; k < counts.size(); ++k)
            written[std::size_t(channels[part][k])] = counts[k];
    });

    // A channel is NaN before its first number; rows the filter did not reach hold the last it did.
    std::span<double> values = out.values();
    const double pointsPerRow = inRate / rate;
    for (std::size_t n = 0; n < out.rowCount(); ++n) {
        const double point = std::min(double(n) * pointsPerRow, double(rows - 1));
        for (int c = 0; c < width; ++c) {
            const std::size_t at = n * std::size_t(width) + std::size_t(c);
            if (point < double(firstRows[std::size_t(c)]) || firstRows[std::size_t(c)] == rows)
                values[at] = NAN;
            else if (n >= written[std::size_t(c)])
                values[at] = n > 0 ? values[at - std::size_t(width)] : NAN;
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
    std::vector<std::size_t> firstRows;
    for (int c = 0; c < table.columnCount(); ++c)
        firstRows.push_back(firstNumberRow(table, c));
    LoadedTable out = resamplingFor(axis, rate) == Resampling::BandLimited
                          ? bandLimited(
                                axis, table.columnCount(), firstRows,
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
    // Numbers alone: each channel starts at the first row.
    LoadedTable out = bandLimited(axis, width, std::vector<std::size_t>(std::size_t(width)), open, rate);
    keepAxis(out, axis, rate);
    return out;
}
