# libmatio is not linked: the player opens it at its first MAT file (ondula/core/sources/mat/MatLibrary.cpp), as
# it brings HDF5 and some forty libraries with it that would lengthen every start. It is opened by
# the name its package gives it (its soname), and the Debian package depends on that package by
# hand, as no binary names it for dpkg-shlibdeps.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MATIO REQUIRED IMPORTED_TARGET GLOBAL matio)
# HDF5's declarations alone too: the MAT v7.3 reader calls the HDF5 that libmatio loads.
pkg_check_modules(HDF5 REQUIRED IMPORTED_TARGET GLOBAL hdf5)
find_library(QX_MATIO_LIBRARY matio HINTS ${MATIO_LIBRARY_DIRS} REQUIRED)
execute_process(COMMAND objdump -p ${QX_MATIO_LIBRARY} OUTPUT_VARIABLE matio_headers COMMAND_ERROR_IS_FATAL ANY)
if(NOT matio_headers MATCHES "SONAME +(lib[a-z]+\\.so\\.([0-9]+))")
    message(FATAL_ERROR "no soname in ${QX_MATIO_LIBRARY}")
endif()
set(QX_MATIO_SONAME ${CMAKE_MATCH_1})
# Debian names a library's package after its soname: libmatio.so.11 is in libmatio11.
string(REGEX REPLACE "^(lib[a-z]+)\\.so\\.([0-9]+)$" "\\1\\2" QX_MATIO_PACKAGE ${QX_MATIO_SONAME})
