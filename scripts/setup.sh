# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The package lists are read by the scripts that source this file.
# shellcheck disable=SC2034

# Shared by the scripts: installs whatever Debian packages are missing, then configures and builds
# the default preset, quiet when there is nothing to do; and the Debian archives to install from.

# To build and run Pobbin. Qt's CMake files look for xkbcommon's headers, and say so without them.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libxkbcommon-dev fonts-freefont-ttf)
# Pobbin asks the X server itself to repeat held keys in a way that Qt tells apart.
build_packages+=(libx11-dev)
# The icons are made at build time from the drawings in resources/.
build_packages+=(imagemagick librsvg2-bin)

# To test it as a person would, on desktops of the tests' own: X servers and the window managers
# of three desktop families, Wayland compositors with Qt's Wayland plugin, the buses, a sandbox
# to keep them apart from the person's own, and pytest with its helpers and X's Python client.
test_packages=(xvfb openbox metacity mutter weston qt6-wayland dbus-daemon at-spi2-core bubblewrap)
test_packages+=(python3-pytest python3-pytest-timeout python3-pytest-forked python3-xlib python3-pyatspi)
# The screen reader whose speech and braille the tests read, the clipboard through which they
# read the field, and the fonts of a desktop that has neither of the letter's own.
test_packages+=(orca xclip fontconfig fonts-dejavu-core)
# GNOME's Wayland session with X11 programs: mutter's X server, and the media server through
# which mutter shows its screen, read with GStreamer.
test_packages+=(xwayland pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base)
test_packages+=(python3-gst-1.0)

# To build the Debian package (Debian's build flags; the library dependencies, which CPack reads
# with file), and to check it and the Windows resource script, with its icon.
package_packages=(dpkg-dev file)
package_check_packages=(desktop-file-utils appstream lintian binutils-mingw-w64-x86-64 icoutils)

# To measure it: Google Benchmark, and the X extensions through which the start-up measurement
# sees windows painted and clicks them.
bench_packages=(libbenchmark-dev pkgconf libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev)

# To build Pobbin for Windows (scripts/windows): mingw-w64, and what makes the zip and installer.
windows_packages=(g++-mingw-w64-x86-64-posix dpkg-dev nsis icoutils python3)
# To test it: wine and its fonts, the desktop it runs on, the tests' sandbox, and what the tests
# import and run as they are collected, the screen reader's and the media server's modules among
# them.
windows_test_packages=(wine wine64 fonts-wine xvfb openbox bubblewrap dbus-daemon at-spi2-core
    python3-pytest python3-pytest-timeout python3-pytest-forked python3-xlib python3-pyatspi
    python3-gst-1.0 orca xclip unzip)

# Runs apt-get as root: directly when root already, through sudo otherwise.
apt_get()
{
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get "$@"
    else
        sudo DEBIAN_FRONTEND=noninteractive apt-get "$@"
    fi
}

# The lines of a sources.list for SUITE, of TYPE deb or deb-src, from the Debian archives this
# machine already installs from: Debian's with its updates, and its security updates. Either
# source file may be missing.
debian_sources() # TYPE SUITE
{
    local type=$1 suite=$2 uri
    { cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true; } \
        | sed -n 's/^URIs: *//p; s/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' \
        | tr ' ' '\n' | sed 's:/*$::' | sort -u | while read -r uri; do
            case "$uri" in
            *debian) printf '%s %s %s main\n' "$type" "$uri" "$suite" \
                "$type" "$uri" "$suite-updates" ;;
            *debian-security) printf '%s %s %s-security main\n' "$type" "$uri" "$suite" ;;
            esac
        done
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

# The time that every build of one commit gives what it makes, wherever and whenever it is built,
# so that two builds of it are the same bytes: the commit's own, as Debian's builds take the
# changelog's; a SOURCE_DATE_EPOCH already set is kept. Out of a tree that is no git checkout, the
# changelog's. git is asked to read a checkout of another user too, as root is in scripts/debian.
export_source_date_epoch()
{
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -c "safe.directory=$PWD" log -1 --format=%ct 2>/dev/null) \
            || SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
    fi
    export SOURCE_DATE_EPOCH
}

build_default()
{
    # Configured once; a configure that failed leaves no build.ninja, so it is tried again.
    [ -f build/default/build.ninja ] || cmake --preset default >/dev/null
    cmake --build --preset default -- --quiet
}
