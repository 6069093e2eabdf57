#!/usr/bin/env python3
"""Checks the five level scenes with readers of their own (not the generator's helpers): each
names its level, holds the objects the game finds by name and tag, keeps its guards and
captives in agreement, gives its enemies sensible tuning that rises from level to level,
stays within its floor, and sets its own lighting. Also checks that the committed scenes are
what tools/make_levels.py makes.

Run: python3 tools/test_make_levels.py  (exit status 1 on any failure)
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
SCENES = os.path.join(ROOT, "assets", "scenes")
PREFABS = os.path.join(ROOT, "assets", "prefabs")
MODELS = os.path.join(ROOT, "assets", "models")
MATERIALS = os.path.join(ROOT, "assets", "materials")
ENEMIES = {"EnemyFighter": "fighter", "EnemyPrayer": "prayer", "EnemyFleer": "fleer"}
MONEY = {"Money70": 70, "Money150": 150, "Money300": 300}
FOOD = ("Donut", "HPHeart", "Candy")
# The playable floor of a level fits in about 80 x 80 m.
MAX_SPAN = 82
# At least this many enemies and captives per level, 1 to 5.
MIN_ENEMIES = (4, 6, 8, 10, 12)
MIN_CAPTIVES = (1, 2, 2, 3, 3)


class Failure(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Failure(what)


def load(number):
    with open(os.path.join(SCENES, f"{number}.json"), encoding="utf-8") as f:
        return json.load(f)


def walk(objects, parent=""):
    """Every object with its path from the scene root."""
    for obj in objects:
        name = obj.get("name") or (obj.get("prefab") if "prefab" in obj else "")
        path = parent + "/" + name if parent else name
        yield path, obj
        yield from walk(obj.get("children", []), path)


def teacher(obj):
    for override in obj.get("overrides", []):
        if override.get("path") == "":
            for comp in override.get("components", []):
                if comp.get("type") == "TeacherAI":
                    return comp
    return {}


def captive_script(obj):
    for override in obj.get("overrides", []):
        for comp in override.get("components", []):
            if comp.get("type") == "SantaGirlScript":
                return comp
    return {}


def position(obj):
    return obj.get("position", [0, 0, 0])


def check_level(number):
    scene = load(number)
    objects = dict(walk(scene["objects"]))
    expect(len(objects) == sum(1 for _ in walk(scene["objects"])), f"level {number}: two objects share a path")
    canvases = [o for o in scene["objects"] if o.get("prefab") == "LevelCanvas"]
    expect(len(canvases) == 1, f"level {number}: one level canvas")
    level_no = canvases[0]["overrides"][0]["components"][0]["levelNumber"]
    expect(level_no == number, f"level {number}: the canvas says levelNumber {level_no}")
    players = [o for o in scene["objects"] if o.get("prefab") == "Player"]
    expect(len(players) == 1, f"level {number}: one player")
    rigs = [o for o in scene["objects"] if o.get("prefab") == "FreeLookCameraRig"]
    expect(len(rigs) == 1 and rigs[0]["position"] == players[0]["position"],
           f"level {number}: the camera rig starts on the player")

    enemies = {p: o for p, o in objects.items() if o.get("prefab") in ENEMIES}
    captives = {p: o for p, o in objects.items() if o.get("prefab") == "Captive"}
    kinds = {ENEMIES[o["prefab"]] for o in enemies.values()}
    expect(kinds == {"fighter", "prayer", "fleer"}, f"level {number}: all three kinds of enemy ({sorted(kinds)})")
    expect(len(enemies) >= MIN_ENEMIES[number - 1], f"level {number}: only {len(enemies)} enemies")
    expect(len(captives) >= MIN_CAPTIVES[number - 1], f"level {number}: only {len(captives)} captives")

    # Guards and captives name each other; every reference points at an object of the scene.
    named_by = {p: [] for p in captives}
    for path, enemy in enemies.items():
        ai = teacher(enemy)
        for ref in ai.get("waypoints", []) + ([ai["refugePoint"]] if "refugePoint" in ai else []):
            expect(ref in objects, f"level {number}: {path} refers to missing {ref}")
        if ENEMIES[enemy["prefab"]] == "fleer":
            expect("refugePoint" in ai, f"level {number}: fleer {path} has nowhere to run")
        if ai.get("guardsCaptive"):
            expect(ai.get("captive") in captives, f"level {number}: {path} guards no captive")
            named_by[ai["captive"]].append(path)
            marks = [o for o in enemy.get("overrides", []) if o.get("path") == "Body/GuardMark"]
            expect(marks and marks[0].get("active") is True, f"level {number}: guard {path} shows no mark")
        else:
            expect("captive" not in ai, f"level {number}: {path} names a captive without guarding it")
    for path, captive in captives.items():
        guards = captive_script(captive).get("guards", [])
        expect(sorted(guards) == sorted(named_by[path]),
               f"level {number}: {path} lists guards {guards}, but {named_by[path]} guard it")
        expect(1 <= len(guards) <= 3, f"level {number}: {path} has {len(guards)} guards")

    # Pickups, chests and heal places.
    prefabs = [o.get("prefab") for o in objects.values()]
    money = sum(MONEY.get(p, 0) for p in prefabs)
    expect(money > 0 and all(p in prefabs for p in FOOD), f"level {number}: money and every kind of food")
    expect(1 <= prefabs.count("Chest") <= 2 and 1 <= prefabs.count("HealPlace") <= 2,
           f"level {number}: one or two chests and heal places")

    # Everything stands inside the level, at most MAX_SPAN across.
    spots = [position(o) for path, o in objects.items() if o.get("prefab") or path.startswith("Enemies/")]
    xs = [p[0] for p in spots]
    zs = [p[2] for p in spots]
    expect(max(xs) - min(xs) <= MAX_SPAN and max(zs) - min(zs) <= MAX_SPAN, f"level {number}: wider than its floor")

    # Models, materials and prefabs named by the scene exist.
    for path, obj in objects.items():
        if "prefab" in obj:
            expect(os.path.exists(os.path.join(PREFABS, obj["prefab"] + ".json")), f"level {number}: {path} prefab")
        for comp in obj.get("components", []):
            if "model" in comp:
                expect(os.path.exists(os.path.join(MODELS, comp["model"] + ".glb")), f"level {number}: {path} model")
            if "material" in comp:
                expect(os.path.exists(os.path.join(MATERIALS, comp["material"] + ".json")),
                       f"level {number}: {path} material {comp['material']}")
    return scene, enemies, money


def fighter_tuning(enemies):
    values = [teacher(o) for o in enemies.values() if o["prefab"] == "EnemyFighter" and not teacher(o).get("guardsCaptive")]
    return (max(v["enemyDamage"] for v in values), min(v["attackCooldown"] for v in values),
            max(v["noticeRadius"] for v in values))


def check_rising(results):
    """Later levels hit harder, hit more often, notice sooner, hold more enemies and pay more."""
    tunings = [fighter_tuning(enemies) for _, enemies, _ in results]
    for a, b in zip(tunings, tunings[1:]):
        expect(b[0] > a[0] and b[1] < a[1] and b[2] > a[2], f"enemy tuning does not rise: {a} then {b}")
    counts = [len(enemies) for _, enemies, _ in results]
    expect(counts == sorted(counts), f"enemy counts fall: {counts}")
    money = [m for _, _, m in results]
    expect(money == sorted(money), f"level money falls: {money}")
    suns = {json.dumps(scene["settings"]) for scene, _, _ in results}
    expect(len(suns) == len(results), "two levels share their lighting")


def check_first_level_road():
    """The menu's whole-road scenario walks from the start of level 1 to the captive's two
    guards behind it; keep that corner of the school yard where the road expects it."""
    objects = dict(walk(load(1)["objects"]))
    start = [o for o in objects.values() if o.get("prefab") == "Player"][0]["position"]
    expect(start == [0, 0, 0], "level 1: the player starts at the origin")
    expect(position(objects["Enemies/Guard1"]) == [-2.5, 0, -12] and position(objects["Enemies/Guard2"]) == [2.5, 0, -12],
           "level 1: the two guards stand 12 m behind the start")
    expect(position(objects["Captive"]) == [0, 0, -14], "level 1: the captive stands behind her guards")
    for path, obj in objects.items():
        if obj.get("prefab") in MONEY:
            x, _, z = position(obj)
            expect(not (-5 < x < 5 and -16 < z < 1), f"level 1: {path} lies on the road to the guards")


def check_committed():
    result = subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py"), "--check"],
                            capture_output=True, text=True)
    expect(result.returncode == 0, "committed scenes differ from tools/make_levels.py:\n" + result.stdout)


def main():
    failures = 0
    results = []
    for number in range(1, 6):
        try:
            results.append(check_level(number))
        except Failure as e:
            print("FAIL", e)
            failures += 1
    for check in ([lambda: check_rising(results)] if len(results) == 5 else []) + [check_first_level_road,
                                                                                    check_committed]:
        try:
            check()
        except Failure as e:
            print("FAIL", e)
            failures += 1
    if failures:
        sys.exit(1)
    for number, (_, enemies, money) in enumerate(results, 1):
        kinds = [ENEMIES[o["prefab"]] for o in enemies.values()]
        print(f"level {number}: {kinds.count('fighter')} fighters, {kinds.count('prayer')} prayers, "
              f"{kinds.count('fleer')} fleers, money {money}")
    print("ok")


if __name__ == "__main__":
    main()
