#include "core/sources/mat/MatV5File.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <zlib.h>

#include "core/TextHelpers.h"
#include "core/sources/LoadError.h"
#include "core/sources/RegularFile.h"

namespace {

// Data types of the format's elements.
constexpr std::uint32_t miINT8 = 1;
constexpr std::uint32_t miINT32 = 5;
constexpr std::uint32_t miUINT32 = 6;
constexpr std::uint32_t miMATRIX = 14;
constexpr std::uint32_t miCOMPRESSED = 15;

constexpr std::size_t headerSize = 128;
constexpr std::size_t tagSize = 8;
// A variable's flags, dimensions and name come first; no file MATLAB writes has them longer.
constexpr std::size_t longestHead = 64 * 1024;

[[noreturn]] void damaged(const std::string& what) {
    throw LoadError("damaged MAT v5 file: " + what);
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// An element that does not fit where it stands, or is not what the format puts there; the caller
// says whose.
struct Malformed {};

std::uint32_t word(std::string_view bytes, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + (bigEndian ? i : 3 - i)]);
    return value;
}

// A data element within `bytes`: its type, its data, and where the next one starts.
struct Element {
    std::uint32_t type;
    std::string_view data;
    std::size_t next;
};

Element elementAt(std::string_view bytes, std::size_t at, bool bigEndian) {
    if (at > bytes.size() || bytes.size() - at < tagSize)
        throw Malformed{};
    const std::uint32_t first = word(bytes, at, bigEndian);
    // A small element holds up to 4 bytes within its tag.
    if (const std::uint32_t count = first >> 16) {
        if (count > 4)
            throw Malformed{};
        return {first & 0xFFFF, bytes.substr(at + 4, count), at + tagSize};
    }
    const std::size_t count = word(bytes, at + 4, bigEndian);
    if (count > bytes.size() - at - tagSize)
        throw Malformed{};
    const std::size_t padded = (count + 7) / 8 * 8;
    return {first, bytes.substr(at + tagSize, count), std::min(bytes.size(), at + tagSize + padded)};
}

std::size_t sizeOfType(std::uint32_t type) {
    switch (type) {
    case 1: // int8
    case 2: // uint8
        return 1;
    case 3: // int16
    case 4: // uint16
        return 2;
    case 5: // int32
    case 6: // uint32
    case 7: // single
        return 4;
    case 9:  // double
    case 12: // int64
    case 13: // uint64
        return 8;
    default:
        return 0;
    }
}

// The class, flags, dimensions and name that start a matrix's data; answers where its values
// start.
std::size_t readHead(std::string_view matrix, bool bigEndian, MatV5Variable& variable) {
    const Element flags = elementAt(matrix, 0, bigEndian);
    if (flags.type != miUINT32 || flags.data.size() != 8)
        throw Malformed{};
    const std::uint32_t flagWord = word(flags.data, 0, bigEndian);
    variable.type = int(flagWord & 0xFF);
    variable.complex = flagWord & 0x800;
    const Element dims = elementAt(matrix, flags.next, bigEndian);
    if (dims.type != miINT32 || dims.data.size() < 8 || dims.data.size() % 4 != 0)
        throw Malformed{};
    variable.dims.clear();
    for (std::size_t at = 0; at < dims.data.size(); at += 4) {
        const auto dim = std::int32_t(word(dims.data, at, bigEndian));
        if (dim < 0)
            throw Malformed{};
        variable.dims.push_back(std::uint64_t(dim));
    }
    const Element name = elementAt(matrix, dims.next, bigEndian);
    if (name.type != miINT8)
        throw Malformed{};
    variable.name = std::string(name.data.substr(0, name.data.find('\0')));
    return name.next;
}

// Inflates the zlib stream into `out` from `at` on, up to its end, cutting `out` to what it gave.
// Answers whether the stream was intact as far as it was read; `whole`: and filled `out` exactly.
bool inflateInto(std::string_view compressed, std::string& out, std::size_t at, bool whole) {
    const std::size_t room = out.size() - at;
    if (whole)
        out.push_back('\0'); // a byte beyond shows a stream that goes on
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    int result = Z_OK;
    while (result == Z_OK && at + stream.total_out < out.size()) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + at + stream.total_out);
        stream.avail_out =
            uInt(std::min<std::size_t>(out.size() - at - stream.total_out, std::size_t(1) << 30));
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    const bool ended = result == Z_STREAM_END;
    out.resize(at + std::min(produced, room));
    return whole ? ended && produced == room : ended || result == Z_OK || result == Z_BUF_ERROR;
}

} // namespace

MatV5File::MatV5File(const RegularFile& file, std::string header)
    : m_file(file)
    , m_header(std::move(header))
    , m_bigEndian(m_header.substr(126, 2) == "MI") {
    std::uint64_t at = headerSize;
    for (std::size_t ordinal = 1; at + tagSize <= file.size();) {
        const std::string tag = file.bytesAt(at, tagSize);
        if (tag.size() < tagSize)
            throw LoadError("the file is truncated");
        const std::uint32_t type = word(tag, 0, m_bigEndian);
        const std::uint32_t size = type >> 16 ? 0 : word(tag, 4, m_bigEndian);
        if (size > file.size() - at - tagSize)
            throw LoadError("the file is truncated");
        if (type == miMATRIX || type == miCOMPRESSED) {
            const std::string whose = "variable " + std::to_string(ordinal++);
            MatV5Variable variable;
            variable.offset = at;
            variable.size = size;
            variable.compressed = type == miCOMPRESSED;
            // Damage after its head shows when its values are read, where its name can be given.
            bool intact = true;
            try {
                std::string head;
                if (variable.compressed) {
                    // The matrix's tag, then its head: deflate may have stored it at any length.
                    head.resize(tagSize + longestHead);
                    intact =
                        inflateInto(file.bytesAt(at + tagSize, std::min<std::size_t>(size, 2 * longestHead)),
                                    head, 0, false);
                    if (head.size() < tagSize || word(head, 0, m_bigEndian) != miMATRIX)
                        throw Malformed{};
                    variable.matrixSize = word(head, 4, m_bigEndian);
                    head.erase(0, tagSize);
                    if (head.size() > variable.matrixSize)
                        head.resize(std::size_t(variable.matrixSize));
                } else {
                    variable.matrixSize = size;
                    head = file.bytesAt(at + tagSize, std::min<std::size_t>(size, longestHead));
                }
                readHead(head, m_bigEndian, variable);
            } catch (const Malformed&) {
                damaged(intact ? "the header of " + whose + " cannot be read"
                               : whose + " cannot be decompressed");
            }
            if (!variable.name.empty())
                m_variables.push_back(std::move(variable));
        }
        at += tagSize + size;
    }
    // The elements end where the file does: a part of a tag is a file cut short.
    if (at < file.size())
        throw LoadError("the file is truncated");
}

std::string MatV5File::alone(const MatV5Variable& variable, std::uint64_t largestBytes) const {
    if (variable.size > largestBytes || variable.matrixSize > largestBytes)
        throw LoadError("too large to load");
    // The header, then the element uncompressed: its tag and its matrix.
    std::string file;
    try {
        file.reserve(headerSize + tagSize + variable.matrixSize + 1);
    } catch (const std::bad_alloc&) {
        throw LoadError("too large to load");
    }
    file = m_header;
    file.resize(headerSize + tagSize + variable.matrixSize);
    const std::string name = quoted(variable.name);
    if (variable.compressed) {
        if (!inflateInto(m_file.bytesAt(variable.offset + tagSize, variable.size), file, headerSize, true))
            damaged(name + " cannot be decompressed");
    } else if (m_file.readInto(variable.offset, file.data() + headerSize, tagSize + variable.size) !=
               tagSize + variable.size) {
        throw LoadError("the file is truncated");
    }

    // As its head said, with values of a numeric type, as many as its dimensions make.
    const std::string_view matrix = std::string_view(file).substr(headerSize + tagSize);
    MatV5Variable read;
    std::optional<Element> values;
    try {
        values = elementAt(matrix, readHead(matrix, m_bigEndian, read), m_bigEndian);
    } catch (const Malformed&) {
        damaged(name + " cannot be read");
    }
    if (read.name != variable.name || read.type != variable.type || read.dims != variable.dims)
        damaged(name + " cannot be read");
    std::uint64_t count = 1;
    std::string dims;
    for (const std::uint64_t dim : variable.dims) {
        if (__builtin_mul_overflow(count, dim, &count))
            damaged(name + " cannot be read");
        dims += (dims.empty() ? "" : " × ") + groupedCount(dim);
    }
    const std::size_t width = sizeOfType(values->type);
    if (width == 0 || values->data.size() / width != count || values->data.size() % width != 0)
        damaged(name + " does not hold the " + dims + " numbers its header gives");
    return file;
}
