#!/usr/bin/env python3
"""Draws the pictures of our skin packs (Skins.xml): each pack's big background picture, a soft
gradient of its colours with a few light circles, and its preview, the same picture small. Run at
build time: make_skin_pictures.py <output folder>; writes <folder>/bigSkin/ and <folder>/preSkin/.
Standard library only (zlib for the PNG stream)."""
import math
import os
import struct
import sys
import zlib

# Pack file stem: the gradient's top-left and bottom-right colours and the circles' colour.
PACKS = {
    "lake": ((0x2a, 0x6f, 0xc9), (0x7d, 0xc4, 0xf2), (255, 255, 255)),
    "sakura": ((0xd9, 0x4f, 0x86), (0xf6, 0xc1, 0xd4), (255, 240, 246)),
    "forest": ((0x1f, 0x6b, 0x4a), (0x9b, 0xd1, 0x8f), (240, 255, 236)),
}
BIG = (900, 600)
PREVIEW = (120, 80)


def circles(width, height, seed):
    """A fixed scatter of light circles: centre x, centre y, radius, strength."""
    state = seed
    out = []
    for _ in range(9):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = state % width
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = state % height
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        r = height // 10 + state % (height // 4)
        out.append((x, y, r, 0.10 + (state % 7) / 50))
    return out


def picture(width, height, colours, seed):
    first, last, light = colours
    spots = circles(width, height, seed)
    rows = []
    for y in range(height):
        row = bytearray([0])  # no filter
        for x in range(width):
            t = (x / width + y / height) / 2
            pixel = [first[i] + (last[i] - first[i]) * t for i in range(3)]
            for cx, cy, r, strength in spots:
                d = math.hypot(x - cx, y - cy)
                if d < r:
                    a = strength * (1 - d / r) ** 0.5
                    pixel = [pixel[i] + (light[i] - pixel[i]) * a for i in range(3)]
            row += bytes(int(v) for v in pixel)
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1]
    for sub in ("bigSkin", "preSkin"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    for seed, (stem, colours) in enumerate(sorted(PACKS.items()), start=1):
        for sub, (width, height) in (("bigSkin", BIG), ("preSkin", PREVIEW)):
            with open(os.path.join(folder, sub, stem + ".png"), "wb") as out:
                out.write(png(width, height, picture(width, height, colours, seed * 7919)))
    # The weather pack has no big picture, only its preview.
    with open(os.path.join(folder, "preSkin", "weather.png"), "wb") as out:
        out.write(png(*PREVIEW, picture(*PREVIEW, ((0x5b, 0x6b, 0x7d), (0xb8, 0xc6, 0xd3), (255, 255, 255)), 3)))


if __name__ == "__main__":
    main()
