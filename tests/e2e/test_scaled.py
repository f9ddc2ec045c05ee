# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Scaled screens and fonts: Pobbin's windows on screens scaled by Qt or by the screen's own
density, and the letter set in a font other than the one it was laid out for."""

import subprocess

import pytest
from Xlib import Xatom

from harness import allowances
from harness.design import LETTER, LETTER_LABELS, MAIN, TESTS
from harness.desktops import EACH_FAMILY
from harness.waiting import wait_until

pytestmark = pytest.mark.desktops(*EACH_FAMILY)

# A desktop that has neither "MS Sans Serif" nor FreeSans, only DejaVu.
DEJAVU_ONLY = {"FONTCONFIG_FILE": str(TESTS / "fonts" / "dejavu-only.conf")}


@pytest.mark.parametrize("setting, factor, icon_sizes, different_images", [
    pytest.param(setting, *expected, id=setting) for setting, *expected in [
        ("QT_SCALE_FACTOR=1.5", 1.5, [(24, 24), (32, 32)], 2),
        ("QT_SCALE_FACTOR=2", 2, [(32, 32), (32, 32)], 1),
        ("Xft.dpi=144", 1.5, [(24, 24), (32, 32)], 2),
        ("Xft.dpi=192", 2, [(32, 32), (32, 32)], 1),
    ]
])
def test_windows_grow_with_the_screen(desktop, screen, start_pobbin, setting, factor, icon_sizes,
                                      different_images):
    """Both windows keep their layout in logical pixels, so on the screen they are that many
    times larger, and the icon is made from the largest image that fits."""
    name, value = setting.split("=")
    if name == "Xft.dpi":
        # Where Qt reads the screen's own density, as a desktop's settings leave it.
        screen.root.change_property(screen.atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                    f"Xft.dpi:\t{value}\n".encode())
        screen.display.sync()
        pobbin = start_pobbin()
    else:
        pobbin = start_pobbin(env={name: value})

    assert screen.client_area(pobbin.main) == MAIN.scaled(factor), \
        f"with {setting} the main window is not where the design puts it, {factor} times larger"
    images = screen.icon_images(pobbin.main)
    sizes = [image[:2] for image in images]
    assert sizes == icon_sizes, f"with {setting} the main window's icons are {sizes}"
    # At twice the density the 16-pixel image is made from the 32-pixel one, not blown up.
    different = len(set(images))
    assert different == different_images, \
        f"with {setting} the main window has {different} different icon images"

    # By keys: the button has the keyboard from the start, wherever scaling puts it.
    letter = pobbin.press_and_wait_for_letter(key="space")
    place = allowances.window_manager_keeps_the_letter_on_screen(desktop, screen,
                                                                 LETTER.scaled(factor), letter)
    # The window manager may still be placing the letter as it comes up: KWin on X11 was seen to
    # have it at 0,0 a moment first.
    area = wait_until(lambda: screen.client_area(letter), until=lambda area: area == place)
    assert area == place, \
        f"with {setting} the letter is not where the design puts it, {factor} times larger"


def part(shot, rect):
    return [row[rect.left:rect.left + rect.width] for row in shot[rect.top:rect.bottom]]


def colours(pixels):
    return len({pixel for row in pixels for pixel in row})


def differing(pixels, others):
    return sum(a != b for row, again in zip(pixels, others) for a, b in zip(row, again))


def letter_shot(desktop, screen, pobbin):
    """The letter's client area as the screen shows it, once the screen shows it just as Pobbin
    has drawn it. A compositing window manager fades a new letter in over what lay there, and on
    a busy machine its screen may stand still half way: two looks alike are not enough."""
    letter = pobbin.press_and_wait_for_letter(key="space")
    whole = LETTER._replace(left=0, top=0)

    def as_drawn(seen):
        return seen is not None and (
            seen[0] == seen[1]
            or allowances.window_manager_rounds_the_bottom_corners(desktop, *seen))

    seen = wait_until(lambda: screen.drawn_and_shown(letter, whole), until=as_drawn, seconds=20)
    assert seen is not None, "the letter was never drawn"
    # Pixels by the thousand would say little: how many differ is told instead.
    assert as_drawn(seen), \
        f"the screen never showed the letter as Pobbin drew it: {differing(*seen)} pixels differ"
    # Where the window manager rounds the letter's corners off, the screen shows the rest just as
    # Pobbin drew it: what Pobbin drew is what the labels are judged by.
    return seen[0]


@pytest.mark.parametrize("label", LETTER_LABELS)
def test_letter_shows_every_word(desktop, screen, start_pobbin, tmp_path, label):
    """Nothing of a label's text may be cut off at the bottom of its box. To see that from outside,
    the label is let run on below its box, and the rest of the letter drawn invisibly: below its
    box the label must then draw nothing, and within it exactly what the letter shows."""
    for family in ("MS Sans Serif", "FreeSans"):
        listed = subprocess.run(["fc-list", family], capture_output=True, text=True, check=True,
                                env=dict(desktop.env, **DEJAVU_ONLY), timeout=30)
        assert not listed.stdout.strip(), f"the DejaVu-only font setup has {family}"

    pobbin = start_pobbin(env=DEJAVU_ONLY)
    shown = letter_shot(desktop, screen, pobbin)
    pobbin.stop()

    rest = ", ".join(f"#{name}" for name in [*LETTER_LABELS, "Command1"] if name != label)
    style = tmp_path / f"{label}.qss"
    style.write_text(f"#{label} {{ min-height: 1000px; }}\n"
                     f"{rest} {{ color: transparent; background: transparent; border: none; }}\n")
    run_on = letter_shot(desktop, screen,
                         start_pobbin("-stylesheet", str(style), env=DEJAVU_ONLY))

    box = LETTER_LABELS[label]
    # From the box's bottom down to the letter's.
    below = box._replace(height=LETTER.height - box.top).below(box.bottom)
    text_colours = colours(part(shown, box))
    assert text_colours > 1, f"{label} shows no text in the letter"
    run_on_below = colours(part(run_on, below))
    assert run_on_below == 1, \
        f"{label}'s text runs on below its box: the letter cuts off its end"
    same = part(run_on, box) == part(shown, box)
    assert same, f"{label} let run on differs from the letter in " \
                 f"{differing(part(shown, box), part(run_on, box))} pixels of its box"
