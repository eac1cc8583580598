# Bullets, explosions and the training board's pieces: background, board, slots, eating spots, hints, marks.
import math

from svgkit import (OUTLINE, PAL, Svg, At, dark, light, mix, f, smooth_closed, circle_path, rrect_path,
                    rounded_star_path, star_points)
import pets
import ui

PET_COL = {"Pet1": ("#FF7B4A", "#FFD23F"), "Pet2": ("#6EC6FF", "#2D7DD2"), "Pet3": ("#7ED957", "#4FAE3A"),
           "Pet4": ("#A9A4B8", "#9B5DE5"), "Pet5": ("#FFD23F", "#6EC6FF"), "Pet6": ("#9B5DE5", "#2B2D42")}


# ---------------------------------------------------------------------------------------------------------------
# bullets: 64 x 64, flying to the right (the game mirrors them for the enemy)

def trail(s, col, y=32, x0=6, x1=36, w=14):
    for i, t in enumerate((1.0, 0.7, 0.4)):
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x1), f(y - w * t), f(x0 + (x1 - x0) * (1 - t)), f(y - w * t * 0.3),
                                                       f(x0 + (x1 - x0) * (1 - t) * 0.6), f(y), f(x0 + (x1 - x0) * (1 - t)), f(y + w * t * 0.3), f(x1), f(y + w * t)),
               fill=col, stroke=None, opacity=0.18 + 0.12 * i)


def bullet(pet_id):
    s = Svg(64, 64, sw=3)
    if pet_id == "Pet1":        # ember
        trail(s, "#FF6B6B")
        with At(s, 56, 32, 1.0, -90):     # the flame's tip trails behind, to the left
            pets.flame(s, 0, 0, 46, 0)
    elif pet_id == "Pet2":      # bubble
        trail(s, "#6EC6FF")
        s.circle(38, 32, 19, fill=light("#6EC6FF", 0.35))
        s.circle(40, 34, 13, fill="#6EC6FF", stroke=None, opacity=0.5)
        s.highlight(31, 24, 6, 3.5, op=0.9)
        s.circle(46, 42, 2.5, fill="#FFFFFF", stroke=None)
        s.circle(14, 22, 4, fill=light("#6EC6FF", 0.5), sw=2)
        s.circle(12, 44, 3, fill=light("#6EC6FF", 0.5), sw=2)
    elif pet_id == "Pet3":      # leaf
        trail(s, "#7ED957")
        with At(s, 14, 40, 1.0, -25):
            d = "M0 0 C8 -18 34 -22 48 -8 C34 8 10 12 0 0 Z"
            s.shaded(d, "#7ED957", (8, -14), k=0.86)
            s.path("M2 -1 C16 -6 30 -8 44 -8", stroke=dark("#7ED957", 0.35), sw=2)
    elif pet_id == "Pet4":      # rock
        trail(s, "#A9A4B8")
        d = smooth_closed([(18, 34), (24, 16), (42, 12), (56, 24), (54, 44), (36, 52), (22, 48)], 0.6)
        s.shaded(d, "#A9A4B8", (24, 18), k=0.86, hl=(30, 22, 5, 3, -30), shade="#7E7892")
        s.path("M32 38 L38 32 L44 36", stroke="#7E7892", sw=2.2)
        pets.crystal(s, 48, 22, 14, 40, "#9B5DE5")
    elif pet_id == "Pet5":      # spark
        trail(s, "#FFD23F")
        s.circle(38, 32, 20, fill="#FFF3A0", stroke=None, opacity=0.45)
        s.ball(38, 32, 14, "#FFD23F")
        s.path("M36 18 L30 32 L38 32 L32 46 L46 28 L38 28 L42 18 Z", fill="#FFFFFF", sw=2)
        for a in (0, 60, 120, 180, 240, 300):
            r = math.radians(a)
            s.line([(38 + 19 * math.cos(r), 32 + 19 * math.sin(r)), (38 + 26 * math.cos(r + 0.2), 32 + 26 * math.sin(r + 0.2))],
                   stroke="#6EC6FF", sw=3)
    else:                       # shadow orb
        trail(s, "#9B5DE5")
        s.circle(38, 32, 24, fill="#B98BFF", stroke=None, opacity=0.3)
        s.ball(38, 32, 16, "#4A4466", shade="#2B2D42")
        s.circle(38, 32, 8, fill="#B98BFF", stroke=None, opacity=0.8)
        s.circle(38, 32, 4, fill="#FFFFFF", stroke=None)
        s.highlight(30, 24, 5, 3, op=0.5)
    return s


def explosion(pet_id):
    base, accent = PET_COL[pet_id]
    s = Svg(128, 128, sw=3.5)
    s.circle(64, 64, 60, fill=light(base, 0.4), stroke=None, opacity=0.25)
    d = rounded_star_path(64, 64, 58, 34, 9, -90, 0.2)
    s.shaded(d, base, (30, 30), k=0.88)
    d2 = rounded_star_path(64, 64, 38, 24, 9, -70, 0.2)
    s.path(d2, fill=light(base, 0.45), stroke=None)
    s.circle(64, 64, 16, fill="#FFFFFF", stroke=None, opacity=0.9)
    for i in range(8):
        a = math.radians(i * 45 + 20)
        x, y = 64 + 50 * math.cos(a), 64 + 50 * math.sin(a)
        if i % 2:
            s.circle(x, y, 5, fill=accent, sw=2.5)
        else:
            s.sparkle(x, y, 8, fill="#FFFFFF", sw=2)
    return s


# ---------------------------------------------------------------------------------------------------------------
# board pieces

WOOD = "#C98B52"
WOOD_DARK = "#9A6234"


def plank_board(s, x, y, w, h):
    s.rect(x + 4, y + 10, w, h, rx=30, fill=OUTLINE, stroke=None, opacity=0.25)
    s.rect(x, y, w, h, rx=30, fill=WOOD_DARK, sw=5)
    s.rect(x + 6, y + 5, w - 12, h - 14, rx=26, fill=WOOD, stroke=None)
    n = 5
    for i in range(1, n):
        yy = y + 5 + (h - 14) * i / n
        s.line([(x + 8, yy), (x + w - 8, yy)], stroke=WOOD_DARK, sw=3)
    for i in range(n):
        yy = y + 5 + (h - 14) * (i + 0.5) / n
        xx = x + 60 + (i * 137) % (w - 160)
        s.path("M%s %s c14 -6 34 -6 48 0" % (f(xx), f(yy)), stroke=light(WOOD, 0.25), sw=3)
        s.circle(x + w - 70 - (i * 91) % (w - 200), yy + 4, 3.5, fill=WOOD_DARK, stroke=None)
    s.highlight(x + 60, y + 22, 34, 6, rot=0, op=0.35)
    s.rect(x, y, w, h, rx=30, fill=None, sw=5)
    for (cx, cy) in ((x + 22, y + 22), (x + w - 22, y + 22), (x + 22, y + h - 26), (x + w - 22, y + h - 26)):
        s.circle(cx, cy, 6, fill="#E0C39A", sw=2.5)


BOARD_RECT = (60, 660, 600, 440)


def background():
    s = Svg(720, 1280, sw=4)
    sky = s.linear([(0, "#6EC6FF", 1), (0.6, "#BDE7FF", 1), (1, "#E8F7FF", 1)])
    s.rect(0, 0, 720, 1280, fill=sky, stroke=None)
    # sun and clouds
    s.circle(600, 150, 90, fill="#FFF3A0", stroke=None, opacity=0.35)
    s.circle(600, 150, 62, fill="#FFD23F", stroke=None)
    s.highlight(580, 128, 20, 12, op=0.4)
    for (cx, cy, k) in ((140, 170, 1.0), (420, 90, 0.7), (330, 260, 0.55)):
        with At(s, cx, cy, k):
            s.path("M-90 20 C-110 20 -110 -10 -84 -10 C-86 -40 -40 -46 -28 -24 C-18 -60 40 -56 44 -20 C70 -34 100 -10 86 20 Z",
                   fill="#FFFFFF", stroke=None, opacity=0.9)
    # far hills
    s.path("M0 470 C120 400 240 420 340 460 C460 400 600 390 720 440 V1280 H0 Z", fill="#A6E38A", stroke=None)
    s.path("M0 520 C160 470 300 500 420 530 C540 490 640 500 720 520 V1280 H0 Z", fill="#8FDB6C", stroke=None)
    # a few round trees on the hills
    for (x, y, k) in ((70, 470, 1.0), (130, 490, 0.75), (640, 450, 0.9)):
        with At(s, x, y, k):
            s.rect(-8, -10, 16, 50, rx=5, fill="#A8743F", sw=3)
            s.circle(0, -40, 40, fill="#5CC44A", sw=3)
            s.circle(-6, -46, 30, fill="#7ED957", stroke=None)
            s.highlight(-16, -58, 10, 6, op=0.4)
    # meadow
    s.path("M0 580 C200 550 520 550 720 580 V1280 H0 Z", fill="#7ED957", stroke=None)
    s.path("M0 580 C200 550 520 550 720 580", stroke=dark("#7ED957", 0.15), sw=4)
    # grass tufts and flowers
    tufts = [(60, 640), (200, 610), (540, 620), (670, 660), (30, 1150), (690, 1180), (120, 1240), (600, 1250), (360, 620),
             (30, 900), (700, 860)]
    for (x, y) in tufts:
        s.path("M%s %s l-8 -18 l12 12 l4 -22 l6 22 l12 -14 l-6 20 Z" % (f(x - 8), f(y)), fill=dark("#7ED957", 0.12), stroke=None)
    for i, (x, y) in enumerate(((100, 600), (260, 640), (470, 600), (640, 610), (40, 1200), (680, 1130), (250, 1230), (480, 1240))):
        col = ("#FFFFFF", "#FFD23F", "#FFB0C8")[i % 3]
        for k in range(5):
            a = math.radians(k * 72)
            s.circle(x + 6 * math.cos(a), y + 6 * math.sin(a), 5, fill=col, stroke=None)
        s.circle(x, y, 3.5, fill="#FF8C2E", stroke=None)
    # the pet's patch of ground
    s.ellipse(360, 585, 230, 40, fill=dark("#7ED957", 0.1), stroke=None, opacity=0.6)
    plank_board(s, *BOARD_RECT)
    return s


def board():
    s = Svg(608, 448, sw=4)
    plank_board(s, 4, 0, 600, 436)
    return s


def slot():
    s = Svg(112, 112, sw=3.5)
    s.rect(6, 8, 100, 100, rx=22, fill=light(WOOD, 0.35), stroke=None, opacity=0.9)
    s.rect(6, 6, 100, 100, rx=22, fill=dark(WOOD, 0.25), sw=3.5)
    s.rect(12, 14, 88, 86, rx=18, fill=light(WOOD, 0.45), stroke=None)
    s.rect(12, 14, 88, 86, rx=18, fill=None, stroke=dark(WOOD, 0.1), sw=2)
    return s


def eating_spot(kind):
    col = {"hp": "#FF6B6B", "attack": "#FFB085", "armor": "#2D7DD2"}[kind]
    s = Svg(128, 128, sw=4)
    s.ellipse(64, 100, 56, 20, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(64, 62, 54, fill=dark(col, 0.2))
    s.circle(62, 58, 48, fill=col, stroke=None)
    s.circle(64, 62, 42, fill=light(col, 0.55), sw=3)
    s.circle(64, 62, 54, fill=None)
    s.highlight(38, 34, 14, 7, op=0.5)
    with At(s, 64, 62, 0.62):
        {"hp": ui.heart, "attack": ui.sword, "armor": ui.shield}[kind](s)
    return s


def hint_arrow():
    s = Svg(72, 88, sw=4)
    d = "M24 6 H48 V42 H64 L36 80 L8 42 H24 Z"
    s.path(d, fill="#FFFFFF", stroke=None, opacity=0.5, extra='transform="translate(36 44) scale(1.12) translate(-36 -44)"')
    s.shaded(d, "#FFD23F", (24, 8), k=0.9, hl=(32, 16, 4, 8, 0))
    return s


def hint_glow(col="#FFF3A0"):
    s = Svg(176, 176, sw=4)
    g = s.radial([(0, col, 0), (0.6, col, 0), (0.75, col, 0.85), (0.88, col, 0.35), (1, col, 0)])
    s.circle(88, 88, 86, fill=g, stroke=None)
    return s


def focus():
    s = Svg(112, 112, sw=4)
    g = s.radial([(0, "#FFF3A0", 0), (0.7, "#FFF3A0", 0.0), (0.86, "#FFF3A0", 0.7), (1, "#FFD23F", 0)])
    s.circle(56, 56, 55, fill=g, stroke=None)
    s.rect(10, 10, 92, 92, rx=20, fill=None, stroke="#FFD23F", sw=6)
    s.rect(10, 10, 92, 92, rx=20, fill=None, stroke="#FFFFFF", sw=2, opacity=0.9)
    for (x, y) in ((14, 14), (98, 98)):
        s.sparkle(x, y, 8, fill="#FFFFFF", sw=2)
    return s


def merge_effect():
    s = Svg(192, 192, sw=3)
    s.circle(96, 96, 90, fill="#FFF3A0", stroke=None, opacity=0.25)
    s.circle(96, 96, 60, fill="#FFFFFF", stroke=None, opacity=0.35)
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = 34, 86 if i % 2 == 0 else 66
        x0, y0 = 96 + r0 * math.cos(a), 96 + r0 * math.sin(a)
        x1, y1 = 96 + r1 * math.cos(a), 96 + r1 * math.sin(a)
        s.line([(x0, y0), (x1, y1)], stroke="#FFD23F", sw=8, opacity=0.9)
        s.line([(x0, y0), (x1, y1)], stroke="#FFFFFF", sw=3)
    for (x, y, r) in ((96, 96, 28), (40, 44, 12), (156, 50, 10), (150, 150, 13), (44, 150, 9)):
        s.sparkle(x, y, r, fill="#FFFFFF", sw=2.5)
    return s


def evolution_effect():
    s = Svg(512, 512, sw=4)
    glow = s.radial([(0, "#FFFFFF", 1), (0.25, "#FFF3A0", 0.9), (0.6, "#FFD23F", 0.35), (1, "#FFD23F", 0)])
    for i in range(16):
        a0 = math.radians(i * 22.5 - 4)
        a1 = math.radians(i * 22.5 + 4)
        r = 250 if i % 2 == 0 else 190
        s.path("M256 256 L%s %s L%s %s Z" % (f(256 + r * math.cos(a0)), f(256 + r * math.sin(a0)),
                                             f(256 + r * math.cos(a1)), f(256 + r * math.sin(a1))),
               fill="#FFF3A0" if i % 2 == 0 else "#FFFFFF", stroke=None, opacity=0.55)
    s.circle(256, 256, 200, fill=glow, stroke=None)
    for (x, y, r) in ((120, 110, 18), (400, 130, 14), (420, 380, 20), (100, 390, 14), (256, 60, 12), (256, 460, 12)):
        s.sparkle(x, y, r, fill="#FFFFFF", sw=3)
    return s


def star(filled=True):
    s = Svg(96, 96, sw=4)
    d = rounded_star_path(48, 51, 42, 19, 5, -90, 0.2)
    if filled:
        s.shaded(d, "#FFD23F", (30, 22), k=0.86, hl=(41, 41, 6, 3.5, -30), shade="#F29D1F")
    else:
        s.shaded(d, "#B8AFC4", (30, 22), k=0.86, shade="#8F869E")
    return s


def level_tag():
    s = Svg(40, 40, sw=3)
    s.circle(20, 20, 17, fill="#2B2D42", opacity=0.85)
    s.circle(20, 20, 13, fill=None, stroke="#FFFFFF", sw=1.5, opacity=0.35)
    return s
