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
expect_exit "$pobbin"

[ "$failures" -eq 0 ]
