# The quest board's art: its frame with a tall window for the scrolling list, the row card, the claim
# button and one round badge per quest type (monster level, ads, battles played, stages won, twelves, meals).
from svgkit import OUTLINE, At, Svg, dark, light, f, rounded_star_path

CREAM = "#FFF4E0"
PAPER = "#FFE3B3"
WOOD = "#B97A45"
GRASS = "#7ED957"
SKY = "#6EC6FF"
SUN = "#FFD23F"
CORAL = "#FF6B6B"
GRAPE = "#9B5DE5"
PEACH = "#FFB085"

# The frame's size and the window the list scrolls in, in the frame's own pixels (the layout matches it).
FRAME_W, FRAME_H = 660, 1000
WINDOW = (36, 150, 588, 780)  # x, y, w, h
ROW_W, ROW_H = 572, 148


def frame():
    """A notice board: wooden border, a parchment face and a sunken window for the list of quests."""
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h, sw=6)
    s.rect(10, 22, w - 16, h - 26, rx=46, fill=OUTLINE, stroke=None, opacity=0.22)
    s.rect(6, 6, w - 12, h - 20, rx=46, fill=WOOD, sw=6)
    for y in (60, 480, 900):
        s.path("M40 %s C220 %s 440 %s 620 %s" % (f(y), f(y - 7), f(y + 7), f(y)), stroke=dark(WOOD, 0.2), sw=3)
    s.rect(20, 20, w - 40, h - 48, rx=36, fill=CREAM, stroke=dark(WOOD, 0.3), sw=4)
    # Two pins holding the parchment.
    for x in (70, w - 70):
        s.circle(x, 58, 12, fill=CORAL, sw=3)
        s.circle(x - 3, 54, 3.5, fill="#FFFFFF", stroke=None, opacity=0.7)
    x, y, ww, hh = WINDOW
    s.rect(x - 6, y - 6, ww + 12, hh + 12, rx=26, fill=dark(WOOD, 0.25), sw=5)
    s.rect(x, y, ww, hh, rx=20, fill=dark(CREAM, 0.12), stroke=None)
    s.highlight(100, 40, 54, 8, rot=0, op=0.45)
    s.rect(6, 6, w - 12, h - 20, rx=46, fill=None, sw=6)
    return s


def row():
    """One quest's card: a paper strip with a round well on the left for the type badge."""
    w, h = ROW_W, ROW_H
    s = Svg(w, h, sw=4)
    s.rect(6, 10, w - 10, h - 12, rx=26, fill=OUTLINE, stroke=None, opacity=0.18)
    s.rect(4, 4, w - 8, h - 12, rx=26, fill=dark(PAPER, 0.1), sw=4)
    s.rect(10, 8, w - 20, h - 26, rx=22, fill=PAPER, stroke=None)
    s.circle(74, h / 2 - 4, 54, fill=dark(PAPER, 0.16), stroke=None)
    s.rect(120, 20, 180, 8, rx=4, fill="#FFFFFF", stroke=None, opacity=0.4)
    s.rect(4, 4, w - 8, h - 12, rx=26, fill=None, sw=4)
    return s


def claim_button():
    """A green button with a golden rim: the claim stands out from the plain buttons."""
    w, h = 200, 88
    s = Svg(w, h, sw=5)
    r = h * 0.4
    s.rect(4, 10, w - 8, h - 12, rx=r, fill=OUTLINE, stroke=None, opacity=0.2)
    s.rect(4, 4, w - 8, h - 12, rx=r, fill=SUN, sw=5)
    s.rect(10, 9, w - 20, h - 26, rx=r * 0.8, fill=GRASS, stroke=dark(GRASS, 0.2), sw=3)
    s.rect(22, 14, w * 0.35, 8, rx=4, fill="#FFFFFF", stroke=None, opacity=0.45)
    s.rect(4, 4, w - 8, h - 12, rx=r, fill=None, sw=5)
    return s


def _badge(s, col):
    s.circle(48, 52, 42, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(48, 48, 42, fill=dark(col, 0.2), sw=4)
    s.circle(48, 45, 36, fill=col, stroke=None)
    s.highlight(32, 28, 10, 5, op=0.5)


def icon_pet_level():
    """Monster level: a heart with an upward arrow, the HP level that grows."""
    s = Svg(96, 96, sw=4)
    _badge(s, CORAL)
    with At(s, 44, 52, 0.62):
        d = "M0 30 C-30 8 -40 -6 -40 -18 C-40 -34 -22 -40 0 -22 C22 -40 40 -34 40 -18 C40 -6 30 8 0 30 Z"
        s.shaded(d, "#FFFFFF", (-24, -22), k=0.9, shade=light(CORAL, 0.5))
    s.path("M66 70 V40 M56 50 L66 38 L76 50", stroke=OUTLINE, sw=9)
    s.path("M66 70 V40 M56 50 L66 38 L76 50", stroke=SUN, sw=4.5)
    return s


def icon_watch_ads():
    """Ads: a small screen with the play mark."""
    s = Svg(96, 96, sw=4)
    _badge(s, GRAPE)
    s.rect(22, 26, 52, 38, rx=8, fill="#2B2D42", sw=4)
    s.path("M42 36 L58 45 L42 54 Z", fill=SUN, sw=2.5)
    s.path("M40 72 H56", stroke=OUTLINE, sw=5)
    s.path("M48 64 V72", stroke=OUTLINE, sw=5)
    return s


def icon_play_battle():
    """Battles played: two crossed swords."""
    s = Svg(96, 96, sw=4)
    _badge(s, SKY)
    for rot in (-45, 45):
        with At(s, 48, 46, 1.0, rot):
            s.rect(-4, -32, 8, 44, rx=3, fill="#E6ECF5", sw=3)
            s.rect(-13, 12, 26, 6, rx=3, fill=SUN, sw=3)
            s.rect(-3.5, 18, 7, 12, rx=2, fill=WOOD, sw=3)
    return s


def icon_win_battle():
    """Stages won: a golden cup with a star."""
    s = Svg(96, 96, sw=4)
    _badge(s, GRASS)
    s.path("M30 28 C14 28 16 48 32 48", stroke=OUTLINE, sw=4)
    s.path("M66 28 C82 28 80 48 64 48", stroke=OUTLINE, sw=4)
    s.shaded("M28 24 H68 C68 46 60 58 48 58 C36 58 28 46 28 24 Z", SUN, (30, 26), k=0.88)
    s.rect(42, 58, 12, 8, fill=dark(SUN, 0.2), sw=3)
    s.rect(32, 66, 32, 9, rx=3, fill=WOOD, sw=3)
    s.path(rounded_star_path(48, 39, 10, 4.5), fill="#FFFFFF", sw=2.5)
    return s


def icon_roll12():
    """Twelves: two dice showing six and six."""
    s = Svg(96, 96, sw=4)
    _badge(s, PEACH)
    for x, y, rot in ((30, 40, -12), (62, 52, 10)):
        with At(s, x, y, 1.0, rot):
            s.rect(-17, -17, 34, 34, rx=7, fill="#FFFFFF", sw=3.5)
            for a in (-1, 1):
                for b in (-1, 0, 1):
                    s.circle(a * 7, b * 8, 3, fill="#2B2D42", stroke=None)
    return s


def icon_feed():
    """Meals: a drumstick beside an apple."""
    s = Svg(96, 96, sw=4)
    _badge(s, SUN)
    with At(s, 40, 50, 1.0, -30):
        s.shaded("M-16 -6 C-16 -24 16 -24 16 -6 C16 8 6 14 0 14 C-6 14 -16 8 -16 -6 Z", "#C7773B", (-10, -14),
                 k=0.86)
        s.rect(-3.5, 12, 7, 16, rx=3, fill=CREAM, sw=3)
        s.circle(-5, 29, 5, fill=CREAM, sw=3)
        s.circle(5, 29, 5, fill=CREAM, sw=3)
    with At(s, 64, 58, 0.42):
        d = ("M0 -22 C10 -30 32 -28 32 -4 C32 18 16 32 6 30 C2 29 -2 29 -6 30 C-16 32 -32 18 -32 -4 "
             "C-32 -28 -10 -30 0 -22 Z")
        s.shaded(d, "#FF4F5E", (-22, -20), k=0.86)
        s.path("M4 -30 C10 -40 22 -40 26 -34 C20 -28 10 -28 4 -30 Z", fill=GRASS)
    return s


# By the numeric value of the quest type: PetLevel 0, WatchAds 1, PlayBattle 2, WinBattle 3, Roll12 4, Feed 5.
ICONS = [("PetLevel", icon_pet_level), ("WatchAds", icon_watch_ads), ("PlayBattle", icon_play_battle),
         ("WinBattle", icon_win_battle), ("Roll12", icon_roll12), ("Feed", icon_feed)]


def sprites():
    out = [("Quest/frame.svg", frame()), ("Quest/row.svg", row()), ("Quest/btnClaim.svg", claim_button())]
    for name, fn in ICONS:
        out.append(("Quest/icon%s.svg" % name, fn()))
    return out
