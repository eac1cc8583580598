# The battle scene's art: arena backdrops (six stage tints, each with a boss version), rolling dice and their
# landing puff, the energy orb, the charge effect, reward icons, the boss badge, the power gauge, the damage
# overlay, and the win and lose popup frames and ribbons. Everything else the battle shows (die faces, chest,
# stars, bullets, explosions) is drawn by ui.py and effects.py.
import math

from svgkit import (OUTLINE, Svg, At, dark, light, mix, f, smooth_closed, rrect_path, rounded_star_path)
import ui

W, H = 720, 1280

# Arena layout, shared with the game through assets/Sprites/README.md.
GROUND_Y = 720          # the line both pets stand on
SPOT_L, SPOT_R = 190, 530
FLOOR = (360, 730, 400, 170)      # sand floor ellipse (cx, cy, rx, ry)
HUD_TOP = 960           # below this the backdrop is a calm stone base for the dice, gauge and buttons

# One tint per ten stages: stages 1-10 use tint 1, 11-20 tint 2, ... 51-60 tint 6, then round again.
# sky top, sky horizon, wall stone, floor sand, banner, far hills
TINTS = {
    1: ("#6EC6FF", "#D4F0FF", "#C9BBA8", "#F2D7A0", "#7ED957", "#8FDB6C"),   # meadow: sky and grass
    2: ("#FFB85C", "#FFE9B8", "#D9B48A", "#F7D28A", "#FF6B6B", "#F0B86A"),   # desert noon: sun and coral
    3: ("#2D7DD2", "#9FDCFF", "#A9BCD0", "#F4E2B8", "#2D7DD2", "#5FB5C9"),   # seaside: ocean
    4: ("#FF8C5A", "#FFD3A8", "#C7A48C", "#E8B98A", "#FFD23F", "#D98850"),   # autumn: peach and coral
    5: ("#7B4FC9", "#E0B8F0", "#B7A6C9", "#E6CFE0", "#9B5DE5", "#9D7AC2"),   # twilight: grape
    6: ("#2B2D42", "#5A6FA8", "#9AA3B8", "#C9D3E6", "#6EC6FF", "#4A5A80"),   # night frost: night and sky
}
BOSS_SKY = "#7A1F2E"


def boss_tint(n):
    """The boss version of a tint: a darker, redder sky; the same arena, a little dimmer, with red banners."""
    top, hor, wall, floor, banner, hills = TINTS[n]
    return (mix(mix(top, BOSS_SKY, 0.7), "#000000", 0.25), dark(mix(hor, "#E0503A", 0.55), 0.15), dark(mix(wall, BOSS_SKY, 0.12), 0.1),
            dark(mix(floor, "#E07050", 0.12), 0.08), "#E8454F", dark(mix(hills, BOSS_SKY, 0.45), 0.2))


def arena(n, boss=False):
    top, hor, wall, floor, banner, hills = boss_tint(n) if boss else TINTS[n]
    s = Svg(W, H, sw=4)
    sky = s.linear([(0, top, 1), (0.75, hor, 1), (1, hor, 1)])
    s.rect(0, 0, W, 620, fill=sky, stroke=None)
    # sun (or a red moon over a boss) with a soft halo of stacked discs
    if boss:
        for r, op in ((150, 0.12), (115, 0.18), (88, 0.3)):
            s.circle(560, 190, r, fill="#FF6B4A", stroke=None, opacity=op)
        s.circle(560, 190, 66, fill="#FF8A6A", stroke=None)
        s.circle(540, 176, 14, fill=dark("#FF8A6A", 0.15), stroke=None, opacity=0.6)
        s.circle(584, 214, 9, fill=dark("#FF8A6A", 0.15), stroke=None, opacity=0.6)
    else:
        sun = "#FFF3C4" if n == 6 else "#FFE46B"
        for r, op in ((130, 0.14), (100, 0.22)):
            s.circle(580, 170, r, fill="#FFFFFF", stroke=None, opacity=op)
        s.circle(580, 170, 62, fill=sun, stroke=None)
        s.highlight(560, 150, 18, 10, op=0.45)
    # clouds (stars at night, embers for a boss)
    if n == 6 and not boss:
        for i, (x, y) in enumerate(((80, 90), (200, 210), (330, 70), (420, 260), (690, 330), (120, 330), (260, 140))):
            s.sparkle(x, y, 9 if i % 2 else 6, fill="#FFF4E0", stroke=None, op=0.85)
    elif boss:
        for i, (x, y) in enumerate(((90, 140), (220, 300), (360, 110), (430, 380), (660, 420), (150, 420))):
            s.circle(x, y, 5 if i % 2 else 3.5, fill="#FFB085", stroke=None, opacity=0.7)
    else:
        for (cx, cy, k) in ((150, 150, 1.0), (400, 80, 0.65), (300, 300, 0.5)):
            with At(s, cx, cy, k):
                s.path("M-90 20 C-110 20 -110 -10 -84 -10 C-86 -40 -40 -46 -28 -24 C-18 -60 40 -56 44 -20 "
                       "C70 -34 100 -10 86 20 Z", fill="#FFFFFF", stroke=None, opacity=0.85)
    # far hills behind the arena wall
    s.path("M0 430 C110 370 220 390 320 420 C440 360 590 360 720 410 V620 H0 Z", fill=hills, stroke=None)
    s.path("M0 430 C110 370 220 390 320 420 C440 360 590 360 720 410", stroke=dark(hills, 0.15), sw=4)
    # the arena wall: a band of stone with arches, posts with banners
    wall_d = "M0 470 C200 440 520 440 720 470 V640 H0 Z"
    s.path(wall_d, fill=dark(wall, 0.18), stroke=None)
    s.path("M0 484 C200 456 520 456 720 484 V600 H0 Z", fill=wall, stroke=None)
    for i in range(9):
        x = 40 + i * 80
        y = 520 + abs(x - 360) * 0.05
        s.path("M%s %s V%s C%s %s %s %s %s %s V%s Z" % (f(x - 20), f(y + 64), f(y + 20), f(x - 20), f(y - 6), f(x + 20),
                                                      f(y - 6), f(x + 20), f(y + 20), f(y + 64)),
               fill=dark(wall, 0.4), stroke=dark(wall, 0.55), sw=3)
    s.path("M0 470 C200 440 520 440 720 470", stroke=OUTLINE, sw=4)
    s.path("M0 486 C200 458 520 458 720 486", stroke=light(wall, 0.35), sw=4)
    for x in (90, 630):
        s.rect(x - 10, 360, 20, 130, rx=6, fill=dark(wall, 0.1), sw=4)
        s.circle(x, 356, 14, fill=light(wall, 0.2), sw=4)
        flag = "M%s 372 H%s V%s L%s %s L%s %s Z" % (f(x + 10), f(x + 74), f(452), f(x + 42), f(432), f(x + 10), f(452))
        if x > 360:
            flag = "M%s 372 H%s V%s L%s %s L%s %s Z" % (f(x - 10), f(x - 74), f(452), f(x - 42), f(432), f(x - 10), f(452))
        s.path(flag, fill=dark(banner, 0.2), stroke=None)
        s.path(flag, fill=banner, stroke=None, extra='transform="translate(%s 0) scale(0.88 0.92)"' % f(x * 0.12))
        s.path(flag, fill=None, sw=4)
    # the sand floor where the pets meet: rim, floor, centre ring, the two spots
    s.rect(0, 600, W, 380, fill=dark(wall, 0.3), stroke=None)
    fx, fy, frx, fry = FLOOR
    s.ellipse(fx, fy + 14, frx + 30, fry + 22, fill=dark(wall, 0.25), stroke=None)
    s.ellipse(fx, fy, frx + 30, fry + 22, fill=wall, sw=4)
    s.ellipse(fx, fy + 8, frx, fry, fill=dark(floor, 0.14), stroke=None)
    s.ellipse(fx - 6, fy + 2, frx - 10, fry - 10, fill=floor, stroke=None)
    s.ellipse(fx, fy + 8, frx, fry, fill=None, stroke=dark(floor, 0.45), sw=4)
    s.ellipse(fx, fy, 120, 50, fill=None, stroke=light(floor, 0.4), sw=6)
    s.ellipse(fx, fy, 120, 50, fill=None, stroke=dark(floor, 0.2), sw=2)
    s.highlight(fx - 230, fy - 100, 60, 12, rot=-8, op=0.3)
    for x in (SPOT_L, SPOT_R):
        s.ellipse(x, GROUND_Y + 6, 92, 26, fill=dark(floor, 0.12), stroke=None)
    for (x, y, r) in ((120, 780, 6), (600, 690, 5), (250, 840, 4), (470, 820, 6), (330, 640, 4), (560, 800, 3.5)):
        s.circle(x, y, r, fill=dark(floor, 0.22), stroke=None)
    # the calm stone base for the HUD
    base = mix(dark(wall, 0.35), "#2B2D42", 0.35)
    s.path("M0 %s C240 %s 480 %s 720 %s V1280 H0 Z" % (f(HUD_TOP), f(HUD_TOP - 24), f(HUD_TOP - 24), f(HUD_TOP)),
           fill=base, stroke=None)
    s.path("M0 %s C240 %s 480 %s 720 %s" % (f(HUD_TOP), f(HUD_TOP - 24), f(HUD_TOP - 24), f(HUD_TOP)), stroke=OUTLINE, sw=4)
    s.path("M0 %s C240 %s 480 %s 720 %s" % (f(HUD_TOP + 8), f(HUD_TOP - 16), f(HUD_TOP - 16), f(HUD_TOP + 8)),
           stroke=light(base, 0.2), sw=4)
    for row in range(3):
        y = HUD_TOP + 70 + row * 100
        s.line([(0, y), (720, y)], stroke=dark(base, 0.2), sw=3)
        for i in range(5):
            x = (i * 180 + (90 if row % 2 else 0)) % 720 + 30
            s.line([(x, y - 100 + 30 if row else HUD_TOP + 10), (x, y)], stroke=dark(base, 0.2), sw=3)
    return s


# ---------------------------------------------------------------------------------------------------------------
# dice in the air and landing

PIP = "#2B2D42"


def dice_roll(frame):
    """A die tumbling mid-roll: tilted, squashed along the motion, with speed arcs. Two frames to alternate."""
    s = Svg(96, 96, sw=4)
    rot, pips = ((18, [(-1, -1), (0, 0), (1, 1)]), (-27, [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)]))[frame - 1]
    for i, (r, op) in enumerate(((40, 0.5), (33, 0.35))):
        a0, a1 = math.radians(150 + i * 12 + frame * 40), math.radians(230 + i * 12 + frame * 40)
        s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(48 + (r + 4) * math.cos(a0)), f(48 + (r + 4) * math.sin(a0)), f(r + 4), f(r + 4),
                                             f(48 + (r + 4) * math.cos(a1)), f(48 + (r + 4) * math.sin(a1))),
               stroke="#FFFFFF", sw=4, opacity=op)
    with At(s, 48, 48, 1.0, rot):
        s.group("scale(1 0.9)")
        s.rect(-34, -30, 68, 68, rx=16, fill=OUTLINE, stroke=None, opacity=0.2)
        s.rect(-34, -34, 68, 68, rx=16, fill="#E6DCEF", sw=4)
        s.rect(-31, -31, 60, 58, rx=13, fill="#FFFFFF", stroke=None)
        s.rect(-34, -34, 68, 68, rx=16, fill=None, sw=4)
        for (a, b) in pips:
            s.ellipse(a * 16 - 1, b * 16, 9, 6, fill=PIP, stroke=None, opacity=0.85)
            s.ellipse(a * 16 + 1, b * 16, 7, 5.5, fill=PIP, stroke=None)
        s.end()
    return s


def dice_land():
    """The puff where a die lands: dust clouds in a flat ring, a few sparks flying out. Centre it on the die."""
    s = Svg(192, 192, sw=3)
    s.ellipse(96, 120, 84, 30, fill="#FFFFFF", stroke=None, opacity=0.25)
    s.ellipse(96, 120, 60, 20, fill="#FFFFFF", stroke=None, opacity=0.3)
    dust = "#F2E6D8"
    for i in range(9):
        a = math.radians(i * 40 + 10)
        x, y = 96 + 70 * math.cos(a), 120 + 26 * math.sin(a)
        r = 15 + (i % 3) * 4
        if math.sin(a) < 0:
            r *= 0.8
        s.circle(x, y + 2, r, fill=dark(dust, 0.15), stroke=None)
        s.circle(x - 1, y, r - 2, fill=dust, stroke=None)
        s.circle(x, y + 2, r, fill=None, sw=3)
        s.highlight(x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.16, op=0.6)
    for i, a in enumerate((-150, -115, -65, -30, -90)):
        r = math.radians(a)
        x0, y0 = 96 + 34 * math.cos(r), 96 + 30 * math.sin(r)
        x1, y1 = 96 + 72 * math.cos(r), 96 + 66 * math.sin(r)
        s.line([(x0, y0), (x1, y1)], stroke="#FFD23F", sw=7)
        s.line([(x0, y0), (x1, y1)], stroke="#FFFFFF", sw=2.5)
    s.sparkle(40, 40, 10, sw=2.5)
    s.sparkle(156, 48, 8, sw=2.5)
    return s


# ---------------------------------------------------------------------------------------------------------------
# energy: the orb, the charge effect, the 12-step gauge

ENERGY = "#FFD23F"
ENERGY_DEEP = "#F29D1F"
ENERGY_GLOW = "#FFF3A0"


def energy_orb():
    s = Svg(96, 96, sw=3.5)
    g = s.radial([(0, ENERGY_GLOW, 0.9), (0.55, ENERGY_GLOW, 0.45), (1, ENERGY_GLOW, 0)])
    s.circle(48, 48, 47, fill=g, stroke=None)
    s.ball(48, 48, 26, ENERGY, shade=ENERGY_DEEP)
    s.path("M51 28 L40 50 L49 50 L43 68 L58 44 L49 44 L55 28 Z", fill="#FFFFFF", sw=2.5)
    for a in (20, 140, 260):
        r = math.radians(a)
        s.path("M%s %s A36 36 0 0 1 %s %s" % (f(48 + 36 * math.cos(r)), f(48 + 36 * math.sin(r)),
                                            f(48 + 36 * math.cos(r + 0.7)), f(48 + 36 * math.sin(r + 0.7))),
               stroke="#FFFFFF", sw=3.5, opacity=0.9)
    return s


def charge():
    """Gathering power around a pet: streaks pulled inward to a glowing ring. Centre it on the pet, spin and shrink it."""
    s = Svg(256, 256, sw=3)
    g = s.radial([(0, ENERGY_GLOW, 0), (0.45, ENERGY_GLOW, 0.0), (0.62, ENERGY_GLOW, 0.55), (0.75, ENERGY, 0.25),
                  (1, ENERGY, 0)])
    s.circle(128, 128, 127, fill=g, stroke=None)
    s.circle(128, 128, 76, fill=None, stroke=ENERGY, sw=9, opacity=0.8)
    s.circle(128, 128, 76, fill=None, stroke="#FFFFFF", sw=3)
    for i in range(12):
        a = math.radians(i * 30 + 8)
        r0, r1 = (88, 124) if i % 2 == 0 else (92, 112)
        x0, y0, x1, y1 = 128 + r0 * math.cos(a), 128 + r0 * math.sin(a), 128 + r1 * math.cos(a), 128 + r1 * math.sin(a)
        s.line([(x0, y0), (x1, y1)], stroke=OUTLINE, sw=9, opacity=0.35)
        s.line([(x0, y0), (x1, y1)], stroke=ENERGY, sw=6)
        s.line([(x0, y0), (x1, y1)], stroke="#FFFFFF", sw=2)
    for (a, r, k) in ((45, 100, 10), (165, 96, 8), (290, 104, 9)):
        t = math.radians(a)
        s.sparkle(128 + r * math.cos(t), 128 + r * math.sin(t), k, sw=2)
    return s


GAUGE_STEPS = 12
SEG_W, SEG_H = 40, 52
GAUGE_W, GAUGE_H = 624, 96
SEG_X0, SEG_DX, SEG_Y = 28, 48, 20       # segment i sits at (SEG_X0 + i * SEG_DX, SEG_Y) in the frame
STEPS_W = SEG_DX * (GAUGE_STEPS - 1) + SEG_W   # 568: from the first well's left edge to the last's right edge


def gauge_frame():
    s = Svg(GAUGE_W, GAUGE_H, sw=5)
    s.rect(6, 14, GAUGE_W - 12, GAUGE_H - 18, rx=32, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(6, 6, GAUGE_W - 12, GAUGE_H - 16, rx=32, fill="#5C5070", sw=5)
    s.rect(14, 12, GAUGE_W - 28, GAUGE_H - 30, rx=26, fill="#453A58", stroke=None)
    for i in range(GAUGE_STEPS):
        x = SEG_X0 + i * SEG_DX
        s.rect(x, SEG_Y, SEG_W, SEG_H, rx=10, fill="#2F2840", stroke=None)
    s.highlight(60, 14, 30, 4, rot=0, op=0.35)
    s.rect(6, 6, GAUGE_W - 12, GAUGE_H - 16, rx=32, fill=None, sw=5)
    return s


def gauge_segment(full):
    s = Svg(SEG_W, SEG_H, sw=3)
    if full:
        s.rect(2, 2, SEG_W - 4, SEG_H - 4, rx=9, fill=ENERGY_DEEP, sw=3)
        s.rect(5, 4, SEG_W - 10, SEG_H - 16, rx=7, fill=ENERGY, stroke=None)
        s.rect(8, 7, 8, SEG_H - 26, rx=4, fill="#FFFFFF", stroke=None, opacity=0.55)
        s.rect(2, 2, SEG_W - 4, SEG_H - 4, rx=9, fill=None, sw=3)
    else:
        s.rect(2, 2, SEG_W - 4, SEG_H - 4, rx=9, fill="#3A3150", stroke="#6B5F80", sw=3)
        s.rect(6, SEG_H - 14, SEG_W - 12, 6, rx=3, fill="#2B2340", stroke=None, opacity=0.8)
    return s


def gauge_steps():
    """All 12 full steps in a row, spaced like the frame's wells: the gauge's fill image. Its rect starts at the
    first well and ends at the last, so filling k/12 of it from the left uncovers exactly k whole steps."""
    s = Svg(STEPS_W, SEG_H, sw=3)
    for i in range(GAUGE_STEPS):
        x = i * SEG_DX
        s.rect(x + 2, 2, SEG_W - 4, SEG_H - 4, rx=9, fill=ENERGY_DEEP, sw=3)
        s.rect(x + 5, 4, SEG_W - 10, SEG_H - 16, rx=7, fill=ENERGY, stroke=None)
        s.rect(x + 8, 7, 8, SEG_H - 26, rx=4, fill="#FFFFFF", stroke=None, opacity=0.55)
        s.rect(x + 2, 2, SEG_W - 4, SEG_H - 4, rx=9, fill=None, sw=3)
    return s


def gauge_glow():
    """A gold halo the size of the frame plus a margin, shown pulsing behind the gauge once all 12 steps are full."""
    w, h = GAUGE_W + 48, GAUGE_H + 48
    s = Svg(w, h)
    for i, (pad, op) in enumerate(((0, 0.16), (8, 0.24), (15, 0.34), (21, 0.45))):
        s.rect(pad, pad, w - 2 * pad, h - 2 * pad, rx=(h - 2 * pad) / 2, fill=ENERGY_GLOW if i < 2 else ENERGY,
               stroke=None, opacity=op)
    for (x, y, r) in ((30, 24, 10), (w - 40, 20, 12), (w - 26, h - 28, 8), (80, h - 18, 9)):
        s.sparkle(x, y, r, sw=2)
    return s


# ---------------------------------------------------------------------------------------------------------------
# rewards, boss badge, damage overlay

def up_arrow(s, x, y, col):
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(x), f(y - 16), f(x + 13), f(y), f(x + 5), f(y), f(x + 5), f(y + 14), f(x - 5), f(y + 14), f(x - 5), f(y),
        f(x - 13), f(y))
    s.path(d, fill=col, sw=3)


def reward_exp(kind):
    """Experience for a stat: its icon on a disc of the stat's colour, with a rising arrow."""
    col = {"attack": "#FFB085", "armor": "#6EC6FF"}[kind]
    s = Svg(96, 96, sw=4)
    reward_disc(s, col)
    with At(s, 44, 50, 0.6):
        (ui.sword if kind == "attack" else ui.shield)(s)
    s.circle(74, 24, 15, fill="#7ED957")
    up_arrow(s, 74, 25, "#FFFFFF")
    return s


def reward_disc(s, col):
    s.circle(48, 52, 40, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(48, 48, 40, fill=dark(col, 0.2))
    s.circle(46, 45, 34, fill=col, stroke=None)
    s.highlight(30, 26, 10, 5, op=0.5)
    s.circle(48, 48, 40, fill=None)


def reward_pieces():
    """Factory pieces: a plate, a gear and a bolt in a heap on a grape disc, the parts the factory builds with."""
    s = Svg(96, 96, sw=4)
    reward_disc(s, light("#9B5DE5", 0.4))
    with At(s, 4, 2, 0.9):
        s.ellipse(48, 80, 30, 5, fill=OUTLINE, stroke=None, opacity=0.2)
        s.rect(18, 54, 44, 24, rx=6, fill="#6EC6FF")
        s.rect(18, 68, 44, 10, rx=5, fill=dark("#6EC6FF", 0.15), stroke=None)
        s.rect(18, 54, 44, 24, rx=6, fill=None)
        for x in (28, 52):
            s.circle(x, 61, 3, fill=OUTLINE, stroke=None)
        with At(s, 60, 42, 0.6):
            ui.gear(s, "#FFB085")
        with At(s, 34, 36, 0.9, -35):
            s.rect(-5, -4, 10, 28, rx=3, fill="#C9C3D2", sw=3.5)
            for yy in (6, 12, 18):
                s.line([(-5, yy), (5, yy - 2)], stroke="#8F869E", sw=2)
            s.rect(-11, -14, 22, 11, rx=3, fill="#B8AFC4", sw=3.5)
            s.highlight(-6, -11, 4, 2, rot=0, op=0.6)
    return s


def boss_badge():
    """A horned red crest: set it beside the stage number or over the enemy on boss stages."""
    s = Svg(128, 128, sw=4.5)
    s.ellipse(64, 118, 40, 6, fill=OUTLINE, stroke=None, opacity=0.2)
    for side in (-1, 1):
        horn = "M%s 50 C%s 36 %s 18 %s 8 C%s 22 %s 34 %s 58 Z" % (
            f(64 + side * 22), f(64 + side * 30), f(64 + side * 40), f(64 + side * 52), f(64 + side * 56),
            f(64 + side * 50), f(64 + side * 40))
        s.shaded(horn, "#FFF4E0", (64 + side * 30, 40), k=0.86, shade="#D9C7B0")
    crest = "M64 30 C80 30 96 36 104 42 C104 80 90 102 64 116 C38 102 24 80 24 42 C32 36 48 30 64 30 Z"
    s.shaded(crest, "#E8454F", (34, 40), k=0.88, shade="#B02A3A", hl=(44, 50, 8, 12, 0))
    inner = "M64 42 C76 42 86 46 92 50 C92 78 82 94 64 104 C46 94 36 78 36 50 C42 46 52 42 64 42 Z"
    s.path(inner, fill=None, stroke="#FF8A8A", sw=3)
    # a fierce little face: slanted brows, glowing eyes, fangs
    for side in (-1, 1):
        s.path("M%s 62 L%s 70" % (f(64 + side * 26), f(64 + side * 8)), sw=6)
        s.ellipse(64 + side * 15, 76, 7, 6, fill="#FFD23F", sw=3)
        s.circle(64 + side * 14, 77, 2.5, fill=OUTLINE, stroke=None)
    s.path("M50 92 C58 96 70 96 78 92", sw=4)
    s.path("M54 93 L57 100 L60 94 Z M68 94 L71 100 L74 93 Z", fill="#FFFFFF", sw=2.5)
    return s


def damage_overlay():
    # Clear in the middle and red at the rim. The rasteriser draws radial gradients as circles whatever the
    # box, so the file is square and the game stretches it over the whole screen. The corners sit past the
    # gradient's radius and keep its last, strongest stop.
    s = Svg(256, 256)
    g = s.radial([(0, "#FF2A3A", 0), (0.52, "#FF2A3A", 0), (0.72, "#F0283A", 0.22), (0.88, "#E01E32", 0.5),
                  (1, "#C8102A", 0.72)], r=0.5)
    s.rect(0, 0, 256, 256, fill=g, stroke=None)
    return s


# ---------------------------------------------------------------------------------------------------------------
# popup frames and ribbons: the same geometry as UI/popupFrame and UI/ribbon in the result's colours

def popup_frame(trim, studs=None):
    w, h = 600, 800
    s = Svg(w, h, sw=6)
    s.rect(10, 22, w - 16, h - 26, rx=48, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=trim, sw=6)
    s.rect(6, h - 60, w - 12, 46, rx=24, fill=dark(trim, 0.12), stroke=None)
    s.rect(20, 20, w - 40, h - 48, rx=38, fill=ui.CREAM, stroke=dark(trim, 0.2), sw=4)
    s.rect(40, 120, w - 80, h - 190, rx=26, fill=dark(ui.CREAM, 0.05), stroke=dark(ui.CREAM, 0.15), sw=3)
    s.highlight(90, 13, 50, 4, rot=0, op=0.6)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=None, sw=6)
    if studs:
        # round studs sitting on the four corners, over the outline
        for (x, y) in ((21, 21), (w - 21, 21), (21, h - 35), (w - 21, h - 35)):
            s.circle(x, y + 2, 17, fill=OUTLINE, stroke=None, opacity=0.25)
            s.circle(x, y, 16, fill=dark(studs, 0.2), sw=4)
            s.circle(x - 1.5, y - 2, 11, fill=studs, stroke=None)
            s.highlight(x - 5, y - 6, 5, 3, op=0.7)
            s.circle(x, y, 16, fill=None, sw=4)
    return s


def ribbon(col, tail=None):
    s = Svg(480, 120, sw=5)
    tail = tail or dark(col, 0.25)
    for side in (-1, 1):
        x = 240 + side * 200
        d = "M%s 40 L%s 40 L%s 66 L%s 92 L%s 92 Z" % (f(x - side * 30), f(x + side * 34), f(x + side * 20),
                                                      f(x + side * 34), f(x - side * 30))
        s.path(d, fill=tail)
    s.path("M44 24 C160 8 320 8 436 24 L436 84 C320 68 160 68 44 84 Z", fill=OUTLINE, stroke=None, opacity=0.2,
           extra='transform="translate(0 6)"')
    band = "M44 20 C160 4 320 4 436 20 L436 80 C320 64 160 64 44 80 Z"
    s.shaded(band, col, (60, 20), k=0.92)
    s.path("M60 30 C170 16 310 16 420 30", stroke=light(col, 0.45), sw=4)
    return s


WIN_TRIM, LOSE_TRIM = "#FFD23F", "#A9B6C9"


def status_plate():
    """A dark see-through pill behind the battle's status line ("Enemy is rolling..."), white text on it."""
    s = Svg(320, 56, sw=4)
    s.rect(4, 8, 312, 44, rx=22, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(4, 4, 312, 44, rx=22, fill="#2B2D42", stroke=None, opacity=0.85)
    s.rect(24, 10, 96, 7, rx=3.5, fill="#FFFFFF", stroke=None, opacity=0.2)
    s.rect(4, 4, 312, 44, rx=22, fill=None)
    return s


OWNER_TABS = {"tabYou": ("#6EC6FF", "#2D7DD2"), "tabEnemy": ("#FF6B6B", "#E8454F")}


def owner_tab(name):
    """The tab over a battle panel's top edge that says whose panel it is: sky for the player, coral for the
    enemy, white outlined text on it."""
    top, deep = OWNER_TABS[name]
    s = Svg(128, 44, sw=3.5)
    s.rect(3, 3, 122, 38, rx=15, fill=deep, stroke=None)
    s.rect(3, 3, 122, 30, rx=15, fill=top, stroke=None)
    s.highlight(26, 12, 11, 4, rot=-12, op=0.5)
    s.rect(3, 3, 122, 38, rx=15, fill=None)
    return s
