# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Helpers for driving Pobbin from outside under X11, the way a person does: xdotool for the mouse
# and keyboard, xwininfo for what is on the screen, the clipboard for what the field says.

failures=0

fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_eq()
{
    local what=$1 expected=$2 actual=$3
    if [ "$expected" == "$actual" ]; then
        echo "ok: $what"
    else
        fail "$what: expected '$expected', got '$actual'"
    fi
}

# Prints "x y width height" of a window's client area on the screen.
client_geometry()
{
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

map_state()
{
    xwininfo -id "$1" 2>/dev/null | awk '/Map State/ { print $NF }'
}

# Waits up to five seconds until COMMAND prints VALUE.
#
#   wait_until_prints VALUE COMMAND [ARG...]
wait_until_prints()
{
    local value=$1
    shift
    for _ in $(seq 100); do
        [ "$("$@")" == "$value" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits until a window's map state is the one given.
wait_map_state()
{
    wait_until_prints "$2" map_state "$1"
}

# The visible top-level windows of a process with the given title.
visible_windows_named()
{
    xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null || true
}

# The window manager's own view of a window, whatever the program thinks of it: WM_STATE's
# Normal, Iconic or Withdrawn, and the _NET_WM_STATE atoms it has set.
wm_state()
{
    xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state/ { print $NF }'
}

net_wm_state()
{
    xprop -id "$1" -notype _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE = //p'
}

wait_wm_state()
{
    wait_until_prints "$2" wm_state "$1"
}

# The top-level window at the top of the window manager's stacking order.
topmost_window()
{
    printf '%d\n' "$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')"
}

# Clicks at a point of a window's client area.
click_at()
{
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Starts Pobbin and waits for its main window: sets pobbin to its process and main to the window.
start_pobbin()
{
    "$@" &
    pobbin=$!
    main=$(xdotool search --sync --onlyvisible --pid "$pobbin" | head -n 1)
    wait_map_state "$main" IsViewable
}

# Waits up to five seconds until the window manager has made the window the active one and
# given it the X focus: keys or clicks that arrive before then can be lost.
wait_active()
{
    for _ in $(seq 100); do
        [ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ] \
            && [ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# Runs COMMAND, which copies a text field's text the way a user does, and prints what reached
# the clipboard. Copying from an empty field leaves the clipboard as it was, so the clipboard
# first holds a marker that stands for the empty text.
#
#   copied_text EXPECTED COMMAND [ARG...]
copied_text()
{
    local expected=$1 marker="<nothing copied $RANDOM>" text
    shift
    printf "%s" "$marker" | xclip -selection clipboard >/dev/null 2>&1
    "$@"
    # The copy reaches the clipboard a moment after the keys: wait for the text expected, and
    # give an empty field a moment to prove it has nothing.
    for _ in $(seq 40); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$text" == "$marker" ] && text=""
        [ "$text" == "$expected" ] && [ -n "$expected" ] && break
        sleep 0.05
    done
    printf '%s' "$text"
}

copy_field_at()
{
    click_at "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a ctrl+c
}

# Reads a text field as a user would: click into it, select all and copy.
#
#   read_field WINDOW X Y EXPECTED
read_field()
{
    copied_text "$4" copy_field_at "$1" "$2" "$3"
}

# Once the main window has been told to close, the program must end, and end well.
expect_exit()
{
    local pobbin=$1 status
    for _ in $(seq 100); do
        kill -0 "$pobbin" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pobbin" 2>/dev/null; then
        fail "Pobbin still runs after its main window was closed"
        kill "$pobbin"
    fi
    wait "$pobbin" && status=0 || status=$?
    expect_eq "exit status" 0 "$status"
}
