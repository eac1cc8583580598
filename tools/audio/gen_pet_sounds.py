#!/usr/bin/env python3
# Writes the pet voices into assets/Audio/: three idle calls per pet and form, two attacks per pet.
# Each pet has one voice (timbre and register); a bigger form sounds lower, longer and fuller.
#
#   python3 tools/audio/gen_pet_sounds.py            (from the repository root)
#
# The output is committed; the game only reads the JSON recipes. Reruns give the same files.
import json
import os
import random
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Audio")

PETS = range(1, 7)
FORMS = range(1, 4)
VARIANTS = range(1, 4)
ATTACKS = range(1, 3)


def semis(n):
    return 2.0 ** (n / 12.0)


def hz(x):
    return round(x, 1)


def env(attack, decay=0.0, sustain=1.0, release=0.02):
    return {"attack": round(attack, 4), "decay": round(decay, 4), "sustain": round(sustain, 3),
            "release": round(release, 4)}


def struck(attack, decay, release=0.02):
    return env(attack, decay, 0.0, release)


def layer(wave, start, duration, volume, freq=None, freq_end=None, **extra):
    out = {"wave": wave, "start": round(start, 4), "duration": round(duration, 4), "volume": round(volume, 3)}
    if freq is not None:
        out["freq"] = hz(freq)
    if freq_end is not None:
        out["freqEnd"] = hz(freq_end)
    for key, value in extra.items():
        if key == "lowpass_end":
            key = "lowpassEnd"
        out[key] = round(value, 4) if isinstance(value, float) else value
    return out


class Form:
    """What growing into the next form does to a voice: lower, longer, darker, fuller."""

    def __init__(self, form):
        self.index = form
        self.pitch = semis(-5 * (form - 1))       # a fourth lower per form
        self.length = 1.0 + 0.3 * (form - 1)
        self.dark = semis(-7 * (form - 1))        # filter cutoffs drop a fifth per form
        self.body = 0.0 if form == 1 else (0.35 if form == 2 else 0.55)   # sub-octave layer
        self.gain = 1.0 + 0.08 * (form - 1)


def crackle(rng, start, span, count, volume, seed, cutoff=6000):
    """Tiny bright noise ticks scattered over a span: embers popping."""
    ticks = []
    for i in range(count):
        t = start + rng.uniform(0.0, span)
        ticks.append(layer("noise", t, 0.004, volume * rng.uniform(0.6, 1.0), lowpass=cutoff,
                           envelope=struck(0.001, 0.004, 0.006), seed=seed + i))
    return ticks


# ---------- idle voices ----------

def fire_idle(f, k, rng):
    # A growl: a rough saw with fast vibrato whose pitch rises and falls, with embers crackling.
    base = 200.0 * f.pitch * semis([0, 3, -2][k - 1])
    d = [0.34, 0.26, 0.2][k - 1] * f.length
    contour = [(1.0, 1.35), (1.25, 0.8), (0.9, 1.2)][k - 1]
    layers = [layer("saw", 0.0, d, 0.42 * f.gain, base * contour[0], base * contour[1],
                    lowpass=1900.0 * f.dark, lowpass_end=900.0 * f.dark,
                    vibrato={"rate": 27 - 3 * f.index, "depth": 0.7},
                    envelope=env(0.03, d * 0.5, 0.6, 0.09))]
    if k == 3:   # a second, shorter snort after the first
        layers.append(layer("saw", d + 0.07, d * 0.7, 0.28 * f.gain, base * 1.3, base * 0.95,
                            lowpass=1700.0 * f.dark, vibrato={"rate": 24, "depth": 0.8},
                            envelope=env(0.02, d * 0.3, 0.5, 0.07)))
    if f.body:
        layers.append(layer("triangle", 0.0, d, 0.3 * f.body, base * contour[0] / 2, base * contour[1] / 2,
                            vibrato={"rate": 13, "depth": 0.4}, envelope=env(0.04, d * 0.4, 0.7, 0.1)))
    layers += crackle(rng, 0.02, d + 0.1, 5 + 2 * f.index, 0.25, 40 + 10 * k + f.index)
    return {"layers": layers}


def water_idle(f, k, rng):
    # Bubbly glide: a soft sine gliding up with a slow wobble, and a string of little rising bubbles.
    base = 480.0 * f.pitch * semis([0, 4, -3][k - 1])
    d = [0.32, 0.24, 0.4][k - 1] * f.length
    glide = [(0.8, 1.4), (1.2, 0.85), (0.75, 1.15)][k - 1]
    layers = [layer("sine", 0.0, d, 0.42 * f.gain, base * glide[0], base * glide[1],
                    vibrato={"rate": 7, "depth": 0.35}, envelope=env(0.03, d * 0.5, 0.6, 0.08))]
    if f.body:
        layers.append(layer("sine", 0.0, d, 0.4 * f.body, base * glide[0] / 2, base * glide[1] / 2,
                            envelope=env(0.05, d * 0.4, 0.6, 0.1)))
    bubbles = [4, 3, 5][k - 1] + f.index
    t = 0.03
    for i in range(bubbles):
        pitch = base * 1.6 * rng.uniform(0.8, 1.5)
        length = rng.uniform(0.025, 0.045) * (1 + 0.2 * (f.index - 1))
        layers.append(layer("sine", t, length, 0.22, pitch, pitch * 1.9,
                            envelope=env(0.003, length * 0.6, 0.3, 0.015)))
        t += rng.uniform(0.045, 0.08) * f.length
    return {"layers": layers}


def leaf_idle(f, k, rng):
    # A soft chirp: quick rising whistles, two or three, each a little different.
    base = 1500.0 * f.pitch * semis([0, 2, -3][k - 1])
    chirps = [2, 3, 2][k - 1]
    gap = [0.09, 0.07, 0.13][k - 1] * f.length
    length = [0.05, 0.04, 0.07][k - 1] * (1 + 0.25 * (f.index - 1))
    layers = []
    for i in range(chirps):
        p = base * semis(rng.choice([0, 2, 4, -1]))
        rise = 1.45 if (i + k) % 2 else 1.25
        t = i * gap
        layers.append(layer("sine", t, length, 0.36 * f.gain, p, p * rise,
                            envelope=env(0.008, length * 0.5, 0.4, 0.03)))
        layers.append(layer("triangle", t, length, 0.08, p * 2, p * 2 * rise,
                            envelope=env(0.008, length * 0.4, 0.2, 0.02)))
        if f.body:
            layers.append(layer("sine", t, length * 1.2, 0.28 * f.body, p / 2, p / 2 * rise,
                                envelope=env(0.01, length * 0.5, 0.4, 0.03)))
    # a breath of rustle under the chirps
    layers.append(layer("noise", 0.0, gap * chirps, 0.06 + 0.02 * f.index, lowpass=2600.0 * f.dark,
                        envelope=env(0.03, gap * chirps * 0.6, 0.2, 0.05), seed=300 + 10 * k + f.index))
    return {"layers": layers}


def rock_idle(f, k, rng):
    # A low rumble: a deep wobbling tone over dark noise, with a stony knock.
    base = 92.0 * f.pitch * semis([0, 3, -2][k - 1])
    d = [0.45, 0.32, 0.55][k - 1] * f.length
    drift = [(1.0, 0.85), (0.9, 1.1), (1.05, 0.8)][k - 1]
    layers = [
        layer("triangle", 0.0, d, 0.5 * f.gain, base * drift[0], base * drift[1],
              vibrato={"rate": 9 - f.index, "depth": 0.6}, envelope=env(0.05, d * 0.5, 0.6, 0.12)),
        layer("saw", 0.0, d, 0.18, base * drift[0], base * drift[1], lowpass=420.0 * f.dark,
              envelope=env(0.06, d * 0.4, 0.6, 0.12)),
        layer("noise", 0.0, d, 0.3 + 0.05 * f.index, lowpass=260.0 * f.dark ** 0.5,
              envelope=env(0.04, d * 0.5, 0.5, 0.12), seed=400 + 10 * k + f.index),
    ]
    knocks = [1, 2, 1][k - 1]
    for i in range(knocks):
        t = 0.01 + i * 0.14 * f.length
        layers.append(layer("sine", t, 0.08, 0.4, base * 2.2, base * 0.9, envelope=struck(0.002, 0.07, 0.03)))
        layers.append(layer("noise", t, 0.02, 0.25, lowpass=1500.0 * f.dark, envelope=struck(0.001, 0.02, 0.01),
                            seed=450 + i + k))
    if f.body:
        layers.append(layer("sine", 0.0, d, 0.45 * f.body, base * drift[0] / 2, base * drift[1] / 2,
                            envelope=env(0.06, d * 0.4, 0.7, 0.14)))
    return {"layers": layers}


def spark_idle(f, k, rng):
    # A buzzy squeak: a thin pulse that squeaks upward with a fast buzz, and small static zaps.
    base = 650.0 * f.pitch * semis([0, 5, -2][k - 1])
    d = [0.16, 0.12, 0.1][k - 1] * f.length
    squeaks = [1, 2, 3][k - 1]
    layers = []
    for i in range(squeaks):
        t = i * (d + 0.05)
        up = base * semis(2 * i)
        layers.append(layer("square", t, d, 0.3 * f.gain, up, up * 1.7, duty=0.15,
                            lowpass=5000.0 * f.dark ** 0.5,
                            vibrato={"rate": 38, "depth": 0.35}, envelope=env(0.006, d * 0.5, 0.5, 0.03)))
        if f.body:
            layers.append(layer("saw", t, d, 0.2 * f.body, up / 2, up / 2 * 1.5, lowpass=2000.0 * f.dark,
                                vibrato={"rate": 30, "depth": 0.3}, envelope=env(0.01, d * 0.5, 0.5, 0.04)))
    span = squeaks * (d + 0.05)
    for i in range(2 + f.index):
        t = rng.uniform(0.0, span)
        layers.append(layer("noise", t, 0.012, 0.22, lowpass=9000.0, envelope=struck(0.001, 0.012, 0.006),
                            seed=500 + 10 * k + i))
    return {"layers": layers}


def shadow_idle(f, k, rng):
    # A purr with echo: a low pulse train about 25 times a second, under a soft sliding hum.
    base = 150.0 * f.pitch * semis([0, 3, -4][k - 1])
    beats = [14, 10, 17][k - 1]
    pulses = int(beats * f.length)
    hum = [(1.0, 1.15), (1.2, 0.9), (0.95, 0.8)][k - 1]
    d = pulses * (60.0 / 180.0) / 8
    out = {
        "echo": {"delay": round(0.14 + 0.03 * f.index, 3), "feedback": 0.3, "mix": 0.35},
        "tempo": 180,
        "tracks": [{"wave": "triangle", "volume": round(0.5 * f.gain, 3), "step": 0.125, "gate": 0.55,
                    "freq": hz(base), "bend": -2, "envelope": struck(0.004, 0.02, 0.01),
                    "notes": " ".join(["x"] * pulses)}],
        "layers": [layer("sine", 0.0, d, 0.22, base * 2 * hum[0], base * 2 * hum[1],
                         vibrato={"rate": 4, "depth": 0.3}, envelope=env(0.05, d * 0.5, 0.6, 0.1))],
    }
    if f.body:
        out["layers"].append(layer("sine", 0.0, d, 0.4 * f.body, base / 2, base / 2 * hum[1],
                                   envelope=env(0.06, d * 0.4, 0.7, 0.12)))
    return out


# ---------- attacks ----------

def fire_attack(k, rng):
    if k == 1:   # a roar that throws a fireball: growl up, whoosh, embers
        layers = [
            layer("saw", 0.0, 0.3, 0.4, 160, 260, lowpass=2200.0, lowpass_end=900.0,
                  vibrato={"rate": 24, "depth": 0.9}, envelope=env(0.02, 0.15, 0.6, 0.1)),
            layer("noise", 0.05, 0.3, 0.4, lowpass=900.0, lowpass_end=5000.0, envelope=env(0.04, 0.2, 0.4, 0.1),
                  seed=61),
            layer("sine", 0.3, 0.12, 0.45, 180, 55, envelope=struck(0.003, 0.12, 0.04)),
        ]
        layers += crackle(rng, 0.1, 0.45, 12, 0.4, 620)
    else:        # a burst of flame: a bright blast that falls away crackling
        layers = [
            layer("noise", 0.0, 0.45, 0.55, lowpass=6000.0, lowpass_end=500.0, envelope=env(0.005, 0.3, 0.3, 0.15),
                  seed=62),
            layer("saw", 0.0, 0.25, 0.3, 330, 110, lowpass=1800.0, vibrato={"rate": 30, "depth": 1.0},
                  envelope=struck(0.005, 0.25, 0.06)),
            layer("sine", 0.0, 0.15, 0.5, 140, 45, envelope=struck(0.002, 0.15, 0.04)),
        ]
        layers += crackle(rng, 0.05, 0.6, 16, 0.45, 640)
    return {"layers": layers}


def water_attack(k, rng):
    if k == 1:   # a splash: a noise wave falling from bright to dull, bubbles bursting
        layers = [
            layer("noise", 0.0, 0.35, 0.5, lowpass=5500.0, lowpass_end=700.0, envelope=env(0.01, 0.25, 0.3, 0.12),
                  seed=71),
            layer("sine", 0.0, 0.1, 0.4, 300, 900, envelope=struck(0.003, 0.1, 0.03)),
        ]
        t = 0.08
        for i in range(6):
            p = rng.uniform(600, 1300)
            layers.append(layer("sine", t, 0.03, 0.25, p, p * 2.0, envelope=env(0.002, 0.02, 0.3, 0.012)))
            t += rng.uniform(0.04, 0.07)
    else:        # a water jet: a hiss with a long falling glide
        layers = [
            layer("noise", 0.0, 0.45, 0.35, lowpass=3500.0, envelope=env(0.03, 0.2, 0.6, 0.12), seed=72),
            layer("sine", 0.0, 0.45, 0.45, 1100, 240, vibrato={"rate": 11, "depth": 0.4},
                  envelope=env(0.01, 0.3, 0.5, 0.1)),
            layer("triangle", 0.0, 0.4, 0.15, 2200, 480, envelope=env(0.01, 0.3, 0.3, 0.08)),
        ]
    return {"layers": layers}


def leaf_attack(k, rng):
    if k == 1:   # a whip of vines: quick whoosh with a sharp chirp on the crack
        layers = [
            layer("noise", 0.0, 0.12, 0.4, lowpass=1200.0, lowpass_end=7000.0, envelope=env(0.03, 0.05, 0.5, 0.03),
                  seed=81),
            layer("noise", 0.12, 0.03, 0.5, lowpass=9000.0, envelope=struck(0.001, 0.03, 0.02), seed=82),
            layer("sine", 0.12, 0.08, 0.4, 2200, 3300, envelope=struck(0.003, 0.08, 0.03)),
            layer("sine", 0.14, 0.1, 0.25, 1400, 2100, envelope=struck(0.003, 0.1, 0.03)),
        ]
    else:        # a flurry of leaves: a rustling whoosh full of little chirps
        layers = [layer("noise", 0.0, 0.45, 0.35, lowpass=2500.0, lowpass_end=6000.0,
                        envelope=env(0.06, 0.25, 0.4, 0.12), seed=83)]
        t = 0.02
        for i in range(7):
            p = rng.uniform(1600, 2800)
            layers.append(layer("sine", t, 0.035, 0.3, p, p * 1.4, envelope=env(0.004, 0.02, 0.3, 0.015)))
            t += rng.uniform(0.05, 0.075)
    return {"layers": layers}


def rock_attack(k, rng):
    if k == 1:   # a slam: heavy thump and a rumble of gravel
        layers = [
            layer("sine", 0.0, 0.25, 0.7, 110, 35, envelope=struck(0.002, 0.25, 0.06)),
            layer("noise", 0.0, 0.05, 0.5, lowpass=2500.0, envelope=struck(0.001, 0.05, 0.02), seed=91),
            layer("noise", 0.02, 0.5, 0.45, lowpass=500.0, lowpass_end=150.0, envelope=env(0.01, 0.35, 0.3, 0.15),
                  seed=92),
            layer("triangle", 0.0, 0.35, 0.3, 70, 50, vibrato={"rate": 8, "depth": 0.8},
                  envelope=struck(0.005, 0.35, 0.08)),
        ]
    else:        # a rockslide: a tumble of stony knocks over a growing rumble
        layers = [layer("noise", 0.0, 0.6, 0.45, lowpass=400.0, lowpass_end=200.0,
                        envelope=env(0.08, 0.3, 0.6, 0.15), seed=93)]
        t = 0.0
        for i in range(6):
            p = rng.uniform(90, 170)
            layers.append(layer("sine", t, 0.09, 0.5, p * 1.8, p * 0.6, envelope=struck(0.002, 0.09, 0.03)))
            layers.append(layer("noise", t, 0.02, 0.3, lowpass=1800.0, envelope=struck(0.001, 0.02, 0.01),
                                seed=94 + i))
            t += rng.uniform(0.07, 0.11)
    return {"layers": layers}


def spark_attack(k, rng):
    if k == 1:   # a zap: a buzzing pulse diving down through crackling static
        layers = [
            layer("square", 0.0, 0.22, 0.3, 2000, 180, duty=0.2, lowpass=6000.0,
                  vibrato={"rate": 45, "depth": 0.6}, envelope=env(0.003, 0.12, 0.5, 0.05)),
            layer("saw", 0.0, 0.22, 0.2, 1000, 90, lowpass=3000.0, envelope=env(0.003, 0.12, 0.5, 0.05)),
        ]
        for i in range(10):
            layers.append(layer("noise", rng.uniform(0, 0.25), 0.01, 0.35, lowpass=10000.0,
                                envelope=struck(0.001, 0.01, 0.006), seed=1100 + i))
    else:        # a thunderbolt: a bright crack, then a buzzing low tail
        layers = [
            layer("noise", 0.0, 0.06, 0.6, lowpass=12000.0, lowpass_end=3000.0, envelope=struck(0.001, 0.06, 0.02),
                  seed=111),
            layer("noise", 0.03, 0.5, 0.35, lowpass=700.0, lowpass_end=200.0, envelope=env(0.02, 0.3, 0.3, 0.15),
                  seed=112),
            layer("square", 0.02, 0.4, 0.22, 120, 80, duty=0.3, lowpass=1500.0,
                  vibrato={"rate": 40, "depth": 1.2}, envelope=env(0.005, 0.3, 0.3, 0.1)),
            layer("sine", 0.0, 0.15, 0.45, 160, 50, envelope=struck(0.002, 0.15, 0.04)),
        ]
    return {"layers": layers}


def shadow_attack(k, rng):
    if k == 1:   # a dark lunge: a falling moan inside a whoosh, ringing back
        return {
            "echo": {"delay": 0.14, "feedback": 0.4, "mix": 0.4},
            "layers": [
                layer("noise", 0.0, 0.25, 0.4, lowpass=600.0, lowpass_end=3000.0, envelope=env(0.05, 0.15, 0.4, 0.08),
                      seed=121),
                layer("sine", 0.0, 0.3, 0.45, 420, 140, vibrato={"rate": 6, "depth": 0.5},
                      envelope=env(0.02, 0.2, 0.5, 0.08)),
                layer("triangle", 0.0, 0.3, 0.25, 210, 70, envelope=env(0.02, 0.2, 0.5, 0.08)),
                layer("sine", 0.22, 0.12, 0.4, 120, 45, envelope=struck(0.002, 0.12, 0.04)),
            ]}
    # a ghostly wail: a rising, wavering cry with a long echo
    return {
        "echo": {"delay": 0.2, "feedback": 0.45, "mix": 0.4},
        "layers": [
            layer("triangle", 0.0, 0.4, 0.4, 260, 520, vibrato={"rate": 5, "depth": 0.7},
                  envelope=env(0.06, 0.2, 0.6, 0.12)),
            layer("sine", 0.0, 0.4, 0.3, 390, 780, vibrato={"rate": 5, "depth": 0.7},
                  envelope=env(0.08, 0.2, 0.5, 0.12)),
            layer("noise", 0.0, 0.4, 0.15, lowpass=900.0, envelope=env(0.1, 0.2, 0.5, 0.1), seed=122),
        ]}


IDLE = {1: fire_idle, 2: water_idle, 3: leaf_idle, 4: rock_idle, 5: spark_idle, 6: shadow_idle}
ATTACK = {1: fire_attack, 2: water_attack, 3: leaf_attack, 4: rock_attack, 5: spark_attack, 6: shadow_attack}


def dump(recipe):
    """One layer or track per line: readable in a diff, short in the folder."""
    lines = ["{"]
    keys = [key for key in recipe if key not in ("layers", "tracks")]
    parts = ['  "%s": %s' % (key, json.dumps(recipe[key])) for key in keys]
    for group in ("tracks", "layers"):
        if group in recipe:
            items = ",\n".join("    " + json.dumps(item) for item in recipe[group])
            parts.append('  "%s": [\n%s\n  ]' % (group, items))
    lines.append(",\n".join(parts))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    written = []
    for p in PETS:
        for f in FORMS:
            for k in VARIANTS:
                rng = random.Random(1000 * p + 100 * f + k)
                written.append(("Pet%d-%d-idle%d" % (p, f, k), IDLE[p](Form(f), k, rng)))
        for k in ATTACKS:
            rng = random.Random(50000 + 10 * p + k)
            written.append(("Pet%d-attack%d" % (p, k), ATTACK[p](k, rng)))
    for name, recipe in written:
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            out.write(dump(recipe))
    print("wrote %d pet recipes to %s" % (len(written), OUT), file=sys.stderr)


if __name__ == "__main__":
    main()
