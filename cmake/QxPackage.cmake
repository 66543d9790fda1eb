# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` lays out,
# under /usr. Its dependencies come from the binaries (dpkg-shlibdeps), plus the windowing plugins,
# which Qt loads at run time and no binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qx4016)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setup guide and waveform player for the QX-4016 board")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Two desktop programs for the QX-4016 USB analog-output board: a setup guide that shows what\n"
    "each connector and jumper is for, and a player of waveform tables for the board's analog\n"
    "outputs, which also makes waveforms from shapes and formulas (from scripts too: ondula --play,\n"
    "ondula --generate). A virtual board stands in when none is attached.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The virtual board is the package's own library: dpkg-shlibdeps finds it there, not in the system.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_PACKAGING_INSTALL_PREFIX}/${QX_PRIVATE_LIBDIR})
# None is linked by any binary, so dpkg-shlibdeps cannot find them: Qt loads the xcb plugin at
# run time, settings maps the faces its forms name onto DejaVu Sans, DejaVu Sans Condensed and
# Liberation Sans (platform/WindowsFonts.cpp), and the player opens libmatio at its first MAT file
# (cmake/QxMatio.cmake).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2, ${QX_MATIO_PACKAGE}")
include(CPack)
