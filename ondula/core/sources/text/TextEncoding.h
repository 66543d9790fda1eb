#pragma once

#include <string>

// A table's bytes as the loader reads them: single-byte text. A leading UTF-8 byte-order mark is
// dropped; a text with a UTF-16 byte-order mark (spreadsheets save "Unicode text" so) becomes the
// same text in UTF-8, so that it loads like the table saved as plain text. Anything else is kept.
std::string tableText(std::string bytes);
