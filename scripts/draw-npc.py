#!/usr/bin/env python3
"""Draws the confirmation dialog's 50 character pictures, 80 x 80 pixels each, into resources/npc/.

Every picture is a head-and-shoulders figure put together from parts: a hair style, a head covering or
accessory, and a beard or none. The picture number picks that combination directly, so no two pictures share it;
colours of skin, hair, clothes and background come from a fixed-seed generator, so a rerun draws the same files.
Only the standard library is used: shapes are filled on a 3x grid and averaged down, and the PNG is written by
hand. Usage: scripts/draw-npc.py [output folder]
"""
import math
import os
import random
import struct
import sys
import zlib

SIZE = 80
SCALE = 3
N = SIZE * SCALE

SKINS = [(255, 224, 196), (241, 194, 155), (224, 172, 125), (198, 134, 96), (141, 85, 56), (255, 236, 214)]
HAIRS = [(40, 30, 24), (98, 60, 30), (170, 110, 50), (230, 200, 120), (200, 200, 205), (150, 40, 30),
         (60, 60, 140), (30, 100, 60), (235, 235, 235), (120, 70, 130)]
CLOTHES = [(170, 40, 40), (40, 90, 170), (50, 130, 70), (120, 80, 40), (110, 60, 140), (200, 150, 40),
           (60, 60, 60), (180, 180, 170), (30, 120, 130), (160, 90, 110)]
BACKS = [(214, 230, 245), (238, 226, 204), (220, 240, 220), (245, 220, 225), (228, 222, 245), (250, 244, 210),
         (210, 225, 225), (236, 236, 236)]


class Canvas:
    def __init__(self, background):
        self.px = [list(background) for _ in range(N * N)]

    def _fill(self, box, inside, colour):
        x0, y0 = max(0, int(box[0] * SCALE)), max(0, int(box[1] * SCALE))
        x1, y1 = min(N, int(math.ceil(box[2] * SCALE)) + 1), min(N, int(math.ceil(box[3] * SCALE)) + 1)
        for sy in range(y0, y1):
            y = (sy + 0.5) / SCALE
            row = sy * N
            for sx in range(x0, x1):
                if inside((sx + 0.5) / SCALE, y):
                    self.px[row + sx] = list(colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self._fill((cx - rx, cy - ry, cx + rx, cy + ry),
                   lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, colour)

    def rect(self, x0, y0, x1, y1, colour):
        self._fill((x0, y0, x1, y1), lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self._fill((min(xs), min(ys), max(xs), max(ys)), inside, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def arc(self, cx, cy, rx, ry, start, end, width, colour, steps=12):
        pts = [(cx + rx * math.cos(start + (end - start) * k / steps), cy + ry * math.sin(start + (end - start) * k / steps))
               for k in range(steps + 1)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            self.line(ax, ay, bx, by, width, colour)

    def pixels(self):
        out = bytearray()
        area = SCALE * SCALE
        for y in range(SIZE):
            out.append(0)  # PNG filter: none
            for x in range(SIZE):
                r = g = b = 0
                for sy in range(y * SCALE, y * SCALE + SCALE):
                    for sx in range(x * SCALE, x * SCALE + SCALE):
                        p = self.px[sy * N + sx]
                        r += p[0]
                        g += p[1]
                        b += p[2]
                out += bytes(((r + area // 2) // area, (g + area // 2) // area, (b + area // 2) // area))
        return bytes(out)


def darker(colour, f=0.7):
    return tuple(int(c * f) for c in colour)


def lighter(colour, f=0.35):
    return tuple(int(c + (255 - c) * f) for c in colour)


def draw(number, rnd):
    index = number - 1
    hair_style = index % 5
    accessory = (index // 5) % 5
    bearded = index // 25 == 1
    skin = rnd.choice(SKINS)
    hair = rnd.choice(HAIRS)
    cloth = rnd.choice(CLOTHES)
    back = rnd.choice(BACKS)
    c = Canvas(back)

    # Background: a soft disc behind the head.
    c.ellipse(40, 38, 36, 36, lighter(back, 0.45))

    # Long hair falls behind the shoulders.
    if hair_style == 1:
        c.rect(21, 34, 59, 66, darker(hair, 0.9))
        c.ellipse(40, 34, 21, 22, darker(hair, 0.9))

    # Shoulders and clothes.
    c.ellipse(40, 88, 34, 26, cloth)
    c.polygon([(33, 63), (47, 63), (40, 74)], lighter(cloth, 0.5))
    c.line(40, 66, 40, 80, 1.2, darker(cloth))
    c.rect(35, 52, 45, 64, darker(skin, 0.92))

    # Ears and head.
    c.ellipse(23, 40, 3.5, 5, darker(skin, 0.95))
    c.ellipse(57, 40, 3.5, 5, darker(skin, 0.95))
    c.ellipse(40, 38, 16.5, 19, skin)

    # Hair on top.
    if hair_style == 0:  # short
        c.ellipse(40, 26, 17, 10, hair)
        c.rect(24, 25, 27, 36, hair)
        c.rect(53, 25, 56, 36, hair)
    elif hair_style == 1:  # long, fringe
        c.ellipse(40, 25, 18, 10, hair)
        c.polygon([(24, 26), (31, 26), (26, 44)], hair)
        c.polygon([(56, 26), (49, 26), (54, 44)], hair)
    elif hair_style == 2:  # spiky
        for k in range(6):
            x = 24 + k * 6.4
            c.polygon([(x, 30), (x + 3.2, 12 + (k % 2) * 4), (x + 6.4, 30)], hair)
        c.ellipse(40, 27, 16, 7, hair)
    elif hair_style == 3:  # bald on top, hair at the sides
        c.ellipse(26, 36, 4, 8, hair)
        c.ellipse(54, 36, 4, 8, hair)
        c.ellipse(34, 24, 4, 2, lighter(skin, 0.5))
    else:  # bun
        c.ellipse(40, 13, 7, 6, hair)
        c.ellipse(40, 26, 17, 9, hair)

    # Face.
    eye_y = 39
    brow = darker(hair, 0.8)
    for ex in (33, 47):
        c.ellipse(ex, eye_y, 3.2, 2.6, (255, 255, 255))
        c.ellipse(ex + (0.6 if index % 3 else -0.6), eye_y + 0.3, 1.7, 1.9, (40, 30, 30))
        tilt = (index % 4 - 1.5) * 0.6
        c.line(ex - 3.5, eye_y - 4.5 + (tilt if ex < 40 else -tilt), ex + 3.5,
               eye_y - 4.5 - (tilt if ex < 40 else -tilt), 1.3, brow)
    c.line(40, 41, 39, 46, 1.0, darker(skin, 0.8))
    if bearded:
        c.ellipse(40, 53, 12, 6.5, hair)
        c.polygon([(25, 42), (28, 42), (33, 54), (28, 52)], hair)
        c.polygon([(55, 42), (52, 42), (47, 54), (52, 52)], hair)
        c.rect(35, 49, 45, 51, darker(hair, 0.8))
    else:
        mood = index % 3
        if mood == 0:
            c.arc(40, 47, 5, 3, 0.2, math.pi - 0.2, 1.3, (150, 60, 60))
        elif mood == 1:
            c.line(36, 50, 44, 50, 1.3, (150, 60, 60))
        else:
            c.ellipse(40, 50, 2.5, 2, (150, 60, 60))
        c.ellipse(31, 46, 2.5, 1.5, lighter((230, 120, 120), 0.3))
        c.ellipse(49, 46, 2.5, 1.5, lighter((230, 120, 120), 0.3))

    # Head covering or accessory.
    tint = rnd.choice(CLOTHES)
    if accessory == 1:  # pointed hat
        c.polygon([(20, 27), (60, 27), (44, 0), (38, 4)], tint)
        c.ellipse(40, 27, 23, 3.5, darker(tint))
    elif accessory == 2:  # headband
        c.rect(23.5, 28, 56.5, 31.5, tint)
        c.ellipse(40, 29.7, 2.5, 2.5, (250, 220, 90))
    elif accessory == 3:  # glasses
        for ex in (33, 47):
            c.arc(ex, eye_y, 4.8, 4.0, 0, 2 * math.pi, 1.0, (50, 50, 60), steps=20)
        c.line(37.8, eye_y, 42.2, eye_y, 1.0, (50, 50, 60))
    elif accessory == 4:  # cap with a brim
        c.ellipse(40, 24, 18, 9, tint)
        c.rect(22, 24, 58, 27, tint)
        c.ellipse(30, 27, 13, 2.8, darker(tint))
    return c


def png(path, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rgb, 9)) +
                chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "npc")
    os.makedirs(folder, exist_ok=True)
    for number in range(1, 51):
        rnd = random.Random(number * 7919)
        png(os.path.join(folder, "npc%02d.png" % number), draw(number, rnd).pixels())


if __name__ == "__main__":
    main()
