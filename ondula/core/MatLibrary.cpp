/*
 * Opens libmatio at run time, on the first request, and keeps the addresses of its functions in
 * one table that later calls share; a failed open or lookup ends in a TableLoadError.
 */
#include "core/MatLibrary.h"

#include <string>

#include <dlfcn.h>

#include "core/TableLoader.h"

namespace {

[[noreturn]] void failToOpen() {
    // dlerror clears its message once it is read, so one call's result is kept for both the test
    // and the text.
    const char* reason = dlerror();
    throw TableLoadError(std::string("MAT files cannot be read: ") +
                         (reason ? reason : "libmatio is missing"));
}

template <class Function> Function symbol(void* library, const char* name) {
    void* const address = dlsym(library, name);
    if (!address)
        failToOpen();
    return reinterpret_cast<Function>(address);
}

MatLibrary opened() {
    // Never closed: its functions are called until the program ends.
    void* const library = dlopen(QX_MATIO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        failToOpen();
    // Filled by position, so the order here must follow the fields of MatLibrary.
    return {
        symbol<decltype(&Mat_Open)>(library, "Mat_Open"),
        symbol<decltype(&Mat_Close)>(library, "Mat_Close"),
        symbol<decltype(&Mat_GetVersion)>(library, "Mat_GetVersion"),
        symbol<decltype(&Mat_VarReadNextInfo)>(library, "Mat_VarReadNextInfo"),
        symbol<decltype(&Mat_VarReadInfo)>(library, "Mat_VarReadInfo"),
        symbol<decltype(&Mat_VarReadData)>(library, "Mat_VarReadData"),
        symbol<decltype(&Mat_VarFree)>(library, "Mat_VarFree"),
        symbol<decltype(&Mat_SizeOfClass)>(library, "Mat_SizeOfClass"),
        symbol<decltype(&Mat_LogInitFunc)>(library, "Mat_LogInitFunc"),
    };
}

} // namespace

const MatLibrary& matLibrary() {
    // When opened() throws, the static stays uninitialised, which is why the next call tries
    // again.
    static const MatLibrary library = opened();
    return library;
}
