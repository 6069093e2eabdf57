#!/usr/bin/env python3
"""Fails when an include points upward through the program's layers.

    core      src/platform/{core,math,log,routine,json,scene}
    modules   the other folders of src/platform (each may use core, and the modules it names below)
    engine    src/platform/engine (installs the modules)
    game      src/{state,startup,menu,level,ads}: the engine only, no third-party header
    desktop   src/desktop: the engine, SDL and GL; never the game
    app       src/app: everything

Third-party headers stay inside the module that wraps them. Run with the src folder as the one
argument; `--self-test` checks the checker on a small tree of its own.
"""
import os
import re
import sys
import tempfile

CORE = {"core", "math", "log", "routine", "json", "scene"}
GAME = {"state", "startup", "menu", "level", "ads"}
# Engine modules that may include other modules (the build links them the same way).
MODULE_DEPS = {"navigation": {"physics"}, "render": {"animation", "ui"}, "ui": {"input", "ads"}}
# Third-party headers by the start of their include path, and the layers that may use them.
THIRD_PARTY = [
    (("SDL",), {"desktop"}),
    (("GLES", "EGL", "KHR/"), {"desktop"}),
    (("raqm", "ft2build", "freetype", "hb.h", "hb-", "harfbuzz/", "fribidi"), {"desktop"}),
    (("btBullet", "BulletCollision/", "BulletDynamics/", "LinearMath/", "bullet/"), {"module:physics"}),
    (("Recast", "Detour", "recastnavigation/"), {"module:navigation"}),
    (("sqlite3",), {"module:store"}),
    (("curl/",), {"module:http"}),
    (("spdlog/",), {"core"}),
    (("tiny_gltf",), {"module:render"}),
    (("stb", "stb/"), {"module:render", "desktop"}),
    (("CLI/",), {"app"}),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    parts = rel.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        if parts[1] in CORE:
            return "core"
        if parts[1] == "engine":
            return "engine"
        return "module:" + parts[1]
    if parts[0] in GAME:
        return "game"
    if parts[0] in ("desktop", "app"):
        return parts[0]
    return None


def may_include(src, dst):
    if src == "app" or src == dst:
        return True
    if dst == "core":
        return True
    if src == "core":
        return False
    if dst.startswith("module:"):
        if src.startswith("module:"):
            return dst[7:] in MODULE_DEPS.get(src[7:], set())
        return src in ("engine", "game", "desktop")
    if dst == "engine":
        return src in ("game", "desktop")
    return False  # game, desktop and app are included by nothing below them


def check_third_party(layer, header):
    for prefixes, allowed in THIRD_PARTY:
        if header.startswith(prefixes):
            return layer in allowed or layer == "app"
    if layer == "game":
        # The game sees the engine and the standard library only.
        return "/" not in header and "." not in header
    return True


def check(src_root):
    problems = []
    for folder, _, files in os.walk(src_root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            layer = layer_of(rel)
            if layer is None:
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, header = m.groups()
                    if kind == '"' and os.path.exists(os.path.join(src_root, header)):
                        target = layer_of(header)
                        if target and not may_include(layer, target):
                            problems.append(f"{rel}:{number}: {layer} includes {header} ({target})")
                    elif kind == "<" and not check_third_party(layer, header):
                        problems.append(f"{rel}:{number}: {layer} includes third-party <{header}>")
    return problems


def self_test():
    cases = {
        "platform/core/A.h": '#include "platform/physics/P.h"\n',      # core reaching a module
        "platform/physics/P.h": '#include "level/L.h"\n',              # engine reaching the game
        "level/L.h": '#include <glm/glm.hpp>\n#include <vector>\n',    # game using a library
        "desktop/D.h": '#include "menu/M.h"\n#include <SDL.h>\n',      # desktop reaching the game
        "menu/M.h": '#include "platform/physics/P.h"\n',               # fine
        "platform/navigation/N.h": '#include "platform/physics/P.h"\n',  # fine: a declared dependency
        "platform/audio/S.h": '#include <btBulletDynamicsCommon.h>\n',  # a library outside its module
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in cases.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = {p.split(":")[0] for p in check(root)}
    want = {"platform/core/A.h", "platform/physics/P.h", "level/L.h", "desktop/D.h", "platform/audio/S.h"}
    if found != want:
        print(f"self-test: flagged {sorted(found)}, expected {sorted(want)}")
        return 1
    return 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print("usage: check_layers.py SRC_DIR | --self-test")
        return 2
    if self_test():
        return 1
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    print(f"{len(problems)} upward includes" if problems else "layers: every include points downward")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
