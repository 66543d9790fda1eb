# Where an install puts things, and the names the desktop knows both programs by. The package
# (CPack, see QxPackage.cmake) holds the same tree under /usr.
include(GNUInstallDirs)

# Reverse-domain names: desktop entry, icon and AppStream component of each program.
set(QX_SETTINGS_ID net.qx4016.settings)
set(QX_PLAYER_ID net.qx4016.ondula)

# The virtual board lives in a folder of its own, outside the system's library path, so that it
# never shadows another program's board library; the player finds it through its run path.
set(QX_PRIVATE_LIBDIR lib/qx4016)
set(QX_EXAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/qx4016/examples)

set(QX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QX_ICON_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)

set(QX_HOMEPAGE "https://qx4016.example.org" CACHE STRING "The project's home page, named in the AppStream metadata")
set(QX_SCREENSHOT_URL "${QX_HOMEPAGE}/docs" CACHE STRING "Where the AppStream metadata finds the pictures of docs/")
set(QX_PACKAGE_CONTACT "QX-4016 maintainers <maintainers@qx4016.example.org>" CACHE STRING "The package's maintainer")
