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

# Both windows have one size, and say so: the window manager offers no resizing and no
# maximising, and refuses a request to maximise, but either window can still be minimised and
# closed.
for window in "$main" "$letter"; do
    size=$(client_geometry "$window" | cut -d ' ' -f 3,4)
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    expect_eq "window $window's smallest and largest size" "${size/ / by } ${size/ / by }" \
        "$(sed -n 's/.*program specified \(minimum\|maximum\) size: //p' <<<"$hints" | paste -sd ' ')"
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    for action in MINIMIZE CLOSE; do
        grep -q "_NET_WM_ACTION_$action" <<<"$actions" || fail "window $window cannot be ${action,,}d"
    done
    for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
        ! grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "window $window offers $action"
    done
    before=$(client_geometry "$window")
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    # A window manager that maximised would have done so before a second request is answered.
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    sleep 0.5
    expect_eq "window $window after a request to maximise" "$before" "$(client_geometry "$window")"
done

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

# However the user has put the letter away, the next press brings it back in front and active,
# where the user had put it, and still only the one.
place=$(client_geometry "$letter")
for away in minimised behind closed; do
    case $away in
        minimised)
            xdotool windowminimize "$letter"
            wait_wm_state "$letter" Iconic || fail "the letter did not minimise"
            ;;
        behind)
            xdotool windowactivate --sync "$main"
            wait_active "$main" || fail "the main window did not come in front of the letter"
            ;;
        closed)
            xdotool windowactivate --sync "$letter" key --clearmodifiers alt+F4
            wait_until_prints "" visible_windows_named "$pobbin" "Complaint Letter" \
                || fail "the window manager's key did not close the letter"
            ;;
    esac
    click_at "$main" 40 16
    # Closed through its frame, the letter is shown again in a new X window of its own.
    for _ in $(seq 100); do
        letter=$(visible_windows_named "$pobbin" "Complaint Letter")
        [ -n "$letter" ] && break
        sleep 0.05
    done
    [ -n "$letter" ] || { fail "the letter $away did not come back"; break; }
    wait_wm_state "$letter" Normal || fail "the letter $away stays $(wm_state "$letter")"
    wait_active "$letter" || fail "the letter $away is not active once shown again"
    expect_eq "letter $away, then shown: its state" "Normal " \
        "$(wm_state "$letter") $(net_wm_state "$letter" | grep -o '_NET_WM_STATE_HIDDEN')"
    expect_eq "letter $away, then shown: on top" "$letter" "$(topmost_window)"
    expect_eq "letter $away, then shown: in its place" "$place" "$(client_geometry "$letter")"
    expect_eq "letter $away, then shown: windows" 1 \
        "$(visible_windows_named "$pobbin" "Complaint Letter" | wc -l)"
done

# Closing the main window ends the program, letter and all.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
expect_exit "$pobbin"

[ "$failures" -eq 0 ]
