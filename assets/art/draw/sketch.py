"""The pen behind the sketchbook art: wobbly ink shapes, hatching, lettering and the button and card recipes.

Everything is deterministic: a frame's wobble comes from a generator seeded with the frame's name, so drawing the
same frame twice gives the same file. Colours are written as @name@ palette tokens, which the asset build replaces.
See ../STYLE.md for the rules these recipes follow.
"""

import json
import math
import random
import re
import struct
from pathlib import Path

ART = Path(__file__).resolve().parent.parent
FONTS = ART.parent / "fonts"

# Stroke widths and depths shared by every recipe (STYLE.md lists them).
INK = 5            # outline of buttons, icons and small shapes
INK_CARD = 6       # outline of cards, bars and big shapes
INK_FINE = 2.5     # hatching and overdraw
WOBBLE = 1.6       # how far an outline strays from its ideal line
BUTTON_DEPTH = 10  # the visible side under a released button
PRESS_SHIFT = 6    # how far a pressed button's face moves down
CARD_SHADOW = (10, 12)


def palette():
    return json.loads((ART / "palette.json").read_text())


def tokens_in(text):
    return set(re.findall(r"@([A-Za-z0-9_]+)@", text))


def c(name):
    """A palette colour as the token the asset build substitutes."""
    return f"@{name}@"


def n(v):
    """A coordinate written short: one decimal, no trailing zero."""
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


# ----------------------------------------------------------------------------------------------------------------
# Font metrics, read straight from the TrueType tables so that labels can be fitted to their buttons.


class Face:
    def __init__(self, path):
        data = path.read_bytes()
        num = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i: 28 + 16 * i])
            tables[tag.decode()] = (off, length)
        head = tables["head"][0]
        self.upm = struct.unpack(">H", data[head + 18: head + 20])[0]
        hhea = tables["hhea"][0]
        n_metrics = struct.unpack(">H", data[hhea + 34: hhea + 36])[0]
        hmtx = tables["hmtx"][0]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * i: hmtx + 4 * i + 2])[0] for i in range(n_metrics)]
        os2 = tables["OS/2"][0]
        self.x_height = struct.unpack(">h", data[os2 + 86: os2 + 88])[0]
        self.cap_height = struct.unpack(">h", data[os2 + 88: os2 + 90])[0]
        self.cmap = self._read_cmap(data, tables["cmap"][0])

    @staticmethod
    def _read_cmap(data, base):
        count = struct.unpack(">H", data[base + 2: base + 4])[0]
        for i in range(count):
            plat, enc, off = struct.unpack(">HHI", data[base + 4 + 8 * i: base + 12 + 8 * i])
            sub = base + off
            if plat == 3 and enc == 1 and struct.unpack(">H", data[sub: sub + 2])[0] == 4:
                segx2 = struct.unpack(">H", data[sub + 6: sub + 8])[0]
                seg = segx2 // 2
                ends = struct.unpack(f">{seg}H", data[sub + 14: sub + 14 + segx2])
                starts_at = sub + 16 + segx2
                starts = struct.unpack(f">{seg}H", data[starts_at: starts_at + segx2])
                deltas = struct.unpack(f">{seg}h", data[starts_at + segx2: starts_at + 2 * segx2])
                ro_at = starts_at + 2 * segx2
                ranges = struct.unpack(f">{seg}H", data[ro_at: ro_at + segx2])
                table = {}
                for s in range(seg):
                    for code in range(starts[s], ends[s] + 1):
                        if code == 0xFFFF:
                            continue
                        if ranges[s] == 0:
                            glyph = (code + deltas[s]) & 0xFFFF
                        else:
                            at = ro_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                            glyph = struct.unpack(">H", data[at: at + 2])[0]
                            if glyph:
                                glyph = (glyph + deltas[s]) & 0xFFFF
                        table[code] = glyph
                return table
        raise ValueError("no Unicode cmap")

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.cmap.get(ord(ch), 0)
            total += self.advances[min(g, len(self.advances) - 1)]
        return total * size / self.upm

    def cap(self, size):
        return self.cap_height * size / self.upm

    def x(self, size):
        return self.x_height * size / self.upm


BOLD = Face(FONTS / "CHANGA-EXTRABOLD.ttf")
SEMI = Face(FONTS / "CHANGA-SEMIBOLD.ttf")


def fit_size(face, text, max_width, max_cap):
    """The largest font size whose text fits max_width and whose capitals stay within max_cap."""
    size = max_cap * face.upm / face.cap_height
    width = face.width(text, size)
    if width > max_width:
        size *= max_width / width
    return size


# ----------------------------------------------------------------------------------------------------------------
# Outlines. A shape is a list of points around it; wobble pushes each point along its outward normal by a smooth
# noise, so edges bow gently instead of jittering, and the result is closed with a Catmull-Rom curve.


class Pen:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def noise(self, amp):
        """A smooth wobble along a closed outline, as a function of the fraction travelled round it."""
        waves = [(self.rng.randint(2, 4), self.rng.uniform(0, 2 * math.pi), 0.6),
                 (self.rng.randint(6, 11), self.rng.uniform(0, 2 * math.pi), 0.4)]

        def f(t):
            return amp * sum(w * math.sin(2 * math.pi * k * t + p) for k, p, w in waves)

        return f

    def jitter(self, amp):
        return self.rng.uniform(-amp, amp)

    def closed(self, samples, amp=WOBBLE):
        """samples: (x, y, nx, ny) round a shape. Returns the wobbled path."""
        f = self.noise(amp)
        count = len(samples)
        pts = []
        for i, (x, y, nx, ny) in enumerate(samples):
            d = f(i / count) + self.jitter(amp * 0.25)
            pts.append((x + nx * d, y + ny * d))
        return smooth_closed(pts)

    def rrect(self, x, y, w, h, r, amp=WOBBLE, step=22, corner_spread=0.18):
        radii = [max(2.0, r * (1 + self.jitter(corner_spread))) for _ in range(4)]
        return self.closed(rrect_samples(x, y, w, h, radii, step), amp)

    def ellipse(self, cx, cy, rx, ry, amp=WOBBLE, step=18):
        count = max(12, int(2 * math.pi * max(rx, ry) / step))
        samples = []
        for i in range(count):
            a = 2 * math.pi * i / count
            nx, ny = math.cos(a), math.sin(a)
            samples.append((cx + rx * nx, cy + ry * ny, nx, ny))
        return self.closed(samples, amp)

    def circle(self, cx, cy, r, amp=WOBBLE, step=18):
        return self.ellipse(cx, cy, r, r, amp, step)

    def polygon(self, pts, amp=WOBBLE, step=20, round_corners=0.0):
        """A closed polygon with slightly wobbly edges; round_corners cuts each corner by that many pixels."""
        samples = []
        count = len(pts)
        for i in range(count):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % count]
            length = math.hypot(x1 - x0, y1 - y0)
            nx, ny = (y1 - y0) / length, -(x1 - x0) / length
            cut = min(round_corners, length / 3)
            usable = length - 2 * cut
            k = max(1, int(usable / step))
            for j in range(k + 1):
                t = (cut + usable * j / k) / length
                samples.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, nx, ny))
        if polygon_area(pts) < 0:  # normals point outward for clockwise-on-screen outlines; flip the others
            samples = [(x, y, -a, -b) for x, y, a, b in samples]
        return self.closed(samples, amp)

    def line(self, x0, y0, x1, y1, bow=None):
        """A hand-drawn straight line: one gentle bow and slightly uneven ends."""
        if bow is None:
            bow = self.jitter(min(1.2 + math.hypot(x1 - x0, y1 - y0) * 0.01, 3.0))
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        length = math.hypot(x1 - x0, y1 - y0) or 1
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        cx, cy = mx + nx * bow * 2, my + ny * bow * 2
        return f"M{n(x0)} {n(y0)} Q{n(cx)} {n(cy)} {n(x1)} {n(y1)}"

    def polyline(self, pts, amp=1.0):
        """An open smooth stroke through the points, each nudged a little."""
        moved = [(x + self.jitter(amp), y + self.jitter(amp)) for x, y in pts]
        return smooth_open(moved)


def polygon_area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts))) / 2


def rrect_samples(x, y, w, h, radii, step):
    """Points round a rounded rectangle, clockwise on screen from the top-left corner, with outward normals."""
    r_tl, r_tr, r_br, r_bl = [min(r, w / 2, h / 2) for r in radii]
    out = []

    def edge(x0, y0, x1, y1, nx, ny):
        length = math.hypot(x1 - x0, y1 - y0)
        k = max(1, int(length / step))
        for i in range(k):
            t = i / k
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, nx, ny))

    def arc(cx, cy, r, a0):
        k = max(2, int(r * math.pi / 2 / step) + 1)
        for i in range(k):
            a = a0 + (math.pi / 2) * i / k
            out.append((cx + r * math.cos(a), cy + r * math.sin(a), math.cos(a), math.sin(a)))

    edge(x + r_tl, y, x + w - r_tr, y, 0, -1)
    arc(x + w - r_tr, y + r_tr, r_tr, -math.pi / 2)
    edge(x + w, y + r_tr, x + w, y + h - r_br, 1, 0)
    arc(x + w - r_br, y + h - r_br, r_br, 0)
    edge(x + w - r_br, y + h, x + r_bl, y + h, 0, 1)
    arc(x + r_bl, y + h - r_bl, r_bl, math.pi / 2)
    edge(x, y + h - r_bl, x, y + r_tl, -1, 0)
    arc(x + r_tl, y + r_tl, r_tl, math.pi)
    return out


def smooth_closed(pts):
    count = len(pts)
    d = [f"M{n(pts[0][0])} {n(pts[0][1])}"]
    for i in range(count):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % count], pts[(i + 2) % count]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{n(c1[0])} {n(c1[1])} {n(c2[0])} {n(c2[1])} {n(p2[0])} {n(p2[1])}")
    return " ".join(d) + "Z"


def smooth_open(pts):
    d = [f"M{n(pts[0][0])} {n(pts[0][1])}"]
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{n(c1[0])} {n(c1[1])} {n(c2[0])} {n(c2[1])} {n(p2[0])} {n(p2[1])}")
    return " ".join(d)


# ----------------------------------------------------------------------------------------------------------------
# Documents.


class Svg:
    def __init__(self, w, h, seed):
        self.w, self.h = w, h
        self.pen = Pen(seed)
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    def add(self, *elements):
        self.body.extend(elements)

    def clip(self, d, transform=None):
        cid = self.uid("clip")
        t = f' transform="{transform}"' if transform else ""
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"{t}/></clipPath>')
        return cid

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">')
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


def path(d, fill="none", stroke=None, width=INK, opacity=None, extra=""):
    attrs = [f'd="{d}"', f'fill="{fill}"']
    if stroke:
        attrs += [f'stroke="{stroke}"', f'stroke-width="{n(width)}"', 'stroke-linejoin="round"',
                  'stroke-linecap="round"']
    if opacity is not None:
        attrs.append(f'opacity="{opacity}"')
    if extra:
        attrs.append(extra)
    return "<path " + " ".join(attrs) + "/>"


def group(children, transform=None, clip=None, opacity=None):
    attrs = ""
    if transform:
        attrs += f' transform="{transform}"'
    if clip:
        attrs += f' clip-path="url(#{clip})"'
    if opacity is not None:
        attrs += f' opacity="{opacity}"'
    return f"<g{attrs}>" + "".join(children) + "</g>"


def lettering(x, y, text, size, fill, stroke=None, stroke_width=0, weight=800, anchor="middle", rotate=0,
              spacing=0):
    """Changa lettering; with a stroke, the stroke is painted under the fill so the letters keep their shape."""
    attrs = [f'x="{n(x)}"', f'y="{n(y)}"', 'font-family="Changa"', f'font-weight="{weight}"',
             f'font-size="{n(size)}"', f'text-anchor="{anchor}"', f'fill="{fill}"']
    if stroke:
        attrs += [f'stroke="{stroke}"', f'stroke-width="{n(stroke_width)}"', 'stroke-linejoin="round"',
                  'paint-order="stroke"']
    if spacing:
        attrs.append(f'letter-spacing="{n(spacing)}"')
    if rotate:
        attrs.append(f'transform="rotate({n(rotate)} {n(x)} {n(y)})"')
    safe = text.replace("&", "&amp;").replace("<", "&lt;")
    return "<text " + " ".join(attrs) + f">{safe}</text>"


def hatch(svg, clip_d, x0, y0, x1, y1, colour, spacing=14, angle=45, width=INK_FINE, opacity=0.5):
    """Pencil hatching over a box, clipped to a shape: parallel strokes that each bow and stop a little unevenly."""
    pen = svg.pen
    cid = svg.clip(clip_d)
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    span = (x1 - x0) + (y1 - y0)
    strokes = []
    t = -span
    while t < span:
        # A line through (x0 + t, y1) running along (dx, dy), cut to the box's diagonal extent.
        sx, sy = x0 + t, y1
        length = span * 1.5
        ex, ey = sx + dx * length, sy + dy * length
        shrink0, shrink1 = pen.rng.uniform(0, 0.06), pen.rng.uniform(0, 0.06)
        ax, ay = sx + (ex - sx) * shrink0, sy + (ey - sy) * shrink0
        bx, by = ex - (ex - sx) * shrink1, ey - (ey - sy) * shrink1
        strokes.append(pen.line(ax, ay, bx, by))
        t += spacing + pen.jitter(spacing * 0.15)
    box = svg.clip(f"M{n(x0)} {n(y0)}H{n(x1)}V{n(y1)}H{n(x0)}Z")
    inner = group([path(" ".join(strokes), stroke=colour, width=width)], clip=box)
    return group([inner], clip=cid, opacity=opacity)


def hatch_patch(svg, clip_d, cx, cy, rx, ry, colour, spacing=12, angle=45, width=INK_FINE, opacity=0.5):
    """A patch of pencil hatching filling an ellipse, each stroke stopping at a slightly different place, so the
    patch has a loose edge instead of a ruled one; clipped to a shape (clip_d) when given."""
    pen = svg.pen
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)      # along the strokes
    vx, vy = -uy, ux                         # across them
    reach = max(rx, ry)
    strokes = []
    t = -reach
    while t <= reach:
        # Points on the line p(s) = centre + v*t + u*s that lie inside the ellipse: solve a quadratic in s.
        px, py = vx * t, vy * t
        qa = (ux / rx) ** 2 + (uy / ry) ** 2
        qb = 2 * (px * ux / rx ** 2 + py * uy / ry ** 2)
        qc = (px / rx) ** 2 + (py / ry) ** 2 - 1
        disc = qb * qb - 4 * qa * qc
        if disc > 0:
            s0 = (-qb - math.sqrt(disc)) / (2 * qa)
            s1 = (-qb + math.sqrt(disc)) / (2 * qa)
            span = s1 - s0
            s0 += span * pen.rng.uniform(0, 0.18)
            s1 -= span * pen.rng.uniform(0, 0.18)
            if s1 - s0 > spacing:
                strokes.append(pen.line(cx + px + ux * s0, cy + py + uy * s0, cx + px + ux * s1, cy + py + uy * s1))
        t += spacing + pen.jitter(spacing * 0.15)
    drawn = path(" ".join(strokes), stroke=colour, width=width)
    if clip_d:
        return group([drawn], clip=svg.clip(clip_d), opacity=opacity)
    return group([drawn], opacity=opacity)


def overdraw(svg, d_fn, opacity=0.35):
    """A second, thinner pass of an outline drawn with another wobble: the pencil line under the ink."""
    return path(d_fn(), stroke=c("ink"), width=INK_FINE, opacity=opacity)


# ----------------------------------------------------------------------------------------------------------------
# Recipes.

ACCENTS = ["red", "orange", "gold", "green", "teal", "blue", "purple", "pink"]


class Look:
    """The colours of one button: its face, the side it stands on, and its lettering."""

    def __init__(self, face, side, hatch_colour, label_fill, label_stroke):
        self.face, self.side, self.hatch = face, side, hatch_colour
        self.label_fill, self.label_stroke = label_fill, label_stroke


def accent_look(name):
    return Look(c(name), c(name + "dark"), c(name + "dark"), c("paperlight"), c("ink"))


PAPER_LOOK = Look(c("paperlight"), c("papershadow"), c("papershadow"), c("ink"), None)


def button(name, w, h, look, label=None, pressed=False, icon=None, radius=None, max_cap=None):
    """A pill-ish button standing on its side. Released: face on top of a darker side BUTTON_DEPTH deep. Pressed:
    the face moved PRESS_SHIFT down, the side gone and the face a shade darker. Both frames are the same size, so
    swapping them never moves the button. icon(svg, x, y, size, pressed) draws into a square at the left."""
    svg = Svg(w, h, name.replace("down", "up"))
    pen = svg.pen
    m = INK / 2 + WOBBLE * 1.5 + 1
    fw, fh = w - 2 * m, h - 2 * m - BUTTON_DEPTH
    r = radius if radius is not None else fh * 0.38
    face = pen.rrect(m, m, fw, fh, r)
    face2 = pen.rrect(m, m, fw, fh, r)
    dy = PRESS_SHIFT if pressed else 0
    shift = f"translate(0 {dy})"

    if not pressed:
        svg.add(f'<!-- side the button stands on -->',
                group([path(face, fill=look.side, stroke=c("ink"), width=INK)],
                      transform=f"translate(0 {BUTTON_DEPTH})"))

    body = [path(face, fill=look.face)]
    if pressed:
        body.append(path(face, fill=look.side, opacity=0.3))
    # Highlight across the upper part of the face and a glint at its top left.
    inset = min(14, fh * 0.12)
    hl = pen.rrect(m + inset, m + inset * 0.7, fw - 2 * inset, fh * 0.34, r * 0.7, amp=1.0)
    body.append(path(hl, fill=c("paperlight"), opacity=0.16 if pressed else 0.28))
    glint_y = m + inset * 0.7 + fh * 0.12
    gx = m + max(r * 0.55, 18)
    body.append(path(pen.polyline([(gx, glint_y + 8), (gx + 10, glint_y), (gx + 34, glint_y - 4)], amp=0.6),
                     stroke=c("paperlight"), width=6, opacity=0.45 if pressed else 0.85))
    body.append(hatch(svg, face, m, m + fh * 0.62, m + fw, m + fh, look.hatch, spacing=13, opacity=0.45))
    if pressed:
        # The rim of the hole it sank into.
        body.append(group([path(face, stroke=c("ink"), width=18, opacity=0.14)], clip=svg.clip(face)))
    body.append(path(face, stroke=c("ink"), width=INK))
    body.append(path(face2, stroke=c("ink"), width=INK_FINE, opacity=0.3))

    # Contents: icon and lettering, centred together on the face. A label given as a tuple is lettered on two or
    # more lines stacked round the face's middle, each line as large as the face allows it.
    cy = m + fh / 2
    icon_size = fh * 0.62 if icon else 0
    gap = fh * 0.14 if icon and label else 0
    lines = tuple(label) if isinstance(label, (tuple, list)) else ((label,) if label else ())
    line_gap = 0.55  # between two lines, in cap heights of the larger
    if lines:
        block = 1 + (1 + line_gap) * (len(lines) - 1)
        cap_limit = max_cap if max_cap else fh * (0.36 if len(lines) == 1 else 0.62 / block)
        avail = fw - 2 * max(r * 0.45, 22) - icon_size - gap
        sizes = [fit_size(BOLD, line, avail, cap_limit) for line in lines]
        label_w = max(BOLD.width(line, size) for line, size in zip(lines, sizes))
    else:
        sizes, label_w = [], 0
    total = icon_size + gap + label_w
    x = w / 2 - total / 2
    if icon:
        body.append(icon(svg, x, cy - icon_size / 2, icon_size, pressed))
        x += icon_size + gap
    if lines:
        caps = [BOLD.cap(size) for size in sizes]
        spacing = max(caps) * line_gap
        baseline = cy - (sum(caps) + spacing * (len(caps) - 1)) / 2
        for line, size, cap in zip(lines, sizes, caps):
            baseline += cap
            stroke_w = size * 0.16 if look.label_stroke else 0
            body.append(lettering(x + label_w / 2, baseline, line, size, look.label_fill, look.label_stroke,
                                  stroke_w))
            baseline += spacing
    svg.add(group(body, transform=shift if pressed else None))
    return svg


def round_button(name, size, look, glyph, pressed=False):
    """A round button on its side; glyph(svg, cx, cy, r) draws the symbol on the face."""
    svg = Svg(size, size, name.replace("down", "up"))
    pen = svg.pen
    m = INK / 2 + WOBBLE * 1.5 + 1
    r = (size - 2 * m - BUTTON_DEPTH) / 2
    cx, cy = size / 2, m + r
    face = pen.circle(cx, cy, r)
    face2 = pen.circle(cx, cy, r)
    if not pressed:
        svg.add(group([path(face, fill=look.side, stroke=c("ink"), width=INK)],
                      transform=f"translate(0 {BUTTON_DEPTH})"))
    body = [path(face, fill=look.face)]
    if pressed:
        body.append(path(face, fill=look.side, opacity=0.3))
    body.append(path(pen.ellipse(cx - r * 0.05, cy - r * 0.45, r * 0.62, r * 0.32, amp=1.0),
                     fill=c("paperlight"), opacity=0.16 if pressed else 0.3))
    body.append(hatch(svg, face, cx - r, cy + r * 0.25, cx + r, cy + r, look.hatch, spacing=12, opacity=0.45))
    if pressed:
        body.append(group([path(face, stroke=c("ink"), width=18, opacity=0.14)], clip=svg.clip(face)))
    body.append(path(face, stroke=c("ink"), width=INK))
    body.append(path(face2, stroke=c("ink"), width=INK_FINE, opacity=0.3))
    body.append(glyph(svg, cx, cy, r))
    svg.add(group(body, transform=f"translate(0 {PRESS_SHIFT})" if pressed else None))
    return svg


def card(name, w, h, tape=("tl", "br"), radius=34, k=1.0, fill="paper"):
    """A sheet of paper lying on the page: ink edge, a darker band just inside it, a drop shadow in a darker paper
    tone, and strips of tape holding it down at the named corners. The middle stays plain for the game's text.
    k scales every stroke and offset, for frames that the game shows at 1/k of their size."""
    svg = Svg(w, h, name)
    card_onto(svg, 0, 0, w, h, tape, radius, k, fill)
    return svg


def card_onto(svg, x, y, w, h, tape=("tl", "br"), radius=34, k=1.0, fill="paper"):
    pen = svg.pen
    sx, sy = CARD_SHADOW[0] * k, CARD_SHADOW[1] * k
    m = (INK_CARD / 2 + WOBBLE * 2 + 2) * k
    bx, by = x + m, y + m
    bw, bh = w - 2 * m - sx, h - 2 * m - sy
    body = pen.rrect(bx, by, bw, bh, radius, amp=2.0 * k, step=26 * k)
    svg.add("<!-- shadow on the page -->", group([path(body, fill=c("papershadow"))],
                                                    transform=f"translate({n(sx)} {n(sy)})", opacity=0.85))
    svg.add(path(body, fill=c(fill)))
    edge = svg.clip(body)
    svg.add("<!-- aged edge -->", group([path(body, stroke=c("paperdark"), width=34 * k)], clip=edge))
    svg.add(group([path(pen.rrect(bx + 17 * k, by + 17 * k, bw - 34 * k, bh - 34 * k, radius * 0.6, amp=1.5 * k,
                                  step=26 * k), stroke=c("papershadow"), width=INK_FINE * k)], opacity=0.5))
    svg.add(hatch_patch(svg, body, bx + bw, by + bh, min(bw * 0.3, bh * 0.6), bh * 0.34, c("papershadow"),
                        spacing=11 * k, width=INK_FINE * k, opacity=0.7))
    svg.add(hatch_patch(svg, body, bx, by, min(bw * 0.16, bh * 0.3), bh * 0.2, c("papershadow"), spacing=11 * k,
                        width=INK_FINE * k, opacity=0.45))
    svg.add(path(body, stroke=c("ink"), width=INK_CARD * k))
    svg.add(path(pen.rrect(bx, by, bw, bh, radius, amp=2.0 * k, step=26 * k), stroke=c("ink"),
                 width=INK_FINE * k, opacity=0.3))
    for corner in tape:
        svg.add(tape_strip(svg, corner, bx, by, bw, bh, k=k))
    return body


def row_strip(svg, end_w, rule, hatch_share):
    """A row of a list over the whole of svg: a strip of pale paper on its shadow, its left end (end_w wide, where
    the avatar lies) a shade darker, hatching at its right end (hatch_share of its width) and an ink edge.
    rule(m, bh) draws the faint line that the row's kind adds, given the strip's margin and height."""
    pen = svg.pen
    m = INK_CARD / 2 + 3
    bw, bh = svg.w - 2 * m - 6, svg.h - 2 * m - 7
    body = pen.rrect(m, m, bw, bh, bh * 0.3, amp=1.6, step=26)
    end = pen.rrect(m, m, end_w, bh, bh * 0.3, amp=1.0, step=20)
    clip = svg.clip(body)
    svg.add(group([path(body, fill=c("papershadow"))], transform="translate(6 7)", opacity=0.85),
            path(body, fill=c("paperlight")),
            group([path(end, fill=c("paperdark"), opacity=0.8),
                   path(body, stroke=c("paperdark"), width=16, opacity=0.6)], clip=clip),
            rule(m, bh),
            hatch_patch(svg, body, m + bw, m + bh, bw * hatch_share, bh * 0.7, c("papershadow"), spacing=10,
                        opacity=0.55),
            path(body, stroke=c("ink"), width=INK),
            path(pen.rrect(m, m, bw, bh, bh * 0.3, amp=1.6, step=26), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    return svg


def tape_strip(svg, corner, x, y, w, h, length=112, breadth=40, k=1.0):
    pen = svg.pen
    length, breadth = length * k, breadth * k
    d_in = 56 * k  # how far in from the corner the strip's middle sits: its ends just reach past the card's edge
    cx, cy, angle = {"tl": (x + d_in, y + d_in * 0.85, -38), "tr": (x + w - d_in, y + d_in * 0.85, 38),
                     "bl": (x + d_in, y + h - d_in * 0.85, 38), "br": (x + w - d_in, y + h - d_in * 0.85, -38)}[corner]
    half_l, half_b = length / 2, breadth / 2
    # Torn ends: a zigzag across each short side.
    pts = [(-half_l, -half_b), (half_l, -half_b)]
    steps = 5
    for i in range(1, steps):
        pts.append((half_l + (4 * k if i % 2 else -4 * k), -half_b + breadth * i / steps))
    pts.append((half_l, half_b))
    pts.append((-half_l, half_b))
    for i in range(steps - 1, 0, -1):
        pts.append((-half_l + (4 * k if i % 2 else -4 * k), -half_b + breadth * i / steps))
    d = pen.polygon(pts, amp=0.8 * k, step=30 * k)
    return group([path(d, fill=c("gold"), opacity=0.55),
                  path(d, stroke=c("golddark"), width=2 * k, opacity=0.6)],
                 transform=f"translate({n(cx)} {n(cy)}) rotate({angle})")


# ----------------------------------------------------------------------------------------------------------------
# Small pictures used on buttons and elsewhere.


def x_glyph(svg, cx, cy, r):
    pen = svg.pen
    k = r * 0.36
    d = pen.line(cx - k, cy - k, cx + k, cy + k) + " " + pen.line(cx + k, cy - k, cx - k, cy + k)
    return group([path(d, stroke=c("ink"), width=r * 0.42), path(d, stroke=c("paperlight"), width=r * 0.24)])


def heart_path(pen, cx, cy, s, amp=1.4):
    """A heart s wide centred on (cx, cy); drawn as a polygon of its outline so it wobbles like the rest."""
    pts = []
    count = 72
    for i in range(count):
        t = 2 * math.pi * i / count
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * s / 34, cy + (y - 2.5) * s / 34))
    samples = []
    for i, (x, y) in enumerate(pts):
        px, py = pts[i - 1]
        qx, qy = pts[(i + 1) % count]
        tx, ty = qx - px, qy - py
        length = math.hypot(tx, ty) or 1
        samples.append((x, y, ty / length, -tx / length))
    return pen.closed(samples, amp)


def heart(svg, cx, cy, s):
    pen = svg.pen
    d = heart_path(pen, cx, cy, s)
    parts = [path(d, fill=c("red")),
             hatch_patch(svg, d, cx + s * 0.22, cy + s * 0.28, s * 0.42, s * 0.36, c("reddark"),
                         spacing=max(6, s * 0.09), width=max(1.5, s * 0.025), opacity=0.6),
             path(d, stroke=c("ink"), width=max(3, s * 0.055)),
             path(pen.polyline([(cx - s * 0.3, cy - s * 0.05), (cx - s * 0.28, cy - s * 0.2),
                                (cx - s * 0.16, cy - s * 0.27)], amp=0.5),
                  stroke=c("paperlight"), width=max(3, s * 0.07), opacity=0.9)]
    return group(parts)


def friends_icon(svg, x, y, size, pressed):
    """Two friends, one behind the other: head and shoulders each."""
    pen = svg.pen
    s = size
    parts = []
    for ox, scale, fill in ((0.62, 0.8, c("paperdark")), (0.38, 1.0, c("paperlight"))):
        hx, hy = x + s * ox, y + s * 0.34
        hr = s * 0.17 * scale
        shoulders = pen.polygon([(hx - s * 0.3 * scale, y + s * 0.95), (hx - s * 0.26 * scale, hy + hr * 1.6),
                                 (hx, hy + hr * 1.15), (hx + s * 0.26 * scale, hy + hr * 1.6),
                                 (hx + s * 0.3 * scale, y + s * 0.95)], amp=1.0, round_corners=s * 0.08)
        parts.append(path(shoulders, fill=fill, stroke=c("ink"), width=INK - 1))
        parts.append(path(pen.circle(hx, hy, hr, amp=0.8), fill=fill, stroke=c("ink"), width=INK - 1))
    return group(parts)


def reconnect_icon(svg, x, y, size, pressed):
    """A circular arrow: nearly a full turn with an arrowhead at its end."""
    pen = svg.pen
    cx, cy, r = x + size / 2, y + size / 2, size * 0.34
    a0, a1 = math.radians(-60), math.radians(250)
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / 10), cy + r * math.sin(a0 + (a1 - a0) * i / 10))
           for i in range(11)]
    arc = pen.polyline(pts, amp=0.5)
    ex, ey = pts[-1]
    tx, ty = -math.sin(a1), math.cos(a1)  # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)
    hs = size * 0.2
    head = pen.polygon([(ex + tx * hs * 1.1, ey + ty * hs * 1.1), (ex + nx * hs - tx * hs * 0.2, ey + ny * hs - ty * hs * 0.2),
                        (ex - nx * hs - tx * hs * 0.2, ey - ny * hs - ty * hs * 0.2)], amp=0.5, round_corners=2)
    return group([path(arc, stroke=c("ink"), width=size * 0.2), path(head, fill=c("ink"), stroke=c("ink"), width=8),
                  path(arc, stroke=c("paperlight"), width=size * 0.1),
                  path(head, fill=c("paperlight"), stroke=c("paperlight"), width=1)])


def star_path(pen, cx, cy, r_out, r_in, rotate=0.0, amp=1.2):
    pts = []
    for i in range(10):
        a = math.radians(-90 + rotate + 36 * i)
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pen.polygon(pts, amp=amp, step=14, round_corners=r_out * 0.06)


def star(svg, cx, cy, r, rotate=0.0):
    pen = svg.pen
    d = star_path(pen, cx, cy, r, r * 0.48, rotate)
    return group([path(d, fill=c("gold")),
                  hatch_patch(svg, d, cx + r * 0.35, cy + r * 0.5, r * 0.7, r * 0.55, c("golddark"),
                              spacing=max(6, r * 0.16), width=max(1.5, r * 0.04), opacity=0.65),
                  path(d, stroke=c("ink"), width=max(3, r * 0.09)),
                  path(pen.polyline([(cx - r * 0.22, cy - r * 0.12), (cx - r * 0.08, cy - r * 0.42)], amp=0.3),
                       stroke=c("paperlight"), width=max(2.5, r * 0.1), opacity=0.9)])


def headline(x, y, text, size, fill=None, halo=False, rotate=0, anchor="middle"):
    """Headline lettering: the colour outlined in ink over an ink drop shadow offset 3 and 5 px; with halo, a
    paperlight rim round it all lifts it off a dark or busy ground."""
    fill = fill or c("orange")
    k = size / 58
    parts = []
    if halo:
        parts.append(lettering(x + 1.5 * k, y + 2.5 * k, text, size, c("paperlight"), c("paperlight"), size * 0.22,
                               rotate=rotate, anchor=anchor))
    parts.append(lettering(x + 3 * k, y + 5 * k, text, size, c("ink"), c("ink"), size * 0.1, rotate=rotate,
                           anchor=anchor))
    parts.append(lettering(x, y, text, size, fill, c("ink"), size * 0.09, rotate=rotate, anchor=anchor))
    return group(parts)


def button_face(name, w, h, radius=None):
    """The released face outline of button(name, w, h, ...), drawn with the same wobble: for masks that must
    match the button exactly."""
    pen = Pen(name.replace("down", "up"))
    m = INK / 2 + WOBBLE * 1.5 + 1
    fw, fh = w - 2 * m, h - 2 * m - BUTTON_DEPTH
    r = radius if radius is not None else fh * 0.38
    return pen.rrect(m, m, fw, fh, r)
