# The ad-reward popups' art (food shop, automatic merge): their frames and title ribbon, the offer strip,
# the balance pill, the two illustrations, the timer bar with its stopwatch, the ad button's available and
# unavailable faces, the free-start button and the loading spinner that turns over the play disc.
import math

from svgkit import OUTLINE, Svg, At, dark, light, mix, f, rounded_star_path
import ui

CREAM = "#FFF4E0"
SUN = "#FFD23F"
GRASS = "#7ED957"
SKY = "#6EC6FF"
OCEAN = "#2D7DD2"
CORAL = "#FF6B6B"
GRAPE = "#9B5DE5"
NIGHT = "#2B2D42"
GREY = "#C9C3D2"

# The ad buttons: the play disc's centre, in the button's pixels (the layout puts the spinner there).
BTN_W, BTN_H = 280, 112
DISC_X, DISC_Y, DISC_R = 56, 52, 30


def frame(w, h, rim, accent):
    """Cream popup panel with a coloured rim, a sunken face and a few confetti dots of the accent."""
    s = Svg(w, h, sw=6)
    s.rect(10, 22, w - 16, h - 26, rx=48, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=rim, sw=6)
    s.rect(12, 10, w - 24, 18, rx=9, fill=light(rim, 0.35), stroke=None, opacity=0.8)
    s.rect(22, 22, w - 44, h - 52, rx=38, fill=CREAM, stroke=dark(rim, 0.18), sw=4)
    # The lower band where the buttons stand, a shade deeper.
    s.rect(34, h - 205, w - 68, 158, rx=28, fill=dark(CREAM, 0.06), stroke=dark(CREAM, 0.14), sw=3)
    for x, y, r, c in ((70, 110, 7, accent), (w - 80, 130, 6, SKY), (56, h / 2, 5, CORAL), (w - 58, h / 2 + 40, 7, accent),
                       (96, h - 260, 5, GRASS), (w - 110, h - 270, 5, GRAPE)):
        s.circle(x, y, r, fill=c, stroke=None, opacity=0.55)
    s.highlight(100, 40, 56, 8, rot=0, op=0.45)
    s.rect(6, 6, w - 12, h - 20, rx=48, fill=None, sw=6)
    return s


def ribbon():
    """Golden title ribbon: the colour of ads and rewards."""
    s = Svg(420, 106, sw=5)
    col = "#FFB23F"
    for side in (-1, 1):
        x = 210 + side * 172
        tail = "M%s 36 L%s 36 L%s 60 L%s 84 L%s 84 Z" % (f(x - side * 28), f(x + side * 32), f(x + side * 18),
                                                          f(x + side * 32), f(x - side * 28))
        s.path(tail, fill=dark(col, 0.28))
    s.path("M40 22 C140 8 280 8 380 22 L380 76 C280 62 140 62 40 76 Z", fill=OUTLINE, stroke=None, opacity=0.2,
           extra='transform="translate(0 6)"')
    band = "M40 18 C140 4 280 4 380 18 L380 72 C280 58 140 58 40 72 Z"
    s.shaded(band, col, (56, 18), k=0.92)
    s.path("M56 27 C150 15 270 15 364 27", stroke=light(col, 0.5), sw=4)
    return s


def offer_strip():
    s = Svg(500, 76, sw=4)
    s.rect(4, 8, 492, 66, rx=33, fill=OUTLINE, stroke=None, opacity=0.18)
    s.rect(4, 4, 492, 64, rx=32, fill=NIGHT, sw=4)
    s.rect(20, 10, 200, 6, rx=3, fill="#FFFFFF", stroke=None, opacity=0.14)
    return s


def balance_pill():
    s = Svg(300, 88, sw=4)
    s.rect(4, 10, 292, 76, rx=38, fill=OUTLINE, stroke=None, opacity=0.18)
    s.rect(4, 4, 292, 76, rx=38, fill=dark(NIGHT, 0.0), sw=4)
    s.rect(12, 10, 276, 30, rx=15, fill=light(NIGHT, 0.12), stroke=None)
    return s


def _berry_apple(s, x, y, k):
    with At(s, x, y, k):
        d = ("M0 -22 C10 -30 32 -28 32 -4 C32 18 16 32 6 30 C2 29 -2 29 -6 30 C-16 32 -32 18 -32 -4 "
             "C-32 -28 -10 -30 0 -22 Z")
        s.shaded(d, "#FF4F5E", (-22, -20), k=0.86, hl=(-16, -10, 8, 5, -40))
        s.path("M0 -20 C0 -28 2 -34 6 -38", sw=s.sw)
        s.path("M4 -30 C10 -40 22 -40 26 -34 C20 -28 10 -28 4 -30 Z", fill=GRASS, sw=s.sw * 0.8)


def food_pile():
    """A wicker basket brimming with food credits and an apple, sparkles above: more food to buy."""
    s = Svg(260, 210, sw=4)
    s.shadow(130, 192, 100, 14)
    # Coins heaped above the rim, back row first.
    for x, y, k in ((80, 86, 0.62), (130, 74, 0.66), (180, 86, 0.62), (104, 104, 0.6), (158, 104, 0.6)):
        with At(s, x, y, k):
            ui.food_credit(s)
    _berry_apple(s, 204, 70, 0.7)
    # The basket.
    wood = "#C98A4B"
    body = "M30 112 L230 112 L212 188 C210 194 204 198 196 198 L64 198 C56 198 50 194 48 188 Z"
    s.shaded(body, wood, (40, 114), k=0.9, shade=dark(wood, 0.25))
    for y in (134, 158, 180):
        s.path("M%s %s L%s %s" % (f(40 + (y - 112) * 0.2), f(y), f(220 - (y - 112) * 0.2), f(y)),
               stroke=dark(wood, 0.35), sw=3)
    for x in (80, 130, 180):
        s.path("M%s 116 L%s 196" % (f(x), f(x + (x - 130) * 0.1)), stroke=dark(wood, 0.3), sw=3)
    s.rect(22, 104, 216, 22, rx=11, fill=light(wood, 0.15))
    s.rect(34, 108, 90, 6, rx=3, fill="#FFFFFF", stroke=None, opacity=0.4)
    for x, y, r in ((40, 40, 12), (226, 28, 9), (130, 22, 10)):
        s.sparkle(x, y, r, fill="#FFFFFF", sw=2.5)
    return s


def _berry(s, x, y, r, col):
    s.ball(x, y, r, col)
    s.path("M%s %s l4 -10 l6 4" % (f(x - 2), f(y - r + 2)), stroke=OUTLINE, sw=3, fill=None)
    s.path("M%s %s C%s %s %s %s %s %s Z" % (f(x + 1), f(y - r), f(x + 8), f(y - r - 12), f(x + 18), f(y - r - 8),
                                            f(x + 18), f(y - r - 2)), fill=GRASS, sw=2.5)


def auto_merge():
    """Two small berries swept by curved arrows into one big berry: the board merging on its own."""
    s = Svg(240, 200, sw=4)
    s.shadow(120, 184, 96, 12)
    s.circle(120, 108, 74, fill="#FFF3A0", stroke=None, opacity=0.45)
    s.circle(120, 108, 52, fill="#FFFFFF", stroke=None, opacity=0.4)
    # The arrows rise from each small berry and bend in towards the big one, drawn as a thick dark stroke
    # under a lighter one so they read on any background.
    for side in (-1, 1):
        d = "M%s 138 C%s 70 %s 52 %s 64" % (f(120 + side * 86), f(120 + side * 92), f(120 + side * 70),
                                             f(120 + side * 56))
        s.path(d, stroke=OUTLINE, sw=14)
        s.path(d, stroke=SKY, sw=8)
        # The head continues the curve's last direction, towards the big berry.
        ex, ey = 120 + side * 56, 64
        dx, dy = -side * 14, 12
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        tip = (ex + dx * 20, ey + dy * 20)
        back = (ex - dx * 2, ey - dy * 2)
        s.poly([tip, (back[0] - dy * 15, back[1] + dx * 15), (back[0] + dy * 15, back[1] - dx * 15)], fill=SKY,
               sw=3.5)
    _berry(s, 34, 160, 18, GRAPE)
    _berry(s, 206, 160, 18, GRAPE)
    _berry(s, 120, 118, 34, GRAPE)
    with At(s, 120, 126, 0.45):
        s.path(rounded_star_path(0, 0, 26, 12, 5, -90, 0.15), fill=SUN, sw=5)
    for x, y, r in ((62, 40, 10), (186, 34, 12), (120, 18, 8)):
        s.sparkle(x, y, r, fill="#FFFFFF", sw=2.5)
    return s


def stopwatch():
    s = Svg(76, 76, sw=3.5)
    s.rect(31, 4, 14, 10, rx=3, fill=CORAL)
    s.path("M58 16 L66 24", stroke=OUTLINE, sw=7)
    s.path("M58 16 L66 24", stroke=GREY, sw=3)
    s.ball(38, 42, 30, "#FFFFFF", shade=dark("#FFFFFF", 0.12), hl=False)
    s.circle(38, 42, 23, fill=None, stroke=light(SKY, 0.2), sw=3)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 18 if i % 3 == 0 else 20
        s.line([(38 + r0 * math.cos(a), 42 + r0 * math.sin(a)), (38 + 22 * math.cos(a), 42 + 22 * math.sin(a))],
               stroke=OUTLINE, sw=2.5)
    s.line([(38, 42), (38, 26)], stroke=OUTLINE, sw=4)
    s.line([(38, 42), (49, 48)], stroke=CORAL, sw=4)
    s.circle(38, 42, 4, fill=OUTLINE, stroke=None)
    return s


def time_bar(filled):
    """The timer bar: an empty groove, or the sky-blue fill that shrinks as the merge runs out."""
    w, h = 460, 64
    s = Svg(w, h, sw=4)
    if not filled:
        s.rect(3, 7, w - 6, h - 8, rx=(h - 10) / 2, fill=OUTLINE, stroke=None, opacity=0.18)
        s.rect(3, 3, w - 6, h - 10, rx=(h - 10) / 2, fill="#5C5070", sw=4)
        s.rect(14, 10, w - 28, 8, rx=4, fill=OUTLINE, stroke=None, opacity=0.3)
    else:
        s.rect(3, 3, w - 6, h - 10, rx=(h - 10) / 2, fill=OCEAN, sw=4)
        s.rect(9, 7, w - 18, (h - 18) * 0.55, rx=(h - 18) * 0.27, fill=SKY, stroke=None)
        # Diagonal stripes, the classic "time is running" look.
        for x in range(40, w - 20, 36):
            s.path("M%s %s L%s %s" % (f(x), f(h - 12), f(x + 18), f(8)), stroke=light(SKY, 0.35), sw=8,
                   opacity=0.55)
        s.rect(18, 10, w * 0.35, 6, rx=3, fill="#FFFFFF", stroke=None, opacity=0.55)
        s.rect(3, 3, w - 6, h - 10, rx=(h - 10) / 2, fill=None, sw=4)
    return s


def _button_body(s, top, bottom):
    r = BTN_H * 0.38
    s.rect(4, 12, BTN_W - 8, BTN_H - 14, rx=r, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(4, 4, BTN_W - 8, BTN_H - 12, rx=r, fill=bottom, sw=5)
    s.rect(10, 8, BTN_W - 20, BTN_H - 30, rx=r * 0.8, fill=top, stroke=None)
    s.rect(24, 14, BTN_W * 0.35, 10, rx=5, fill="#FFFFFF", stroke=None, opacity=0.45)
    s.rect(4, 4, BTN_W - 8, BTN_H - 12, rx=r, fill=None, sw=5)


def ads_button(on):
    """The ad button: yellow with a red play disc when an ad can be watched, grey with a dim one when not."""
    s = Svg(BTN_W, BTN_H, sw=5)
    if on:
        _button_body(s, SUN, "#E89B1A")
        s.circle(DISC_X, DISC_Y, DISC_R, fill=CORAL, sw=4)
        s.highlight(DISC_X - 10, DISC_Y - 14, 8, 4, op=0.5)
        with At(s, DISC_X + 3, DISC_Y, 0.95):
            ui.play(s)
    else:
        _button_body(s, GREY, "#8F869E")
        s.circle(DISC_X, DISC_Y, DISC_R, fill=dark(GREY, 0.25), sw=4)
        with At(s, DISC_X + 3, DISC_Y, 0.95):
            ui.play(s, col=light(GREY, 0.3))
    return s


def free_button():
    """The free start: green, with a gift-star on each side of its caption."""
    s = Svg(BTN_W, BTN_H, sw=5)
    _button_body(s, GRASS, "#4FAE3A")
    for x in (40, BTN_W - 40):
        s.path(rounded_star_path(x, 50, 18, 8, 5, -90, 0.15), fill=SUN, sw=3.5)
    return s


def spinner():
    """A ring of beads growing brighter towards the head; turned by the game, so it is round and centred."""
    s = Svg(62, 62, sw=2.5)
    s.circle(31, 31, 24, fill=OUTLINE, stroke=None, opacity=0.35)
    for i in range(8):
        a = math.radians(i * 45 - 90)
        x, y = 31 + 17 * math.cos(a), 31 + 17 * math.sin(a)
        s.circle(x, y, 3 + i * 0.5, fill=mix("#FFFFFF", SUN, i / 7.0), sw=2, opacity=0.4 + 0.085 * i)
    return s


def sprites():
    """(path under assets/Sprites, drawing) for every ad-reward popup sprite."""
    return [
        ("AdReward/frameFood.svg", frame(580, 700, "#FFD9A0", SUN)),
        ("AdReward/frameAutoMerge.svg", frame(580, 740, light(SKY, 0.35), GRAPE)),
        ("AdReward/ribbon.svg", ribbon()),
        ("AdReward/offerStrip.svg", offer_strip()),
        ("AdReward/balance.svg", balance_pill()),
        ("AdReward/foodPile.svg", food_pile()),
        ("AdReward/autoMerge.svg", auto_merge()),
        ("AdReward/stopwatch.svg", stopwatch()),
        ("AdReward/timeBarBg.svg", time_bar(False)),
        ("AdReward/timeBarFill.svg", time_bar(True)),
        ("AdReward/adsOn.svg", ads_button(True)),
        ("AdReward/adsOff.svg", ads_button(False)),
        ("AdReward/btnFree.svg", free_button()),
        ("AdReward/spinner.svg", spinner()),
    ]
