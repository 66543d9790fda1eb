#pragma once

#include <matio.h>

// libmatio's functions that the MAT reader calls, from the library opened at the first MAT file
// rather than linked: it brings HDF5 and some forty libraries with it (network, TLS, directory
// services), whose loading would lengthen every start of the player by about 10 ms.
struct MatLibrary {
    decltype(&Mat_Open) open;
    decltype(&Mat_Close) close;
    decltype(&Mat_GetVersion) version;
    decltype(&Mat_VarReadNextInfo) readNextInfo;
    decltype(&Mat_VarReadInfo) readInfo;
    decltype(&Mat_VarReadData) readData;
    decltype(&Mat_VarFree) free;
    decltype(&Mat_SizeOfClass) sizeOfClass;
    decltype(&Mat_LogInitFunc) logInitFunc;
};

// The library, opened once; throws TableLoadError when it cannot be, and tries again at the next
// call.
const MatLibrary& matLibrary();
