#!/usr/bin/env python3
"""Writes the game's tiling textures (assets/textures/*.png) from small recipes.

The images are near-white patterns (mortar lines, wood grain) that a material tints with its
baseColor, so one image serves many colours. Deterministic: a fixed-seed generator and no
timestamps, so the same script writes the same bytes. Run again after changing a recipe.
"""
import os
import random
import struct
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def bricks():
    rng = random.Random(7)
    size, brick_w, brick_h, mortar = 64, 32, 16, 2
    shade = {}

    def pixel(x, y):
        row = y // brick_h
        bx = (x + (brick_w // 2 if row % 2 else 0)) % size
        if y % brick_h < mortar or bx % brick_w < mortar:
            return (178, 174, 168, 255)
        key = (row, bx // brick_w)
        if key not in shade:
            shade[key] = rng.randint(215, 255)
        v = max(0, min(255, shade[key] + rng.randint(-10, 10)))
        return (v, v, v, 255)

    png(os.path.join(OUT, "bricks.png"), size, size, pixel)


def planks():
    rng = random.Random(11)
    size, plank = 64, 16
    grain = [rng.randint(-18, 8) for _ in range(size)]

    def pixel(x, y):
        if x % plank == 0:
            return (150, 150, 150, 255)
        v = max(0, min(255, 238 + grain[x] + rng.randint(-6, 6)))
        return (v, v, v, 255)

    png(os.path.join(OUT, "planks.png"), size, size, pixel)


if __name__ == "__main__":
    bricks()
    planks()
