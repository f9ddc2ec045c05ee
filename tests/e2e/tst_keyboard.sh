#!/usr/bin/env bash
# Pobbin used from the keyboard alone under a real X server and window manager: no mouse moves
# and no clicks, so the focus is wherever the keys and the window manager have put it.
#
#   tst_keyboard.sh PATH-TO-POBBIN      (run inside tests/e2e/x11-session)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

replies=(
    "Thanks!"
    "hello"
    "ok you need to stop that now"
    "can't you hear me you idiot?"
    "somebody stop this guy!!!"
    "are you deaf"
    "I said please, what is wrong with you"
    "ok I heard you"
    "Don't you understand stop fool"
    "OK i give up"
    "THIS IS THE LAST WARNING STOP"
)

# Waits until the window manager has made the window the active one and given it the X focus.
wait_active()
{
    for _ in $(seq 100); do
        [ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ] \
            && [ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# Reads the field with keys only, from the button and back to it: the given key moves to the
# field, the other key back. Copying nothing leaves the clipboard as it was, so it first holds
# a marker that stands for the empty text.
read_field_by_keys()
{
    local there=$1 back=$2 expected=$3 marker="<nothing copied $RANDOM>" text
    printf "%s" "$marker" | xclip -selection clipboard >/dev/null 2>&1
    xdotool key --clearmodifiers "$there" ctrl+a ctrl+c "$back"
    for _ in $(seq 40); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$text" == "$marker" ] && text=""
        [ "$text" == "$expected" ] && [ -n "$expected" ] && break
        sleep 0.05
    done
    printf '%s' "$text"
}

"$1" &
pobbin=$!
main=$(xdotool search --sync --onlyvisible --pid "$pobbin" | head -n 1)
wait_map_state "$main" IsViewable
wait_active "$main" || fail "the main window is not active at start"

# Space presses the focused button. The field is read through Tab and back through Shift+Tab,
# or the other way round: either key moves between the two controls, and only the button's
# focus lets the next Space be a press rather than a space typed into the field.
for press in $(seq 11); do
    xdotool key space
    reply=${replies[press - 1]}
    if ((press % 2)); then
        keys=(Tab shift+Tab)
    else
        keys=(shift+Tab Tab)
    fi
    expect_eq "reply $press, read through ${keys[0]}" "$reply" \
        "$(read_field_by_keys "${keys[@]}" "$reply")"
done

xdotool key space
letter=$(xdotool search --all --sync --onlyvisible --pid "$pobbin" --name '^Complaint Letter$')
wait_map_state "$letter" IsViewable
wait_active "$letter" || fail "the letter is not active once shown"

for letter_press in 1 2; do
    # The letter holds the focus on OK, so Space hides it; then the main window has the focus
    # back, on its button, and the next Space is the next press.
    xdotool key space
    wait_map_state "$letter" IsUnMapped || fail "Space did not hide letter $letter_press"
    wait_active "$main" || fail "the main window is not active after letter $letter_press"
    expect_eq "field after letter $letter_press" "" "$(read_field_by_keys Tab shift+Tab "")"
    xdotool key space
    wait_map_state "$letter" IsViewable || fail "Space did not show the letter again"
    wait_active "$letter" || fail "the letter is not active once shown again"
done
expect_eq "letter windows after the keyboard presses" "$letter" \
    "$(visible_windows_named "$pobbin" "Complaint Letter")"

# The window manager's key closes the main window, and with it the program.
xdotool key space
wait_active "$main" || fail "the main window is not active before closing"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do
    kill -0 "$pobbin" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pobbin" 2>/dev/null; then
    fail "Pobbin still runs after alt+F4"
    kill "$pobbin"
fi
wait "$pobbin" && status=0 || status=$?
expect_eq "exit status" 0 "$status"

[ "$failures" -eq 0 ]
