#!/usr/bin/env python3
"""Draws the library's placeholder pictures (our own artwork, simple shapes) as RGBA PNGs.

Run from anywhere; writes next to this script. The pictures are committed, so the build does
not run this; run it again after changing a drawing.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = (max(0, min(255, int(round(v)))) for v in pixel(x, y))
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as out:
        out.write(data)


def coverage(distance):
    """Anti-aliased inside-ness of a pixel whose centre lies `distance` inside an edge."""
    return max(0.0, min(1.0, distance + 0.5))


def app_icon(x, y):
    # A rounded square in the brand's rose with a white "V".
    cx, cy, half, radius = 31.5, 31.5, 30.0, 12.0
    qx, qy = max(abs(x - cx) - (half - radius), 0), max(abs(y - cy) - (half - radius), 0)
    inside = coverage(radius - math.hypot(qx, qy))
    # The "V": two strokes meeting at the bottom.
    def stroke(ax, ay, bx, by, w):
        px, py = x - ax, y - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return coverage(w - math.hypot(px - t * dx, py - t * dy))
    v = max(stroke(18, 18, 32, 46, 4), stroke(46, 18, 32, 46, 4))
    r, g, b = 183 + (255 - 183) * v, 96 + (255 - 96) * v, 142 + (255 - 142) * v
    return r, g, b, 255 * inside


def arrow(colour):
    def draw(x, y):
        # A right-pointing triangle in an 8 x 8 box, 3 pixels wide at its base.
        inside = 1.0 if (2 <= x <= 5 and abs(y - 3.5) <= (5.5 - x) * 0.9 + 0.5) else 0.0
        return (*colour, 255 * inside)
    return draw


def head(x, y):
    # A head-and-shoulders figure on a pale blue disc-free square (the widgets cut the circle).
    bg = (198, 224, 245)
    fg = (106, 160, 212)
    headc = coverage(13 - math.hypot(x - 39.5, y - 30))
    body = coverage(28 - math.hypot((x - 39.5) * 0.85, y - 78)) if y > 44 else 0.0
    a = max(headc, body)
    return tuple(bg[i] + (fg[i] - bg[i]) * a for i in range(3)) + (255,)


def shadow_piece(kind):
    # Pieces of a soft shadow around a white panel: the panel's edge lies 10 pixels inside
    # the 20-pixel border; the shadow fades out over the outer 10 pixels.
    def depth(x, y):
        # Distance outside the panel, per piece; negative inside.
        dx = {"l": 10 - x - 0.5, "r": x + 0.5 - 10, "m": -1}
        dy = {"top": 10 - y - 0.5, "bottom": y + 0.5 - 10, "middle": -1}
        vert, horiz = kind
        ox, oy = max(dx[horiz], 0), max(dy[vert], 0)
        if dx[horiz] <= 0 and dy[vert] <= 0:
            return -1
        return math.hypot(ox, oy)

    def draw(x, y):
        d = depth(x, y)
        if d < 0:
            return 255, 255, 255, 255
        return 0, 0, 0, max(0.0, 60 * (1 - d / 10.0))
    return draw


def crown(x, y):
    # A small white crown on the head band: three points over a base.
    base = 14 <= y <= 17 and 4 <= x <= 17
    body = 9 <= y <= 14 and 4 <= x <= 17
    spikes = any(abs(x - cx) <= (y - 4) * 0.45 for cx in (5, 10.5, 16)) and 4 <= y <= 9
    inside = 1.0 if (base or body or spikes) else 0.0
    return 255, 255, 255, 255 * inside


def close_cross(x, y):
    # A white cross with rounded ends on a transparent square.
    d1 = abs((x - 9.5) - (y - 9.5)) / math.sqrt(2)
    d2 = abs((x - 9.5) + (y - 9.5)) / math.sqrt(2)
    within = max(abs(x - 9.5), abs(y - 9.5)) <= 5.5
    a = coverage(1.2 - min(d1, d2)) if within else 0.0
    return 255, 255, 255, 255 * a


def rounded_box(width, height, radius, fill, border):
    """A rounded rectangle with a 1-pixel border, transparent outside."""
    def draw(x, y):
        cx, cy = (width - 1) / 2, (height - 1) / 2
        qx = max(abs(x - cx) - (cx - radius), 0)
        qy = max(abs(y - cy) - (cy - radius), 0)
        edge = radius - math.hypot(qx, qy)
        inside = coverage(edge)
        ring = coverage(1.0 - abs(edge - 0.5))
        r, g, b = (f * (1 - ring) + c * ring for f, c in zip(fill, border))
        return r, g, b, 255 * inside
    return draw


def exclamation(x, y):
    # A round orange badge with a white "!".
    disc = coverage(7.5 - math.hypot(x - 7.5, y - 7.5))
    bar = abs(x - 7.5) <= 1.0 and 3 <= y <= 9
    dot = math.hypot(x - 7.5, y - 11.5) <= 1.2
    white = bar or dot
    return (255, 255, 255, 255 * disc) if white else (240, 140, 30, 255 * disc)


def disc_cross(background):
    # A round close button: a white cross on a dark disc whose shade tells the state.
    def draw(x, y):
        disc = coverage(13.5 - math.hypot(x - 14.5, y - 14.5))
        cross = close_cross(x - 5, y - 5)[3] / 255 if 5 <= x < 25 and 5 <= y < 25 else 0.0
        mix = [c * (1 - cross) + 255 * cross for c in background]
        return mix[0], mix[1], mix[2], 255 * disc
    return draw


def side_arrow(pointing_left, alpha):
    # A chevron on a round dark backdrop, 40 x 40; the disabled state is faint.
    def draw(x, y):
        disc = coverage(19.5 - math.hypot(x - 19.5, y - 19.5))
        px = (39 - x) if not pointing_left else x
        d = abs(abs(y - 19.5) - (px - 14)) / math.sqrt(2)
        stroke = coverage(2.2 - d) if 13 <= px <= 26 and abs(y - 19.5) <= 10 else 0.0
        c = 60 * (1 - stroke) + 255 * stroke
        return c, c, c, (150 * disc * (1 - stroke) + 255 * stroke) * alpha
    return draw


def spinner(frame):
    # Eight dots around a ring, the bright one moving with the frame.
    def draw(x, y):
        for i in range(8):
            a = 2 * math.pi * i / 8
            cx, cy = 23.5 + 15 * math.cos(a), 23.5 + 15 * math.sin(a)
            inside = coverage(4 - math.hypot(x - cx, y - cy))
            if inside > 0:
                shade = 255 if (i - frame) % 8 == 0 else 140 - 12 * ((i - frame) % 8)
                return shade, shade, shade, 255 * inside
        return 0, 0, 0, 0
    return draw


def loading_gif():
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        frames = []
        for frame in range(8):
            name = os.path.join(folder, f"f{frame}.png")
            write_png(name, 48, 48, spinner(frame))
            frames.append(name)
        subprocess.run(["/usr/bin/convert-im6.q16", "-delay", "10", "-dispose", "background", *frames,
                        "-loop", "0", os.path.join(HERE, "image/vy_Loading.gif")], check=True)


def main():
    write_png("Vy.png", 64, 64, app_icon)
    for folder in ("image", "Resources"):
        write_png(f"{folder}/icon_arrows_nor.png", 8, 8, arrow((140, 140, 140)))
        write_png(f"{folder}/icon_arrows_hov.png", 8, 8, arrow((255, 255, 255)))
    write_png("Resources/pic_head.png", 80, 80, head)
    write_png("ico_set.png", 22, 22, crown)
    write_png("but_tclose_nor.png", 20, 20, close_cross)
    write_png("but_propaganda_prompt.png", 188, 53, rounded_box(188, 53, 6, (251, 251, 251), (200, 200, 200)))
    write_png("ico_exclamation.png", 16, 16, exclamation)
    write_png("bg_promptword.png", 30, 30, rounded_box(30, 30, 8, (255, 250, 225), (214, 190, 120)))
    pieces = {
        "top_l": ("top", "l"), "top_m": ("top", "m"), "top_r": ("top", "r"),
        "middle_r-23": ("middle", "l"), "middle_m": ("middle", "m"), "middle_r-25": ("middle", "r"),
        "bottom_l": ("bottom", "l"), "bottom_m": ("bottom", "m"), "bottom_r": ("bottom", "r"),
    }
    for name, kind in pieces.items():
        write_png(f"image/vy_bg_shadow_{name}.png", 20, 20, shadow_piece(kind))
    # The picture viewer's close button, side arrows and loading animation.
    for state, shade in (("nor", (70, 70, 70)), ("hov", (200, 60, 50)), ("press", (150, 40, 30))):
        write_png(f"image/btn_close_{state}.png", 30, 30, disc_cross(shade))
    for side, left in (("left", True), ("right", False)):
        write_png(f"image/{side}_normal.png", 40, 40, side_arrow(left, 1.0))
        write_png(f"image/{side}_disable.png", 40, 40, side_arrow(left, 0.35))
    loading_gif()


if __name__ == "__main__":
    main()
