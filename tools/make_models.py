#!/usr/bin/env python3
"""Writes the game's low-poly 3D models into assets/models/ as binary glTF 2.0 (.glb).

The models are built here from boxes, tubes, spheres, tori and extruded outlines rather than
drawn in a modelling program, so the repository carries no third-party art and a change is a
reviewable diff; run again after changing a recipe. Deterministic: every number is rounded
before it is written, the JSON keeps one key order and the file has no timestamp, so the same
script writes the same bytes. `--check` rebuilds into a temporary folder and exits 1 when a
committed file differs (a recipe was changed without regenerating).

Axes are glTF's: metres, +Y up, models face +Z, a character's right hand is at -X. Triangles
are counter-clockwise seen from outside, with one normal per face for the flat low-poly look.
"""
import json
import math
import os
import struct
import sys

from generated import check_generated

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")

# name: (base colour, metallic, roughness, emissive or None)
MATERIALS = {
    "skin": ((0.96, 0.76, 0.62), 0.0, 0.8, None),
    "skin_dark": ((0.72, 0.5, 0.36), 0.0, 0.8, None),
    "eye": ((0.08, 0.07, 0.1), 0.0, 0.4, None),
    "white": ((0.95, 0.95, 0.93), 0.0, 0.7, None),
    "hoodie": ((0.1, 0.45, 0.98), 0.0, 0.85, None),
    "hoodie_dark": ((0.05, 0.28, 0.7), 0.0, 0.85, None),
    "cap": ((0.92, 0.16, 0.14), 0.0, 0.7, None),
    "jeans": ((0.18, 0.23, 0.38), 0.0, 0.9, None),
    "sneaker": ((0.97, 0.97, 0.97), 0.0, 0.6, None),
    "sole": ((0.85, 0.2, 0.15), 0.0, 0.8, None),
    "hair_brown": ((0.35, 0.2, 0.1), 0.0, 0.9, None),
    "hair_black": ((0.08, 0.07, 0.07), 0.0, 0.9, None),
    "hair_grey": ((0.72, 0.72, 0.74), 0.0, 0.9, None),
    "hair_gold": ((0.98, 0.78, 0.3), 0.0, 0.8, None),
    "fighter_shirt": ((0.78, 0.1, 0.08), 0.0, 0.85, None),
    "fighter_trousers": ((0.13, 0.13, 0.16), 0.0, 0.9, None),
    "leather_black": ((0.06, 0.06, 0.07), 0.0, 0.5, None),
    "robe": ((0.45, 0.18, 0.62), 0.0, 0.9, None),
    "robe_dark": ((0.3, 0.1, 0.42), 0.0, 0.9, None),
    "fleer_shirt": ((0.98, 0.85, 0.12), 0.0, 0.85, None),
    "fleer_trousers": ((0.18, 0.62, 0.26), 0.0, 0.9, None),
    "leather_brown": ((0.4, 0.24, 0.12), 0.0, 0.6, None),
    "dress": ((1.0, 0.55, 0.76), 0.0, 0.8, None),
    "bow": ((0.9, 0.08, 0.38), 0.0, 0.6, None),
    "shoe_red": ((0.8, 0.08, 0.12), 0.0, 0.5, None),
    "guard_red": ((0.95, 0.1, 0.08), 0.0, 0.5, (0.6, 0.04, 0.02)),
    "wood": ((0.76, 0.55, 0.32), 0.0, 0.8, None),
    "wood_dark": ((0.45, 0.28, 0.14), 0.0, 0.85, None),
    "wood_light": ((0.86, 0.7, 0.46), 0.0, 0.8, None),
    "grip": ((0.12, 0.12, 0.13), 0.0, 0.9, None),
    "steel": ((0.78, 0.8, 0.84), 0.9, 0.3, None),
    "iron": ((0.3, 0.3, 0.33), 0.8, 0.5, None),
    "wrap": ((0.1, 0.12, 0.32), 0.0, 0.9, None),
    "brass": ((0.85, 0.65, 0.25), 0.9, 0.35, None),
    "bronze": ((0.78, 0.46, 0.22), 0.85, 0.35, None),
    "bronze_dark": ((0.55, 0.3, 0.12), 0.85, 0.45, None),
    "silver": ((0.86, 0.88, 0.92), 0.9, 0.25, None),
    "silver_dark": ((0.6, 0.63, 0.68), 0.9, 0.35, None),
    "gold": ((1.0, 0.78, 0.18), 0.9, 0.25, (0.25, 0.18, 0.0)),
    "gold_dark": ((0.85, 0.58, 0.08), 0.9, 0.3, (0.15, 0.1, 0.0)),
    "heart": ((0.92, 0.08, 0.16), 0.0, 0.5, (0.35, 0.0, 0.03)),
    "candy": ((0.95, 0.15, 0.35), 0.0, 0.3, None),
    "candy_wrap": ((1.0, 0.85, 0.2), 0.0, 0.4, None),
    "dough": ((0.86, 0.6, 0.34), 0.0, 0.9, None),
    "icing": ((1.0, 0.5, 0.72), 0.0, 0.4, None),
    "sprinkle_a": ((0.3, 0.7, 1.0), 0.0, 0.5, None),
    "sprinkle_b": ((1.0, 0.95, 0.3), 0.0, 0.5, None),
    "heal_pad": ((0.55, 0.85, 0.6), 0.0, 0.7, None),
    "heal_glow": ((0.3, 1.0, 0.4), 0.0, 0.4, (0.2, 1.0, 0.35)),
    "leaf": ((0.25, 0.62, 0.22), 0.0, 0.9, None),
    "leaf_dark": ((0.16, 0.46, 0.18), 0.0, 0.9, None),
    "bark": ((0.42, 0.28, 0.16), 0.0, 0.95, None),
    "lamp_metal": ((0.15, 0.18, 0.17), 0.6, 0.5, None),
    "bulb": ((1.0, 0.92, 0.65), 0.0, 0.3, (1.0, 0.85, 0.5)),
    "desk_metal": ((0.2, 0.38, 0.65), 0.6, 0.5, None),
    "book": ((0.75, 0.15, 0.12), 0.0, 0.8, None),
    "rock": ((0.52, 0.52, 0.55), 0.0, 0.95, None),
    "rock_dark": ((0.4, 0.4, 0.43), 0.0, 0.95, None),
}

# ----------------------------------------------------------------------------- geometry
# A part is a list of triangles, each three (x, y, z) points counter-clockwise from outside.


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 0 else (0.0, 0.0, 0.0)


# For each axis a pair (u, v) with u x v = axis, so a ring that is counter-clockwise in (u, v)
# faces along the axis.
BASIS = {"x": ((0, 1, 0), (0, 0, 1)), "y": ((0, 0, 1), (1, 0, 0)), "z": ((1, 0, 0), (0, 1, 0))}
AXIS = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}


def area2d(poly):
    return 0.5 * sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1] for i in range(len(poly)))


def ccw(poly):
    return list(poly) if area2d(poly) > 0 else list(reversed(poly))


def ring(poly, axis, along, center=(0, 0, 0)):
    u, v, d = BASIS[axis][0], BASIS[axis][1], AXIS[axis]
    return [tuple(center[i] + d[i] * along + u[i] * p[0] + v[i] * p[1] for i in range(3)) for p in poly]


def circle(r, n, sx=1.0, sy=1.0, phase=0.5):
    return [(r * sx * math.cos(2 * math.pi * (k + phase) / n), r * sy * math.sin(2 * math.pi * (k + phase) / n))
            for k in range(n)]


def ear_clip(poly):
    """Index triangles of a simple counter-clockwise polygon (caps of outlines like a chevron)."""
    idx = list(range(len(poly)))
    out = []
    while len(idx) > 3:
        for k in range(len(idx)):
            a, b, c = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            pa, pb, pc = poly[a], poly[b], poly[c]
            if (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0]) <= 1e-12:
                continue
            if any(inside(poly[o], pa, pb, pc) for o in idx if o not in (a, b, c)):
                continue
            out.append((a, b, c))
            idx.pop(k)
            break
        else:
            raise ValueError("polygon cannot be triangulated")
    out.append(tuple(idx))
    return out


def inside(p, a, b, c):
    def side(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def loft(rings, closed=False, cap=None):
    """Skins rings of equal size; the first and last are capped (by `cap` index triangles, else a fan)."""
    tris = []
    m = len(rings[0])
    for i in range(len(rings) if closed else len(rings) - 1):
        a, b = rings[i], rings[(i + 1) % len(rings)]
        for j in range(m):
            k = (j + 1) % m
            tris += [(a[j], a[k], b[k]), (a[j], b[k], b[j])]
    if not closed:
        for r, flip in ((rings[-1], False), (rings[0], True)):
            if cap is not None:
                faces = [(r[a], r[b], r[c]) for a, b, c in cap]
            else:
                c = tuple(sum(p[i] for p in r) / m for i in range(3))
                faces = [(c, r[j], r[(j + 1) % m]) for j in range(m)]
            tris += [(t[0], t[2], t[1]) if flip else t for t in faces]
    return tris


def tube(r0, r1, a0, a1, n=8, axis="y", center=(0, 0, 0), sx=1.0, sy=1.0):
    """A frustum along an axis from `a0` (radius r0) to `a1` (radius r1); r1 = 0 makes a cone."""
    return loft([ring(circle(r0, n, sx, sy), axis, a0, center), ring(circle(r1, n, sx, sy), axis, a1, center)])


def stack(stations, n=8, axis="y", center=(0, 0, 0), sx=1.0, sy=1.0):
    """A lathe along an axis through (position, radius) stations."""
    return loft([ring(circle(r, n, sx, sy), axis, a, center) for a, r in stations])


def box(sx, sy, sz, center=(0, 0, 0)):
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    rect = [(-hz, -hx), (hz, -hx), (hz, hx), (-hz, hx)]
    return loft([ring(rect, "y", -hy, center), ring(rect, "y", hy, center)])


def sphere(r, n=10, rings=6, center=(0, 0, 0), s=(1, 1, 1), lat0=-90.0):
    """A UV sphere (an ellipsoid by `s`) from latitude `lat0` up to the north pole."""
    rs = []
    for i in range(rings + 1):
        lat = math.radians(lat0 + (90.0 - lat0) * i / rings)
        rs.append(ring(circle(r * math.cos(lat), n, phase=0.5 * (i % 2) + 0.25), "y", r * math.sin(lat)))
    return xf(loft(rs), s=s, t=center)


def dome(r, n=10, rings=3, center=(0, 0, 0), s=(1, 1, 1)):
    return sphere(r, n, rings, center, s, lat0=0.0)


def torus(big, small, n=12, sides=6, center=(0, 0, 0), s=(1, 1, 1), r=(0, 0, 0)):
    """A ring around +Y of radius `big` with a tube of radius `small`."""
    rs = []
    for k in range(n):
        phi = 2 * math.pi * k / n
        e, c = (math.sin(phi), 0.0, math.cos(phi)), (big * math.sin(phi), 0.0, big * math.cos(phi))
        rs.append([tuple(c[i] + small * (math.cos(t) * (0, 1, 0)[i] + math.sin(t) * e[i]) for i in range(3))
                   for t in (2 * math.pi * (j + 0.5) / sides for j in range(sides))])
    return xf(loft(rs, closed=True), s=s, r=r, t=center)


def extrude(poly, a0, a1, axis="z", center=(0, 0, 0), bevel=0.0, inset=1.0):
    """A flat outline (u, v) pushed along an axis; a bevel narrows both ends to `inset` of the outline."""
    poly = ccw(poly)
    cap = ear_clip(poly)
    if bevel <= 0:
        return loft([ring(poly, axis, a0, center), ring(poly, axis, a1, center)], cap=cap)
    cu = sum(p[0] for p in poly) / len(poly)
    cv = sum(p[1] for p in poly) / len(poly)
    small = [(cu + (p[0] - cu) * inset, cv + (p[1] - cv) * inset) for p in poly]
    return loft([ring(small, axis, a0, center), ring(poly, axis, a0 + bevel, center),
                 ring(poly, axis, a1 - bevel, center), ring(small, axis, a1, center)], cap=cap)


def rotation(rx=0.0, ry=0.0, rz=0.0):
    """3x3 matrix rotating about Z, then X, then Y (degrees, right-handed)."""
    def rx_m(a):
        c, s = math.cos(a), math.sin(a)
        return ((1, 0, 0), (0, c, -s), (0, s, c))

    def ry_m(a):
        c, s = math.cos(a), math.sin(a)
        return ((c, 0, s), (0, 1, 0), (-s, 0, c))

    def rz_m(a):
        c, s = math.cos(a), math.sin(a)
        return ((c, -s, 0), (s, c, 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))
    return mul(ry_m(math.radians(ry)), mul(rx_m(math.radians(rx)), rz_m(math.radians(rz))))


def xf(tris, s=(1, 1, 1), r=(0, 0, 0), t=(0, 0, 0)):
    """Scales, rotates (degrees about Z, X, Y) and moves a part; a mirroring scale keeps faces outward."""
    m = rotation(*r)

    def f(p):
        q = (p[0] * s[0], p[1] * s[1], p[2] * s[2])
        return tuple(m[i][0] * q[0] + m[i][1] * q[1] + m[i][2] * q[2] + t[i] for i in range(3))
    flip = s[0] * s[1] * s[2] < 0
    return [(f(a), f(c), f(b)) if flip else (f(a), f(b), f(c)) for a, b, c in tris]


def volume(tris):
    return sum(dot(a, cross(b, c)) for a, b, c in tris) / 6.0


# ----------------------------------------------------------------------------- scene
class Node:
    def __init__(self, name, t=(0, 0, 0)):
        self.name, self.t = name, t
        self.children, self.parts = [], {}

    def child(self, name, t=(0, 0, 0)):
        node = Node(name, t)
        self.children.append(node)
        return node

    def add(self, material, *parts):
        for tris in parts:
            # every part is a closed solid; a negative volume means it was built inside out
            if volume(tris) <= 0:
                raise ValueError("%s: a %s part is inside out" % (self.name, material))
            self.parts.setdefault(material, []).extend(tris)
        return self

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


def quat(rx, ry, rz):
    """Quaternion (x, y, z, w) of the Z, then X, then Y rotation in degrees."""
    def q(axis, deg):
        h = math.radians(deg) / 2
        return tuple(math.sin(h) * a for a in axis) + (math.cos(h),)

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)
    return mul(q((0, 1, 0), ry), mul(q((1, 0, 0), rx), q((0, 0, 1), rz)))


def num(x, places=6):
    r = round(x, places)
    return 0.0 if r == 0 else r


class Writer:
    """Packs one model into glTF JSON plus one binary buffer."""

    def __init__(self):
        self.blob = bytearray()
        self.views, self.accessors = [], []

    def view(self, data, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        v = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.blob.extend(data)
        self.views.append(v)
        return len(self.views) - 1

    def floats(self, rows, kind, target=None, bounds=False):
        flat = [x for row in rows for x in row]
        data = struct.pack("<%df" % len(flat), *flat)
        acc = {"bufferView": self.view(data, target), "componentType": 5126, "count": len(rows), "type": kind}
        if bounds:
            stored = [struct.unpack("<%df" % len(rows[0]), struct.pack("<%df" % len(rows[0]), *row)) for row in rows]
            acc["min"] = [min(r[i] for r in stored) for i in range(len(rows[0]))]
            acc["max"] = [max(r[i] for r in stored) for i in range(len(rows[0]))]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def indices(self, idx, vertex_count):
        wide = vertex_count > 65535
        data = struct.pack("<%d%s" % (len(idx), "I" if wide else "H"), *idx)
        self.accessors.append({"bufferView": self.view(data, 34963), "componentType": 5125 if wide else 5123,
                               "count": len(idx), "type": "SCALAR"})
        return len(self.accessors) - 1


def primitive(writer, tris):
    """Flat-shaded vertices (shared only where position and face normal agree) and indices."""
    lookup, positions, normals, idx = {}, [], [], []
    for tri in tris:
        tri = [tuple(num(c, 5) for c in p) for p in tri]  # round first so normals match what is stored
        face = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
        if dot(face, face) < 1e-16:
            continue  # a sliver from a cone tip or a sphere pole
        n = tuple(num(c, 5) for c in normalize(face))
        for p in tri:
            key = (p, n)
            if key not in lookup:
                lookup[key] = len(positions)
                positions.append(p)
                normals.append(n)
            idx.append(lookup[key])
    return {"POSITION": writer.floats(positions, "VEC3", 34962, bounds=True),
            "NORMAL": writer.floats(normals, "VEC3", 34962)}, writer.indices(idx, len(positions))


def build(name, root, clips):
    """The .glb bytes of a node tree and its clips [(name, length, loop, [(time, pose)])]."""
    w = Writer()
    nodes = list(root.walk())
    index = {n.name: i for i, n in enumerate(nodes)}
    materials, mat_index, meshes, gnodes = [], {}, [], []
    for n in nodes:
        g = {"name": n.name}
        if any(n.t):
            g["translation"] = [num(c) for c in n.t]
        if n.children:
            g["children"] = [index[c.name] for c in n.children]
        if n.parts:
            prims = []
            for mat in sorted(n.parts):
                if mat not in mat_index:
                    color, metal, rough, glow = MATERIALS[mat]
                    m = {"name": mat, "pbrMetallicRoughness": {
                        "baseColorFactor": [num(c) for c in color] + [1.0],
                        "metallicFactor": num(metal), "roughnessFactor": num(rough)}}
                    if glow:
                        m["emissiveFactor"] = [num(c) for c in glow]
                    mat_index[mat] = len(materials)
                    materials.append(m)
                attrs, ind = primitive(w, n.parts[mat])
                prims.append({"attributes": attrs, "indices": ind, "material": mat_index[mat], "mode": 4})
            g["mesh"] = len(meshes)
            meshes.append({"name": n.name, "primitives": prims})
        gnodes.append(g)
    animations = [animation(w, nodes, index, clip) for clip in clips]
    gltf = {"asset": {"version": "2.0", "generator": "Rescue Brawl tools/make_models.py"},
            "scene": 0, "scenes": [{"name": name, "nodes": [0]}], "nodes": gnodes, "meshes": meshes,
            "materials": materials}
    if animations:
        gltf["animations"] = animations
    gltf["accessors"] = w.accessors
    gltf["bufferViews"] = w.views
    gltf["buffers"] = [{"byteLength": len(w.blob)}]
    while len(w.blob) % 4:
        w.blob.append(0)
    text = json.dumps(gltf, separators=(",", ":")).encode("utf-8")
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(w.blob)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(w.blob), 0x004E4942) + bytes(w.blob))


def animation(w, nodes, index, clip):
    """Every joint gets a rotation key at every time (so a clip never inherits another's pose),
    and Hips a translation key; a looping clip ends on a copy of its first pose."""
    name, length, loop, keys = clip
    keys = list(keys) + ([(length, keys[0][1])] if loop else [])
    assert keys[0][0] == 0 and keys[-1][0] == length
    assert all(a[0] < b[0] for a, b in zip(keys, keys[1:])), name
    times = w.floats([(t,) for t, _ in keys], "SCALAR", bounds=True)
    channels, samplers = [], []
    for n in nodes:
        if n.name not in JOINTS:
            continue
        rows, prev = [], None
        for _, pose in keys:
            q = quat(*pose.get(n.name, (0, 0, 0)))
            if prev and sum(a * b for a, b in zip(q, prev)) < 0:
                q = tuple(-c for c in q)  # stay on the near hemisphere so LINEAR takes the short way
            prev = q
            rows.append(tuple(num(c) for c in q))
        samplers.append({"input": times, "output": w.floats(rows, "VEC4"), "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": index[n.name], "path": "rotation"}})
        if n.name == "Hips":
            rows = [tuple(num(n.t[i] + pose.get("T", (0, 0, 0))[i]) for i in range(3)) for _, pose in keys]
            samplers.append({"input": times, "output": w.floats(rows, "VEC3"), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": index[n.name], "path": "translation"}})
    return {"name": name, "channels": channels, "samplers": samplers}


JOINTS = ("Hips", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR", "KneeL", "KneeR")


# ----------------------------------------------------------------------------- characters
def body_ring(stations, n=8):
    """A torso-like lathe through (height, half width, half depth) stations."""
    return loft([ring(circle(1.0, n, hz, hx), "y", y) for y, hx, hz in stations])


def mirror(parts):
    return xf(parts, s=(-1, 1, 1))


def rig(d):
    """The joint tree every character shares; d holds its proportions in metres."""
    root = Node("Root")
    hips = root.child("Hips", (0, d["hip_y"], 0))
    torso = hips.child("Torso", (0, d["waist"], 0))
    j = {"Root": root, "Hips": hips, "Torso": torso, "Head": torso.child("Head", (0, d["torso_h"], 0))}
    shoulder_y = d["torso_h"] - d["drop"]
    j["ArmL"] = torso.child("ArmL", (d["shoulder_x"], shoulder_y, 0))
    j["ArmR"] = torso.child("ArmR", (-d["shoulder_x"], shoulder_y, 0))
    j["HandR"] = j["ArmR"].child("HandR", (0, -d["arm_len"], 0))
    for side, sign in (("L", 1), ("R", -1)):
        leg = hips.child("Leg" + side, (sign * d["leg_x"], 0, 0))
        j["Leg" + side] = leg
        j["Knee" + side] = leg.child("Knee" + side, (0, -d["thigh"], 0))
    return j


def both(j, name, material, parts):
    """Adds a part built for the left limb to both limbs (mirrored for the right)."""
    j[name + "L"].add(material, parts)
    j[name + "R"].add(material, mirror(parts))


def face(head, y, z, eye=(0.025, 0.035), gap=0.045, nose=True):
    head.add("eye", box(eye[0], eye[1], 0.02, (gap, y, z)), box(eye[0], eye[1], 0.02, (-gap, y, z)))
    if nose:
        head.add("skin", box(0.025, 0.035, 0.03, (0, y - 0.035, z + 0.005)))


def shoe(length, width, height, shin, toe=0.06):
    """A shoe at the bottom of a shin (knee frame), toes forward."""
    return box(width, height, length, (0, -shin + height / 2, toe))


def player():
    d = dict(hip_y=0.9, thigh=0.44, leg_x=0.1, waist=0.05, torso_h=0.5, drop=0.05, shoulder_x=0.25,
             arm_len=0.6, depth=0.12)
    j = rig(d)
    shin = d["hip_y"] - d["thigh"]
    j["Hips"].add("jeans", body_ring([(-0.12, 0.18, 0.11), (0.02, 0.18, 0.11)]))
    j["Torso"].add("hoodie", body_ring([(-0.09, 0.19, 0.12), (0.25, 0.21, 0.13), (0.45, 0.22, 0.12),
                                        (0.53, 0.11, 0.08)]))
    j["Torso"].add("hoodie_dark", box(0.26, 0.13, 0.03, (0, 0.1, 0.125)),
                   sphere(0.12, 8, 4, (0, 0.47, -0.1), (1.25, 0.6, 0.8)))
    j["Torso"].add("white", box(0.014, 0.13, 0.014, (0.05, 0.38, 0.125)), box(0.014, 0.13, 0.014, (-0.05, 0.38, 0.125)))
    head = j["Head"]
    head.add("skin", tube(0.05, 0.05, -0.03, 0.08), sphere(0.12, 10, 6, (0, 0.15, 0), (1, 1.08, 1.04)),
             sphere(0.03, 6, 3, (0.12, 0.14, 0)), sphere(0.03, 6, 3, (-0.12, 0.14, 0)))
    face(head, 0.16, 0.118)
    head.add("hair_brown", sphere(0.123, 8, 5, (0, 0.14, -0.025), (1, 0.9, 0.95)))
    brim = [(0.06 + 0.17 * math.sin(math.pi * k / 8), 0.12 * math.cos(math.pi * k / 8)) for k in range(9)]
    head.add("cap", dome(0.135, 10, 3, (0, 0.18, 0), (1, 0.8, 1.04)), extrude(brim, 0.175, 0.19, "y"))
    both(j, "Arm", "hoodie", sphere(0.07, 8, 4) + tube(0.065, 0.055, -0.5, 0.02))
    both(j, "Arm", "hoodie_dark", tube(0.059, 0.059, -0.55, -0.49))
    both(j, "Arm", "skin", sphere(0.05, 8, 4, (0, -0.6, 0.005), (0.9, 1.2, 1.0)))
    both(j, "Leg", "jeans", tube(0.085, 0.072, -0.46, 0.03))
    both(j, "Knee", "jeans", tube(0.072, 0.06, -0.38, 0.02))
    both(j, "Knee", "sneaker", shoe(0.25, 0.11, 0.09, shin - 0.02, 0.045))
    both(j, "Knee", "sole", shoe(0.27, 0.12, 0.03, shin, 0.05))
    both(j, "Knee", "hoodie", box(0.115, 0.025, 0.1, (0, -shin + 0.065, 0.06)))
    return j["Root"], player_clips(d)


def fighter():
    d = dict(hip_y=0.92, thigh=0.45, leg_x=0.13, waist=0.05, torso_h=0.55, drop=0.07, shoulder_x=0.36,
             arm_len=0.62, depth=0.17)
    j = rig(d)
    shin = d["hip_y"] - d["thigh"]
    j["Hips"].add("fighter_trousers", body_ring([(-0.14, 0.24, 0.15), (0.02, 0.25, 0.15)]))
    j["Hips"].add("leather_black", body_ring([(0.0, 0.255, 0.155), (0.05, 0.255, 0.155)]))
    j["Torso"].add("fighter_shirt", body_ring([(-0.02, 0.25, 0.16), (0.2, 0.28, 0.18), (0.42, 0.34, 0.18),
                                               (0.57, 0.18, 0.11)]))
    j["Torso"].add("leather_black", box(0.07, 0.3, 0.02, (0, 0.3, 0.18)), box(0.09, 0.06, 0.03, (0, 0.47, 0.165)))
    head = j["Head"]
    head.add("skin", tube(0.085, 0.08, -0.03, 0.08), sphere(0.12, 10, 6, (0, 0.16, 0), (1.05, 1.05, 1.05)),
             box(0.21, 0.09, 0.17, (0, 0.08, 0.03)), sphere(0.03, 6, 3, (0.125, 0.15, 0)),
             sphere(0.03, 6, 3, (-0.125, 0.15, 0)))
    face(head, 0.165, 0.12, eye=(0.03, 0.02))
    head.add("hair_black", box(0.23, 0.07, 0.23, (0, 0.255, -0.01)), box(0.16, 0.025, 0.025, (0, 0.2, 0.118)),
             box(0.1, 0.022, 0.02, (0, 0.095, 0.125)))
    both(j, "Arm", "fighter_shirt", sphere(0.105, 8, 4) + tube(0.098, 0.088, -0.26, 0.04))
    both(j, "Arm", "skin", tube(0.078, 0.066, -0.56, -0.24) + sphere(0.082, 8, 4, (0, -0.62, 0.01)))
    both(j, "Leg", "fighter_trousers", tube(0.115, 0.095, -0.47, 0.03))
    both(j, "Knee", "fighter_trousers", tube(0.095, 0.08, -0.36, 0.02))
    both(j, "Knee", "leather_black", shoe(0.3, 0.16, 0.13, shin, 0.05))
    return j["Root"], enemy_clips(d, "punch")


def prayer():
    d = dict(hip_y=0.9, thigh=0.44, leg_x=0.09, waist=0.05, torso_h=0.5, drop=0.05, shoulder_x=0.23,
             arm_len=0.56, depth=0.13)
    j = rig(d)
    shin = d["hip_y"] - d["thigh"]
    j["Hips"].add("robe", stack([(-0.58, 0.31), (0.04, 0.2)], n=10, sx=0.75))
    j["Hips"].add("white", box(0.12, 0.56, 0.02, (0, -0.27, 0.17)))
    j["Torso"].add("robe", body_ring([(-0.05, 0.19, 0.13), (0.25, 0.2, 0.13), (0.45, 0.21, 0.12),
                                      (0.52, 0.1, 0.08)]))
    j["Torso"].add("white", torus(0.1, 0.035, 10, 4, (0, 0.49, 0)),
                   box(0.05, 0.46, 0.02, (0.07, 0.23, 0.13)), box(0.05, 0.46, 0.02, (-0.07, 0.23, 0.13)))
    head = j["Head"]
    head.add("skin", tube(0.05, 0.05, -0.03, 0.08), sphere(0.12, 10, 6, (0, 0.15, 0), (1, 1.08, 1.04)),
             sphere(0.03, 6, 3, (0.12, 0.14, 0)), sphere(0.03, 6, 3, (-0.12, 0.14, 0)))
    face(head, 0.165, 0.118)
    head.add("white", dome(0.1, 10, 2, (0, 0.245, -0.01), (1, 0.5, 1)))
    head.add("hair_grey", sphere(0.12, 8, 4, (0, 0.13, -0.03), (1.03, 0.7, 0.95)),
             sphere(0.085, 8, 4, (0, 0.06, 0.075), (1, 1.1, 0.6)))
    both(j, "Arm", "robe", sphere(0.07, 8, 4) + tube(0.065, 0.11, -0.44, 0.02))
    both(j, "Arm", "robe_dark", tube(0.1, 0.1, -0.445, -0.43))
    both(j, "Arm", "white", tube(0.115, 0.115, -0.43, -0.39))
    both(j, "Arm", "skin", sphere(0.05, 8, 4, (0, -0.52, 0.005), (0.9, 1.2, 1.0)))
    both(j, "Leg", "robe", tube(0.1, 0.1, -0.46, 0.0))
    both(j, "Knee", "robe", tube(0.15, 0.17, -shin + 0.07, 0.03, n=10))
    both(j, "Knee", "robe_dark", tube(0.172, 0.172, -shin + 0.04, -shin + 0.075, n=10))
    both(j, "Knee", "leather_black", shoe(0.22, 0.1, 0.06, shin, 0.07))
    return j["Root"], enemy_clips(d, "slap")


def fleer():
    d = dict(hip_y=1.02, thigh=0.5, leg_x=0.08, waist=0.05, torso_h=0.53, drop=0.05, shoulder_x=0.19,
             arm_len=0.68, depth=0.1)
    j = rig(d)
    shin = d["hip_y"] - d["thigh"]
    j["Hips"].add("fleer_trousers", body_ring([(-0.12, 0.14, 0.095), (0.02, 0.14, 0.095)]))
    j["Torso"].add("fleer_shirt", body_ring([(-0.05, 0.145, 0.1), (0.3, 0.15, 0.1), (0.5, 0.16, 0.1),
                                             (0.57, 0.08, 0.06)]))
    j["Torso"].add("fleer_trousers", box(0.045, 0.3, 0.02, (0, 0.34, 0.1)), box(0.06, 0.04, 0.03, (0, 0.5, 0.085)))
    head = j["Head"]
    head.add("skin", tube(0.04, 0.04, -0.03, 0.11), sphere(0.11, 10, 6, (0, 0.19, 0), (1, 1.12, 1.0)),
             box(0.025, 0.06, 0.05, (0, 0.16, 0.11)), sphere(0.028, 6, 3, (0.11, 0.18, 0)),
             sphere(0.028, 6, 3, (-0.11, 0.18, 0)))
    face(head, 0.2, 0.105, nose=False)
    head.add("eye", torus(0.035, 0.008, 10, 4, (0.045, 0.2, 0.112), r=(90, 0, 0)),
             torus(0.035, 0.008, 10, 4, (-0.045, 0.2, 0.112), r=(90, 0, 0)), box(0.025, 0.008, 0.008, (0, 0.2, 0.112)))
    head.add("hair_brown", sphere(0.113, 8, 4, (0, 0.22, -0.02), (1, 0.9, 1)),
             *[xf(tube(0.045, 0.0, 0.0, 0.09, 5), r=(rx, 0, rz), t=(0.04 * k, 0.27, -0.01)) for k, (rx, rz) in
               enumerate(((0, 25), (-10, 0), (0, -25)), -1)])
    both(j, "Arm", "fleer_shirt", sphere(0.05, 8, 4) + tube(0.047, 0.04, -0.6, 0.02))
    both(j, "Arm", "skin", sphere(0.042, 8, 4, (0, -0.66, 0.005), (0.9, 1.3, 1.0)))
    both(j, "Leg", "fleer_trousers", tube(0.065, 0.055, -0.52, 0.03))
    both(j, "Knee", "fleer_trousers", tube(0.055, 0.05, -shin + 0.06, 0.02))
    both(j, "Knee", "leather_brown", shoe(0.28, 0.09, 0.07, shin, 0.07))
    return j["Root"], enemy_clips(d, "flail")


def captive():
    d = dict(hip_y=0.78, thigh=0.38, leg_x=0.08, waist=0.04, torso_h=0.42, drop=0.05, shoulder_x=0.19,
             arm_len=0.5, depth=0.1)
    j = rig(d)
    shin = d["hip_y"] - d["thigh"]
    j["Hips"].add("dress", stack([(-0.44, 0.36), (-0.3, 0.3), (0.06, 0.15)], n=12, sx=0.85))
    j["Hips"].add("white", tube(0.37, 0.365, -0.45, -0.4, n=12, sx=0.85))
    j["Torso"].add("dress", body_ring([(-0.04, 0.14, 0.1), (0.25, 0.15, 0.1), (0.42, 0.15, 0.09),
                                       (0.46, 0.08, 0.06)]))
    j["Torso"].add("white", torus(0.075, 0.028, 10, 4, (0, 0.43, 0)))
    head = j["Head"]
    head.add("skin", tube(0.04, 0.04, -0.03, 0.08), sphere(0.14, 10, 6, (0, 0.16, 0), (1, 1.0, 0.98)))
    head.add("eye", box(0.035, 0.045, 0.02, (0.05, 0.16, 0.13)), box(0.035, 0.045, 0.02, (-0.05, 0.16, 0.13)))
    head.add("shoe_red", box(0.04, 0.012, 0.02, (0, 0.09, 0.128)))
    head.add("hair_gold", sphere(0.148, 10, 5, (0, 0.19, -0.03), (1, 0.95, 0.95)),
             box(0.22, 0.05, 0.05, (0, 0.25, 0.1)), sphere(0.06, 8, 4, (0.15, 0.12, -0.06)),
             sphere(0.06, 8, 4, (-0.15, 0.12, -0.06)),
             tube(0.05, 0.03, -0.12, 0.12, 8, center=(0.17, 0, -0.07)),
             tube(0.05, 0.03, -0.12, 0.12, 8, center=(-0.17, 0, -0.07)))
    wing = [(0.03, 0.0), (0.19, 0.11), (0.21, 0.0), (0.19, -0.09)]
    head.add("bow", box(0.07, 0.07, 0.06, (0, 0.31, -0.03)),
             extrude(wing, -0.06, 0.0, "z", (0, 0.31, 0), 0.012, 0.7),
             mirror(extrude(wing, -0.06, 0.0, "z", (0, 0.31, 0), 0.012, 0.7)))
    both(j, "Arm", "dress", sphere(0.075, 8, 4, (0, -0.02, 0)))
    both(j, "Arm", "skin", tube(0.04, 0.035, -0.46, 0.0) + sphere(0.042, 8, 4, (0, -0.49, 0.005), (0.9, 1.2, 1.0)))
    both(j, "Leg", "skin", tube(0.06, 0.05, -0.4, 0.02))
    both(j, "Knee", "white", tube(0.05, 0.045, -shin + 0.05, 0.02))
    both(j, "Knee", "shoe_red", shoe(0.17, 0.09, 0.06, shin, 0.03))
    return j["Root"], captive_clips(d)


# ----------------------------------------------------------------------------- clips
# A pose maps joint names to (rx, ry, rz) degrees (rotate Z, then X, then Y) plus "T", the Hips
# offset. A negative rx swings a hanging limb forward and tips the torso back; a positive rz
# swings ArmL out to the side, a negative rz swings ArmR out.
def flip(pose):
    """The same pose for the other side: left and right swap and the sideways angles change sign."""
    out = {}
    for k, v in pose.items():
        if k == "T":
            out[k] = (-v[0], v[1], v[2])
        else:
            out[k[:-1] + {"L": "R", "R": "L"}[k[-1]] if k[-1] in "LR" else k] = (v[0], -v[1], -v[2])
    return out


def arms(rest, pose):
    """Adds the resting sideways angle of the arms (bulky sleeves need more) to a pose."""
    out = dict(pose)
    for side, sign in (("ArmL", 1), ("ArmR", -1)):
        rx, ry, rz = out.get(side, (0, 0, 0))
        out[side] = (rx, ry, rz + sign * rest)
    return out


def gait(d, length, stride, swing, bounce, lean, knee, arm_out):
    contact = {"Hips": (0, -stride / 5, 0), "Torso": (lean, stride / 3, 0), "Head": (-lean / 2, 0, 0),
               "LegL": (-stride, 0, 0), "KneeL": (knee / 6, 0, 0), "LegR": (stride * 0.8, 0, 0),
               "KneeR": (knee / 3, 0, 0), "ArmL": (swing, 0, 0), "ArmR": (-swing, 0, 0), "T": (0, -bounce, 0)}
    passing = {"Torso": (lean, 0, 0), "Head": (-lean / 2, 0, 0), "LegL": (stride * 0.2, 0, 0),
               "KneeL": (knee / 8, 0, 0), "LegR": (-stride * 0.5, 0, 0), "KneeR": (knee, 0, 0),
               "T": (0, bounce * 0.4, 0)}
    poses = [contact, passing, flip(contact), flip(passing)]
    return [(length * i / 4, arms(arm_out, p)) for i, p in enumerate(poses)]


def breathe(length, arm_out, look=0.0):
    return [(0.0, arms(arm_out, {})),
            (length / 2, arms(arm_out + 3, {"Torso": (-2, 0, 0), "Head": (-2, look, 0), "Hips": (0, 0, 1.5),
                                            "T": (0, 0.008, 0)}))]


def fall(d, length, arm_out):
    """Falls backward and lies face up: Hips ends on its back, the body's thickness above the floor."""
    lie, back = d["depth"] + 0.03 - d["hip_y"], -0.85 * d["hip_y"]
    keys = [(0.0, {}),
            (0.2, {"Torso": (-15, 0, 0), "Head": (-25, 0, 0), "ArmL": (-40, 0, 55), "ArmR": (-40, 0, -55),
                   "KneeL": (10, 0, 0), "T": (0, -0.03, -0.05)}),
            (0.5, {"Hips": (-40, 0, 0), "LegL": (-30, 0, 0), "LegR": (-20, 0, 0), "KneeL": (35, 0, 0),
                   "KneeR": (25, 0, 0), "ArmL": (-60, 0, 70), "ArmR": (-60, 0, -70), "Head": (-15, 0, 0),
                   "T": (0, lie * 0.5, back * 0.4)}),
            (0.8, {"Hips": (-92, 0, 0), "LegL": (-6, 0, 0), "LegR": (-4, 0, 0), "KneeL": (4, 0, 0),
                   "ArmL": (-10, 0, 78), "ArmR": (-10, 0, -78), "Head": (-8, 0, 0), "T": (0, lie, back)}),
            (0.9, {"Hips": (-86, 0, 0), "LegL": (-10, 0, 0), "LegR": (-8, 0, 0), "KneeL": (8, 0, 0),
                   "ArmL": (-14, 0, 74), "ArmR": (-14, 0, -74), "Head": (-10, 0, 0), "T": (0, lie + 0.03, back)}),
            (1.0, {"Hips": (-90, 0, 0), "LegL": (-6, 0, 0), "LegR": (-4, 0, 0), "KneeL": (4, 0, 0),
                   "ArmL": (-10, 0, 76), "ArmR": (-10, 0, -76), "Head": (-10, 0, 10), "T": (0, lie, back)})]
    return [(t * length, p if t > 0 else arms(arm_out, p)) for t, p in keys]


def recoil(length, arm_out, stagger):
    keys = [(0.0, {}),
            (0.2, {"Torso": (-22, 10, 0), "Head": (-25, -15, 0), "ArmL": (-30, 0, 40), "ArmR": (-30, 0, -40),
                   "T": (0, -0.03, -0.1)})]
    if stagger:
        keys += [(0.3, {"Torso": (-10, -8, 5), "Head": (5, 20, 0), "ArmL": (-10, 0, 25), "ArmR": (-10, 0, -25),
                        "KneeL": (20, 0, 0), "KneeR": (20, 0, 0), "T": (0, -0.06, -0.15)}),
                 (0.55, {"Torso": (-4, 5, 0), "Head": (0, -15, 0), "T": (0, -0.03, -0.14)}),
                 (0.8, {"Torso": (-2, 0, 0), "Head": (2, 5, 0), "T": (0, -0.01, -0.08)})]
    else:
        keys += [(0.6, {"Torso": (-8, 4, 0), "Head": (-6, -5, 0), "ArmL": (-10, 0, 15), "ArmR": (-10, 0, -15),
                        "T": (0, -0.01, -0.05)})]
    return [(t * length, arms(arm_out, p)) for t, p in keys] + [(length, arms(arm_out, {}))]


def player_clips(d):
    out = 6
    attack = [(0.0, {}),
              (0.12, {"ArmR": (-140, 0, -35), "ArmL": (-20, 0, 20), "Torso": (-5, -25, 0), "Head": (0, 15, 0)}),
              (0.28, {"ArmR": (-70, 0, 25), "ArmL": (10, 0, 15), "Torso": (12, 25, 0), "Head": (0, -10, 0),
                      "T": (0, -0.03, 0.03)}),
              (0.42, {"ArmR": (-35, 0, 35), "Torso": (10, 30, 0), "Head": (0, -12, 0), "T": (0, -0.02, 0.02)}),
              (0.6, {})]
    smash = {"ArmL": (-60, 0, -18), "ArmR": (-60, 0, 18), "Torso": (28, 0, 0), "Head": (-10, 0, 0),
             "LegL": (-35, 0, 0), "KneeL": (50, 0, 0), "LegR": (25, 0, 0), "KneeR": (35, 0, 0),
             "T": (0, -0.14, 0.06)}
    attack2 = [(0.0, {}),
               (0.35, {"ArmL": (-175, 0, -12), "ArmR": (-175, 0, 12), "Torso": (-14, 0, 0), "Head": (-8, 0, 0),
                       "LegL": (-10, 0, 0), "LegR": (8, 0, 0), "T": (0, 0.02, 0)}),
               (0.55, smash), (0.75, dict(smash, ArmL=(-50, 0, -18), ArmR=(-50, 0, 18), Torso=(25, 0, 0))),
               (1.0, {})]
    tuck = {"LegL": (-65, 0, 0), "KneeL": (95, 0, 0), "LegR": (-25, 0, 0), "KneeR": (70, 0, 0),
            "ArmL": (-40, 0, 30), "ArmR": (-40, 0, -30), "Torso": (10, 0, 0), "Head": (-6, 0, 0)}
    return [("Idle", 2.0, True, breathe(2.0, out)),
            ("Walk", 1.0, True, gait(d, 1.0, 25, 22, 0.035, 3, 40, out)),
            ("Run", 0.7, True, gait(d, 0.7, 45, 55, 0.06, 16, 100, out + 4)),
            ("Airborne", 1.0, True, [(0.0, tuck), (0.5, dict(tuck, LegL=(-55, 0, 0), KneeL=(85, 0, 0),
                                                             LegR=(-35, 0, 0), KneeR=(80, 0, 0),
                                                             ArmL=(-50, 0, 36), ArmR=(-50, 0, -36)))]),
            ("Attack", 0.6, False, [(t, arms(out, p)) for t, p in attack]),
            ("Attack2", 1.0, False, [(t, arms(out, p)) for t, p in attack2]),
            ("GotHit", 0.5, False, recoil(0.5, out, False)),
            ("Death", 1.0, False, fall(d, 1.0, out))]


def kneel(d, bow):
    """Kneeling with the hands joined in front: the arms turn in until the hands meet."""
    join = math.degrees(math.asin(min(1.0, (d["shoulder_x"] - 0.045) / d["arm_len"])))
    return {"T": (0, d["thigh"] + 0.08 - d["hip_y"], -0.04), "LegL": (-4, 0, 2), "LegR": (-4, 0, -2),
            "KneeL": (100, 0, 0), "KneeR": (100, 0, 0), "Torso": (bow, 0, 0), "Head": (bow + 8, 0, 0),
            "ArmL": (-55 - bow, 0, -join), "ArmR": (-55 - bow, 0, join)}


def enemy_clips(d, style):
    out = {"punch": 12, "slap": 8, "flail": 5}[style]
    if style == "punch":
        guard = {"ArmL": (-75, 0, -14), "ArmR": (-70, 0, 14), "Torso": (8, 0, 0), "LegL": (-15, 0, 0),
                 "KneeL": (15, 0, 0), "LegR": (10, 0, 0), "KneeR": (12, 0, 0), "T": (0, -0.04, 0)}
        hit = dict(guard, ArmR=(-95, 0, 6), ArmL=(-60, 0, -16), Torso=(12, 25, 0), T=(0, -0.05, 0.05))
        fight = [(0.0, guard), (0.3, hit), (0.6, guard), (0.9, dict(flip(hit), LegL=guard["LegL"],
                                                                    LegR=guard["LegR"], T=hit["T"]))]
    elif style == "slap":
        lift = {"ArmR": (-30, 0, -65), "ArmL": (-20, 0, 20), "Torso": (0, -15, 0), "Head": (0, -10, 0)}
        slap = {"ArmR": (-85, 0, 25), "ArmL": (-15, 0, 15), "Torso": (8, 25, 0), "Head": (0, 10, 0),
                "T": (0, -0.02, 0.04)}
        fight = [(0.0, lift), (0.35, slap), (0.6, flip(lift)), (0.95, flip(slap))]
    else:
        wave = {"ArmR": (-170, 0, -15), "ArmL": (-25, 0, 15), "Torso": (-6, 0, 0), "Head": (-10, 0, 0),
                "T": (0, 0.01, 0)}
        mid = {"ArmR": (-95, 0, -5), "ArmL": (-95, 0, 5), "Torso": (4, 0, 0), "Head": (5, 0, 0),
               "T": (0, -0.02, 0)}
        fight = [(0.0, wave), (0.3, mid), (0.6, flip(wave)), (0.9, flip(mid))]
    walk = {"punch": (22, 14, 0.04, 5, 35), "slap": (16, 10, 0.02, 2, 25), "flail": (30, 30, 0.04, 6, 50)}[style]
    pray = [(0.0, kneel(d, 10)), (1.0, kneel(d, 24))]
    return [("Idle", 2.0, True, breathe(2.0, out, 20 if style == "flail" else 0)),
            ("Walk", 1.0, True, gait(d, 1.0, *walk, out)),
            ("Fight", 1.2, True, [(t, arms(out, p)) for t, p in fight]),
            ("GotHit", 1.5, False, recoil(1.5, out, True)),
            ("Pray", 2.0, True, pray),
            ("Death", 1.2, False, fall(d, 1.2, out))]


def captive_clips(d):
    def held(t):
        wave, sway = math.sin(2 * math.pi * t), math.sin(math.pi * t)
        return {"ArmR": (-160, 0, -15 + 25 * wave), "ArmL": (-160, 0, 15 + 25 * wave), "Torso": (-4, 12 * sway, 5 * wave),
                "Head": (-12, -10 * sway, -6 * wave), "KneeL": (12 * abs(wave), 0, 0), "KneeR": (12 * abs(wave), 0, 0),
                "T": (0, 0.03 * abs(wave) - 0.02, 0)}

    def dance(t):
        beat, bar, step = math.sin(2 * math.pi * t / 0.8), math.sin(2 * math.pi * t / 1.6), math.sin(2 * math.pi * t / 0.4)
        return {"Hips": (0, 20 * bar, 6 * beat), "Torso": (0, 0, -8 * beat), "Head": (0, 0, 8 * step),
                "ArmR": (-100 - 70 * beat, 0, -30), "ArmL": (-100 + 70 * beat, 0, 30),
                "LegL": (-15 * max(0, beat), 0, 0), "KneeL": (30 * max(0, beat), 0, 0),
                "LegR": (-15 * max(0, -beat), 0, 0), "KneeR": (30 * max(0, -beat), 0, 0),
                "T": (0.04 * beat, -0.03 * abs(step), 0)}
    return [("Held", 2.0, True, [(i * 0.125, held(i * 0.125)) for i in range(16)]),
            ("Dancing", 1.6, True, [(i * 0.1, dance(i * 0.1)) for i in range(16)])]


# ----------------------------------------------------------------------------- weapons
# The hand holds the origin; the weapon points along +Z and a blade's edge faces -Y, the way the
# head travels in the Attack swings.
def single(name, *parts):
    """A model of one node; parts are (material, triangles) pairs."""
    node = Node(name)
    for material, *tris in parts:
        node.add(material, *tris)
    return node, []


def bat():
    return single("Bat", ("wood", stack([(-0.08, 0.026), (-0.062, 0.028), (-0.055, 0.017), (0.2, 0.019),
                                         (0.45, 0.029), (0.76, 0.036), (0.81, 0.033), (0.82, 0.024)], 10, "z")),
                  ("grip", tube(0.0205, 0.021, -0.05, 0.17, 10, "z")))


def axe():
    blade = [(0.03, 0.6), (0.03, 0.7), (-0.07, 0.69), (-0.2, 0.78), (-0.2, 0.5), (-0.07, 0.61)]
    return single("Axe", ("wood", stack([(-0.07, 0.022), (-0.05, 0.02), (0.5, 0.018), (0.74, 0.02)], 8, "z")),
                  ("steel", extrude(blade, -0.008, 0.008, "x", bevel=0.004, inset=0.85)),
                  ("iron", box(0.05, 0.09, 0.1, (0, 0.005, 0.65))),
                  ("grip", tube(0.0235, 0.0235, -0.05, 0.12, 8, "z")))


def machete():
    blade = [(0.02, 0.1), (0.02, 0.72), (0.0, 0.8), (-0.035, 0.76), (-0.056, 0.64), (-0.035, 0.1)]
    return single("Machete", ("steel", extrude(blade, -0.004, 0.004, "x", bevel=0.002, inset=0.8)),
                  ("wood_dark", stack([(-0.07, 0.018), (0.0, 0.021), (0.09, 0.018)], 8, "z", sx=0.75)),
                  ("iron", box(0.02, 0.09, 0.015, (0, -0.008, 0.095))))


def hammer():
    return single("Hammer", ("wood", stack([(-0.05, 0.02), (0.0, 0.022), (0.6, 0.018)], 8, "z")),
                  ("iron", box(0.11, 0.24, 0.12, (0, 0, 0.58)), tube(0.065, 0.06, 0.12, 0.15, 8, "y", (0, 0, 0.58)),
                   tube(0.06, 0.065, -0.15, -0.12, 8, "y", (0, 0, 0.58))),
                  ("grip", tube(0.024, 0.024, -0.05, 0.16, 8, "z")))


def katana():
    rings, z0, z1 = [], 0.06, 0.77
    for k in range(9):
        s = k / 8
        z = z0 + (z1 - z0) * s
        lift = 0.045 * s * s
        w = 0.014 if k < 8 else 0.004
        rings.append(ring([(0, w + 0.002), (-0.004, w * 0.4), (0, -w), (0.004, w * 0.4)], "z", z, (0, lift, 0)))
    rings.append(ring([(0, 0.0)] * 4, "z", 0.79, (0, 0.045 + 0.012, 0)))
    return single("Katana", ("steel", loft(rings)),
                  ("white", tube(0.0125, 0.0125, -0.24, 0.02, 6, "z", sx=0.8)),
                  ("wrap", *[tube(0.0145, 0.0145, z, z + 0.018, 6, "z", sx=0.8) for z in (-0.22, -0.18, -0.14, -0.1, -0.06, -0.02)]),
                  ("iron", tube(0.048, 0.048, 0.02, 0.03, 10, "z", sx=0.8), tube(0.016, 0.016, -0.255, -0.235, 6, "z")),
                  ("brass", box(0.012, 0.035, 0.03, (0, 0, 0.045))))


# ----------------------------------------------------------------------------- pickups
# Centred on the Y axis at 0.5 m, where the pickup trigger spheres sit; the renderer bobs and spins them.
CENTRE = (0, 0.5, 0)


def star(r_out, r_in, points=5):
    return [((r_out if k % 2 == 0 else r_in) * math.sin(math.pi * k / points),
             (r_out if k % 2 == 0 else r_in) * math.cos(math.pi * k / points)) for k in range(2 * points)]


def coin(name, metal, dark, r, thick, emblem):
    face = [(p[0], p[1] + 0.5) for p in emblem]
    return single(name, (metal, stack([(-thick / 2, r * 0.94), (-thick / 2 + 0.006, r), (thick / 2 - 0.006, r),
                                      (thick / 2, r * 0.94)], 18, "z", CENTRE)),
                  (dark, tube(r * 0.8, r * 0.8, -thick / 2 - 0.003, thick / 2 + 0.003, 18, "z", CENTRE)),
                  (metal, extrude(face, -thick / 2 - 0.008, thick / 2 + 0.008, "z")))


def heart():
    pts = []
    for k in range(24):
        t = 2 * math.pi * k / 24
        pts.append((0.0125 * 16 * math.sin(t) ** 3,
                    0.0125 * (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) + 0.52))
    return single("Heart", ("heart", extrude(pts, -0.07, 0.07, "z", bevel=0.04, inset=0.72)))


def candy():
    wrap = stack([(0.09, 0.03), (0.2, 0.09), (0.24, 0.11), (0.245, 0.0)], 8, "x", CENTRE)
    return single("Candy", ("candy", sphere(0.12, 10, 6, CENTRE, (1.3, 1, 1))),
                  ("white", torus(0.108, 0.012, 12, 4, CENTRE, r=(0, 0, 90), s=(1, 0.9, 0.9)),
                   torus(0.125, 0.012, 12, 4, (-0.06, 0.5, 0), r=(0, 0, 90)),
                   torus(0.125, 0.012, 12, 4, (0.06, 0.5, 0), r=(0, 0, 90))),
                  ("candy_wrap", wrap, mirror(wrap)))


def donut():
    tilt = (30, 0, 0)
    sprinkles = [xf(box(0.045, 0.014, 0.014), r=(0, 37 * k, 0),
                    t=((0.13 + 0.01 * (k % 3)) * math.sin(0.63 * k), 0.082, (0.13 + 0.01 * (k % 3)) * math.cos(0.63 * k)))
                 for k in range(10)]
    node = Node("Donut")
    node.add("dough", xf(torus(0.15, 0.075, 14, 8), r=tilt, t=CENTRE))
    node.add("icing", xf(torus(0.152, 0.08, 14, 8, (0, 0.035, 0), (1, 0.6, 1)), r=tilt, t=CENTRE))
    node.add("sprinkle_a", *[xf(p, r=tilt, t=CENTRE) for p in sprinkles[0::2]])
    node.add("sprinkle_b", *[xf(p, r=tilt, t=CENTRE) for p in sprinkles[1::2]])
    node.add("white", *[xf(box(0.014, 0.014, 0.045, (0.16 * math.sin(0.3 + 2.1 * k), 0.078, 0.16 * math.cos(0.3 + 2.1 * k))),
                           r=tilt, t=CENTRE) for k in range(3)])
    return node, []


def chest():
    """About 1 m wide, sitting on the floor; the lock faces +Z."""
    lid = [(math.sin(math.pi * k / 8) * 0.26, 0.325 * math.cos(math.pi * k / 8)) for k in range(9)]
    band = [(p[0] * 1.08, p[1] * 1.04) for p in lid]
    node = Node("Chest")
    node.add("wood", box(1.0, 0.5, 0.65, (0, 0.25, 0)), extrude(lid, -0.5, 0.5, "x", (0, 0.5, 0)))
    node.add("iron", *[box(0.06, 0.52, 0.67, (x, 0.25, 0)) for x in (-0.38, 0.38)],
             *[extrude(band, x - 0.03, x + 0.03, "x", (0, 0.5, 0)) for x in (-0.38, 0.38)],
             box(1.02, 0.05, 0.67, (0, 0.48, 0)), box(1.02, 0.04, 0.67, (0, 0.02, 0)))
    node.add("brass", box(0.14, 0.16, 0.04, (0, 0.48, 0.34)), box(0.05, 0.05, 0.03, (0, 0.44, 0.37)))
    return node, []


def heal_place():
    """A pad on the floor (1 m radius) with a glowing ring and cross, and a cross floating above it."""
    plus = [(0.06, 0.2), (-0.06, 0.2), (-0.06, 0.06), (-0.2, 0.06), (-0.2, -0.06), (-0.06, -0.06), (-0.06, -0.2),
            (0.06, -0.2), (0.06, -0.06), (0.2, -0.06), (0.2, 0.06), (0.06, 0.06)]
    node = Node("HealPlace")
    node.add("heal_pad", tube(1.0, 0.97, 0.0, 0.04, 24))
    node.add("heal_glow", torus(0.93, 0.05, 24, 4, (0, 0.05, 0)),
             extrude([(p[0] * 2.5, p[1] * 2.5) for p in plus], 0.04, 0.06, "y"),
             extrude([(p[0], p[1] + 1.15) for p in plus], -0.05, 0.05, "z", bevel=0.02, inset=0.8))
    return node, []


def guard_mark():
    """A red chevron pointing down, centred on its origin; data floats it above a guarding enemy."""
    v = [(0.0, -0.15), (0.26, 0.1), (0.26, 0.22), (0.0, -0.03), (-0.26, 0.22), (-0.26, 0.1)]
    return single("GuardMark", ("guard_red", extrude(v, -0.04, 0.04, "z", bevel=0.015, inset=0.85)))


# ----------------------------------------------------------------------------- props
# Standing on the floor with the origin at the middle of the footprint, front toward +Z.
def tree():
    return single("Tree", ("bark", stack([(0.0, 0.24), (0.15, 0.17), (1.7, 0.11)], 7)),
                  ("leaf", sphere(1.0, 8, 5, (0, 2.35, 0), (1, 0.85, 1)), sphere(0.62, 7, 4, (-0.4, 2.95, -0.2))),
                  ("leaf_dark", sphere(0.7, 7, 4, (0.6, 1.95, 0.25))))


def bench():
    node = Node("Bench")
    node.add("wood", *[box(1.6, 0.04, 0.11, (0, 0.45, z)) for z in (0.14, 0.01, -0.12)],
             *[xf(box(1.6, 0.11, 0.035), r=(-12, 0, 0), t=(0, y, -0.2 - (y - 0.62) * 0.2)) for y in (0.62, 0.78)])
    for x in (-0.7, 0.7):
        node.add("iron", box(0.05, 0.45, 0.05, (x, 0.225, 0.16)), box(0.05, 0.45, 0.05, (x, 0.225, -0.16)),
                 xf(box(0.05, 0.5, 0.05), r=(-12, 0, 0), t=(x, 0.68, -0.22)), box(0.05, 0.04, 0.4, (x, 0.42, 0)),
                 box(0.06, 0.04, 0.36, (x, 0.64, 0.0)), box(0.05, 0.2, 0.05, (x, 0.54, 0.16)))
    return node, []


def crate():
    node = Node("Crate")
    node.add("wood_light", box(0.94, 0.94, 0.94, (0, 0.5, 0)))
    edges = []
    for a in (-0.46, 0.46):
        for b in (-0.46, 0.46):
            edges += [box(1.0, 0.08, 0.08, (0, 0.5 + a, b)), box(0.08, 1.0, 0.08, (a, 0.5, b)),
                      box(0.08, 0.08, 1.0, (a, 0.5 + b, 0))]
    diag = 0.84 * math.sqrt(2)
    edges += [xf(box(diag, 0.08, 0.04), r=(0, 0, 45), t=(0, 0.5, z)) for z in (-0.48, 0.48)]
    edges += [xf(box(0.04, 0.08, diag), r=(45, 0, 0), t=(x, 0.5, 0)) for x in (-0.48, 0.48)]
    node.add("wood_dark", *edges)
    return node, []


def lamp():
    return single("Lamp", ("lamp_metal", stack([(0.0, 0.2), (0.12, 0.18), (0.25, 0.09)], 8),
                           tube(0.06, 0.045, 0.25, 3.2, 8), tube(0.1, 0.19, 3.17, 3.23, 8),
                           stack([(3.5, 0.2), (3.56, 0.12), (3.72, 0.0)], 8), tube(0.03, 0.03, 3.2, 3.5, 6,
                                                                                  center=(0.13, 0, 0)),
                           tube(0.03, 0.03, 3.2, 3.5, 6, center=(-0.13, 0, 0))),
                  ("bulb", sphere(0.13, 8, 5, (0, 3.36, 0))))


def desk():
    node = Node("Desk")
    node.add("wood_light", box(1.1, 0.04, 0.6, (0, 0.74, 0)))
    node.add("desk_metal", *[box(0.04, 0.72, 0.04, (x, 0.36, z)) for x in (-0.5, 0.5) for z in (-0.25, 0.25)],
             box(1.0, 0.02, 0.46, (0, 0.6, -0.02)), box(1.0, 0.12, 0.02, (0, 0.66, -0.26)),
             box(0.04, 0.04, 0.5, (-0.5, 0.08, 0)), box(0.04, 0.04, 0.5, (0.5, 0.08, 0)))
    node.add("book", xf(box(0.22, 0.04, 0.3), r=(0, 15, 0), t=(0.25, 0.78, 0.02)))
    node.add("white", xf(box(0.2, 0.03, 0.28), r=(0, 15, 0), t=(0.25, 0.78, 0.025)))
    node.add("fleer_shirt", xf(tube(0.006, 0.006, -0.08, 0.08, 6, "x"), r=(0, -30, 0), t=(-0.2, 0.766, 0.1)))
    return node, []


def fence():
    """A 2 m section along X, posts at its ends, so sections line up every 2 m."""
    picket = [(-0.045, 0.05), (0.045, 0.05), (0.045, 0.88), (0.0, 0.95), (-0.045, 0.88)]
    node = Node("Fence")
    node.add("wood", *[extrude([(p[0] + x, p[1]) for p in picket], 0.0, 0.025, "z") for x in
                       (-0.72, -0.48, -0.24, 0.0, 0.24, 0.48, 0.72)])
    node.add("wood_dark", *[box(1.9, 0.08, 0.035, (0, y, -0.02)) for y in (0.3, 0.75)],
             *[box(0.1, 1.05, 0.1, (x, 0.525, -0.02)) for x in (-0.95, 0.95)],
             *[tube(0.075, 0.0, 1.05, 1.14, 4, center=(x, 0, -0.02)) for x in (-0.95, 0.95)])
    return node, []


def rock():
    def lumpy(r, center, s, seed):
        def bump(p):
            h = math.sin(12.9898 * p[0] + 78.233 * p[1] + 37.719 * p[2] + seed) * 43758.5453
            k = 0.82 + 0.3 * (h - math.floor(h))
            return (p[0] * k, max(p[1] * k, -0.55 * r), p[2] * k)
        base = sphere(r, 8, 5)
        keyed = [tuple(tuple(num(c, 5) for c in p) for p in t) for t in base]
        return xf([tuple(bump(p) for p in t) for t in keyed], s=s, t=center)
    return single("Rock", ("rock", lumpy(0.6, (0, 0.234, 0), (1.25, 0.8, 1.0), 1.0)),
                  ("rock_dark", lumpy(0.28, (0.72, 0.093, 0.35), (1.0, 0.8, 1.1), 2.0)))


MODELS = [("Player", player), ("EnemyFighter", fighter), ("EnemyPrayer", prayer), ("EnemyFleer", fleer),
          ("Captive", captive), ("GuardMark", guard_mark),
          ("Bat", bat), ("Axe", axe), ("Machete", machete), ("Hammer", hammer), ("Katana", katana),
          ("Coin70", lambda: coin("Coin70", "bronze", "bronze_dark", 0.14, 0.035, star(0.07, 0.03))),
          ("Coin150", lambda: coin("Coin150", "silver", "silver_dark", 0.19, 0.045,
                                   [(0.0, 0.1), (-0.075, 0.0), (0.0, -0.1), (0.075, 0.0)])),
          ("Coin300", lambda: coin("Coin300", "gold", "gold_dark", 0.25, 0.055, star(0.15, 0.06))),
          ("Heart", heart), ("Candy", candy), ("Donut", donut), ("Chest", chest), ("HealPlace", heal_place),
          ("Tree", tree), ("Bench", bench), ("Crate", crate), ("Lamp", lamp), ("Desk", desk), ("Fence", fence),
          ("Rock", rock)]


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in MODELS:
        root, clips = make()
        with open(os.path.join(folder, name + ".glb"), "wb") as f:
            f.write(build(name, root, clips))


def check(folder):
    """Exit status 1 when a committed file differs from what the recipes make now."""
    return check_generated(write_all, folder, (".glb",), "tools/make_models.py")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--check"] and len(sys.argv) <= 3:
        sys.exit(check(sys.argv[2] if len(sys.argv) == 3 else OUT))
    if sys.argv[1:]:
        sys.exit("usage: make_models.py [--check [FOLDER]]")
    write_all(OUT)
