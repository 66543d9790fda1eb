// The preview's cost, in one run: the one-pass envelope's time against the table's size (it should
// grow linearly: equal nanoseconds per sample); a new width for a 4 M × 8 table, that pass (as
// before the summary) beside the summary's envelope, which should fit in a frame; and the redraw of
// a 4 M × 8 table against that of a 1 k × 8 one (it should not grow at all).
//
//     QT_QPA_PLATFORM=offscreen preview_bench
//
// Wall-clock times, the best of several runs; every figure that matters is a ratio within the run.

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/play/preview/EnvelopeSummary.h"
#include "core/play/preview/WaveEnvelope.h"
#include "window/WavePreview.h"

namespace {

constexpr std::size_t channels = 8;
constexpr std::size_t plotWidth = 1000;

// Three periods of a ±4 V sine per channel with a little noise, whatever the size, so that every
// size draws alike; a missing cell now and then.
std::vector<double> makeTable(std::size_t rows) {
    std::vector<double> table(rows * channels);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < channels; ++c)
            table[r * channels + c] =
                r % 97 == c ? NAN
                            : 4 * std::sin(6 * M_PI * double(r) / double(rows) + double(c)) + noise(random);
    return table;
}

std::vector<StridedVolts> channelsOf(const std::vector<double>& table) {
    std::vector<StridedVolts> result;
    for (std::size_t c = 0; c < channels; ++c)
        result.push_back({table.data() + c, table.size() / channels, channels});
    return result;
}

double bestSeconds(const std::function<void()>& run, int times) {
    double best = INFINITY;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

double envelopeSeconds(const std::vector<double>& table) {
    const std::vector<StridedVolts> views = channelsOf(table);
    const int times = table.size() < 1'000'000 ? 50 : 5;
    return bestSeconds(
        [&] {
            if (minMaxEnvelopes(views, plotWidth).empty())
                std::abort();
        },
        times);
}

// A new plot width with a large table loaded: the envelope as one pass over the table, as the
// preview took it before, and from the summary, taking turns at the same widths.
void printResize(const std::vector<double>& table) {
    const std::vector<StridedVolts> views = channelsOf(table);
    std::unique_ptr<EnvelopeSummary> summary;
    const double build = bestSeconds([&] { summary = std::make_unique<EnvelopeSummary>(views); }, 3);
    const double tableBytes = double(table.size() * sizeof(double));
    std::printf("\nnew plot width, %zu x %zu table\nsummary, on the load worker: %.2f ms (%u cores), "
                "%.1f MB = %.1f %% of the table's %.0f MB\n",
                table.size() / channels, channels, build * 1e3, std::thread::hardware_concurrency(),
                double(summary->bytes()) / 1e6, 100 * double(summary->bytes()) / tableBytes,
                tableBytes / 1e6);
    std::printf("%10s %16s %16s %10s\n", "pixels", "one pass ms", "summary ms", "ratio");
    for (const std::size_t width : {400, 700, 1000, 1333, 1920, 2560}) {
        const double onePass = bestSeconds(
            [&] {
                if (minMaxEnvelopes(views, width).empty())
                    std::abort();
            },
            3);
        const double fromSummary = bestSeconds(
            [&] {
                if (summary->envelopes(width).empty())
                    std::abort();
            },
            20);
        std::printf("%10zu %16.2f %16.3f %10.1f\n", width, onePass * 1e3, fromSummary * 1e3,
                    onePass / fromSummary);
    }
}

struct Redraw {
    double resized; // a new width: envelope and drawing
    double changed; // drawing from the kept envelope, as after a range box changes
    double repaint; // a repaint with nothing changed
};

Redraw redrawSeconds(const std::vector<double>& table) {
    WavePreview preview(nullptr);
    preview.setTable(EnvelopeSummary(channelsOf(table)), 1000);
    QImage target(int(plotWidth) + 80, 300, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&target);
        preview.render(&painter);
    };
    int resizes = 0;
    std::size_t range = 0;
    Redraw result;
    result.resized = bestSeconds(
        [&] {
            preview.resize(int(plotWidth) + 80 - resizes++ % 40, 300);
            paint();
        },
        20);
    result.changed = bestSeconds(
        [&] {
            preview.setChannelRanges(QList<BoardRange>(channels, boardRanges[range++ % boardRanges.size()]));
            paint();
        },
        20);
    result.repaint = bestSeconds(paint, 20);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    std::printf("envelope of 8 channels on %zu pixels\n%10s %12s %10s %14s\n", plotWidth, "rows", "ms",
                "ns/sample", "x 1M ns/sample");
    const std::vector<std::size_t> sizes{10'000, 100'000, 1'000'000, 4'000'000};
    std::vector<double> perSample;
    for (const std::size_t rows : sizes)
        perSample.push_back(envelopeSeconds(makeTable(rows)) / double(rows * channels));
    const double reference = perSample[2];
    for (std::size_t i = 0; i < sizes.size(); ++i)
        std::printf("%10zu %12.2f %10.2f %14.2f\n", sizes[i],
                    perSample[i] * double(sizes[i] * channels) * 1e3, perSample[i] * 1e9,
                    perSample[i] / reference);

    const std::vector<double> large = makeTable(4'000'000);
    printResize(large);

    const Redraw small = redrawSeconds(makeTable(1'000));
    const Redraw big = redrawSeconds(large);
    std::printf("\nredraw of the preview, about %zu x 300 pixels\n%-34s %10s %10s %10s\n", plotWidth + 80, "",
                "1k x 8 ms", "4M x 8 ms", "4M / 1k");
    const auto line = [](const char* what, double a, double b) {
        std::printf("%-34s %10.2f %10.2f %10.2f\n", what, a * 1e3, b * 1e3, b / a);
    };
    line("after a resize (envelope)", small.resized, big.resized);
    line("after a range box changes", small.changed, big.changed);
    line("repaint, nothing changed", small.repaint, big.repaint);
    return 0;
}
