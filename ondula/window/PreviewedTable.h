#pragma once

#include <memory>
#include <vector>

#include "core/ClipSummary.h"
#include "core/EnvelopeSummary.h"
#include "core/LoadedTable.h"

// A table with what the preview and the clip lines need of it, worked out off the GUI thread.
struct PreviewedTable {
    LoadedTable table;
    EnvelopeSummary preview; // views into `table`'s numbers, which stay put when it moves
    std::vector<ChannelClips> clips;
};

std::shared_ptr<PreviewedTable> previewedTable(LoadedTable table);
