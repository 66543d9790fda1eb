#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes held as a file in memory, by a name that opens it like any regular file: for a library
// that reads only files, handed bytes the program has checked or made.
class MemoryFile final {
public:
    // Throws LoadError when the system gives no such file.
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's bytes; throws LoadError when they do not fit in memory.
    void hold(std::string_view bytes);
    std::string path() const;

private:
    int m_fd;
};
