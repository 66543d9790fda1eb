#pragma once

struct GenerateRequest;

// Generates a waveform's table without a window and writes it to the request's file, or to
// standard output for "-", the very bytes the window's Save writes for the same formulas. What
// goes wrong is said on standard error, and then no file is written. Answers the exit status: 0
// when the table was written, 1 otherwise.
int generateWithoutWindow(const GenerateRequest& request);
