#pragma once

#include <string>

// Any file the player reads, as a table: the kind is told by the file's first bytes, not its name,
// so that a renamed file reads as what it is.
enum class SourceKind {
    Text,  // a table of numbers (TableLoader.h), and anything that is neither of the others
    Audio, // WAV, FLAC, AIFF, OGG (AudioFile.h)
    Mat,   // MATLAB v5 or v7.3 (MatFile.h)
};

// Text when the file cannot be read: the loader then says why.
SourceKind sourceKindOf(const std::string& path);
