"""Small pictures for buttons, rows and keys, drawn with the pen of sketch.py: each draws into a square (x, y,
size) and returns SVG markup, so that the button recipes can centre it on a face. The emoji faces and the avatar
frames live here too."""

import math

from sketch import INK, c, group, hatch_patch, heart, lettering, n, path, star_path


def _w(size, k=0.075, least=3.0):
    """An icon's outline width: heavier on big icons, never thinner than a fine line."""
    return max(least, min(INK, size * k))


def bulb(svg, x, y, size, pressed=False):
    """A lit light bulb: the idea a hint gives."""
    pen = svg.pen
    s = size
    cx, cy = x + s * 0.5, y + s * 0.4
    r = s * 0.3
    glass = pen.polygon([(cx - r * 0.55, cy + r * 0.95), (cx - r * 0.95, cy + r * 0.35)] +
                        [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in
                         (math.radians(d) for d in range(200, 341, 20))] +
                        [(cx + r * 0.95, cy + r * 0.35), (cx + r * 0.55, cy + r * 0.95)],
                        amp=0.6, step=8, round_corners=s * 0.03)
    base = pen.rrect(cx - r * 0.55, cy + r * 0.95, r * 1.1, s * 0.2, s * 0.05, amp=0.4, step=8)
    threads = " ".join(pen.line(cx - r * 0.55, cy + r * 0.95 + s * k, cx + r * 0.55, cy + r * 0.95 + s * k, bow=0.3)
                       for k in (0.07, 0.13))
    rays = []
    for a in (-150, -115, -65, -30):
        t = math.radians(a)
        rays.append(pen.line(cx + r * 1.3 * math.cos(t), cy + r * 1.3 * math.sin(t),
                             cx + r * 1.62 * math.cos(t), cy + r * 1.62 * math.sin(t), bow=0))
    filament = pen.polyline([(cx - r * 0.35, cy + r * 0.55), (cx - r * 0.2, cy), (cx, cy + r * 0.3),
                             (cx + r * 0.2, cy), (cx + r * 0.35, cy + r * 0.55)], amp=0.3)
    w = _w(s)
    return group([path(" ".join(rays), stroke=c("golddark"), width=w * 0.8),
                  path(glass, fill=c("gold")),
                  hatch_patch(svg, glass, cx + r * 0.5, cy + r * 0.6, r * 0.7, r * 0.6, c("golddark"),
                              spacing=max(5, s * 0.08), width=max(1.5, s * 0.025), opacity=0.6),
                  path(filament, stroke=c("orangedark"), width=w * 0.6),
                  path(glass, stroke=c("ink"), width=w),
                  path(base, fill=c("papershadow"), stroke=c("ink"), width=w * 0.9),
                  path(threads, stroke=c("ink"), width=w * 0.5),
                  path(pen.polyline([(cx - r * 0.62, cy - r * 0.1), (cx - r * 0.5, cy - r * 0.5),
                                     (cx - r * 0.2, cy - r * 0.72)], amp=0.3),
                       stroke=c("paperlight"), width=w * 0.9, opacity=0.9)])


def bubble(svg, x, y, size, fill="paperlight", dots=True, tail="left", outline=None):
    """A speech bubble with a tail at its lower left (or right), three dots of chat inside."""
    pen = svg.pen
    s = size
    bx, by, bw, bh = x + s * 0.06, y + s * 0.14, s * 0.88, s * 0.58
    body = pen.rrect(bx, by, bw, bh, bh * 0.42, amp=0.7, step=10)
    if tail == "left":
        tip = [(bx + bw * 0.2, by + bh - 2), (bx + bw * 0.12, y + s * 0.92), (bx + bw * 0.45, by + bh - 2)]
    else:
        tip = [(bx + bw * 0.55, by + bh - 2), (bx + bw * 0.88, y + s * 0.92), (bx + bw * 0.8, by + bh - 2)]
    tail_d = pen.polygon(tip, amp=0.4, step=8, round_corners=s * 0.02)
    w = outline or _w(s)
    parts = [path(tail_d, fill=c(fill), stroke=c("ink"), width=w), path(body, fill=c(fill), stroke=c("ink"), width=w),
             path(tail_d, fill=c(fill))]
    if dots:
        for i in range(3):
            parts.append(path(pen.circle(bx + bw * (0.28 + 0.22 * i), by + bh * 0.52, s * 0.055, amp=0.3, step=4),
                              fill=c("ink")))
    return group(parts)


def chevron(svg, cx, cy, size, up=True, colour="ink", width=None):
    pen = svg.pen
    k = size / 2
    d = -1 if up else 1
    return path(pen.polyline([(cx - k, cy - d * k * 0.5), (cx, cy + d * k * 0.5), (cx + k, cy - d * k * 0.5)], amp=0.3),
                stroke=c(colour), width=width or max(4, size * 0.22))


def person(svg, cx, top, size, fill="paperlight", width=None):
    """Head and shoulders of one player, size tall from top."""
    pen = svg.pen
    s = size
    w = width or _w(s, 0.085)
    hr = s * 0.21
    hy = top + hr + w / 2
    shoulders = pen.polygon([(cx - s * 0.4, top + s), (cx - s * 0.36, hy + hr * 1.7), (cx, hy + hr * 1.15),
                             (cx + s * 0.36, hy + hr * 1.7), (cx + s * 0.4, top + s)], amp=0.8, round_corners=s * 0.1)
    return group([path(shoulders, fill=c(fill), stroke=c("ink"), width=w),
                  path(pen.circle(cx, hy, hr, amp=0.6), fill=c(fill), stroke=c("ink"), width=w)])


def plus_badge(svg, cx, cy, r, colour="green"):
    pen = svg.pen
    disc = pen.circle(cx, cy, r, amp=0.5)
    k = r * 0.5
    cross = pen.line(cx - k, cy, cx + k, cy, bow=0) + " " + pen.line(cx, cy - k, cx, cy + k, bow=0)
    return group([path(disc, fill=c(colour), stroke=c("ink"), width=max(3, r * 0.2)),
                  path(cross, stroke=c("paperlight"), width=max(3, r * 0.32))])


def add_friend(svg, x, y, size, pressed=False):
    """A player with a plus beside them."""
    s = size
    return group([person(svg, x + s * 0.42, y + s * 0.1, s * 0.8),
                  plus_badge(svg, x + s * 0.8, y + s * 0.32, s * 0.17, "gold")])


def envelope(svg, x, y, size, pressed=False, fill="paperlight"):
    pen = svg.pen
    s = size
    w = _w(s)
    ex, ey, ew, eh = x + s * 0.08, y + s * 0.22, s * 0.84, s * 0.56
    body = pen.rrect(ex, ey, ew, eh, s * 0.06, amp=0.6, step=10)
    flap = pen.polyline([(ex + s * 0.03, ey + s * 0.04), (ex + ew / 2, ey + eh * 0.58),
                         (ex + ew - s * 0.03, ey + s * 0.04)], amp=0.3)
    return group([path(body, fill=c(fill), stroke=c("ink"), width=w),
                  path(flap, stroke=c("ink"), width=w * 0.8),
                  heart(svg, ex + ew / 2, ey + eh * 0.72, s * 0.2)])


def paper_plane(svg, x, y, size, pressed=False):
    """A folded paper plane flying up to the right: an invitation on its way."""
    pen = svg.pen
    s = size
    w = _w(s)
    nose = (x + s * 0.92, y + s * 0.16)
    wing = pen.polygon([nose, (x + s * 0.06, y + s * 0.46), (x + s * 0.38, y + s * 0.56)], amp=0.5, step=10,
                       round_corners=2)
    keel = pen.polygon([nose, (x + s * 0.38, y + s * 0.56), (x + s * 0.46, y + s * 0.86)], amp=0.5, step=10,
                       round_corners=2)
    fold = pen.polygon([(x + s * 0.38, y + s * 0.56), (x + s * 0.46, y + s * 0.86), (x + s * 0.54, y + s * 0.62)],
                       amp=0.3, step=10, round_corners=2)
    trail = pen.polyline([(x + s * 0.3, y + s * 0.8), (x + s * 0.16, y + s * 0.9), (x + s * 0.04, y + s * 0.86)],
                         amp=0.4)
    return group([path(trail, stroke=c("ink"), width=w * 0.6, opacity=0.7, extra='stroke-dasharray="5 6"'),
                  path(wing, fill=c("paperlight"), stroke=c("ink"), width=w),
                  path(keel, fill=c("paperdark"), stroke=c("ink"), width=w),
                  path(fold, fill=c("papershadow"), stroke=c("ink"), width=w * 0.8)])


def hourglass(svg, x, y, size, pressed=False):
    pen = svg.pen
    s = size
    w = _w(s)
    cx = x + s / 2
    top, bottom = y + s * 0.16, y + s * 0.84
    glass = pen.polygon([(cx - s * 0.26, top), (cx + s * 0.26, top), (cx + s * 0.05, y + s * 0.5),
                         (cx + s * 0.26, bottom), (cx - s * 0.26, bottom), (cx - s * 0.05, y + s * 0.5)],
                        amp=0.5, step=8, round_corners=s * 0.04)
    sand_top = pen.polygon([(cx - s * 0.15, y + s * 0.3), (cx + s * 0.15, y + s * 0.3), (cx, y + s * 0.46)],
                           amp=0.3, step=6)
    sand_bottom = pen.polygon([(cx - s * 0.2, bottom - s * 0.03), (cx, y + s * 0.64),
                               (cx + s * 0.2, bottom - s * 0.03)], amp=0.3, step=6)
    caps = [pen.rrect(cx - s * 0.34, y + s * 0.06, s * 0.68, s * 0.11, s * 0.03, amp=0.4, step=8),
            pen.rrect(cx - s * 0.34, y + s * 0.83, s * 0.68, s * 0.11, s * 0.03, amp=0.4, step=8)]
    return group([path(glass, fill=c("paperlight")),
                  path(sand_top, fill=c("gold")), path(sand_bottom, fill=c("gold")),
                  path(pen.line(cx, y + s * 0.46, cx, y + s * 0.66, bow=0), stroke=c("golddark"), width=w * 0.5),
                  path(glass, stroke=c("ink"), width=w)] +
                 [path(d, fill=c("orangedark"), stroke=c("ink"), width=w * 0.9) for d in caps])


def stopwatch(svg, x, y, size, pressed=False, face="paperlight", rim="red"):
    """A small stopwatch: knob on top, a red rim, two hands."""
    pen = svg.pen
    s = size
    w = _w(s, 0.09)
    cx, cy, r = x + s * 0.5, y + s * 0.57, s * 0.38
    knob = pen.rrect(cx - s * 0.1, y + s * 0.02, s * 0.2, s * 0.12, s * 0.03, amp=0.3, step=6)
    stem = pen.rrect(cx - s * 0.05, y + s * 0.12, s * 0.1, s * 0.08, 1, amp=0.2, step=6)
    disc = pen.circle(cx, cy, r, amp=0.6, step=10)
    inner = pen.circle(cx, cy, r * 0.72, amp=0.4, step=8)
    hands = pen.line(cx, cy, cx, cy - r * 0.5, bow=0) + " " + pen.line(cx, cy, cx + r * 0.38, cy + r * 0.12, bow=0)
    return group([path(stem, fill=c("papershadow"), stroke=c("ink"), width=w * 0.8),
                  path(knob, fill=c(rim), stroke=c("ink"), width=w * 0.8),
                  path(disc, fill=c(rim), stroke=c("ink"), width=w),
                  path(inner, fill=c(face), stroke=c("ink"), width=w * 0.6),
                  path(hands, stroke=c("ink"), width=w * 0.8),
                  path(pen.circle(cx, cy, max(1.5, s * 0.035), amp=0.1, step=4), fill=c("ink"))])


def bar_chart(svg, x, y, size, pressed=False):
    """Three bars rising, a trend line over them: the player's stats."""
    pen = svg.pen
    s = size
    w = _w(s)
    base_y = y + s * 0.88
    parts = []
    for i, (h, colour) in enumerate(((0.32, "teal"), (0.5, "gold"), (0.7, "red"))):
        bx = x + s * (0.14 + 0.26 * i)
        d = pen.rrect(bx, base_y - s * h, s * 0.2, s * h, s * 0.03, amp=0.4, step=8)
        parts += [path(d, fill=c(colour)),
                  hatch_patch(svg, d, bx + s * 0.15, base_y, s * 0.14, s * h * 0.5, c(colour + "dark"),
                              spacing=max(5, s * 0.08), width=max(1.5, s * 0.025), opacity=0.6),
                  path(d, stroke=c("ink"), width=w)]
    parts.append(path(pen.line(x + s * 0.06, base_y, x + s * 0.94, base_y, bow=0.4), stroke=c("ink"), width=w))
    trend = pen.polyline([(x + s * 0.2, y + s * 0.4), (x + s * 0.45, y + s * 0.28), (x + s * 0.7, y + s * 0.12)],
                         amp=0.3)
    parts.append(path(trend, stroke=c("ink"), width=w * 0.7, extra='stroke-dasharray="1 7"'))
    parts.append(star_icon_small(svg, x + s * 0.8, y + s * 0.1, s * 0.11))
    return group(parts)


def star_icon_small(svg, cx, cy, r):
    pen = svg.pen
    d = star_path(pen, cx, cy, r, r * 0.48, amp=0.3)
    return path(d, fill=c("gold"), stroke=c("ink"), width=max(2.5, r * 0.18))


def help_bubbles(svg, x, y, size, pressed=False):
    """Two speech bubbles side by side, one asking, one answering: players helping each other."""
    s = size
    return group([bubble(svg, x - s * 0.02, y - s * 0.04, s * 0.62, fill="paperlight", dots=False),
                  lettering(x + s * 0.29, y + s * 0.38, "?", s * 0.34, c("blue"), c("ink"), s * 0.03),
                  bubble(svg, x + s * 0.4, y + s * 0.36, s * 0.6, fill="gold", dots=False, tail="right"),
                  lettering(x + s * 0.7, y + s * 0.78, "!", s * 0.34, c("paperlight"), c("ink"), s * 0.06)])


def padlock_open(svg, cx, cy, s):
    pen = svg.pen
    w = _w(s, 0.09)
    body = pen.rrect(cx - s * 0.36, cy - s * 0.1, s * 0.72, s * 0.58, s * 0.1, amp=0.4, step=8)
    shackle = pen.polyline([(cx - s * 0.22, cy - s * 0.1), (cx - s * 0.22, cy - s * 0.38), (cx, cy - s * 0.55),
                            (cx + s * 0.22, cy - s * 0.42), (cx + s * 0.24, cy - s * 0.3)], amp=0.3)
    return group([path(shackle, stroke=c("ink"), width=w * 2.2), path(shackle, stroke=c("papershadow"), width=w),
                  path(body, fill=c("gold"), stroke=c("ink"), width=w),
                  path(pen.circle(cx, cy + s * 0.15, s * 0.08, amp=0.2, step=4), fill=c("ink"))])


def hearts_unlock(svg, x, y, size, pressed=False):
    s = size
    return group([heart(svg, x + s * 0.42, y + s * 0.46, s * 0.78),
                  padlock_open(svg, x + s * 0.8, y + s * 0.66, s * 0.36)])


def chat_icon(svg, x, y, size, pressed=False):
    return bubble(svg, x, y, size)


def lightning(svg, cx, cy, s, rotate=0):
    pen = svg.pen
    d = pen.polygon([(cx + s * 0.1, cy - s * 0.5), (cx - s * 0.28, cy + s * 0.06), (cx - s * 0.02, cy + s * 0.06),
                     (cx - s * 0.12, cy + s * 0.5), (cx + s * 0.28, cy - s * 0.1), (cx + s * 0.02, cy - s * 0.1)],
                    amp=0.6, step=10, round_corners=s * 0.02)
    return group([path(d, fill=c("gold")),
                  hatch_patch(svg, d, cx + s * 0.1, cy + s * 0.2, s * 0.3, s * 0.3, c("golddark"), spacing=7,
                              opacity=0.6),
                  path(d, stroke=c("ink"), width=_w(s, 0.06))], transform=f"rotate({n(rotate)} {n(cx)} {n(cy)})")


def snail(svg, cx, base, s):
    """A snail s wide sitting on the line at base: the slow round."""
    pen = svg.pen
    w = _w(s, 0.04)
    body = pen.polygon([(cx - s * 0.5, base), (cx - s * 0.46, base - s * 0.1), (cx + s * 0.2, base - s * 0.12),
                        (cx + s * 0.36, base - s * 0.3), (cx + s * 0.46, base - s * 0.32),
                        (cx + s * 0.5, base - s * 0.2), (cx + s * 0.44, base)], amp=0.8, step=12,
                       round_corners=s * 0.05)
    shell_c = (cx - s * 0.08, base - s * 0.34)
    shell = pen.circle(shell_c[0], shell_c[1], s * 0.27, amp=0.8)
    spiral = []
    for i in range(28):
        t = i / 27
        a = t * math.pi * 3.4
        rr = s * 0.22 * (1 - t * 0.9)
        spiral.append((shell_c[0] + rr * math.cos(a), shell_c[1] + rr * math.sin(a)))
    horns = (pen.line(cx + s * 0.38, base - s * 0.3, cx + s * 0.34, base - s * 0.48) + " " +
             pen.line(cx + s * 0.44, base - s * 0.3, cx + s * 0.5, base - s * 0.46))
    return group([path(horns, stroke=c("ink"), width=w),
                  path(pen.circle(cx + s * 0.34, base - s * 0.49, s * 0.025, amp=0.1, step=3), fill=c("ink")),
                  path(pen.circle(cx + s * 0.5, base - s * 0.47, s * 0.025, amp=0.1, step=3), fill=c("ink")),
                  path(body, fill=c("green"), stroke=c("ink"), width=w),
                  path(shell, fill=c("orange")),
                  hatch_patch(svg, shell, shell_c[0] + s * 0.15, shell_c[1] + s * 0.18, s * 0.2, s * 0.16,
                              c("orangedark"), spacing=8, opacity=0.6),
                  path(shell, stroke=c("ink"), width=w),
                  path(pen.polyline(spiral, amp=0.3), stroke=c("ink"), width=w * 0.7),
                  path(pen.circle(cx + s * 0.43, base - s * 0.22, s * 0.03, amp=0.1, step=3), fill=c("ink")),
                  path(pen.line(cx - s * 0.56, base + 3, cx + s * 0.56, base + 3), stroke=c("ink"), width=w)])


def house_icon(svg, x, y, size, pressed=False):
    pen = svg.pen
    s = size
    w = _w(s, 0.09)
    roof = pen.polygon([(x + s * 0.05, y + s * 0.5), (x + s * 0.5, y + s * 0.1), (x + s * 0.95, y + s * 0.5)], amp=0.5,
                       step=10, round_corners=s * 0.04)
    wall = pen.polygon([(x + s * 0.18, y + s * 0.44), (x + s * 0.82, y + s * 0.44), (x + s * 0.82, y + s * 0.9),
                        (x + s * 0.18, y + s * 0.9)], amp=0.5, step=10, round_corners=s * 0.03)
    door = pen.rrect(x + s * 0.42, y + s * 0.6, s * 0.16, s * 0.3, s * 0.04, amp=0.3, step=6)
    return group([path(wall, fill=c("paperlight"), stroke=c("ink"), width=w),
                  path(door, fill=c("orange"), stroke=c("ink"), width=w * 0.7),
                  path(roof, fill=c("red"), stroke=c("ink"), width=w)])


def shopping_bag(svg, x, y, size, pressed=False):
    pen = svg.pen
    s = size
    w = _w(s, 0.085)
    bag = pen.polygon([(x + s * 0.14, y + s * 0.34), (x + s * 0.86, y + s * 0.34), (x + s * 0.92, y + s * 0.94),
                       (x + s * 0.08, y + s * 0.94)], amp=0.6, step=10, round_corners=s * 0.05)
    handle = pen.polyline([(x + s * 0.32, y + s * 0.42), (x + s * 0.34, y + s * 0.16), (x + s * 0.5, y + s * 0.06),
                           (x + s * 0.66, y + s * 0.16), (x + s * 0.68, y + s * 0.42)], amp=0.3)
    return group([path(handle, stroke=c("ink"), width=w * 2), path(handle, stroke=c("gold"), width=w * 0.8),
                  path(bag, fill=c("paperlight")),
                  hatch_patch(svg, bag, x + s * 0.8, y + s * 0.9, s * 0.3, s * 0.3, c("papershadow"), spacing=7,
                              opacity=0.8),
                  path(bag, stroke=c("ink"), width=w),
                  heart(svg, x + s * 0.5, y + s * 0.64, s * 0.34)])


def play_triangle(svg, x, y, size, pressed=False):
    pen = svg.pen
    s = size
    d = pen.polygon([(x + s * 0.22, y + s * 0.1), (x + s * 0.9, y + s * 0.5), (x + s * 0.22, y + s * 0.9)], amp=0.7,
                    step=10, round_corners=s * 0.1)
    return group([path(d, fill=c("ink"), stroke=c("ink"), width=s * 0.16),
                  path(d, fill=c("paperlight"))])


def check_mark(svg, cx, cy, s, colour="green"):
    pen = svg.pen
    d = pen.polyline([(cx - s * 0.42, cy), (cx - s * 0.12, cy + s * 0.3), (cx + s * 0.45, cy - s * 0.36)], amp=0.5)
    return group([path(d, stroke=c("ink"), width=s * 0.3), path(d, stroke=c(colour), width=s * 0.16)])


# ----------------------------------------------------------------------------------------------------------------
# Faces for the emoji keys: each fills a square of side s centred on (cx, cy).


def _face(svg, cx, cy, r):
    pen = svg.pen
    d = pen.circle(cx, cy, r, amp=0.7, step=10)
    return d, [path(d, fill=c("gold")),
               hatch_patch(svg, d, cx + r * 0.5, cy + r * 0.6, r * 0.7, r * 0.55, c("golddark"), spacing=6,
                           width=2, opacity=0.6),
               path(pen.ellipse(cx - r * 0.3, cy - r * 0.55, r * 0.32, r * 0.16, amp=0.3), fill=c("paperlight"),
                    opacity=0.45),
               path(d, stroke=c("ink"), width=_w(r * 2, 0.06))]


def _grin_mouth(svg, cx, cy, r, open_h=0.42):
    pen = svg.pen
    mouth = pen.polygon([(cx - r * 0.58, cy + r * 0.12)] +
                        [(cx + r * 0.58 * math.cos(a), cy + r * 0.12 + r * open_h * math.sin(a))
                         for a in (math.pi * k / 8 for k in range(1, 8))] +
                        [(cx + r * 0.58, cy + r * 0.12)], amp=0.3, step=6, round_corners=r * 0.05)
    teeth = pen.line(cx - r * 0.52, cy + r * 0.24, cx + r * 0.52, cy + r * 0.24, bow=0.2)
    clip = svg.clip(mouth)
    return [path(mouth, fill=c("reddark")),
            group([f'<rect x="{n(cx - r)}" y="{n(cy + r * 0.05)}" width="{n(2 * r)}" height="{n(r * 0.2)}" '
                   f'fill="{c("paperlight")}"/>'], clip=clip),
            path(teeth, stroke=c("ink"), width=2),
            path(mouth, stroke=c("ink"), width=_w(r * 2, 0.05))]


def emoji_grin(svg, cx, cy, s):
    pen = svg.pen
    r = s * 0.46
    _, parts = _face(svg, cx, cy, r)
    parts += [path(pen.ellipse(cx - r * 0.33, cy - r * 0.25, r * 0.1, r * 0.17, amp=0.2, step=4), fill=c("ink")),
              path(pen.ellipse(cx + r * 0.33, cy - r * 0.25, r * 0.1, r * 0.17, amp=0.2, step=4), fill=c("ink"))]
    parts += _grin_mouth(svg, cx, cy, r)
    return group(parts)


def emoji_tears(svg, cx, cy, s):
    """Laughing so hard it cries: squeezed eyes, open mouth, a tear flying off each side."""
    pen = svg.pen
    r = s * 0.42
    _, parts = _face(svg, cx, cy + s * 0.02, r)
    cy += s * 0.02
    for side in (-1, 1):
        ex = cx + side * r * 0.34
        parts.append(path(pen.polyline([(ex - side * r * 0.16, cy - r * 0.42), (ex + side * r * 0.12, cy - r * 0.28),
                                        (ex - side * r * 0.16, cy - r * 0.14)], amp=0.2), stroke=c("ink"),
                          width=_w(s, 0.05)))
        tx, ty = cx + side * r * 0.98, cy - r * 0.05
        tear = pen.polygon([(tx, ty - r * 0.34), (tx + side * r * 0.2, ty), (tx + side * r * 0.1, ty + r * 0.2),
                            (tx - side * r * 0.1, ty + r * 0.2), (tx - side * r * 0.2, ty)], amp=0.2, step=5,
                           round_corners=r * 0.04)
        parts.append(path(tear, fill=c("blue"), stroke=c("ink"), width=3))
    parts += _grin_mouth(svg, cx, cy, r, open_h=0.5)
    return group(parts)


def emoji_heart_eyes(svg, cx, cy, s):
    r = s * 0.46
    _, parts = _face(svg, cx, cy, r)
    pen = svg.pen
    for side in (-1, 1):
        parts.append(heart(svg, cx + side * r * 0.36, cy - r * 0.22, r * 0.52))
    smile = pen.polyline([(cx - r * 0.45, cy + r * 0.28), (cx, cy + r * 0.58), (cx + r * 0.45, cy + r * 0.28)], amp=0.3)
    parts.append(path(smile, stroke=c("ink"), width=_w(s, 0.055)))
    return group(parts)


def emoji_sunglasses(svg, cx, cy, s):
    pen = svg.pen
    r = s * 0.46
    _, parts = _face(svg, cx, cy, r)
    lenses = []
    for side in (-1, 1):
        lx = cx + side * r * 0.38
        lenses.append(pen.polygon([(lx - r * 0.32, cy - r * 0.36), (lx + r * 0.32, cy - r * 0.36),
                                   (lx + r * 0.26, cy - r * 0.04), (lx - r * 0.26, cy - r * 0.04)], amp=0.3, step=6,
                                  round_corners=r * 0.1))
    bridge = pen.line(cx - r * 0.1, cy - r * 0.3, cx + r * 0.1, cy - r * 0.3, bow=0)
    arms = pen.line(cx - r * 0.7, cy - r * 0.32, cx - r * 0.95, cy - r * 0.4) + " " + pen.line(
        cx + r * 0.7, cy - r * 0.32, cx + r * 0.95, cy - r * 0.4)
    parts += [path(bridge + " " + arms, stroke=c("ink"), width=_w(s, 0.06))]
    parts += [path(d, fill=c("ink"), stroke=c("ink"), width=3) for d in lenses]
    parts += [path(pen.line(cx + side * r * 0.38 - r * 0.2, cy - r * 0.28, cx + side * r * 0.38 - r * 0.06,
                            cy - r * 0.28, bow=0), stroke=c("paperlight"), width=3, opacity=0.8) for side in (-1, 1)]
    smirk = pen.polyline([(cx - r * 0.36, cy + r * 0.34), (cx + r * 0.05, cy + r * 0.5), (cx + r * 0.4, cy + r * 0.26)],
                         amp=0.3)
    parts.append(path(smirk, stroke=c("ink"), width=_w(s, 0.055)))
    return group(parts)


def emoji_thumbs_up(svg, cx, cy, s):
    pen = svg.pen
    w = _w(s, 0.05)
    x0, y0 = cx - s * 0.44, cy - s * 0.44
    sleeve = pen.rrect(x0, y0 + s * 0.46, s * 0.2, s * 0.42, s * 0.04, amp=0.4, step=8)
    fist = pen.rrect(x0 + s * 0.2, y0 + s * 0.42, s * 0.6, s * 0.46, s * 0.12, amp=0.5, step=8)
    thumb = pen.polygon([(x0 + s * 0.3, y0 + s * 0.46), (x0 + s * 0.4, y0 + s * 0.12), (x0 + s * 0.46, y0 + s * 0.04),
                         (x0 + s * 0.56, y0 + s * 0.08), (x0 + s * 0.56, y0 + s * 0.3), (x0 + s * 0.56, y0 + s * 0.46)],
                        amp=0.4, step=8, round_corners=s * 0.06)
    fingers = " ".join(pen.line(x0 + s * 0.5, y0 + s * (0.53 + 0.1 * i), x0 + s * 0.8, y0 + s * (0.53 + 0.1 * i),
                                bow=0.3) for i in range(3))
    return group([path(thumb, fill=c("gold"), stroke=c("ink"), width=w),
                  path(fist, fill=c("gold")),
                  hatch_patch(svg, fist, x0 + s * 0.7, y0 + s * 0.85, s * 0.25, s * 0.2, c("golddark"), spacing=6,
                              width=2, opacity=0.6),
                  path(fist, stroke=c("ink"), width=w),
                  path(fingers, stroke=c("ink"), width=w * 0.6),
                  path(sleeve, fill=c("blue"), stroke=c("ink"), width=w)])


def emoji_red_heart(svg, cx, cy, s):
    return heart(svg, cx, cy + s * 0.02, s * 0.92)


def emoji_palette(svg, cx, cy, s):
    """An artist's palette: a wooden board with a thumb hole and blobs of paint, a brush across it."""
    pen = svg.pen
    w = _w(s, 0.05)
    board = pen.polygon([(cx + s * 0.45 * math.cos(a) * (1 - 0.12 * math.sin(3 * a)),
                          cy + s * 0.36 * math.sin(a) * (1 - 0.08 * math.cos(2 * a)))
                         for a in (2 * math.pi * k / 18 for k in range(18))], amp=0.6, step=10)
    hole = pen.ellipse(cx + s * 0.1, cy + s * 0.16, s * 0.08, s * 0.06, amp=0.2, step=5)
    parts = [path(board, fill=c("orange")),
             hatch_patch(svg, board, cx + s * 0.3, cy + s * 0.3, s * 0.3, s * 0.2, c("orangedark"), spacing=6,
                         width=2, opacity=0.5),
             path(board, stroke=c("ink"), width=w),
             path(hole, fill=c("paperlight"), stroke=c("ink"), width=w * 0.8)]
    for (dx, dy), colour in zip(((-0.26, -0.08), (-0.08, -0.2), (0.14, -0.16), (0.3, 0.0), (-0.22, 0.16)),
                                ("red", "blue", "green", "gold", "purple")):
        parts.append(path(pen.circle(cx + s * dx, cy + s * dy, s * 0.075, amp=0.3, step=4), fill=c(colour),
                          stroke=c("ink"), width=w * 0.7))
    brush = pen.polygon([(cx - s * 0.5, cy + s * 0.44), (cx + s * 0.02, cy + s * 0.02), (cx + s * 0.06, cy + s * 0.06),
                         (cx - s * 0.46, cy + s * 0.48)], amp=0.3, step=8)
    tip = pen.polygon([(cx + s * 0.02, cy + s * 0.02), (cx + s * 0.14, cy - s * 0.06), (cx + s * 0.06, cy + s * 0.06)],
                      amp=0.2, step=5)
    parts += [path(brush, fill=c("orangedark"), stroke=c("ink"), width=w * 0.7),
              path(tip, fill=c("pink"), stroke=c("ink"), width=w * 0.7)]
    return group(parts)


EMOJI = [emoji_grin, emoji_tears, emoji_heart_eyes, emoji_sunglasses, emoji_thumbs_up, emoji_red_heart,
         emoji_palette]


# ----------------------------------------------------------------------------------------------------------------
# Avatar frames: a ring whose hole shows a 100 x 100 round picture, decorated by its number.


def avatar_frame(svg, cx, cy, hole_r, style):
    """style is None for the plain frame, else an accent colour name and a decoration."""
    pen = svg.pen
    ring_w = 11
    outer_r = hole_r + ring_w
    outer = pen.circle(cx, cy, outer_r, amp=0.8, step=10)
    inner = pen.circle(cx, cy, hole_r, amp=0.5, step=10)
    ring = outer + " " + inner
    colour, deco = style if style else ("paperdark", None)
    dark = c(colour + "dark") if colour not in ("paperdark",) else c("papershadow")
    parts = [group([path(ring, fill=c("papershadow"), extra='fill-rule="evenodd"')], transform="translate(2 3)",
                   opacity=0.7),
             path(ring, fill=c(colour), extra='fill-rule="evenodd"'),
             group([hatch_patch(svg, None, cx + outer_r * 0.55, cy + outer_r * 0.55, outer_r * 0.6, outer_r * 0.5,
                                dark, spacing=7, width=2, opacity=0.7)],
                   clip=evenodd_clip(svg, ring)),
             path(pen.polyline([(cx - outer_r * 0.8, cy - outer_r * 0.25), (cx - outer_r * 0.62, cy - outer_r * 0.62),
                                (cx - outer_r * 0.25, cy - outer_r * 0.82)], amp=0.3),
                  stroke=c("paperlight"), width=4, opacity=0.7),
             path(outer, stroke=c("ink"), width=INK),
             path(inner, stroke=c("ink"), width=INK - 1)]
    if deco:
        parts.append(deco(svg, cx, cy, hole_r, outer_r))
    return group(parts)


def evenodd_clip(svg, d):
    """A clip to a shape with holes (its subpaths filled even-odd)."""
    cid = svg.uid("clip")
    svg.defs.append(f'<clipPath id="{cid}"><path d="{d}" clip-rule="evenodd"/></clipPath>')
    return cid


def _around(count, offset=0.0):
    return [2 * math.pi * i / count + offset for i in range(count)]


def deco_hearts(svg, cx, cy, hr, orr):
    mid = (hr + orr) / 2
    return group([heart(svg, cx + mid * math.cos(a), cy + mid * math.sin(a) + 1, 24) for a in _around(4, math.pi / 4)])


def deco_rays(svg, cx, cy, hr, orr):
    pen = svg.pen
    tri = []
    for a in _around(12):
        tri.append(pen.polygon([(cx + (orr - 1) * math.cos(a - 0.14), cy + (orr - 1) * math.sin(a - 0.14)),
                                (cx + (orr + 6) * math.cos(a), cy + (orr + 6) * math.sin(a)),
                                (cx + (orr - 1) * math.cos(a + 0.14), cy + (orr - 1) * math.sin(a + 0.14))],
                               amp=0.2, step=6))
    return group([path(" ".join(tri), fill=c("gold"), stroke=c("ink"), width=2.5)])


def deco_stars(svg, cx, cy, hr, orr):
    pen = svg.pen
    mid = (hr + orr) / 2
    return group([path(star_path(pen, cx + mid * math.cos(a), cy + mid * math.sin(a), 13, 6, amp=0.2),
                       fill=c("paperlight"), stroke=c("ink"), width=2.5) for a in _around(5, -math.pi / 2)])


def deco_leaves(svg, cx, cy, hr, orr):
    pen = svg.pen
    leaves = []
    for a in _around(10, 0.2):
        lx, ly = cx + orr * math.cos(a), cy + orr * math.sin(a)
        t = a + math.pi / 2
        ux, uy = math.cos(t), math.sin(t)
        nx, ny = math.cos(a), math.sin(a)
        leaves.append(pen.polygon([(lx - ux * 9, ly - uy * 9), (lx + nx * 5, ly + ny * 5), (lx + ux * 9, ly + uy * 9),
                                   (lx - nx * 4, ly - ny * 4)], amp=0.2, step=5, round_corners=3))
    return group([path(" ".join(leaves), fill=c("greendark"), stroke=c("ink"), width=2.5)])


def deco_bubbles(svg, cx, cy, hr, orr):
    pen = svg.pen
    mid = (hr + orr) / 2
    dots = [pen.circle(cx + mid * math.cos(a), cy + mid * math.sin(a), 3.2 if i % 2 else 4.8, amp=0.2, step=3)
            for i, a in enumerate(_around(14))]
    return path(" ".join(dots), fill=c("paperlight"), stroke=c("ink"), width=1.8)


def deco_clouds(svg, cx, cy, hr, orr):
    pen = svg.pen
    puffs = []
    for a in _around(6, math.pi / 6):
        px, py = cx + (orr - 2) * math.cos(a), cy + (orr - 2) * math.sin(a)
        puffs += [pen.circle(px - 5, py, 6, amp=0.3, step=4), pen.circle(px + 5, py - 1, 7, amp=0.3, step=4)]
    d = " ".join(puffs)
    return group([path(d, fill=c("paperlight"), stroke=c("ink"), width=5), path(d, fill=c("paperlight"))])


def deco_gems(svg, cx, cy, hr, orr):
    pen = svg.pen
    mid = (hr + orr) / 2
    gems = []
    for i, a in enumerate(_around(6, -math.pi / 2)):
        gx, gy = cx + mid * math.cos(a), cy + mid * math.sin(a)
        d = pen.polygon([(gx, gy - 9), (gx + 7, gy), (gx, gy + 9), (gx - 7, gy)], amp=0.2, step=4)
        gems.append(path(d, fill=c(("pink", "gold", "teal")[i % 3]), stroke=c("ink"), width=2.5))
    return group(gems)


def deco_flowers(svg, cx, cy, hr, orr):
    pen = svg.pen
    parts = []
    for a in _around(5, -math.pi / 2):
        fx, fy = cx + (orr - 3) * math.cos(a), cy + (orr - 3) * math.sin(a)
        petals = " ".join(pen.circle(fx + 6 * math.cos(b), fy + 6 * math.sin(b), 5, amp=0.2, step=3)
                          for b in _around(5))
        parts += [path(petals, fill=c("paperlight"), stroke=c("ink"), width=2.2),
                  path(pen.circle(fx, fy, 4, amp=0.1, step=3), fill=c("gold"), stroke=c("ink"), width=1.8)]
    return group(parts)


# The frames the shop sells, in frame-number order: accent and decoration.
FRAME_STYLES = [("red", deco_hearts), ("orange", deco_rays), ("gold", deco_stars), ("green", deco_leaves),
                ("teal", deco_bubbles), ("blue", deco_clouds), ("purple", deco_gems), ("pink", deco_flowers)]


def sad_face(svg, cx, cy, s):
    """A gold face with a frown and a tear: the word got away."""
    pen = svg.pen
    r = s * 0.46
    _, parts = _face(svg, cx, cy, r)
    parts += [path(pen.ellipse(cx - r * 0.33, cy - r * 0.2, r * 0.1, r * 0.15, amp=0.2, step=4), fill=c("ink")),
              path(pen.ellipse(cx + r * 0.33, cy - r * 0.2, r * 0.1, r * 0.15, amp=0.2, step=4), fill=c("ink")),
              path(pen.polyline([(cx - r * 0.4, cy + r * 0.5), (cx, cy + r * 0.28), (cx + r * 0.4, cy + r * 0.5)],
                                amp=0.3), stroke=c("ink"), width=_w(s, 0.06))]
    tx, ty = cx + r * 0.42, cy + r * 0.05
    tear = pen.polygon([(tx, ty - r * 0.2), (tx + r * 0.13, ty + r * 0.1), (tx, ty + r * 0.22),
                        (tx - r * 0.13, ty + r * 0.1)], amp=0.2, step=4, round_corners=r * 0.04)
    parts.append(path(tear, fill=c("blue"), stroke=c("ink"), width=2.5))
    return group(parts)


def key_icon(svg, x, y, size, pressed=False):
    """A gold key lying across the square: a round bow with a hole, a shaft and two teeth."""
    pen = svg.pen
    s = size
    w = _w(s)
    bx, by, br = x + s * 0.3, y + s * 0.5, s * 0.22
    bow = pen.circle(bx, by, br, amp=0.6, step=8)
    hole = pen.circle(bx - br * 0.1, by, br * 0.38, amp=0.3, step=6)
    sy0, sy1 = by - s * 0.065, by + s * 0.065
    shaft = pen.polygon([(bx + br * 0.8, sy0), (x + s * 0.94, sy0), (x + s * 0.94, sy1), (bx + br * 0.8, sy1)],
                        amp=0.4, step=10, round_corners=2)
    teeth = [pen.polygon([(x + s * tx, sy1 - 1), (x + s * (tx + 0.08), sy1 - 1), (x + s * (tx + 0.08), sy1 + s * th),
                          (x + s * tx, sy1 + s * th)], amp=0.3, step=6, round_corners=1.5)
             for tx, th in ((0.7, 0.15), (0.83, 0.11))]
    ring = bow + " " + hole
    parts = [path(d, fill=c("gold"), stroke=c("ink"), width=w) for d in teeth]
    parts += [path(shaft, fill=c("gold"), stroke=c("ink"), width=w),
              path(ring, fill=c("gold"), extra='fill-rule="evenodd"'),
              group([hatch_patch(svg, None, bx + br * 0.5, by + br * 0.6, br * 0.7, br * 0.5, c("golddark"),
                                 spacing=max(5, s * 0.09), width=max(1.5, s * 0.03), opacity=0.7)],
                    clip=evenodd_clip(svg, ring)),
              path(bow, stroke=c("ink"), width=w),
              path(hole, stroke=c("ink"), width=w * 0.8),
              path(pen.polyline([(bx - br * 0.7, by - br * 0.2), (bx - br * 0.45, by - br * 0.65)], amp=0.2),
                   stroke=c("paperlight"), width=w * 0.8, opacity=0.9)]
    return group(parts)


def silhouette(svg, cx, cy, r, fill="paperdark", figure="inksoft"):
    """A faceless player on a disc of radius r: the avatar of someone with no picture yet."""
    pen = svg.pen
    disc = pen.circle(cx, cy, r, amp=0.8, step=10)
    hr = r * 0.3
    hy = cy - r * 0.2
    shoulders = pen.polygon([(cx - r * 0.78, cy + r * 1.05), (cx - r * 0.6, cy + r * 0.42), (cx, cy + r * 0.18),
                             (cx + r * 0.6, cy + r * 0.42), (cx + r * 0.78, cy + r * 1.05)], amp=0.6,
                            round_corners=r * 0.2)
    figure_clip = svg.clip(disc)
    return group([path(disc, fill=c(fill)),
                  group([path(shoulders, fill=c(figure), opacity=0.55),
                         path(pen.circle(cx, hy, hr, amp=0.5, step=8), fill=c(figure), opacity=0.55),
                         hatch_patch(svg, None, cx + r * 0.5, cy + r * 0.55, r * 0.5, r * 0.4, c("papershadow"),
                                     spacing=7, width=2, opacity=0.8)], clip=figure_clip),
                  path(pen.ellipse(cx - r * 0.1, cy - r * 0.55, r * 0.5, r * 0.22, amp=0.4), fill=c("paperlight"),
                       opacity=0.3),
                  path(disc, stroke=c("ink"), width=INK)])


def portrait(svg, x, y, size, pressed=False):
    """A little framed picture of a player, tilted as if just pinned up: the picture a player brings along."""
    pen = svg.pen
    s = size
    cx, cy = x + s / 2, y + s / 2
    frame = pen.rrect(cx - s * 0.4, cy - s * 0.44, s * 0.8, s * 0.88, s * 0.06, amp=0.6, step=10)
    photo = pen.rrect(cx - s * 0.3, cy - s * 0.34, s * 0.6, s * 0.58, s * 0.04, amp=0.4, step=10)
    w = _w(s)
    photo_clip = svg.clip(photo)
    parts = [path(frame, fill=c("paperlight"), stroke=c("ink"), width=w),
             path(photo, fill=c("gold")),
             group([person(svg, cx, cy - s * 0.2, s * 0.5, fill="paperlight", width=w * 0.7)], clip=photo_clip),
             path(photo, stroke=c("ink"), width=w * 0.7),
             path(pen.circle(cx + s * 0.28, cy - s * 0.4, s * 0.06, amp=0.3, step=4), fill=c("red"),
                  stroke=c("ink"), width=w * 0.6)]
    return group(parts, transform=f"rotate(-6 {n(cx)} {n(cy)})")
