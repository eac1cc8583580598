# The stage map's art: its frame and landscape backdrop, the road between nodes, the node discs (won,
# current, locked; plain and boss) and the node markers (current glow, boss crown).
from svgkit import OUTLINE, Svg, dark, light, mix, f

CREAM = "#FFF4E0"
WOOD = "#C98A4B"
GRASS = "#7ED957"
SKY = "#6EC6FF"
SUN = "#FFD23F"
CORAL = "#FF6B6B"
LOCK_GREY = "#B8AFC4"

# Where the frame's window for the scroll view sits, in the frame's own pixels (the layout matches it).
FRAME_W, FRAME_H = 680, 600
WINDOW = (34, 136, 612, 392)  # x, y, w, h


def frame():
    """Wooden map board with a parchment face and a sunken window for the scrolling row of stages."""
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h, sw=6)
    s.rect(10, 22, w - 16, h - 26, rx=44, fill=OUTLINE, stroke=None, opacity=0.22)
    s.rect(6, 6, w - 12, h - 20, rx=44, fill=WOOD, sw=6)
    # Planks: a few darker grain lines on the wood border.
    for y in (40, 300, 540):
        s.path("M40 %s C200 %s 480 %s 640 %s" % (f(y), f(y - 6), f(y + 6), f(y)), stroke=dark(WOOD, 0.2), sw=3)
    s.rect(20, 20, w - 40, h - 48, rx=34, fill=CREAM, stroke=dark(WOOD, 0.3), sw=4)
    x, y, ww, hh = WINDOW
    s.rect(x - 6, y - 6, ww + 12, hh + 12, rx=26, fill=dark(WOOD, 0.25), sw=5)
    s.rect(x, y, ww, hh, rx=20, fill=dark(CREAM, 0.2), stroke=None)
    s.highlight(90, 38, 50, 8, rot=0, op=0.45)
    s.rect(6, 6, w - 12, h - 20, rx=44, fill=None, sw=6)
    return s


def compass():
    """The map's compass button (it scrolls the map back to the current stage): a round wooden button with a
    compass rose, its north needle coral."""
    s = Svg(104, 104, sw=5)
    s.circle(52, 58, 46, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(52, 52, 46, fill=dark(WOOD, 0.15), sw=5)
    s.circle(52, 50, 38, fill=CREAM, stroke=dark(WOOD, 0.3), sw=3)
    # The four quarter ticks, then the needle: north coral, south grey-blue, pivot on top.
    for x1, y1, x2, y2 in ((52, 16, 52, 22), (52, 78, 52, 84), (18, 50, 24, 50), (80, 50, 86, 50)):
        s.path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), stroke=dark(CREAM, 0.45), sw=3)
    s.path("M52 22 L61 50 L43 50 Z", fill=CORAL, sw=3)
    s.path("M52 78 L61 50 L43 50 Z", fill=mix(LOCK_GREY, SKY, 0.4), sw=3)
    s.circle(52, 50, 5, fill=SUN, sw=2.5)
    s.highlight(34, 30, 10, 5, op=0.5)
    s.circle(52, 52, 46, fill=None, sw=5)
    return s


def backdrop():
    """The landscape behind the nodes: sky, far hills, a meadow, drawn to tile side by side."""
    w, h = 600, 380
    s = Svg(w, h, sw=4)
    sky = s.linear([(0, light(SKY, 0.35), 1), (1, SKY, 1)], 0, 0, 0, 1)
    s.rect(0, 0, w, h, fill=sky, stroke=None)
    # Clouds.
    for cx, cy, k in ((110, 70, 1.0), (420, 52, 0.8), (560, 110, 0.6)):
        for dx, dy, r in ((-26, 6, 20), (0, -4, 26), (28, 6, 18)):
            s.circle(cx + dx * k, cy + dy * k, r * k, fill="#FFFFFF", stroke=None, opacity=0.85)
    # Far hills, then near hills; both start and end at the same height so copies meet.
    s.path("M0 230 C90 170 170 170 260 215 C350 255 430 160 520 190 C560 205 585 222 600 230 L600 380 L0 380 Z",
           fill=mix(GRASS, SKY, 0.45), stroke=None)
    s.path("M0 270 C120 235 220 250 320 262 C420 274 500 240 600 270 L600 380 L0 380 Z",
           fill=GRASS, stroke=None)
    s.path("M0 270 C120 235 220 250 320 262 C420 274 500 240 600 270", stroke=dark(GRASS, 0.25), sw=3)
    s.rect(0, 320, w, 60, fill=dark(GRASS, 0.12), stroke=None)
    # Tufts and flowers on the meadow.
    for x, y in ((60, 300), (180, 336), (300, 296), (430, 344), (540, 304)):
        s.path("M%s %s l6 -14 l6 14 l6 -12 l6 12" % (f(x), f(y)), stroke=dark(GRASS, 0.3), sw=3)
    for x, y, c in ((120, 350, CORAL), (370, 312, SUN), (500, 360, "#FFFFFF")):
        s.circle(x, y, 6, fill=c, sw=2.5)
    return s


def road():
    """One stretch of the sandy road from a node to the next, left to right across its box."""
    w, h = 140, 28
    s = Svg(w, h, sw=4)
    s.rect(2, 4, w - 4, h - 8, rx=10, fill="#F3D9A4", stroke=dark("#F3D9A4", 0.3), sw=3)
    for x in range(16, w - 10, 28):
        s.rect(x, h / 2 - 2.5, 12, 5, rx=2.5, fill=dark("#F3D9A4", 0.22), stroke=None)
    return s


NODE_COLOURS = {"Done": (GRASS, "#4FAE3A"), "Focus": (SUN, "#E89B1A"), "Lock": (LOCK_GREY, "#8F869E")}
BOSS_COLOURS = {"Done": ("#FF8A8A", "#D94450"), "Focus": (CORAL, "#B8323F"), "Lock": ("#A89FB4", "#7A7088")}


def node(kind):
    """A round stage marker: a raised disc the game writes the stage number on."""
    s = Svg(112, 112, sw=5)
    top, bottom = NODE_COLOURS[kind]
    s.ellipse(56, 100, 40, 8, fill=OUTLINE, stroke=None, opacity=0.2)
    s.circle(56, 58, 44, fill=bottom, sw=5)
    s.circle(56, 52, 40, fill=top, stroke=None)
    s.circle(56, 54, 30, fill=light(top, 0.18), stroke=dark(top, 0.12), sw=3)
    s.highlight(36, 30, 12, 6, op=0.6)
    if kind == "Focus":
        s.circle(56, 56, 44, fill=None, stroke="#FFFFFF", sw=3, opacity=0.8)
    s.circle(56, 58, 44, fill=None, sw=5)
    return s


def boss_node(kind):
    """A boss stage: a horned monster face on a spiked disc, no number."""
    s = Svg(112, 112, sw=5)
    top, bottom = BOSS_COLOURS[kind]
    s.ellipse(56, 104, 42, 7, fill=OUTLINE, stroke=None, opacity=0.2)
    # Horns behind the head.
    horn = dark(CREAM, 0.1) if kind != "Lock" else light(LOCK_GREY, 0.3)
    s.path("M26 42 C10 30 8 12 14 4 C22 16 32 22 40 28 Z", fill=horn)
    s.path("M86 42 C102 30 104 12 98 4 C90 16 80 22 72 28 Z", fill=horn)
    s.circle(56, 60, 44, fill=bottom, sw=5)
    s.circle(56, 54, 40, fill=top, stroke=None)
    s.highlight(36, 32, 12, 6, op=0.5)
    # Angry brows, eyes, a grin with fangs.
    eye = "#FFFFFF" if kind != "Lock" else light(LOCK_GREY, 0.5)
    s.path("M30 44 L48 52", sw=5)
    s.path("M82 44 L64 52", sw=5)
    s.circle(41, 58, 7, fill=eye, sw=3)
    s.circle(71, 58, 7, fill=eye, sw=3)
    s.circle(42, 59, 3, fill=OUTLINE, stroke=None)
    s.circle(70, 59, 3, fill=OUTLINE, stroke=None)
    s.path("M34 74 C44 86 68 86 78 74 Z", fill=dark(bottom, 0.35), sw=4)
    s.path("M42 76 L46 84 L50 77 Z M70 76 L66 84 L62 77 Z", fill="#FFFFFF", sw=2)
    if kind == "Focus":
        s.circle(56, 58, 44, fill=None, stroke="#FFFFFF", sw=3, opacity=0.8)
    s.circle(56, 60, 44, fill=None, sw=5)
    return s


def focus_glow():
    """The soft ring of light behind the current stage (square box, so the radial stays round)."""
    s = Svg(160, 160, sw=4)
    glow = s.radial([(0, "#FFF3A0", 0.0), (0.55, "#FFF3A0", 0.0), (0.7, SUN, 0.75), (1, SUN, 0.0)])
    s.circle(80, 80, 80, fill=glow, stroke=None)
    for i in range(8):
        a = i * 45
        s.add('<path d="M80 4 L86 18 L74 18 Z" fill="#FFFFFF" opacity="0.85" transform="rotate(%d 80 80)"/>' % a)
    return s


def boss_crown():
    """The crown over a boss stage."""
    s = Svg(80, 56, sw=4)
    d = "M8 48 L4 14 L24 30 L40 6 L56 30 L76 14 L72 48 Z"
    s.shaded(d, SUN, (10, 14), k=0.88, shade="#E89B1A")
    for x in (4, 40, 76):
        s.circle(x, 14 if x != 40 else 6, 5, fill=CORAL, sw=3)
    s.rect(8, 40, 64, 10, rx=4, fill=dark(SUN, 0.15), sw=3)
    return s


def sprites():
    """(path under assets/Sprites, drawing) for every map sprite."""
    out = [("Map/frame.svg", frame()), ("Map/compass.svg", compass()), ("Map/backdrop.svg", backdrop()),
           ("Map/road.svg", road()),
           ("Map/focusGlow.svg", focus_glow()), ("Map/bossCrown.svg", boss_crown())]
    for kind in ("Done", "Focus", "Lock"):
        out.append(("Map/node%s.svg" % kind, node(kind)))
        out.append(("Map/boss%s.svg" % kind, boss_node(kind)))
    return out
