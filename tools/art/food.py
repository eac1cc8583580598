# Food icons: one per food level, in tiers of five levels; within a tier the same object grows richer.
# Level L: tier t = (L-1) // 5, step s = (L-1) % 5; object = KINDS[t % 10]; t // 10 picks plain, golden, rainbow.
import colorsys
import math

from svgkit import (OUTLINE, Svg, At, dark, light, mix, f, smooth_closed, circle_path, ellipse_path, rrect_path,
                    rounded_star_path, star_points)

SIZE = 96
SW = 3.2

KINDS = ["berries", "apples", "carrots", "bread", "cheese", "drumsticks", "cakes", "candy", "honey", "starfruit"]
VARIANTS = ["plain", "golden", "rainbow"]


class Paint:
    """Colour filter of the current variant: plain keeps colours, golden maps them onto a gold ramp by
    brightness, rainbow turns each successive part to the next hue of the spectrum."""

    def __init__(self, variant):
        self.variant = variant
        self.n = 0

    def __call__(self, c):
        if self.variant == "plain" or c.upper() in ("#FFFFFF", OUTLINE):
            return c
        h = c.lstrip("#")
        r, g, b = (int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
        lum = 0.3 * r + 0.55 * g + 0.15 * b
        if self.variant == "golden":
            return mix("#B86E00", "#FFE97A", min(1.0, max(0.0, (lum - 0.15) / 0.75)))
        self.n += 1
        hue = (self.n * 0.13) % 1.0
        rr, gg, bb = colorsys.hls_to_rgb(hue, 0.35 + 0.4 * lum, 0.85)
        return "#%02X%02X%02X" % (int(rr * 255), int(gg * 255), int(bb * 255))


# ---------------------------------------------------------------------------------------------------------------
# shared garnish

def plate(s, P, cx, cy, rx, ry=None, col="#FFF4E0"):
    ry = ry or rx * 0.32
    s.ellipse(cx, cy + 3, rx, ry, fill=dark(P(col), 0.25))
    s.ellipse(cx, cy, rx, ry, fill=P(col))
    s.ellipse(cx, cy - 1, rx * 0.7, ry * 0.6, fill=dark(P(col), 0.08), stroke=None)


def board(s, P, cx, cy, w, h=12):
    s.rect(cx - w / 2, cy - h / 2 + 3, w, h, rx=h / 2, fill=dark(P("#C98B52"), 0.25))
    s.rect(cx - w / 2, cy - h / 2, w, h, rx=h / 2, fill=P("#C98B52"))
    s.line([(cx - w / 2 + 10, cy), (cx + w / 2 - 18, cy)], stroke=dark(P("#C98B52"), 0.2), sw=2)


def leaf(s, P, x, y, size, rot, col="#7ED957"):
    with At(s, x, y, size / 20.0, rot):
        d = "M0 0 C6 -8 16 -8 22 0 C16 8 6 8 0 0 Z"
        s.path(d, fill=dark(P(col), 0.15))
        s.path("M0 0 C6 -8 16 -8 22 0 C14 2 6 2 0 0 Z", fill=P(col), stroke=None)
        s.path(d, fill=None)
        s.line([(3, 0), (16, 0)], stroke=dark(P(col), 0.3), sw=s.sw * 0.6)


def sparkles(s, spots):
    for x, y, r in spots:
        s.sparkle(x, y, r, fill="#FFFFFF", sw=2)


def shine_halo(s, P, cx, cy, r, col="#FFD23F"):
    for i, t in enumerate((1.0, 0.8, 0.6)):
        s.circle(cx, cy, r * t, fill=light(P(col), 0.3), stroke=None, opacity=0.18 + 0.08 * i)


# ---------------------------------------------------------------------------------------------------------------
# berries

def blueberry(s, P, x, y, r):
    s.ball(x, y, r, P("#5A6FE0"), sw=SW)
    s.path(_crown(x + r * 0.15, y - r * 0.55, r * 0.32), fill=dark(P("#3E4BB0"), 0.2), sw=SW * 0.6)


def _crown(x, y, r):
    p = star_points(x, y, r, r * 0.45, 5)
    return "M" + " L".join("%s %s" % (f(a), f(b)) for a, b in p) + " Z"


def cherry(s, P, x, y, r):
    s.ball(x, y, r, P("#FF4F5E"), sw=SW)


def strawberry(s, P, x, y, k=1.0):
    with At(s, x, y, k):
        d = "M0 34 C-14 30 -30 10 -28 -8 C-26 -22 -12 -24 0 -20 C12 -24 26 -22 28 -8 C30 10 14 30 0 34 Z"
        s.shaded(d, P("#FF4F5E"), (-18, -18), k=0.86, hl=(-13, -8, 7, 4, -40))
        for sx, sy in [(-14, 0), (-4, -8), (8, -4), (16, 4), (-8, 12), (4, 10), (-2, 22), (12, 16), (-18, -10)]:
            s.ellipse(sx, sy, 1.6, 2.4, fill=P("#FFE58A"), stroke=None)
        # calyx
        cal = "M-18 -20 L-10 -16 L-6 -26 L0 -18 L8 -27 L10 -16 L19 -20 L12 -10 L0 -14 L-12 -10 Z"
        s.path(cal, fill=P("#5CC44A"))
        s.path("M0 -18 C0 -24 2 -30 4 -33", stroke=OUTLINE, sw=s.sw)


def raspberry(s, P, x, y, k=1.0):
    with At(s, x, y, k):
        for (a, b) in [(-8, 8), (8, 8), (0, 16), (-12, -2), (12, -2), (0, 0), (-6, -10), (6, -10), (0, -16)]:
            s.ball(a, b, 7.5, P("#E8467C"), sw=s.sw * 0.8, hl_op=0.5)
        leaf(s, P, 0, -20, 12, -60)


def grapes(s, P, x, y, k=1.0):
    with At(s, x, y, k):
        s.path("M2 -26 C4 -34 10 -38 14 -40", stroke=dark(P("#8B5A2B"), 0.1), sw=s.sw * 1.6)
        s.path("M2 -26 C4 -34 10 -38 14 -40", stroke=P("#A8743F"), sw=s.sw * 0.6)
        leaf(s, P, 4, -28, 22, -20)
        for (a, b) in [(-14, -16), (0, -18), (14, -16), (-8, -4), (8, -4), (-16, 6), (16, 6), (0, 8), (-8, 18), (8, 18), (0, 28)]:
            s.ball(a, b, 8.5, P("#9B5DE5"), sw=s.sw * 0.85, hl_op=0.5)


def bowl(s, P, cx, cy, rx, col="#6EC6FF"):
    d = "M%s %s C%s %s %s %s %s %s Z" % (f(cx - rx), f(cy), f(cx - rx), f(cy + rx * 0.9), f(cx + rx), f(cy + rx * 0.9),
                                        f(cx + rx), f(cy))
    s.shaded(d, P(col), (cx - rx * 0.7, cy), k=0.82, hl=(cx - rx * 0.5, cy + rx * 0.25, rx * 0.16, rx * 0.08, -20))
    s.ellipse(cx, cy, rx, rx * 0.16, fill=dark(P(col), 0.3))


def draw_berries(s, P, st):
    if st == 0:
        blueberry(s, P, 40, 56, 17)
        blueberry(s, P, 60, 44, 14)
        leaf(s, P, 58, 66, 18, -20)
    elif st == 1:
        s.path("M34 56 C38 38 48 26 60 18", stroke=OUTLINE, sw=SW * 1.9)
        s.path("M34 56 C38 38 48 26 60 18", stroke=P("#7BAE3A"), sw=SW * 0.7)
        s.path("M62 58 C60 42 58 30 60 18", stroke=OUTLINE, sw=SW * 1.9)
        s.path("M62 58 C60 42 58 30 60 18", stroke=P("#7BAE3A"), sw=SW * 0.7)
        leaf(s, P, 60, 18, 24, -10)
        cherry(s, P, 32, 64, 15)
        cherry(s, P, 63, 66, 15)
    elif st == 2:
        strawberry(s, P, 48, 48, 1.15)
    elif st == 3:
        grapes(s, P, 48, 50, 1.0)
    else:
        shine_halo(s, P, 48, 46, 44, "#FF6B6B")
        bowl(s, P, 48, 58, 38, "#6EC6FF")
        blueberry(s, P, 28, 52, 10)
        strawberry(s, P, 50, 36, 0.62)
        raspberry(s, P, 70, 48, 0.72)
        blueberry(s, P, 38, 56, 9)
        bowl_front(s, P, 48, 58, 38, "#6EC6FF")
        sparkles(s, [(16, 20, 7), (82, 22, 6)])


def bowl_front(s, P, cx, cy, rx, col):
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx - rx), f(cy), f(cx - rx * 0.6), f(cy + rx * 0.2), f(cx + rx * 0.6), f(cy + rx * 0.2), f(cx + rx), f(cy),
        f(cx + rx), f(cy + rx * 0.9), f(cx - rx), f(cy + rx * 0.9), f(cx - rx), f(cy))
    s.shaded(d, P(col), (cx - rx * 0.7, cy + 4), k=0.82, hl=(cx - rx * 0.5, cy + rx * 0.3, rx * 0.16, rx * 0.08, -20))
    s.ellipse(cx, cy + rx * 0.66, rx * 0.4, rx * 0.1, fill=dark(P(col), 0.2), stroke=None)


# ---------------------------------------------------------------------------------------------------------------
# apples

def apple(s, P, x, y, k=1.0, col="#FF4F5E", leafy=True, rot=0):
    with At(s, x, y, k, rot):
        d = ("M0 -22 C10 -30 32 -28 32 -4 C32 18 16 32 6 30 C2 29 -2 29 -6 30 C-16 32 -32 18 -32 -4 "
             "C-32 -28 -10 -30 0 -22 Z")
        s.shaded(d, P(col), (-22, -20), k=0.86, hl=(-16, -10, 8, 5, -40))
        s.path("M0 -20 C0 -28 2 -34 6 -38", stroke=OUTLINE, sw=s.sw * 1.8)
        s.path("M0 -20 C0 -28 2 -34 6 -38", stroke=P("#8B5A2B"), sw=s.sw * 0.6)
        if leafy:
            leaf(s, P, 4, -30, 20, -30)


def draw_apples(s, P, st):
    if st == 0:
        apple(s, P, 48, 54, 0.9, "#9BD84A")
    elif st == 1:
        apple(s, P, 48, 52, 1.2, "#FF4F5E")
    elif st == 2:
        apple(s, P, 34, 56, 0.78, "#FFC83F", leafy=False, rot=-10)
        apple(s, P, 60, 52, 0.95, "#FF4F5E", rot=8)
    elif st == 3:
        plate(s, P, 48, 72, 42)
        apple(s, P, 40, 48, 0.95, "#FF4F5E")
        # apple slice
        with At(s, 70, 64, 1.0, 10):
            d = "M-14 0 C-14 -14 14 -14 14 0 Z"
            s.path(d, fill=P("#FFF1C4"))
            s.path("M-14 0 C-14 -14 14 -14 14 0", fill=None, stroke=P("#FF4F5E"), sw=4.5)
            s.path(d, fill=None)
            s.ellipse(-3, -5, 1.5, 2.5, fill=OUTLINE, stroke=None)
            s.ellipse(3, -5, 1.5, 2.5, fill=OUTLINE, stroke=None)
    else:
        shine_halo(s, P, 48, 44, 44, "#FFD23F")
        # toffee apple on a stick
        s.rect(45, 8, 6, 30, rx=3, fill=P("#E8C38A"))
        apple(s, P, 48, 54, 1.1, "#FF4F5E", leafy=False)
        d = "M16 44 C22 26 74 26 80 44 C78 54 72 50 68 58 C64 50 58 56 54 50 C50 58 44 52 40 58 C36 50 30 56 26 50 C22 54 18 52 16 44 Z"
        s.shaded(d, P("#E8932E"), (26, 32), k=0.88, hl=(30, 38, 6, 3, -20))
        for x in (30, 50, 66):
            s.ellipse(x, 39, 2.2, 1.6, fill=P("#FFF4E0"), stroke=None)
        sparkles(s, [(16, 16, 7), (82, 72, 6)])


# ---------------------------------------------------------------------------------------------------------------
# carrots

def carrot(s, P, x, y, k=1.0, rot=0, col="#FF8C2E", tops=3):
    with At(s, x, y, k, rot):
        for i in range(tops):
            a = -20 + i * (40 / max(1, tops - 1)) if tops > 1 else 0
            with At(s, 0, -26, 1.0, a):
                d = "M0 0 C-8 -8 -8 -20 0 -26 C8 -20 8 -8 0 0 Z"
                s.path(d, fill=P("#5CC44A"))
                s.line([(0, -2), (0, -20)], stroke=dark(P("#5CC44A"), 0.35), sw=s.sw * 0.6)
        d = "M-14 -26 C-6 -32 6 -32 14 -26 C16 -10 6 18 1 34 C0 36 -1 36 -2 34 C-8 18 -16 -10 -14 -26 Z"
        s.shaded(d, P(col), (-10, -26), k=0.86, hl=(-7, -16, 4, 7, -10))
        for yy, w in ((-12, 8), (0, 6), (12, 5)):
            s.line([(-w - 2, yy), (-w + 4, yy + 1)], stroke=dark(P(col), 0.35), sw=s.sw * 0.7)
            s.line([(w - 2, yy + 5), (w + 3, yy + 4)], stroke=dark(P(col), 0.35), sw=s.sw * 0.7)


def draw_carrots(s, P, st):
    if st == 0:
        carrot(s, P, 48, 54, 0.85, 20, tops=2)
    elif st == 1:
        carrot(s, P, 48, 54, 1.05, 25, tops=3)
    elif st == 2:
        carrot(s, P, 36, 56, 0.85, -12)
        carrot(s, P, 60, 56, 0.85, 14)
        carrot(s, P, 48, 52, 0.95, 0)
        s.rect(36, 48, 24, 9, rx=4, fill=P("#6EC6FF"))
    elif st == 3:
        carrot(s, P, 32, 44, 0.78, -10)
        carrot(s, P, 48, 40, 0.82, 0)
        carrot(s, P, 64, 44, 0.78, 12)
        crate = "M14 52 H82 L78 86 H18 Z"
        s.shaded(crate, P("#C98B52"), (18, 52), k=0.9)
        s.line([(16, 64), (80, 64)], stroke=OUTLINE, sw=SW * 0.8)
        s.line([(17, 75), (79, 75)], stroke=OUTLINE, sw=SW * 0.8)
    else:
        shine_halo(s, P, 48, 46, 44, "#FF8C2E")
        carrot(s, P, 48, 54, 1.2, 30, tops=4, col="#FF7A1F")
        bow(s, P, 40, 36, "#9B5DE5")
        sparkles(s, [(14, 60, 7), (80, 20, 6)])


def bow(s, P, x, y, col):
    with At(s, x, y, 1.0):
        s.path("M0 0 C-10 -12 -18 -4 -16 4 C-12 10 -4 6 0 0 Z", fill=P(col))
        s.path("M0 0 C10 -12 18 -4 16 4 C12 10 4 6 0 0 Z", fill=P(col))
        s.path("M0 0 L-6 14 M0 0 L7 13", stroke=OUTLINE, sw=s.sw * 1.6)
        s.path("M0 0 L-6 14 M0 0 L7 13", stroke=P(col), sw=s.sw * 0.5)
        s.circle(0, 0, 4, fill=dark(P(col), 0.1))


# ---------------------------------------------------------------------------------------------------------------
# bread

CRUST = "#E0A050"


def draw_bread(s, P, st):
    if st == 0:
        d = smooth_closed([(20, 64), (22, 44), (48, 32), (74, 44), (76, 64), (48, 70)], 0.9)
        s.shaded(d, P(CRUST), (24, 40), k=0.86, hl=(34, 44, 8, 4, -20))
        for x in (38, 52):
            s.path("M%d 42 C%d 48 %d 54 %d 58" % (x, x + 2, x + 2, x), stroke=dark(P(CRUST), 0.3), sw=SW * 0.8)
    elif st == 1:
        with At(s, 48, 50, 1.0, -28):
            d = "M-40 0 C-40 -14 -24 -18 0 -18 C24 -18 40 -14 40 0 C40 12 24 16 0 16 C-24 16 -40 12 -40 0 Z"
            s.shaded(d, P("#D9913F"), (-30, -12), k=0.88, hl=(-22, -8, 8, 3, 0))
            for x in (-22, -6, 10, 26):
                s.path("M%d -10 C%d -4 %d 4 %d 8" % (x - 4, x, x, x + 2), stroke=P("#FFE2A8"), sw=4)
                s.path("M%d -10 C%d -4 %d 4 %d 8" % (x - 4, x, x, x + 2), stroke=dark(P("#D9913F"), 0.35), sw=1.4)
    elif st == 2:
        d = "M20 40 C14 30 20 18 32 18 C38 12 58 12 64 18 C76 18 82 30 76 40 L74 80 H22 Z"
        s.shaded(d, P("#C98040"), (24, 24), k=0.94)
        d2 = "M26 40 C22 32 26 24 34 24 C40 19 56 19 62 24 C70 24 74 32 70 40 L68 74 H28 Z"
        s.path(d2, fill=P("#FFE2A8"), stroke=None)
        s.rect(34, 38, 26, 16, rx=3, fill=P("#FFE066"), extra='transform="rotate(-8 47 46)"')
        s.highlight(40, 42, 5, 2.5, op=0.7)
        s.line([(34, 62), (40, 62)], stroke=dark(P("#FFE2A8"), 0.2), sw=2)
        s.line([(54, 66), (60, 66)], stroke=dark(P("#FFE2A8"), 0.2), sw=2)
    elif st == 3:
        # croissant
        segs = [(-30, 10, 9, -50), (-16, -2, 13, -25), (0, -6, 15, 0), (16, -2, 13, 25), (30, 10, 9, 50)]
        with At(s, 48, 54, 1.05):
            for (x, y, r, rot) in [segs[0], segs[4], segs[1], segs[3], segs[2]]:
                s.blob(x, y, r * 1.05, r * 1.25, P("#E69A3C"), sw=s.sw, hl_op=0.4)
                s.ellipse(x, y, r * 0.55, r * 1.1, fill=None, stroke=dark(P("#E69A3C"), 0.35), sw=1.5,
                          extra='transform="rotate(%d %s %s)"' % (rot, f(x), f(y)))
    else:
        shine_halo(s, P, 48, 46, 44, "#FFD23F")
        board(s, P, 48, 76, 84, 14)
        # braided loaf: overlapping knots
        with At(s, 48, 54, 1.0):
            for x in (-26, 26, -13, 13, 0):
                s.blob(x, 0 if x else -4, 15, 15, P("#D98A35"), sw=s.sw)
                s.path("M%d -8 C%d -2 %d 4 %d 9" % (x - 6, x - 2, x + 2, x + 6), stroke=dark(P("#D98A35"), 0.3), sw=1.6)
            for x in (-20, -4, 10, 24):
                s.ellipse(x, -10, 2, 1.2, fill="#FFFFFF", stroke=None)
        sparkles(s, [(14, 22, 7), (82, 24, 6)])


# ---------------------------------------------------------------------------------------------------------------
# cheese

CHEESE = "#FFD23F"


def wedge(s, P, x, y, k=1.0, holes=True):
    with At(s, x, y, k):
        top = "M-32 6 L22 -22 L34 -8 L-32 6 Z"
        side = "M-32 6 L34 -8 L34 22 L-32 30 Z"
        s.shaded(side, P(CHEESE), (-28, 8), k=0.9)
        s.path(top, fill=light(P(CHEESE), 0.35))
        if holes:
            for hx, hy, r in ((-14, 18, 4.5), (6, 10, 3.5), (20, 16, 5), (24, 2, 2.5)):
                s.circle(hx, hy, r, fill=dark(P(CHEESE), 0.3), sw=1.6)


def draw_cheese(s, P, st):
    if st == 0:
        wedge(s, P, 48, 56, 0.8, holes=False)
    elif st == 1:
        wedge(s, P, 48, 52, 1.15)
    elif st == 2:
        # wheel with a cut
        with At(s, 48, 54, 1.0):
            s.ellipse(0, 12, 38, 16, fill=dark(P("#F2B729"), 0.15))
            s.rect(-38, -8, 76, 20, fill=dark(P("#F2B729"), 0.05), stroke=None)
            s.line([(-38, -8), (-38, 12)])
            s.line([(38, -8), (38, 12)])
            s.ellipse(0, -8, 38, 16, fill=P(CHEESE))
            s.path("M0 -8 L24 -20 L36 -12 Z", fill=dark(P(CHEESE), 0.25), sw=2)
            s.highlight(-16, -12, 10, 4, op=0.6)
            for hx, hy, r in ((-22, 4, 3.5), (-6, 8, 4), (14, 4, 3), (-14, -4, 2.5)):
                s.circle(hx, hy, r, fill=dark(P(CHEESE), 0.3), sw=1.5)
    elif st == 3:
        board(s, P, 48, 74, 84, 14)
        wedge(s, P, 42, 52, 0.9)
        for (gx, gy) in ((70, 60), (78, 52), (64, 50), (74, 44)):
            s.ball(gx, gy, 6, P("#9BD84A"), sw=2.4)
    else:
        shine_halo(s, P, 48, 46, 44, "#FFD23F")
        with At(s, 48, 64, 1.0):
            s.ellipse(0, 12, 40, 13, fill=dark(P("#F2B729"), 0.15))
            s.rect(-40, -2, 80, 14, fill=dark(P("#F2B729"), 0.05), stroke=None)
            s.line([(-40, -2), (-40, 12)])
            s.line([(40, -2), (40, 12)])
            s.ellipse(0, -2, 40, 13, fill=P(CHEESE))
        wedge(s, P, 46, 40, 0.72)
        s.line([(64, 36), (64, 10)], sw=SW * 0.9)
        s.path("M64 10 L80 15 L64 21 Z", fill=P("#FF6B6B"))
        sparkles(s, [(14, 24, 7)])


# ---------------------------------------------------------------------------------------------------------------
# drumsticks

def drumstick(s, P, x, y, k=1.0, rot=0, col="#C9742F"):
    with At(s, x, y, k, rot):
        # bone
        s.path("M10 10 L24 24", stroke=OUTLINE, sw=s.sw * 3.4)
        s.path("M10 10 L24 24", stroke=P("#FFF4E0"), sw=s.sw * 1.6)
        s.ball(22, 30, 6, P("#FFF4E0"), sw=s.sw, hl=False)
        s.ball(30, 22, 6, P("#FFF4E0"), sw=s.sw, hl=False)
        s.path("M10 10 L24 24", stroke=P("#FFF4E0"), sw=s.sw * 1.6)
        d = smooth_closed([(-26, -20), (-6, -30), (12, -18), (16, 4), (6, 16), (-14, 10), (-28, -2)], 0.9)
        s.shaded(d, P(col), (-22, -20), k=0.86, hl=(-14, -18, 7, 4, -30))


def draw_drumsticks(s, P, st):
    if st == 0:
        drumstick(s, P, 44, 46, 0.9)
    elif st == 1:
        drumstick(s, P, 44, 44, 1.15, col="#B8602A")
        for (x, y) in ((30, 34), (40, 30), (34, 44)):
            s.ellipse(x, y, 1.8, 1.2, fill="#FFFFFF", stroke=None, opacity=0.8)
    elif st == 2:
        drumstick(s, P, 38, 44, 0.9, 10)
        drumstick(s, P, 60, 42, 0.9, 80)
    elif st == 3:
        plate(s, P, 48, 70, 44)
        drumstick(s, P, 30, 50, 0.7, 30)
        drumstick(s, P, 66, 50, 0.7, 60)
        drumstick(s, P, 46, 44, 0.78, 45)
        leaf(s, P, 20, 66, 14, -10)
    else:
        shine_halo(s, P, 48, 44, 44, "#FF8C2E")
        plate(s, P, 48, 72, 44)
        # whole roast
        d = smooth_closed([(18, 60), (20, 40), (40, 28), (62, 30), (78, 44), (78, 62), (48, 68)], 0.9)
        s.shaded(d, P("#C9742F"), (26, 36), k=0.88, hl=(34, 38, 10, 5, -20))
        s.path("M32 52 C40 46 54 44 62 50", stroke=dark(P("#C9742F"), 0.35), sw=2)
        for bx, by in ((20, 42), (76, 40)):
            s.ball(bx - 4, by - 8, 5, P("#FFF4E0"), sw=2.5, hl=False)
        leaf(s, P, 58, 72, 14, -10)
        leaf(s, P, 26, 72, 12, 200)
        s.circle(44, 72, 4, fill=P("#FF4F5E"), sw=2)
        sparkles(s, [(14, 18, 7), (84, 20, 6)])


# ---------------------------------------------------------------------------------------------------------------
# cakes

def cake_layer(s, P, cx, top, w, h, col, icing):
    s.rect(cx - w / 2, top, w, h, rx=6, fill=dark(P(col), 0.18))
    s.rect(cx - w / 2 + 2, top + 1.5, w - 6, h - 6, rx=5, fill=P(col), stroke=None)
    s.rect(cx - w / 2, top, w, h, rx=6, fill=None)
    n = 5
    d = "M%s %s" % (f(cx - w / 2 + 2), f(top + 2))
    for i in range(n):
        x0 = cx - w / 2 + 2 + (w - 4) * i / n
        x1 = cx - w / 2 + 2 + (w - 4) * (i + 1) / n
        d += " C%s %s %s %s %s %s" % (f(x0), f(top + h * 0.45 + (i % 2) * 3), f(x1), f(top + h * 0.45 + (i % 2) * 3), f(x1), f(top + 6))
    d += " L%s %s Q%s %s %s %s Z" % (f(cx + w / 2 - 2), f(top + 2), f(cx), f(top - 2), f(cx - w / 2 + 2), f(top + 2))
    s.path(d, fill=P(icing), sw=2.4)
    s.highlight(cx - w / 2 + 9, top + 4, 5, 2, rot=0, op=0.7)


def cherry_top(s, P, x, y, r=6):
    s.path("M%s %s C%s %s %s %s %s %s" % (f(x), f(y - r), f(x + 2), f(y - r - 6), f(x + 5), f(y - r - 9), f(x + 8), f(y - r - 10)),
           stroke=OUTLINE, sw=2.4)
    s.ball(x, y, r, P("#FF4F5E"), sw=2.6)


def draw_cakes(s, P, st):
    if st == 0:
        # cupcake
        s.path("M28 54 L68 54 L62 82 H34 Z", fill=P("#6EC6FF"))
        for x in (38, 48, 58):
            s.line([(x, 56), (x - 1 if x < 48 else x + 1 if x > 48 else x, 80)], stroke=dark(P("#6EC6FF"), 0.3), sw=2)
        d = smooth_closed([(24, 56), (26, 42), (38, 32), (48, 22), (60, 32), (70, 42), (72, 56)], 0.8)
        s.shaded(d, P("#FFB0C8"), (30, 34), k=0.88, hl=(38, 36, 6, 3, -30))
        cherry_top(s, P, 48, 20, 6)
    elif st == 1:
        # slice
        s.path("M16 60 L70 40 L82 52 L82 78 L16 82 Z", fill=P("#FFE2A8"))
        s.path("M16 60 L82 52 L82 78 L16 82 Z", fill=P("#FFE2A8"))
        s.path("M16 68 L82 62 L82 66 L16 73 Z", fill=P("#FF6B8E"), sw=2)
        s.path("M16 60 L70 40 L82 52 Z", fill=P("#FFF4F8"))
        s.path("M16 60 L82 52", stroke=OUTLINE, sw=SW)
        cherry_top(s, P, 64, 44, 6)
    elif st == 2:
        plate(s, P, 48, 80, 40, 10)
        cake_layer(s, P, 48, 44, 60, 36, "#C98040", "#FFF4F8")
        for x in (30, 48, 66):
            cherry_top(s, P, x, 42, 5)
    elif st == 3:
        plate(s, P, 48, 82, 42, 10)
        cake_layer(s, P, 48, 54, 66, 28, "#FFB0C8", "#FFFFFF")
        cake_layer(s, P, 48, 28, 44, 28, "#FFB0C8", "#FFFFFF")
        cherry_top(s, P, 48, 26, 6)
    else:
        shine_halo(s, P, 48, 44, 44, "#FF6B6B")
        plate(s, P, 48, 86, 44, 8)
        cake_layer(s, P, 48, 62, 72, 22, "#9B5DE5", "#FFF4F8")
        cake_layer(s, P, 48, 42, 54, 22, "#9B5DE5", "#FFF4F8")
        cake_layer(s, P, 48, 24, 36, 20, "#9B5DE5", "#FFF4F8")
        for x in (40, 56):
            s.rect(x - 2.5, 10, 5, 14, rx=2, fill=P("#6EC6FF"), sw=2)
            s.path("M%s 10 C%s 6 %s 3 %s 1 C%s 4 %s 7 %s 10 Z" % (f(x), f(x - 3), f(x - 1), f(x), f(x + 2), f(x + 3), f(x)),
                   fill=P("#FFD23F"), sw=1.8)
        sparkles(s, [(12, 40, 7), (86, 30, 6)])


# ---------------------------------------------------------------------------------------------------------------
# candy

def sweet(s, P, x, y, k=1.0, rot=0, col="#FFD23F", stripe="#FF6B6B"):
    with At(s, x, y, k, rot):
        s.path("M-18 0 L-34 -12 L-30 0 L-34 12 Z", fill=dark(P(col), 0.1))
        s.path("M18 0 L34 -12 L30 0 L34 12 Z", fill=dark(P(col), 0.1))
        s.ball(0, 0, 19, P(col), sw=s.sw)
        s.path("M-10 -14 C-2 -6 -2 6 -10 14", stroke=P(stripe), sw=4)
        s.path("M4 -17 C12 -8 12 8 4 17", stroke=P(stripe), sw=4)
        s.circle(0, 0, 19, fill=None, sw=s.sw)


def lollipop(s, P, x, y, k=1.0, rot=0, a="#FF6B6B", b="#FFFFFF"):
    with At(s, x, y, k, rot):
        s.rect(-3.5, 16, 7, 38, rx=3.5, fill=P("#FFF4E0"))
        s.circle(0, 0, 24, fill=P(a))
        d = "M0 0"
        for i in range(1, 34):
            t = i / 33.0
            ang = t * 3 * 2 * math.pi
            r = t * 21
            d += " L%s %s" % (f(r * math.cos(ang)), f(r * math.sin(ang)))
        s.path(d, stroke=P(b), sw=5)
        s.highlight(-9, -10, 7, 4, op=0.6)
        s.circle(0, 0, 24, fill=None)


def cane(s, P, x, y, k=1.0, rot=0):
    with At(s, x, y, k, rot):
        d = "M8 36 L8 -14 C8 -30 -18 -30 -18 -14"
        s.path(d, stroke=OUTLINE, sw=14 + s.sw * 2)
        s.path(d, stroke=P("#FFFFFF"), sw=14)
        for yy in (-6, 6, 18, 30):
            s.line([(1, yy + 4), (15, yy - 4)], stroke=P("#FF4F5E"), sw=4.5)
        s.line([(-7, -26), (-3, -34)], stroke=P("#FF4F5E"), sw=4.5)
        s.line([(10, -24), (16, -20)], stroke=P("#FF4F5E"), sw=4.5)
        s.line([(-17, -16), (-25, -12)], stroke=P("#FF4F5E"), sw=4.5)


def draw_candy(s, P, st):
    if st == 0:
        sweet(s, P, 48, 50, 1.0, -15)
    elif st == 1:
        lollipop(s, P, 48, 38, 1.05)
    elif st == 2:
        cane(s, P, 52, 46, 1.05, 10)
        sweet(s, P, 30, 72, 0.55, 20, col="#6EC6FF", stripe="#FFFFFF")
    elif st == 3:
        lollipop(s, P, 36, 40, 0.9, -18, "#9B5DE5", "#FFF4E0")
        lollipop(s, P, 60, 40, 0.9, 18, "#7ED957", "#FFFFFF")
        bow(s, P, 48, 72, "#FF6B6B")
    else:
        shine_halo(s, P, 48, 44, 44, "#9B5DE5")
        lollipop(s, P, 48, 32, 0.9, 0, "#FF6B6B", "#FFF4E0")
        cane(s, P, 24, 56, 0.7, -25)
        sweet(s, P, 66, 68, 0.6, 15, col="#7ED957", stripe="#FFFFFF")
        sweet(s, P, 34, 76, 0.55, -10, col="#6EC6FF", stripe="#FFD23F")
        sparkles(s, [(80, 30, 7), (14, 18, 6)])


# ---------------------------------------------------------------------------------------------------------------
# honey

HONEY = "#FFB627"


def jar(s, P, x, y, k=1.0, label=True, drip=True):
    with At(s, x, y, k):
        body = "M-24 -16 C-30 -10 -30 24 -22 30 C-10 36 10 36 22 30 C30 24 30 -10 24 -16 Z"
        s.shaded(body, P(HONEY), (-20, -14), k=0.9, hl=(-16, -4, 4, 10, 0))
        s.rect(-26, -28, 52, 14, rx=5, fill=P("#E07B39"))
        s.line([(-18, -24), (-18, -18)], stroke=dark(P("#E07B39"), 0.3), sw=2)
        s.line([(-6, -24), (-6, -18)], stroke=dark(P("#E07B39"), 0.3), sw=2)
        s.line([(6, -24), (6, -18)], stroke=dark(P("#E07B39"), 0.3), sw=2)
        s.line([(18, -24), (18, -18)], stroke=dark(P("#E07B39"), 0.3), sw=2)
        if drip:
            s.path("M-22 -14 C-14 -10 -10 -12 -8 -4 C-6 2 -2 2 -2 -6 C0 -12 8 -10 12 -14 Z", fill=P("#FFC94D"), sw=2.2)
        if label:
            s.rect(-14, 4, 28, 16, rx=4, fill=P("#FFF4E0"), sw=2.2)
            hexagon(s, P, 0, 12, 5, "#FFB627", 1.8)


def hexagon(s, P, x, y, r, col, sw=None):
    p = [(x + r * math.cos(math.radians(60 * i)), y + r * math.sin(math.radians(60 * i))) for i in range(6)]
    s.poly(p, fill=P(col), sw=sw)


def comb(s, P, x, y, r):
    for (a, b) in ((0, 0), (1.5, 0.87), (1.5, -0.87), (0, 1.73), (-1.5, 0.87), (-1.5, -0.87), (0, -1.73)):
        hexagon(s, P, x + a * r, y + b * r, r, "#FFC94D", 2.4)
        s.circle(x + a * r, y + b * r, r * 0.4, fill=dark(P("#FFC94D"), 0.2), stroke=None)


def dipper(s, P, x, y, k=1.0, rot=0):
    with At(s, x, y, k, rot):
        s.rect(-3, -44, 6, 34, rx=3, fill=P("#C98B52"))
        s.ellipse(0, -6, 10, 12, fill=P("#C98B52"))
        for yy in (-12, -6, 0):
            s.line([(-9, yy), (9, yy)], stroke=dark(P("#C98B52"), 0.3), sw=2)


def bee(s, P, x, y, k=1.0):
    with At(s, x, y, k):
        s.ellipse(-2, -9, 6, 8, fill="#FFFFFF", opacity=0.9, sw=2)
        s.ellipse(5, -9, 5, 7, fill="#FFFFFF", opacity=0.9, sw=2)
        s.ellipse(0, 0, 11, 8, fill=P("#FFD23F"), sw=2.4)
        s.line([(-3, -7), (-3, 7)], stroke=OUTLINE, sw=3)
        s.line([(4, -7), (4, 7)], stroke=OUTLINE, sw=3)
        s.circle(8, -2, 1.4, fill=OUTLINE, stroke=None)


def draw_honey(s, P, st):
    if st == 0:
        comb(s, P, 48, 50, 11)
    elif st == 1:
        jar(s, P, 48, 54, 0.95, label=False, drip=False)
    elif st == 2:
        jar(s, P, 44, 56, 1.0)
        dipper(s, P, 64, 42, 0.8, 30)
    elif st == 3:
        comb(s, P, 24, 70, 7)
        jar(s, P, 52, 52, 1.05)
        bee(s, P, 78, 22, 1.1)
    else:
        shine_halo(s, P, 48, 46, 44, "#FFD23F")
        plate(s, P, 48, 82, 42, 9)
        jar(s, P, 48, 50, 1.15)
        bee(s, P, 20, 22, 1.0)
        bee(s, P, 80, 36, 0.9)
        sparkles(s, [(82, 72, 6), (14, 58, 5)])


# ---------------------------------------------------------------------------------------------------------------
# star fruit

STARF = "#F5E050"


def star_slice(s, P, x, y, r, rot=0, col=STARF):
    d = rounded_star_path(x, y, r, r * 0.58, 5, -90 + rot, 0.22)
    s.shaded(d, P(col), (x - r * 0.5, y - r * 0.6), k=0.86, hl=(x - r * 0.3, y - r * 0.35, r * 0.2, r * 0.1, -30))
    p = star_points(x, y, r * 0.6, r * 0.2, 5, -90 + rot)
    s.poly(p, fill=light(P(col), 0.5), stroke=dark(P(col), 0.3), sw=1.5)
    for i in range(5):
        a = math.radians(-90 + rot + 72 * i)
        s.ellipse(x + r * 0.25 * math.cos(a), y + r * 0.25 * math.sin(a), 1.6, 2.2, fill=P("#8B5A2B"), stroke=None,
                  extra='transform="rotate(%s %s %s)"' % (f(-90 + rot + 72 * i + 90), f(x + r * 0.25 * math.cos(a)), f(y + r * 0.25 * math.sin(a))))


def whole_starfruit(s, P, x, y, k=1.0, rot=0):
    """Side view of a carambola: a plump ribbed body ending in a star-shaped cut face."""
    with At(s, x, y, k, rot):
        d = "M-34 -4 C-32 -22 18 -26 26 -14 L26 14 C18 26 -32 22 -34 4 Z"
        s.shaded(d, P(STARF), (-26, -14), k=0.88, hl=(-16, -10, 10, 3, 0))
        for yy in (-9, 0, 9):
            s.path("M-32 %s C-18 %s 12 %s 26 %s" % (f(yy * 0.4), f(yy * 1.4), f(yy * 1.5), f(yy * 1.3)),
                   stroke=dark(P(STARF), 0.3), sw=2)
        s.path("M-34 0 C-38 -2 -40 -4 -42 -8", stroke=OUTLINE, sw=s.sw * 1.4)
        star_slice(s, P, 28, 0, 17, 18)


def draw_starfruit(s, P, st):
    if st == 0:
        star_slice(s, P, 48, 50, 30, 0)
    elif st == 1:
        star_slice(s, P, 36, 58, 24, -12)
        star_slice(s, P, 60, 40, 26, 10)
    elif st == 2:
        whole_starfruit(s, P, 44, 50, 1.05, -15)
        leaf(s, P, 70, 28, 18, -60)
    elif st == 3:
        plate(s, P, 48, 72, 44)
        whole_starfruit(s, P, 42, 50, 0.82, -8)
        star_slice(s, P, 70, 62, 15, 10)
        star_slice(s, P, 24, 66, 13, -8)
    else:
        shine_halo(s, P, 48, 48, 46, "#FFD23F")
        star_slice(s, P, 48, 50, 36, 0, "#FFE14D")
        sparkles(s, [(14, 18, 7), (84, 24, 7), (82, 80, 5), (14, 78, 5)])


DRAW = {"berries": draw_berries, "apples": draw_apples, "carrots": draw_carrots, "bread": draw_bread,
        "cheese": draw_cheese, "drumsticks": draw_drumsticks, "cakes": draw_cakes, "candy": draw_candy,
        "honey": draw_honey, "starfruit": draw_starfruit}


def level_info(level):
    t, st = (level - 1) // 5, (level - 1) % 5
    return KINDS[t % len(KINDS)], VARIANTS[min(t // len(KINDS), len(VARIANTS) - 1)], st


def make_food(level):
    kind, variant, st = level_info(level)
    s = Svg(SIZE, SIZE, sw=SW)
    P = Paint(variant)
    s.shadow(48, 88, 30, 5, op=0.18)
    if variant == "golden":
        for i, t in enumerate((1.0, 0.8)):
            s.circle(48, 48, 46 * t, fill="#FFE97A", stroke=None, opacity=0.25 + 0.1 * i)
    elif variant == "rainbow":
        for i, c in enumerate(("#FF6B6B", "#FFD23F", "#7ED957", "#6EC6FF", "#9B5DE5")):
            s.circle(48, 48, 46 - i * 4, fill=None, stroke=c, sw=4, opacity=0.55)
    DRAW[kind](s, P, st)
    if variant != "plain":
        sparkles(s, [(84, 84, 5), (12, 86, 4)])
    return s
