#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/NotPlayed.h"

// A simulator's stepped analysis saved as one table: the names line, then for each run a line
// "Step Information: R=1K  (Run: 1/3)" and that run's rows, its time starting again. One run plays.
//
// Cuts `text` to run `run` (from 1): the lines above it become empty lines, so that the file's lines
// keep their numbers, and the text ends where the next run begins. None for a text without runs.
// Throws LoadError when the text has fewer runs.
std::optional<NotPlayed::Runs> cutToRun(std::string& text, std::size_t run);
