#!/usr/bin/env python3
"""Draws the hall window's pictures at the sizes its form expects (PNG files and one GIF).

Every picture is a few flat shapes, antialiased by 4x4 supersampling. Run it in this folder
to remake pictures/.
"""
import math
import os
import struct
import sys
import zlib

ORANGE = (245, 148, 55, 255)
GREY = (120, 130, 140, 255)
DARK = (70, 80, 90, 255)
WHITE = (255, 255, 255, 255)
BLUE = (61, 174, 242, 255)
RED = (230, 70, 60, 255)
EDGE = (40, 48, 56, 210)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and math.hypot(x - cx, y - cy) <= r
    return inside


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ring(cx, cy, r, w):
    return lambda x, y: r - w <= math.hypot(x - cx, y - cy) <= r


def segment(ax, ay, bx, by, w):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= w / 2.0
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def render(w, h, layers):
    """layers: list of (shape, rgba); later layers cover earlier ones."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    colour = (0, 0, 0, 0)
                    for shape, rgba in layers:
                        if shape(px, py):
                            colour = rgba
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            alpha = acc[3] / 16
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def write_gif(path, frames, palette):
    """Frames of palette indices (index 0 transparent); LZW kept at 8-bit codes by clearing often."""
    h, w = len(frames[0]), len(frames[0][0])
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF6, 0, 0))
    table = list(palette) + [(0, 0, 0)] * (128 - len(palette))
    for r, g, b in table:
        out += bytes((r, g, b))
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        out += b"\x21\xf9\x04\x09" + struct.pack("<H", 25) + b"\x00\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x07"
        codes, bits, nbits = [], 0, 0
        pixels = [p for row in frame for p in row]
        stream = []
        for i, p in enumerate(pixels):
            if i % 100 == 0:
                stream.append(128)
            stream.append(p)
        stream.append(129)
        data = bytearray()
        for code in stream:
            bits |= code << nbits
            nbits += 8
            while nbits >= 8:
                data.append(bits & 0xFF)
                bits >>= 8
                nbits -= 8
        if nbits:
            data.append(bits & 0xFF)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes((len(block),)) + block
        out += b"\x00"
    out += b"\x3b"
    with open(path, "wb") as f:
        f.write(out)


def glyph_of(layers):
    """The points a picture's layers leave coloured (a later transparent layer cuts a hole)."""
    def inside(x, y):
        colour = None
        for shape, rgba in layers:
            if shape(x, y):
                colour = rgba
        return colour is not None and colour[3] > 0
    return inside


def grown(shape, d):
    offsets = [(d * math.cos(a * math.pi / 8), d * math.sin(a * math.pi / 8)) for a in range(16)]
    return lambda x, y: shape(x, y) or any(shape(x + ox, y + oy) for ox, oy in offsets)


def caption_button(name, shapes_for):
    # The title band's buttons rest on its light colour or on a skin's colour and picture: white
    # glyphs with a dark edge show on either. Hovered and pressed as the other buttons.
    glyph = glyph_of(shapes_for(WHITE))
    write_png(name + "_hot.png", render(22, 22, [(grown(glyph, 1.25), EDGE), (glyph, WHITE)]))
    write_png(name + "_nor.png", render(22, 22, [(rounded_rect(0, 0, 22, 22, 4), (225, 230, 233, 255))]
                                        + shapes_for(ORANGE)))


def icon_button(name, shapes_for):
    # "_hot" is the resting look and "_nor" the hovered and pressed one in the window's tables.
    write_png(name + "_hot.png", render(22, 22, shapes_for(GREY)))
    write_png(name + "_nor.png", render(22, 22, [(rounded_rect(0, 0, 22, 22, 4), (225, 230, 233, 255))]
                                        + shapes_for(ORANGE)))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)
    write_png("but_navigation_nor.png", render(100, 32, [(rounded_rect(0, 0, 100, 32, 6), (255, 255, 255, 1))]))
    write_png("but_navigation_push.png", render(100, 32, [(rounded_rect(0, 0, 100, 32, 6), ORANGE)]))
    flame = lambda c: [(disc(10, 12, 6), c), (triangle((4, 11), (16, 11), (10, 1)), c), (disc(10, 13, 2.5), WHITE)]
    write_png("but_hot_push.png", render(20, 20, flame(WHITE)[:2] + [(disc(10, 13, 2.5), ORANGE)]))
    write_png("but_hot_nor.png", render(20, 20, flame(ORANGE)))
    write_png("but_refresh_nor.png", render(20, 20, [(ring(10, 10, 7, 2), GREY), (rounded_rect(10, 1, 20, 10, 0), (0, 0, 0, 0)),
                                                      (triangle((10, 0), (10, 8), (16, 4)), GREY)]))
    caption_button("but_min", lambda c: [(segment(6, 15, 16, 15, 2), c)])
    caption_button("but_max", lambda c: [(rounded_rect(5, 5, 17, 17, 1), c), (rounded_rect(7, 7, 15, 15, 0), (0, 0, 0, 0))])
    caption_button("but_recovery", lambda c: [(rounded_rect(8, 4, 18, 14, 1), c), (rounded_rect(10, 6, 16, 12, 0), (0, 0, 0, 0)),
                                           (rounded_rect(4, 8, 14, 18, 1), c), (rounded_rect(6, 10, 12, 16, 0), (0, 0, 0, 0))])
    caption_button("but_close", lambda c: [(segment(6, 6, 16, 16, 2), c), (segment(16, 6, 6, 16, 2), c)])
    caption_button("but_record", lambda c: [(ring(11, 11, 8, 2), c), (segment(11, 11, 11, 6, 2), c), (segment(11, 11, 15, 13, 2), c)])
    icon_button("but_closethechannel", lambda c: [(disc(11, 11, 9), c), (segment(7, 7, 15, 15, 2), WHITE), (segment(15, 7, 7, 15, 2), WHITE)])
    write_png("but_search_nor.png", render(24, 24, [(ring(10, 10, 7, 2), GREY), (segment(15, 15, 21, 21, 3), GREY)]))
    write_png("but_search_hot.png", render(24, 24, [(ring(10, 10, 7, 2), ORANGE), (segment(15, 15, 21, 21, 3), ORANGE)]))
    write_png("but_search_push.png", render(24, 24, [(ring(11, 11, 7, 2), DARK), (segment(16, 16, 22, 22, 3), DARK)]))
    write_png("box_search_nor.png", render(271, 36, [(rounded_rect(0, 0, 271, 36, 8), (210, 215, 220, 255)),
                                                     (rounded_rect(1, 1, 270, 35, 7), WHITE)]))
    write_png("box_search_press.png", render(271, 36, [(rounded_rect(0, 0, 271, 36, 8), ORANGE),
                                                       (rounded_rect(1.5, 1.5, 269.5, 34.5, 7), WHITE)]))
    write_png("pic_logo.png", render(120, 40, [(rounded_rect(2, 6, 30, 34, 7), ORANGE), (triangle((12, 13), (12, 27), (23, 20)), WHITE),
                                              (rounded_rect(38, 12, 118, 16, 2), DARK), (rounded_rect(38, 22, 96, 26, 2), GREY)]))
    write_png("Vy.png", render(32, 32, [(rounded_rect(0, 0, 32, 32, 7), ORANGE), (triangle((11, 8), (11, 24), (24, 16)), WHITE)]))
    write_png("pic_audio.png", render(32, 32, [(disc(16, 16, 15), ORANGE), (rounded_rect(13, 6, 19, 19, 3), WHITE),
                                               (segment(16, 19, 16, 25, 2), WHITE), (segment(11, 25, 21, 25, 2), WHITE)]))
    write_png("pic_longline.png", render(1, 31, [(rounded_rect(0, 0, 1, 31, 0), (200, 205, 210, 255))]))
    write_png("pic_nor.png", render(50, 50, [(rounded_rect(0, 0, 50, 50, 6), (200, 208, 216, 255)),
                                             (disc(25, 19, 9), WHITE), (disc(25, 47, 17), WHITE)]))
    write_png("but_zplay_nor.png", render(12, 12, [(disc(6, 6, 6), RED), (triangle((4.5, 3), (4.5, 9), (9.5, 6)), WHITE)]))
    write_png("but_zplay_hot.png", render(12, 12, [(disc(6, 6, 6), WHITE), (triangle((4.5, 3), (4.5, 9), (9.5, 6)), RED)]))
    write_png("arrow_up.png", render(10, 5, [(triangle((0, 5), (10, 5), (5, 0)), GREY)]))
    write_png("arrow_down.png", render(10, 5, [(triangle((0, 0), (10, 0), (5, 5)), GREY)]))
    # The popup's frame: a white card with a notch on top, cut 51 50 35 50 by its border image.
    write_png("bg_record.png", render(306, 372, [(rounded_rect(0, 9, 306, 372, 8), (215, 220, 225, 255)),
                                                 (rounded_rect(1, 10, 305, 371, 7), WHITE),
                                                 (triangle((140, 10.5), (166, 10.5), (153, 0)), WHITE)]))
    # The animation beside the current channel: three bars that rise in turn.
    frames = []
    for step in range(4):
        frame = [[0] * 22 for _ in range(22)]
        for bar in range(3):
            height = 6 + ((step + bar) % 4) * 4
            for y in range(20 - height, 20):
                for x in range(3 + bar * 6, 7 + bar * 6):
                    frame[y][x] = 1
        frames.append(frame)
    write_gif("pic_audio.gif", frames, [(0, 0, 0), (255, 255, 255)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "pictures")
