# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Shared by scripts/run and scripts/test: installs whatever Debian packages are missing, then
# configures and builds the default preset. Quiet when there is nothing to do.

# To build and run Pobbin. Qt's CMake files look for xkbcommon's headers, and say so without them.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libxkbcommon-dev fonts-freefont-ttf)
# Pobbin asks the X server itself to repeat held keys in a way that Qt tells apart.
build_packages+=(libx11-dev)
# The icons are made at build time from the drawings in resources/.
build_packages+=(imagemagick librsvg2-bin)

# To test it as a person would: a real X server and window manager, real input, the clipboard.
test_packages=(xvfb openbox xdotool xclip x11-utils dbus-x11 at-spi2-core python3-pyatspi)
# The screen reader whose speech the tests listen to, and a way to ask the window manager for what
# its own buttons do.
test_packages+=(orca wmctrl)
# A second window manager, of another family than openbox, and a Wayland compositor with Qt's
# Wayland plugin.
test_packages+=(metacity weston qt6-wayland)
# Fonts of a desktop that has neither of the letter's own.
test_packages+=(fonts-dejavu-core)

# To build the Debian package (Debian's build flags, the library dependencies), and to check it and
# the Windows resource script.
package_packages=(dpkg-dev)
package_check_packages=(desktop-file-utils appstream lintian binutils-mingw-w64-x86-64)

# To measure it: Google Benchmark, and the X extensions through which the start-up measurement
# sees windows painted and clicks them.
bench_packages=(libbenchmark-dev pkgconf libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev)

# Runs apt-get as root: directly when root already, through sudo otherwise.
apt_get()
{
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get "$@"
    else
        sudo DEBIAN_FRONTEND=noninteractive apt-get "$@"
    fi
}

install_missing()
{
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed \
            || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build_default()
{
    # Configured once; a configure that failed leaves no build.ninja, so it is tried again.
    [ -f build/default/build.ninja ] || cmake --preset default >/dev/null
    cmake --build --preset default -- --quiet
}
