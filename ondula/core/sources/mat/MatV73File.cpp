#include "core/sources/mat/MatV73File.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/sources/LoadError.h"
#include "core/sources/mat/MatLibrary.h"

static_assert(std::is_same_v<hid_t, std::int64_t>, "the header keeps HDF5's identifiers as int64_t");

namespace {

// H5F_ACC_RDONLY, whose macro would call HDF5 from this file, which does not link it.
constexpr unsigned readOnly = 0;

[[noreturn]] void damaged(const std::string& what) {
    throw LoadError("damaged MAT v7.3 file: " + what);
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// An HDF5 object, closed when it goes out of scope.
class Handle final {
public:
    Handle(hid_t id, herr_t (*close)(hid_t))
        : m_id(id)
        , m_close(close) {}
    ~Handle() {
        if (m_id >= 0)
            m_close(m_id);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    hid_t get() const { return m_id; }
    explicit operator bool() const { return m_id >= 0; }

private:
    hid_t m_id;
    herr_t (*m_close)(hid_t);
};

// MATLAB's classes by the names it writes, as libmatio numbers them; a logical is stored as uint8.
int classNumber(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 14> classes{{
        {"double", MAT_C_DOUBLE},
        {"single", MAT_C_SINGLE},
        {"int8", MAT_C_INT8},
        {"uint8", MAT_C_UINT8},
        {"int16", MAT_C_INT16},
        {"uint16", MAT_C_UINT16},
        {"int32", MAT_C_INT32},
        {"uint32", MAT_C_UINT32},
        {"int64", MAT_C_INT64},
        {"uint64", MAT_C_UINT64},
        {"logical", MAT_C_UINT8},
        {"char", MAT_C_CHAR},
        {"cell", MAT_C_CELL},
        {"struct", MAT_C_STRUCT},
    }};
    for (const auto& [text, number] : classes)
        if (text == name)
            return number;
    return MAT_C_OBJECT;
}

// One string in an attribute of object `name`, however it is stored: fixed-length as MATLAB writes
// it, padded with NULs or spaces, or variable-length as h5py writes text. None where the attribute
// holds anything else.
std::optional<std::string> attributeText(const Hdf5Library& h5, hid_t file, const char* name,
                                         const char* attributeName) {
    const Handle attribute(h5.openAttribute(file, name, attributeName, H5P_DEFAULT, H5P_DEFAULT),
                           h5.closeAttribute);
    if (!attribute)
        return std::nullopt;
    const Handle space(h5.attributeSpace(attribute.get()), h5.closeSpace);
    const Handle type(h5.attributeType(attribute.get()), h5.closeType);
    // A single value: HDF5 writes as many as the attribute holds.
    if (!space || !type || h5.points(space.get()) != 1 || h5.typeClass(type.get()) != H5T_STRING)
        return std::nullopt;
    std::string text;
    if (h5.isVariableString(type.get()) > 0) {
        char* value = nullptr;
        if (h5.readAttribute(attribute.get(), type.get(), &value) < 0 || !value)
            return std::nullopt;
        text = value;
        h5.freeMemory(value);
    } else {
        // A class's name is a word; anything longer is no class.
        constexpr std::size_t longest = 64;
        const std::size_t size = h5.typeSize(type.get());
        if (size == 0 || size > longest)
            return std::nullopt;
        text.resize(size);
        if (h5.readAttribute(attribute.get(), type.get(), text.data()) < 0)
            return std::nullopt;
        text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool isNumeric(int type) {
    return type >= MAT_C_DOUBLE && type <= MAT_C_UINT64;
}

MatV73Variable described(const Hdf5Library& h5, hid_t file, std::string name) {
    MatV73Variable variable;
    variable.name = std::move(name);
    const char* const at = variable.name.c_str();
    if (h5.attributeExists(file, at, "MATLAB_class", H5P_DEFAULT) <= 0) {
        variable.unclassed = "has no class";
        return variable;
    }
    const std::optional<std::string> className = attributeText(h5, file, at, "MATLAB_class");
    if (!className) {
        variable.unclassed = "has a class that cannot be read";
        return variable;
    }
    variable.type = classNumber(*className);
    // MATLAB marks an empty array so, and stores its dimensions as its values.
    if (h5.attributeExists(file, at, "MATLAB_empty", H5P_DEFAULT) > 0)
        variable.type = MAT_C_EMPTY;
    else if (h5.attributeExists(file, at, "MATLAB_sparse", H5P_DEFAULT) > 0)
        variable.type = MAT_C_SPARSE;
    if (!isNumeric(variable.type))
        return variable;
    const Handle dataset(h5.openDataset(file, at, H5P_DEFAULT), h5.closeDataset);
    if (!dataset)
        damaged(quoted(variable.name) + " cannot be read");
    const Handle type(h5.datasetType(dataset.get()), h5.closeType);
    const Handle space(h5.datasetSpace(dataset.get()), h5.closeSpace);
    const int rank = space ? h5.rank(space.get()) : -1;
    if (!type || rank < 1 || rank > H5S_MAX_RANK)
        damaged(quoted(variable.name) + " cannot be read");
    variable.complex = h5.typeClass(type.get()) == H5T_COMPOUND;
    std::array<hsize_t, H5S_MAX_RANK> dims{};
    h5.dims(space.get(), dims.data(), nullptr);
    // MATLAB's order is HDF5's turned round; a list as h5py writes it is a column.
    variable.dims.assign(dims.rend() - rank, dims.rend());
    if (rank == 1)
        variable.dims.push_back(1);
    return variable;
}

} // namespace

MatV73File::MatV73File(const std::string& path) {
    const Hdf5Library& h5 = hdf5Library();
    h5.open();
    // A failure is answered here in words; HDF5 would print its trace on standard error.
    h5.setErrorPrinting(H5E_DEFAULT, nullptr, nullptr);
    m_file = h5.openFile(path.c_str(), readOnly, H5P_DEFAULT);
    if (m_file < 0)
        damaged("its HDF5 structure cannot be read");
    try {
        H5G_info_t root{};
        if (h5.groupInfo(m_file, &root) < 0)
            damaged("its list of variables cannot be read");
        for (hsize_t i = 0; i < root.nlinks; ++i) {
            const ssize_t length =
                h5.linkName(m_file, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
            std::string name(std::size_t(std::max<ssize_t>(length, 0)) + 1, '\0');
            if (length <= 0 || h5.linkName(m_file, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(),
                                           name.size(), H5P_DEFAULT) != length)
                damaged("its list of variables cannot be read");
            name.pop_back();
            // What MATLAB's cells, structs and objects refer to, under "#refs#" and "#subsystem#".
            if (!name.starts_with('#'))
                m_variables.push_back(described(h5, m_file, std::move(name)));
        }
    } catch (...) {
        h5.closeFile(m_file);
        throw;
    }
}

MatV73File::~MatV73File() {
    hdf5Library().closeFile(m_file);
}

void MatV73File::read(const MatV73Variable& variable, std::span<double> values) const {
    const Hdf5Library& h5 = hdf5Library();
    const Handle dataset(h5.openDataset(m_file, variable.name.c_str(), H5P_DEFAULT), h5.closeDataset);
    const Handle space(dataset ? h5.datasetSpace(dataset.get()) : -1, h5.closeSpace);
    // HDF5 writes every value the dataset holds, converted to doubles.
    if (!space || h5.points(space.get()) != hssize_t(values.size()) ||
        h5.readDataset(dataset.get(), *h5.nativeDouble, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
        damaged(quoted(variable.name) + " cannot be read");
}
