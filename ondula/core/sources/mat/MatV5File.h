#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RegularFile;

// A MAT v5 file's variables as their headers describe them, read here rather than by libmatio,
// which trusts every size a file states: a name or a list of dimensions gigabytes long, a cell
// array of billions of cells. libmatio is handed one numeric variable at a time, checked, in a
// file of its own.
//
//     MatV5File v5(file, header);           // throws LoadError
//     v5.variables()                        // names, classes and dimensions, in file order
//     libmatio reads v5.alone(variable, …)  // the header and that variable, uncompressed

struct MatV5Variable {
    std::string name;
    int type = 0; // the format's class code, as libmatio numbers classes: 1 cell, 2 struct, 6 double …
    bool complex = false;
    std::vector<std::uint64_t> dims;
    std::uint64_t offset = 0;     // of its element in the file
    std::uint32_t size = 0;       // its element's bytes after the tag
    std::uint64_t matrixSize = 0; // of the matrix within, once uncompressed, after its tag
    bool compressed = false;
};

class MatV5File final {
public:
    // `header`: the file's first 128 bytes. Throws LoadError when a variable's element ends
    // beyond the file or its header cannot be read.
    MatV5File(const RegularFile& file, std::string header);

    const std::vector<MatV5Variable>& variables() const { return m_variables; }

    // A v5 file of the header and `variable`, a numeric matrix, uncompressed, its data checked to
    // be as large as its dimensions say. Throws LoadError when it is damaged, or larger than
    // `largestBytes`.
    std::string alone(const MatV5Variable& variable, std::uint64_t largestBytes) const;

private:
    const RegularFile& m_file;
    std::string m_header;
    bool m_bigEndian;
    std::vector<MatV5Variable> m_variables;
};
