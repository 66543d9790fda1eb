#include "core/sources/resample/LinearPrediction.h"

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

// Σ x[i] y[i], in four sums side by side: the sums are this file's time.
double dot(const double* x, const double* y, std::size_t count) {
    double sums[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        for (std::size_t j = 0; j < 4; ++j)
            sums[j] += x[i + j] * y[i + j];
    for (; i < count; ++i)
        sums[0] += x[i] * y[i];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// The prediction coefficients a[1..m] (a[0] = 1) of `values` by Burg's method, for each order m
// that is a power of two up to `order`, lowest first. Every reflection coefficient lies within ±1,
// so that none grows without a bound.
std::vector<std::vector<double>> burgModels(std::span<const double> values, std::size_t order) {
    const std::size_t n = values.size();
    // The forward and backward errors of the order reached, and the next order's.
    std::vector<double> forward(values.begin(), values.end());
    std::vector<double> backward = forward;
    std::vector<double> nextForward(n);
    std::vector<double> nextBackward(n);
    std::vector<double> a{1};
    std::vector<std::vector<double>> models;
    for (std::size_t m = 1; m <= order; ++m) {
        // Errors f[i] and b[i - 1] for i from m on.
        const double* f = forward.data() + m;
        const double* b = backward.data() + m - 1;
        const std::size_t count = n - m;
        const double numerator = dot(f, b, count);
        const double denominator = dot(f, f, count) + dot(b, b, count);
        if (denominator <= 0)
            break; // nothing left to model
        const double k = std::clamp(-2 * numerator / denominator, -1.0, 1.0);
        const std::vector<double> previous = a;
        a.push_back(k);
        for (std::size_t i = 1; i < m; ++i)
            a[i] = previous[i] + k * previous[m - i];
        double* const nf = nextForward.data() + m;
        double* const nb = nextBackward.data() + m;
        for (std::size_t i = 0; i < count; ++i) {
            nf[i] = f[i] + k * b[i];
            nb[i] = b[i] + k * f[i];
        }
        forward.swap(nextForward);
        backward.swap(nextBackward);
        if ((m & (m - 1)) == 0)
            models.push_back(a);
    }
    return models;
}

// `count` values run on from `values` by the model `a`.
std::vector<double> runOn(std::span<const double> values, const std::vector<double>& a, std::size_t count) {
    const std::size_t order = a.size() - 1;
    // The coefficients against the last `order` values in time order.
    std::vector<double> weights(order);
    for (std::size_t j = 0; j < order; ++j)
        weights[j] = -a[order - j];
    std::vector<double> history(values.end() - std::ptrdiff_t(order), values.end());
    history.resize(order + count);
    for (std::size_t n = 0; n < count; ++n)
        history[order + n] = dot(weights.data(), history.data() + n, order);
    return {history.begin() + std::ptrdiff_t(order), history.end()};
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
