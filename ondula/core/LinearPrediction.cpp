#include "core/LinearPrediction.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Enough for a few tones beside a slow waveform; more only fits the noise.
constexpr std::size_t largestOrder = 16;
// How far from their mean a continuation may go, in the values' own largest distance from it. A
// model of a stretch that a slow waveform makes nearly straight may run off like a polynomial of
// its order; a waveform goes on within a few times what it showed.
constexpr double furthest = 10;

// The prediction coefficients a[1..m] (a[0] = 1) of `values` by Burg's method, for each order m
// that is a power of two up to `order`, lowest first. Every reflection coefficient lies within ±1,
// so that none grows without a bound.
std::vector<std::vector<double>> burgModels(std::span<const double> values, std::size_t order) {
    std::vector<double> forward(values.begin(), values.end());
    std::vector<double> backward = forward;
    std::vector<double> a{1};
    std::vector<std::vector<double>> models;
    for (std::size_t m = 1; m <= order; ++m) {
        double numerator = 0;
        double denominator = 0;
        for (std::size_t i = m; i < values.size(); ++i) {
            numerator += forward[i] * backward[i - 1];
            denominator += forward[i] * forward[i] + backward[i - 1] * backward[i - 1];
        }
        if (denominator <= 0)
            break; // nothing left to model
        const double k = std::clamp(-2 * numerator / denominator, -1.0, 1.0);
        const std::vector<double> previous = a;
        a.push_back(k);
        for (std::size_t i = 1; i < m; ++i)
            a[i] = previous[i] + k * previous[m - i];
        for (std::size_t i = values.size() - 1; i >= m; --i) {
            const double f = forward[i];
            forward[i] = f + k * backward[i - 1];
            backward[i] = backward[i - 1] + k * f;
        }
        if ((m & (m - 1)) == 0)
            models.push_back(a);
    }
    return models;
}

// `count` values run on from `values` by the model `a`.
std::vector<double> runOn(std::span<const double> values, const std::vector<double>& a, std::size_t count) {
    const std::size_t order = a.size() - 1;
    std::vector<double> history(values.end() - std::ptrdiff_t(order), values.end());
    history.reserve(order + count);
    for (std::size_t n = 0; n < count; ++n) {
        double next = 0;
        for (std::size_t i = 1; i <= order; ++i)
            next -= a[i] * history[history.size() - i];
        history.push_back(next);
    }
    return {history.end() - std::ptrdiff_t(count), history.end()};
}

} // namespace

std::vector<double> continued(std::span<const double> values, std::size_t count) {
    if (values.empty() || count == 0)
        return std::vector<double>(count, values.empty() ? 0.0 : values.back());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    std::vector<double> centred(values.begin(), values.end());
    double spread = 0;
    for (double& v : centred) {
        v -= mean;
        spread = std::max(spread, std::fabs(v));
    }
    // Each coefficient wants a few values to be fitted from.
    const std::vector<std::vector<double>> models =
        burgModels(centred, std::min(largestOrder, values.size() / 4));
    // The highest order whose continuation stays near; else the last value held.
    std::vector<double> out(count, centred.back());
    for (auto model = models.rbegin(); model != models.rend(); ++model) {
        std::vector<double> tried = runOn(centred, *model, count);
        if (std::all_of(tried.begin(), tried.end(),
                        [&](double v) { return std::fabs(v) <= furthest * spread; })) {
            out = std::move(tried);
            break;
        }
    }
    for (double& v : out)
        v += mean;
    return out;
}
