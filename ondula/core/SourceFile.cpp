#include "core/SourceFile.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include "core/AudioFile.h"
#include "core/MatFile.h"
#include "core/TableLoader.h"

SourceKind sourceKindOf(const std::string& path) {
    // Non-blocking: a pipe with a table's name must not hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SourceKind::Text;
    std::string head(std::max(audioHeadSize, matHeadSize), '\0');
    const ssize_t got = ::read(fd, head.data(), head.size());
    ::close(fd);
    head.resize(got > 0 ? std::size_t(got) : 0);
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
