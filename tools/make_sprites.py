#!/usr/bin/env python3
"""Writes the interface's sprites into assets/sprites/ as RGBA PNGs, with a NAME.json beside
every sprite that stretches as a 9-slice.

Each picture is drawn here from signed distance fields (circles, rounded boxes, capsules,
polygons), so the repository carries no third-party art and a change to a recipe is a
reviewable diff. Shapes are antialiased from their distance in pixels, so edges stay smooth
without supersampling. Frames and controls are white or grey: an Image's colour tints them, so
one panel serves every window. Icons carry their own colours (a gold coin, a red heart) and a
dark outline so they read on a light or a dark background.

Deterministic: plain float arithmetic, no randomness, no timestamps and one zlib level, so the
same script writes the same bytes. `--check` rebuilds into a temporary folder and exits 1 when
a committed file differs (a recipe was changed without regenerating).

Run: python3 tools/make_sprites.py [--check [FOLDER]]
"""
import json
import math
import os
import struct
import sys
import zlib

from generated import check_generated

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

OUTLINE = (0.09, 0.08, 0.1)  # icon outlines: near-black, a little warm


# ----------------------------------------------------------------------------- PNG
def png_bytes(width, height, pixels):
    """pixels: rows top to bottom of (r, g, b, a) bytes. Filter 0 on every row, no ancillary
    chunks, so nothing but the pixels decides the bytes."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw.extend(p)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# ----------------------------------------------------------------------------- distance fields
# Coordinates are pixels, origin at the image's top-left corner, y down; a pixel's centre is at
# (x + 0.5, y + 0.5). A field returns the signed distance to the shape's edge, negative inside.


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    """A box of half-size (hw, hh) with corners rounded by r."""
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def capsule(ax, ay, bx, by, r):
    """A segment from a to b thickened to radius r (round ends)."""
    ex, ey = bx - ax, by - ay
    ee = ex * ex + ey * ey

    def f(x, y):
        wx, wy = x - ax, y - ay
        t = clamp((wx * ex + wy * ey) / ee)
        return math.hypot(wx - ex * t, wy - ey * t) - r
    return f


def polyline(points, r):
    return union(*[capsule(a[0], a[1], b[0], b[1], r) for a, b in zip(points, points[1:])])


def polygon(points):
    """A closed polygon, either winding, exact distance (even-odd sign)."""
    pts = [(round(px, 4), round(py, 4)) for px, py in points]

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = len(pts) - 1
        for i in range(len(pts)):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1, c2, c3 = y >= viy, y < vjy, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def union(*fields):
    return lambda x, y: min(f(x, y) for f in fields)


def intersect(*fields):
    return lambda x, y: max(f(x, y) for f in fields)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(field, by):
    """The shape widened by `by` pixels (negative shrinks): outlines are a grown copy below."""
    return lambda x, y: field(x, y) - by


def ring(field, half_width):
    """A band of half_width pixels centred on the shape's edge."""
    return lambda x, y: abs(field(x, y)) - half_width


def star(cx, cy, outer, inner, points=5):
    pts = []
    for k in range(points * 2):
        a = math.pi * k / points - math.pi / 2
        rad = outer if k % 2 == 0 else inner
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return polygon(pts)


# ----------------------------------------------------------------------------- painting
def solid(rgb, alpha=1.0):
    return lambda x, y: (rgb[0], rgb[1], rgb[2], alpha)


def vertical(top, bottom, y0, y1, alpha=1.0):
    """A top-to-bottom gradient between rows y0 and y1."""
    def paint(x, y):
        t = clamp((y - y0) / (y1 - y0))
        return (top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t,
                top[2] + (bottom[2] - top[2]) * t, alpha)
    return paint


def grey(v):
    return (v, v, v)


def render(width, height, layers):
    """layers: (field, paint) from the bottom up, composited with "over". Transparent pixels
    keep the colour of the bottom layer so a filtered edge does not darken toward black."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0  # premultiplied
            for field, paint in layers:
                cover = clamp(0.5 - field(x, y))
                if cover <= 0.0:
                    continue
                cr, cg, cb, ca = paint(x, y)
                k = cover * ca
                r, g, b, a = cr * k + r * (1 - k), cg * k + g * (1 - k), cb * k + b * (1 - k), k + a * (1 - k)
            if a > 0.0:
                out = (r / a, g / a, b / a, a)
            else:
                out = layers[0][1](x, y)[:3] + (0.0,)
            row.append(bytes(int(clamp(c) * 255 + 0.5) for c in out))
        rows.append(row)
    return rows


def with_outline(field, paint, width=2.5):
    """A shape over a dark copy of itself grown by `width`: the outline every icon has."""
    return [(grow(field, width), solid(OUTLINE)), (field, paint)]


# ----------------------------------------------------------------------------- frames and controls
# 9-slice frames: the border (left, bottom, right, top) in pixels covers each rounded corner
# and its rim, so only flat edges and the flat middle stretch.


def panel():
    """Window background: rounded, a light rim over a slightly darker body (tint sets the hue)."""
    s, r = 64, 18
    outer = box(s / 2, s / 2, s / 2 - 0.5, s / 2 - 0.5, r)
    body = grow(outer, -3)
    return s, s, [(outer, solid(grey(1.0))), (body, vertical(grey(0.9), grey(0.82), 3, s - 3))], (22, 22, 22, 22)


def button():
    """Rounded button, lit from above: a light face over a darker lower lip (the bevel)."""
    s, r = 64, 16
    outer = box(s / 2, s / 2, s / 2 - 0.5, s / 2 - 0.5, r)
    face = box(s / 2, s / 2 - 2.5, s / 2 - 3.5, s / 2 - 5.5, r - 3)
    shine = box(s / 2, 16, s / 2 - 8, 7, 6)
    return s, s, [(outer, solid(grey(0.62))),
                  (face, vertical(grey(1.0), grey(0.86), 3, s - 8)),
                  (shine, solid(grey(1.0), 0.35))], (20, 20, 20, 20)


def bar_background():
    """The empty trough of a bar (HP, stamina, loading): dark, with a light edge so it shows
    on a dark scene."""
    w, h, r = 48, 24, 10
    outer = box(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, r)
    inner = grow(outer, -2)
    return w, h, [(outer, solid(grey(0.85))), (inner, vertical(grey(0.08), grey(0.2), 2, h - 2))], (12, 11, 12, 11)


def bar_fill():
    """The filled part of a bar, white for tinting, lit along its top. It spans its whole
    picture: the scene insets the fill inside the trough's rim."""
    w, h, r = 32, 18, 7
    outer = box(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, r)
    shine = box(w / 2, 5, w / 2 - 5, 2, 2)
    return w, h, [(outer, vertical(grey(1.0), grey(0.7), 1, h - 1)), (shine, solid(grey(1.0), 0.5))], (9, 8, 9, 8)


def joystick_base():
    """The joystick's ring: a see-through dark disc with a light rim and four direction ticks."""
    s = 256
    c = s / 2
    disc = circle(c, c, c - 2)
    rim = ring(circle(c, c, c - 6), 4)
    ticks = []
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        tip = c - 18
        ax, ay = c + dx * tip, c + dy * tip
        px, py = -dy, dx
        ticks.append(polygon([(ax, ay), (ax - dx * 16 + px * 14, ay - dy * 16 + py * 14),
                              (ax - dx * 16 - px * 14, ay - dy * 16 - py * 14)]))
    return s, s, [(disc, solid(grey(0.05), 0.38)), (rim, solid(grey(1.0), 0.85)),
                  (union(*ticks), solid(grey(1.0), 0.7))], None


def joystick_knob():
    """The joystick's thumb: a solid disc, lighter at the top, with a darker rim."""
    s = 128
    c = s / 2
    outer = circle(c, c, c - 2)
    face = circle(c, c - 2, c - 8)
    shine = box(c, 34, 26, 12, 12)
    return s, s, [(outer, solid(grey(0.7))), (face, vertical(grey(1.0), grey(0.84), 10, s - 10)),
                  (shine, solid(grey(1.0), 0.4))], None


def round_button():
    """On-screen action button (jump, attacks, run): a disc with a bevel, tinted per button;
    its icon is a child image."""
    s = 128
    c = s / 2
    outer = circle(c, c, c - 2)
    face = circle(c, c - 3, c - 9)
    shine = box(c, 32, 30, 12, 12)
    return s, s, [(outer, solid(grey(0.6))), (face, vertical(grey(1.0), grey(0.82), 10, s - 12)),
                  (shine, solid(grey(1.0), 0.35))], None


def slider_handle():
    s = 48
    c = s / 2
    return s, s, [(circle(c, c, c - 1), solid(grey(0.35))),
                  (circle(c, c - 1, c - 4), vertical(grey(1.0), grey(0.85), 4, s - 4))], None


# ----------------------------------------------------------------------------- icons (64 x 64)
def coin():
    c = 32
    disc = circle(c, c, 26)
    inner = circle(c, c, 19)
    layers = with_outline(disc, solid((0.86, 0.6, 0.1)))
    layers += [(inner, vertical((1.0, 0.88, 0.35), (0.95, 0.7, 0.15), 12, 52)),
               (ring(inner, 1.2), solid((0.72, 0.47, 0.06))),
               (star(c, c + 1, 12, 5), solid((0.8, 0.52, 0.05))),
               (box(22, 20, 5, 2.5, 2.5), solid(grey(1.0), 0.6))]
    return 64, 64, layers, None


def heart_field(cx, cy, size):
    """The classic heart curve, sampled: x = 16 sin^3 t, y = 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t."""
    pts = []
    for k in range(64):
        t = 2 * math.pi * k / 64
        hx = 16 * math.sin(t) ** 3
        hy = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + hx * size / 17, cy - hy * size / 17))
    return polygon(pts)


def heart():
    shape = heart_field(32, 31, 27)
    layers = with_outline(shape, vertical((1.0, 0.32, 0.38), (0.78, 0.04, 0.12), 8, 56))
    layers.append((box(21, 20, 5, 3.5, 3.5), solid(grey(1.0), 0.55)))
    return 64, 64, layers, None


def captive():
    """A girl's head and shoulders in the captive's pink, hair and a bow: whom the player frees."""
    hair = union(circle(32, 23, 14), box(32, 30, 14, 8, 5))
    face = circle(32, 26, 10.5)
    shoulders = intersect(box(32, 56, 21, 16, 14), box(32, 50, 24, 12))
    neck = box(32, 37, 4, 4)
    bow = union(polygon([(42, 12), (34, 5), (36, 17)]), polygon([(42, 12), (52, 9), (48, 19)]),
                circle(42, 12, 3.2))
    skin = (0.98, 0.8, 0.66)
    layers = [(grow(union(hair, shoulders, neck, bow), 2.5), solid(OUTLINE)),
              (shoulders, vertical((1.0, 0.6, 0.8), (0.88, 0.4, 0.62), 38, 62)),
              (hair, solid((0.45, 0.26, 0.12))),
              (neck, solid(skin)),
              (face, solid(skin)),
              (polygon([(21, 22), (43, 22), (41, 14), (23, 14)]), solid((0.45, 0.26, 0.12))),
              (bow, solid((0.9, 0.1, 0.4)))]
    return 64, 64, layers, None


def stamina():
    """A lightning bolt beside the stamina bar."""
    bolt = polygon([(38, 5), (14, 36), (29, 36), (24, 59), (50, 26), (35, 26), (42, 5)])
    return 64, 64, with_outline(bolt, vertical((1.0, 0.95, 0.45), (0.98, 0.72, 0.1), 6, 58)), None


def enemy():
    """A skull: the guards left to beat."""
    cranium = circle(32, 27, 20)
    jaw = box(32, 45, 12, 9, 4)
    skull = union(cranium, jaw)
    eyes = union(circle(24, 29, 6), circle(40, 29, 6))
    nose = polygon([(32, 35), (28.5, 41), (35.5, 41)])
    teeth = union(capsule(27, 48, 27, 53, 0.9), capsule(32, 48, 32, 53, 0.9), capsule(37, 48, 37, 53, 0.9))
    bone = vertical((0.98, 0.96, 0.9), (0.82, 0.78, 0.7), 8, 56)
    return 64, 64, with_outline(skull, bone) + [(union(eyes, nose, teeth), solid(OUTLINE))], None


def lock():
    """A padlock for a level not yet reached."""
    shackle = intersect(ring(circle(32, 25, 12), 3.5), box(32, 25, 20, 14))
    body = box(32, 41, 18, 14, 4)
    hole = union(circle(32, 38, 4.5), polygon([(32, 37), (28.5, 49), (35.5, 49)]))
    metal = vertical((0.92, 0.93, 0.96), (0.62, 0.64, 0.7), 10, 28)
    brass = vertical((1.0, 0.85, 0.4), (0.8, 0.56, 0.12), 28, 56)
    return 64, 64, [(grow(union(shackle, body), 2.5), solid(OUTLINE)), (shackle, metal), (body, brass),
                    (hole, solid(OUTLINE))], None


def check():
    """The toggle's tick; white so the Image colour chooses it (green for a chosen option)."""
    pts = [(14, 33), (27, 46), (51, 18)]
    return 64, 64, [(polyline(pts, 8.0), solid(OUTLINE)), (polyline(pts, 5.0), solid(grey(1.0)))], None


def close():
    """A window's close button: a red disc with a white cross."""
    disc = circle(32, 32, 27)
    cross = union(capsule(22, 22, 42, 42, 3.5), capsule(42, 22, 22, 42, 3.5))
    return 64, 64, with_outline(disc, vertical((0.95, 0.3, 0.28), (0.72, 0.1, 0.1), 6, 58)) + [
        (cross, solid(grey(1.0)))], None


def pause():
    bars = union(box(24, 32, 5.5, 18, 2), box(40, 32, 5.5, 18, 2))
    return 64, 64, with_outline(bars, solid(grey(1.0))), None


def donut():
    dough = ring(circle(32, 33, 17), 10)
    icing = ring(circle(32, 31, 16.5), 7.5)
    sprinkles = [((25, 18), (28, 17), (0.3, 0.7, 1.0)), ((42, 22), (44, 25), (1.0, 0.95, 0.3)),
                 ((45, 36), (44, 39), (0.3, 0.7, 1.0)), ((21, 38), (19, 35), (1.0, 0.95, 0.3)),
                 ((34, 45), (37, 44), (0.3, 0.7, 1.0)), ((17, 28), (18, 25), (1.0, 1.0, 1.0))]
    layers = with_outline(dough, solid((0.86, 0.6, 0.34))) + [(icing, solid((1.0, 0.5, 0.72)))]
    layers += [(capsule(a[0], a[1], b[0], b[1], 1.3), solid(col)) for a, b, col in sprinkles]
    return 64, 64, layers, None


def jump():
    arrow = polygon([(32, 8), (54, 32), (41, 32), (41, 54), (23, 54), (23, 32), (10, 32)])
    return 64, 64, with_outline(arrow, solid(grey(1.0))), None


def attack():
    """A sword point-up, leaning right: the main swing."""
    blade = polygon([(48, 10), (52, 12), (30, 40), (25, 35)])
    guard = capsule(19, 32, 33, 46, 3.2)
    grip = capsule(24, 42, 15, 51, 3.0)
    pommel = circle(13, 53, 4.2)
    shape = union(blade, guard, grip, pommel)
    return 64, 64, with_outline(shape, solid(grey(1.0))), None


def attack2():
    """An impact burst: the heavy second attack."""
    return 64, 64, with_outline(star(32, 32, 27, 13, 8), solid(grey(1.0))), None


def run():
    """Two chevrons: hold to run."""
    a = polyline([(16, 14), (32, 32), (16, 50)], 5.0)
    b = polyline([(34, 14), (50, 32), (34, 50)], 5.0)
    return 64, 64, with_outline(union(a, b), solid(grey(1.0))), None


def outline_frame():
    """A rounded frame with an empty middle: marks the chosen card (the equipped weapon)."""
    s, r = 64, 18
    outer = box(s / 2, s / 2, s / 2 - 0.5, s / 2 - 0.5, r)
    return s, s, [(ring(grow(outer, -3), 3), solid(grey(1.0)))], (22, 22, 22, 22)


def locked_overlay():
    """Covers a level tile that is not yet reached: a dark veil with a padlock in its upper
    part. Drawn stretched over a 240 x 200 tile (this picture's shape, doubled), it is shown
    only while the level's button is disabled (the button tints it, see Menu.json)."""
    w, h = 120, 100
    veil = box(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, 8)
    _, _, lock_layers, _ = lock()
    # the 64-pixel lock, scaled to 60 pixels and centred at (60, 30)
    k, cx, cy = 64 / 60, 60, 30
    moved = [(lambda x, y, f=f: f((x - cx) * k + 32, (y - cy) * k + 32) / k, paint) for f, paint in lock_layers]
    return w, h, [(veil, solid((0.04, 0.05, 0.08), 0.66))] + moved, None


# ----------------------------------------------------------------------------- weapons (128 x 128)
# Shop pictures: each weapon lies on the diagonal, grip at the lower left, in the colours of its
# model (tools/make_models.py).
WOOD, WOOD_DARK, STEEL, STEEL_DARK = (0.76, 0.55, 0.32), (0.45, 0.28, 0.14), (0.84, 0.86, 0.9), (0.55, 0.58, 0.64)
GRIP, WRAP, BRASS = (0.16, 0.16, 0.18), (0.14, 0.18, 0.42), (0.85, 0.65, 0.25)


def along(t, side=0.0):
    """A point on the weapon's axis from (22, 106) at t = 0 to (106, 22) at t = 1, moved `side`
    pixels to the upper left of it."""
    d = 1 / math.sqrt(2)
    return (22 + 84 * t - side * d, 106 - 84 * t - side * d)


def strip(t0, t1, w0, w1, s0=0.0, s1=0.0):
    """A quad along the axis from t0 to t1, half-width w0 then w1, its centre line shifted by
    s0 then s1 (to bend a blade)."""
    return polygon([along(t0, s0 - w0), along(t1, s1 - w1), along(t1, s1 + w1), along(t0, s0 + w0)])


def weapon(parts):
    """parts: (field, colour) from the bottom up; all of them outlined together."""
    shape = union(*[f for f, _ in parts])
    return 128, 128, [(grow(shape, 3.0), solid(OUTLINE))] + [(f, solid(c)) for f, c in parts], None


def bat():
    return weapon([(union(strip(0.04, 0.45, 4.5, 6.5), strip(0.45, 0.96, 6.5, 12.5), circle(*along(0.96), 12.5)), WOOD),
                   (union(strip(0.0, 0.3, 5.0, 5.0), circle(*along(0.0), 7.0)), GRIP)])


def axe():
    head = polygon([along(0.66, -6), along(0.88, -6), along(0.96, -28), along(0.56, -28)])
    return weapon([(strip(0.0, 0.94, 4.5, 4.5), WOOD), (head, STEEL), (strip(0.66, 0.88, 6.5, 6.5), STEEL_DARK)])


def machete():
    blade = polygon([along(0.38, -7), along(0.98, -4), along(1.05, 6), along(0.38, 9)])
    return weapon([(blade, STEEL), (strip(0.4, 1.0, 1.2, 1.2, 6, 4), STEEL_DARK),
                   (strip(0.0, 0.4, 6.0, 6.0), GRIP), (circle(*along(0.0), 6.5), GRIP)])


def hammer():
    head = strip(0.7, 0.94, 16, 16)
    return weapon([(strip(0.0, 0.8, 4.5, 4.5), WOOD), (strip(0.0, 0.3, 5.5, 5.5), GRIP), (head, (0.36, 0.36, 0.4)),
                   (strip(0.7, 0.74, 16, 16), (0.55, 0.55, 0.6))])


def katana():
    blade = polygon([along(0.36, -4), along(0.9, -1), along(1.04, 5), along(0.9, 4), along(0.36, 4)])
    return weapon([(blade, STEEL), (strip(0.0, 0.34, 4.8, 4.8), WRAP), (circle(*along(0.0), 5.0), WRAP),
                   (circle(*along(0.35), 11.0), BRASS), (strip(0.36, 0.9, 0.9, 0.9, 2.5, 3.0), STEEL_DARK)])


SPRITES = [("Panel", panel), ("Button", button), ("BarBackground", bar_background), ("BarFill", bar_fill),
           ("JoystickBase", joystick_base), ("JoystickKnob", joystick_knob), ("RoundButton", round_button),
           ("SliderHandle", slider_handle),
           ("IconCoin", coin), ("IconCaptive", captive), ("IconEnemy", enemy), ("IconHeart", heart),
           ("IconStamina", stamina), ("IconLock", lock), ("IconCheck", check), ("IconClose", close),
           ("IconPause", pause), ("IconDonut", donut), ("IconJump", jump), ("IconAttack", attack),
           ("IconAttack2", attack2), ("IconRun", run), ("Outline", outline_frame), ("LockedOverlay", locked_overlay),
           ("WeaponBat", bat), ("WeaponAxe", axe), ("WeaponMachete", machete), ("WeaponHammer", hammer),
           ("WeaponKatana", katana)]


def sidecar(border):
    left, bottom, right, top = border
    sides = {"left": left, "right": right, "top": top, "bottom": bottom}
    return (json.dumps({"border": sides}, indent=2) + "\n").encode("utf-8")


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in SPRITES:
        width, height, layers, border = make()
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png_bytes(width, height, render(width, height, layers)))
        if border:
            with open(os.path.join(folder, name + ".json"), "wb") as f:
                f.write(sidecar(border))


def check_folder(folder):
    """Exit status 1 when a committed file differs from what the recipes make now."""
    return check_generated(write_all, folder, (".png", ".json"), "tools/make_sprites.py")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--check"] and len(sys.argv) <= 3:
        sys.exit(check_folder(sys.argv[2] if len(sys.argv) == 3 else OUT))
    if sys.argv[1:]:
        sys.exit("usage: make_sprites.py [--check [FOLDER]]")
    write_all(OUT)
