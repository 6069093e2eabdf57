#!/usr/bin/env python3
"""Checks every model in assets/models/ with a GLB reader of its own (not the generator's code):
the container, the buffers, the meshes, the clips, the names the game looks up, and sizes a
player would notice. Also checks that the committed files are what tools/make_models.py makes.

Run: python3 tools/test_make_models.py  (exit status 1 on any failure)
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.join(HERE, "..", "assets", "models")

JOINTS = {"Hips": "Root", "Torso": "Hips", "Head": "Torso", "ArmL": "Torso", "ArmR": "Torso", "HandR": "ArmR",
          "LegL": "Hips", "LegR": "Hips"}
PLAYER_CLIPS = {"Idle", "Walk", "Run", "Airborne", "Attack", "Attack2", "GotHit", "Death"}
ENEMY_CLIPS = {"Idle", "Walk", "Fight", "GotHit", "Pray", "Death"}
CHARACTERS = {"Player": PLAYER_CLIPS, "EnemyFighter": ENEMY_CLIPS, "EnemyPrayer": ENEMY_CLIPS,
              "EnemyFleer": ENEMY_CLIPS, "Captive": {"Held", "Dancing"}}
LOOPING = {"Idle", "Walk", "Run", "Airborne", "Fight", "Pray", "Held", "Dancing"}
WEAPONS = ("Bat", "Axe", "Machete", "Hammer", "Katana")
PICKUPS = ("Coin70", "Coin150", "Coin300", "Heart", "Candy", "Donut")
PROPS = ("Chest", "HealPlace", "Tree", "Bench", "Crate", "Lamp", "Desk", "Fence", "Rock")
ALL = tuple(CHARACTERS) + ("GuardMark",) + WEAPONS + PICKUPS + PROPS

COMPONENTS = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Failure(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Failure(what)


# ----------------------------------------------------------------------------- reading
class Glb:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        expect(len(data) >= 28, "shorter than a GLB header")
        magic, version, length = struct.unpack_from("<III", data, 0)
        expect(magic == 0x46546C67 and version == 2, "not a glTF 2 binary")
        expect(length == len(data), "header length %d, file %d" % (length, len(data)))
        json_len, json_type = struct.unpack_from("<II", data, 12)
        expect(json_type == 0x4E4F534A and json_len % 4 == 0, "first chunk is not padded JSON")
        self.gltf = json.loads(data[20:20 + json_len].decode("utf-8"))
        at = 20 + json_len
        bin_len, bin_type = struct.unpack_from("<II", data, at)
        expect(bin_type == 0x004E4942 and at + 8 + bin_len == len(data), "second chunk is not the BIN chunk")
        self.bin = data[at + 8:]
        expect(self.gltf["asset"]["version"] == "2.0", "asset version")
        expect(len(self.gltf["buffers"]) == 1 and "uri" not in self.gltf["buffers"][0], "one embedded buffer")
        expect(self.gltf["buffers"][0]["byteLength"] <= len(self.bin), "buffer longer than the BIN chunk")
        self.nodes = self.gltf["nodes"]
        self.by_name = {n["name"]: i for i, n in enumerate(self.nodes)}
        self.parent = {}
        for i, n in enumerate(self.nodes):
            for c in n.get("children", []):
                expect(c not in self.parent, "node %d has two parents" % c)
                self.parent[c] = i

    def read(self, index):
        """The accessor's elements as tuples, after checking it lies inside its view and the buffer."""
        acc = self.gltf["accessors"][index]
        view = self.gltf["bufferViews"][acc["bufferView"]]
        fmt, size = COMPONENTS[acc["componentType"]]
        width = WIDTH[acc["type"]]
        stride = view.get("byteStride", size * width)
        start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
        end = start + stride * (acc["count"] - 1) + size * width
        expect(view.get("byteOffset", 0) + view["byteLength"] <= self.gltf["buffers"][0]["byteLength"],
               "buffer view %d runs past the buffer" % acc["bufferView"])
        expect(end <= view.get("byteOffset", 0) + view["byteLength"], "accessor %d runs past its view" % index)
        expect(start % size == 0, "accessor %d is misaligned" % index)
        return [struct.unpack_from("<%d%s" % (width, fmt), self.bin, start + k * stride) for k in range(acc["count"])]

    def local(self, i, pose=None):
        n = self.nodes[i]
        t = (pose or {}).get((i, "translation"), n.get("translation", [0, 0, 0]))
        r = (pose or {}).get((i, "rotation"), n.get("rotation", [0, 0, 0, 1]))
        return t, r, n.get("scale", [1, 1, 1])

    def world_points(self, pose=None):
        """{node name: [world positions of its mesh]} with an optional pose from sample()."""
        out = {}
        for i, n in enumerate(self.nodes):
            if "mesh" not in n:
                continue
            pts = [p for prim in self.gltf["meshes"][n["mesh"]]["primitives"] for p in self.read(prim["attributes"]["POSITION"])]
            j = i
            while j is not None:
                t, r, s = self.local(j, pose)
                pts = [add(rotate(r, (p[0] * s[0], p[1] * s[1], p[2] * s[2])), t) for p in pts]
                j = self.parent.get(j)
            out[n["name"]] = pts
        return out

    def world_origin(self, name):
        p, j = (0.0, 0.0, 0.0), self.by_name[name]
        while j is not None:
            t, r, _ = self.local(j)
            p, j = add(rotate(r, p), t), self.parent.get(j)
        return p

    def sample(self, clip, time):
        """Each animated (node, path) at `time`, linearly between keys (nlerp for rotations)."""
        pose = {}
        for ch in clip["channels"]:
            s = clip["samplers"][ch["sampler"]]
            times = [t[0] for t in self.read(s["input"])]
            values = self.read(s["output"])
            k = max(0, min(len(times) - 2, sum(1 for t in times if t <= time) - 1))
            f = 0.0 if times[k + 1] == times[k] else max(0.0, min(1.0, (time - times[k]) / (times[k + 1] - times[k])))
            v = [a + (b - a) * f for a, b in zip(values[k], values[k + 1])]
            if ch["target"]["path"] == "rotation":
                length = math.sqrt(sum(c * c for c in v))
                v = [c / length for c in v]
            pose[(ch["target"]["node"], ch["target"]["path"])] = v
        return pose


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def rotate(q, p):
    x, y, z, w = q
    tx, ty, tz = 2 * (y * p[2] - z * p[1]), 2 * (z * p[0] - x * p[2]), 2 * (x * p[1] - y * p[0])
    return (p[0] + w * tx + y * tz - z * ty, p[1] + w * ty + z * tx - x * tz, p[2] + w * tz + x * ty - y * tx)


def bounds(points):
    return [min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)]


def all_points(glb, pose=None):
    return [p for pts in glb.world_points(pose).values() for p in pts]


# ----------------------------------------------------------------------------- checks
def check_meshes(glb):
    materials = glb.gltf["materials"]
    expect(glb.gltf["meshes"], "no mesh")
    for mesh in glb.gltf["meshes"]:
        for prim in mesh["primitives"]:
            where = "mesh %s: " % mesh.get("name")
            attrs = prim["attributes"]
            expect("POSITION" in attrs and "NORMAL" in attrs and "indices" in prim, where + "needs POSITION, NORMAL, indices")
            acc = glb.gltf["accessors"]
            expect(acc[prim["indices"]]["componentType"] in (5123, 5125), where + "indices are not uint16/uint32")
            pos, nrm, idx = glb.read(attrs["POSITION"]), glb.read(attrs["NORMAL"]), glb.read(prim["indices"])
            expect(len(pos) == len(nrm), where + "normal count")
            lo, hi = bounds(pos)
            expect(acc[attrs["POSITION"]]["min"] == lo and acc[attrs["POSITION"]]["max"] == hi, where + "POSITION min/max")
            expect(all(abs(math.sqrt(sum(c * c for c in n)) - 1) < 1e-3 for n in nrm), where + "normals not unit")
            expect(len(idx) % 3 == 0 and all(i[0] < len(pos) for i in idx), where + "index past the vertices")
            for k in range(0, len(idx), 3):
                a, b, c = (pos[idx[k + m][0]] for m in range(3))
                face = cross(sub(b, a), sub(c, a))
                # counter-clockwise from the side the normal points to, as glTF's front faces are
                expect(sum(face[m] * nrm[idx[k][0]][m] for m in range(3)) > 0, where + "triangle %d winds against its normal" % (k // 3))
            mat = materials[prim["material"]]
            color = mat["pbrMetallicRoughness"]["baseColorFactor"]
            expect(len(color) == 4 and all(0 <= c <= 1 for c in color), where + "baseColorFactor")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def check_clips(glb, name):
    clips = {a["name"]: a for a in glb.gltf.get("animations", [])}
    expect(set(clips) == CHARACTERS.get(name, set()), "clips %s" % sorted(clips))
    for clip in clips.values():
        ends = set()
        for ch in clip["channels"]:
            s = clip["samplers"][ch["sampler"]]
            expect(s["interpolation"] == "LINEAR", clip["name"] + ": not LINEAR")
            expect(ch["target"]["path"] in ("rotation", "translation"), clip["name"] + ": path")
            expect(0 <= ch["target"]["node"] < len(glb.nodes), clip["name"] + ": target node")
            times = [t[0] for t in glb.read(s["input"])]
            out = glb.read(s["output"])
            expect(times[0] == 0.0 and all(a < b for a, b in zip(times, times[1:])), clip["name"] + ": keys not ascending from 0")
            expect(len(out) == len(times), clip["name"] + ": output count")
            expect(len(out[0]) == (4 if ch["target"]["path"] == "rotation" else 3), clip["name"] + ": output type")
            if ch["target"]["path"] == "rotation":
                expect(all(abs(sum(c * c for c in q) - 1) < 1e-4 for q in out), clip["name"] + ": rotation not unit")
            if clip["name"] in LOOPING:
                expect(out[0] == out[-1], clip["name"] + ": a loop must end on its first key")
            ends.add(times[-1])
        expect(len(ends) == 1, clip["name"] + ": channels end at different times")


def check_character(glb, name):
    for joint, parent in JOINTS.items():
        expect(joint in glb.by_name, "no node " + joint)
        expect(glb.nodes[glb.parent.get(glb.by_name[joint], 0)]["name"] == parent, joint + " is not under " + parent)
    expect(glb.gltf["scenes"][0]["nodes"] == [glb.by_name["Root"]], "Root is not the scene's root")
    expect("mesh" not in glb.nodes[glb.by_name["HandR"]], "HandR should be empty")
    lo, hi = bounds(all_points(glb))
    expect(1.5 <= hi[1] - lo[1] <= 2.0, "height %.2f m" % (hi[1] - lo[1]))
    expect(abs(lo[1]) < 0.02, "feet at %.3f m, not on the floor" % lo[1])
    # glTF's right is -X: the right limbs, and the hand that holds a weapon, sit there
    expect(glb.world_origin("ArmR")[0] < 0 < glb.world_origin("ArmL")[0], "ArmR should be at -X")
    expect(glb.world_origin("LegR")[0] < 0 < glb.world_origin("LegL")[0], "LegR should be at -X")
    expect(glb.world_origin("HandR")[0] < 0, "HandR should be at -X")
    # facing +Z: the feet reach further forward than back
    feet = [p for p in all_points(glb) if p[1] < 0.1]
    f_lo, f_hi = bounds(feet)
    expect(f_hi[2] > -f_lo[2], "toes do not point +Z")
    head_rest = bounds(glb.world_points()["Head"])[1][1]
    for clip in glb.gltf["animations"]:
        times = sorted({t[0] for ch in clip["channels"] for t in glb.read(clip["samplers"][ch["sampler"]]["input"])})
        for t in times:
            low = bounds(all_points(glb, glb.sample(clip, t)))[0][1]
            expect(low > -0.15, "%s at %.2f s sinks %.2f m into the floor" % (clip["name"], t, -low))
        last = glb.sample(clip, times[-1])
        if clip["name"] == "Death":
            top = bounds(all_points(glb, last))[1][1]
            expect(top < 0.6, "Death ends %.2f m tall, not lying down" % top)
        if clip["name"] == "Pray":
            head = bounds(glb.world_points(last)["Head"])[1][1]
            expect(head < head_rest - 0.3, "Pray does not kneel (head %.2f, standing %.2f)" % (head, head_rest))


def check_weapon(glb, name):
    lo, hi = bounds(all_points(glb))
    length = hi[2] - lo[2]
    expect(0.6 <= length <= 1.1, "length %.2f m along +Z" % length)
    expect(-0.3 < lo[2] < 0 < hi[2] and hi[2] > 0.5, "the grip should be at the origin, the weapon ahead of it")
    expect(length > 2 * (hi[0] - lo[0]) and length > 2 * (hi[1] - lo[1]), "not long along +Z")


def check_pickup(glb, name):
    far = max(math.sqrt(p[0] ** 2 + (p[1] - 0.5) ** 2 + p[2] ** 2) for p in all_points(glb))
    expect(0.1 < far <= 0.4, "reaches %.2f m from its trigger's centre at 0.5 m" % far)


def check_prop(glb, name):
    lo, hi = bounds(all_points(glb))
    expect(-0.1 <= lo[1] <= 0.01, "%s does not stand on the floor (lowest %.2f m)" % (name, lo[1]))
    sizes = {"Chest": (0, 0.9, 1.1), "Fence": (0, 1.9, 2.1), "HealPlace": (0, 1.8, 2.2), "Lamp": (1, 2.5, 4.5),
             "Tree": (1, 2.5, 5.0), "Desk": (1, 0.7, 0.85)}
    if name in sizes:
        axis, a, b = sizes[name]
        expect(a <= hi[axis] - lo[axis] <= b, "%s is %.2f m along %s" % (name, hi[axis] - lo[axis], "XYZ"[axis]))


def glows(glb):
    return any(any(m.get("emissiveFactor", [0, 0, 0])) for m in glb.gltf["materials"])


def check_model(name):
    glb = Glb(os.path.join(MODELS, name + ".glb"))
    check_meshes(glb)
    check_clips(glb, name)
    if name in CHARACTERS:
        check_character(glb, name)
    elif name in WEAPONS:
        check_weapon(glb, name)
    elif name in PICKUPS:
        check_pickup(glb, name)
    elif name in PROPS:
        check_prop(glb, name)
    if name in ("HealPlace", "Lamp", "GuardMark"):
        expect(glows(glb), name + " should have an emissive material")
    expect(glb.nodes[glb.gltf["scenes"][0]["nodes"][0]]["name"] in (name, "Root"), "root node name")


def check_sizes():
    total = sum(os.path.getsize(os.path.join(MODELS, n)) for n in os.listdir(MODELS))
    expect(total < 2 * 1024 * 1024, "assets/models holds %d bytes" % total)
    widths = [bounds(all_points(Glb(os.path.join(MODELS, n + ".glb"))))[1][0] for n in ("Coin70", "Coin150", "Coin300")]
    expect(widths[0] < widths[1] < widths[2], "coins should grow with their value")


def check_generator():
    gen = os.path.join(HERE, "make_models.py")
    run = subprocess.run([sys.executable, gen, "--check"], capture_output=True, text=True)
    expect(run.returncode == 0, "committed models are stale:\n" + run.stdout)
    with tempfile.TemporaryDirectory() as tmp:
        for n in os.listdir(MODELS):
            shutil.copy(os.path.join(MODELS, n), tmp)
        with open(os.path.join(tmp, "Heart.glb"), "r+b") as f:
            f.seek(-1, 2)
            last = f.read(1)
            f.seek(-1, 2)
            f.write(bytes([last[0] ^ 1]))
        run = subprocess.run([sys.executable, gen, "--check", tmp], capture_output=True, text=True)
        expect(run.returncode == 1 and "Heart.glb" in run.stdout, "--check missed a changed byte")


def main():
    tests = [("model " + n, lambda n=n: check_model(n)) for n in ALL]
    tests += [("sizes", check_sizes), ("generator --check", check_generator)]
    passed, failed = 0, 0
    for label, test in tests:
        try:
            test()
            passed += 1
        except (Failure, OSError, KeyError, ValueError, struct.error) as e:
            failed += 1
            print("FAIL %s: %s" % (label, e))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
