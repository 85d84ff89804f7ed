#!/usr/bin/env python3
"""Draws the widget tests' pictures: flat colours whose pixels tell the tests which picture a
widget painted. Committed; run again after changing them."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from make_placeholders import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def flat(colour, alpha=255):
    return lambda x, y: (*colour, alpha)


def picture(name, size, pixel):
    write_png(os.path.join(HERE, name), *size, pixel)


RED, GREEN, BLUE, YELLOW, GREY = (220, 40, 40), (40, 180, 60), (40, 80, 220), (240, 200, 20), (128, 128, 128)

picture("test/face.png", (24, 16), flat(RED))
picture("test/face_hover.png", (24, 16), flat(GREEN))
picture("test/face_pressed.png", (24, 16), flat(BLUE))
picture("test/face_special.png", (24, 16), flat(YELLOW))
picture("test/close.png", (30, 20), flat(RED))
picture("test/close_hover.png", (30, 20), flat(GREEN))
picture("test/close_pressed.png", (30, 20), flat(BLUE))
picture("test/square32.png", (32, 32), flat(GREY))
picture("test/frame.png", (32, 32), lambda x, y: (*YELLOW, 255 if min(x, y, 31 - x, 31 - y) < 2 else 0))
# A round picture: opaque inside a circle, transparent outside, for masks.
picture("test/disc.png", (20, 20), lambda x, y: (*RED, 255 if (x - 9.5) ** 2 + (y - 9.5) ** 2 <= 81 else 0))
