#!/usr/bin/env python3
"""Draws the main-window library's placeholder pictures (our own artwork, simple shapes).

Run from anywhere; writes next to this script. The pictures are committed, so the build does
not run this; run it again after changing a drawing. The drawing helpers are the common
widget library's.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "kitvel", "resources"))
from make_placeholders import coverage, write_png  # noqa: E402


def out(path, width, height, pixel):
    write_png(os.path.join(HERE, path), width, height, pixel)


def disc(colour, size, ring=None):
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5

    def pixel(x, y):
        d = r - math.hypot(x - c, y - c)
        a = coverage(d)
        if ring and d < 2.0:
            return (*ring, 255 * a)
        return (*colour, 255 * a)
    return pixel


def gradient(top, bottom, height):
    def pixel(x, y):
        t = y / max(1, height - 1)
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (255,)
    return pixel


def cross(colour, size):
    def pixel(x, y):
        d = min(abs((x - y)), abs((x + y) - (size - 1))) / math.sqrt(2)
        inside = 2 <= x <= size - 3 and 2 <= y <= size - 3
        return (*colour, 255 * coverage(1.0 - d) if inside else 0)
    return pixel


def head(x, y, size=96):
    c = size / 2.0
    bg = (190, 196, 202)
    if math.hypot(x - c, y - size * 0.38) < size * 0.18:
        return (255, 255, 255, 255)
    if y > size * 0.62 and abs(x - c) < (y - size * 0.55) * 0.9 + size * 0.12:
        return (255, 255, 255, 255)
    return (*bg, 255)


def arrow(colour):
    def pixel(x, y):
        return (*colour, 255 if x <= 4 - abs(y - 4) else 0)
    return pixel


def button(fill, border):
    def pixel(x, y):
        edge = x == 0 or y == 0 or x == 79 or y == 23
        return (*(border if edge else fill), 255)
    return pixel


def app_tile(colour):
    """A rounded square with a white disc, above an empty caption strip."""
    def pixel(x, y):
        if y >= 64:
            return (0, 0, 0, 0)
        inside = coverage(min(x, 71 - x, y, 63 - y) + 0.5)
        if math.hypot(x - 35.5, y - 31.5) < 14:
            return (255, 255, 255, 255 * inside)
        return (*colour, 255 * inside)
    return pixel


def title_button(kind, colour, shade):
    """A glyph on a background that darkens with the state."""
    def pixel(x, y):
        cx, cy = x - 12.5, y - 11.5
        if kind == "close":
            on = abs(abs(cx) - abs(cy)) < 1.0 and abs(cx) < 5
        elif kind == "min":
            on = abs(cy - 3) < 1.0 and abs(cx) < 5
        else:
            on = abs(math.hypot(cx, cy) - 5) < 1.0
        if on:
            return (*colour, 255)
        return (0, 0, 0, shade)
    return pixel


def bubble(fill, border, mirrored):
    """A chat bubble frame, 72 x 36: a rounded body with a small tail at the top of its outer side."""
    def pixel(x, y):
        if mirrored:
            x = 71 - x
        # Body from x 0 to 63 with 8-pixel corners; the tail reaches x 71 at y 14.
        qx, qy = max(abs(x - 31.5) - 24.0, 0), max(abs(y - 17.5) - 10.0, 0)
        d = 8.0 - math.hypot(qx, qy)
        tail = -1e9
        if 60 <= x <= 71 and 10 <= y <= 22:
            t = (x - 60) / 11.0
            tail = min(y - (10 + 4 * t), (22 - 8 * t) - y)
        inside = max(d, tail)
        a = coverage(inside)
        colour = border if inside < 1.0 else fill
        return (*colour, 255 * a)
    return pixel


def play_symbol(x, y):
    c = 8.5
    d = 8.5 - math.hypot(x - c, y - c)
    if d < 0:
        return (0, 0, 0, 0)
    inside_triangle = 6 <= x <= 13 and abs(y - c) <= (13 - x) * 0.6
    colour = (255, 255, 255) if inside_triangle else (55, 160, 232)
    return (*colour, 255 * coverage(d))


def main():
    states = {"icon_onLine.png": (76, 196, 70), "icon_hide.png": (150, 150, 150), "icon_leave.png": (245, 180, 40),
              "icon_busy.png": (225, 70, 60), "icon_game.png": (80, 140, 230)}
    for name, colour in states.items():
        out("loginWindow/" + name, 16, 16, disc(colour, 16, ring=(255, 255, 255)))
        out("menu/" + name, 16, 16, disc(colour, 16))
    out("loginWindow/bg_login.png", 350, 484, gradient((55, 160, 232), (231, 239, 239), 484))
    out("loginWindow/bg_icon_hov.png", 20, 20, disc((255, 255, 255), 20))
    out("loginWindow/icon_clear_nor.png", 14, 14, cross((160, 160, 160), 14))
    out("loginWindow/icon_clear_hov.png", 14, 14, cross((225, 70, 60), 14))
    out("login/pic_head.png", 96, 96, head)
    out("loginWindow/btn_history.png", 14, 8, lambda x, y: (138, 150, 160, 255 if abs(x - 6.5) <= 6.5 - y * 0.9 else 0))
    out("trayPic/icon_offline.png", 16, 16, disc((150, 150, 150), 16))
    out("menu/icon_safe_nor.png", 16, 16, disc((76, 196, 70), 16))
    out("menu/icon_help_nor.png", 16, 16, disc((55, 160, 232), 16))
    out("menu/icon_update_nor.png", 16, 16, disc((245, 180, 40), 16))
    out("menu/icon_exit_nor.png", 16, 16, disc((225, 70, 60), 16))
    out("menu/icon_arrows_nor.png", 5, 9, arrow((150, 150, 150)))
    out("menu/icon_arrows_hov.png", 5, 9, arrow((255, 255, 255)))
    for name, colour in {"icon_services_nor.png": (55, 160, 232), "icon_viper_nor.png": (245, 180, 40),
                         "icon_creat_nor.png": (76, 196, 70), "icon_changePW_nor.png": (150, 110, 200),
                         "icon_switch_nor.png": (80, 140, 230)}.items():
        out("menu/" + name, 16, 16, disc(colour, 16))
    tiles = {"icon_live_nor.png": (225, 90, 90), "icon_charts_nor.png": (245, 180, 40),
             "icon_myvy_nor.png": (55, 160, 232), "icon_gamecenter_nor.png": (76, 196, 70),
             "icon_paycenter_nor.png": (150, 110, 200), "icon_vyvideo_nor.png": (80, 190, 190)}
    for name, colour in tiles.items():
        out("mainbody/" + name, 72, 82, app_tile(colour))
    for name, colour in {"skin": (255, 255, 255), "min": (255, 255, 255), "close": (255, 255, 255)}.items():
        out("Button/%s.png" % name, 26, 24, title_button(name, colour, 0))
        out("Button/%s_hover.png" % name, 26, 24, title_button(name, colour, 60))
        out("Button/%s_pressed.png" % name, 26, 24, title_button(name, colour, 110))
    out("Button/Vy.png", 32, 32, disc((55, 160, 232), 32, ring=(255, 255, 255)))
    out("about/btn_mainmenu_hov.png", 18, 18, disc((255, 255, 255), 18))
    out("about/pic_about.png", 380, 76, gradient((96, 186, 240), (55, 160, 232), 76))
    out("about/btn_close_nor.png", 30, 30, cross((255, 255, 255), 30))
    out("about/btn_close_hov.png", 30, 30, cross((225, 70, 60), 30))
    out("about/btn_function80_nor.png", 80, 24, button((55, 160, 232), (40, 130, 200)))
    out("about/btn_function80_hov.png", 80, 24, button((96, 186, 240), (40, 130, 200)))
    out("chathtml/bubbleSelf.png", 72, 36, bubble((206, 231, 252), (150, 190, 230), False))
    out("chathtml/bubbleOther.png", 72, 36, bubble((255, 255, 255), (205, 205, 205), True))
    out("chathtml/icon_voicePlay.png", 18, 18, play_symbol)
    out("chatWindow/icon_record.png", 16, 16, disc((225, 70, 60), 16, ring=(255, 255, 255)))


if __name__ == "__main__":
    main()
