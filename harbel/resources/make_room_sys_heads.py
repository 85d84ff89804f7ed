#!/usr/bin/env python3
"""Draws the hall's built-in head strip: 24 heads of 60x60 in one row (1440x60 PNG).

Each head is a face on a disc of its own hue. Run it to remake room_sys_heads.png.
"""
import colorsys
import math
import struct
import sys
import zlib

SIDE, COUNT = 60, 24


def pixel(frame, x, y):
    cx = cy = SIDE / 2 - 0.5
    d = math.hypot(x - cx, y - cy)
    if d > 28:
        return (0, 0, 0, 0)
    r, g, b = colorsys.hsv_to_rgb(frame / COUNT, 0.55, 0.9)
    face = (int(r * 255), int(g * 255), int(b * 255), 255)
    eye_y = cy - 6
    for ex in (cx - 9, cx + 9):
        if math.hypot(x - ex, y - eye_y) < 3.5:
            return (40, 40, 40, 255)
    smile = math.hypot(x - cx, y - (cy + 2))
    if 12 < smile < 15 and y > cy + 6:
        return (40, 40, 40, 255)
    if d > 26:
        return (255, 255, 255, 255)
    return face


def main(path):
    rows = []
    for y in range(SIDE):
        row = bytearray([0])
        for frame in range(COUNT):
            for x in range(SIDE):
                row.extend(pixel(frame, x, y))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIDE * COUNT, SIDE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "room_sys_heads.png")
