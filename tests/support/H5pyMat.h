#pragma once

#include <QString>

// Python (numpy as `np`) that defines savemat73(path, variables, classes='text'): a MAT v7.3 file
// as a script writes one with h5py, MATLAB's header in a 512-byte user block, each array turned
// round (MATLAB keeps columns first, HDF5 rows) and its MATLAB class in the attribute MATLAB_class,
// written as `classes` says:
//   'text'   as h5py writes a str: a variable-length string
//   'bytes'  as h5py writes numpy bytes: fixed length, padded with NULs
//   'matlab' as MATLAB writes it: fixed length, NUL-terminated
//   'number' a number, which is no class
//   'none'   not at all
inline QString h5pyMatWriter() {
    return QStringLiteral(R"(
import h5py

def savemat73(path, variables, classes='text'):
    with h5py.File(path, 'w', userblock_size=512) as f:
        for name, value in variables.items():
            value = np.asarray(value)
            f[name] = (value.astype(np.uint8) if value.dtype == bool else value).T
            matlab = {'float64': 'double', 'float32': 'single', 'bool': 'logical'}.get(value.dtype.name,
                                                                                     value.dtype.name)
            if classes == 'text':
                f[name].attrs['MATLAB_class'] = matlab
            elif classes == 'bytes':
                f[name].attrs['MATLAB_class'] = np.bytes_(matlab)
            elif classes == 'matlab':
                text = h5py.h5t.C_S1.copy()
                text.set_size(len(matlab))
                text.set_strpad(h5py.h5t.STR_NULLTERM)
                attribute = h5py.h5a.create(f[name].id, b'MATLAB_class', text, h5py.h5s.create(h5py.h5s.SCALAR))
                attribute.write(np.array(matlab.encode(), dtype='S%d' % len(matlab)), mtype=text)
            elif classes == 'number':
                f[name].attrs['MATLAB_class'] = 7
    with open(path, 'r+b') as f:
        f.write(b'MATLAB 7.3 MAT-file, Platform: GLNXA64, Created by: h5py HDF5 schema 1.00 .'.ljust(116) +
                bytes(8) + b'\x00\x02IM')
)");
}
