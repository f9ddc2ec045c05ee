#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Pobbin under a real X server and window manager, pressed with the mouse and the keyboard and
# read back as a user sees it.
#
#   tst_x11.sh PATH-TO-POBBIN      (run inside tests/e2e/x11-session)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

mapfile -t replies <"$(dirname "$0")/../replies.txt"

start_pobbin "$1"

expect_eq "main window's client area on the screen" "169 249 273 33" "$(client_geometry "$main")"
# A blank title bar: neither Qt nor the window manager may put a name there.
expect_eq "main window's title" '_NET_WM_NAME = " "' "$(xprop -id "$main" -notype _NET_WM_NAME)"

# The button holds the focus from the start: Space is the first press.
xdotool key space
expect_eq "reply 1, by Space" "${replies[0]}" "$(read_field "$main" 150 16 "${replies[0]}")"

for press in $(seq 2 11); do
    click_at "$main" 40 16
    reply=${replies[press - 1]}
    expect_eq "reply $press, by mouse" "$reply" "$(read_field "$main" 150 16 "$reply")"
done

# Text the user types is erased by the next press.
click_at "$main" 150 16
xdotool type "typed by the user"
click_at "$main" 40 16
letter=$(xdotool search --all --sync --onlyvisible --pid "$pobbin" --name '^Complaint Letter$')
wait_map_state "$letter" IsViewable
expect_eq "letter windows after the twelfth press" 1 "$(visible_windows_named "$pobbin" "Complaint Letter" | wc -l)"
expect_eq "letter's client area on the screen" "96 214 441 361" "$(client_geometry "$letter")"

# The letter covers the main window; OK, along its bottom edge, hides it.
click_at "$letter" 220 344
wait_map_state "$letter" IsUnMapped || fail "OK did not hide the letter"
expect_eq "field after the letter press" "" "$(read_field "$main" 150 16 "")"

# The next press shows the very same letter again.
click_at "$main" 40 16
wait_map_state "$letter" IsViewable || fail "the thirteenth press did not show the letter"
expect_eq "letter windows after the thirteenth press" "$letter" "$(visible_windows_named "$pobbin" "Complaint Letter")"

# With the letter moved aside, more presses still leave exactly one letter.
xdotool windowmove "$letter" 700 500
for _ in $(seq 5); do
    click_at "$main" 40 16
done
expect_eq "letter windows after many presses" "$letter" "$(visible_windows_named "$pobbin" "Complaint Letter")"
expect_eq "field after many letter presses" "" "$(read_field "$main" 150 16 "")"

# Closing the main window ends the program, letter and all.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
expect_exit "$pobbin"

[ "$failures" -eq 0 ]
