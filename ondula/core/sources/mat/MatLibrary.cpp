/*
 * Opens libmatio at run time and fills two tables of function pointers from it, one for libmatio
 * and one for the HDF5 it depends on. Both tables draw on one handle, opened by whichever is asked
 * for first. Handle and tables are function-local statics: built once even when threads race, and
 * built anew at the next call if an exception cut the first attempt short.
 */
#include "core/sources/mat/MatLibrary.h"

#include <string>

#include <dlfcn.h>

#include "core/sources/LoadError.h"

namespace {

[[noreturn]] void failToOpen() {
    // dlerror() clears the message it returns, so it is read once, directly after the failed call,
    // and may be null.
    const char* reason = dlerror();
    throw LoadError(std::string("MAT files cannot be read: ") + (reason ? reason : "libmatio is missing"));
}

void* opened() {
    // Never closed: its functions are called until the program ends.
    static void* const library = [] {
        // RTLD_LOCAL keeps the library's symbols out of the program's global scope, so they are
        // found only through this handle.
        void* const handle = dlopen(QX_MATIO_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            failToOpen();
        return handle;
    }();
    return library;
}

// A function or variable of libmatio or of a library it depends on.
template <class Symbol> Symbol symbol(const char* name) {
    // dlsym on a handle also searches that library's dependencies, which is how the HDF5 names are
    // found.
    void* const address = dlsym(opened(), name);
    if (!address)
        failToOpen();
    return reinterpret_cast<Symbol>(address);
}

} // namespace

const MatLibrary& matLibrary() {
    // Filled by position: the entries must keep the order of MatLibrary's fields. decltype does
    // not evaluate its operand, so naming a function here creates no link dependency.
    static const MatLibrary library{
        symbol<decltype(&Mat_Open)>("Mat_Open"),
        symbol<decltype(&Mat_Close)>("Mat_Close"),
        symbol<decltype(&Mat_VarReadInfo)>("Mat_VarReadInfo"),
        symbol<decltype(&Mat_VarReadData)>("Mat_VarReadData"),
        symbol<decltype(&Mat_VarFree)>("Mat_VarFree"),
        symbol<decltype(&Mat_SizeOfClass)>("Mat_SizeOfClass"),
        symbol<decltype(&Mat_LogInitFunc)>("Mat_LogInitFunc"),
    };
    return library;
}

const Hdf5Library& hdf5Library() {
    // By position again; many HDF5 functions share a signature, so two swapped entries could
    // compile unnoticed.
    static const Hdf5Library library{
        symbol<decltype(&H5open)>("H5open"),
        symbol<decltype(&H5Eset_auto2)>("H5Eset_auto2"),
        symbol<decltype(&H5Fopen)>("H5Fopen"),
        symbol<decltype(&H5Fclose)>("H5Fclose"),
        symbol<decltype(&H5Gget_info)>("H5Gget_info"),
        symbol<decltype(&H5Lget_name_by_idx)>("H5Lget_name_by_idx"),
        symbol<decltype(&H5Aexists_by_name)>("H5Aexists_by_name"),
        symbol<decltype(&H5Aopen_by_name)>("H5Aopen_by_name"),
        symbol<decltype(&H5Aget_type)>("H5Aget_type"),
        symbol<decltype(&H5Aget_space)>("H5Aget_space"),
        symbol<decltype(&H5Aread)>("H5Aread"),
        symbol<decltype(&H5Aclose)>("H5Aclose"),
        symbol<decltype(&H5Dopen2)>("H5Dopen2"),
        symbol<decltype(&H5Dget_space)>("H5Dget_space"),
        symbol<decltype(&H5Dget_type)>("H5Dget_type"),
        symbol<decltype(&H5Dread)>("H5Dread"),
        symbol<decltype(&H5Dclose)>("H5Dclose"),
        symbol<decltype(&H5Sget_simple_extent_ndims)>("H5Sget_simple_extent_ndims"),
        symbol<decltype(&H5Sget_simple_extent_dims)>("H5Sget_simple_extent_dims"),
        symbol<decltype(&H5Sget_simple_extent_npoints)>("H5Sget_simple_extent_npoints"),
        symbol<decltype(&H5Sclose)>("H5Sclose"),
        symbol<decltype(&H5Tget_class)>("H5Tget_class"),
        symbol<decltype(&H5Tis_variable_str)>("H5Tis_variable_str"),
        symbol<decltype(&H5Tget_size)>("H5Tget_size"),
        symbol<decltype(&H5Tclose)>("H5Tclose"),
        symbol<decltype(&H5free_memory)>("H5free_memory"),
        symbol<const hid_t*>("H5T_NATIVE_DOUBLE_g"),
    };
    return library;
}
