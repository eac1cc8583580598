# The first-session guide's art: the pointing hand and the hint bubble it speaks through.
from svgkit import OUTLINE, Svg, dark, light

SKIN = "#FFD8B0"
CUFF = "#6EC6FF"
CREAM = "#FFF4E0"

# The hand's fingertip in its own pixels (the turned hand's is mirrored: 38, 142); the layout pins it on the target.
HAND_W, HAND_H = 120, 150
FINGERTIP = (38, 8)
BUBBLE_W, BUBBLE_H = 560, 96


def hand(down=False):
    """A cartoon hand pointing up with its index finger, a blue cuff at the wrist; or the same hand turned
    upside down, for targets too near the bottom edge for the hand to hang below them."""
    s = Svg(HAND_W, HAND_H, sw=5)
    if down:
        s.group(transform="translate(0 %d) scale(1 -1)" % HAND_H)
    # Soft drop shadow behind the whole hand.
    s.path("M34 18 C34 8 50 8 50 18 L50 62 C56 56 70 58 72 66 C80 60 92 64 92 74 C100 70 110 76 108 88 "
           "L104 118 C102 132 90 140 76 140 L50 140 C34 140 24 128 22 116 L18 90 C16 80 26 76 34 84 Z",
           fill=OUTLINE, stroke=None, opacity=0.2, extra='transform="translate(5 5)"')
    # Cuff.
    s.rect(34, 124, 70, 24, rx=8, fill=CUFF, sw=5)
    s.rect(40, 128, 40, 6, rx=3, fill=light(CUFF, 0.5), stroke=None, opacity=0.8)
    # Palm, three folded fingers and the pointing finger, one outline.
    s.path("M30 18 C30 4 48 4 48 18 L48 62 C54 54 68 56 70 64 C78 58 90 62 90 72 C98 68 108 74 106 86 "
           "L102 116 C100 128 90 134 76 134 L48 134 C32 134 22 124 20 112 L16 88 C14 78 24 74 30 82 Z",
           fill=SKIN, sw=5)
    # Knuckle creases and the thumb's edge.
    s.path("M48 62 L48 84", stroke=dark(SKIN, 0.35), sw=3.5)
    s.path("M70 64 L70 86", stroke=dark(SKIN, 0.35), sw=3.5)
    s.path("M90 72 L90 90", stroke=dark(SKIN, 0.35), sw=3.5)
    s.path("M30 82 C34 96 42 104 52 106", stroke=dark(SKIN, 0.35), sw=3.5)
    # Fingernail and a highlight down the finger.
    s.path("M33 16 C33 10 45 10 45 16 L45 22 C41 24 37 24 33 22 Z", fill=light(SKIN, 0.55), stroke=dark(SKIN, 0.3),
           sw=2.5)
    s.rect(34, 30, 5, 24, rx=2.5, fill="#FFFFFF", stroke=None, opacity=0.5)
    if down:
        s.end()
    return s


def bubble():
    """A rounded cream speech strip with a bold outline; the game writes one line of hint on it."""
    w, h = BUBBLE_W, BUBBLE_H
    s = Svg(w, h, sw=5)
    s.rect(8, 10, w - 12, h - 14, rx=h / 2 - 6, fill=OUTLINE, stroke=None, opacity=0.22)
    s.rect(4, 4, w - 12, h - 14, rx=h / 2 - 6, fill=CREAM, sw=5)
    s.rect(30, 14, w * 0.5, 8, rx=4, fill="#FFFFFF", stroke=None, opacity=0.7)
    return s


def sprites():
    """(path under assets/Sprites, drawing) for every guide sprite."""
    return [("UI/guideHand.svg", hand()), ("UI/guideHandDown.svg", hand(down=True)), ("UI/guideBubble.svg", bubble())]
