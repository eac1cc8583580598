# The six pets in three forms each, facing right on a soft ground shadow, plus their round icons.
# Canvas sizes grow with the form (256, 320, 384 px at 64 px per world unit); the pet stands on the shadow
# whose centre is at (W/2, H-28): that point is the pet's feet.
import math

from svgkit import (OUTLINE, Svg, At, dark, light, mix, f, smooth_closed, smooth_open, circle_path, ellipse_path,
                    rounded_star_path, star_points)

SW = 4.0
NIGHT = "#2B2D42"
SIZES = {1: 256, 2: 320, 3: 384}


def canvas(form):
    n = SIZES[form]
    s = Svg(n, n, sw=SW)
    return s, n / 2.0, n - 28.0


# ---------------------------------------------------------------------------------------------------------------
# face parts

def eye(s, x, y, r, pupil=NIGHT, iris=None):
    s.ellipse(x, y, r * 0.84, r, fill="#FFFFFF")
    if iris:
        s.ellipse(x + r * 0.2, y + r * 0.08, r * 0.6, r * 0.74, fill=iris, stroke=None)
    s.ellipse(x + r * 0.24, y + r * 0.1, r * 0.46, r * 0.58, fill=pupil, stroke=None)
    s.circle(x + r * 0.06, y - r * 0.22, r * 0.22, fill="#FFFFFF", stroke=None)
    s.circle(x + r * 0.44, y + r * 0.38, r * 0.1, fill="#FFFFFF", stroke=None)


def glow_eye(s, x, y, r, col="#FFE14D"):
    """Cat eye: glowing almond with a slit pupil."""
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(x - r), f(y), f(x - r * 0.6), f(y - r * 1.1), f(x + r * 0.7), f(y - r * 1.1), f(x + r), f(y - r * 0.1),
        f(x + r * 0.7), f(y + r * 1.0), f(x - r * 0.6), f(y + r * 1.0), f(x - r), f(y))
    s.path(d, fill=col)
    s.ellipse(x + r * 0.2, y, r * 0.2, r * 0.7, fill=NIGHT, stroke=None)
    s.circle(x - r * 0.3, y - r * 0.35, r * 0.2, fill="#FFFFFF", stroke=None)


def blush(s, x, y, r, col="#FF6B6B"):
    s.ellipse(x, y, r, r * 0.6, fill=col, stroke=None, opacity=0.45)


def smile(s, x, y, w, open_=False, sw=None):
    if open_:
        d = "M%s %s C%s %s %s %s %s %s Z" % (f(x - w), f(y), f(x - w * 0.6), f(y + w * 1.1), f(x + w * 0.8), f(y + w * 1.1), f(x + w), f(y - w * 0.1))
        s.path(d, fill="#B03A48", sw=sw)
        s.path("M%s %s C%s %s %s %s %s %s" % (f(x - w * 0.4), f(y + w * 0.55), f(x - w * 0.1), f(y + w * 0.35), f(x + w * 0.3), f(y + w * 0.35), f(x + w * 0.55), f(y + w * 0.55)),
               fill="#FF8A8A", stroke=None)
        s.path(d, fill=None, sw=sw)
    else:
        s.path("M%s %s C%s %s %s %s %s %s" % (f(x - w), f(y), f(x - w * 0.5), f(y + w * 0.7), f(x + w * 0.5), f(y + w * 0.7), f(x + w), f(y - w * 0.1)), sw=sw)


def fang(s, x, y, h):
    s.path("M%s %s L%s %s L%s %s Z" % (f(x - h * 0.4), f(y), f(x), f(y + h), f(x + h * 0.4), f(y)), fill="#FFFFFF", sw=2.5)


def shaded_blob(s, pts, base, anchor, k=0.88, hl=None, tension=0.9, shade=None):
    d = smooth_closed(pts, tension)
    s.shaded(d, base, anchor, k=k, hl=hl, shade=shade)
    return d


def flame(s, x, y, h, rot=0, outer="#FFD23F", inner="#FF6B6B", core="#FFF4E0"):
    """Teardrop flame pointing up from (x, y)."""
    with At(s, x, y, h / 60.0, rot):
        d = "M0 0 C-22 0 -26 -20 -16 -34 C-14 -22 -8 -24 -8 -30 C-8 -44 4 -50 2 -62 C16 -52 24 -36 20 -22 C24 -24 26 -28 26 -32 C34 -16 22 0 0 0 Z"
        s.shaded(d, outer, (-14, -30), k=0.9)
        s.path("M0 -4 C-12 -4 -14 -16 -8 -24 C-4 -18 0 -22 0 -30 C10 -24 14 -14 10 -8 C8 -4 4 -4 0 -4 Z", fill=inner, stroke=None)
        s.path("M0 -8 C-5 -8 -6 -14 -2 -18 C2 -16 5 -12 3 -9 Z", fill=core, stroke=None)


# ---------------------------------------------------------------------------------------------------------------
# Pet1: fire lizard

P1 = "#FF7B4A"
P1_BELLY = "#FFD9A0"
P1_SPIKE = "#FFD23F"


def pet1_1():
    s, cx, gy = canvas(1)
    s.shadow(cx, gy, 78, 14)
    # tail curling up behind, flame at the tip
    s.path("M96 196 C60 206 34 186 38 150 C40 132 50 120 58 112", stroke=OUTLINE, sw=34)
    s.path("M96 196 C60 206 34 186 38 150 C40 132 50 120 58 112", stroke=dark(P1), sw=26)
    s.path("M96 192 C64 200 42 182 44 150 C46 134 52 124 58 116", stroke=P1, sw=16)
    flame(s, 58, 122, 78, -10)
    # feet
    s.blob(100, gy - 6, 20, 12, dark(P1, 0.1))
    s.blob(156, gy - 6, 22, 13, dark(P1, 0.1))
    # back spikes
    for (x, y, a) in ((84, 104, -40), (104, 88, -20), (128, 82, 0)):
        with At(s, x, y, 1.0, a):
            s.path("M-10 6 L0 -16 L10 6 Z", fill=P1_SPIKE)
    # body
    d = shaded_blob(s, [(62, 160), (80, 104), (130, 84), (182, 102), (200, 150), (186, 200), (130, 222), (76, 204)],
                    P1, (88, 100), hl=(96, 118, 18, 10, -35))
    s.path("M112 212 C110 170 150 150 186 170 C186 196 162 216 130 220 Z", fill=P1_BELLY, stroke=None)
    s.path(d, fill=None)
    # arm
    s.blob(150, 184, 14, 11, dark(P1, 0.05))
    # face
    eye(s, 146, 134, 22)
    eye(s, 184, 132, 16)
    s.ellipse(196, 160, 2.5, 2, fill=OUTLINE, stroke=None)
    smile(s, 178, 162, 13)
    fang(s, 180, 166, 6)
    blush(s, 130, 164, 11)
    return s


def pet1_2():
    s, cx, gy = canvas(2)
    s.shadow(cx, gy, 94, 16)
    tail = "M118 250 C70 262 36 232 40 190 C42 170 52 156 62 148"
    s.path(tail, stroke=OUTLINE, sw=38)
    s.path(tail, stroke=dark(P1), sw=30)
    s.path("M118 244 C76 254 46 228 48 190 C50 172 56 162 62 154", stroke=P1, sw=18)
    flame(s, 62, 158, 96, -12)
    # legs
    s.blob(136, gy - 10, 24, 16, dark(P1, 0.12))
    s.blob(196, gy - 10, 26, 16, dark(P1, 0.12))
    # back spikes
    for (x, y, a) in ((108, 176, -60), (112, 148, -45), (126, 124, -30)):
        with At(s, x, y, 1.1, a):
            s.path("M-10 6 L0 -16 L10 6 Z", fill=P1_SPIKE)
    # body, upright pear
    body = shaded_blob(s, [(112, 226), (116, 170), (146, 140), (196, 146), (224, 194), (222, 246), (190, 282), (132, 276)],
                       P1, (130, 150), hl=(138, 178, 14, 20, -20))
    s.path("M160 278 C150 232 164 180 208 166 C226 196 226 250 200 276 Z", fill=P1_BELLY, stroke=None)
    for yy in (196, 220, 244):
        s.path("M%d %d C%d %d %d %d %d %d" % (176, yy, 188, yy + 6, 204, yy + 6, 216, yy - 2), stroke=dark(P1_BELLY, 0.2), sw=2.5)
    s.path(body, fill=None)
    # head
    horn_c = "#FFF4E0"
    for (x, y, a) in ((150, 70, -30), (178, 62, -5)):
        with At(s, x, y, 1.0, a):
            s.path("M-9 10 C-8 -4 -4 -14 4 -22 C4 -10 8 0 9 10 Z", fill=horn_c)
    head = shaded_blob(s, [(128, 110), (146, 70), (196, 60), (238, 82), (262, 108), (250, 138), (200, 150), (146, 144)],
                       P1, (150, 74), hl=(160, 86, 16, 8, -20))
    eye(s, 188, 100, 22)
    eye(s, 224, 98, 15)
    s.ellipse(252, 112, 3, 2.2, fill=OUTLINE, stroke=None)
    smile(s, 228, 126, 14, open_=True)
    fang(s, 222, 127, 7)
    blush(s, 170, 128, 11)
    # arms
    s.path("M176 190 C196 196 208 200 218 192", stroke=OUTLINE, sw=22)
    s.path("M176 190 C196 196 208 200 218 192", stroke=P1, sw=14)
    s.circle(222, 190, 9, fill=P1)
    return s


def wing(s, x, y, k, rot, col, bone):
    with At(s, x, y, k, rot):
        d = "M0 0 C-10 -40 -40 -90 -80 -104 C-84 -80 -104 -66 -122 -62 C-112 -46 -120 -28 -132 -18 C-110 -8 -92 8 -80 20 C-60 10 -30 10 0 0 Z"
        s.shaded(d, col, (-60, -70), k=0.9)
        for (ex, ey) in ((-80, -104), (-122, -62), (-132, -18)):
            s.path("M0 0 C%s %s %s %s %s %s" % (f(ex * 0.3), f(ey * 0.5), f(ex * 0.6), f(ey * 0.9), f(ex), f(ey)),
                   stroke=bone, sw=s.sw * 1.2)
        s.path(d, fill=None)


def pet1_3():
    s, cx, gy = canvas(3)
    s.shadow(cx, gy, 120, 18)
    # far wing
    wing(s, 184, 176, 1.05, 14, dark("#FF6B6B", 0.1), dark(P1, 0.3))
    tail = "M150 300 C90 320 40 292 38 240 C36 216 46 196 60 184"
    s.path(tail, stroke=OUTLINE, sw=44)
    s.path(tail, stroke=dark(P1), sw=36)
    s.path("M150 294 C96 310 50 286 46 240 C44 220 52 204 60 192", stroke=P1, sw=22)
    for (x, y, a) in ((80, 306, 100), (52, 270, 160), (42, 226, -160)):
        with At(s, x, y, 1.0, a):
            s.path("M-10 6 L0 -16 L10 6 Z", fill=P1_SPIKE)
    flame(s, 60, 196, 120, -14)
    # legs
    s.blob(168, gy - 12, 30, 18, dark(P1, 0.12))
    s.blob(246, gy - 12, 32, 18, dark(P1, 0.12))
    body = shaded_blob(s, [(138, 272), (146, 206), (186, 170), (246, 172), (280, 222), (278, 290), (236, 336), (166, 332)],
                       P1, (160, 186), hl=(170, 214, 16, 24, -20))
    s.path("M204 334 C190 280 206 220 258 196 C282 230 282 300 250 330 Z", fill=P1_BELLY, stroke=None)
    for yy in (226, 254, 282, 308):
        s.path("M%d %d C%d %d %d %d %d %d" % (218, yy, 234, yy + 7, 254, yy + 7, 272, yy - 2), stroke=dark(P1_BELLY, 0.2), sw=3)
    s.path(body, fill=None)
    # near wing
    wing(s, 196, 196, 1.2, -6, "#FF6B6B", dark(P1, 0.35))
    # neck and head
    s.path("M224 186 C230 160 240 140 250 126", stroke=OUTLINE, sw=58)
    s.path("M224 186 C230 160 240 140 250 126", stroke=P1, sw=50)
    for (x, y, a) in ((214, 88, -40), (246, 74, -15)):
        with At(s, x, y, 1.3, a):
            s.path("M-9 10 C-10 -6 -4 -20 8 -30 C6 -14 9 0 9 10 Z", fill="#FFF4E0")
    head = shaded_blob(s, [(196, 120), (210, 86), (256, 74), (300, 90), (342, 112), (338, 140), (290, 158), (222, 152)],
                       P1, (214, 88), hl=(226, 98, 18, 8, -20))
    eye(s, 250, 110, 24)
    eye(s, 290, 108, 16)
    s.ellipse(332, 118, 3.5, 2.5, fill=OUTLINE, stroke=None)
    smile(s, 300, 138, 20, open_=True)
    fang(s, 290, 139, 8)
    fang(s, 306, 138, 7)
    blush(s, 232, 138, 12)
    # brow spikes
    s.path("M236 84 L252 70 L258 88", fill=P1_SPIKE)
    # arm with claws
    s.path("M230 232 C254 240 270 244 284 234", stroke=OUTLINE, sw=26)
    s.path("M230 232 C254 240 270 244 284 234", stroke=P1, sw=18)
    s.circle(288, 232, 11, fill=P1)
    return s


# ---------------------------------------------------------------------------------------------------------------
# Pet2: water blob

P2 = "#6EC6FF"
P2_DEEP = "#2D7DD2"


def bubble(s, x, y, r):
    s.circle(x, y, r, fill=light(P2, 0.5), opacity=0.85, sw=max(2.0, r * 0.25))
    s.highlight(x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.18, op=0.9)


def pet2_1():
    s, cx, gy = canvas(1)
    s.shadow(cx, gy, 72, 13)
    d = "M128 38 C150 72 196 118 196 164 C196 204 166 226 128 226 C90 226 60 204 60 164 C60 118 106 72 128 38 Z"
    s.shaded(d, P2, (96, 90), k=0.86, hl=(98, 126, 12, 24, 20))
    s.highlight(112, 96, 6, 10, rot=30, op=0.7)
    s.path("M80 196 C100 214 150 216 176 198", stroke=light(P2, 0.45), sw=5, opacity=0.8)
    eye(s, 126, 156, 24)
    eye(s, 168, 154, 18)
    smile(s, 156, 190, 10)
    blush(s, 104, 184, 11, "#FF8FB0")
    bubble(s, 206, 96, 9)
    bubble(s, 220, 70, 6)
    return s


def fin(s, x, y, k, rot, col):
    with At(s, x, y, k, rot):
        d = "M0 0 C10 -24 30 -38 50 -40 C44 -26 44 -12 50 0 C30 8 12 8 0 0 Z"
        s.shaded(d, col, (10, -20), k=0.88)
        for t in (0.35, 0.65):
            s.path("M4 0 C%s %s %s %s %s %s" % (f(20 * t + 6), f(-20 * t - 6), f(36 * t + 6), f(-30 * t - 4), f(46), f(-40 * t - 8)),
                   stroke=dark(col, 0.25), sw=2)


def pet2_2():
    s, cx, gy = canvas(2)
    s.shadow(cx, gy, 92, 15)
    fin(s, 80, 210, 1.1, 200, P2_DEEP)          # back fin, left
    # jelly dome with a wavy skirt
    d = ("M60 230 C52 150 96 78 164 76 C232 78 272 150 264 230 C256 252 244 262 230 256 C220 274 200 274 192 260 "
         "C182 276 160 278 150 262 C138 276 118 274 110 258 C96 268 78 262 74 250 C62 252 58 242 60 230 Z")
    s.shaded(d, P2, (100, 100), k=0.88, hl=(108, 130, 14, 26, 25))
    s.highlight(124, 104, 7, 12, rot=35, op=0.7)
    # top fin
    fin(s, 150, 82, 1.0, -60, P2_DEEP)
    s.path(d, fill=None)
    # side fin
    fin(s, 246, 200, 0.9, -20, P2_DEEP)
    for (x, y, r) in ((96, 220, 8), (120, 236, 5), (224, 232, 6)):
        s.circle(x, y, r, fill=light(P2, 0.55), stroke=None, opacity=0.8)
    eye(s, 170, 164, 28)
    eye(s, 220, 160, 20)
    smile(s, 206, 208, 13, open_=True)
    blush(s, 142, 200, 13, "#FF8FB0")
    bubble(s, 276, 110, 10)
    bubble(s, 292, 80, 7)
    bubble(s, 48, 130, 8)
    return s


def crown(s, x, y, w, h, col="#FFD23F", gem="#FF6B6B"):
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(x - w / 2), f(y), f(x - w / 2 - 4), f(y - h), f(x - w / 4), f(y - h * 0.5), f(x), f(y - h * 1.2),
        f(x + w / 4), f(y - h * 0.5), f(x + w / 2 + 4), f(y - h), f(x + w / 2), f(y), f(x - w / 2), f(y))
    s.shaded(d, col, (x - w / 2, y - h), k=0.88)
    s.rect(x - w / 2 - 2, y - 8, w + 4, 12, rx=5, fill=dark(col, 0.1))
    s.circle(x, y - h * 0.45, h * 0.16, fill=gem, sw=2.5)


def pet2_3():
    s, cx, gy = canvas(3)
    s.shadow(cx, gy, 122, 18)
    # wave cape behind
    wave = "M92 330 C40 300 34 230 62 196 C70 226 88 236 104 232 C86 200 96 160 130 140 C128 170 140 186 156 190 Z"
    s.shaded(wave, P2_DEEP, (70, 200), k=0.9)
    s.path("M66 216 C76 236 94 244 110 240", stroke=light(P2, 0.5), sw=4)
    # body: tall spirit tapering into a swirl of water at the base
    d = ("M120 330 C96 300 104 246 124 210 C118 170 130 110 196 98 C262 96 300 150 290 206 C314 246 318 300 282 332 "
         "C260 348 236 336 226 344 C208 352 190 340 176 346 C154 352 134 344 120 330 Z")
    s.shaded(d, P2, (150, 120), k=0.88, hl=(164, 150, 16, 30, 25))
    s.highlight(176, 122, 8, 12, rot=40, op=0.7)
    s.path("M136 318 C160 334 200 330 226 316 C250 328 272 320 286 304", stroke=light(P2, 0.5), sw=5)
    s.path(d, fill=None)
    # arms as curling waves
    s.path("M270 228 C300 236 318 220 322 198 C326 186 316 176 306 182", stroke=OUTLINE, sw=26)
    s.path("M270 228 C300 236 318 220 322 198 C326 186 316 176 306 182", stroke=P2, sw=18)
    s.path("M138 236 C112 248 92 236 88 214", stroke=OUTLINE, sw=26)
    s.path("M138 236 C112 248 92 236 88 214", stroke=P2, sw=18)
    fin(s, 284, 150, 0.9, -35, P2_DEEP)
    crown(s, 204, 100, 74, 46)
    eye(s, 206, 176, 28)
    eye(s, 258, 172, 20)
    smile(s, 244, 220, 15, open_=True)
    blush(s, 174, 212, 14, "#FF8FB0")
    for (x, y, r) in ((330, 120, 12), (350, 88, 8), (60, 150, 10), (44, 118, 6), (340, 270, 7)):
        bubble(s, x, y, r)
    return s


# ---------------------------------------------------------------------------------------------------------------
# Pet3: leaf sprite

P3 = "#7ED957"
P3_DEEP = "#4FAE3A"
BARK = "#A8743F"


def big_leaf(s, x, y, k, rot, col=P3):
    with At(s, x, y, k, rot):
        d = "M0 0 C-4 -20 10 -46 40 -52 C44 -30 32 -6 0 0 Z"
        s.shaded(d, col, (6, -34), k=0.88)
        s.path("M2 -2 C12 -16 24 -32 36 -46", stroke=dark(col, 0.3), sw=2.5)


def pet3_1():
    s, cx, gy = canvas(1)
    s.shadow(cx, gy, 66, 12)
    # stem and two leaves
    s.path("M128 110 C128 90 126 76 128 62", stroke=OUTLINE, sw=14)
    s.path("M128 110 C128 90 126 76 128 62", stroke=P3_DEEP, sw=7)
    big_leaf(s, 128, 66, 1.05, -8, P3)
    s.add('<g transform="translate(128 66) scale(-1 1)">')     # the left leaf is the right one mirrored
    big_leaf(s, 0, 0, 1.0, 8, P3_DEEP)
    s.end()
    # feet
    s.blob(104, gy - 6, 18, 11, dark("#C9E79A", 0.2))
    s.blob(154, gy - 6, 19, 11, dark("#C9E79A", 0.2))
    # seed body
    body = "M128 104 C176 104 196 150 192 182 C188 212 160 226 128 226 C96 226 68 212 66 182 C62 150 84 104 128 104 Z"
    s.shaded(body, "#C9E79A", (90, 120), k=0.86, hl=(96, 136, 12, 8, -30))
    eye(s, 132, 162, 20)
    eye(s, 170, 160, 15)
    smile(s, 160, 194, 10)
    blush(s, 110, 188, 11, "#FF8FB0")
    return s


def bush_puff(pts_c, rr):
    """Scalloped outline: a ring of bumps around a centre, as a closed path of arcs."""
    cx, cy, rx, ry, n = pts_c
    p = []
    for i in range(n):
        a = 2 * math.pi * i / n
        p.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    d = "M%s %s" % (f(p[0][0]), f(p[0][1]))
    for i in range(1, n + 1):
        q = p[i % n]
        d += " A%s %s 0 0 1 %s %s" % (f(rr), f(rr), f(q[0]), f(q[1]))
    return d + " Z"


def pet3_2():
    s, cx, gy = canvas(2)
    s.shadow(cx, gy, 88, 15)
    # twig legs
    for x in (132, 190):
        s.path("M%d 240 L%d %d" % (x, x - 4, gy - 8), stroke=OUTLINE, sw=20)
        s.path("M%d 240 L%d %d" % (x, x - 4, gy - 8), stroke=BARK, sw=12)
        s.blob(x + 4, gy - 6, 18, 9, dark(BARK, 0.1))
    d = bush_puff((162, 176, 98, 80, 11), 30)
    s.shaded(d, P3, (100, 110), k=0.9, hl=(110, 124, 16, 10, -30))
    # inner leaf tufts
    for (x, y, a) in ((100, 200, -20), (214, 108, 30), (120, 120, -40)):
        big_leaf(s, x, y, 0.55, a, P3_DEEP)
    # twig arm with a leaf
    s.path("M250 190 C272 184 286 172 292 156", stroke=OUTLINE, sw=14)
    s.path("M250 190 C272 184 286 172 292 156", stroke=BARK, sw=7)
    big_leaf(s, 292, 158, 0.6, 20, P3)
    # berries
    for (x, y) in ((92, 150), (232, 222), (140, 96)):
        s.ball(x, y, 9, "#FF6B6B", sw=3)
    eye(s, 172, 164, 25)
    eye(s, 220, 160, 18)
    smile(s, 206, 204, 13, open_=True)
    blush(s, 148, 196, 12, "#FF8FB0")
    return s


def blossom(s, x, y, r, col="#FFB0C8"):
    for i in range(5):
        a = math.radians(-90 + 72 * i)
        s.circle(x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a), r * 0.5, fill=col, sw=2.5)
    s.circle(x, y, r * 0.32, fill="#FFD23F", sw=2.5)


def pet3_3():
    s, cx, gy = canvas(3)
    s.shadow(cx, gy, 124, 18)
    # roots as feet
    for (x, a) in ((150, -1), (236, 1)):
        s.path("M%d %d C%d %d %d %d %d %d" % (x, gy - 40, x, gy - 16, x + a * 20, gy - 8, x + a * 36, gy - 6), stroke=OUTLINE, sw=26)
        s.path("M%d %d C%d %d %d %d %d %d" % (x, gy - 40, x, gy - 16, x + a * 20, gy - 8, x + a * 36, gy - 6), stroke=BARK, sw=18)
    # canopy behind
    can = bush_puff((190, 130, 142, 82, 13), 40)
    s.shaded(can, P3, (90, 70), k=0.9, hl=(96, 86, 18, 10, -30))
    # trunk body
    trunk = "M126 334 C132 290 128 220 140 180 C160 160 236 160 254 182 C262 220 256 290 264 334 C230 346 160 346 126 334 Z"
    s.shaded(trunk, BARK, (140, 180), k=0.92, hl=(152, 204, 8, 20, 0))
    for (x0, y0, x1, y1) in ((150, 300, 156, 250), (238, 310, 234, 270), (160, 228, 168, 200)):
        s.line([(x0, y0), (x1, y1)], stroke=dark(BARK, 0.3), sw=3)
    # branch arms
    s.path("M252 236 C286 232 308 214 318 190", stroke=OUTLINE, sw=24)
    s.path("M252 236 C286 232 308 214 318 190", stroke=BARK, sw=16)
    big_leaf(s, 318, 194, 0.7, 25, P3_DEEP)
    s.path("M136 240 C110 236 92 220 86 200", stroke=OUTLINE, sw=24)
    s.path("M136 240 C110 236 92 220 86 200", stroke=BARK, sw=16)
    # blossoms on the canopy
    for (x, y, r) in ((92, 110, 16), (150, 70, 14), (238, 68, 16), (300, 104, 15), (196, 50, 12), (60, 150, 12), (318, 150, 12), (120, 150, 11)):
        blossom(s, x, y, r)
    # face on the trunk
    eye(s, 198, 220, 24)
    eye(s, 244, 216, 17)
    smile(s, 230, 262, 14, open_=True)
    blush(s, 172, 252, 12, "#FF8FB0")
    return s


# ---------------------------------------------------------------------------------------------------------------
# Pet4: rock golem

P4 = "#A9A4B8"
P4_DEEP = "#7E7892"
CRYSTAL = "#9B5DE5"
CRYSTAL2 = "#6EC6FF"


def crystal(s, x, y, h, rot, col):
    with At(s, x, y, h / 40.0, rot):
        d = "M-10 0 L-12 -26 L0 -40 L12 -26 L10 0 Z"
        s.shaded(d, col, (-10, -30), k=0.86)
        s.path("M0 -40 L0 0", stroke=light(col, 0.45), sw=s.sw * 0.7)
        s.path(d, fill=None)


def moss(s, x, y, w):
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(x - w), f(y), f(x - w), f(y - w * 0.6), f(x - w * 0.3), f(y - w * 0.7), f(x), f(y - w * 0.5),
        f(x + w * 0.3), f(y - w * 0.8), f(x + w), f(y - w * 0.6), f(x + w), f(y),
        f(x + w * 0.4), f(y + w * 0.25), f(x - w * 0.4), f(y + w * 0.25), f(x - w), f(y))
    s.path(d, fill=P3, sw=3)


def pet4_1():
    s, cx, gy = canvas(1)
    s.shadow(cx, gy, 80, 14)
    s.blob(100, gy - 6, 20, 11, P4_DEEP)
    s.blob(160, gy - 6, 21, 11, P4_DEEP)
    d = smooth_closed([(50, 196), (58, 120), (104, 74), (168, 72), (208, 116), (214, 186), (180, 222), (86, 222)], 0.8)
    s.shaded(d, P4, (78, 96), k=0.88, hl=(92, 110, 18, 10, -30), shade=P4_DEEP)
    s.path("M68 170 L86 162 L92 176", stroke=P4_DEEP, sw=3)
    s.path("M110 208 L126 200", stroke=P4_DEEP, sw=3)
    s.path("M186 94 L196 104", stroke=P4_DEEP, sw=3)
    moss(s, 124, 78, 24)
    eye(s, 140, 142, 23)
    eye(s, 184, 140, 16)
    smile(s, 168, 180, 11)
    blush(s, 114, 172, 12)
    return s


def fist(s, x, y, r, col=P4):
    s.blob(x, y, r, r * 0.9, col, shade=P4_DEEP)
    s.path("M%s %s C%s %s %s %s %s %s" % (f(x + r * 0.2), f(y - r * 0.5), f(x + r * 0.5), f(y - r * 0.2), f(x + r * 0.5), f(y + r * 0.2), f(x + r * 0.2), f(y + r * 0.5)), stroke=P4_DEEP, sw=3)


def pet4_2():
    s, cx, gy = canvas(2)
    s.shadow(cx, gy, 106, 16)
    # back arm
    s.path("M104 190 C80 210 72 236 76 258", stroke=OUTLINE, sw=34)
    s.path("M104 190 C80 210 72 236 76 258", stroke=P4_DEEP, sw=26)
    fist(s, 78, 262, 22, dark(P4, 0.1))
    # legs
    s.rect(118, gy - 44, 40, 44, rx=12, fill=P4_DEEP)
    s.rect(184, gy - 44, 44, 44, rx=12, fill=P4_DEEP)
    d = smooth_closed([(86, 220), (94, 140), (140, 86), (212, 82), (262, 122), (270, 202), (236, 262), (120, 264)], 0.8)
    s.shaded(d, P4, (110, 100), k=0.9, hl=(124, 118, 18, 10, -30), shade=P4_DEEP)
    for (a, b, c_, d_) in ((104, 206, 124, 198), (220, 246, 244, 232), (140, 240, 150, 228)):
        s.path("M%d %d L%d %d L%d %d" % (a, b, c_, d_, c_ + 6, d_ + 12), stroke=P4_DEEP, sw=3)
    moss(s, 170, 90, 26)
    moss(s, 246, 116, 14)
    eye(s, 188, 152, 25)
    eye(s, 236, 150, 18)
    s.path("M168 126 L206 134", stroke=OUTLINE, sw=7)
    smile(s, 218, 194, 14, open_=True)
    blush(s, 160, 186, 12)
    # front arm
    s.path("M244 214 C266 226 280 246 282 268", stroke=OUTLINE, sw=36)
    s.path("M244 214 C266 226 280 246 282 268", stroke=P4, sw=28)
    fist(s, 284, 272, 26)
    return s


def pet4_3():
    s, cx, gy = canvas(3)
    s.shadow(cx, gy, 136, 18)
    s.path("M112 200 C80 226 68 262 72 296", stroke=OUTLINE, sw=42)
    s.path("M112 200 C80 226 68 262 72 296", stroke=P4_DEEP, sw=34)
    fist(s, 74, 302, 30, dark(P4, 0.1))
    s.rect(132, gy - 56, 50, 56, rx=14, fill=P4_DEEP)
    s.rect(222, gy - 56, 54, 56, rx=14, fill=P4_DEEP)
    # crystals on the back
    for (x, y, h, a, c) in ((112, 136, 60, -40, CRYSTAL), (146, 100, 74, -18, CRYSTAL2), (190, 88, 64, 4, CRYSTAL),
                            (236, 92, 50, 24, CRYSTAL2)):
        crystal(s, x, y, h, a, c)
    d = smooth_closed([(96, 250), (100, 160), (146, 106), (240, 98), (306, 140), (318, 236), (282, 306), (134, 310)], 0.8)
    s.shaded(d, P4, (120, 120), k=0.9, hl=(138, 140, 20, 11, -30), shade=P4_DEEP)
    for (a, b, c_, d_) in ((116, 236, 140, 226), (260, 290, 286, 274), (160, 286, 172, 270), (130, 180, 150, 176)):
        s.path("M%d %d L%d %d L%d %d" % (a, b, c_, d_, c_ + 6, d_ + 12), stroke=P4_DEEP, sw=3)
    crystal(s, 150, 262, 36, -20, CRYSTAL)
    crystal(s, 300, 150, 34, 40, CRYSTAL2)
    # glowing eyes
    for (x, y, r) in ((222, 176, 27), (276, 172, 19)):
        s.circle(x, y, r * 1.3, fill=CRYSTAL2, stroke=None, opacity=0.3)
        eye(s, x, y, r, iris=CRYSTAL2)
    s.path("M196 146 L244 154", stroke=OUTLINE, sw=8)
    s.path("M262 146 L294 146", stroke=OUTLINE, sw=7)
    smile(s, 258, 222, 17, open_=True)
    blush(s, 192, 214, 13)
    s.path("M290 244 C318 258 334 280 336 306", stroke=OUTLINE, sw=44)
    s.path("M290 244 C318 258 334 280 336 306", stroke=P4, sw=36)
    fist(s, 338, 312, 30)
    crystal(s, 322, 262, 22, 60, CRYSTAL)
    return s


# ---------------------------------------------------------------------------------------------------------------
# Pet5: spark bunny

P5 = "#FFE27A"
P5_DEEP = "#F2B729"
FLUFF = "#FFF4E0"
BOLT = "#6EC6FF"


def zigzag_ear(s, x, y, k, rot, col=P5):
    with At(s, x, y, k, rot):
        d = "M-12 0 L-16 -30 L-4 -38 L-12 -62 L2 -70 L4 -96 L18 -60 L8 -54 L16 -32 L12 0 Z"
        s.shaded(d, col, (-14, -40), k=0.9)
        s.path("M-4 -6 L-7 -28 L2 -34 L-2 -54", stroke=light("#FF9BB0", 0.1), sw=s.sw * 1.4)


def round_ear(s, x, y, k, rot, col=P5):
    with At(s, x, y, k, rot):
        d = "M-14 0 C-20 -40 -12 -80 0 -86 C12 -80 20 -40 14 0 Z"
        s.shaded(d, col, (-14, -50), k=0.9)
        s.path("M-5 -8 C-8 -36 -4 -64 0 -70 C4 -64 8 -36 5 -8 Z", fill="#FFB0C8", stroke=None)


def spark_bolt(s, x, y, k, rot, col=BOLT):
    with At(s, x, y, k, rot):
        d = "M-4 -20 L8 -20 L2 -6 L12 -6 L-6 20 L-2 2 L-12 2 Z"
        s.path(d, fill=col, sw=s.sw * 0.8)


def fluff_tail(s, x, y, r, col=FLUFF):
    d = bush_puff((x, y, r, r, 8), r * 0.5)
    s.shaded(d, col, (x - r, y - r), k=0.88)


def pet5_1():
    s, cx, gy = canvas(1)
    s.shadow(cx, gy, 70, 13)
    fluff_tail(s, 72, 192, 22)
    round_ear(s, 114, 104, 0.78, -22)
    zigzag_ear(s, 148, 100, 0.82, 14)
    s.blob(102, gy - 6, 20, 11, P5_DEEP)
    s.blob(156, gy - 6, 22, 12, P5_DEEP)
    body = smooth_closed([(70, 176), (80, 120), (128, 96), (180, 112), (198, 164), (184, 210), (128, 226), (80, 214)], 0.9)
    s.shaded(body, P5, (90, 110), k=0.88, hl=(98, 126, 16, 9, -30), shade=P5_DEEP)
    s.path("M108 220 C108 190 140 176 176 186 C176 206 156 222 128 224 Z", fill=FLUFF, stroke=None)
    s.path(body, fill=None)
    eye(s, 136, 150, 21)
    eye(s, 176, 148, 15)
    s.path("M188 172 L194 170 L191 176 Z", fill="#FF8FB0", sw=2.5)
    smile(s, 176, 184, 8)
    blush(s, 116, 176, 11)
    spark_bolt(s, 212, 112, 0.9, 15)
    spark_bolt(s, 40, 130, 0.7, -20)
    return s


def spark_tail(s, x, y, k, rot):
    with At(s, x, y, k, rot):
        d = "M0 0 L-20 -14 L-12 -22 L-36 -36 L-24 -42 L-54 -66 L-26 -56 L-30 -46 L-8 -40 L-14 -30 L10 -20 Z"
        s.path(d, fill=BOLT)
        s.path("M-6 -8 L-18 -18 L-14 -24 L-32 -36", stroke="#FFFFFF", sw=3, opacity=0.8)


def pet5_2():
    s, cx, gy = canvas(2)
    s.shadow(cx, gy, 90, 15)
    spark_tail(s, 96, 240, 1.3, -10)
    fluff_tail(s, 96, 238, 22)
    s.blob(134, gy - 8, 26, 14, P5_DEEP)
    s.blob(206, gy - 8, 28, 14, P5_DEEP)
    body = smooth_closed([(100, 236), (110, 184), (156, 160), (210, 170), (236, 216), (224, 272), (162, 288), (114, 274)], 0.9)
    s.shaded(body, P5, (120, 176), k=0.88, hl=(130, 194, 14, 9, -30), shade=P5_DEEP)
    s.path("M150 284 C150 240 182 220 226 230 C228 262 204 284 170 286 Z", fill=FLUFF, stroke=None)
    s.path(body, fill=None)
    round_ear(s, 160, 100, 0.95, -20)
    zigzag_ear(s, 200, 94, 1.0, 12)
    head = smooth_closed([(124, 130), (144, 90), (196, 78), (246, 96), (262, 138), (236, 174), (176, 180), (134, 164)], 0.9)
    s.shaded(head, P5, (144, 92), k=0.88, hl=(152, 104, 14, 8, -25), shade=P5_DEEP)
    eye(s, 188, 126, 23)
    eye(s, 232, 122, 16)
    s.path("M252 146 L259 144 L256 151 Z", fill="#FF8FB0", sw=2.5)
    smile(s, 238, 158, 11, open_=True)
    blush(s, 166, 154, 12)
    s.blob(226, 222, 14, 11, P5_DEEP)
    spark_bolt(s, 282, 120, 1.1, 15)
    spark_bolt(s, 60, 160, 0.9, -20)
    spark_bolt(s, 290, 230, 0.7, 30)
    return s


def mane(s, cx, cy, rx, ry, n, col):
    p = []
    for i in range(n * 2):
        a = 2 * math.pi * i / (n * 2)
        r = 1.0 if i % 2 == 0 else 0.72
        p.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in p) + " Z"
    s.shaded(d, col, (cx - rx * 0.6, cy - ry * 0.6), k=0.9)


def pet5_3():
    s, cx, gy = canvas(3)
    s.shadow(cx, gy, 120, 18)
    spark_tail(s, 110, 296, 1.7, -14)
    fluff_tail(s, 108, 292, 26)
    s.blob(160, gy - 10, 32, 16, P5_DEEP)
    s.blob(252, gy - 10, 34, 17, P5_DEEP)
    body = smooth_closed([(118, 286), (128, 226), (182, 196), (250, 206), (282, 258), (270, 322), (196, 342), (134, 328)], 0.9)
    s.shaded(body, P5, (140, 210), k=0.88, hl=(150, 232, 16, 10, -30), shade=P5_DEEP)
    s.path("M180 338 C178 286 220 260 272 272 C274 308 246 336 204 340 Z", fill=FLUFF, stroke=None)
    s.path(body, fill=None)
    # bolt-shaped ears
    zigzag_ear(s, 190, 116, 1.2, -18, P5)
    zigzag_ear(s, 236, 110, 1.25, 14, P5)
    # mane
    mane(s, 212, 170, 92, 76, 11, "#5E8DF0")
    head = smooth_closed([(150, 150), (170, 108), (222, 96), (276, 112), (294, 156), (266, 196), (202, 202), (160, 186)], 0.9)
    s.shaded(head, P5, (172, 110), k=0.88, hl=(180, 122, 16, 8, -25), shade=P5_DEEP)
    eye(s, 216, 144, 26)
    eye(s, 264, 140, 18)
    s.path("M284 166 L292 164 L289 172 Z", fill="#FF8FB0", sw=2.5)
    smile(s, 268, 180, 13, open_=True)
    fang(s, 264, 181, 6)
    blush(s, 190, 176, 13)
    s.path("M196 128 L226 118", stroke=OUTLINE, sw=6)
    s.blob(270, 268, 17, 13, P5_DEEP)
    for (x, y, k, a) in ((330, 120, 1.4, 15), (60, 180, 1.1, -20), (340, 250, 0.9, 30), (96, 100, 0.9, 10)):
        spark_bolt(s, x, y, k, a)
    return s


# ---------------------------------------------------------------------------------------------------------------
# Pet6: shadow cat

P6 = "#4A4466"
P6_DEEP = "#2B2D42"
P6_GLOW = "#B98BFF"


def cat_ears(s, x, y, k, col=P6):
    with At(s, x, y, k):
        for (ox, rot) in ((-26, -14), (26, 14)):
            with At(s, ox, 0, 1.0, rot):
                d = "M-20 10 L-6 -34 C-2 -40 4 -40 8 -34 L20 10 Z"
                s.shaded(d, col, (-16, -20), k=0.9, shade=P6_DEEP)
                s.path("M-10 6 L-2 -22 L8 6 Z", fill="#FF8FB0", stroke=None, opacity=0.8)


def ghost_tail(s, d, width, col=P6_GLOW):
    s.path(d, stroke=col, sw=width * 1.9, opacity=0.18)
    s.path(d, stroke=col, sw=width * 1.4, opacity=0.3)
    s.path(d, stroke=OUTLINE, sw=width + 8)
    s.path(d, stroke=col, sw=width)
    s.path(d, stroke=light(col, 0.5), sw=width * 0.35, opacity=0.8)


def pet6_1():
    s, cx, gy = canvas(1)
    s.shadow(cx, gy, 72, 13)
    tail = "M84 196 C52 190 44 160 56 130 C62 118 70 116 72 104"
    s.path(tail, stroke=OUTLINE, sw=26)
    s.path(tail, stroke=P6, sw=18)
    s.circle(72, 102, 8, fill=P6_GLOW, sw=3)
    s.blob(104, gy - 6, 19, 11, P6_DEEP)
    s.blob(156, gy - 6, 20, 11, P6_DEEP)
    body = smooth_closed([(74, 186), (82, 136), (128, 118), (178, 132), (192, 180), (176, 214), (128, 226), (84, 214)], 0.9)
    s.shaded(body, P6, (90, 130), k=0.88, hl=(100, 144, 14, 8, -30), shade=P6_DEEP)
    cat_ears(s, 150, 80, 1.0)
    head = smooth_closed([(98, 110), (116, 78), (160, 70), (200, 84), (212, 118), (190, 146), (146, 150), (108, 138)], 0.9)
    s.shaded(head, P6, (112, 80), k=0.88, hl=(122, 90, 12, 6, -20), shade=P6_DEEP)
    glow_eye(s, 148, 108, 19)
    glow_eye(s, 190, 106, 13)
    s.path("M204 124 L210 122 L207 128 Z", fill="#FF8FB0", sw=2.5)
    smile(s, 196, 134, 7)
    for yy in (124, 132):
        s.line([(216, yy), (234, yy - 4)], stroke=light(P6_GLOW, 0.3), sw=2.5)
    s.path("M116 200 C120 180 150 174 176 184", stroke=P6_GLOW, sw=3, opacity=0.7)
    return s


def pet6_2():
    s, cx, gy = canvas(2)
    s.shadow(cx, gy, 96, 15)
    ghost_tail(s, "M98 250 C50 250 30 210 46 170 C56 146 82 140 80 112 C78 96 68 88 60 84", 18)
    # legs
    for x in (120, 146, 206, 232):
        s.rect(x - 10, 232, 20, gy - 232, rx=9, fill=P6 if x in (146, 232) else P6_DEEP)
    body = smooth_closed([(88, 222), (104, 186), (170, 176), (240, 178), (262, 206), (246, 246), (170, 254), (102, 248)], 0.9)
    s.shaded(body, P6, (110, 184), k=0.88, hl=(126, 196, 18, 6, -10), shade=P6_DEEP)
    s.path("M130 196 C150 204 180 204 204 196", stroke=P6_GLOW, sw=3, opacity=0.6)
    cat_ears(s, 248, 116, 1.0)
    head = smooth_closed([(204, 150), (214, 118), (250, 106), (290, 116), (304, 148), (286, 178), (246, 186), (214, 176)], 0.9)
    s.shaded(head, P6, (214, 116), k=0.88, hl=(226, 126, 12, 6, -20), shade=P6_DEEP)
    glow_eye(s, 250, 144, 19)
    glow_eye(s, 288, 142, 13)
    s.path("M300 160 L306 158 L303 164 Z", fill="#FF8FB0", sw=2.5)
    smile(s, 290, 170, 8)
    for yy in (160, 168):
        s.line([(310, yy), (330, yy - 5)], stroke=light(P6_GLOW, 0.3), sw=2.5)
    return s


def tapered_tail(s, p0, p1, p2, w0, col, glow=True):
    """A tail that swells from its root and ends in a round tip, along a quadratic curve."""
    n = 10
    left, right = [], []
    for i in range(n + 1):
        t = i / float(n)
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        dx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
        dy = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = w0 * (0.55 + 0.9 * math.sin(math.pi * min(1.0, t * 0.9 + 0.1)) * (1 - 0.35 * t))
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    tip = (p2[0] + (p2[0] - p1[0]) * 0.08, p2[1] + (p2[1] - p1[1]) * 0.08)
    d = smooth_closed(left + [tip] + right[::-1], 0.8)
    if glow:
        s.path(d, fill=col, stroke=None, opacity=0.22, extra='transform="translate(%s %s) scale(1.12) translate(%s %s)"' % (
            f(p2[0]), f(p2[1]), f(-p2[0]), f(-p2[1])))
    s.shaded(d, col, (left[3][0], left[3][1]), k=0.9)
    s.path(smooth_open([((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(left[2:], right[2:])], 0.8),
           stroke=light(col, 0.45), sw=3, opacity=0.7)


def pet6_3():
    s, cx, gy = canvas(3)
    s.shadow(cx, gy, 132, 18)
    # nine tails fanned behind, outer ones first so the middle ones lie on top
    order = [0, 8, 1, 7, 2, 6, 3, 5, 4]
    for i in order:
        a = math.radians(172 + i * 14.5)
        ln = 118 + 16 * math.sin(math.pi * i / 8.0)
        ex, ey = 172 + ln * math.cos(a), 258 + ln * math.sin(a)
        mx, my = 172 + ln * 0.62 * math.cos(a - 0.42), 258 + ln * 0.62 * math.sin(a - 0.42)
        col = ("#8E63E8", "#B98BFF", "#6B4BC9")[i % 3]
        tapered_tail(s, (172, 258), (mx, my), (ex, ey), 14, col)
        flame(s, ex, ey + 6, 30, math.degrees(a) + 90, outer="#E3D2FF", inner=P6_GLOW, core="#FFFFFF")
    for x in (150, 180, 262, 292):
        s.rect(x - 13, 286, 26, gy - 286, rx=11, fill=P6 if x in (180, 292) else P6_DEEP)
    body = smooth_closed([(112, 272), (130, 222), (210, 206), (290, 210), (318, 246), (300, 296), (210, 306), (130, 300)], 0.9)
    s.shaded(body, P6, (136, 216), k=0.88, hl=(150, 230, 20, 7, -10), shade=P6_DEEP)
    for (x, y, r) in ((180, 246, 6), (230, 236, 5), (260, 270, 4)):
        s.sparkle(x, y, r * 1.6, fill=light(P6_GLOW, 0.5), stroke=None)
    # mane of shadow
    mane(s, 290, 200, 62, 58, 9, P6_DEEP)
    cat_ears(s, 294, 118, 1.2)
    head = smooth_closed([(242, 158), (254, 120), (296, 106), (342, 118), (358, 156), (338, 192), (292, 200), (252, 190)], 0.9)
    s.shaded(head, P6, (254, 118), k=0.88, hl=(266, 128, 14, 7, -20), shade=P6_DEEP)
    glow_eye(s, 294, 152, 22)
    glow_eye(s, 338, 150, 14)
    s.path("M352 170 L358 168 L355 174 Z", fill="#FF8FB0", sw=2.5)
    smile(s, 340, 180, 10, open_=True)
    fang(s, 336, 181, 6)
    s.path("M278 128 L300 122 L296 132 Z", fill=P6_GLOW, sw=2)
    return s


FORMS = {
    "Pet1": (pet1_1, pet1_2, pet1_3), "Pet2": (pet2_1, pet2_2, pet2_3), "Pet3": (pet3_1, pet3_2, pet3_3),
    "Pet4": (pet4_1, pet4_2, pet4_3), "Pet5": (pet5_1, pet5_2, pet5_3), "Pet6": (pet6_1, pet6_2, pet6_3),
}

ICON_BG = {"Pet1": "#FFB085", "Pet2": "#6EC6FF", "Pet3": "#7ED957", "Pet4": "#C9C3D9", "Pet5": "#FFD23F", "Pet6": "#9B5DE5"}


def icon(pet_id):
    """Round 128 px badge with the first form popping out of it; the pet's outlines are thickened so they keep
    the house 3-4 px after the shrink."""
    import re
    s = Svg(128, 128, sw=4)
    bg = ICON_BG[pet_id]
    s.circle(64, 68, 58, fill=OUTLINE, stroke=None, opacity=0.25)
    s.circle(64, 64, 58, fill=dark(bg, 0.12))
    s.circle(61, 60, 50, fill=light(bg, 0.25), stroke=None)
    s.highlight(40, 36, 14, 8, op=0.5)
    pet = FORMS[pet_id][0]()
    inner = "\n".join(pet.body)
    inner = re.sub(r'stroke-width="([0-9.]+)"', lambda m: 'stroke-width="%s"' % f(float(m.group(1)) * 1.7), inner)
    s.defs.extend(pet.defs)
    s.add('<g transform="translate(64 66) scale(0.5) translate(-128 -136)">')
    s.add(inner)
    s.end()
    s.circle(64, 64, 58, fill=None)
    return s
