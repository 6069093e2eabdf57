#!/usr/bin/env python3
"""Checks every sprite in assets/sprites/ with a PNG reader of its own (not the generator's
code): signature, chunks and their CRCs, the header, the pixels; that each 9-slice sidecar's
borders fit inside its picture; that every sprite a scene or template names exists; and that
the committed files are what tools/make_sprites.py makes.

Run: python3 tools/test_make_sprites.py  (exit status 1 on any failure)
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
SPRITES = os.path.join(ASSETS, "sprites")

# name: (width, height, stretches as a 9-slice)
EXPECTED = {
    "Panel": (64, 64, True), "Button": (64, 64, True),
    "BarBackground": (48, 24, True), "BarFill": (32, 18, True),
    "JoystickBase": (256, 256, False), "JoystickKnob": (128, 128, False),
    "RoundButton": (128, 128, False), "SliderHandle": (48, 48, False),
}
ICONS = ("Coin", "Captive", "Enemy", "Heart", "Stamina", "Lock", "Check", "Close", "Pause", "Donut",
         "Jump", "Attack", "Attack2", "Run")
EXPECTED.update({"Icon" + n: (64, 64, False) for n in ICONS})
EXPECTED.update({"Weapon" + n: (128, 128, False) for n in ("Bat", "Axe", "Machete", "Hammer", "Katana")})
EXPECTED.update({"Outline": (64, 64, True), "LockedOverlay": (120, 100, False)})


class Failure(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Failure(what)


def read_png(path):
    """(width, height, rows of (r, g, b, a)) for the 8-bit RGBA, non-interlaced PNGs we write."""
    with open(path, "rb") as f:
        data = f.read()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature")
    at, chunks = 8, []
    while at < len(data):
        expect(at + 12 <= len(data), "chunk runs past the file")
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 4:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        expect(zlib.crc32(body) & 0xFFFFFFFF == crc, "bad CRC on %r" % tag)
        chunks.append((tag, data[at + 8:at + 8 + length]))
        at += 12 + length
    expect(chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND", "IHDR first and IEND last")
    width, height, depth, colour, comp, filt, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    expect((depth, colour, comp, filt, interlace) == (8, 6, 0, 0, 0), "not 8-bit RGBA, non-interlaced")
    raw = zlib.decompress(b"".join(body for tag, body in chunks if tag == b"IDAT"))
    stride = width * 4
    expect(len(raw) == height * (stride + 1), "pixel data is %d bytes" % len(raw))
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            else:
                expect(kind == 0, "unknown row filter %d" % kind)
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        prev = line
    return width, height, rows


def check_sprite(name):
    width, height, sliced = EXPECTED[name]
    w, h, rows = read_png(os.path.join(SPRITES, name + ".png"))
    expect((w, h) == (width, height), "%dx%d, expected %dx%d" % (w, h, width, height))
    alphas = [p[3] for row in rows for p in row]
    expect(max(alphas) >= 200, "nothing solid enough to see")
    # every sprite is rounded or round, so its corners are see-through
    expect(all(rows[y][x][3] == 0 for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))), "opaque corner")
    sidecar = os.path.join(SPRITES, name + ".json")
    expect(os.path.exists(sidecar) == sliced, "sidecar %s" % ("missing" if sliced else "on a plain sprite"))
    if sliced:
        with open(sidecar, encoding="utf-8") as f:
            sides = json.load(f)
        expect(set(sides) == {"border"}, "sidecar keys %s" % sorted(sides))
        border = sides["border"]
        expect(set(border) <= {"left", "right", "top", "bottom"}, "border keys %s" % sorted(border))
        left, right, top, bottom = (border.get(k, 0) for k in ("left", "right", "top", "bottom"))
        expect(all(isinstance(b, int) and b > 0 for b in (left, right, top, bottom)), "border %r" % border)
        expect(left + right < w and bottom + top < h, "borders %r leave no middle to stretch" % border)
        # the middle row and column must be flat across the stretched span, or stretching shows
        mid = rows[h // 2]
        expect(len({mid[x] for x in range(left, w - right)}) == 1, "middle row is not flat between the borders")
        # and the picture itself must reach every edge, or the border would hold empty space
        expect(all(rows[h // 2][x][3] > 0 for x in (0, w - 1)) and all(rows[y][w // 2][3] > 0 for y in (0, h - 1)),
               "the frame does not reach the picture's edges")


def sprite_names_in(value):
    if isinstance(value, dict):
        for k, v in value.items():
            if k.lower().endswith("sprite") and isinstance(v, str):
                yield v
            else:
                yield from sprite_names_in(v)
    elif isinstance(value, list):
        for v in value:
            yield from sprite_names_in(v)


def check_references():
    missing = []
    for folder in ("scenes", "prefabs"):
        for file in sorted(os.listdir(os.path.join(ASSETS, folder))):
            if file.endswith(".json"):
                with open(os.path.join(ASSETS, folder, file), encoding="utf-8") as f:
                    names = set(sprite_names_in(json.load(f)))
                missing += ["%s/%s: %s" % (folder, file, n) for n in sorted(names) if n and n not in EXPECTED]
    expect(not missing, "sprites named but not made: " + ", ".join(missing))


# ----------------------------------------------------------------------------- legibility
# Every text of a screen canvas must stand out from what is drawn behind it by at least the
# contrast a reader needs (4.5:1, the usual rule for normal text). Behind a text is what the
# layout draws before it at its centre: the images of earlier objects whose rects hold that
# point, composited in drawing order, each its colour times its sprite (the middle of the
# picture, lightest and darkest pixel both tried) times its button's normal tint. Where that
# is not opaque the 3D world shows through, taken as white and as black. A text with an
# outline is read against its outline instead.
REFERENCE = (1600.0, 900.0)
MIN_CONTRAST = 4.5


def parse_colour(text, default):
    if text is None:
        return default
    h = text.lstrip("#")
    v = [int(h[i:i + 2], 16) / 255 for i in range(0, len(h), 2)]
    return tuple(v + [1.0] * (4 - len(v)))


def luminance(rgb):
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb[:3]]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


_faces = {}


def sprite_faces(name):
    """The lightest and darkest opaque colour in the middle half of a sprite (its stretched part)."""
    if name not in _faces:
        w, h, rows = read_png(os.path.join(SPRITES, name + ".png"))
        pixels = [rows[y][x] for y in range(h // 4, h - h // 4) for x in range(w // 4, w - w // 4)]
        solid = [p for p in pixels if p[3] > 0] or [(0, 0, 0, 0)]
        key = lambda p: p[0] * 0.2126 + p[1] * 0.7152 + p[2] * 0.0722
        _faces[name] = [tuple(c / 255 for c in p) for p in (min(solid, key=key), max(solid, key=key))]
    return _faces[name]


def component(obj, kind):
    return next((c for c in obj.get("components", []) if c.get("type") == kind), None)


def place(rect_component, parent):
    """RectTransform placement in canvas units, y up: (x, y, width, height)."""
    px, py, pw, ph = parent
    rt = rect_component or {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    amin, amax = rt.get("anchorMin", [0.5, 0.5]), rt.get("anchorMax", [0.5, 0.5])
    pivot, size, pos = rt.get("pivot", [0.5, 0.5]), rt.get("sizeDelta", [100, 100]), rt.get("anchoredPosition", [0, 0])
    x0, x1 = px + pw * amin[0], px + pw * amax[0]
    y0, y1 = py + ph * amin[1], py + ph * amax[1]
    w, h = x1 - x0 + size[0], y1 - y0 + size[1]
    cx, cy = x0 + (x1 - x0) * pivot[0] + pos[0], y0 + (y1 - y0) * pivot[1] + pos[1]
    return (cx - w * pivot[0], cy - h * pivot[1], w, h)


def flatten(root, scene_paths):
    """(path, object, rect) of a screen canvas's objects in drawing order."""
    out = []

    def walk(obj, path, parent_rect, top):
        rect = (0.0, 0.0) + REFERENCE if top else place(component(obj, "RectTransform"), parent_rect)
        out.append((path, obj, rect))
        for child in obj.get("children", []):
            walk(child, path + "/" + child.get("name", ""), rect, False)

    walk(root, root["name"] if scene_paths else "", None, True)
    return out


def legibility_problems(root, where, scene_paths):
    drawn = flatten(root, scene_paths)
    prefix = "" if scene_paths else root["name"] + "/"
    tints = {}
    for path, obj, _ in drawn:
        button = component(obj, "Button") or component(obj, "Toggle")
        if button and "normalColor" in button:
            target = button.get("targetGraphic")
            tints[(prefix + target) if target and not scene_paths else (target or path)] = parse_colour(button["normalColor"], None)
    problems = []
    for index, (path, obj, rect) in enumerate(drawn):
        text = component(obj, "Text")
        if not text or not text.get("text"):
            continue
        colour = parse_colour(text.get("color"), (0.196, 0.196, 0.196, 1.0))
        if text.get("outlineWidth", 0) >= 2 and parse_colour(text.get("outlineColor"), (0, 0, 0, 0))[3] >= 1:
            backs = [parse_colour(text["outlineColor"], None)]
        else:
            cx, cy = rect[0] + rect[2] / 2, rect[1] + rect[3] / 2
            layers = []
            for p, o, r in drawn[:index + 1]:
                image = component(o, "Image")
                if not image or not (r[0] <= cx < r[0] + r[2] and r[1] <= cy < r[1] + r[3]):
                    continue
                base = parse_colour(image.get("color"), (1.0, 1.0, 1.0, 1.0))
                tint = tints.get(p if scene_paths else prefix + p, (1.0, 1.0, 1.0, 1.0))
                base = tuple(a * b for a, b in zip(base, tint))
                faces = sprite_faces(image["sprite"]) if image.get("sprite") else [(1.0, 1.0, 1.0, 1.0)]
                layers.append([tuple(a * b for a, b in zip(base, f)) for f in faces])
            backs = []
            for world in ((1.0, 1.0, 1.0), (0.0, 0.0, 0.0)):
                options = [world]
                for layer in layers:
                    options = [tuple(c[k] * c[3] + o[k] * (1 - c[3]) for k in range(3)) for o in options for c in layer]
                backs += options
        worst = min(contrast(colour, b) for b in backs)
        if worst < MIN_CONTRAST:
            problems.append("%s: %s \"%s\" has contrast %.2f" % (where, path, text["text"], worst))
    return problems


def check_legibility():
    problems = []
    for folder in ("scenes", "prefabs"):
        for file in sorted(os.listdir(os.path.join(ASSETS, folder))):
            # Sample is the engine's smallest example scene, not a screen of the game
            if not file.endswith(".json") or (folder, file) == ("scenes", "Sample.json"):
                continue
            with open(os.path.join(ASSETS, folder, file), encoding="utf-8") as f:
                data = json.load(f)
            roots = data["objects"] if "objects" in data else [data]
            for root in roots:
                canvas = component(root, "Canvas")
                if canvas and canvas.get("renderMode", "screen") == "screen":
                    problems += legibility_problems(root, folder + "/" + file, "objects" in data)
    expect(not problems, "\n  " + "\n  ".join(problems))


def check_generator():
    gen = os.path.join(HERE, "make_sprites.py")
    run = subprocess.run([sys.executable, gen, "--check"], capture_output=True, text=True)
    expect(run.returncode == 0, "committed sprites are stale:\n" + run.stdout + run.stderr)
    made = sorted(n[:-4] for n in os.listdir(SPRITES) if n.endswith(".png"))
    expect(made == sorted(EXPECTED), "sprites made: %s" % made)
    with tempfile.TemporaryDirectory() as tmp:
        for n in os.listdir(SPRITES):
            shutil.copy(os.path.join(SPRITES, n), tmp)
        with open(os.path.join(tmp, "IconHeart.png"), "r+b") as f:
            f.seek(40)
            byte = f.read(1)
            f.seek(40)
            f.write(bytes([byte[0] ^ 1]))
        os.remove(os.path.join(tmp, "Panel.json"))
        run = subprocess.run([sys.executable, gen, "--check", tmp], capture_output=True, text=True)
        expect(run.returncode == 1 and "IconHeart.png" in run.stdout and "Panel.json" in run.stdout,
               "--check missed a changed byte or a missing sidecar:\n" + run.stdout)


def main():
    tests = [("sprite " + n, lambda n=n: check_sprite(n)) for n in sorted(EXPECTED)]
    tests += [("references", check_references), ("legibility", check_legibility), ("generator --check", check_generator)]
    passed, failed = 0, 0
    for label, test in tests:
        try:
            test()
            passed += 1
        except (Failure, OSError, KeyError, ValueError, struct.error, zlib.error) as e:
            failed += 1
            print("FAIL %s: %s" % (label, e))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
