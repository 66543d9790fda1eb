#include "kivusb/KivUSB.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "core/board/BoardDescription.h"
#include "kivusb/Trace.h"

// The virtual board: checks what a real board would refuse, plays in real time, and with
// KIVUSB_TRACE_DIR shows what it played. It is configured through the environment alone, so that
// the programs using it need no knowledge of it.

namespace {

constexpr int32_t wordsPerRow = board::channelCount;
// About what USB 2 carries at 8 channels of 16 bits.
constexpr double maxRowRate = 1e6;

int32_t boardRange = -1;

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string_view(value);
}

// A status forced by KIVUSB_FAIL_SETRANGE or KIVUSB_FAIL_OUTPUT (decimal or 0x hexadecimal).
uint32_t forcedStatus(const char* name) {
    const auto value = environment(name);
    if (!value)
        return KIVUSB_OK;
    std::string_view digits = *value;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint32_t status = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), status, base);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        std::fprintf(stderr, "KivUSB: ignoring %s=%.*s, not a 32-bit status\n", name,
                     static_cast<int>(value->size()), value->data());
        return KIVUSB_OK;
    }
    return status;
}

std::optional<kivusb::Trace> trace() {
    const auto folder = environment("KIVUSB_TRACE_DIR");
    if (!folder)
        return std::nullopt;
    // A relative folder is taken from where the program was when it first saw it: programs move
    // their current folder (a file browser does), and one run's files belong in one place.
    static std::string seen;
    static std::filesystem::path resolved;
    if (*folder != seen) {
        seen = *folder;
        std::error_code failed;
        resolved = std::filesystem::absolute(seen, failed);
        if (failed)
            resolved = seen;
    }
    std::error_code ignored; // a folder that cannot be made shows as a failed log write
    std::filesystem::create_directories(resolved, ignored);
    return kivusb::Trace(resolved);
}

bool realTime() {
    return environment("KIVUSB_REALTIME") != std::string_view("0");
}

bool validClock(const double* clock) {
    return clock && std::isfinite(*clock) && 2 * *clock >= 1 && 2 * *clock <= maxRowRate;
}

uint32_t checkOutput(int32_t device, const double* clock, int32_t words, const uint16_t* buffer) {
    if (device != 0)
        return KIVUSB_ERR_DEVICE;
    if (!validClock(clock))
        return KIVUSB_ERR_CLOCK;
    if (words < 0 || words % wordsPerRow != 0)
        return KIVUSB_ERR_WORDS;
    if (!buffer && words != 0)
        return KIVUSB_ERR_BUFFER;
    return KIVUSB_OK;
}

std::string formatClock(const double* clock) {
    if (!clock)
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%g", *clock);
    return text;
}

} // namespace

extern "C" uint32_t DACSetBoardRange(int32_t device, int32_t rangeCode) {
    uint32_t status = forcedStatus("KIVUSB_FAIL_SETRANGE");
    if (status == KIVUSB_OK) {
        if (device != 0)
            status = KIVUSB_ERR_DEVICE;
        else if (!board::rangeOfCode(rangeCode))
            status = KIVUSB_ERR_RANGE;
    }
    if (const auto t = trace()) {
        const std::string line = "DACSetBoardRange(device=" + std::to_string(device) +
                                 ", rangeCode=" + std::to_string(rangeCode) + ") -> " +
                                 std::to_string(status);
        if (!t->appendCall(line) && status == KIVUSB_OK)
            status = KIVUSB_ERR_TRACE;
    }
    if (status == KIVUSB_OK)
        boardRange = rangeCode;
    return status;
}

extern "C" uint32_t DACOutputProcess(int32_t device, double* clock, int32_t words, uint16_t* buffer) {
    uint32_t status = forcedStatus("KIVUSB_FAIL_OUTPUT");
    if (status == KIVUSB_OK)
        status = checkOutput(device, clock, words, buffer);
    const double rowRate = status == KIVUSB_OK ? 2 * *clock : 0;
    if (const auto t = trace()) {
        std::string wav;
        if (status == KIVUSB_OK) {
            wav = t->writeOutput(std::span<const uint16_t>(buffer, static_cast<size_t>(words)),
                                 static_cast<uint32_t>(std::lround(rowRate)));
            if (wav.empty())
                status = KIVUSB_ERR_TRACE;
        }
        std::string line = "DACOutputProcess(device=" + std::to_string(device) +
                           ", clock=" + formatClock(clock) + ", words=" + std::to_string(words) +
                           ", buffer=" + (buffer ? "set" : "null") + ") -> " + std::to_string(status);
        if (!wav.empty())
            line += ' ' + wav + " range=" + std::to_string(boardRange);
        if (!t->appendCall(line) && status == KIVUSB_OK)
            status = KIVUSB_ERR_TRACE;
    }
    if (status == KIVUSB_OK && realTime())
        std::this_thread::sleep_for(std::chrono::duration<double>(words / wordsPerRow / rowRate));
    return status;
}
