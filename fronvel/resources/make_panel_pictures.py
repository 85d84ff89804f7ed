#!/usr/bin/env python3
"""Draws the main panel's placeholder pictures (our own artwork, simple shapes) and writes
panel.qrc beside them.

Run from anywhere; writes next to this script. The pictures are committed, so the build does
not run this; run it again after changing a drawing.
"""
import importlib.util
import math
import os

# The library's own drawing helpers, loaded by path: they import the common widgets' helpers
# under the same module name.
_spec = importlib.util.spec_from_file_location(
    "fronvel_placeholders", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_placeholders.py"))
_helpers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_helpers)
HERE, cross, disc, gradient, out, title_button, coverage = (
    _helpers.HERE, _helpers.cross, _helpers.disc, _helpers.gradient, _helpers.out, _helpers.title_button,
    _helpers.coverage)

ENTRIES = []  # (prefix, alias, file)


def put(prefix, alias, path, width, height, pixel):
    out(path, width, height, pixel)
    ENTRIES.append((prefix, alias, path))


def solid(colour, alpha=255):
    return lambda x, y: (*colour, alpha)


def frame_box(width, height, fill, border, radius=3):
    def pixel(x, y):
        qx = max(abs(x - (width - 1) / 2) - ((width - 1) / 2 - radius), 0)
        qy = max(abs(y - (height - 1) / 2) - ((height - 1) / 2 - radius), 0)
        d = radius - math.hypot(qx, qy)
        if d < 0:
            return (0, 0, 0, 0)
        return (*(border if d < 1 else fill), 255 * coverage(d + 0.5))
    return pixel


def glyph_tile(colour, size, glyph):
    """A tab picture: a white glyph on transparent ground."""
    def pixel(x, y):
        cx, cy = x - size / 2, y - size / 2
        if glyph == "home":
            on = (cy > -2 and abs(cx) < 8 and cy < 9) or (cy <= -2 and abs(cx) < 10 - (-2 - cy) * 1.1 and cy > -11)
        elif glyph == "friends":
            on = math.hypot(cx, cy + 4) < 5 or (cy > 2 and abs(cx) < 9 - (cy - 2) * 0 and cy < 9)
        elif glyph == "group":
            on = math.hypot(cx - 5, cy + 3) < 4 or math.hypot(cx + 5, cy + 3) < 4 or (3 < cy < 9 and abs(cx) < 10)
        else:
            on = any(math.hypot(cx - dx, cy) < 2.5 for dx in (-7, 0, 7))
        return (*colour, 255 if on else 0)
    return pixel


def lens(colour, size):
    def pixel(x, y):
        cx, cy = x - size * 0.42, y - size * 0.42
        ring = abs(math.hypot(cx, cy) - size * 0.25) < 1.2
        handle = x > size * 0.6 and y > size * 0.6 and abs((x - y)) < 1.5 and x < size - 2
        return (*colour, 255 if ring or handle else 0)
    return pixel


def gear(colour, size):
    def pixel(x, y):
        cx, cy = x - (size - 1) / 2, y - (size - 1) / 2
        r = math.hypot(cx, cy)
        teeth = size * 0.36 + (size * 0.08 if math.cos(8 * math.atan2(cy, cx)) > 0 else 0)
        return (*colour, 255 if size * 0.14 < r < teeth else 0)
    return pixel


def mark_plate(plate, width, height):
    """The client's mark, a white V, on a rounded plate: the main menu's button, and the plate the
    group dialogs' title bars lay the same V on."""
    def segment(px, py, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)

    def pixel(x, y):
        inside = coverage(min(x, width - 1 - x, y, height - 1 - y) + 0.5)
        corner = min(math.hypot(x - cx, y - cy) for cx in (4, width - 5) for cy in (4, height - 5))
        if (x < 4 or x > width - 5) and (y < 4 or y > height - 5):
            inside = min(inside, coverage(4.5 - corner))
        stroke = coverage(1.25 - min(segment(x, y, 7, 5, 13, 17), segment(x, y, 13, 17, 19, 5)))
        return tuple(round(plate[i] + (255 - plate[i]) * stroke) for i in range(3)) + (255 * inside,)
    return pixel


def main():
    tray = "/trayPic/Resources/trayPic"
    for name, colour in {"icon_online.png": (76, 196, 70), "icon_hide.png": (150, 150, 150),
                         "icon_leave.png": (245, 180, 40), "icon_busy.png": (225, 70, 60),
                         "icon_game.png": (80, 140, 230)}.items():
        put(tray, name, "trayPic/" + name, 16, 16, disc(colour, 16, ring=(255, 255, 255)))
    body = "/mainbody/Resources/mainbody"
    for name, glyph in {"icon_home_press.png": "home", "icon_friends_press.png": "friends",
                        "icon_group_press.png": "group", "icon_more_press.png": "more"}.items():
        put(body, name, "mainbody/" + name, 71, 34,
            (lambda g: (lambda x, y: glyph_tile((255, 255, 255), 34, g)(x - 18.5, y)))(glyph))
    panel = "/vyMainPanel/Resources/vymainPanel"
    white, grey, blue = (255, 255, 255), (120, 120, 120), (55, 160, 232)
    put(panel, "vyHeadskin.png", "vymainPanel/vyHeadskin.png", 284, 159, gradient((190, 110, 150), (150, 80, 120), 159))
    for state, fill in {"lineEditBg.png": (0, 0, 0), "lineEditBghov.png": (255, 255, 255),
                        "lineEditBgFocus.png": (255, 255, 255)}.items():
        alpha = 0 if state == "lineEditBg.png" else 230
        put(panel, state, "vymainPanel/" + state, 20, 20, (lambda a, f: lambda x, y: (*f, a))(alpha, fill))
    put(panel, "box_search_nor.png", "vymainPanel/box_search_nor.png", 40, 30, frame_box(40, 30, (255, 255, 255), (210, 210, 210), 0))
    put(panel, "box_search_press.png", "vymainPanel/box_search_press.png", 40, 30, frame_box(40, 30, (255, 255, 255), blue, 0))
    for stem, colour in {"icon_clear": grey, "icon_enter": blue}.items():
        for state, shade in {"nor": 0, "hov": 40, "press": 80}.items():
            c = tuple(max(0, v - shade) for v in colour)
            w, h = (11, 11) if stem == "icon_clear" else (20, 13)
            put(panel, "%s_%s.png" % (stem, state), "vymainPanel/%s_%s.png" % (stem, state), w, h,
                cross(c, 11) if stem == "icon_clear" else (lambda c: lambda x, y: (*c, 255 if abs(y - 6) <= (19 - x) * 0.5 and x > 6 else 0))(c))
    for name, colour in {"icon_face_nor.png": (245, 180, 40), "icon_viper2_nor.png": (225, 90, 90),
                         "icon_center_nor.png": blue, "icon_pay_nor.png": (76, 196, 70)}.items():
        put(panel, name, "vymainPanel/" + name, 20 if name != "icon_face_nor.png" else 16,
            20 if name != "icon_face_nor.png" else 16, disc(colour, 20 if name != "icon_face_nor.png" else 16))
    put(panel, "icon_mainmenu_nor.png", "vymainPanel/icon_mainmenu_nor.png", 26, 22, mark_plate(blue, 26, 22))
    put(panel, "icon_mainmenu_hov.png", "vymainPanel/icon_mainmenu_hov.png", 26, 22, mark_plate((96, 186, 240), 26, 22))
    put(panel, "icon_closeLiving_nor.png", "vymainPanel/icon_closeLiving_nor.png", 22, 22, cross(grey, 22))
    put(panel, "icon_closeliving_hov.png", "vymainPanel/icon_closeliving_hov.png", 22, 22, cross((225, 70, 60), 22))
    put(panel, "pic_line.png", "vymainPanel/pic_line.png", 2, 24, solid((210, 210, 210)))
    for state, colour in {"nor": grey, "hov": blue, "press": (40, 130, 200)}.items():
        put(panel, "icon_set_%s.png" % state, "vymainPanel/icon_set_%s.png" % state, 24, 24, gear(colour, 24))
        put(panel, "icon_search_%s.png" % state, "vymainPanel/icon_search_%s.png" % state, 24, 24, lens(colour, 24))
    login = "/loginWindow/Resources/loginWindow"
    for kind, states in {"min": ("min_nor.png", "min_hover.png", "min_pressed.png"),
                         "close": ("close_nor.png", "close_hover.png", "close_press.png")}.items():
        for name, shade in zip(states, (0, 60, 110)):
            put(login, name, "loginWindow/" + name, 26, 24, title_button(kind, white, shade))
    skin = "/skinSel"
    for state, shade in {"skin_nor": 0, "skin_hover": 60, "skin_press": 110}.items():
        put(skin, state, "skinSel/%s.png" % state, 26, 24, title_button("skin", white, shade))
    notify = "/vyliveNotify/Resources/vyliveNotify"
    for state, colour in {"btn_close_nor.png": (160, 160, 160), "btn_close_hov.png": (225, 70, 60),
                          "btn_close_press.png": (170, 40, 30)}.items():
        put(notify, state, "vyliveNotify/" + state, 30, 30, cross(colour, 30))
    put(notify, "btn_access_nor.png", "vyliveNotify/btn_access_nor.png", 72, 27, frame_box(72, 27, (55, 160, 232), (40, 130, 200)))
    put(notify, "btn_access_hov.png", "vyliveNotify/btn_access_hov.png", 72, 27, frame_box(72, 27, (96, 186, 240), (40, 130, 200)))
    put(notify, "gold_bg.png", "vyliveNotify/gold_bg.png", 309, 211, frame_box(309, 211, (255, 236, 178), (214, 170, 60), 6))
    put(notify, "gold_btn_access_nor.png", "vyliveNotify/gold_btn_access_nor.png", 72, 28, frame_box(72, 28, (250, 205, 90), (200, 150, 40)))
    put(notify, "gold_btn_access_hov.png", "vyliveNotify/gold_btn_access_hov.png", 72, 28, frame_box(72, 28, (255, 222, 130), (200, 150, 40)))
    remind = "/expireRemind"
    put(remind, "icon_prompt", "expireRemind/icon_prompt.png", 24, 20,
        lambda x, y: (255, 255, 255, 255 if math.hypot(x - 11.5, y - 9.5) < 8 and not (abs(x - 11.5) < 1.2 and (4 < y < 11 or 12.5 < y < 15)) else 0))
    for name, checked, colour in (("but_mchoice_nor", False, (170, 170, 170)), ("but_mchoice_hot", False, blue),
                                  ("but_mchoiceready_nor", True, (170, 170, 170)), ("but_mchoiceready_hot", True, blue)):
        put(remind, name, "expireRemind/%s.png" % name, 15, 15,
            (lambda ch, c: lambda x, y: (*((c if ch and 3 < x < 11 and 3 < y < 11 else (255, 255, 255)) if 0 < x < 14 and 0 < y < 14 else c), 255))(checked, colour))
    write_qrc()


def write_qrc():
    prefixes = {}
    for prefix, alias, path in ENTRIES:
        prefixes.setdefault(prefix, []).append((alias, path))
    lines = ["<RCC>"]
    for prefix, files in prefixes.items():
        lines.append('  <qresource prefix="%s">' % prefix)
        for alias, path in files:
            lines.append('    <file alias="%s">%s</file>' % (alias, path))
        lines.append("  </qresource>")
    lines.append("</RCC>")
    with open(os.path.join(HERE, "panel.qrc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
