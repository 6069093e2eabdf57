#!/usr/bin/env python3
"""Writes the five level scenes, assets/scenes/1.json ... 5.json, from the layouts below.

Each level is a short function that places floors, walls, props, pickups, enemies and captives
through the helpers of the first half; everything the five share (music, ad service, player,
camera rig, level canvas) is added by `finish`. Do not edit the scene files by hand: change a
layout here, then run `python3 tools/make_levels.py`. `python3 tools/make_levels.py --check`
exits 1 when a committed scene no longer matches its layout; tools/test_make_levels.py checks
the levels themselves.

Conventions: metres, X right, Y up, Z forward; the camera starts looking along +Z, so each player
starts facing into the level that way. Heights of floors stay on multiples of 0.1 m, the
navmesh's cell height, so walkable tops come out exact. Slopes stay under 15 degrees and
climbs under 0.4 m so the player and the enemies' navmesh agree on what is walkable. The player
jumps about 3.6 m high, so every wall that bounds a level is at least 4.6 m tall.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from generated import check_generated  # noqa: E402

OUT = os.path.join(HERE, "..", "assets", "scenes")
BOUNDARY_HEIGHT = 4.6

# Collider of each prop model (center, size of a box; or a capsule radius and height) so the
# player bumps into what it sees and the navmesh routes around it. Models are mirrored in X
# by the loader, hence the rock's negative centre.
PROP_SOLIDS = {
    "Tree": ("capsule", [0, 1.5, 0], 0.35, 3.0),
    "Bench": ("box", [0, 0.45, -0.05], [1.6, 0.9, 0.5]),
    "Crate": ("box", [0, 0.5, 0], [1, 1, 1]),
    "Lamp": ("capsule", [0, 1.85, 0], 0.18, 3.7),
    "Desk": ("box", [0, 0.4, 0], [1.1, 0.8, 0.6]),
    "Fence": ("box", [0, 0.57, -0.02], [2, 1.14, 0.1]),
    "Rock": ("box", [-0.16, 0.35, 0.01], [1.7, 0.7, 1.26]),
}


def num(v):
    """A number as the scene writes it: whole numbers without a point, others to 3 places."""
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def vec(v):
    return [num(c) for c in v]


class Level:
    """One scene being written: its settings and its top-level objects, kept in order."""

    def __init__(self, number, title, settings, sky, tuning):
        self.number = number
        self.title = title
        self.settings = settings
        self.sky = sky
        self.tuning = tuning
        self.objects = []
        self.groups = {}
        self.counts = {}

    def group(self, name):
        """The children list of the top-level object `name`, made on first use."""
        if name not in self.groups:
            obj = {"name": name, "children": []}
            self.objects.append(obj)
            self.groups[name] = obj["children"]
        return self.groups[name]

    def unique(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return base + ("-" if base[-1].isdigit() else "") + str(self.counts[base])

    # ---- geometry ---------------------------------------------------------------------------

    def block(self, group, name, lo, hi, material, solid=True, shadows=True):
        """An axis-aligned box from corner `lo` to corner `hi`."""
        size = [h - l for l, h in zip(lo, hi)]
        centre = [(l + h) / 2 for l, h in zip(lo, hi)]
        comps = []
        if solid:
            comps.append({"type": "BoxCollider", "size": vec(size)})
        comps.append(box_renderer(size, material, shadows))
        self.group(group).append({"name": name, "position": vec(centre), "components": comps})

    def box(self, group, name, centre, size, material, yaw=0, solid=True, shadows=True):
        """A box turned `yaw` degrees about Y around its centre."""
        obj = {"name": name, "position": vec(centre)}
        if yaw:
            obj["rotation"] = [0, num(yaw), 0]
        comps = [{"type": "BoxCollider", "size": vec(size)}] if solid else []
        comps.append(box_renderer(size, material, shadows))
        obj["components"] = comps
        self.group(group).append(obj)

    def decal(self, group, name, x0, z0, x1, z1, material, y=0.02):
        """Paint on a floor: a plane just above it that nothing collides with."""
        self.group(group).append({
            "name": name, "position": vec([(x0 + x1) / 2, y, (z0 + z1) / 2]),
            "components": [{"type": "MeshRenderer", "primitive": "plane",
                            "size": vec([x1 - x0, 0, z1 - z0]), "material": material,
                            "castShadows": False}]})

    def ramp(self, group, name, low, high, width, material, thickness=0.3):
        """A walkable slab whose top runs from the middle of its low edge `low` to the middle
        of its high edge `high` (both [x, y, z])."""
        dx, dy, dz = (h - l for l, h in zip(low, high))
        run = math.hypot(dx, dz)
        slope = math.atan2(dy, run)
        assert math.degrees(slope) < 15, name + " is too steep to walk"
        yaw = math.degrees(math.atan2(dx, dz))
        length = math.hypot(run, dy)
        # The slab's up vector after pitching its far end up by `slope` and turning by `yaw`.
        up = [-math.sin(slope) * math.sin(math.radians(yaw)), math.cos(slope),
              -math.sin(slope) * math.cos(math.radians(yaw))]
        mid = [(l + h) / 2 for l, h in zip(low, high)]
        centre = [m - u * thickness / 2 for m, u in zip(mid, up)]
        size = [width, thickness, length]
        self.group(group).append({
            "name": name, "position": vec(centre), "rotation": [num(-math.degrees(slope)), num(yaw), 0],
            "components": [{"type": "BoxCollider", "size": vec(size)}, box_renderer(size, material, True)]})

    def walls(self, group, x0, z0, x1, z1, height, material, thickness=1.0, y=0):
        """Four walls standing outside the rectangle (x0, z0)-(x1, z1)."""
        t = thickness
        self.block(group, "North", [x0 - t, y, z1], [x1 + t, y + height, z1 + t], material)
        self.block(group, "South", [x0 - t, y, z0 - t], [x1 + t, y + height, z0], material)
        self.block(group, "East", [x1, y, z0], [x1 + t, y + height, z1], material)
        self.block(group, "West", [x0 - t, y, z0], [x0, y + height, z1], material)

    def wall_x(self, group, name, z, x0, x1, height, material, doors=(), thickness=0.3, y=0, door=3.0,
               glazed=False):
        """A wall along X at `z` from x0 to x1, with door gaps centred on each x of `doors`."""
        for i, (a, b) in enumerate(self.spans(x0, x1, doors, door)):
            self.wall_piece(group, f"{name}{i + 1}", [a, y, z - thickness / 2], [b, y + height, z + thickness / 2],
                            material, glazed, 0)

    def wall_z(self, group, name, x, z0, z1, height, material, doors=(), thickness=0.3, y=0, door=3.0,
               glazed=False):
        """A wall along Z at `x` from z0 to z1, with door gaps centred on each z of `doors`."""
        for i, (a, b) in enumerate(self.spans(z0, z1, doors, door)):
            self.wall_piece(group, f"{name}{i + 1}", [x - thickness / 2, y, a], [x + thickness / 2, y + height, b],
                            material, glazed, 2)

    @staticmethod
    def spans(start, end, doors, door):
        """The stretches of a wall between its door gaps."""
        out = []
        for d in sorted(doors) + [None]:
            stop = end if d is None else d - door / 2
            if stop - start > 0.05:
                out.append((start, stop))
            if d is not None:
                start = d + door / 2
        return out

    def wall_piece(self, group, name, lo, hi, material, glazed, axis):
        """One stretch of wall. A glazed one is solid to its full height but drawn only as a
        sill, a lintel and mullions: the windows between them are glass, so the camera behind
        the wall still sees the player through them."""
        if not glazed:
            self.block(group, name, lo, hi, material)
            return
        barrier(self, group, name, lo, hi)
        sill, lintel = lo[1] + 1.0, hi[1] - 0.3
        self.block(group, name + "Sill", lo, [hi[0], sill, hi[2]], material, solid=False)
        self.block(group, name + "Lintel", [lo[0], lintel, lo[2]], hi, material, solid=False)
        length = hi[axis] - lo[axis]
        count = max(1, int(round(length / 2.5)))
        for k in range(count + 1):
            at = lo[axis] + length * k / count
            a = [lo[0], sill, lo[2]]
            b = [hi[0], lintel, hi[2]]
            a[axis], b[axis] = max(lo[axis], at - 0.06), min(hi[axis], at + 0.06)
            self.block(group, f"{name}Mullion{k + 1}", a, b, material, solid=False)

    def panel(self, group, name, centre, width, height, facing, material):
        """Something flat on a wall face (a window, a door, a sign): a plane seen only from
        `facing` ("+X", "-X", "+Z" or "-Z"), so a camera backed into the wall sees past it."""
        yaw = {"+Z": 0, "-Z": 180, "+X": 90, "-X": -90}[facing]
        self.group(group).append({
            "name": name, "position": vec(centre), "rotation": [90, yaw, 0],
            "components": [{"type": "MeshRenderer", "primitive": "plane", "size": vec([width, 0, height]),
                            "material": material, "castShadows": False}]})

    def prop(self, model, pos, yaw=0, group="Props", solid=True):
        obj = {"name": self.unique(model), "position": vec(pos)}
        if yaw:
            obj["rotation"] = [0, num(yaw), 0]
        comps = []
        if solid and model in PROP_SOLIDS:
            shape = PROP_SOLIDS[model]
            if shape[0] == "box":
                comps.append({"type": "BoxCollider", "center": shape[1], "size": shape[2]})
            else:
                comps.append({"type": "CapsuleCollider", "center": shape[1], "radius": shape[2],
                              "height": shape[3]})
        comps.append({"type": "MeshRenderer", "model": model})
        obj["components"] = comps
        self.group(group).append(obj)

    def row(self, model, start, step, count, yaw=0, group="Props"):
        for i in range(count):
            self.prop(model, [s + d * i for s, d in zip(start, step)], yaw, group)

    # ---- things the player meets ------------------------------------------------------------

    def pickup(self, kind, pos):
        self.group("Pickups").append({"prefab": kind, "name": self.unique(kind), "position": vec(pos)})

    def chest(self, pos, yaw=0):
        self.place("Chest", pos, yaw)

    def heal_place(self, pos):
        self.place("HealPlace", pos, 0)

    def place(self, prefab, pos, yaw):
        obj = {"prefab": prefab, "name": self.unique(prefab), "position": vec(pos)}
        if yaw:
            obj["rotation"] = [0, num(yaw), 0]
        self.objects.append(obj)

    def enemy(self, kind, name, pos, yaw=0, path=(), refuge=None, guards=None, pause=None, **tune):
        """An enemy of `kind` ("fighter", "prayer" or "fleer") with the level's tuning for that
        kind, patrolling `path` (points of its own), fleeing to `refuge`, guarding the captive
        named `guards`."""
        enemies = self.group("Enemies")
        fields = {"type": "TeacherAI"}
        fields.update(self.tuning[kind if guards is None else kind + "Guard"])
        fields.update(tune)
        if pause is not None:
            fields["waypointPause"] = num(pause)
        if path:
            points = [{"name": f"W{i + 1}", "position": vec(p)} for i, p in enumerate(path)]
            enemies.append({"name": name + "Path", "children": points})
            fields["waypoints"] = [f"Enemies/{name}Path/W{i + 1}" for i in range(len(path))]
        if refuge is not None:
            enemies.append({"name": name + "Refuge", "position": vec(refuge)})
            fields["refugePoint"] = f"Enemies/{name}Refuge"
        overrides = [{"path": "", "components": [fields]}]
        if guards is not None:
            fields["guardsCaptive"] = True
            fields["captive"] = guards
            overrides.append({"path": "Body/GuardMark", "active": True})
            self.guard_lists.setdefault(guards, []).append("Enemies/" + name)
        prefab = {"fighter": "EnemyFighter", "prayer": "EnemyPrayer", "fleer": "EnemyFleer"}[kind]
        obj = {"prefab": prefab, "name": name, "position": vec(pos)}
        if yaw:
            obj["rotation"] = [0, num(yaw), 0]
        obj["overrides"] = overrides
        enemies.append(obj)

    guard_lists = None

    def captive(self, name, pos, yaw=0):
        """A captive; its guards are the enemies placed with guards=name (any order)."""
        obj = {"prefab": "Captive", "name": name, "position": vec(pos)}
        if yaw:
            obj["rotation"] = [0, num(yaw), 0]
        obj["overrides"] = [{"path": "", "components": [{"type": "SantaGirlScript", "guards": name}]}]
        self.objects.append(obj)

    def start(self, pos):
        self.player = vec(pos)


def box_renderer(size, material, shadows):
    r = {"type": "MeshRenderer", "primitive": "box", "size": vec(size), "material": material}
    if not shadows:
        r["castShadows"] = False
    return r


def new_level(number, title, sun, sun_colour, sun_intensity, sky_ambient, ground_ambient, fog,
              fog_range, sky, tuning):
    settings = {"agentRadius": 0.4, "agentHeight": 1.8, "sunDirection": vec(sun),
                "sunColour": vec(sun_colour), "sunIntensity": num(sun_intensity),
                "skyAmbient": vec(sky_ambient), "groundAmbient": vec(ground_ambient),
                "fogColour": vec(fog), "fogStart": num(fog_range[0]), "fogEnd": num(fog_range[1])}
    level = Level(number, title, settings, sky, tuning)
    level.guard_lists = {}
    level.objects += [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_level", "volume": 0.6,
                                          "loop": True, "playOnAwake": True}]},
        {"name": "AdService", "components": [{"type": "ADSControl"}]}]
    return level


def tuning(damage, cooldown, notice, guard_notice, health=100, guard_health=100):
    """The enemy values of a level: later levels hit harder, sooner and more often."""
    fighter = {"enemyDamage": num(damage), "attackCooldown": num(cooldown), "noticeRadius": num(notice),
               "health": num(health)}
    calm = {"enemyDamage": num(damage * 0.8), "attackCooldown": num(cooldown), "noticeRadius": num(notice - 1)}
    guard = dict(fighter, noticeRadius=num(guard_notice), health=num(guard_health))
    calm_guard = dict(calm, noticeRadius=num(guard_notice))
    return {"fighter": fighter, "prayer": calm, "fleer": calm, "fighterGuard": guard,
            "prayerGuard": calm_guard, "fleerGuard": calm_guard}


def finish(level):
    """Adds what every level has and resolves the captives' guard lists."""
    for obj in level.objects:
        if obj.get("prefab") == "Captive":
            script = obj["overrides"][0]["components"][0]
            script["guards"] = level.guard_lists.get(script["guards"], [])
    level.objects.append({"prefab": "Player", "position": level.player})
    level.objects.append({"prefab": "FreeLookCameraRig", "position": level.player, "overrides": [
        {"path": "Pivot/MainCamera", "components": [{"type": "Camera", "background": level.sky}]}]})
    level.objects.append({"prefab": "LevelCanvas", "overrides": [
        {"path": "", "components": [{"type": "ScoresControl", "levelNumber": level.number}]}]})
    return {"settings": level.settings, "objects": level.objects}


def barrier(level, group, name, lo, hi):
    """A collider with nothing drawn: keeps the player from jumping off a roof or over a low
    edge that the eye reads as the end of the level."""
    size = [h - l for l, h in zip(lo, hi)]
    centre = [(l + h) / 2 for l, h in zip(lo, hi)]
    level.group(group).append({"name": name, "position": vec(centre),
                               "components": [{"type": "BoxCollider", "size": vec(size)}]})


def windows(level, group, name, xs, ys, z, facing, size=(2.2, 1.6), glass="plastic_blue", frame="paint_white"):
    """Window panes with frames on a wall face at `z`; `facing` is +1 when the face looks +Z."""
    side = "+Z" if facing > 0 else "-Z"
    for i, x in enumerate(xs):
        for j, y in enumerate(ys):
            tag = f"{name}{i + 1}{'ABCDEF'[j]}"
            level.panel(group, tag + "Frame", [x, y, z + facing * 0.02], size[0] + 0.3, size[1] + 0.3, side, frame)
            level.panel(group, tag, [x, y, z + facing * 0.04], size[0], size[1], side, glass)


def side_windows(level, group, name, x, zs, ys, facing, size=(2.2, 1.6), glass="plastic_blue", frame="paint_white"):
    """Window panes with frames on a wall face at `x`; `facing` is +1 when the face looks +X."""
    side = "+X" if facing > 0 else "-X"
    for i, z in enumerate(zs):
        for j, y in enumerate(ys):
            tag = f"{name}{i + 1}{'ABCDEF'[j]}"
            level.panel(group, tag + "Frame", [x + facing * 0.02, y, z], size[0] + 0.3, size[1] + 0.3, side, frame)
            level.panel(group, tag, [x + facing * 0.04, y, z], size[0], size[1], side, glass)


def posts_and_roof(level, group, name, x0, z0, x1, z1, height, post, roof, y=0):
    """A shelter: four solid posts and a roof slab overhead that nothing stands on."""
    for i, (x, z) in enumerate([(x0, z0), (x1, z0), (x0, z1), (x1, z1)]):
        level.block(group, f"{name}Post{i + 1}", [x - 0.1, y, z - 0.1], [x + 0.1, y + height, z + 0.1], post)
    level.block(group, name + "Roof", [x0 - 0.4, y + height, z0 - 0.4], [x1 + 0.4, y + height + 0.15, z1 + 0.4],
                roof, solid=False)


def level1():
    """School yard on a spring morning: one captive held by two janitors south of the start,
    a janitor doing rounds of the basketball court, a praying teacher at the school door and
    a timid one by the gym."""
    lv = new_level(1, "School yard", sun=[-0.45, -0.7, 0.55], sun_colour=[1.0, 0.92, 0.78], sun_intensity=1.05,
                   sky_ambient=[0.3, 0.38, 0.5], ground_ambient=[0.16, 0.14, 0.1], fog=[0.62, 0.74, 0.86],
                   fog_range=[35, 150], sky="#9ec4e8",
                   tuning=tuning(damage=12, cooldown=1.0, notice=5.5, guard_notice=4))
    lv.block("Ground", "Yard", [-30, -1, -30], [25, 0, 30], "concrete")
    lv.block("Ground", "Lawn", [25, -1, -30], [30, 0, 30], "grass")
    lv.decal("Ground", "Court", 9, -1, 23, 17, "asphalt")
    for name, x0, z0, x1, z1 in [("LineWest", 9.3, -0.7, 9.45, 16.7), ("LineEast", 22.55, -0.7, 22.7, 16.7),
                                 ("LineSouth", 9.3, -0.7, 22.7, -0.55), ("LineNorth", 9.3, 16.55, 22.7, 16.7),
                                 ("LineMiddle", 9.3, 7.93, 22.7, 8.07)]:
        lv.decal("Ground", name, x0, z0, x1, z1, "paint_white", y=0.03)
    lv.decal("Ground", "Sand", -16, 4, -10, 10, "dirt")

    # The school along the north, the gym along the west, the old yard wall south, a hedge east.
    lv.block("Buildings", "School", [-31, 0, 30], [31, 8, 36], "brick")
    lv.block("Buildings", "SchoolRoof", [-31.5, 8, 29.5], [31.5, 8.4, 36.5], "roof", solid=False)
    windows(lv, "Buildings", "SchoolWindow", [-26, -19.5, -13, -6.5, 6.5, 13, 19.5, 26], [2.2, 5.6], 30, -1)
    lv.panel("Buildings", "SchoolDoor", [0, 1.4, 29.97], 3, 2.8, "-Z", "wood_dark")
    lv.panel("Buildings", "SchoolSign", [0, 3.6, 29.97], 4.5, 0.8, "-Z", "plastic_blue")
    lv.block("Buildings", "Gym", [-36, 0, -12], [-30, 7, 30], "concrete")
    lv.block("Buildings", "GymRoof", [-36.5, 7, -12.5], [-29.5, 7.3, 30], "metal", solid=False)
    side_windows(lv, "Buildings", "GymWindow", -30, [-6, 2, 10, 18], [5.2], 1, size=(4, 1.2))
    lv.panel("Buildings", "GymDoor", [-29.97, 1.3, 24], 2.4, 2.6, "+X", "plastic_red")
    # Boundaries are as thick as the camera stands behind the player: backed up against one, the
    # camera is inside it, and a box seen from inside is not drawn.
    lv.block("Walls", "YardWallWest", [-36, 0, -30], [-30, BOUNDARY_HEIGHT, -12], "brick")
    lv.block("Walls", "YardWallSouth", [-36, 0, -35], [35, BOUNDARY_HEIGHT, -30], "brick")
    lv.panel("Walls", "Gate", [0, 1.6, -29.97], 4, 3.2, "+Z", "metal")
    lv.block("Walls", "Hedge", [30, 0, -30], [35, BOUNDARY_HEIGHT, 30], "leaves")

    # Court: hoops at both ends, benches along the west line.
    for name, z, board in [("HoopSouth", -1.6, -1.2), ("HoopNorth", 17.6, 17.2)]:
        lv.block("Props", name + "Pole", [15.9, 0, z - 0.1], [16.1, 3.4, z + 0.1], "metal")
        lv.box("Props", name + "Board", [16, 3.5, board], [1.8, 1.1, 0.08], "paint_white", solid=False)
        lv.box("Props", name + "Ring", [16, 3.1, board + (0.35 if z < 0 else -0.35)], [0.5, 0.05, 0.5],
               "plastic_red", solid=False)
    for z in (1.5, 7.5, 13.5):
        lv.prop("Bench", [8.2, 0, z], 90)
    # Sandbox with a low wooden edge the player steps over.
    for name, lo, hi in [("SandEdgeSouth", [-16.2, 0, 3.8], [-9.8, 0.12, 4]), ("SandEdgeNorth", [-16.2, 0, 10], [-9.8, 0.12, 10.2]),
                         ("SandEdgeWest", [-16.2, 0, 4], [-16, 0.12, 10]), ("SandEdgeEast", [-10, 0, 4], [-9.8, 0.12, 10])]:
        lv.block("Props", name, lo, hi, "wood")
    # Bike shed in the south-west corner, the chest kept under it.
    posts_and_roof(lv, "Props", "BikeShed", -25, -28.5, -12, -24, 2.6, "metal", "plastic_blue")
    for i, x in enumerate((-23, -21, -19)):
        lv.block("Props", f"BikeRack{i + 1}", [x - 0.05, 0, -28], [x + 0.05, 0.8, -25.5], "metal")
    # The janitors' container behind the captive.
    lv.block("Props", "Container", [-3.5, 0, -22], [3.5, 2.6, -19.6], "plastic_red")
    lv.row("Crate", [-28.5, 0, -14], [0, 0, 1.2], 2, 10)
    lv.prop("Crate", [-28.5, 1, -13.4], 35)
    lv.row("Crate", [28.2, 0, 26.5], [-1.2, 0, 0], 2)
    lv.block("Props", "FlagPole", [11.9, 0, -22.1], [12.1, 6, -21.9], "metal")
    lv.box("Props", "Flag", [12.8, 5.4, -22], [1.6, 1, 0.04], "plastic_yellow", solid=False)
    for pos in ([27, 0, -24], [27, 0, -16], [27, 0, -8], [27, 0, 0], [27, 0, 8], [27, 0, 16], [27.5, 0, 23],
                [-22, 0, 20], [-8, 0, 18], [-24, 0, -18]):
        lv.prop("Tree", pos, (pos[0] * 7 + pos[2] * 13) % 360)
    for x in (-21, -11, 11, 21):
        lv.prop("Bench", [x, 0, 27.4], 180)
    for pos in ([-9, 0, -8], [9, 0, -8], [-9, 0, 22], [9, 0, 22], [-20, 0, 0]):
        lv.prop("Lamp", pos)
    lv.row("Fence", [-27, 0, 12.5], [2, 0, 0], 3)

    # Enemies: the two guards face the captive, their backs to the start.
    lv.enemy("fighter", "Guard1", [-2.5, 0, -12], 180, guards="Captive", attackCooldown=0.8)
    lv.enemy("fighter", "Guard2", [2.5, 0, -12], 180, guards="Captive", attackCooldown=0.8)
    lv.captive("Captive", [0, 0, -14])
    lv.enemy("fighter", "Janitor", [13, 0, -4], 90, path=[[23, 0, -4], [23, 0, 20], [7, 0, 20], [7, 0, -4]])
    lv.enemy("prayer", "Teacher", [-6, 0, 24], 90, path=[[6, 0, 24], [-6, 0, 24]])
    lv.enemy("fleer", "Librarian", [-22, 0, 4], 0, path=[[-22, 0, 14], [-22, 0, -6]], refuge=[-27, 0, -27])

    for kind, pos in [("Money70", [-12, 0, -2]), ("Money70", [16, 0, 8]), ("Money70", [-27, 0, 8]),
                      ("Money70", [26, 0, -27]), ("Money150", [-13, 0, 7]), ("Money150", [-17, 0, -26.5]),
                      ("Money150", [20, 0, 27]), ("Money300", [28.5, 0, 28.5]), ("Donut", [18, 0, -12]),
                      ("HPHeart", [-8, 0, -24]), ("Candy", [-25, 0, 21])]:
        lv.pickup(kind, pos)
    lv.chest([-15, 0, -27])
    lv.heal_place([16, 0, 24])
    lv.start([0, 0, 0])
    return lv



def classroom_desks(lv, group, x0, z0, cols, rows, dx=3.2, dz=2.6, yaw=0):
    for r in range(rows):
        for c in range(cols):
            lv.prop("Desk", [x0 + c * dx, 0, z0 + r * dz], yaw, group)


def level2():
    """The school's ground floor after hours: one long corridor with classrooms either side.
    A janitor walks the corridor; the lab and the library each hold a captive."""
    lv = new_level(2, "Corridors", sun=[-0.2, -0.95, 0.25], sun_colour=[0.95, 0.97, 1.0], sun_intensity=0.75,
                   sky_ambient=[0.36, 0.37, 0.42], ground_ambient=[0.2, 0.19, 0.17], fog=[0.72, 0.74, 0.78],
                   fog_range=[30, 160], sky="#c8ccd4",
                   tuning=tuning(damage=15, cooldown=0.9, notice=7, guard_notice=4.5))
    floors = [("CorridorFloor", -3, -25, 3, 25, "concrete"), ("Class1AFloor", -27, -25, -3, -9, "wood_dark"),
              ("Class1BFloor", -27, -9, -3, 7, "wood_dark"), ("LabFloor", -27, 7, -3, 25, "concrete"),
              ("LibraryFloor", 3, -25, 27, -1, "wood"), ("StaffRoomFloor", 3, -1, 27, 25, "plastic_blue")]
    for name, x0, z0, x1, z1, material in floors:
        lv.block("Ground", name, [x0, -0.5, z0], [x1, 0, z1], material)
    lv.walls("Walls", -27, -25, 27, 25, 5, "brick", thickness=5)
    # Classrooms have glass walls above the sill: the camera sees through them.
    inner = 3.2
    lv.wall_z("Walls", "CorridorWest", -3, -25, 25, inner, "paint_white", doors=(-17, -1, 16), glazed=True)
    lv.wall_z("Walls", "CorridorEast", 3, -25, 25, inner, "paint_white", doors=(-13, 12), glazed=True)
    lv.wall_x("Walls", "Class1AWall", -9, -27, -3.15, inner, "paint_white", doors=(-20,), glazed=True)
    lv.wall_x("Walls", "LabWall", 7, -27, -3.15, inner, "paint_white", glazed=True)
    lv.wall_x("Walls", "LibraryWall", -1, 3.15, 27, inner, "paint_white", doors=(22,), glazed=True)
    for name, z in [("Class1ABoard", -17), ("Class1BBoard", -1), ("LabBoard", 16)]:
        lv.panel("Decor", name, [-26.97, 1.7, z], 4, 1.3, "+X", "asphalt")
    side_windows(lv, "Decor", "WestWindow", -27, [-22, -12, -5, 3, 11, 21], [2.4], 1, size=(2.4, 1.4))
    side_windows(lv, "Decor", "EastWindow", 27, [-20, -8, 6, 18], [2.4], -1, size=(2.4, 1.4))
    windows(lv, "Decor", "SouthWindow", [-20, -10, 10, 20], [2.4], -25, 1, size=(2.4, 1.4))
    # Lockers between the doors of the corridor.
    for name, x0, x1, z0, z1 in [("LockersWest1", -2.85, -2.4, -14, -4), ("LockersWest2", -2.85, -2.4, 3, 13),
                                 ("LockersEast1", 2.4, 2.85, -8, 8), ("LockersEast2", 2.4, 2.85, 16, 24)]:
        lv.block("Props", name, [x0, 0, z0], [x1, 2, z1], "plastic_blue")
    lv.panel("Props", "NoticeBoard", [2.81, 0.5, -22.2], 2.5, 0.7, "-X", "wood")
    # A painted band along the corridor walls, between the doors.
    for side, x, doors in (("West", -2.83, (-17, -1, 16)), ("East", 2.83, (-13, 12))):
        edges = [-25] + [e for d in doors for e in (d - 1.5, d + 1.5)] + [25]
        for k in range(0, len(edges), 2):
            z0, z1 = edges[k], edges[k + 1]
            lv.panel("Walls", f"Band{side}{k // 2 + 1}", [x, 0.45, (z0 + z1) / 2], z1 - z0, 0.9,
                     "-X" if x > 0 else "+X", "plastic_yellow")

    # Class 1A and 1B: rows of desks facing their boards, a teacher's desk at the front.
    classroom_desks(lv, "Class1A", -21, -22.5, 3, 3, yaw=-90, dx=3.0, dz=3.0)
    lv.block("Class1A", "TeacherDesk", [-25, 0, -18.5], [-24, 0.9, -15.5], "wood")
    classroom_desks(lv, "Class1B", -21, -6, 3, 3, yaw=-90, dx=3.0, dz=3.0)
    lv.block("Class1B", "TeacherDesk", [-25, 0, -2.5], [-24, 0.9, 0.5], "wood")
    # The lab: long benches, the captive at the far end.
    for i, z in enumerate((10.5, 14)):
        lv.block("Lab", f"Bench{i + 1}", [-24, 0, z - 0.6], [-8, 0.95, z + 0.6], "concrete")
    lv.block("Lab", "Cupboard", [-26.6, 0, 22], [-25.8, 2.2, 24.6], "metal")
    lv.row("Crate", [-7, 0, 23.8], [1.1, 0, 0], 3)
    # The library: shelves in rows, a reading table.
    for i, x in enumerate((8, 13, 18)):
        lv.block("Library", f"Shelf{i + 1}", [x - 0.5, 0, -22], [x + 0.5, 2.4, -10], "wood_dark")
    lv.block("Library", "ReadingTable", [8, 0, -6], [14, 0.8, -4], "wood")
    # Staff room: a big table, a sofa, the fleer's hiding corner.
    lv.block("StaffRoom", "Table", [12, 0, 10], [18, 0.8, 13], "wood")
    lv.block("StaffRoom", "Sofa", [20, 0, 22.6], [26, 0.8, 24.6], "plastic_red")
    lv.block("StaffRoom", "CoffeeBar", [25.6, 0, 2], [26.6, 1.0, 8], "paint_white")
    for pos in ([10, 0, 20], [14, 0, 20], [18, 0, 4]):
        lv.prop("Desk", pos, 0, "StaffRoom")

    lv.enemy("fighter", "Guard1", [-18, 0, 17.5], 45, guards="Captive")
    lv.enemy("fighter", "Guard2", [-12, 0, 17.5], -45, guards="Captive")
    lv.captive("Captive", [-15, 0, 20.5], 180)
    lv.enemy("fighter", "Guard3", [22.5, 0, -6.5], 37, guards="Captive2")
    lv.enemy("prayer", "Guard4", [25.5, 0, -6.5], -37, guards="Captive2")
    lv.captive("Captive2", [24, 0, -4.2], 180)
    lv.enemy("fighter", "Janitor", [0, 0, -10], 0, path=[[0, 0, 22], [0, 0, -12]], pause=2)
    lv.enemy("prayer", "Teacher", [-24, 0, 4.5], 90, path=[[-6, 0, 4.5], [-24, 0, 4.5]])
    lv.enemy("fleer", "Secretary", [8, 0, 16], 90, path=[[22, 0, 16], [8, 0, 16]], refuge=[24.5, 0, 19.5])

    for kind, pos in [("Money70", [-24.5, 0, -23]), ("Money70", [0, 0, 24]), ("Money70", [-25, 0, 1.5]),
                      ("Money70", [12, 0, -24]), ("Money150", [-10, 0, 23.5]), ("Money150", [15.5, 0, -16]),
                      ("Money150", [25, 0, 1]), ("Money300", [-25, 0, -11]), ("Money300", [10.5, 0, 23.5]),
                      ("Donut", [-18, 0, -12]), ("Donut", [20, 0, 6]), ("HPHeart", [-6, 0, 9]),
                      ("Candy", [6, 0, -20])]:
        lv.pickup(kind, pos)
    lv.chest([-25.5, 0, -6], 90)
    lv.heal_place([8, 0, 3])
    lv.start([0, 0, -22])
    return lv



def level3():
    """A town park in the late afternoon: a pond crossed by a wooden bridge, a gazebo on the
    far shore with a captive, woods in the north-west with another, a playground and a kiosk."""
    lv = new_level(3, "Park", sun=[0.6, -0.45, 0.55], sun_colour=[1.0, 0.8, 0.55], sun_intensity=1.0,
                   sky_ambient=[0.32, 0.36, 0.48], ground_ambient=[0.17, 0.14, 0.08], fog=[0.85, 0.72, 0.55],
                   fog_range=[30, 150], sky="#e8c89a",
                   tuning=tuning(damage=18, cooldown=0.8, notice=7.5, guard_notice=4.5))
    # Lawn in four pieces around the pond's basin; the water sits a little below the banks.
    for name, lo, hi in [("LawnSouth", [-40, -1.5, -40], [40, 0, -6]), ("LawnNorth", [-40, -1.5, 10], [40, 0, 40]),
                         ("LawnWest", [-40, -1.5, -6], [-12, 0, 10]), ("LawnEast", [12, -1.5, -6], [40, 0, 10])]:
        lv.block("Ground", name, lo, hi, "grass")
    lv.block("Ground", "PondBed", [-12, -1.5, -6], [12, -1, 10], "dirt")
    lv.decal("Ground", "Water", -12, -6, 12, 10, "water", y=-0.25)
    for name, x0, z0, x1, z1 in [("PathMain", -1.5, -38.5, 1.5, -9), ("PathSouth", -17, -10.5, 17, -8.5),
                                 ("PathNorth", -17, 13, 17, 15), ("PathWest", -17, -10.5, -15, 15),
                                 ("PathEast", 15, -10.5, 17, 15), ("PathGazebo", -1.5, 15, 1.5, 19),
                                 ("PathWoods", -32, 14, -17, 15.6)]:
        lv.decal("Ground", name, x0, z0, x1, z1, "dirt")
    lv.decal("Ground", "GazeboFloor", -4.5, 19, 4.5, 28, "stone", y=0.03)
    lv.decal("Ground", "Playground", -35, -37, -21, -25, "dirt")
    # A stone rim around the pond, open where the bridge lands.
    for name, lo, hi in [("RimSouthWest", [-12.5, 0, -6.5], [-1.6, 0.45, -6]), ("RimSouthEast", [1.6, 0, -6.5], [12.5, 0.45, -6]),
                         ("RimNorthWest", [-12.5, 0, 10], [-1.6, 0.45, 10.5]), ("RimNorthEast", [1.6, 0, 10], [12.5, 0.45, 10.5]),
                         ("RimWest", [-12.5, 0, -6], [-12, 0.45, 10]), ("RimEast", [12, 0, -6], [12.5, 0.45, 10])]:
        lv.block("Pond", name, lo, hi, "stone")
    lv.block("Pond", "BridgeDeck", [-1.5, 0.3, -6], [1.5, 0.6, 10], "wood")
    lv.ramp("Pond", "BridgeRampSouth", [0, 0, -9], [0, 0.6, -6], 3, "wood")
    lv.ramp("Pond", "BridgeRampNorth", [0, 0, 13], [0, 0.6, 10], 3, "wood")
    for side, x in (("West", -1.6), ("East", 1.6)):
        lv.block("Pond", "Rail" + side, [x - 0.08, 1.45, -6], [x + 0.08, 1.6, 10], "wood_dark")
        for k, z in enumerate((-6, -2, 2, 6, 10)):
            lv.block("Pond", f"RailPost{side}{k + 1}", [x - 0.08, 0.6, z - 0.08], [x + 0.08, 1.6, z + 0.08], "wood_dark")
        for k, z in enumerate((-2, 4)):
            lv.block("Pond", f"Pillar{side}{k + 1}", [x - 0.3, -1, z - 0.3], [x + 0.3, 0.3, z + 0.3], "stone", solid=False)
    for k, pos in enumerate(([-10, 0, -8], [11, 0, 12], [-13.5, 0, 4])):
        lv.prop("Rock", pos, k * 70)
    # The hedge that bounds the park, open in looks only at the south gate.
    lv.walls("Hedge", -40, -40, 40, 40, BOUNDARY_HEIGHT, "leaves", thickness=5)
    for x in (-2.5, 2.5):
        lv.block("Hedge", f"GatePost{'West' if x < 0 else 'East'}", [x - 0.4, 0, -40], [x + 0.4, 5.2, -39.2], "stone")
    # Gazebo over the first captive.
    for k in range(6):
        a = math.radians(k * 60 + 30)
        x, z = 4 * math.sin(a), 23.5 + 4 * math.cos(a)
        lv.block("Gazebo", f"Post{k + 1}", [x - 0.15, 0, z - 0.15], [x + 0.15, 3, z + 0.15], "paint_white")
    lv.group("Gazebo").append({"name": "Roof", "position": [0, 3.8, 23.5], "components": [
        {"type": "MeshRenderer", "primitive": "cone", "size": [10, 1.6, 10], "material": "roof"}]})
    # Playground: swings and a seesaw.
    for k, x in enumerate((-32, -26)):
        lv.block("Playground", f"SwingPost{k + 1}", [x - 0.1, 0, -31.1], [x + 0.1, 2.6, -30.9], "metal")
    lv.block("Playground", "SwingBar", [-32, 2.5, -31.05], [-26, 2.6, -30.95], "metal", solid=False)
    for k, x in enumerate((-30.5, -27.5)):
        lv.box("Playground", f"SwingSeat{k + 1}", [x, 0.55, -31], [0.6, 0.06, 0.3], "plastic_red", solid=False)
    lv.block("Playground", "SeesawPivot", [-24.3, 0, -34.3], [-23.7, 0.4, -33.7], "metal")
    lv.box("Playground", "SeesawBoard", [-24, 0.45, -34], [0.3, 0.08, 4], "plastic_yellow", solid=False)
    # Kiosk by the south-east path, where the candy comes from.
    lv.block("Kiosk", "Hut", [21, 0, -33], [27, 3, -29], "paint_white")
    lv.block("Kiosk", "Awning", [20.6, 2.4, -29.1], [27.4, 2.6, -27.6], "plastic_red", solid=False)
    lv.block("Kiosk", "Counter", [21.5, 0, -29], [26.5, 1.1, -28.6], "wood")
    lv.block("Kiosk", "Roof", [20.8, 3, -33.2], [27.2, 3.2, -28.8], "roof", solid=False)
    # Trees: the woods in the north-west, lines along the paths, a few on their own.
    woods = [[-37, 0, 13], [-34, 0, 18], [-37.5, 0, 25], [-26, 0, 18], [-22, 0, 27], [-34, 0, 33], [-28, 0, 36],
             [-20, 0, 35], [-37, 0, 37.5], [-25, 0, 31.5], [-19, 0, 20], [-31, 0, 29]]
    others = [[-6, 0, -30], [6, 0, -26], [-6, 0, -18], [6, 0, -14], [-22, 0, -14], [22, 0, -18], [30, 0, -8],
              [24, 0, 22], [34, 0, 16], [12, 0, 30], [-10, 0, 32], [0, 0, 36], [36, 0, -24], [-36, 0, -16],
              [16, 0, 36]]
    for pos in woods + others:
        lv.prop("Tree", pos, (pos[0] * 11 + pos[2] * 7) % 360)
    for pos, yaw in [([-3.2, 0, -24], 90), ([3.2, 0, -18], -90), ([-9, 0, -11.6], 0), ([9, 0, -11.6], 0),
                     ([-9, 0, 16.2], 180), ([9, 0, 16.2], 180), ([18.2, 0, 2], -90), ([-18.2, 0, 2], 90)]:
        lv.prop("Bench", pos, yaw)
    for pos in ([-3, 0, -34], [3, 0, -28], [-3, 0, -12], [14, 0, -8], [-14, 0, 12], [14, 0, 12], [-16.5, 0, -12]):
        lv.prop("Lamp", pos)
    lv.row("Fence", [-35, 0, -24], [2, 0, 0], 6)
    for k, (x, z, mat) in enumerate([(20, 26, "plastic_red"), (28, 30, "plastic_yellow"), (-26, -6, "plastic_red")]):
        lv.decal("Ground", f"FlowerBed{k + 1}", x - 1.5, z - 1, x + 1.5, z + 1, mat, y=0.03)

    lv.enemy("fighter", "Guard1", [-3, 0, 21], 41, guards="Captive")
    lv.enemy("fighter", "Guard2", [3, 0, 21], -41, guards="Captive")
    lv.captive("Captive", [0, 0, 24.5], 180)
    lv.enemy("fighter", "Guard3", [-28, 0, 22], -45, guards="Captive2")
    lv.enemy("fleer", "Guard4", [-32, 0, 21.5], 39, guards="Captive2", refuge=[-36.5, 0, 36.5])
    lv.captive("Captive2", [-30, 0, 24], 90)
    lv.enemy("fighter", "Gardener", [24, 0, -14], 90, path=[[30, 0, -14], [30, 0, 14], [19, 0, 14], [19, 0, -14]])
    lv.enemy("fighter", "Keeper", [-17, 0, -20], 90, path=[[-8, 0, -20], [-27, 0, -20]], pause=2.5)
    lv.enemy("prayer", "Nanny", [-30, 0, -22], 90, path=[[-20, 0, -22], [-30, 0, -22]])
    lv.enemy("fleer", "Jogger", [28, 0, 24], -45, path=[[20, 0, 32], [32, 0, 26]], refuge=[37, 0, 37])

    for kind, pos in [("Money70", [-14, 0, -3]), ("Money70", [14, 0, 4]), ("Money70", [-21, 0, -36]),
                      ("Money70", [36, 0, 0]), ("Money150", [0, 0.6, 2]), ("Money150", [-36, 0, 30]),
                      ("Money150", [30, 0, -36]), ("Money300", [-38, 0, 16]), ("Money300", [38, 0, 31]), ("Money150", [-34, 0, -36]),
                      ("Donut", [0, 0, 16]), ("Donut", [-20, 0, 12]), ("HPHeart", [20, 0, 20]),
                      ("HPHeart", [-24, 0, 10]), ("Candy", [24, 0, -27])]:
        lv.pickup(kind, pos)
    lv.chest([-37.5, 0, -2], 90)
    lv.heal_place([8, 0, -16])
    lv.start([0, 0, -34])
    return lv



def rack(lv, name, x, z0, z1, height=4.2, depth=1.6):
    """A pallet rack along Z: one solid volume (nobody climbs it), drawn as uprights, beams and
    the crates on its shelves."""
    barrier(lv, "Racks", name, [x - depth / 2, 0, z0], [x + depth / 2, height, z1])
    length = z1 - z0
    bays = int(round(length / 3))
    for k in range(bays + 1):
        z = z0 + k * length / bays
        for side, dx in (("A", -depth / 2 + 0.06), ("B", depth / 2 - 0.06)):
            zz = min(max(z, z0 + 0.06), z1 - 0.06)
            lv.box("Racks", f"{name}Upright{k + 1}{side}", [x + dx, height / 2, zz], [0.12, height, 0.12],
                   "plastic_blue", solid=False)
    for level_no, y in enumerate((0.15, 1.5, 2.9)):
        lv.box("Racks", f"{name}Shelf{level_no + 1}", [x, y, (z0 + z1) / 2], [depth, 0.1, length], "plastic_yellow",
               solid=False)
        for k in range(bays):
            if (k + level_no) % 3 == 2:
                continue
            zc = z0 + (k + 0.5) * length / bays
            lv.box("Racks", f"{name}Load{level_no + 1}{k + 1}", [x, y + 0.05 + 0.5, zc], [1.2, 1.0, 2.2],
                   "wood" if (k + level_no) % 2 else "concrete", solid=False)


def level4():
    """A warehouse at dusk: racks in rows on the ground floor, a mezzanine along the north
    wall reached by two ramps, a loading dock up a short ramp in the south-east. Three
    captives, one on each floor."""
    lv = new_level(4, "Warehouse", sun=[-0.3, -0.85, 0.42], sun_colour=[1.0, 0.86, 0.62], sun_intensity=0.8,
                   sky_ambient=[0.3, 0.29, 0.27], ground_ambient=[0.17, 0.15, 0.12], fog=[0.32, 0.3, 0.27],
                   fog_range=[25, 120], sky="#5a5650",
                   tuning=tuning(damage=21, cooldown=0.7, notice=8.5, guard_notice=5))
    lv.block("Ground", "Floor", [-35, -0.5, -30], [35, 0, 30], "concrete")
    for k, z in enumerate((-22, -8, 8)):
        lv.decal("Ground", f"LaneLine{k + 1}", -34, z - 0.08, 34, z + 0.08, "plastic_yellow")
    lv.walls("Walls", -35, -30, 35, 30, 9, "metal", thickness=5)
    for k, x in enumerate(range(-32, 33, 8)):
        lv.block("Roof", f"Truss{k + 1}", [x - 0.2, 8.6, -30], [x + 0.2, 9, 30], "metal", solid=False)
    for k, x in enumerate((-20, 0, 20)):
        lv.box("Roof", f"LightSouth{k + 1}", [x, 7.2, -14], [3, 0.15, 0.5], "spark", solid=False, shadows=False)
        lv.box("Roof", f"LightNorth{k + 1}", [x, 7.2, 4], [3, 0.15, 0.5], "spark", solid=False, shadows=False)
    for k, x in enumerate((18, 24, 30)):
        lv.panel("Walls", f"DockDoor{k + 1}", [x, 2.8, -29.97], 4.4, 3.2, "+Z", "plastic_yellow")
    # The mezzanine: a solid deck 2.5 m up, a railing along its edge, ramps at both ends.
    lv.block("Mezzanine", "Deck", [-35, 0, 14], [35, 2.5, 30], "concrete")
    for name, x0, x1 in [("RailWest", -35, -30), ("RailMiddle", -26, 26), ("RailEast", 30, 35)]:
        lv.block("Mezzanine", name, [x0, 2.5, 14], [x1, 3.6, 14.12], "plastic_yellow")
    lv.ramp("Mezzanine", "RampWest", [-28, 0, 2], [-28, 2.5, 14], 4, "metal")
    lv.ramp("Mezzanine", "RampEast", [28, 0, 2], [28, 2.5, 14], 4, "metal")
    lv.block("Mezzanine", "Office", [-12, 2.5, 25], [-2, 5.5, 30], "paint_white")
    windows(lv, "Mezzanine", "OfficeWindow", [-10, -7, -4], [4.2], 25, -1, size=(2, 1))
    lv.row("Crate", [8, 2.5, 28.5], [1.1, 0, 0], 4)
    lv.row("Crate", [8.5, 3.5, 28.5], [1.1, 0, 0], 2, 20)
    # The loading dock: a raised floor by the dock doors, up a short ramp.
    lv.block("Dock", "Platform", [14, 0, -30], [35, 1.2, -18], "concrete")
    lv.ramp("Dock", "Ramp", [8, 0, -24], [14, 1.2, -24], 4, "metal")
    for k, x in enumerate((16, 22, 28, 34)):
        lv.block("Dock", f"Bumper{k + 1}", [x - 0.3, 0, -18.2], [x + 0.3, 1.0, -17.9], "asphalt")
    for k, pos in enumerate(([20, 1.2, -21], [21.2, 1.2, -21], [20.6, 2.2, -21])):
        lv.prop("Crate", pos, k * 12, "Dock")
    for k, x in enumerate((32, 33.2)):
        lv.block("Dock", f"Barrel{k + 1}", [x - 0.45, 1.2, -29.4], [x + 0.45, 2.4, -28.5], "plastic_blue")
    # Racks on the ground floor, aisles 10 m wide between them.
    for k, x in enumerate((-14, -2, 10)):
        rack(lv, f"Rack{k + 1}", x, -12, 6)
    # A forklift parked in the south aisle, pallets and crate stacks.
    lv.block("Props", "ForkliftBody", [-7, 0, -23.2], [-5.6, 1.4, -21], "plastic_yellow")
    lv.block("Props", "ForkliftMast", [-7, 0, -20.9], [-5.6, 2.8, -20.7], "metal")
    lv.block("Props", "ForkliftCage", [-6.95, 1.4, -23.1], [-5.65, 2.3, -21.6], "metal", solid=False)
    for k, x in enumerate((-6.8, -5.8)):
        lv.box("Props", f"ForkliftFork{k + 1}", [x, 0.08, -20], [0.15, 0.06, 1.4], "metal", solid=False)
    for k, (x, z) in enumerate([(-30, -26), (-24, -27), (30, 8), (22, 10)]):
        lv.block("Props", f"Pallet{k + 1}", [x - 0.6, 0, z - 0.6], [x + 0.6, 0.14, z + 0.6], "wood")
        lv.prop("Crate", [x, 0.14, z], k * 17)
    lv.row("Crate", [-33.5, 0, -20], [0, 0, 1.1], 4, 90)
    lv.row("Crate", [-33.5, 1, -19.5], [0, 0, 1.1], 2, 70)
    lv.row("Crate", [33.5, 0, 0], [0, 0, 1.1], 3)

    lv.enemy("fighter", "Guard1", [-21, 2.5, 22], 45, guards="Captive")
    lv.enemy("fighter", "Guard2", [-15, 2.5, 22], -45, guards="Captive")
    lv.captive("Captive", [-18, 2.5, 25], 180)
    lv.enemy("fighter", "Guard3", [27.5, 1.2, -24], 129, guards="Captive2")
    lv.enemy("prayer", "Guard4", [27.5, 1.2, -28], 51, guards="Captive2")
    lv.captive("Captive2", [30, 1.2, -26], -90)
    lv.enemy("fighter", "Guard5", [4, 0, -6], 0, guards="Captive3")
    lv.enemy("fighter", "Guard6", [6.5, 0, -1], -129, guards="Captive3")
    lv.enemy("fleer", "Guard7", [1.5, 0, -1], 129, guards="Captive3", refuge=[33, 2.5, 28])
    lv.captive("Captive3", [4, 0, -3], 180)
    lv.enemy("fighter", "Foreman", [19, 2.5, 21], 90, path=[[32, 2.5, 21], [6, 2.5, 21]], pause=2)
    lv.enemy("fighter", "Loader", [-12, 0, -16], 90, path=[[6, 0, -16], [-30, 0, -16]], pause=2)
    lv.enemy("prayer", "Clerk", [-20, 0, -8], 0, path=[[-20, 0, 10], [-20, 0, -8]])

    for kind, pos in [("Money70", [-33, 0, -28]), ("Money70", [-8, 0, 4]), ("Money70", [33, 2.5, 16]),
                      ("Money70", [20, 0, -10]), ("Money150", [-33, 2.5, 18]), ("Money150", [16, 0, 4]),
                      ("Money150", [33, 1.2, -20]), ("Money150", [0, 2.5, 28]), ("Money300", [-8, 0, -11]),
                      ("Money300", [22, 2.5, 28.5]), ("Money150", [-33, 0, 10]), ("Donut", [-26, 0, 0]), ("Donut", [10, 0, -19]),
                      ("HPHeart", [-10, 2.5, 20]), ("HPHeart", [22, 1.2, -20]), ("Candy", [16, 0, 10])]:
        lv.pickup(kind, pos)
    lv.chest([-33.5, 2.5, 27], 90)
    lv.chest([33.5, 0, -10], -90)
    lv.heal_place([0, 0, 10])
    lv.start([0, 0, -26])
    return lv



def guarded_edge(lv, name, lo, hi, parapet="brick"):
    """A roof edge: a parapet at knee height the eye sees, and above it a barrier to jump
    height, so nobody falls off the building."""
    lv.block("Edges", name, lo, [hi[0], lo[1] + 1.1, hi[2]], parapet)
    barrier(lv, "Edges", name + "Barrier", [lo[0], lo[1] + 1.1, lo[2]], [hi[0], lo[1] + BOUNDARY_HEIGHT + 1, hi[2]])


def skyline(lv):
    """Towers beyond the roofs, their windows lit; only looks, far outside the playable area."""
    towers = [(-50, -48, 10, 10, 48), (-26, -50, 12, 8, 34), (0, -52, 14, 10, 56), (28, -48, 10, 12, 40),
              (52, -38, 10, 14, 36), (52, 0, 12, 12, 62), (50, 38, 10, 10, 44), (26, 48, 14, 10, 36),
              (0, 50, 12, 12, 52), (-28, 48, 10, 12, 66), (-50, 34, 12, 10, 38), (-52, 0, 10, 14, 54)]
    for k, (x, z, w, d, h) in enumerate(towers):
        name = f"Tower{k + 1}"
        lv.box("Skyline", name, [x, h / 2 - 25, z], [w, h, d], "asphalt", solid=False, shadows=False)
        for j in range(int(h // 6)):
            y = j * 6 - 22
            if abs(x) >= abs(z):
                fx = x - w / 2 - 0.05 if x > 0 else x + w / 2 + 0.05
                lv.box("Skyline", f"{name}Lights{j + 1}", [fx, y, z], [0.1, 1.2, d * 0.8],
                       "spark" if (j + k) % 3 else "gold", solid=False, shadows=False)
            else:
                fz = z - d / 2 - 0.05 if z > 0 else z + d / 2 + 0.05
                lv.box("Skyline", f"{name}Lights{j + 1}", [x, y, fz], [w * 0.8, 1.2, 0.1],
                       "spark" if (j + k) % 3 else "gold", solid=False, shadows=False)


def level5():
    """Two rooftops at night across an alley, joined by two walkways: the south roof with the
    stair house where the player comes up, the north roof higher, with a water tower and a
    helipad. Four captives, guarded hard."""
    lv = new_level(5, "Rooftops", sun=[0.35, -0.8, 0.48], sun_colour=[0.5, 0.6, 0.95], sun_intensity=0.34,
                   sky_ambient=[0.08, 0.1, 0.2], ground_ambient=[0.05, 0.05, 0.07], fog=[0.04, 0.05, 0.11],
                   fog_range=[30, 170], sky="#0b1024",
                   tuning=tuning(damage=24, cooldown=0.6, notice=10, guard_notice=5.5, health=110))
    lv.block("Ground", "RoofSouth", [-36, -1, -32], [36, 0, -4], "concrete")
    lv.block("Ground", "RoofNorth", [-36, -0.5, 4], [36, 1.5, 32], "stone")
    lv.block("Ground", "BuildingSouth", [-36, -30, -32], [36, -1, -4], "brick", solid=False)
    lv.block("Ground", "BuildingNorth", [-36, -30, 4], [36, -0.5, 32], "concrete", solid=False)
    lv.block("Ground", "Alley", [-36, -30.5, -4], [36, -30, 4], "asphalt", solid=False)
    windows(lv, "Ground", "AlleyWindowSouth", [-30, -18, -6, 6, 18, 30], [-3, -7, -11], -4, 1, size=(2.4, 1.4),
            glass="spark", frame="asphalt")
    windows(lv, "Ground", "AlleyWindowNorth", [-24, -12, 0, 12, 24], [-3, -7, -11], 4, -1, size=(2.4, 1.4),
            glass="gold", frame="asphalt")
    lv.decal("Ground", "HelipadMark", -25.5, 21, -20.5, 25, "paint_white", y=2.72)
    # Edges: the outer walls, the alley sides (open at the walkways) and the walkways' rails.
    guarded_edge(lv, "EdgeSouth", [-37, 0, -33], [37, 0, -32])
    guarded_edge(lv, "EdgeWestSouth", [-37, 0, -32], [-36, 0, -4])
    guarded_edge(lv, "EdgeEastSouth", [36, 0, -32], [37, 0, -4])
    guarded_edge(lv, "EdgeNorth", [-37, 1.5, 32], [37, 1.5, 33])
    guarded_edge(lv, "EdgeWestNorth", [-37, 1.5, 4], [-36, 1.5, 32])
    guarded_edge(lv, "EdgeEastNorth", [36, 1.5, 4], [37, 1.5, 32])
    barrier(lv, "Edges", "AlleyEndWest", [-37, -30, -4], [-36, 7, 4])
    barrier(lv, "Edges", "AlleyEndEast", [36, -30, -4], [37, 7, 4])
    for name, x0, x1 in [("AlleySouthWest", -36, -24.2), ("AlleySouthMiddle", -19.8, 17.8), ("AlleySouthEast", 22.2, 36)]:
        guarded_edge(lv, name, [x0, 0, -4.6], [x1, 0, -4])
        guarded_edge(lv, name.replace("South", "North"), [x0, 1.5, 4], [x1, 1.5, 4.6], parapet="concrete")
    for name, x in (("WalkwayWest", -22), ("WalkwayEast", 20)):
        lv.ramp("Walkways", name, [x, 0, -4.6], [x, 1.5, 4.6], 4, "metal", thickness=0.2)
        for side, dx in (("L", -2.1), ("R", 2.1)):
            lv.box("Walkways", f"{name}Rail{side}", [x + dx, 1.75, 0], [0.1, 0.1, 9.4], "plastic_yellow", solid=False)
            barrier(lv, "Walkways", f"{name}Guard{side}", [x + dx - 0.1, -2, -4.6], [x + dx + 0.1, 7, 4.6])
    # South roof: the stair house the player comes out of, air conditioners, skylights.
    lv.block("SouthRoof", "StairHouse", [-7, 0, -31], [-2, 3.5, -25], "brick")
    lv.block("SouthRoof", "StairHouseRoof", [-7.3, 3.5, -31.3], [-1.7, 3.7, -24.7], "metal", solid=False)
    lv.panel("SouthRoof", "StairDoor", [-1.97, 1.1, -28], 1.4, 2.2, "+X", "wood_dark")
    lv.panel("SouthRoof", "StairLight", [-1.96, 2.5, -28], 0.5, 0.25, "+X", "spark")
    for k, (x, z) in enumerate([(-16, -26), (-13, -26), (12, -28), (15, -28), (24, -18), (-24, -14)]):
        lv.block("SouthRoof", f"AirCon{k + 1}", [x - 1, 0, z - 0.75], [x + 1, 1.4, z + 0.75], "metal")
    for k, (x, z) in enumerate([(-10, -18), (8, -18), (-30, -10), (30, -26)]):
        lv.block("SouthRoof", f"Skylight{k + 1}", [x - 1.5, 0, z - 1], [x + 1.5, 0.6, z + 1], "plastic_blue")
    lv.block("SouthRoof", "Chimney", [30, 0, -8], [31.2, 2.6, -6.8], "brick")
    # North roof: water tower, solar panels, the helipad up a ramp, an antenna, a neon sign.
    for k, (x, z) in enumerate([(6.6, 20.6), (9.4, 20.6), (6.6, 23.4), (9.4, 23.4)]):
        lv.block("NorthRoof", f"TowerLeg{k + 1}", [x - 0.15, 1.5, z - 0.15], [x + 0.15, 5, z + 0.15], "metal")
    lv.group("NorthRoof").append({"name": "WaterTank", "position": [8, 6.6, 22], "components": [
        {"type": "MeshRenderer", "primitive": "cylinder", "size": [4, 3.2, 4], "material": "wood_dark"}]})
    lv.group("NorthRoof").append({"name": "WaterTankTop", "position": [8, 8.7, 22], "components": [
        {"type": "MeshRenderer", "primitive": "cone", "size": [4.4, 1, 4.4], "material": "metal"}]})
    for k, x in enumerate((14, 18, 22, 26, 30)):
        lv.block("NorthRoof", f"SolarPanel{k + 1}", [x - 1.2, 1.5, 28], [x + 1.2, 2.3, 30], "plastic_blue")
    lv.block("NorthRoof", "Helipad", [-32, 1.5, 16], [-14, 2.7, 30], "concrete")
    lv.ramp("NorthRoof", "HelipadRamp", [-23, 1.5, 8], [-23, 2.7, 16], 4, "metal")
    for k, (x, z) in enumerate([(-32, 16), (-14, 16), (-32, 30), (-14, 30)]):
        lv.box("NorthRoof", f"HelipadLight{k + 1}", [x, 2.8, z], [0.3, 0.2, 0.3], "glow_green", solid=False)
    lv.block("NorthRoof", "Antenna", [31.85, 1.5, 13.85], [32.15, 12, 14.15], "metal")
    lv.box("NorthRoof", "AntennaLight", [32, 12.2, 14], [0.4, 0.4, 0.4], "glow_red", solid=False, shadows=False)
    lv.box("NorthRoof", "SignFrame", [0, 6.5, 32.6], [16, 4, 0.3], "asphalt", solid=False)
    for k, x in enumerate((-6, -3, 0, 3, 6)):
        lv.box("NorthRoof", f"SignLetter{k + 1}", [x, 6.5, 32.4], [1.8, 2.6, 0.1],
               "glow_red" if k % 2 else "glow_green", solid=False, shadows=False)
    for k, pos in enumerate(([-12, 0, -22], [12, 0, -12], [-26, 0, -28], [28, 0, -22], [-6, 1.5, 14],
                             [20, 1.5, 18], [-30, 1.5, 12], [2, 1.5, 28])):
        lv.prop("Lamp", pos, 0, "Lamps")
    lv.row("Crate", [-34, 0, -20], [0, 0, 1.1], 3, 15)
    skyline(lv)

    lv.enemy("fighter", "Guard1", [-27, 0, -22.5], -139, guards="Captive")
    lv.enemy("fighter", "Guard2", [-27, 0, -29.5], -41, guards="Captive")
    lv.captive("Captive", [-30, 0, -26], 90)
    lv.enemy("fighter", "Guard3", [0, 1.5, 18.5], 41, guards="Captive2")
    lv.enemy("fighter", "Guard4", [0, 1.5, 25.5], 139, guards="Captive2")
    lv.enemy("prayer", "Guard5", [5.3, 1.5, 22], -90, guards="Captive2")
    lv.captive("Captive2", [3, 1.5, 22], 90)
    lv.enemy("fighter", "Guard6", [-26.5, 2.7, 23.5], 54, guards="Captive3")
    lv.enemy("fighter", "Guard7", [-19.5, 2.7, 23.5], -54, guards="Captive3")
    lv.enemy("fleer", "Guard8", [-23, 2.7, 28.5], 180, guards="Captive3", refuge=[34, 1.5, 30])
    lv.captive("Captive3", [-23, 2.7, 26], 180)
    lv.enemy("fighter", "Guard9", [27.5, 0, -14], 90, guards="Captive4", health=140)
    lv.captive("Captive4", [30, 0, -14], -90)
    lv.enemy("fighter", "Watchman", [-4, 0, -12], 90,
             path=[[16, 0, -12], [16, 0, -7], [-16, 0, -7], [-16, 0, -12]], pause=1.5)
    lv.enemy("fighter", "Sentry", [20, 1.5, 10], 90, path=[[32, 1.5, 10], [32, 1.5, 24], [14, 1.5, 24], [14, 1.5, 10]])
    lv.enemy("prayer", "Preacher", [20, 0, -30], 90, path=[[32, 0, -30], [20, 0, -30]])
    lv.enemy("fleer", "Pigeon", [-10, 1.5, 8], 0, path=[[-10, 1.5, 28], [-10, 1.5, 8]], refuge=[-34, 1.5, 6])

    for kind, pos in [("Money70", [-34, 0, -30]), ("Money70", [34, 0, -6]), ("Money70", [-8, 1.5, 30]),
                      ("Money70", [0, 0, -6.5]), ("Money150", [-22, 1.5, 0]), ("Money150", [20, 1.5, 0]),
                      ("Money150", [-34, 1.5, 30]), ("Money150", [8, 1.5, 22]), ("Money300", [-30, 2.7, 18]),
                      ("Money300", [34.5, 1.5, 20]), ("Money300", [-8.2, 0, -30.5]), ("Donut", [-18, 0, -20]),
                      ("Donut", [12, 1.5, 14]), ("HPHeart", [-22, 0, -10]), ("HPHeart", [-12, 1.5, 20]),
                      ("HPHeart", [22, 0, -10]), ("Candy", [24, 1.5, 30]), ("Candy", [-18, 2.7, 18])]:
        lv.pickup(kind, pos)
    lv.chest([34, 1.5, 7], -90)
    lv.heal_place([8, 0, -22])
    lv.heal_place([-4, 1.5, 18])
    lv.start([2, 0, -27])
    return lv


LEVELS = [level1, level2, level3, level4, level5]
WIDTH = 100


def dumps(value, indent=0, lead=0):
    """Pretty JSON that keeps short values on one line: a level designer reads an object per
    line or two, and a moved prop changes one line of the diff. `lead` is what precedes the
    value on its first line (its key)."""
    flat = json.dumps(value, ensure_ascii=False)
    if indent + lead + len(flat) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            key = json.dumps(k) + ": "
            items.append(pad + key + dumps(v, indent + 2, len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for make in LEVELS:
        level = make()
        with open(os.path.join(folder, f"{level.number}.json"), "w", encoding="utf-8") as f:
            f.write(dumps(finish(level)) + "\n")


def check(folder):
    """Exit status 1 when a committed scene differs from what the layouts make now. The other
    scenes of the folder (menu, loading, the test fixture) are written by hand, so only the
    level files are compared."""
    return check_generated(write_all, folder, (), "tools/make_levels.py")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--check"] and len(sys.argv) <= 3:
        sys.exit(check(sys.argv[2] if len(sys.argv) == 3 else OUT))
    if sys.argv[1:]:
        sys.exit("usage: make_levels.py [--check [FOLDER]]")
    write_all(OUT)
