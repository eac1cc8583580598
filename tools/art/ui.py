# Interface pieces: panels, popup frame, ribbon, buttons, badge, card, switches, bars and the icon set.
# Icon shapes are drawn around (0, 0) within about +-40 so the board's eating spots can reuse them.
import math

from svgkit import (OUTLINE, Svg, At, dark, light, mix, f, smooth_closed, circle_path, rrect_path, rounded_star_path,
                    star_points)

CREAM = "#FFF4E0"


# ---------------------------------------------------------------------------------------------------------------
# icon shapes (local frame)

def heart(s, col="#FF6B6B"):
    d = "M0 34 C-16 22 -38 6 -38 -12 C-38 -28 -24 -36 -14 -36 C-6 -36 -2 -32 0 -26 C2 -32 6 -36 14 -36 C24 -36 38 -28 38 -12 C38 6 16 22 0 34 Z"
    s.shaded(d, col, (-30, -30), k=0.86, hl=(-20, -18, 8, 5, -35))


def sword(s):
    with At(s, 0, 0, 1.0, 45):
        blade = "M-7 14 L-7 -30 L0 -42 L7 -30 L7 14 Z"
        s.shaded(blade, "#DDE6F2", (-7, -30), k=0.9, shade="#A9B6C9")
        s.line([(0, -34), (0, 10)], stroke="#FFFFFF", sw=2.5, opacity=0.9)
        s.rect(-20, 12, 40, 10, rx=5, fill="#FFD23F")
        s.rect(-5, 22, 10, 16, rx=3, fill="#A8743F")
        s.circle(0, 42, 6, fill="#FFD23F")


def shield(s, col="#2D7DD2"):
    d = "M0 -38 C12 -30 24 -28 34 -28 C34 6 24 26 0 38 C-24 26 -34 6 -34 -28 C-24 -28 -12 -30 0 -38 Z"
    s.shaded(d, col, (-28, -26), k=0.86, hl=(-18, -16, 6, 10, 0))
    d2 = "M0 -26 C8 -21 16 -19 22 -19 C22 2 16 16 0 25 C-16 16 -22 2 -22 -19 C-16 -19 -8 -21 0 -26 Z"
    s.path(d2, fill=None, stroke=light(col, 0.5), sw=3)
    s.path(rounded_star_path(0, 0, 12, 5.5, 5, -90, 0.15), fill="#FFD23F", sw=2.5)


def coin(s):
    s.circle(2, 3, 34, fill=dark("#F2B729", 0.2))
    s.circle(0, 0, 34, fill="#F2B729")
    s.circle(-1, -1, 26, fill="#FFD23F", stroke=dark("#F2B729", 0.2), sw=3)
    s.path(rounded_star_path(0, 0, 14, 6.5, 5, -90, 0.15), fill="#FFF3A0", stroke=dark("#F2B729", 0.35), sw=2.5)
    s.highlight(-14, -16, 8, 4, op=0.7)
    s.circle(0, 0, 34, fill=None)


def food_credit(s):
    """Food credit: an apple on a coin, the currency that buys food."""
    coin(s)
    with At(s, 0, 2, 0.5):
        d = ("M0 -22 C10 -30 32 -28 32 -4 C32 18 16 32 6 30 C2 29 -2 29 -6 30 C-16 32 -32 18 -32 -4 "
             "C-32 -28 -10 -30 0 -22 Z")
        s.shaded(d, "#FF4F5E", (-22, -20), k=0.86, hl=(-16, -10, 8, 5, -40))
        s.path("M0 -20 C0 -28 2 -34 6 -38", sw=s.sw)
        s.path("M4 -30 C10 -40 22 -40 26 -34 C20 -28 10 -28 4 -30 Z", fill="#7ED957", sw=s.sw * 0.8)


def gear(s, col="#B8AFC4"):
    n = 8
    p = []
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4) - math.pi / 8
        r = 36 if (i % 4) in (1, 2) else 26
        p.append((r * math.cos(a), r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in p) + " Z"
    s.shaded(d, col, (-20, -20), k=0.88)
    s.circle(0, 0, 11, fill=dark(col, 0.3))
    s.highlight(-14, -16, 7, 4, op=0.5)


def map_icon(s):
    d = "M-36 -26 L-12 -34 L12 -26 L36 -34 L36 26 L12 34 L-12 26 L-36 34 Z"
    s.shaded(d, "#FFE2A8", (-30, -26), k=0.92)
    s.path("M-12 -34 L-12 26 M12 -26 L12 34", stroke=dark("#FFE2A8", 0.25), sw=2.5)
    s.path("M-26 18 C-18 4 -6 10 0 0 C6 -10 16 -6 20 -14", stroke="#FF6B6B", sw=3.5, extra='stroke-dasharray="5 5"')
    s.path("M18 -22 L28 -12 M28 -22 L18 -12", stroke="#FF4F5E", sw=5)


def scroll(s):
    s.rect(-26, -30, 52, 60, rx=4, fill=CREAM)
    for yy in (-14, -2, 10):
        s.line([(-16, yy), (16, yy)], stroke=dark(CREAM, 0.35), sw=3)
    for yy in (-32, 32):
        s.rect(-34, yy - 7, 68, 14, rx=7, fill="#C98B52")
    s.circle(18, 20, 8, fill="#FF6B6B", sw=2.5)


def factory(s):
    body = "M-36 34 V-6 L-18 -18 V-6 L0 -18 V-6 L18 -18 V34 Z"
    s.rect(20, -36, 14, 70, rx=3, fill="#B8AFC4")
    s.shaded(body, "#FF8C5A", (-32, -10), k=0.92)
    s.rect(20, -36, 14, 70, rx=3, fill=None)
    for x in (-28, -10, 6):
        s.rect(x, 6, 10, 10, rx=2, fill="#FFD23F", sw=2.5)
    s.circle(27, -44, 6, fill="#FFFFFF", stroke=None, opacity=0.8)
    s.circle(34, -52, 8, fill="#FFFFFF", stroke=None, opacity=0.6)


def speaker(s, on):
    d = "M-30 -10 H-16 L2 -28 V28 L-16 10 H-30 Z"
    s.shaded(d, "#6EC6FF", (-28, -10), k=0.9, shade="#2D7DD2")
    if on:
        s.path("M12 -12 C18 -6 18 6 12 12", stroke=OUTLINE, sw=4.5)
        s.path("M20 -22 C32 -10 32 10 20 22", stroke=OUTLINE, sw=4.5)
    else:
        s.path("M12 -12 L32 12 M32 -12 L12 12", stroke="#FF4F5E", sw=6)


def note(s, on):
    s.path("M-12 22 V-22 L26 -30 V14", stroke=OUTLINE, sw=6, extra='fill="none"')
    s.path("M-12 -22 L26 -30 L26 -20 L-12 -12 Z", fill="#9B5DE5")
    s.ellipse(-20, 24, 11, 8, fill="#9B5DE5")
    s.ellipse(18, 16, 11, 8, fill="#9B5DE5")
    s.highlight(-23, 21, 4, 2, op=0.6)
    s.highlight(15, 13, 4, 2, op=0.6)
    if not on:
        s.line([(-32, -32), (32, 32)], stroke=OUTLINE, sw=11)
        s.line([(-32, -32), (32, 32)], stroke="#FF4F5E", sw=5)


def close_x(s):
    d = "M-26 -16 L-16 -26 L0 -10 L16 -26 L26 -16 L10 0 L26 16 L16 26 L0 10 L-16 26 L-26 16 L-10 0 Z"
    s.shaded(d, "#FFFFFF", (-20, -20), k=0.9, shade="#E0D6E6")


def lock(s):
    s.path("M-16 -4 V-16 C-16 -36 16 -36 16 -16 V-4", stroke=OUTLINE, sw=14)
    s.path("M-16 -4 V-16 C-16 -36 16 -36 16 -16 V-4", stroke="#B8AFC4", sw=7)
    d = rrect_path(-26, -6, 52, 40, 8)
    s.shaded(d, "#FFD23F", (-22, -4), k=0.9, shade="#F2B729", hl=(-16, 2, 6, 3, 0))
    s.circle(0, 10, 5, fill=OUTLINE, stroke=None)
    s.rect(-2, 10, 4, 12, rx=2, fill=OUTLINE, stroke=None)


def check(s):
    d = "M-30 0 L-18 -12 L-8 -2 L18 -28 L30 -16 L-8 22 Z"
    s.shaded(d, "#7ED957", (-24, -10), k=0.9, shade="#4FAE3A")


def play(s, col="#FFFFFF"):
    d = "M-10 -16 C-10 -20 -6 -22 -3 -20 L16 -4 C19 -2 19 2 16 4 L-3 20 C-6 22 -10 20 -10 16 Z"
    s.path(d, fill=col)


def pause(s, col="#FFFFFF"):
    """The battle's pause: two rounded bars, drawn to sit on a round HUD button."""
    for x in (-24, 6):
        s.rect(x + 2, -24, 18, 56, rx=7, fill=OUTLINE, stroke=None, opacity=0.2)
        s.shaded(rrect_path(x, -28, 18, 56, 7), col, (x + 4, -24), k=0.86, shade="#DCD3E6")


ICONS = {"coin": coin, "foodCredit": food_credit, "heart": heart, "sword": sword, "shield": shield, "gear": gear,
         "map": map_icon, "quest": scroll, "factory": factory,
         "soundOn": lambda s: speaker(s, True), "soundOff": lambda s: speaker(s, False),
         "musicOn": lambda s: note(s, True), "musicOff": lambda s: note(s, False),
         "close": close_x, "lock": lock, "check": check, "play": play, "pause": pause}


def icon(name):
    s = Svg(96, 96, sw=4)
    with At(s, 48, 48, 1.0):
        ICONS[name](s)
    return s


# ---------------------------------------------------------------------------------------------------------------
# panels and buttons

def panel():
    s = Svg(256, 256, sw=5)
    s.rect(8, 16, 240, 236, rx=36, fill=OUTLINE, stroke=None, opacity=0.18)
    s.rect(6, 10, 244, 238, rx=38, fill=OUTLINE, stroke=None, opacity=0.12)
    s.rect(6, 4, 244, 236, rx=36, fill=dark(CREAM, 0.12), sw=5)
    s.rect(12, 8, 232, 222, rx=32, fill=CREAM, stroke=None)
    s.rect(6, 4, 244, 236, rx=36, fill=None, sw=5)
    return s


def popup_frame(w=600, h=800):
    s = Svg(w, h, sw=6)
    s.rect(10, 22, w - 16, h - 26, rx=48, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill="#FFD9A0", sw=6)
    s.rect(20, 20, w - 40, h - 48, rx=38, fill=CREAM, stroke=dark("#FFD9A0", 0.15), sw=4)
    s.rect(40, 120, w - 80, h - 190, rx=26, fill=dark(CREAM, 0.05), stroke=dark(CREAM, 0.15), sw=3)
    s.highlight(90, 40, 50, 8, rot=0, op=0.5)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=None, sw=6)
    return s


def ribbon():
    s = Svg(480, 120, sw=5)
    col = "#FF6B6B"
    for side in (-1, 1):
        x = 240 + side * 200
        tail = "M%s 40 L%s 40 L%s 66 L%s 92 L%s 92 Z" % (f(x - side * 30), f(x + side * 34), f(x + side * 20), f(x + side * 34), f(x - side * 30))
        s.path(tail, fill=dark(col, 0.25))
    s.path("M44 24 C160 8 320 8 436 24 L436 84 C320 68 160 68 44 84 Z", fill=OUTLINE, stroke=None, opacity=0.2,
           extra='transform="translate(0 6)"')
    band = "M44 20 C160 4 320 4 436 20 L436 80 C320 64 160 64 44 80 Z"
    s.shaded(band, col, (60, 20), k=0.92)
    s.path("M60 30 C170 16 310 16 420 30", stroke=light(col, 0.45), sw=4)
    return s


BTN = {"btnGreen": ("#7ED957", "#4FAE3A"), "btnBlue": ("#6EC6FF", "#2D7DD2"), "btnYellow": ("#FFD23F", "#E89B1A"),
       "btnGrey": ("#C9C3D2", "#8F869E"), "btnRed": ("#FF6B6B", "#D94450")}


def button(name, w=240, h=104, ads=False):
    top, bottom = BTN["btnYellow" if ads else name]
    s = Svg(w, h, sw=5)
    r = h * 0.38
    s.rect(4, 12, w - 8, h - 14, rx=r, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(4, 4, w - 8, h - 12, rx=r, fill=bottom, sw=5)
    s.rect(10, 8, w - 20, h - 30, rx=r * 0.8, fill=top, stroke=None)
    s.rect(22, 14, w * 0.35, 10, rx=5, fill="#FFFFFF", stroke=None, opacity=0.45)
    s.rect(4, 4, w - 8, h - 12, rx=r, fill=None, sw=5)
    if ads:
        s.circle(48, h / 2 - 5, 24, fill="#FF6B6B", sw=4)
        with At(s, 50, h / 2 - 5, 0.8):
            play(s)
    return s


def round_button(col="#6EC6FF", deep="#2D7DD2"):
    s = Svg(104, 104, sw=5)
    s.circle(52, 58, 46, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(52, 52, 46, fill=deep, sw=5)
    s.circle(52, 48, 39, fill=col, stroke=None)
    s.highlight(34, 30, 12, 6, op=0.5)
    s.circle(52, 52, 46, fill=None, sw=5)
    return s


def badge():
    s = Svg(48, 48, sw=3.5)
    s.circle(24, 26, 20, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(24, 24, 20, fill="#E8454F", sw=3.5)
    s.circle(22, 22, 15, fill="#FF6B6B", stroke=None)
    s.highlight(17, 15, 5, 3, op=0.6)
    s.circle(24, 24, 20, fill=None, sw=3.5)
    return s


def card():
    s = Svg(200, 240, sw=5)
    s.rect(8, 14, 186, 222, rx=30, fill=OUTLINE, stroke=None, opacity=0.18)
    s.rect(6, 6, 188, 224, rx=30, fill="#FFD9A0", sw=5)
    s.rect(16, 16, 168, 204, rx=22, fill=CREAM, stroke=None)
    s.ellipse(100, 176, 64, 14, fill=dark(CREAM, 0.12), stroke=None)
    s.rect(6, 6, 188, 224, rx=30, fill=None, sw=5)
    return s


def text_glow():
    # White, so the game tints it (dark behind floating numbers); dense in the middle and fading to nothing
    # at the edge, so stretched to a label's size it has no hard rim. The rasteriser has no blur, hence
    # a radial gradient; it draws gradients round whatever the box, so the file is square and the game
    # stretches it into an ellipse.
    s = Svg(128, 128)
    g = s.radial([(0, "#FFFFFF", 1), (0.5, "#FFFFFF", 0.97), (0.72, "#FFFFFF", 0.7), (0.88, "#FFFFFF", 0.26),
                  (1, "#FFFFFF", 0)])
    s.circle(64, 64, 64, fill=g, stroke=None)
    return s


def card_glow():
    s = Svg(260, 300, sw=4)
    for i, (pad, op) in enumerate(((0, 0.18), (10, 0.3), (18, 0.45))):
        s.rect(4 + pad, 4 + pad, 252 - 2 * pad, 292 - 2 * pad, rx=44 - pad, fill="#FFE97A", stroke=None, opacity=op)
    s.rect(26, 26, 208, 248, rx=32, fill=None, stroke="#FFD23F", sw=8)
    s.rect(26, 26, 208, 248, rx=32, fill=None, stroke="#FFFFFF", sw=2.5, opacity=0.9)
    return s


def toggle(on):
    s = Svg(144, 76, sw=5)
    col = "#7ED957" if on else "#C9C3D2"
    s.rect(4, 10, 136, 62, rx=31, fill=OUTLINE, stroke=None, opacity=0.18)
    s.rect(4, 4, 136, 62, rx=31, fill=dark(col, 0.2), sw=5)
    s.rect(10, 8, 124, 46, rx=23, fill=col, stroke=None)
    x = 104 if on else 40
    s.circle(x, 35, 24, fill="#FFFFFF")
    s.highlight(x - 8, 27, 7, 4, op=0.8)
    if on:
        with At(s, 44, 35, 0.45):
            check(s)
    else:
        s.line([(96, 27), (112, 43)], stroke=dark(col, 0.4), sw=5)
        s.line([(112, 27), (96, 43)], stroke=dark(col, 0.4), sw=5)
    return s


def spinner():
    s = Svg(96, 96, sw=3)
    for i in range(10):
        a = math.radians(i * 36 - 90)
        x, y = 48 + 34 * math.cos(a), 48 + 34 * math.sin(a)
        s.circle(x, y, 4 + i * 0.55, fill=mix("#FFFFFF", "#FFD23F", i / 9.0), sw=2.5, opacity=0.35 + 0.065 * i)
    return s


def bar(fill_col=None, w=240, h=36):
    s = Svg(w, h, sw=4)
    if fill_col is None:
        s.rect(3, 3, w - 6, h - 6, rx=(h - 6) / 2, fill="#5C5070", sw=4)
        s.rect(9, 9, w - 18, 6, rx=3, fill=OUTLINE, stroke=None, opacity=0.3)
    else:
        s.rect(3, 3, w - 6, h - 6, rx=(h - 6) / 2, fill=dark(fill_col, 0.15), sw=4)
        s.rect(8, 6, w - 16, (h - 12) * 0.55, rx=(h - 12) * 0.27, fill=light(fill_col, 0.1), stroke=None)
        s.rect(14, 8, w * 0.4, 4, rx=2, fill="#FFFFFF", stroke=None, opacity=0.5)
        s.rect(3, 3, w - 6, h - 6, rx=(h - 6) / 2, fill=None, sw=4)
    return s


def chest(opened):
    s = Svg(192, 192, sw=5)
    wood, band = "#C98B52", "#FFD23F"
    s.ellipse(96, 172, 78, 14, fill=OUTLINE, stroke=None, opacity=0.2)
    if opened:
        # lid tipped back, glow from inside
        s.path("M34 70 L40 26 C70 14 122 14 152 26 L158 70 Z", fill=dark(wood, 0.15))
        s.path("M86 22 L106 22 L108 70 L84 70 Z", fill=band, sw=4)
        s.circle(96, 86, 64, fill="#FFF3A0", stroke=None, opacity=0.45)
        s.ellipse(96, 88, 64, 14, fill="#FFE97A", sw=4)
        for (x, y) in ((70, 80), (96, 74), (122, 80), (84, 88), (110, 88)):
            s.circle(x, y, 9, fill="#FFD23F", sw=3)
        s.sparkle(60, 46, 12, sw=2.5)
        s.sparkle(138, 40, 9, sw=2.5)
    body = "M26 90 H166 V158 C166 164 162 168 156 168 H36 C30 168 26 164 26 158 Z"
    s.shaded(body, wood, (30, 92), k=0.94, hl=(48, 104, 10, 4, 0))
    s.rect(26, 90, 140, 16, fill=dark(wood, 0.2), sw=4)
    for x in (44, 148):
        s.rect(x - 8, 90, 16, 78, fill=band, sw=4)
    if not opened:
        lid = "M22 92 V64 C22 36 56 24 96 24 C136 24 170 36 170 64 V92 Z"
        s.shaded(lid, wood, (30, 40), k=0.94, hl=(52, 50, 14, 6, -15))
        for x in (44, 148):
            s.path("M%s %s V92 H%s V%s" % (f(x - 8), f(40 if x < 96 else 40), f(x + 8), f(38)), fill=band, sw=4)
        s.line([(22, 92), (170, 92)], sw=5)
    s.rect(82, 96, 28, 32, rx=6, fill=band, sw=4)
    s.circle(96, 108, 4, fill=OUTLINE, stroke=None)
    return s


def dice(n):
    s = Svg(96, 96, sw=4)
    s.rect(8, 12, 80, 80, rx=18, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(6, 6, 84, 84, rx=18, fill="#E6DCEF", sw=4)
    s.rect(10, 9, 74, 72, rx=15, fill="#FFFFFF", stroke=None)
    s.rect(6, 6, 84, 84, rx=18, fill=None, sw=4)
    c = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
         5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[n]
    for (a, b) in c:
        x, y = 46 + a * 20, 46 + b * 20
        col = "#FF4F5E" if n == 1 else "#2B2D42"
        s.circle(x, y, 11 if n == 1 else 8, fill=col, stroke=None)
        s.circle(x - 2, y - 2.5, 2.5 if n == 1 else 2, fill="#FFFFFF", stroke=None, opacity=0.6)
    return s
