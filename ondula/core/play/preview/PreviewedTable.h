#pragma once

#include <memory>
#include <vector>

#include "core/LoadedTable.h"
#include "core/play/ClipSummary.h"
#include "core/play/preview/EnvelopeSummary.h"

// A table with what the preview and the clip lines need of it, worked out off the GUI thread.
struct PreviewedTable {
    std::shared_ptr<const LoadedTable> table;
    EnvelopeSummary preview; // views into `table`'s numbers
    std::vector<ChannelClips> clips;
};

// The preview's summary only when `summarise` asks for it (a window shows it, a script does not).
std::shared_ptr<PreviewedTable> previewedTable(std::shared_ptr<const LoadedTable> table,
                                               bool summarise = true);
std::shared_ptr<PreviewedTable> previewedTable(LoadedTable table, bool summarise = true);
