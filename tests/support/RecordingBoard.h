#pragma once

#include <QList>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "core/board/Board.h"
#include "core/play/SampleConversion.h"

// A board in the test's own process: it keeps what it was told and answers what the test sets.
class RecordingBoard final : public Board {
public:
    struct Output {
        std::vector<uint16_t> words;
        double sampleRate;
    };

    std::optional<BoardError> setRange(BoardRange range) override {
        ranges.append(range);
        return rangeError;
    }

    std::optional<BoardError> play(const SampleBuffer& buffer, double sampleRate) override {
        std::optional<BoardError> error;
        {
            const std::lock_guard lock(m_mutex);
            m_outputs.push_back(
                {std::vector<uint16_t>(buffer.words.get(), buffer.words.get() + buffer.size), sampleRate});
            error = outputError;
        }
        if (onOutput)
            onOutput(int(outputs().size()));
        return error;
    }

    std::vector<Output> outputs() const {
        const std::lock_guard lock(m_mutex);
        return m_outputs;
    }

    QList<BoardRange> ranges;
    std::optional<BoardError> rangeError;
    std::optional<BoardError> outputError;
    // Told each output's number, from 1, on the thread that plays.
    std::function<void(int)> onOutput;

private:
    mutable std::mutex m_mutex;
    std::vector<Output> m_outputs;
};
