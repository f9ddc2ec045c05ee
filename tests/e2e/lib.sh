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
    xwininfo -id "$1" | awk '/Map State/ { print $NF }'
}

# Waits until a window's map state is the one given, for up to five seconds.
wait_map_state()
{
    local window=$1 state=$2
    for _ in $(seq 100); do
        [ "$(map_state "$window")" == "$state" ] && return 0
        sleep 0.05
    done
    return 1
}

# The visible top-level windows of a process with the given title.
visible_windows_named()
{
    xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null || true
}

# Clicks at a point of a window's client area.
click_at()
{
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Reads a text field as a user would: click into it, select all and copy, then read the
# clipboard. A field with nothing to copy leaves the clipboard as it was, so the clipboard is
# first given a marker that stands for the empty text.
read_field()
{
    local window=$1 x=$2 y=$3 expected=$4 marker="<nothing copied $RANDOM>" text
    printf "%s" "$marker" | xclip -selection clipboard >/dev/null 2>&1
    click_at "$window" "$x" "$y"
    xdotool key --clearmodifiers ctrl+a ctrl+c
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
