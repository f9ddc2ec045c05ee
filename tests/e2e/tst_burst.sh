#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Pobbin under a flood of clicks: 2,000 clicks on its button as fast as the X server takes them,
# once the letter is up. Every press past the eleventh is a letter press, so afterwards there is
# one letter and the field is empty.
#
#   tst_burst.sh PATH-TO-POBBIN      (run inside tests/e2e/x11-session)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Clicks the main button COUNT times in one xdotool run, with no wait between the clicks.
burst()
{
    local args=() i
    for ((i = 0; i < $1; i++)); do
        args+=(mousedown 1 mouseup 1)
    done
    xdotool mousemove --window "$main" 40 16 "${args[@]}"
}

# Waits up to ten seconds for the letter to be shown, and prints its window.
wait_letter()
{
    local letter
    for _ in $(seq 200); do
        letter=$(visible_windows_named "$pobbin" "Complaint Letter")
        [ -n "$letter" ] && { echo "$letter"; return 0; }
        sleep 0.05
    done
    return 1
}

start_pobbin "$1"
wait_active "$main" || fail "the main window did not get the focus"

# The twelfth press brings the letter up over the button. It is moved aside, as a user would,
# so that the burst reaches the button. Those first presses come one at a time: a button of Qt's
# may miss the first of back-to-back clicks that arrive just after the pointer has jumped onto it.
for _ in $(seq 12); do
    click_at "$main" 40 16
done
letter=$(wait_letter) || { fail "no letter after twelve presses"; exit 1; }
xdotool windowmove --sync "$letter" 700 500
burst 2000

# The presses are all answered once Pobbin goes idle. What it is still to do would keep it busy.
busy_time()
{
    awk '{ print $14 + $15 }' "/proc/$pobbin/stat"
}
for _ in $(seq 120); do
    before=$(busy_time)
    sleep 0.5
    [ "$(busy_time)" == "$before" ] && break
done

# Text typed into an empty field is all the field then holds.
click_at "$main" 150 16
wait_active "$main" || fail "the main window did not get the focus"
xdotool type "done"
expect_eq "field after the burst, then typing" "done" "$(read_field "$main" 150 16 "done")"
kill -0 "$pobbin" 2>/dev/null || fail "Pobbin ended during the burst"
expect_eq "letter windows after the burst" "$letter" \
    "$(xdotool search --all --pid "$pobbin" --name '^Complaint Letter$' 2>/dev/null || true)"
expect_eq "visible letter windows after the burst" "$letter" \
    "$(visible_windows_named "$pobbin" "Complaint Letter")"

# And it still ends as it should.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
expect_exit "$pobbin"
((failures == 0))
