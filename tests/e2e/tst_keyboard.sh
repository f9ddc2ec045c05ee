#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Pobbin used from the keyboard alone under a real X server and window manager: no mouse moves
# and no clicks, so the focus is wherever the keys and the window manager have put it.
#
#   tst_keyboard.sh PATH-TO-POBBIN      (run inside tests/e2e/x11-session)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

mapfile -t replies <"$(dirname "$0")/../replies.txt"

# Reads the field with keys only, from the button and back to it: the given key moves to the
# field, the other key back.
read_field_by_keys()
{
    copied_text "$3" xdotool key --clearmodifiers "$1" ctrl+a ctrl+c "$2"
}

start_pobbin "$1"
wait_active "$main" || fail "the main window is not active at start"

# Space, Return and keypad Enter each press the focused button, once a key press. The field is
# read through Tab and back through Shift+Tab, or the other way round: either key moves between
# the two controls, and only the button's focus lets the next key be a press rather than one
# typed into the field.
press_keys=(space Return KP_Enter)
for press in $(seq 11); do
    key=${press_keys[press % 3]}
    xdotool key "$key"
    reply=${replies[press - 1]}
    if ((press % 2)); then
        keys=(Tab shift+Tab)
    else
        keys=(shift+Tab Tab)
    fi
    expect_eq "reply $press, by $key, read through ${keys[0]}" "$reply" \
        "$(read_field_by_keys "${keys[@]}" "$reply")"
done

# The letter holds the focus on OK, which takes the same keys, and Escape puts the letter away
# as OK does. Then the main window has the focus back, on its button, and the next key is the
# next press, which shows the same letter again.
letter=""
for keys in "Return Escape" "KP_Enter space" "space Return" "Return KP_Enter"; do
    read -r show hide <<<"$keys"
    xdotool key "$show"
    if [ -z "$letter" ]; then
        letter=$(xdotool search --all --sync --onlyvisible --pid "$pobbin" --name '^Complaint Letter$')
    fi
    wait_map_state "$letter" IsViewable || fail "$show did not show the letter"
    wait_active "$letter" || fail "the letter is not active once shown by $show"

    xdotool key "$hide"
    wait_map_state "$letter" IsUnMapped || fail "$hide did not put the letter away"
    wait_active "$main" || fail "the main window is not active after $hide"
    expect_eq "field after the letter put away by $hide" "" "$(read_field_by_keys Tab shift+Tab "")"
done
expect_eq "letter windows after the keyboard presses" "$letter" \
    "$(xdotool search --all --pid "$pobbin" --name '^Complaint Letter$')"

# The window manager's key closes the main window, and with it the program.
xdotool key --clearmodifiers alt+F4
expect_exit "$pobbin"

[ "$failures" -eq 0 ]
