#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened for reading by a decoder library: only a regular file, as a pipe or a device could
// block or never end, and the same file for every later read however its name changes meanwhile.
//
//     RegularFile file(path);                 // throws LoadError, the reason in words
//     sf_open_fd(file.descriptor(), …);       // a library that takes a descriptor
//     Mat_Open(pathOfDescriptor(file.descriptor()).c_str(), …); // one that takes only a name
class RegularFile final {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int descriptor() const { return m_fd; }
    std::uint64_t size() const { return m_size; }
    // Up to `count` bytes from `offset`, fewer where the file ends; throws LoadError when the
    // file cannot be read.
    std::string bytesAt(std::uint64_t offset, std::size_t count) const;
    // The same into `into`; answers how many bytes were read.
    std::size_t readInto(std::uint64_t offset, char* into, std::size_t count) const;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// A name that opens the file of an open descriptor again, for a library that opens files by name.
std::string pathOfDescriptor(int fd);

// The file's bytes, read in full, within the loader's size limit. Throws LoadError when it cannot
// be opened or read, or is too large.
std::string readWholeFile(const std::string& fileName);
