#pragma once

#include <hdf5.h>
#include <matio.h>

// libmatio's functions that the MAT reader calls, from the library opened at the first MAT file
// rather than linked: it brings HDF5 and some forty libraries with it (network, TLS, directory
// services), whose loading would lengthen every start of the player by about 10 ms.
struct MatLibrary {
    decltype(&Mat_Open) open;
    decltype(&Mat_Close) close;
    decltype(&Mat_VarReadInfo) readInfo;
    decltype(&Mat_VarReadData) readData;
    decltype(&Mat_VarFree) free;
    decltype(&Mat_SizeOfClass) sizeOfClass;
    decltype(&Mat_LogInitFunc) logInitFunc;
};

// HDF5's functions that the v7.3 reader calls: those of the HDF5 that libmatio brings with it,
// found through its handle.
struct Hdf5Library {
    decltype(&H5open) open;
    decltype(&H5Eset_auto2) setErrorPrinting;
    decltype(&H5Fopen) openFile;
    decltype(&H5Fclose) closeFile;
    decltype(&H5Gget_info) groupInfo;
    decltype(&H5Lget_name_by_idx) linkName;
    decltype(&H5Aexists_by_name) attributeExists;
    decltype(&H5Aopen_by_name) openAttribute;
    decltype(&H5Aget_type) attributeType;
    decltype(&H5Aget_space) attributeSpace;
    decltype(&H5Aread) readAttribute;
    decltype(&H5Aclose) closeAttribute;
    decltype(&H5Dopen2) openDataset;
    decltype(&H5Dget_space) datasetSpace;
    decltype(&H5Dget_type) datasetType;
    decltype(&H5Dread) readDataset;
    decltype(&H5Dclose) closeDataset;
    decltype(&H5Sget_simple_extent_ndims) rank;
    decltype(&H5Sget_simple_extent_dims) dims;
    decltype(&H5Sget_simple_extent_npoints) points;
    decltype(&H5Sclose) closeSpace;
    decltype(&H5Tget_class) typeClass;
    decltype(&H5Tis_variable_str) isVariableString;
    decltype(&H5Tget_size) typeSize;
    decltype(&H5Tclose) closeType;
    decltype(&H5free_memory) freeMemory;
    const hid_t* nativeDouble; // H5T_NATIVE_DOUBLE, once open() has run
};

// The libraries, opened once; each throws LoadError when they cannot be, and tries again at
// the next call.
const MatLibrary& matLibrary();
const Hdf5Library& hdf5Library();
