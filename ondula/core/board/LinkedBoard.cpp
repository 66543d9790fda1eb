/*
 * Passes range changes and playing on to the device library, both for board 0, and turns the
 * status that comes back into nothing or an error for the user.
 */
#include "core/board/LinkedBoard.h"

#include <cstdint>

#include "core/board/SampleBuffer.h"
#include "kivusb/KivUSB.h"

namespace {

std::optional<BoardError> boardError(std::uint32_t status, const QString& action, const QString& call) {
    if (status == 0)
        return std::nullopt;
    const QString number = QString::number(status);
    // Status 5 from setting the range gives the text "Error 5 setting board range." and the
    // caption "DACSetBoardRange Error 5".
    return BoardError{QStringLiteral("Error ") + number + u' ' + action + u'.',
                      call + QStringLiteral(" Error ") + number};
}

} // namespace

std::optional<BoardError> LinkedBoard::setRange(BoardRange range) {
    return boardError(DACSetBoardRange(0, rangeCode(range)), QStringLiteral("setting board range"),
                      QStringLiteral("DACSetBoardRange"));
}

std::optional<BoardError> LinkedBoard::play(const SampleBuffer& buffer, double sampleRate) {
    // A variable because the call takes its address; 1000 rows a second give 500.
    double clock = sampleRate / 2;
    return boardError(DACOutputProcess(0, &clock, std::int32_t(buffer.size), buffer.words.get()),
                      QStringLiteral("launching DAC output process"), QStringLiteral("DACOutputProcess"));
}
