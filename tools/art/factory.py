# The factory popup's art: its frame, the level medal, the plates under the two foods and the arrow
# between them, the pieces bar with its three fills, and the upgrade button's three faces.
import math

from svgkit import OUTLINE, Svg, dark, light, f, rounded_star_path

CREAM = "#FFF4E0"
PEACH = "#FFB085"
SUN = "#FFD23F"
GOLD_DEEP = "#E89B1A"
GRASS = "#7ED957"
GRASS_DEEP = "#4FAE3A"
SKY = "#6EC6FF"
OCEAN = "#2D7DD2"
CORAL = "#FF6B6B"
GREY = "#C9C3D2"
GREY_DEEP = "#8F869E"

FRAME_W, FRAME_H = 600, 820
BAR_W, BAR_H = 380, 52
BUTTON_W, BUTTON_H = 300, 112


def frame():
    """The popup's panel: a cream face in a peach trim held by four bolts, a sunken strip for the two foods."""
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h, sw=6)
    s.rect(10, 22, w - 16, h - 26, rx=48, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=PEACH, sw=6)
    s.rect(6, h - 60, w - 12, 46, rx=24, fill=dark(PEACH, 0.15), stroke=None)
    s.rect(22, 22, w - 44, h - 52, rx=38, fill=CREAM, stroke=dark(PEACH, 0.25), sw=4)
    # A sunken strip behind the two foods, so the row reads as one exchange.
    s.rect(44, 312, w - 88, 256, rx=30, fill=dark(CREAM, 0.05), stroke=dark(CREAM, 0.15), sw=3)
    for x, y in ((30, 30), (w - 30, 30), (30, h - 44), (w - 30, h - 44)):
        s.circle(x, y, 10, fill="#B8AFC4", sw=3)
        s.line([(x - 5, y - 5), (x + 5, y + 5)], stroke=GREY_DEEP, sw=2.5)
    s.highlight(96, 40, 52, 8, rot=0, op=0.5)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=None, sw=6)
    return s


def medal():
    """A gold rosette on two ribbon tails: the factory level is written on its smooth middle."""
    s = Svg(160, 160, sw=4.5)
    cx, cy = 80, 74
    # Ribbon tails behind the rosette, notched at their ends.
    for side, col in ((-1, CORAL), (1, OCEAN)):
        x0 = cx + side * 16
        d = "M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(x0 - 14), f(cy + 16), f(x0 + 14), f(cy + 16), f(x0 + side * 14 + 12), f(cy + 78),
            f(x0 + side * 14), f(cy + 66), f(x0 + side * 14 - 12), f(cy + 78))
        s.shaded(d, col, (x0 - 10, cy + 20), k=0.9)
    # Scalloped rim: sixteen round bumps around the disc.
    n, rr = 16, 58
    pts = []
    for i in range(n * 2):
        a = math.radians(i * 180.0 / n - 90)
        r = rr if i % 2 == 0 else rr - 7
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    s.shaded(d, SUN, (cx - 30, cy - 30), k=0.92, shade=GOLD_DEEP)
    s.circle(cx, cy, 44, fill=GOLD_DEEP, sw=4)
    s.circle(cx - 1, cy - 2, 39, fill=light(SUN, 0.12), stroke=None)
    s.circle(cx, cy, 36, fill=None, stroke=dark(SUN, 0.2), sw=2.5)
    # Two small stars on the rim, so it reads as an award and not a coin.
    for dx in (-30, 30):
        s.path(rounded_star_path(cx + dx, cy + 34, 8, 3.6, 5, -90, 0.15), fill="#FFFFFF", sw=2.5)
    s.highlight(cx - 22, cy - 26, 12, 6, op=0.6)
    s.circle(cx, cy, 44, fill=None, sw=4)
    return s


def plate():
    """The plate under a food: a round dish with a sky rim."""
    s = Svg(176, 176, sw=4.5)
    s.ellipse(88, 150, 66, 12, fill=OUTLINE, stroke=None, opacity=0.18)
    s.circle(88, 86, 76, fill=dark(SKY, 0.1), sw=4.5)
    s.circle(86, 82, 70, fill=light(SKY, 0.3), stroke=None)
    s.circle(88, 86, 54, fill=CREAM, stroke=dark(SKY, 0.2), sw=3)
    s.circle(88, 90, 46, fill=dark(CREAM, 0.05), stroke=None)
    s.highlight(56, 44, 18, 7, op=0.55)
    s.circle(88, 86, 76, fill=None, sw=4.5)
    return s


def arrow():
    """A chunky green arrow from the current food to the next one."""
    s = Svg(96, 72, sw=4.5)
    d = "M8 26 L50 26 L50 8 L88 36 L50 64 L50 46 L8 46 Z"
    s.path(d, fill=OUTLINE, stroke=None, opacity=0.18, extra='transform="translate(0 5)"')
    s.shaded(d, GRASS, (14, 28), k=0.9, shade=GRASS_DEEP, hl=(26, 31, 12, 3, 0))
    return s


def slider_bg():
    """The trough of the pieces bar: dark, with an inner shadow line along its top."""
    w, h = BAR_W, BAR_H
    s = Svg(w, h, sw=4)
    r = (h - 6) / 2
    s.rect(3, 3, w - 6, h - 6, rx=r, fill="#5C5070", sw=4)
    s.rect(12, 10, w - 24, 7, rx=3.5, fill=OUTLINE, stroke=None, opacity=0.3)
    return s


FILLS = {"fillNormal": (SKY, OCEAN), "fillMax": (GRASS, GRASS_DEEP), "fillMaxLevel": (SUN, GOLD_DEEP)}


def slider_fill(name):
    """One fill of the pieces bar: blue while short of pieces, green once the upgrade is paid, gold at the top."""
    top, deep = FILLS[name]
    w, h = BAR_W, BAR_H
    s = Svg(w, h, sw=4)
    r = (h - 6) / 2
    s.rect(3, 3, w - 6, h - 6, rx=r, fill=deep, sw=4)
    s.rect(8, 6, w - 16, (h - 12) * 0.58, rx=(h - 12) * 0.29, fill=top, stroke=None)
    s.rect(18, 9, w * 0.4, 5, rx=2.5, fill="#FFFFFF", stroke=None, opacity=0.5)
    if name == "fillMaxLevel":
        for x in range(40, w - 20, 60):
            s.path(rounded_star_path(x, h / 2 + 2, 9, 4, 5, -90, 0.15), fill="#FFF3A0", stroke=dark(SUN, 0.3),
                   sw=2)
    elif name == "fillMax":
        # Forward chevrons: the upgrade is ready to go.
        for x in range(44, w - 20, 56):
            s.path("M%s %s L%s %s L%s %s" % (f(x), f(h / 2 - 8), f(x + 9), f(h / 2 + 1), f(x), f(h / 2 + 10)),
                   stroke="#FFFFFF", sw=4, opacity=0.6)
    s.rect(3, 3, w - 6, h - 6, rx=r, fill=None, sw=4)
    return s


BUTTONS = {"btnUpgradeOn": (GRASS, GRASS_DEEP), "btnUpgradeOff": (GREY, GREY_DEEP), "btnUpgradeMax": (SUN, GOLD_DEEP)}


def upgrade_button(name):
    """The upgrade button: green when the pieces pay for it, grey when they do not, gold with stars at the top."""
    top, bottom = BUTTONS[name]
    w, h = BUTTON_W, BUTTON_H
    s = Svg(w, h, sw=5)
    r = h * 0.38
    s.rect(4, 12, w - 8, h - 14, rx=r, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(4, 4, w - 8, h - 12, rx=r, fill=bottom, sw=5)
    s.rect(10, 8, w - 20, h - 30, rx=r * 0.8, fill=top, stroke=None)
    s.rect(24, 14, w * 0.34, 10, rx=5, fill="#FFFFFF", stroke=None, opacity=0.45)
    if name == "btnUpgradeMax":
        for x in (22, w - 22):
            s.path(rounded_star_path(x, h / 2 - 6, 11, 5, 5, -90, 0.15), fill="#FFFFFF", sw=2.5)
    elif name == "btnUpgradeOn":
        # Small up-chevrons in the corners: this raises the level.
        for x in (24, w - 24):
            s.path("M%s %s L%s %s L%s %s" % (f(x - 8), f(h / 2 - 1), f(x), f(h / 2 - 10), f(x + 8), f(h / 2 - 1)),
                   stroke="#FFFFFF", sw=4.5)
    s.rect(4, 4, w - 8, h - 12, rx=r, fill=None, sw=5)
    return s


def sprites():
    """(path under assets/Sprites, drawing) for every factory sprite."""
    out = [("Factory/frame.svg", frame()), ("Factory/medal.svg", medal()), ("Factory/plate.svg", plate()),
           ("Factory/arrow.svg", arrow()), ("Factory/sliderBg.svg", slider_bg())]
    for name in FILLS:
        out.append(("Factory/%s.svg" % name, slider_fill(name)))
    for name in BUTTONS:
        out.append(("Factory/%s.svg" % name, upgrade_button(name)))
    return out
