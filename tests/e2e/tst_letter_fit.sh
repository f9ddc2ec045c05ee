#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# The letter on a desktop that has neither "MS Sans Serif" nor FreeSans, as the font setup given
# through FONTCONFIG_FILE has it: set in the desktop's sans serif, it must show every word.
#
# Nothing of a label's text may be cut off at the bottom of its box. To see that from outside,
# Pobbin runs once as it is and once for each label with a style sheet that lets that label run
# on below its box and draws the rest of the letter invisibly. Below its box the label must then
# draw nothing, and within its box exactly what the letter as shown has there.
#
#   tst_letter_fit.sh PATH-TO-POBBIN      (run inside tests/e2e/x11-session)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

for family in "MS Sans Serif" FreeSans; do
    [ -z "$(fc-list "$family")" ] || { echo "this font setup has $family" >&2; exit 1; }
done

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

# Brings the letter up and saves its client area as NAME.png, once it is drawn: when it shows
# something, and a second shot is the same.
#
#   letter_shot NAME [POBBIN-ARG...]
letter_shot()
{
    local name=$1 shot=$shots/$1.png
    shift
    start_pobbin "$program" "$@"
    wait_active "$main" || fail "$name: the main window did not get the focus"
    for _ in $(seq 12); do
        xdotool key space
    done
    letter=$(xdotool search --all --sync --onlyvisible --pid "$pobbin" --name '^Complaint Letter$')
    wait_map_state "$letter" IsViewable
    import -window "$letter" "$shot"
    for _ in $(seq 100); do
        import -window "$letter" "$shots/again.png"
        if [ "$(colours "$shot")" -gt 1 ] && same "$shot" "$shots/again.png" >/dev/null; then
            break
        fi
        mv "$shots/again.png" "$shot"
        sleep 0.05
    done
    kill "$pobbin"
    wait "$pobbin" || true
}

# How many colours an image, or a part of it ("FILE[WxH+X+Y]"), holds: 1 where it is blank.
colours()
{
    convert "$1" -format %k info:
}

# Prints how many pixels differ between two images, or parts of them; succeeds if none do.
same()
{
    compare -metric AE "$1" "$2" null: 2>&1
}

program=$1
letter_shot shown

# Label | its box in the letter's client area, less what OK covers | below it to the window's
# bottom | the rest of the letter
cases=(
    "Label1|433x145+0+0|433x216+0+145|#Label2, #Command1"
    "Label2|433x168+0+160|433x33+0+328|#Label1, #Command1"
)
for row in "${cases[@]}"; do
    IFS='|' read -r label box below rest <<<"$row"
    printf '#%s { min-height: 1000px; }\n' "$label" >"$shots/$label.qss"
    printf '%s { color: transparent; background: transparent; border: none; }\n' "$rest" \
        >>"$shots/$label.qss"
    letter_shot "$label" -stylesheet "$shots/$label.qss"

    [ "$(colours "$shots/shown.png[$box]")" -gt 1 ] || fail "$label: no text in its box"
    expect_eq "$label: colours below its box, let run on" 1 "$(colours "$shots/$label.png[$below]")"
    expect_eq "$label: pixels in its box that differ from the letter let run on" 0 \
        "$(same "$shots/shown.png[$box]" "$shots/$label.png[$box]" || true)"
done

[ "$failures" -eq 0 ]
