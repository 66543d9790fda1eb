/*
 * Searches text by 1-based positions, which leaves 0 free to mean not found.
 */
#include "TextHelpers.h"

std::size_t CharPos(char ch, std::string_view text, std::size_t start) {
    if (start < 1 || start > text.size())
        return 0;
    const std::size_t at = text.find(ch, start - 1);
    return at == std::string_view::npos ? 0 : at + 1;
}
