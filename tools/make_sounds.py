#!/usr/bin/env python3
"""Writes the game's small synthesized sound effects into assets/sounds/ as 16-bit mono WAV.

The sounds are made here rather than recorded so that the repository carries no third-party
audio; run again after changing a recipe. Deterministic: the same script writes the same bytes.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def envelope(i, n, attack=0.01, release=0.6):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = max(0.0, 1.0 - (i / n) ** (1.0 / release)) if release > 0 else 1.0
    return a * r


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def step():
    rng = random.Random(1)
    n = int(0.25 * RATE)
    low = 0.0
    out = []
    for i in range(n):
        low += 0.08 * (rng.uniform(-1, 1) - low)  # muffled thud
        out.append(low * 3.0 * envelope(i, n, 0.002, 0.25))
    return out


def swing():
    rng = random.Random(2)
    n = int(0.35 * RATE)
    band = 0.0
    out = []
    for i in range(n):
        k = 0.05 + 0.4 * math.sin(math.pi * i / n)  # a whoosh that rises and falls
        band += k * (rng.uniform(-1, 1) - band)
        out.append(band * 1.6 * math.sin(math.pi * i / n))
    return out


def eat():
    n = int(0.3 * RATE)
    return [0.5 * math.sin(2 * math.pi * (180 + 60 * math.sin(40 * i / RATE)) * i / RATE) *
            envelope(i, n, 0.005, 0.5) * (1.0 if (i // 1800) % 2 == 0 else 0.3) for i in range(n)]


def coin():
    n = int(0.4 * RATE)
    out = []
    for i in range(n):
        f = 988 if i < 0.08 * RATE else 1319
        out.append(0.45 * math.sin(2 * math.pi * f * i / RATE) * envelope(i, n, 0.002, 0.4))
    return out


def tone_sweep(f0, f1, seconds, seed):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        out.append((0.4 * math.sin(phase) + 0.05 * rng.uniform(-1, 1)) * envelope(i, n, 0.02, 0.7))
    return out


def engaged():
    return tone_sweep(140, 220, 0.8, 3)  # a gruff shout


def pray():
    return tone_sweep(330, 300, 1.2, 4)  # a thin wail


def held():
    return tone_sweep(520, 440, 1.0, 5)  # a call for help


def freed():
    n = int(0.8 * RATE)
    notes = (523, 659, 784, 1047)
    return [0.4 * math.sin(2 * math.pi * notes[min(3, i * 4 // n)] * i / RATE) * envelope(i, n, 0.005, 0.8)
            for i in range(n)]


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("step", step), ("swing", swing), ("eat", eat), ("coin", coin),
                       ("engaged", engaged), ("pray", pray), ("held", held), ("freed", freed)):
        write(name, make())
