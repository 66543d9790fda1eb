#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// When each row of a table stands, in seconds: evenly from a start at a fixed step (an audio
// file, a scope's export), or row by row (a simulator's export, whose steps vary). Times always
// increase. A table without an axis plays one row per sample at the chosen rate.
class TimeAxis final {
public:
    // `step` > 0; `points` rows.
    static TimeAxis even(double start, double step, std::size_t points);
    // Strictly increasing and finite, or none: an axis must say when every row stands. Times that
    // are even within 0.1 % of their mean step make an even axis.
    static std::optional<TimeAxis> of(std::vector<double> seconds);

    std::size_t size() const { return m_points; }
    bool isEven() const { return m_times.empty(); }
    double start() const { return m_start; }
    // The time of the last row.
    double end() const { return at(m_points - 1); }
    double at(std::size_t row) const { return isEven() ? m_start + double(row) * m_step : m_times[row]; }
    // Every row's time; empty for an even axis.
    std::span<const double> times() const { return m_times; }
    // The step of an even axis; the smallest and largest of an uneven one.
    double smallestStep() const { return m_smallest; }
    double largestStep() const { return m_largest; }

private:
    TimeAxis() = default;

    std::size_t m_points = 0;
    double m_start = 0;
    double m_step = 0;
    double m_smallest = 0;
    double m_largest = 0;
    std::vector<double> m_times;
};
