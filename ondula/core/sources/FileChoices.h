#pragma once

#include <cstddef>
#include <string>

#include "core/sources/FirstColumn.h"

// What the user chose about how a file is read, besides its name.
struct FileChoices {
    FirstColumn firstColumn = FirstColumn::Auto; // a text table's first column
    std::size_t run = 1;                         // a simulator's stepped run to play, from 1
    double fullScaleVolts = 1;                   // the volts an audio file's full scale (±1.0) plays as
    std::string variable;                        // a MAT file's variable to play; empty: its only one
    bool firstOfSeveralVariables = false;        // with several and none named, the first, not a refusal

    bool operator==(const FileChoices&) const = default;
};
