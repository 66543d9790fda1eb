// Load throughput and peak memory of the table loader, and of a bare pass that only splits the
// same file and parses every cell with std::from_chars (the practical limit). One measurement per
// process, so that the peak memory belongs to it alone; run_loader_bench.py drives it.
//
//     loader_bench generate DIR        writes the benchmark tables into DIR, and the same table of
//                                      1M rows × 8 in each reading (readings-*.txt)
//     loader_bench load|bare FILE      prints: seconds (best run) and peak bytes above the start

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "BestRun.h"
#include "core/sources/RegularFile.h"
#include "core/sources/text/TableLoader.h"

namespace {

// How a table's cells are written: the same numbers in each of the loader's readings.
struct CellFormat {
    char separator = '\t';
    bool quoted = false;
    char point = '.';
};

// Voltages within ±10 V with six decimals, the way a scope or a script writes them.
class TableWriter final {
public:
    explicit TableWriter(const std::string& path, CellFormat format = {})
        : m_out(path, std::ios::binary)
        , m_format(format) {}

    void cell(bool last) {
        char text[24];
        const int micro = m_volts(m_random);
        const char* quote = m_format.quoted ? "\"" : "";
        const int n =
            std::snprintf(text, sizeof text, "%s%s%d%c%06d%s", quote, micro < 0 ? "-" : "",
                          std::abs(micro) / 1000000, m_format.point, std::abs(micro) % 1000000, quote);
        m_buffer.append(text, std::size_t(n)).push_back(last ? '\n' : m_format.separator);
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    void row(int cells) {
        for (int c = 0; c < cells; ++c)
            cell(c == cells - 1);
    }
    int randomCells(int most) { return std::uniform_int_distribution<int>(1, most)(m_random); }
    ~TableWriter() { flush(); }

private:
    void flush() {
        m_out.write(m_buffer.data(), std::streamsize(m_buffer.size()));
        m_buffer.clear();
    }

    std::ofstream m_out;
    CellFormat m_format;
    std::string m_buffer;
    std::mt19937 m_random{4016};
    std::uniform_int_distribution<int> m_volts{-10000000, 10000000};
};

void generate(const std::string& dir) {
    const struct {
        const char* name;
        int rows;
        int columns; // 0: ragged, 1 to 12 cells
    } tables[] = {
        {"rows-1k.txt", 1'000, 8},     {"rows-100k.txt", 100'000, 8},   {"rows-1M.txt", 1'000'000, 8},
        {"rows-4M.txt", 4'000'000, 8}, {"ragged-1M.txt", 1'000'000, 0}, {"columns-10k.txt", 500, 10'000},
    };
    for (const auto& t : tables) {
        TableWriter writer(dir + "/" + t.name);
        for (int r = 0; r < t.rows; ++r)
            writer.row(t.columns ? t.columns : writer.randomCells(12));
    }
    // The plain tab reading first: run_loader_bench.py compares the others with it.
    const struct {
        const char* name;
        CellFormat format;
    } readings[] = {
        {"readings-tabs.txt", {'\t', false, '.'}},
        {"readings-commas.txt", {',', false, '.'}},
        {"readings-semicolons-decimal-commas.txt", {';', false, ','}},
        {"readings-semicolons.txt", {';', false, '.'}},
        {"readings-spaces.txt", {' ', false, '.'}},
        {"readings-quoted-tabs.txt", {'\t', true, '.'}},
        {"readings-quoted-commas.txt", {',', true, '.'}},
        {"readings-quoted-semicolons.txt", {';', true, '.'}},
    };
    for (const auto& reading : readings) {
        TableWriter writer(dir + "/" + reading.name, reading.format);
        for (int r = 0; r < 1'000'000; ++r)
            writer.row(8);
    }
}

double bareParse(const std::string& path) {
    const std::string text = readWholeFile(path);
    double sum = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = lf ? lf : end;
        while (true) {
            const auto* tab = static_cast<const char*>(std::memchr(p, '\t', lineEnd - p));
            const char* cellEnd = tab ? tab : lineEnd;
            double v = 0;
            std::from_chars(p, cellEnd, v);
            sum += v;
            p = cellEnd + 1;
            if (!tab)
                break;
        }
        p = lineEnd + 1;
    }
    return sum;
}

int measure(const std::string& mode, const std::string& path) {
    std::function<std::size_t()> run;
    if (mode == "load")
        run = [&] { return loadTableFile(path, ".").rowCount(); };
    else if (mode == "bare")
        run = [&] { return std::size_t(bareParse(path) != 0.5); };
    else
        return 2;

    return printBestRun(run);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "generate") {
        generate(argv[2]);
        return 0;
    }
    if (argc == 3)
        return measure(argv[1], argv[2]);
    std::fprintf(stderr, "usage: loader_bench generate DIR | loader_bench load|bare FILE\n");
    return 2;
}
