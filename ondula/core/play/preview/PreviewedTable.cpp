/*
 * Puts the table under shared ownership before taking views into its values, so the summary's
 * pointers hold as long as the result keeps that table.
 */
#include "core/play/preview/PreviewedTable.h"

namespace {

// Each channel's volts in the table, for the preview.
std::vector<StridedVolts> channelVolts(const LoadedTable& table) {
    std::vector<StridedVolts> channels;
    // With 3 columns, channel 1 starts at value 1 and steps by 3: values 1, 4, 7.
    for (int c = 0; c < table.columnCount(); ++c)
        channels.push_back({table.values().data() + c, table.rowCount(), std::size_t(table.columnCount())});
    return channels;
}

} // namespace

std::shared_ptr<PreviewedTable> previewedTable(std::shared_ptr<const LoadedTable> table, bool summarise) {
    auto previewed = std::make_shared<PreviewedTable>();
    previewed->table = std::move(table);
    // Goes through the member, since the parameter is moved from; unsummarised, the preview has no
    // channels.
    if (summarise)
        previewed->preview = EnvelopeSummary(channelVolts(*previewed->table));
    previewed->clips = channelClips(*previewed->table);
    return previewed;
}

std::shared_ptr<PreviewedTable> previewedTable(LoadedTable table, bool summarise) {
    return previewedTable(std::make_shared<const LoadedTable>(std::move(table)), summarise);
}
