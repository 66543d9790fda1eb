#pragma once

struct PlayRequest;

// Plays a table without a window, through the same steps and board calls as the window's
// Confirm, Load File and Play, in that order. What the window would show (reports and error
// messages alike) goes to standard error, one line each. Answers the exit status: 0 when the
// board played the table, 1 when any step failed.
int playWithoutWindow(const PlayRequest& request);
