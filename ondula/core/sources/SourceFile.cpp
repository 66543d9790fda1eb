/*
 * Reads the head once and tries audio, then MAT; whatever matches neither is text.
 */
#include "core/sources/SourceFile.h"

#include <algorithm>

#include "core/sources/AudioFile.h"
#include "core/sources/LoadError.h"
#include "core/sources/RegularFile.h"
#include "core/sources/mat/MatFile.h"

SourceKind sourceKindOf(const std::string& path) {
    std::string head;
    try {
        // The longer of the two heads serves both tests; a shorter file simply yields fewer bytes.
        head = RegularFile(path).bytesAt(0, std::max(audioHeadSize, matHeadSize));
    } catch (const LoadError&) {
        return SourceKind::Text; // the text loader says why it cannot be read
    }
    if (looksLikeAudio(head))
        return SourceKind::Audio;
    if (looksLikeMat(head))
        return SourceKind::Mat;
    return SourceKind::Text;
}
