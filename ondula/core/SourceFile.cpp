#include "core/SourceFile.h"

#include <algorithm>

#include "core/AudioFile.h"
#include "core/MatFile.h"
#include "core/RegularFile.h"
#include "core/TableLoader.h"

SourceKind sourceKindOf(const std::string& path) {
    std::string head;
    try {
        head = RegularFile(path).bytesAt(0, std::max(audioHeadSize, matHeadSize));
    } catch (const TableLoadError&) {
        return SourceKind::Text; // the text loader says why it cannot be read
    }
    if (looksLikeAudio(head))
        return SourceKind::Audio;
    if (looksLikeMat(head))
        return SourceKind::Mat;
    return SourceKind::Text;
}

LoadedTable loadSourceFile(const std::string& path, const FileChoices& choices,
                           std::string_view decimalPoint) {
    switch (sourceKindOf(path)) {
    case SourceKind::Audio:
        return loadAudioFile(path, choices.fullScaleVolts);
    case SourceKind::Mat:
        return loadMatFile(path, choices.variable);
    case SourceKind::Text:
        break;
    }
    return loadTableFile(path, decimalPoint, choices.firstColumn);
}
