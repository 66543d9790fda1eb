/*
 * Builds a time axis in one of two forms: a start with a fixed step, or the list of times itself,
 * whose being non-empty marks the axis as uneven.
 */
#include "core/TimeAxis.h"

#include <cmath>

TimeAxis TimeAxis::even(double start, double step, std::size_t points) {
    TimeAxis axis;
    axis.m_points = points;
    axis.m_start = start;
    axis.m_step = step;
    axis.m_smallest = step;
    axis.m_largest = step;
    return axis;
}

std::optional<TimeAxis> TimeAxis::of(std::vector<double> seconds) {
    if (seconds.size() < 2)
        return std::nullopt;
    double smallest = INFINITY;
    double largest = 0;
    for (std::size_t r = 1; r < seconds.size(); ++r) {
        const double step = seconds[r] - seconds[r - 1];
        // A NaN or infinite time shows up here as a step that is not finite.
        if (!std::isfinite(step) || !(step > 0))
            return std::nullopt;
        smallest = std::min(smallest, step);
        largest = std::max(largest, step);
    }
    const double mean = (seconds.back() - seconds.front()) / double(seconds.size() - 1);
    // Steps of 0.9996 and 1.0004 s differ by 0.0008, within 0.001 of their mean, so the single
    // times are dropped.
    if (largest - smallest <= 0.001 * mean)
        return even(seconds.front(), mean, seconds.size());
    TimeAxis axis;
    axis.m_points = seconds.size();
    axis.m_start = seconds.front();
    axis.m_smallest = smallest;
    axis.m_largest = largest;
    axis.m_times = std::move(seconds);
    return axis;
}
