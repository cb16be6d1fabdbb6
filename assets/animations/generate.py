#!/usr/bin/env python3
"""Draws the parts of the game's skeletal animations and writes their atlases and skeletons.

Run it after changing a drawing or a motion; it rewrites, for every animation, parts/<atlas>/*.svg, <atlas>.atlas
and <atlas>.json in the animation's folder. The build then only rasterises the parts into the page picture.
The look is the sketchbook's: wobbly ink outlines over warm paper, a few saturated accents, hearts in red.
Skeleton units are pixels at scale 1, y grows upwards and angles turn anticlockwise (docs/skeleton-format.md).
"""

import json
import math
import random
from pathlib import Path

HERE = Path(__file__).resolve().parent
PALETTE = json.loads((HERE.parent / "art" / "palette.json").read_text())
INK = PALETTE["ink"]
INK_WIDTH = 5
WOBBLE = 1.4
PAGE_WIDTH = 1024
PADDING = 4


def col(name):
    return PALETTE[name]


def rgba(name, alpha=1.0):
    return PALETTE[name].lstrip("#") + f"{round(alpha * 255):02x}"


WHITE = "ffffffff"


def clear(alpha):
    return f"ffffff{round(alpha * 255):02x}"


# ---------------------------------------------------------------------------------------------------- the pen

class Pen:
    """Wobbly ink shapes; each part seeds its own generator, so a rerun draws the same file."""

    def __init__(self, seed):
        self.rnd = random.Random(seed)

    def jitter(self, pts, amount=WOBBLE):
        return [(x + self.rnd.uniform(-amount, amount), y + self.rnd.uniform(-amount, amount)) for x, y in pts]

    def smooth(self, pts, closed=True, wobble=WOBBLE):
        """A Catmull-Rom path through the jittered points."""
        p = self.jitter(pts, wobble)
        n = len(p)
        d = f"M{p[0][0]:.1f},{p[0][1]:.1f}"
        last = n if closed else n - 1
        for i in range(last):
            p0 = p[(i - 1) % n] if closed or i > 0 else p[i]
            p1, p2 = p[i], p[(i + 1) % n]
            p3 = p[(i + 2) % n] if closed or i + 2 < n else p2
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            d += f" C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}"
        return d + (" Z" if closed else "")

    def shape(self, pts, fill, width=INK_WIDTH, closed=True, stroke=INK, extra=""):
        """A filled outline, drawn a second time finer and a little off, as a pen goes round twice."""
        main = self.smooth(pts, closed)
        over = self.smooth(pts, closed, WOBBLE * 1.6)
        fill_attr = fill if closed else "none"
        return (f'<path d="{main}" fill="{fill_attr}" stroke="{stroke}" stroke-width="{width}" '
                f'stroke-linejoin="round" stroke-linecap="round" {extra}/>'
                f'<path d="{over}" fill="none" stroke="{stroke}" stroke-width="{width * 0.35:.1f}" '
                f'stroke-linecap="round" opacity="0.55"/>')

    def line(self, pts, width=INK_WIDTH, stroke=INK, opacity=1.0):
        return (f'<path d="{self.smooth(pts, False)}" fill="none" stroke="{stroke}" stroke-width="{width}" '
                f'stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"/>')


def ring(cx, cy, rx, ry=None, n=24, start=0.0):
    ry = rx if ry is None else ry
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n), cy + ry * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def star_points(cx, cy, outer, inner, tips=5, turn=-math.pi / 2):
    pts = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / tips
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size):
    pts = []
    for i in range(32):
        t = 2 * math.pi * i / 32
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34, cy - y * size / 34))
    return pts


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>\n')


def glow_defs(name, inner, outer):
    return (f'<radialGradient id="{name}"><stop offset="0" stop-color="{inner}" stop-opacity="0.95"/>'
            f'<stop offset="0.45" stop-color="{outer}" stop-opacity="0.55"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="0"/></radialGradient>')


# ------------------------------------------------------------------------------------------- shared drawings

def draw_heart(seed, w=90, h=84):
    p = Pen(seed)
    body = p.shape(heart_points(w / 2, h / 2 + 2, w * 0.92), col("red"))
    body += p.line([(w * 0.28, h * 0.36), (w * 0.33, h * 0.25), (w * 0.42, h * 0.22)], 5, col("white"), 0.8)
    return svg(w, h, body)


def draw_sparkle(seed, size, colour="gold", tips=4):
    p = Pen(seed)
    c = size / 2
    return svg(size, size, p.shape(star_points(c, c, c * 0.9, c * 0.3, tips), col(colour), INK_WIDTH * 0.7))


def draw_star(seed, size):
    p = Pen(seed)
    c = size / 2
    body = p.shape(star_points(c, c + 2, c * 0.9, c * 0.42), col("gold"))
    body += p.line([(c - 8, c - 6), (c - 2, c - 14)], 4, col("white"), 0.8)
    return svg(size, size, body)


def draw_glow(size, inner="paperlight", outer="gold", rays=0):
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/>'
    for i in range(rays):
        a = 2 * math.pi * i / rays
        b = a + math.pi / rays * 0.55
        body += (f'<path d="M{c},{c} L{c + c * math.cos(a):.1f},{c + c * math.sin(a):.1f} '
                 f'L{c + c * math.cos(b):.1f},{c + c * math.sin(b):.1f} Z" fill="{col(outer)}" opacity="0.28"/>')
    return svg(size, size, body, glow_defs("g", col(inner), col(outer)))


# -------------------------------------------------------------------------------------------- skeleton helpers

class Rig:
    """One atlas and its skeleton as they are written."""

    def __init__(self, folder, stem):
        self.folder, self.stem = folder, stem
        self.parts = {}  # name -> (svg text, width, height, pivot or None)
        self.bones, self.slots, self.animations = [], [], {}

    def part(self, name, text, width, height, pivot=None):
        self.parts[name] = (text, width, height, pivot)

    def bone(self, name, parent=None, **pose):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        b.update({k: round(v, 2) for k, v in pose.items()})
        self.bones.append(b)

    def slot(self, name, bone, attachment=None, color=None):
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        if color:
            s["color"] = color
        self.slots.append(s)

    def anim(self, name):
        return self.animations.setdefault(name, {"bones": {}, "slots": {}})


def keys(kind, frames, curve=None):
    """[(time, value...), ...] as keys of a bone timeline; `curve` leads from every key but the last."""
    out = []
    for i, f in enumerate(frames):
        k = {"time": round(f[0], 3)}
        if kind == "rotate":
            k["angle"] = round(f[1], 2)
        else:
            k["x"], k["y"] = round(f[1], 2), round(f[2], 2)
        c = f[3] if kind != "rotate" and len(f) > 3 else f[2] if kind == "rotate" and len(f) > 2 else curve
        if c is not None and i + 1 < len(frames):
            k["curve"] = c
        out.append(k)
    return out


def bone_lines(anim, bone, **lines):
    target = anim["bones"].setdefault(bone, {})
    for kind, (frames, curve) in lines.items():
        target[kind] = keys(kind, frames, curve)


def show_at(anim, slot, *changes):
    anim["slots"].setdefault(slot, {})["attachment"] = [{"time": round(t, 3), "name": n} for t, n in changes]


def colors(anim, slot, frames, curve=None):
    out = []
    for i, (t, c) in enumerate(frames):
        k = {"time": round(t, 3), "color": c}
        if curve and i + 1 < len(frames):
            k["curve"] = curve
        out.append(k)
    anim["slots"].setdefault(slot, {})["color"] = out


EASE_OUT = [0.2, 0.8, 0.4, 1]
EASE_IN = [0.6, 0, 0.9, 0.4]
EASE_IN_OUT = [0.45, 0, 0.55, 1]
POP = [0.3, 1.6, 0.6, 1]  # overshoots and settles


def write(rig):
    out = HERE / rig.folder
    parts_dir = out / "parts" / rig.stem
    parts_dir.mkdir(parents=True, exist_ok=True)
    for old in parts_dir.glob("*.svg"):
        old.unlink()
    # Shelves of parts, tallest first, on one page.
    order = sorted(rig.parts.items(), key=lambda kv: (-kv[1][2], kv[0]))
    x = y = shelf = 0
    lines = [f"{rig.stem}.png"]
    for name, (text, w, h, pivot) in order:
        (parts_dir / f"{name}.svg").write_text(text)
        if x + w > PAGE_WIDTH:
            x, y, shelf = 0, y + shelf + PADDING, 0
        line = f"{name} {x} {y} {w} {h}"
        if pivot is not None:
            line += f" {pivot[0]} {pivot[1]}"
        lines.append(line)
        x += w + PADDING
        shelf = max(shelf, h)
    (out / f"{rig.stem}.atlas").write_text("\n".join(lines) + "\n")
    skeleton = {"bones": rig.bones, "slots": rig.slots, "animations": rig.animations}
    (out / f"{rig.stem}.json").write_text(json.dumps(skeleton, indent=1) + "\n")


# ------------------------------------------------------------------------------------------------ the spinner

def progress_circle():
    rig = Rig("progresscircle", "progresscirlce")
    p = Pen("dot")
    dot = p.shape(ring(20, 20, 14, n=10), col("teal"), 4)
    dot += p.line([(13, 15), (17, 11)], 3.5, col("white"), 0.85)
    rig.part("dot", svg(40, 40, dot), 40, 40)
    p = Pen("track")
    track = ""
    for i in range(20):  # a pencilled ring of dashes
        a0, a1 = 2 * math.pi * i / 20, 2 * math.pi * (i + 0.55) / 20
        track += p.line([(130 + 110 * math.cos(a0 + t * (a1 - a0)), 130 + 110 * math.sin(a0 + t * (a1 - a0)))
                         for t in (0, 0.5, 1)], 4, col("inksoft"), 0.55)
    rig.part("track", svg(260, 260, track), 260, 260)

    rig.bone("root")
    rig.bone("track", "root")
    rig.bone("spin", "root")
    rig.slot("track", "track", "track")
    count = 10
    for i in range(count):
        a = 90 - i * 360 / count  # the head at the top, the tail behind it anticlockwise
        scale = 1.25 - 0.08 * i
        rig.bone(f"dot{i}", "spin", x=110 * math.cos(math.radians(a)), y=110 * math.sin(math.radians(a)),
                 scaleX=scale, scaleY=scale)
        rig.slot(f"dot{i}", f"dot{i}", "dot", f"ffffff{round(255 * (1 - 0.085 * i)):02x}")
    a = rig.anim("progress")
    # The ring turns clockwise on the screen: negative angles in the data.
    bone_lines(a, "spin", rotate=([(0, 0), (0.5, -180), (1.0, -360)], None))
    bone_lines(a, "track", scale=([(0, 1, 1), (0.5, 1.04, 1.04), (1.0, 1, 1)], EASE_IN_OUT))
    write(rig)


# ------------------------------------------------------------------------------------------------- the hearts

def hearts():
    rig = Rig("animation", "Hearts")
    rig.part("heart", draw_heart("heart"), 90, 84)
    p = Pen("burst")
    burst = "".join(p.line([(60 + 22 * math.cos(a), 60 + 22 * math.sin(a)), (60 + 54 * math.cos(a), 60 + 54 * math.sin(a))],
                           6, col("gold")) for a in [2 * math.pi * i / 10 for i in range(10)])
    rig.part("burst", svg(120, 120, burst), 120, 120)
    rig.bone("root")
    rig.bone("burst", "root")
    rig.slot("burst", "burst")
    a = rig.anim("Hearts_sent")
    show_at(a, "burst", (0, "burst"))
    bone_lines(a, "burst", scale=([(0, 0.2, 0.2), (0.4, 1.5, 1.5)], EASE_OUT),
               rotate=([(0, 0), (0.5, 20)], None))
    colors(a, "burst", [(0, WHITE), (0.2, WHITE), (0.5, clear(0))])
    spread = [(-150, 230, 14), (-70, 300, -8), (10, 340, 6), (90, 290, -12), (160, 220, 10)]
    for i, (dx, dy, tilt) in enumerate(spread):
        name = f"heart{i}"
        rig.bone(name, "root")
        rig.slot(name, name)
        start = 0.07 * i
        show_at(a, name, (0, "heart"))
        bone_lines(a, name,
                   translate=([(0, 0, 0), (start, 0, 0), (start + 0.8, dx, dy, EASE_OUT), (1.6, dx * 1.1, dy + 60)],
                              EASE_OUT),
                   scale=([(0, 0.2, 0.2), (start, 0.2, 0.2), (start + 0.3, 1.15, 1.15), (start + 0.6, 0.9, 0.9)],
                          EASE_OUT),
                   rotate=([(0, 0), (start + 0.4, tilt), (start + 0.9, -tilt * 0.6), (1.6, tilt * 0.4)], EASE_IN_OUT))
        colors(a, name, [(0, WHITE), (1.0, WHITE), (1.6, clear(0))])
    write(rig)


# --------------------------------------------------------------------------------------- the right-guess banner

def word_guessed():
    rig = Rig("animation", "Wordguessed")
    p = Pen("ribbon")
    w, h = 760, 210
    tails = ""
    for side in (-1, 1):  # folded tails behind the band
        cx = w / 2 + side * 300
        pts = [(cx - side * 40, 70), (cx + side * 80, 78), (cx + side * 50, 118), (cx + side * 80, 160), (cx - side * 40, 152)]
        tails += p.shape(pts, col("reddark"))
    band = [(80, 52), (w / 2, 40), (w - 80, 52), (w - 78, 140), (w / 2, 128), (82, 140)]
    body = tails + p.shape(band, col("red"), 6)
    body += p.line([(100, 62), (w / 2, 52), (w - 100, 62)], 3, col("pink"), 0.8)
    body += (f'<text x="{w / 2}" y="116" text-anchor="middle" font-family="Changa" font-weight="800" font-size="76" '
             f'fill="{col("paperlight")}" stroke="{INK}" stroke-width="5" paint-order="stroke" '
             f'stroke-linejoin="round">Guessed!</text>')
    rig.part("ribbon", svg(w, h, body), w, h)
    rig.part("star", draw_star("star", 72), 72, 72)
    rig.part("rays", draw_glow(440, "paperlight", "gold", rays=14), 440, 440)

    rig.bone("root")
    rig.bone("rays", "root")
    rig.bone("banner", "root")
    rig.slot("rays", "rays", color=clear(0.9))
    rig.slot("banner", "banner")
    a = rig.anim("Guessed")
    show_at(a, "rays", (0, "rays"))
    show_at(a, "banner", (0, "ribbon"))
    bone_lines(a, "banner", scale=([(0, 0.05, 0.05), (0.3, 1.18, 1.18), (0.45, 0.94, 0.94), (0.6, 1, 1)], EASE_OUT),
               rotate=([(0, -14), (0.3, 4), (0.5, -1), (0.6, 0)], EASE_OUT))
    bone_lines(a, "rays", scale=([(0, 0.3, 0.3), (0.4, 1.1, 1.1), (1.6, 1.0, 1.0)], EASE_OUT),
               rotate=([(0, 0), (1.6, -40)], None))
    colors(a, "rays", [(0, clear(0)), (0.35, clear(0.9)), (1.6, clear(0.7))])
    targets = [(-390, 80, 1.0), (-300, -110, 0.7), (-60, 140, 0.6), (130, -130, 0.75), (320, 105, 0.9), (400, -60, 0.65)]
    for i, (tx, ty, size) in enumerate(targets):
        name = f"star{i}"
        rig.bone(name, "root")
        rig.slot(name, name)
        start = 0.2 + 0.06 * i
        show_at(a, name, (start, "star"))
        bone_lines(a, name, translate=([(0, 0, 0), (start, tx * 0.3, ty * 0.3), (start + 0.35, tx, ty)], EASE_OUT),
                   scale=([(0, 0, 0), (start, 0.2, 0.2), (start + 0.3, size * 1.35, size * 1.35),
                           (start + 0.5, size, size), (1.4, size * 1.1, size * 1.1), (1.6, size, size)], EASE_OUT),
                   rotate=([(0, 0), (start, 0), (start + 0.5, 200 * (1 if i % 2 else -1)), (1.6, 216 * (1 if i % 2 else -1))],
                           EASE_OUT))
    write(rig)


# ---------------------------------------------------------------------------------------------- the word reveal

def word_reveal():
    rig = Rig("animation", "wordreaveal")
    rig.part("sparkle", draw_sparkle("sparkle", 60), 60, 60)
    rig.part("glow", draw_glow(180, "paperlight", "gold"), 180, 180)
    p = Pen("swoosh")
    w, h = 540, 90
    top = [(10 + (w - 20) * t, 45 - 6 * t - 14 * math.sin(math.pi * t) * t) for t in [i / 12 for i in range(13)]]
    bottom = [(x, 45 + 2 + 22 * t * (1 - 0.3 * t)) for (x, _), t in zip(reversed(top), [1 - i / 12 for i in range(13)])]
    swoosh = p.shape(top + bottom, col("teal"), 4)
    swoosh += p.line([(60 + (w - 120) * t, 48 - 8 * math.sin(math.pi * t)) for t in [i / 8 for i in range(9)]], 3,
                     col("paperlight"), 0.8)
    rig.part("swoosh", svg(w, h, swoosh), w, h, (0, 45))
    rig.bone("root")
    rig.bone("trail", "root", x=-270)
    rig.bone("wand", "root", x=-270)
    rig.slot("trail", "trail")
    rig.slot("glow", "wand")
    a = rig.anim("wordreveal")
    show_at(a, "trail", (0, "swoosh"))
    show_at(a, "glow", (0, "glow"))
    sweep = 0.8
    bone_lines(a, "wand", translate=([(0, 0, 0), (sweep, 540, 0)], EASE_IN_OUT),
               scale=([(0, 0.5, 0.5), (0.3, 1.1, 1.1), (sweep, 1, 1), (1.2, 1.6, 1.6)], EASE_OUT))
    bone_lines(a, "trail", scale=([(0, 0.01, 1), (sweep, 1, 1)], EASE_IN_OUT))
    colors(a, "trail", [(0, WHITE), (sweep, WHITE), (1.3, clear(0))])
    colors(a, "glow", [(0, clear(0.9)), (sweep, WHITE), (1.3, clear(0))])
    for i in range(7):
        name = f"sparkle{i}"
        x = -230 + i * 78
        y = (28 if i % 2 else -22) + (i % 3) * 6
        rig.bone(name, "root", x=x, y=y)
        rig.slot(name, name)
        when = sweep * (x + 270) / 540
        show_at(a, name, (when, "sparkle"), (min(when + 0.5, 1.3), None))
        size = 0.8 + 0.25 * (i % 3)
        bone_lines(a, name, scale=([(0, 0, 0), (when, 0.1, 0.1), (when + 0.15, size * 1.3, size * 1.3),
                                    (min(when + 0.5, 1.3), 0, 0)], EASE_OUT),
                   rotate=([(0, 0), (when, 0), (min(when + 0.5, 1.3), 120)], None))
    write(rig)


# ------------------------------------------------------------------------------------------ the drawing loader

def loading():
    rig = Rig("Drawing Load Animation", "loadinganimation")
    p = Pen("sheet")
    w, h = 440, 330
    sheet = p.shape([(24, 30), (w - 20, 18), (w - 28, h - 22), (18, h - 30)], col("paperlight"), 6)
    for i in range(5):
        y = 80 + i * 48
        sheet += p.line([(50, y), (w - 50, y - 8)], 2.5, col("blue"), 0.35)
    rig.part("sheet", svg(w, h, sheet), w, h)
    p = Pen("pencil")
    pw, ph = 60, 280
    pencil = p.shape([(14, 64), (46, 64), (46, 236), (14, 236)], col("gold"))
    pencil += p.shape([(14, 236), (46, 236), (30, 276)], col("paperdark"), 4)
    pencil += p.shape([(24, 262), (36, 262), (30, 277)], INK, 2)
    pencil += p.shape([(14, 40), (46, 40), (46, 64), (14, 64)], col("inksoft"), 4)
    pencil += p.shape([(16, 10), (44, 10), (46, 40), (14, 40)], col("pink"))
    pencil += p.line([(30, 70), (30, 230)], 3, col("golddark"), 0.8)
    rig.part("pencil", svg(pw, ph, pencil), pw, ph, (30, 277))

    def scribble_stage(seed, pts, upto, colour="ink"):
        q = Pen(seed)
        shown = pts[: max(2, int(len(pts) * upto))]
        return svg(320, 220, q.line(shown, 6, col(colour)))

    zig = []
    for i in range(15):
        x = 30 + i * 18
        zig += [(x, 50 + (i % 3) * 8), (x + 9, 170 - (i % 2) * 12)]
    loops = []
    for i in range(90):
        t = i / 89
        r = 30 + 60 * t
        loops.append((160 + r * math.cos(t * 5 * math.pi), 110 + r * 0.8 * math.sin(t * 5 * math.pi)))
    for stage in (1, 2, 3):
        rig.part(f"scribble{stage}", scribble_stage("zig", zig, stage / 3), 320, 220)
        rig.part(f"doodle{stage}", scribble_stage("loop", loops, stage / 3, "blue"), 320, 220)

    rig.bone("root")
    rig.bone("sheet", "root", rotation=-3)
    rig.bone("marks", "sheet")
    rig.bone("pen", "root", x=-130, y=60)
    rig.bone("pencil", "pen", rotation=-28)
    rig.slot("sheet", "sheet", "sheet")
    rig.slot("marks", "marks")
    rig.slot("pencil", "pencil", "pencil")

    def to_skeleton(pt):  # a point of a 320 x 220 stage picture, centred on the marks bone
        return pt[0] - 160, 110 - pt[1]

    for name, path, stages, period in (("loadinganimation1", zig, "scribble", 2.4), ("loadinganimtion2", loops, "doodle", 2.4)):
        a = rig.anim(name)
        draw_time = period * 0.75
        show_at(a, "marks", (0, None), (draw_time / 3, f"{stages}1"), (2 * draw_time / 3, f"{stages}2"),
                (draw_time, f"{stages}3"))
        samples = 16
        frames = []
        home = to_skeleton(path[0])
        for i in range(samples + 1):
            pt = to_skeleton(path[min(len(path) - 1, round(i / samples * (len(path) - 1)))])
            frames.append((draw_time * i / samples, pt[0] - (-130), pt[1] - 60))
        frames.append((period * 0.88, frames[-1][1] + 20, frames[-1][2] + 60))  # lifts off the paper
        frames.append((period, home[0] + 130, home[1] - 60))
        bone_lines(a, "pen", translate=(frames, None))
        bone_lines(a, "pencil", rotate=([(t, 6 * math.sin(i * 1.7)) for i, t in
                                          enumerate([period * k / 8 for k in range(9)])], EASE_IN_OUT))
        bone_lines(a, "sheet", rotate=([(0, 0), (period / 2, 1.5), (period, 0)], EASE_IN_OUT))
    write(rig)


# ------------------------------------------------------------------------------------------------- the crown

BADGE_CROWN_SCALE = 130 / 300


def crown():
    rig = Rig("crown", "crown")
    p = Pen("crown")
    w, h = 300, 230
    outline = [(30, 200), (24, 70), (90, 130), (150, 40), (210, 130), (276, 70), (270, 200)]
    # The lines are drawn as much heavier as the crown is shown smaller (BADGE_CROWN_SCALE), so that on the badge
    # they are the width of every other outline.
    body = p.shape(outline, col("gold"), 11.5)
    body += p.shape([(34, 168), (266, 168), (268, 206), (32, 206)], col("golddark"), 9)
    for x, colour in ((90, "teal"), (150, "red"), (210, "blue")):
        body += p.shape(ring(x, 187, 14, n=8), col(colour), 7)
    for x, y in ((24, 62), (150, 30), (276, 62)):
        body += p.shape(ring(x, y, 13, n=8), col("paperlight"), 7)
    for i in range(6):  # hatching on the points
        body += p.line([(60 + i * 36, 150), (72 + i * 36, 128)], 6, col("golddark"), 0.7)
    rig.part("crown", svg(w, h, body), w, h)
    rig.part("glint", draw_sparkle("glint", 90, "paperlight"), 90, 90)
    rig.part("sparkle", draw_sparkle("csparkle", 50), 50, 50)
    rig.part("shadow", svg(260, 50, f'<ellipse cx="130" cy="25" rx="120" ry="18" fill="{col("inksoft")}" opacity="0.35"/>'),
             260, 50)

    # The crown lands on the menu's avatar frame as the small crown that then stays there: drawn large, it is
    # played at the still crown's size (130 wide), and its resting place is the still crown's, which stands 15
    # right of and 15 above the point the menu plays the animation at.
    rig.bone("root", x=15, y=15, scaleX=BADGE_CROWN_SCALE, scaleY=BADGE_CROWN_SCALE)
    rig.bone("shadow", "root", y=-125)
    rig.bone("crown", "root")
    rig.slot("shadow", "shadow")
    rig.slot("crown", "crown")
    a = rig.anim("crown")
    show_at(a, "shadow", (0, "shadow"))
    show_at(a, "crown", (0, "crown"))
    land = 0.45
    bone_lines(a, "crown", translate=([(0, 0, 520), (land, 0, 0), (0.6, 0, 24), (0.75, 0, 0)], EASE_IN),
               scale=([(0, 0.9, 1.1), (land, 1, 1), (0.5, 1.18, 0.82), (0.62, 0.95, 1.06), (0.75, 1, 1)], EASE_OUT),
               rotate=([(0, -16), (land, 0), (0.6, 3), (0.75, 0)], EASE_OUT))
    bone_lines(a, "shadow", scale=([(0, 0.2, 0.2), (land, 1, 1), (0.5, 1.15, 1)], EASE_IN))
    colors(a, "shadow", [(0, clear(0)), (land, WHITE)])
    shines = [(-126, 112, 0.8), (0, 158, 1.1), (126, 112, 0.8)]
    for i, (x, y, size) in enumerate(shines):
        name = f"glint{i}"
        rig.bone(name, "crown", x=x, y=y)
        rig.slot(name, name)
        start = 0.8 + 0.15 * i
        show_at(a, name, (start, "glint"))
        bone_lines(a, name, scale=([(0, 0, 0), (start, 0, 0), (start + 0.2, size * 1.2, size * 1.2),
                                    (start + 0.45, size * 0.35, size * 0.35)], EASE_OUT),
                   rotate=([(0, 0), (start, 0), (start + 0.45, 90)], None))
    for i, (x, y) in enumerate([(-190, 40), (180, 80), (-150, -70), (170, -50)]):
        name = f"sparkle{i}"
        rig.bone(name, "root", x=x, y=y)
        rig.slot(name, name)
        start = land + 0.05 * i
        show_at(a, name, (start, "sparkle"))
        bone_lines(a, name, translate=([(0, 0, 0), (start, -x * 0.4, -y * 0.4), (start + 0.4, 0, 0)], EASE_OUT),
                   scale=([(0, 0, 0), (start, 0.2, 0.2), (start + 0.3, 1.1, 1.1), (1.6, 0.8, 0.8)], EASE_OUT))
    write(rig)


QUILL_SCALE = 0.3


def quill():
    rig = Rig("crown", "Quill")
    p = Pen("quill")
    w, h = 130, 320
    vane = [(64, 300), (40, 230), (22, 150), (26, 70), (52, 14), (78, 8), (100, 50), (106, 130), (96, 210), (72, 290)]
    body = p.shape(vane, col("paperlight"), 5)
    for i in range(7):
        y = 60 + i * 30
        body += p.line([(62, y + 18), (34 + i * 2, y)], 2.5, col("teal"), 0.8)
        body += p.line([(66, y + 18), (96 - i * 2, y)], 2.5, col("teal"), 0.8)
    body += p.line([(80, 20), (66, 250), (62, 300)], 4)
    body += p.shape([(56, 290), (70, 290), (64, 316)], INK, 3)
    rig.part("quill", svg(w, h, body), w, h, (64, 316))

    fw, fh = 460, 170

    def flourish_point(t):
        x = 30 + 400 * t
        y = 100 - 50 * math.sin(t * 2 * math.pi) * (1 - t * 0.4) + 30 * math.sin(t * 9) * t
        return x, y

    path = [flourish_point(i / 120) for i in range(121)]
    loop = [(300 + 38 * math.cos(a), 95 + 30 * math.sin(a)) for a in [i * 2 * math.pi / 40 for i in range(41)]]
    for stage in (1, 2, 3, 4):
        q = Pen("flourish")
        shown = path[: max(2, round(len(path) * stage / 4))]
        strokes = q.line(shown, 6, INK)
        if stage == 4:
            strokes += q.line(loop, 4, INK)
            strokes += f'<circle cx="{path[-1][0]:.1f}" cy="{path[-1][1]:.1f}" r="6" fill="{INK}"/>'
        rig.part(f"flourish{stage}", svg(fw, fh, strokes), fw, fh)

    # Drawn large for its detail; it writes over a 55-unit tile of the weekly picture, so it plays at 0.3.
    rig.bone("root", scaleX=QUILL_SCALE, scaleY=QUILL_SCALE)
    rig.bone("flourish", "root")
    start = (path[0][0] - fw / 2, fh / 2 - path[0][1])
    rig.bone("nib", "root", x=start[0], y=start[1])
    rig.slot("flourish", "flourish")
    rig.slot("quill", "nib", "quill")
    a = rig.anim("quill3")
    write_time = 1.2
    show_at(a, "flourish", (0, None), *[(write_time * s / 4, f"flourish{s}") for s in (1, 2, 3, 4)])
    frames = []
    for i in range(13):
        pt = path[round(i / 12 * (len(path) - 1))]
        frames.append((write_time * i / 12, pt[0] - fw / 2 - start[0], fh / 2 - pt[1] - start[1]))
    frames.append((1.6, frames[-1][1] + 60, frames[-1][2] + 90))
    bone_lines(a, "nib", translate=(frames, None),
               rotate=([(0, 10), (write_time / 2, -6), (write_time, 8), (1.6, -20)], EASE_IN_OUT))
    write(rig)


# ---------------------------------------------------------------------------------------------- the reward pop-up

def reward():
    rig = Rig("rewardAnimation", "Rewardpopup")
    p = Pen("chest")
    w, h = 270, 190
    body = p.shape([(16, 20), (w - 16, 20), (w - 22, h - 12), (22, h - 12)], col("orange"), 6)
    for x in (70, w - 70):
        body += p.shape([(x - 14, 22), (x + 14, 22), (x + 14, h - 14), (x - 14, h - 14)], col("gold"), 4)
    body += p.shape([(w / 2 - 22, 40), (w / 2 + 22, 40), (w / 2 + 22, 90), (w / 2 - 22, 90)], col("golddark"), 4)
    for i in range(4):
        body += p.line([(32, 60 + i * 30), (w - 34, 58 + i * 30)], 2.5, col("orangedark"), 0.7)
    rig.part("chest", svg(w, h, body), w, h)
    p = Pen("lid")
    lw, lh = 280, 110
    lid = p.shape([(12, 100), (20, 40), (lw / 2, 12), (lw - 20, 40), (lw - 12, 100)], col("orange"), 6)
    lid += p.line([(30, 48), (lw / 2, 24), (lw - 30, 48)], 3, col("orangedark"), 0.7)
    for x in (72, lw - 72):
        lid += p.line([(x, 28), (x, 96)], 10, col("gold"))
    rig.part("lid", svg(lw, lh, lid), lw, lh, (12, 100))
    rig.part("glow", draw_glow(460, "paperlight", "gold", rays=16), 460, 460)
    rig.part("heart", draw_heart("rheart", 80, 74), 80, 74)
    rig.part("sparkle", draw_sparkle("rsparkle", 56), 56, 56)
    p = Pen("play")
    play = p.shape(ring(60, 60, 52, n=20), col("teal"), 6)
    play += p.line([(30, 44), (38, 28), (54, 18)], 6, col("paperlight"), 0.7)
    play += p.shape([(46, 34), (88, 60), (46, 86)], col("paperlight"), 5)
    rig.part("play", svg(120, 120, play), 120, 120)

    rig.bone("root")
    rig.bone("glow", "root", y=40)
    rig.bone("chest", "root", y=-40)
    rig.bone("lid", "chest", x=-128, y=85)
    rig.bone("play", "root", y=230)
    rig.slot("glow", "glow")
    rig.slot("play", "play")  # behind the chest, so that it drops in
    rig.slot("chest", "chest")
    rig.slot("lid", "lid")
    for i in range(6):
        rig.bone(f"heart{i}", "root")
        rig.slot(f"heart{i}", f"heart{i}")
    for i in range(4):
        rig.bone(f"sparkle{i}", "root", y=60)
        rig.slot(f"sparkle{i}", f"sparkle{i}")

    for name in ("adreward", "heartreward"):
        a = rig.anim(name)
        show_at(a, "chest", (0, "chest"))
        show_at(a, "lid", (0, "lid"))
        show_at(a, "glow", (0, "glow"))
        bone_lines(a, "chest", scale=([(0, 0.05, 0.05), (0.3, 1.12, 0.92), (0.45, 0.96, 1.05), (0.55, 1, 1)], EASE_OUT))
        bone_lines(a, "lid", rotate=([(0, 0), (0.5, 0), (0.75, 38), (0.9, 30)], EASE_OUT))
        bone_lines(a, "glow", rotate=([(0, 0), (2.0, -50)], None),
                   scale=([(0, 0.2, 0.2), (0.8, 1, 1), (1.4, 1.08, 1.08), (2.0, 1, 1)], EASE_OUT))
        colors(a, "glow", [(0, clear(0)), (0.6, clear(0)), (0.9, WHITE)])
    # A video's reward: the play mark pops up over the chest and dives in as the lid opens, then hearts burst
    # out of the chest and fan out upwards.
    a = rig.animations["adreward"]
    show_at(a, "play", (0, "play"), (0.72, None))
    bone_lines(a, "play", scale=([(0, 0, 0), (0.3, 1.2, 1.2, POP), (0.48, 1.2, 1.2, EASE_IN), (0.72, 0.5, 0.5)],
                                 POP),
               translate=([(0, 0, 0), (0.48, 0, 14, EASE_IN), (0.72, 0, -170)], EASE_OUT),
               rotate=([(0, -20), (0.3, 6), (0.42, -3), (0.48, 0)], EASE_OUT))
    colors(a, "play", [(0, WHITE), (0.6, WHITE), (0.72, clear(0))])
    fan = [(-210, 250, 16), (-120, 330, -10), (-30, 380, 6), (60, 360, -8), (150, 310, 12), (230, 240, -14)]
    for i, (tx, ty, tilt) in enumerate(fan):
        name = f"heart{i}"
        start = 0.8 + 0.07 * i
        show_at(a, name, (start, "heart"))
        bone_lines(a, name, translate=([(0, 0, 20), (start, 0, 20), (start + 0.55, tx, ty, EASE_OUT),
                                        (2.0, tx * 1.05, ty + 30)], EASE_OUT),
                   scale=([(0, 0.2, 0.2), (start, 0.2, 0.2), (start + 0.35, 1.15, 1.15), (start + 0.6, 0.9, 0.9)],
                          EASE_OUT),
                   rotate=([(0, 0), (start + 0.4, tilt), (2.0, -tilt * 0.5)], EASE_IN_OUT))
        colors(a, name, [(0, WHITE), (1.6, WHITE), (2.0, clear(0))])
    for i in range(4):
        ang = math.radians(60 + i * 20)
        tx, ty = 230 * math.cos(ang) * (1 if i % 2 else -1), 150 + 60 * math.sin(ang)
        start = 0.75 + 0.06 * i
        show_at(a, f"sparkle{i}", (start, "sparkle"))
        bone_lines(a, f"sparkle{i}", translate=([(0, 0, 0), (start, 0, 0), (start + 0.4, tx, ty)], EASE_OUT),
                   scale=([(0, 0, 0), (start, 0.2, 0.2), (start + 0.3, 1.2, 1.2), (1.6, 0.9, 0.9)], EASE_OUT),
                   rotate=([(0, 0), (start, 0), (1.6, 180)], None))
    a = rig.animations["heartreward"]
    for i in range(6):
        name = f"heart{i}"
        x = (-90, 60, -20, 100, -110, 30)[i]
        start = 0.7 + 0.16 * i
        show_at(a, name, (start, "heart"), (start + 0.55, None))
        bone_lines(a, name, translate=([(0, x, 560), (start, x, 560), (start + 0.5, x * 0.2, 40)], EASE_IN),
                   scale=([(0, 1, 1), (start + 0.35, 1, 1), (start + 0.55, 0.3, 0.3)], None),
                   rotate=([(0, 0), (start, 18 * (1 if i % 2 else -1)), (start + 0.5, 0)], EASE_IN_OUT))
        colors(a, name, [(0, WHITE), (start + 0.4, WHITE), (start + 0.55, clear(0))])
    bone_lines(a, "chest", scale=([(0, 0.05, 0.05), (0.3, 1.12, 0.92), (0.45, 0.96, 1.05), (0.55, 1, 1)] +
                                  [f for i in range(6) for f in ((0.7 + 0.16 * i + 0.5, 1.06, 0.95),
                                                                  (0.7 + 0.16 * i + 0.6, 1, 1))], EASE_OUT))
    write(rig)


if __name__ == "__main__":
    progress_circle()
    hearts()
    word_guessed()
    word_reveal()
    loading()
    crown()
    quill()
    reward()
