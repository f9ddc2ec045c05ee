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

# To test it as a person would, on desktops of the tests' own. Every desktop's session: an X
# server with openbox's window manager, the buses, a sandbox to keep them apart from the
# person's own, and pytest with its helpers, X's Python client, the accessibility library and
# GStreamer's (which the tests import as they are collected); the screen reader whose speech and
# braille the tests read, and the clipboard through which they read the field.
session_test_packages=(xvfb openbox dbus-daemon at-spi2-core bubblewrap)
session_test_packages+=(python3-pytest python3-pytest-timeout python3-pytest-forked python3-xlib)
session_test_packages+=(python3-pyatspi python3-gst-1.0 orca xclip)
# On Linux, the window managers of two more desktop families, Wayland compositors with Qt's
# Wayland plugin, and the fonts of a desktop that has neither of the letter's own; GNOME's Wayland
# session with X11 programs: mutter's X server, and the media server through which mutter shows
# its screen, read with GStreamer.
test_packages=("${session_test_packages[@]}" metacity mutter weston qt6-wayland fontconfig)
test_packages+=(fonts-dejavu-core xwayland pipewire wireplumber gstreamer1.0-pipewire)
test_packages+=(gstreamer1.0-plugins-base)
# KDE's KWin, on X11 and as a Wayland compositor with its own XWayland, with the title bars that
# Plasma gives it.
test_packages+=(kwin-x11 kwin-wayland kwin-style-breeze)
# KWin 6's shortcut service, which Plasma's X11 session starts beside it (KWin 5's comes with it).
[ "$(. /etc/os-release && echo "${VERSION_ID:-}")" == 12 ] || test_packages+=(kglobalacceld)
# Xfce's window manager, with xfconf, through whose daemon it reads its settings and keys.
test_packages+=(xfwm4 xfconf)
# MATE's window manager, and the settings of the mouse that it reads, which MATE's settings
# daemon holds: marco ends at its start without them. MATE's theme, Menta, draws its frames.
test_packages+=(marco mate-settings-daemon-common mate-themes)
# Cinnamon's window manager and compositor.
test_packages+=(muffin)
# Cinnamon's settings daemon, whose settings' schemas muffin reads as it starts, and ends without.
test_packages+=(cinnamon-settings-daemon)

# To build the Debian package (Debian's build flags; the library dependencies, which CPack reads
# with file), and to check it, its manual page among it, and the Windows resource script, with its
# icon.
package_packages=(dpkg-dev file)
package_check_packages=(desktop-file-utils appstream lintian man-db binutils-mingw-w64-x86-64
    icoutils)

# To measure it: Google Benchmark, and the X extensions through which the start-up measurement
# sees windows painted and clicks them.
bench_packages=(libbenchmark-dev pkgconf libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev)

# To build Pobbin for Windows (scripts/windows): mingw-w64, and what makes the zip and installer.
windows_packages=(g++-mingw-w64-x86-64-posix dpkg-dev nsis icoutils python3)
# To test it: the session the tests run on, with wine and its fonts, and unzip for the zip.
windows_test_packages=("${session_test_packages[@]}" wine wine64 fonts-wine unzip)

# How many tests CTest runs at once: twice the cores. The end-to-end tests spend much of their time
# waiting on their desktops, and on 15 cores 15 at once left the cores 39 per cent idle.
tests_at_once=$((2 * $(nproc)))

# Runs apt-get as root: directly when root already, through sudo otherwise, having said so before
# sudo asks for the first time. LC_ALL set as a variable of the call reaches apt-get too.
apt_get()
{
    local call=(DEBIAN_FRONTEND=noninteractive ${LC_ALL:+LC_ALL=$LC_ALL} apt-get "$@")
    if [ "$(id -u)" -eq 0 ]; then
        env "${call[@]}"
    else
        if [ -z "${asked_sudo:-}" ]; then
            echo "Installing needs root: asking through sudo"
            asked_sudo=1
        fi
        sudo "${call[@]}"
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

# apt-get's progress as it reports it on its status descriptor, read on standard input, shown as a
# line for the download and one for the unpacking and setting up, each step of ten per cent as it is
# reached; whatever else comes is passed on to standard error, as it came.
apt_progress()
{
    # KIND:ITEM:PERCENT:MESSAGE, the item a package's name, with its architecture where it has
    # one, and the percentage with a fraction.
    local pattern='^(dl|pm)status:[^:]*(:[a-z][^:]*)?:([0-9]+)[.0-9]*:' line kind phase="" step shown
    while IFS= read -r line; do
        if ! [[ "$line" =~ $pattern ]]; then
            [ -z "$phase" ] || echo
            phase=""
            echo "$line" >&2
            continue
        fi
        kind="Unpacking and setting up:"
        [ "${BASH_REMATCH[1]}" != dl ] || kind="Downloading:"
        if [ "$kind" != "$phase" ]; then
            [ -z "$phase" ] || echo
            printf '%s' "$kind"
            phase=$kind shown=-10
        fi
        step=$((BASH_REMATCH[3] / 10 * 10))
        while ((shown < step)); do
            shown=$((shown + 10))
            printf ' %d%%' "$shown"
        done
    done
    [ -z "$phase" ] || echo
}

install_missing()
{
    local missing=() package summary log status
    for package in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed \
            || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    apt_get update -qq
    # What that comes to, in apt's own words: how many packages, how much to download, and how
    # much more of the disk they take. Asked to go ahead, apt-get --assume-no says no, and ends in 1.
    summary=$(LC_ALL=C apt_get install --assume-no --no-install-recommends "${missing[@]}") \
        || (($? == 1)) || return 1
    grep -E '^[0-9]+ upgraded|^Need to get|^After this operation' <<<"$summary" || true
    # apt's progress, as it reports it; its and dpkg's lines for each package, thousands on a new
    # machine, go to a log whose end is shown if the install fails. What apt-get and dpkg say on
    # standard error is shown as it comes. (The scripts run with pipefail.)
    log=$(mktemp)
    status=0
    apt_get install -y -q --no-install-recommends -o APT::Status-Fd=2 "${missing[@]}" \
        2>&1 >"$log" | apt_progress || status=$?
    # apt reports no step past the last package's, short of 100 per cent.
    if ((status == 0)); then
        echo "Installed."
    else
        { echo "apt-get failed; the end of what it said:"; tail -n 40 "$log"; } >&2
    fi
    rm -f "$log"
    return "$status"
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
