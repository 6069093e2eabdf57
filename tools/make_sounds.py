#!/usr/bin/env python3
"""Writes the game's synthesized sound effects and music loops into assets/sounds/ as 16-bit
mono WAV.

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


# Music loops. Each is written into a ring the length of the loop: a note's tail that runs
# past the end is added at the beginning, which is exactly what a listener hears when the
# game loops the clip, so the loop point has no seam and no click.

def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def chord_notes(root, minor):
    """Root-position triad of a MIDI root note."""
    return (root, root + (3 if minor else 4), root + 7)


class Ring:
    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.data = [0.0] * self.n

    def add(self, at_seconds, samples, gain=1.0):
        start = int(round(at_seconds * RATE))
        n = self.n
        data = self.data
        for i, v in enumerate(samples):
            data[(start + i) % n] += v * gain

    def normalized(self, peak):
        top = max(abs(v) for v in self.data) or 1.0
        return [v * peak / top for v in self.data]


def shaped(seconds, attack, decay, wave):
    """A note of `seconds`: linear attack, exponential decay (time constant `decay`), and a
    short fade to silence at the end so no note stops on a step."""
    n = int(seconds * RATE)
    fade = min(n, int(0.01 * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        a = min(1.0, t / attack) if attack > 0 else 1.0
        e = math.exp(-t / decay) if decay > 0 else 1.0
        f = min(1.0, (n - i) / fade) if fade else 1.0
        out.append(wave(t) * a * e * f)
    return out


def pluck(freq, seconds):
    w = 2 * math.pi * freq
    return shaped(seconds, 0.004, 0.35,
                  lambda t: math.sin(w * t) + 0.3 * math.sin(2 * w * t) * math.exp(-t * 6) + 0.1 * math.sin(3 * w * t))


def pad(freq, seconds):
    w1, w2 = 2 * math.pi * freq * 1.003, 2 * math.pi * freq * 0.997  # slow beating, a warm chorus
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        swell = math.sin(math.pi * i / n) ** 2  # rises and falls over the whole note
        out.append(swell * (math.sin(w1 * t) + math.sin(w2 * t) + 0.2 * math.sin(2 * w1 * t)) / 2.2)
    return out


def soft_bass(freq, seconds):
    w = 2 * math.pi * freq
    return shaped(seconds, 0.02, 0.9, lambda t: math.sin(w * t) + 0.15 * math.sin(2 * w * t))


def drive_bass(freq, seconds):
    w = 2 * math.pi * freq
    # Odd harmonics falling off: a rounded square, the bite of a picked bass.
    return shaped(seconds, 0.003, 0.18,
                  lambda t: math.sin(w * t) + 0.33 * math.sin(3 * w * t) + 0.12 * math.sin(5 * w * t))


def lead(freq, seconds):
    w = 2 * math.pi * freq
    return shaped(seconds, 0.01, 0.5,
                  lambda t: (math.sin(w * t + 0.4 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t * 4)) +
                             0.5 * math.sin(2 * w * t) + 0.25 * math.sin(3 * w * t)) / 1.75)


def kick():
    n = int(0.28 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (45 + 110 * math.exp(-t * 30)) / RATE  # the pitch drops fast: a thump
        out.append(math.sin(phase) * math.exp(-t * 11) * min(1.0, (n - i) / 100))
    return out


def snare(rng):
    n = int(0.18 * RATE)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        low += 0.5 * (rng.uniform(-1, 1) - low)
        body = 0.5 * math.sin(2 * math.pi * 185 * t) * math.exp(-t * 30)
        out.append((0.8 * low * math.exp(-t * 18) + body) * min(1.0, (n - i) / 100))
    return out


def hat(rng, seconds):
    n = int(seconds * RATE)
    out = []
    low = 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        low += 0.3 * (x - low)
        out.append((x - low) * math.exp(-i / RATE * 60) * min(1.0, (n - i) / 50))  # only the hiss
    return out


def music_menu():
    """Calm: 80 beats a minute, eight bars (24 s) of C - Am - F - G, a pad, a plucked
    arpeggio, a soft bass and a bell melody over the second half."""
    beat = 60.0 / 80
    bars = [(48, False), (45, True), (41, False), (43, False)] * 2
    ring = Ring(len(bars) * 4 * beat)
    arp = (0, 1, 2, 1, 3, 2, 1, 2)  # indexes into the chord (3: the root an octave up)
    melody = {4: (76, 74, 72, 74), 5: (72, 71, 69, 71), 6: (69, 72, 77, 76), 7: (74, 71, 67, None)}
    for b, (root, minor) in enumerate(bars):
        start = b * 4 * beat
        tones = chord_notes(root, minor)
        for midi in tones:
            ring.add(start - 0.4, pad(note_freq(midi + 12), 4 * beat + 0.8), 0.16)
        ring.add(start, soft_bass(note_freq(root - 12), 2 * beat), 0.35)
        ring.add(start + 2 * beat, soft_bass(note_freq(root - 5), 2 * beat), 0.25)
        up = [m + 24 for m in tones] + [root + 36]
        for k, idx in enumerate(arp):
            ring.add(start + k * beat / 2, pluck(note_freq(up[idx]), 1.2), 0.11 if k % 2 else 0.15)
        for k, midi in enumerate(melody.get(b, ())):
            if midi is not None:
                ring.add(start + k * beat, pluck(note_freq(midi + 12), 2.0), 0.12)
    return ring.normalized(0.8)


def music_level():
    """Driving: 150 beats a minute, sixteen bars (25.6 s) in D minor; four-on-the-floor kick,
    snare on two and four, eighth-note hats, a picked eighth-note bass and a lead riff from
    the fifth bar."""
    beat = 60.0 / 150
    rng = random.Random(11)
    bars = [(38, True), (38, True), (46, False), (48, False)] * 3 + \
           [(43, True), (46, False), (45, False), (45, False)]
    ring = Ring(len(bars) * 4 * beat)
    kick_sound = kick()
    snares = [snare(rng) for _ in range(4)]  # a few takes, so the hits are not all alike
    riff = ((0, 74, 1), (1, 72, 0.5), (1.5, 69, 0.5), (2, 72, 1), (3, 74, 0.5), (3.5, 77, 0.5))
    answer = ((0, 76, 1.5), (1.5, 74, 0.5), (2, 72, 1), (3, 69, 1))
    for b, (root, minor) in enumerate(bars):
        start = b * 4 * beat
        last = b == len(bars) - 1
        for k in range(4):
            ring.add(start + k * beat, kick_sound, 0.9)
            if k in (1, 3):
                ring.add(start + k * beat, snares[(b + k) % 4], 0.5)
        steps = 16 if last else 8  # sixteenth hats into the loop point, a lift back to the top
        for k in range(steps):
            ring.add(start + k * 4 * beat / steps, hat(rng, 0.06), 0.12 if k % 2 else 0.2)
        if last:
            for k in (2.5, 3, 3.5):
                ring.add(start + k * beat, snares[int(k * 2) % 4], 0.35)
        fifth = (0, 0, 12, 0, 0, 12, 7, 12)  # eighths on the root, jumping up the octave
        for k, step_up in enumerate(fifth):
            ring.add(start + k * beat / 2, drive_bass(note_freq(root - 12 + step_up), beat / 2), 0.45)
        if b >= 4:
            phrase = riff if b % 2 == 0 else answer
            shift = {46: -2, 48: 0, 43: -5, 45: -3}.get(root, 0) if b >= 12 else 0
            for at, midi, length in phrase:
                ring.add(start + at * beat, lead(note_freq(midi + shift), length * beat), 0.18)
    return ring.normalized(0.85)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("step", step), ("swing", swing), ("eat", eat), ("coin", coin),
                       ("engaged", engaged), ("pray", pray), ("held", held), ("freed", freed),
                       ("music_menu", music_menu), ("music_level", music_level)):
        write(name, make())
