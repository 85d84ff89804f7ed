#!/usr/bin/env python3
"""Draws the demo world's pictures that vy-http-standin's image host serves: the demo users' head
pictures, the ready-made group pictures, the demo gifts' four pictures each, the channels'
pictures and the recommendation strips' tiles. Run at build time: make_demo_pictures.py <output
folder>. Our own artwork, simple shapes; standard library only (zlib for the PNG stream). The
names are those the demo world gives (devserver/signalling/demo_users.h, features/gift_catalogue.h,
features/chat_groups.h, http/demo_channels.cpp)."""
import math
import os
import struct
import sys
import zlib


def png(width, height, pixel):
    """A PNG of RGBA pixels; pixel(x, y) gives (r, g, b, a) with values 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows += bytes(max(0, min(255, int(round(v)))) for v in pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def coverage(distance):
    """How much of a pixel lies inside an edge `distance` pixels away (positive inside)."""
    return max(0.0, min(1.0, distance + 0.5))


def mix(under, over, alpha):
    return tuple(under[i] + (over[i] - under[i]) * alpha for i in range(3))


def blend(layers, x, y, ground=(0, 0, 0, 0)):
    """Paints the layers (each a function giving (colour, alpha) at x, y) over the ground."""
    colour, alpha = ground[:3], ground[3] / 255
    for layer in layers:
        over, a = layer(x, y)
        if a <= 0:
            continue
        out_alpha = a + alpha * (1 - a)
        colour = tuple((over[i] * a + colour[i] * alpha * (1 - a)) / out_alpha for i in range(3))
        alpha = out_alpha
    return (*colour, alpha * 255)


def disc(cx, cy, r, colour):
    return lambda x, y: (colour, coverage(r - math.hypot(x - cx, y - cy)))


def rounded_box(x0, y0, x1, y1, radius, colour):
    def layer(x, y):
        qx = max(abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius), 0)
        qy = max(abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius), 0)
        return colour, coverage(radius - math.hypot(qx, qy))
    return layer


def gradient(x0, y0, x1, y1, top, bottom):
    """A box filled top to bottom from one colour to the other."""
    def layer(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return top, 0
        t = (y - y0) / max(1, y1 - y0)
        return mix(top, bottom, t), 1
    return layer


def polygon(points, colour):
    """A filled polygon, edges smoothed by the distance to the nearest side."""
    def layer(x, y):
        inside = False
        nearest = 1e9
        for i, (ax, ay) in enumerate(points):
            bx, by = points[(i + 1) % len(points)]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            dx, dy = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
            nearest = min(nearest, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return colour, coverage(nearest if inside else -nearest)
    return layer


def heart(cx, cy, size, colour):
    def layer(x, y):
        u, v = (x - cx) / (size * 0.5), -(y - cy) / (size * 0.5) + 0.15
        f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
        return colour, 1.0 if f <= 0 else max(0.0, 1 - f * 30)
    return layer


def star(cx, cy, outer, inner, colour):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(points, colour)


WHITE = (255, 255, 255)

# A person: a head and shoulders on a coloured round ground; the client greys it when the user is
# offline, so each user's colour must stay strong.
USERS = {
    "head_10001.png": ((0xe0, 0x5a, 0x8c), (0xf6, 0xb0, 0xc8)),  # Alice, rose
    "head_10002.png": ((0x2f, 0x7f, 0xd8), (0x9c, 0xcb, 0xf6)),  # Bob, blue
    "head_10003.png": ((0x3a, 0xa0, 0x5a), (0xa8, 0xe0, 0xb0)),  # Carol, green
}


def head_picture(size, colours):
    dark, light = colours
    c = size / 2
    layers = [
        gradient(0, 0, size, size, light, dark),
        disc(c, size * 0.40, size * 0.19, WHITE),
        lambda x, y: (WHITE, coverage(min(size * 0.36 - math.hypot((x - c) * 0.8, y - size * 0.98),
                                          size * 0.98 - y + 100))),
    ]
    box = rounded_box(0, 0, size, size, size * 0.18, WHITE)

    def pixel(x, y):
        r, g, b, a = blend(layers, x, y)
        return (r, g, b, a * box(x, y)[1])
    return pixel


# The ready-made group pictures: a round tile of its colour with two or three small people.
GROUPS = [
    (0xe0, 0x7a, 0x3a), (0x7a, 0x5a, 0xd0), (0x2a, 0x9d, 0xa8), (0xd0, 0x4a, 0x5a),
    (0x5a, 0x8a, 0x2a), (0x3a, 0x6a, 0xd0), (0xc0, 0x8a, 0x20), (0x8a, 0x4a, 0x9a),
]


def group_picture(size, colour, index):
    light = mix(colour, WHITE, 0.45)
    people = 3 if index % 2 == 0 else 2
    layers = [gradient(0, 0, size, size, light, colour)]
    spots = [0.5] if people == 1 else ([0.33, 0.67] if people == 2 else [0.25, 0.5, 0.75])
    for i, fx in enumerate(spots):
        grow = 1.15 if (people == 3 and i == 1) else 1.0
        cx = size * fx
        layers.append(disc(cx, size * 0.42, size * 0.11 * grow, WHITE))
        layers.append(lambda x, y, cx=cx, grow=grow: (
            WHITE, coverage(min(size * 0.2 * grow - math.hypot((x - cx) * 1.1, y - size * 0.86), size * 0.86 - y + 99))))
    box = rounded_box(0, 0, size, size, size * 0.22, WHITE)

    def pixel(x, y):
        r, g, b, a = blend(layers, x, y)
        return (r, g, b, a * box(x, y)[1])
    return pixel


# The demo gifts (room_hall.cpp): 1 a rose, 2 a cake, 3 a sports car; each on no ground.
def rose(size, lit):
    c = size / 2
    red = (0xff, 0x4a, 0x6a) if lit else (0xe0, 0x30, 0x50)
    dark = mix(red, (0x60, 0, 0x10), 0.4)
    return [
        lambda x, y: ((0x3a, 0x9a, 0x4a), coverage(size * 0.035 - abs(x - c)) if y > c else 0),
        polygon([(c, size * 0.72), (c + size * 0.22, size * 0.58), (c + size * 0.05, size * 0.68)], (0x4a, 0xb0, 0x5a)),
        disc(c, size * 0.38, size * 0.24, dark),
        disc(c - size * 0.07, size * 0.36, size * 0.14, red),
        disc(c + size * 0.08, size * 0.40, size * 0.13, red),
        disc(c, size * 0.30, size * 0.09, mix(red, WHITE, 0.3)),
    ]


def cake(size, lit):
    c = size / 2
    cream = (0xff, 0xf4, 0xe0)
    sponge = (0xf0, 0xa8, 0x60) if lit else (0xd8, 0x90, 0x48)
    return [
        rounded_box(size * 0.16, size * 0.46, size * 0.84, size * 0.84, size * 0.05, sponge),
        rounded_box(size * 0.16, size * 0.42, size * 0.84, size * 0.54, size * 0.05, cream),
        rounded_box(size * 0.16, size * 0.62, size * 0.84, size * 0.67, size * 0.02, (0xe0, 0x50, 0x70)),
        lambda x, y: ((0x70, 0xa0, 0xf0), coverage(size * 0.03 - abs(x - c)) if size * 0.24 < y < size * 0.42 else 0),
        disc(c, size * 0.20, size * 0.05, (0xff, 0xc0, 0x30)),
    ]


def sports_car(size, lit):
    body = (0xf0, 0x30, 0x30) if lit else (0xd0, 0x20, 0x20)
    glass = (0xb0, 0xe0, 0xff)
    return [
        polygon([(size * 0.06, size * 0.66), (size * 0.10, size * 0.52), (size * 0.34, size * 0.46),
                 (size * 0.46, size * 0.34), (size * 0.70, size * 0.34), (size * 0.82, size * 0.48),
                 (size * 0.94, size * 0.54), (size * 0.94, size * 0.66)], body),
        polygon([(size * 0.40, size * 0.46), (size * 0.49, size * 0.38), (size * 0.66, size * 0.38),
                 (size * 0.74, size * 0.47)], glass),
        disc(size * 0.27, size * 0.68, size * 0.10, (0x30, 0x30, 0x38)),
        disc(size * 0.73, size * 0.68, size * 0.10, (0x30, 0x30, 0x38)),
        disc(size * 0.27, size * 0.68, size * 0.04, (0xc0, 0xc0, 0xc8)),
        disc(size * 0.73, size * 0.68, size * 0.04, (0xc0, 0xc0, 0xc8)),
    ]


GIFTS = {1: rose, 2: cake, 3: sports_car}


def gift_picture(size, shapes, selected):
    layers = list(shapes)
    ground = (0xff, 0xe8, 0xa0, 255) if selected else (0, 0, 0, 0)
    box = rounded_box(0, 0, size, size, size * 0.15, WHITE)

    def pixel(x, y):
        r, g, b, a = blend(layers, x, y, ground)
        return (r, g, b, a * (box(x, y)[1] if selected else 1))
    return pixel


# Channel pictures and the recommendation strips' tiles: a gradient with the room's sign on it (a
# microphone for a stage, a star for a den, a heart for the café, a play mark for a show).
def mic(w, h):
    c, m = w / 2, h / 2
    s = min(w, h)
    return [
        rounded_box(c - s * 0.11, m - s * 0.30, c + s * 0.11, m + s * 0.08, s * 0.11, WHITE),
        lambda x, y: (WHITE, coverage(s * 0.025 - abs(math.hypot(x - c, y - (m - s * 0.02)) - s * 0.19))
                      if y > m - s * 0.02 else 0),
        lambda x, y: (WHITE, coverage(s * 0.025 - abs(x - c)) if m + s * 0.17 < y < m + s * 0.30 else 0),
        rounded_box(c - s * 0.12, m + s * 0.28, c + s * 0.12, m + s * 0.33, s * 0.02, WHITE),
    ]


def play(w, h):
    c, m = w / 2, h / 2
    s = min(w, h)
    return [disc(c, m, s * 0.30, WHITE),
            polygon([(c - s * 0.09, m - s * 0.15), (c + s * 0.16, m), (c - s * 0.09, m + s * 0.15)], (0x40, 0x40, 0x50))]


TILES = {
    "channel_80001.png": (64, 64, (0xd0, 0x55, 0x8f), (0x7a, 0x3f, 0xa0), mic),
    "channel_80002.png": (64, 64, (0x3a, 0x8e, 0xe6), (0x1f, 0x5f, 0xa8),
                          lambda w, h: [star(w / 2, h / 2, min(w, h) * 0.32, min(w, h) * 0.14, WHITE)]),
    "live_80003.png": (92, 68, (0xf3, 0xc5, 0x7a), (0xc9, 0x78, 0x2a),
                       lambda w, h: [heart(w / 2, h / 2, min(w, h) * 0.45, WHITE)]),
    "movie_1.png": (92, 68, (0x8f, 0xc1, 0xe3), (0x3a, 0x6e, 0xa5), play),
    "movie_2.png": (92, 68, (0x9b, 0xd3, 0xae), (0x3f, 0x8a, 0x5a), play),
}


def tile_picture(w, h, top, bottom, sign):
    layers = [gradient(0, 0, w, h, top, bottom)] + sign(w, h)
    return lambda x, y: blend(layers, x, y)


def pictures():
    """Every picture by its name on the image host, as a function that draws it."""
    out = {}
    for name, colours in USERS.items():
        out[name] = (100, 100, head_picture(100, colours))
    for index, colour in enumerate(GROUPS):
        out["grp%d.png" % (index + 1)] = (60, 60, group_picture(60, colour, index))
    for gift, shapes in GIFTS.items():
        stem = "gift_%d" % gift
        # "pic" and "pic_gif" the catalogue's picture, "selectpic" it chosen, "mpicgif" the big one
        # the room shows when it is given. PNG bytes under every name: the client reads by content.
        out[stem + ".png"] = (48, 48, gift_picture(48, shapes(48, False), False))
        out[stem + ".gif"] = (48, 48, gift_picture(48, shapes(48, True), False))
        out[stem + "_sel.png"] = (48, 48, gift_picture(48, shapes(48, True), True))
        out[stem + "_m.gif"] = (120, 120, gift_picture(120, shapes(120, True), False))
    for name, (w, h, top, bottom, sign) in TILES.items():
        out[name] = (w, h, tile_picture(w, h, top, bottom, sign))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_demo_pictures.py <output folder>")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (width, height, pixel) in pictures().items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(width, height, pixel))


if __name__ == "__main__":
    main()
