#pragma once

#include <string>

// Reserves room for `bytes` in `buffer` and asks the system to back it with huge pages: a large
// table touches hundreds of megabytes, and on some machines faulting them in page by page costs
// more than the loading itself.
void reserveLarge(std::string& buffer, std::size_t bytes);
