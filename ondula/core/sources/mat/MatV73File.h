#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A MAT v7.3 file's variables, read through HDF5 rather than libmatio: libmatio reads a class
// name that h5py writes as it writes any text (a variable-length string) as an error, and then
// lists no variable after it, and one padded with NULs as h5py writes bytes ("double" as
// "doubl"). Any variable that is a numeric matrix reads as doubles.
//
//     MatV73File v73(path);         // throws LoadError
//     v73.variables()               // names, classes and dimensions, by name
//     v73.read(variable, values)    // its values, column after column

struct MatV73Variable {
    std::string name;
    int type = 0; // the class, as libmatio numbers classes: 1 cell, 2 struct, 6 double …
    bool complex = false;
    std::vector<std::uint64_t> dims; // as MATLAB gives them: rows first
    std::string unclassed;           // why its class is not known ("its class cannot be read")
};

class MatV73File final {
public:
    // Throws LoadError when the file's HDF5 structure cannot be read.
    explicit MatV73File(const std::string& path);
    ~MatV73File();
    MatV73File(const MatV73File&) = delete;
    MatV73File& operator=(const MatV73File&) = delete;

    const std::vector<MatV73Variable>& variables() const { return m_variables; }

    // A numeric variable's values into `values`, which holds as many as its dimensions give.
    // Throws LoadError when they cannot be read.
    void read(const MatV73Variable& variable, std::span<double> values) const;

private:
    std::int64_t m_file; // HDF5's identifier of the open file
    std::vector<MatV73Variable> m_variables;
};
