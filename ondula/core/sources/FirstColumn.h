#pragma once

// What the user asks of a text table's first column (the first that is no index or metadata, or the
// layout's time column).
enum class FirstColumn {
    Auto,    // time when the first line or the layout names it
    Channel, // always a channel
    Time,    // always time
};
