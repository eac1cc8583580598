# Small SVG building kit for the game's art: shapes with the house outline and shading, colours, output.
# Only what SDL_image's rasteriser reads: paths, basic shapes, fills, strokes, gradients, opacity, transforms.
import math
import os

OUTLINE = "#3A2A40"

PAL = {
    "sky": "#6EC6FF", "grass": "#7ED957", "sun": "#FFD23F", "coral": "#FF6B6B", "grape": "#9B5DE5",
    "ocean": "#2D7DD2", "peach": "#FFB085", "night": "#2B2D42", "cream": "#FFF4E0",
}


def _rgb(hexcol):
    h = hexcol.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def dark(c, t=0.22):
    """One step darker, pulled a little towards the outline's warm purple so shadows stay friendly."""
    return mix(mix(c, "#000000", t), OUTLINE, t * 0.35)


def light(c, t=0.35):
    return mix(c, "#FFFFFF", t)


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


class Svg:
    def __init__(self, w, h, vw=None, vh=None, sw=3.5):
        self.w, self.h = w, h
        self.vw, self.vh = vw or w, vh or h
        self.sw = sw
        self.defs = []
        self.body = []
        self._gid = 0

    # -- raw output -------------------------------------------------------------------------------------------
    def add(self, text):
        self.body.append(text)
        return self

    def gid(self, prefix="g"):
        self._gid += 1
        return "%s%d" % (prefix, self._gid)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        """Radial gradient in object bounding-box units; stops are (offset, colour, opacity)."""
        i = self.gid("rg")
        # Fractions are written as percentages: the game's rasteriser reads bare numbers as user-space pixels.
        foc = ""
        if fx is not None:
            foc = ' fx="%s%%" fy="%s%%"' % (f(fx * 100), f(fy * 100))
        st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%"%s>%s</radialGradient>' % (
            i, f(cx * 100), f(cy * 100), f(r * 100), foc, st))
        return "url(#%s)" % i

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self.gid("lg")
        st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>' % (
            i, f(x1 * 100), f(y1 * 100), f(x2 * 100), f(y2 * 100), st))
        return "url(#%s)" % i

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">' % (
            self.w, self.h, f(self.vw), f(self.vh))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())

    # -- styled primitives -------------------------------------------------------------------------------------
    def _style(self, fill, stroke, sw, opacity, extra):
        s = ' fill="%s"' % (fill or "none")
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, f(self.sw if sw is None else sw))
        if opacity is not None and opacity < 1:
            s += ' opacity="%s"' % f(opacity)
        if extra:
            s += " " + extra
        return s

    def path(self, d, fill=None, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        return self.add('<path d="%s"%s/>' % (d, self._style(fill, stroke, sw, opacity, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        return self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), self._style(fill, stroke, sw, opacity, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            f(cx), f(cy), f(rx), f(ry), self._style(fill, stroke, sw, opacity, extra)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        return self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s"%s/>' % (
            f(x), f(y), f(w), f(h), f(rx), f(rx), self._style(fill, stroke, sw, opacity, extra)))

    def poly(self, points, fill=None, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        return self.add('<polygon points="%s"%s/>' % (pts(points), self._style(fill, stroke, sw, opacity, extra)))

    def line(self, points, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        return self.add('<polyline points="%s"%s/>' % (pts(points), self._style(None, stroke, sw, opacity, extra)))

    def group(self, transform=None, opacity=None):
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None:
            attrs += ' opacity="%s"' % f(opacity)
        self.add("<g%s>" % attrs)
        return self

    def end(self):
        return self.add("</g>")

    # -- house style: dark base, lighter body shrunk towards the upper left, outline on top, highlight -----------
    def shaded(self, d, base, anchor, k=0.86, shade=None, hl=None, hl_op=0.55, sw=None, stroke=OUTLINE):
        """A filled outlined shape with one darker tone below and an optional highlight ellipse (cx, cy, rx, ry[, rot])."""
        ax, ay = anchor
        self.path(d, fill=shade or dark(base), stroke=None)
        self.path(d, fill=base, stroke=None,
                  extra='transform="translate(%s %s) scale(%s) translate(%s %s)"' % (f(ax), f(ay), f(k), f(-ax), f(-ay)))
        if hl:
            self.highlight(*hl, op=hl_op)
        self.path(d, fill=None, stroke=stroke, sw=sw)
        return self

    def highlight(self, cx, cy, rx, ry, rot=-30, op=0.55):
        return self.ellipse(cx, cy, rx, ry, fill="#FFFFFF", stroke=None, opacity=op,
                            extra='transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)))

    def ball(self, cx, cy, r, base, shade=None, hl=True, sw=None, k=0.84, hl_op=0.55):
        """Shaded circle: the common berry, eye-ball, orb."""
        self.circle(cx, cy, r, fill=shade or dark(base), stroke=None)
        kr = r * k
        self.circle(cx - (r - kr) * 0.55, cy - (r - kr) * 0.8, kr, fill=base, stroke=None)
        if hl:
            self.highlight(cx - r * 0.38, cy - r * 0.42, r * 0.28, r * 0.16, op=hl_op)
        self.circle(cx, cy, r, fill=None, sw=sw)
        return self

    def blob(self, cx, cy, rx, ry, base, shade=None, hl=True, sw=None, k=0.86, hl_op=0.5):
        self.ellipse(cx, cy, rx, ry, fill=shade or dark(base), stroke=None)
        self.ellipse(cx - rx * (1 - k) * 0.55, cy - ry * (1 - k) * 0.8, rx * k, ry * k, fill=base, stroke=None)
        if hl:
            self.highlight(cx - rx * 0.4, cy - ry * 0.45, rx * 0.26, ry * 0.15, op=hl_op)
        self.ellipse(cx, cy, rx, ry, fill=None, sw=sw)
        return self

    def shadow(self, cx, cy, rx, ry, op=0.22):
        """Soft ground shadow faked with stacked translucent ellipses (no blur filters available)."""
        for i, t in enumerate((1.0, 0.82, 0.62)):
            self.ellipse(cx, cy, rx * t, ry * t, fill=OUTLINE, stroke=None, opacity=op * (0.45 + 0.3 * i))
        return self

    def sparkle(self, cx, cy, r, fill="#FFFFFF", stroke=OUTLINE, sw=None, op=None):
        """Four-point twinkle."""
        w = r * 0.28
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx), f(cy - r), f(cx + w), f(cy - w), f(cx + r), f(cy), f(cx + w), f(cy + w), f(cx), f(cy + r),
            f(cx - w), f(cy + w), f(cx - r), f(cy), f(cx - w), f(cy - w), f(cx), f(cy - r))
        return self.path(d, fill=fill, stroke=stroke, sw=sw, opacity=op)


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    out = []
    for i in range(n * 2):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_star_path(cx, cy, ro, ri, n=5, rot=-90, round_=0.18):
    """Star with softened tips (quadratic corners) for a friendlier look."""
    p = star_points(cx, cy, ro, ri, n, rot)
    m = len(p)
    d = []
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        t = round_ if i % 2 == 0 else round_ * 0.5
        p1 = (b[0] + (a[0] - b[0]) * t, b[1] + (a[1] - b[1]) * t)
        p2 = (b[0] + (c[0] - b[0]) * t, b[1] + (c[1] - b[1]) * t)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1]), f(p2[0]), f(p2[1])))
    return " ".join(d) + " Z"


def smooth_closed(points, tension=0.5):
    """Closed Catmull-Rom curve through the points as cubic Beziers: organic silhouettes from a few points.
    Tension 0.9 gives handles of a true circle through evenly spaced points; lower is tighter, higher bulges."""
    n = len(points)
    d = "M%s %s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 5.4, p1[1] + (p2[1] - p0[1]) * tension / 5.4)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 5.4, p2[1] - (p3[1] - p1[1]) * tension / 5.4)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + " Z"


def smooth_open(points, tension=0.5):
    n = len(points)
    d = "M%s %s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 5.4, p1[1] + (p2[1] - p0[1]) * tension / 5.4)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 5.4, p2[1] - (p3[1] - p1[1]) * tension / 5.4)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d


def circle_path(cx, cy, r):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy))


def ellipse_path(cx, cy, rx, ry):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


def rrect_path(x, y, w, h, r):
    return ("M%s %s H%s Q%s %s %s %s V%s Q%s %s %s %s H%s Q%s %s %s %s V%s Q%s %s %s %s Z" % (
        f(x + r), f(y), f(x + w - r), f(x + w), f(y), f(x + w), f(y + r), f(y + h - r), f(x + w), f(y + h),
        f(x + w - r), f(y + h), f(x + r), f(x), f(y + h), f(x), f(y + h - r), f(y + r), f(x), f(y), f(x + r), f(y)))


class At:
    """Draw in a local frame (translate, rotate, uniform scale) while keeping the outline width constant on screen."""

    def __init__(self, svg, x, y, s=1.0, rot=0.0):
        self.svg, self.x, self.y, self.s, self.rot = svg, x, y, s, rot

    def __enter__(self):
        self.saved = self.svg.sw
        t = "translate(%s %s)" % (f(self.x), f(self.y))
        if self.rot:
            t += " rotate(%s)" % f(self.rot)
        if self.s != 1.0:
            t += " scale(%s)" % f(self.s)
        self.svg.group(t)
        self.svg.sw = self.saved / self.s
        return self.svg

    def __exit__(self, *exc):
        self.svg.sw = self.saved
        self.svg.end()
        return False
