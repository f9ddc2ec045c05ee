#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Pobbin on scaled screens, scaled by Qt's QT_SCALE_FACTOR or by the screen's own Xft.dpi: both
# windows keep their layout in logical pixels, so on the screen they are that many times larger,
# and the window icon is made from the largest image that fits rather than a small one blown up.
#
#   tst_highdpi.sh PATH-TO-POBBIN      (run inside tests/e2e/x11-session)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The window's icon images as the window manager gets them, one a line: width, height, pixels.
icon_images()
{
    xprop -id "$1" -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON | cut -d' ' -f2- | tr -d ',' \
        | awk '{ for (i = 1; i < NF && $i > 0; i += 2 + $i * $(i + 1)) {
                     line = $i "x" $(i + 1)
                     for (j = i + 2; j < i + 2 + $i * $(i + 1); j++) line = line " " $j
                     print line } }'
}

# How the screen is scaled | main window's and letter's client areas | icon sizes | images
cases=(
    "QT_SCALE_FACTOR=1.5|254 374 410 50|144 321 662 542|24x24 32x32|2"
    "QT_SCALE_FACTOR=2|338 498 546 66|192 428 882 722|32x32 32x32|1"
    "Xft.dpi=144|254 374 410 50|144 321 662 542|24x24 32x32|2"
    "Xft.dpi=192|338 498 546 66|192 428 882 722|32x32 32x32|1"
)
for row in "${cases[@]}"; do
    IFS='|' read -r how main_area letter_area sizes images <<<"$row"
    if [[ "$how" == Xft.dpi=* ]]; then
        # Where Qt reads the screen's own density, as a desktop's settings leave it.
        xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	${how#*=}
"
        start_pobbin "$1"
    else
        start_pobbin env "$how" "$1"
    fi

    expect_eq "$how: main window on the screen" "$main_area" "$(client_geometry "$main")"
    icons=$(icon_images "$main")
    expect_eq "$how: icon sizes" "$sizes" "$(cut -d' ' -f1 <<<"$icons" | xargs)"
    # At twice the density the 16-pixel image is made from the 32-pixel one, not blown up.
    expect_eq "$how: different icon images" "$images" "$(sort -u <<<"$icons" | wc -l)"

    for _ in $(seq 12); do
        xdotool key space
    done
    letter=$(xdotool search --all --sync --onlyvisible --pid "$pobbin" --name '^Complaint Letter$')
    wait_map_state "$letter" IsViewable
    expect_eq "$how: letter on the screen" "$letter_area" "$(client_geometry "$letter")"

    kill "$pobbin"
    wait "$pobbin" || true
    xprop -root -remove RESOURCE_MANAGER
done

[ "$failures" -eq 0 ]
