/*
 * Tells audio, MAT and text tables apart by a file's first bytes, not its name; audio is tested
 * first, and what neither test knows counts as text.
 */
#include "core/SourceFile.h"

#include <algorithm>

#include "core/AudioFile.h"
#include "core/LoadError.h"
#include "core/MatFile.h"
#include "core/RegularFile.h"

SourceKind sourceKindOf(const std::string& path) {
    std::string head;
    try {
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
