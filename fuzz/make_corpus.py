#!/usr/bin/env python3
"""Fills each fuzz target's seed corpus from the project's own files, at build time.

usage: make_corpus.py SOURCE_DIR CORPUS_DIR

The seeds are copies of what the game ships (scenes, templates, controllers, configuration,
scenario scripts) plus a few made here (a settings database, switch page answers); nothing of
it is committed.
"""
import pathlib
import shutil
import sqlite3
import sys

source = pathlib.Path(sys.argv[1])
corpus = pathlib.Path(sys.argv[2])

copies = {
    "SceneFileFuzz": ["assets/scenes/*.json"],
    "TemplateFileFuzz": ["assets/prefabs/*.json"],
    "AnimatorControllerFuzz": ["assets/animators/*.json"],
    "ConfigFileFuzz": ["assets/config/*.json"],
    "InputBindingsFuzz": ["assets/config/input.json"],
    "ScenarioScriptFuzz": ["tests/scenarios/*.scn"],
}
for target, patterns in copies.items():
    out = corpus / target
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    for pattern in patterns:
        for file in sorted(source.glob(pattern)):
            shutil.copyfile(file, out / file.name)

switch = corpus / "AdsSwitchBodyFuzz"
shutil.rmtree(switch, ignore_errors=True)
switch.mkdir(parents=True)
for name, body in {"on": b"on", "off": b"off", "off-newline": b"off\n",
                   "html": b"<!DOCTYPE html><html><body>Not found</body></html>",
                   "controls": b"a\x1b[2J\r\nforged line\x00\xff\xc3\xa9"}.items():
    (switch / name).write_bytes(body)

# A settings database as the game writes it: the same table, an int and a float row.
store = corpus / "SettingsStoreFuzz"
shutil.rmtree(store, ignore_errors=True)
store.mkdir(parents=True)
db = sqlite3.connect(store / "settings.db")
db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")
db.execute("INSERT INTO settings VALUES('AllMoney', 0, 5000), ('MusicVolume', 1, 0.25)")
db.commit()
db.close()
