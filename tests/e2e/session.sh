# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# What the session scripts share: a private runtime directory that goes, with everything the
# session started, when the session ends; a wait for each server to come up; and the buses a
# desktop session starts. Sourced by x11-session and wayland-session.

work=$(mktemp -d)
stop_session()
{
    local pids
    pids=$(jobs -p)
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop_session EXIT
# Sockets of the session's own servers go here, out of the way of any other session.
export XDG_RUNTIME_DIR="$work"

# Polls COMMAND for up to ten seconds until it succeeds; if it never does, shows the server's log
# and ends the session.
#
#   wait_started WHAT LOG COMMAND [ARG...]
wait_started()
{
    local what=$1 log=$2
    shift 2
    for _ in $(seq 200); do
        "$@" 2>/dev/null && return 0
        sleep 0.05
    done
    cat "$log" >&2
    echo "$what did not start" >&2
    exit 1
}

a11y_bus_up()
{
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true
}

# The session bus, and on it the accessibility bus through which screen readers and other
# assistive tools reach the program.
start_buses()
{
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" \
        >"$work/dbus.log" 2>&1 &
    wait_started "the session bus" "$work/dbus.log" test -s "$work/bus"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS

    # Programs find the accessibility bus through the session bus. Its address is not exported:
    # Qt 6.4, given AT_SPI_BUS_ADDRESS, joins the bus but never registers on it.
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
    wait_started "the accessibility bus" "$work/at-spi.log" a11y_bus_up
}
