# Debian packages the project needs, in one place. Sourced by ./run and ./test.
RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libjpeg62-turbo-dev libmuparser-dev libsoxr-dev libsndfile1-dev libmatio-dev libhdf5-dev zlib1g-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation2)
# desktop-file-utils and appstream validate the installed desktop files; dpkg-dev (dpkg-shlibdeps)
# and file let CPack work out the Debian package's dependencies from the binaries. dbus,
# at-spi2-core and python3-pyatspi carry the accessibility bus and its reader for the tests of what a
# screen reader sees. libxcb-damage0-dev lets the start-up benchmark see a program's first paint;
# python3-scipy and python3-soundfile are the references the resampling benchmarks and tests compare with;
# python3-h5py writes MAT v7.3 files as the scientific Python stack does, for the export corpus and
# the MAT reader's tests.
TEST_PACKAGES=(xvfb xauth xdotool x11-utils openbox icewm weston xwayland qt6-wayland sox unrtf python3-numpy imagemagick clang
               desktop-file-utils appstream dpkg-dev file dbus at-spi2-core python3-pyatspi libxcb-damage0-dev
               python3-scipy python3-soundfile python3-h5py)

# Installs whichever of the given packages are missing (apt-get update once, then install).
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
