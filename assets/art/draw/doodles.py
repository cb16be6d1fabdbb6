"""Pictures drawn with the pen of sketch.py: the logo, the quill, the things players guess, and small props (gift
box, crown, clock, sunburst, ribbon). Each function returns SVG markup placed by its arguments."""

import math

from sketch import BOLD, INK, INK_FINE, c, group, hatch, hatch_patch, lettering, n, path

LOGO_COLOURS = ["orange", "gold", "green", "teal", "blue", "purple", "pink"]


def logo(svg, cx, cy, size, word="Varnolo"):
    """The hand-lettered name: each letter its own colour, tilted a little, outlined in ink and standing on an ink
    shadow, over a paper-white halo that lifts it off any picture. cy is the letters' baseline; size the font size.
    Returns the markup and the lettering's width."""
    pen = svg.pen
    advances = [BOLD.width(ch, size) * 0.97 for ch in word]
    total = sum(advances)
    x = cx - total / 2
    halo, shadow, letters = [], [], []
    drop = size * 0.045
    for i, ch in enumerate(word):
        lx = x + advances[i] / 2
        ly = cy + pen.jitter(size * 0.025) + (size * 0.02 if i % 2 else -size * 0.01)
        rot = pen.jitter(4.5)
        colour = c(LOGO_COLOURS[i % len(LOGO_COLOURS)])
        halo.append(lettering(lx, ly, ch, size, c("paperlight"), c("paperlight"), size * 0.2, rotate=rot))
        shadow.append(lettering(lx + drop * 0.5, ly + drop, ch, size, c("ink"), c("ink"), size * 0.09, rotate=rot))
        letters.append(lettering(lx, ly, ch, size, colour, c("ink"), size * 0.085, rotate=rot))
        x += advances[i]
    # A swash under the word, drawn in one confident stroke.
    y0 = cy + size * 0.16
    swash = pen.polyline([(cx - total * 0.44, y0 + size * 0.02), (cx - total * 0.1, y0 + size * 0.06),
                          (cx + total * 0.25, y0 + size * 0.03), (cx + total * 0.46, y0 - size * 0.03)], amp=1)
    under = [path(swash, stroke=c("paperlight"), width=size * 0.11),
             path(swash, stroke=c("ink"), width=size * 0.045)]
    return group(halo + under + shadow + letters), total


def quill(svg, x, y, length, angle):
    """A feather quill whose nib touches (x, y), lying at angle degrees (0 points the feather to the right)."""
    pen = svg.pen
    L = length
    w = L * 0.16
    # Drawn pointing right from the nib at the origin, then turned into place.
    vane = pen.polygon([(L * 0.18, 0), (L * 0.35, -w * 0.9), (L * 0.62, -w * 1.25), (L * 0.88, -w * 0.9),
                        (L * 1.0, -w * 0.1), (L * 0.9, w * 0.45), (L * 0.62, w * 0.7), (L * 0.34, w * 0.5)],
                       amp=1.2, step=16, round_corners=4)
    barbs = []
    for i in range(1, 12):
        t = 0.22 + 0.065 * i
        bx = L * t
        top = -w * (0.9 + 0.35 * math.sin(math.pi * (t - 0.2) / 0.8))
        barbs.append(pen.line(bx, 0, bx + L * 0.06, top * 0.85))
        barbs.append(pen.line(bx, 0, bx + L * 0.05, w * 0.55 * math.sin(math.pi * (t - 0.2) / 0.8)))
    notch = pen.polyline([(L * 0.55, -w * 1.18), (L * 0.6, -w * 0.6), (L * 0.64, -w * 1.2)], amp=0.5)
    shaft = pen.line(L * 0.08, 0, L * 1.02, -w * 0.05, bow=-1.5)
    nib = pen.polygon([(0, 0), (L * 0.16, -w * 0.22), (L * 0.2, 0), (L * 0.16, w * 0.22)], amp=0.4, step=8)
    parts = [
        path(vane, fill=c("paperlight"), stroke=c("ink"), width=INK),
        group([path(vane, fill=c("paperdark"))], clip=svg.clip(f"M0 0H{n(L * 1.1)}V{n(w * 2)}H0Z")),
        path(" ".join(barbs), stroke=c("inksoft"), width=INK_FINE, opacity=0.6),
        path(notch, stroke=c("ink"), width=3),
        path(shaft, stroke=c("ink"), width=INK),
        path(nib, fill=c("golddark"), stroke=c("ink"), width=INK - 1),
        path(pen.line(L * 0.03, 0, L * 0.13, 0), stroke=c("ink"), width=2),
    ]
    return group(parts, transform=f"translate({n(x)} {n(y)}) rotate({n(angle)})")


def ink_blot(svg, cx, cy, r):
    pen = svg.pen
    drops = [path(pen.circle(cx, cy, r, amp=r * 0.12, step=6), fill=c("ink"))]
    for i in range(4):
        a = pen.rng.uniform(0, 2 * math.pi)
        d = r * pen.rng.uniform(1.4, 2.2)
        drops.append(path(pen.circle(cx + d * math.cos(a), cy + d * math.sin(a), r * pen.rng.uniform(0.15, 0.3),
                                     amp=0.5, step=4), fill=c("ink")))
    return group(drops)


def union_outline(svg, circles, fill):
    """Overlapping circles drawn as one lumpy shape: every outline first, then every fill on top, so only the outer
    edge keeps its ink."""
    pen = svg.pen
    shapes = [pen.circle(x, y, r, amp=1.2) for x, y, r in circles]
    return ([path(d, fill=fill, stroke=c("ink"), width=INK * 2) for d in shapes] +
            [path(d, fill=fill) for d in shapes])


def cloud(svg, cx, cy, s):
    circles = [(cx - s * 0.3, cy + s * 0.05, s * 0.2), (cx - s * 0.08, cy - s * 0.1, s * 0.27),
               (cx + s * 0.2, cy - s * 0.02, s * 0.22), (cx + s * 0.38, cy + s * 0.1, s * 0.14),
               (cx + s * 0.02, cy + s * 0.12, s * 0.2)]
    return group(union_outline(svg, circles, c("paperlight")) +
                 [path(svg.pen.polyline([(cx - s * 0.3, cy + s * 0.2), (cx + s * 0.1, cy + s * 0.24),
                                         (cx + s * 0.35, cy + s * 0.2)], amp=1), stroke=c("papershadow"),
                       width=INK_FINE * 2, opacity=0.8)])


def sun(svg, cx, cy, r):
    pen = svg.pen
    rays = []
    for i in range(12):
        a = 2 * math.pi * i / 12 + pen.jitter(0.06)
        r0, r1 = r * 1.22, r * (1.55 if i % 2 == 0 else 1.42)
        rays.append(pen.line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r1 * math.cos(a), cy + r1 * math.sin(a)))
    disc = pen.circle(cx, cy, r)
    face = [
        pen.polyline([(cx - r * 0.45, cy - r * 0.12), (cx - r * 0.32, cy - r * 0.24), (cx - r * 0.18, cy - r * 0.12)]),
        pen.polyline([(cx + r * 0.18, cy - r * 0.12), (cx + r * 0.32, cy - r * 0.24), (cx + r * 0.45, cy - r * 0.12)]),
        pen.polyline([(cx - r * 0.35, cy + r * 0.2), (cx, cy + r * 0.45), (cx + r * 0.35, cy + r * 0.2)]),
    ]
    return group([path(" ".join(rays), stroke=c("ink"), width=INK + 1),
                  path(disc, fill=c("gold")),
                  hatch_patch(svg, disc, cx + r * 0.5, cy + r * 0.55, r * 0.7, r * 0.6, c("golddark"), spacing=9,
                              opacity=0.7),
                  path(disc, stroke=c("ink"), width=INK),
                  path(" ".join(face), stroke=c("ink"), width=INK),
                  path(pen.circle(cx - r * 0.55, cy + r * 0.22, r * 0.1, amp=0.5), fill=c("orange"), opacity=0.7),
                  path(pen.circle(cx + r * 0.55, cy + r * 0.22, r * 0.1, amp=0.5), fill=c("orange"), opacity=0.7)])


def house(svg, x, y, s):
    """A cottage s wide whose walls stand on y (their bottom) from x."""
    pen = svg.pen
    wall_h = s * 0.62
    wall = pen.polygon([(x, y - wall_h), (x + s, y - wall_h), (x + s, y), (x, y)], amp=1.2)
    roof = pen.polygon([(x - s * 0.1, y - wall_h + s * 0.02), (x + s * 0.5, y - wall_h - s * 0.5),
                        (x + s * 1.1, y - wall_h + s * 0.02)], amp=1.2, round_corners=6)
    chimney = pen.polygon([(x + s * 0.7, y - wall_h - s * 0.42), (x + s * 0.84, y - wall_h - s * 0.42),
                           (x + s * 0.84, y - wall_h - s * 0.16), (x + s * 0.7, y - wall_h - s * 0.3)], amp=0.8)
    door = pen.polygon([(x + s * 0.38, y), (x + s * 0.38, y - s * 0.36), (x + s * 0.62, y - s * 0.36),
                        (x + s * 0.62, y)], amp=0.8, round_corners=4)
    win = pen.polygon([(x + s * 0.1, y - s * 0.48), (x + s * 0.3, y - s * 0.48), (x + s * 0.3, y - s * 0.28),
                       (x + s * 0.1, y - s * 0.28)], amp=0.6)
    win2 = pen.polygon([(x + s * 0.7, y - s * 0.48), (x + s * 0.9, y - s * 0.48), (x + s * 0.9, y - s * 0.28),
                        (x + s * 0.7, y - s * 0.28)], amp=0.6)
    panes = " ".join([pen.line(x + s * 0.2, y - s * 0.48, x + s * 0.2, y - s * 0.28),
                      pen.line(x + s * 0.1, y - s * 0.38, x + s * 0.3, y - s * 0.38),
                      pen.line(x + s * 0.8, y - s * 0.48, x + s * 0.8, y - s * 0.28),
                      pen.line(x + s * 0.7, y - s * 0.38, x + s * 0.9, y - s * 0.38)])
    smoke = pen.polyline([(x + s * 0.77, y - wall_h - s * 0.5), (x + s * 0.72, y - wall_h - s * 0.6),
                          (x + s * 0.8, y - wall_h - s * 0.7), (x + s * 0.74, y - wall_h - s * 0.82),
                          (x + s * 0.82, y - wall_h - s * 0.92)], amp=1.5)
    ground = pen.line(x - s * 0.25, y + 2, x + s * 1.25, y + 2)
    return group([
        path(smoke, stroke=c("inksoft"), width=INK, opacity=0.6),
        path(chimney, fill=c("orangedark"), stroke=c("ink"), width=INK),
        path(wall, fill=c("paperlight")),
        hatch_patch(svg, wall, x + s, y, s * 0.45, wall_h * 0.8, c("papershadow"), spacing=10, opacity=0.9),
        path(wall, stroke=c("ink"), width=INK),
        path(roof, fill=c("red")),
        hatch(svg, roof, x, y - wall_h - s * 0.2, x + s * 1.2, y - wall_h, c("reddark"), spacing=10, opacity=0.6),
        path(roof, stroke=c("ink"), width=INK),
        path(door, fill=c("orange"), stroke=c("ink"), width=INK),
        path(pen.circle(x + s * 0.57, y - s * 0.18, s * 0.018, amp=0.3), fill=c("ink")),
        path(win, fill=c("blue"), stroke=c("ink"), width=INK),
        path(win2, fill=c("blue"), stroke=c("ink"), width=INK),
        path(panes, stroke=c("ink"), width=3),
        path(ground, stroke=c("ink"), width=INK),
    ])


def cat(svg, cx, y, s):
    """A sitting cat s tall, facing out, sitting on y."""
    pen = svg.pen
    body = pen.ellipse(cx, y - s * 0.3, s * 0.27, s * 0.3, amp=1.4)
    head_y = y - s * 0.68
    head = pen.ellipse(cx, head_y, s * 0.23, s * 0.2, amp=1.2)
    ears = [pen.polygon([(cx - s * 0.21, head_y - s * 0.05), (cx - s * 0.19, head_y - s * 0.3),
                         (cx - s * 0.04, head_y - s * 0.16)], amp=0.8, round_corners=3),
            pen.polygon([(cx + s * 0.04, head_y - s * 0.16), (cx + s * 0.19, head_y - s * 0.3),
                         (cx + s * 0.21, head_y - s * 0.05)], amp=0.8, round_corners=3)]
    tail = pen.polyline([(cx + s * 0.2, y - s * 0.05), (cx + s * 0.42, y - s * 0.08), (cx + s * 0.5, y - s * 0.25),
                         (cx + s * 0.44, y - s * 0.42)], amp=1)
    paws = [pen.ellipse(cx - s * 0.1, y - s * 0.03, s * 0.08, s * 0.05, amp=0.6),
            pen.ellipse(cx + s * 0.1, y - s * 0.03, s * 0.08, s * 0.05, amp=0.6)]
    eyes = [pen.ellipse(cx - s * 0.09, head_y - s * 0.01, s * 0.028, s * 0.04, amp=0.3),
            pen.ellipse(cx + s * 0.09, head_y - s * 0.01, s * 0.028, s * 0.04, amp=0.3)]
    nose = pen.polygon([(cx - s * 0.025, head_y + s * 0.06), (cx + s * 0.025, head_y + s * 0.06),
                        (cx, head_y + s * 0.09)], amp=0.2, step=4)
    mouth = pen.polyline([(cx - s * 0.06, head_y + s * 0.11), (cx - s * 0.03, head_y + s * 0.13),
                          (cx, head_y + s * 0.1), (cx + s * 0.03, head_y + s * 0.13), (cx + s * 0.06, head_y + s * 0.11)],
                         amp=0.3)
    whiskers = " ".join([pen.line(cx - s * 0.12, head_y + s * 0.07 + dy, cx - s * 0.34, head_y + s * 0.04 + dy * 2)
                         for dy in (-s * 0.02, s * 0.03)] +
                        [pen.line(cx + s * 0.12, head_y + s * 0.07 + dy, cx + s * 0.34, head_y + s * 0.04 + dy * 2)
                         for dy in (-s * 0.02, s * 0.03)])
    stripes = " ".join([pen.line(cx + dx, head_y - s * 0.19, cx + dx * 0.8, head_y - s * 0.11)
                        for dx in (-s * 0.05, 0, s * 0.05)])
    chest = pen.ellipse(cx, y - s * 0.3, s * 0.12, s * 0.16, amp=0.8)
    return group([
        path(tail, stroke=c("ink"), width=s * 0.11),
        path(tail, stroke=c("orange"), width=s * 0.11 - 2 * INK),
        path(body, fill=c("orange")),
        path(chest, fill=c("paperlight"), opacity=0.8),
        hatch_patch(svg, body, cx + s * 0.2, y - s * 0.12, s * 0.2, s * 0.2, c("orangedark"), spacing=8, opacity=0.8),
        path(body, stroke=c("ink"), width=INK),
        *[path(d, fill=c("orange"), stroke=c("ink"), width=INK) for d in ears],
        path(head, fill=c("orange"), stroke=c("ink"), width=INK),
        *[path(d, fill=c("paperlight"), stroke=c("ink"), width=INK - 1) for d in paws],
        *[path(d, fill=c("ink")) for d in eyes],
        path(nose, fill=c("pink"), stroke=c("ink"), width=2),
        path(mouth, stroke=c("ink"), width=3),
        path(whiskers, stroke=c("ink"), width=2.5),
        path(stripes, stroke=c("orangedark"), width=5),
    ])


def tree(svg, cx, y, s):
    pen = svg.pen
    trunk = pen.polygon([(cx - s * 0.07, y), (cx - s * 0.05, y - s * 0.45), (cx + s * 0.05, y - s * 0.45),
                         (cx + s * 0.08, y)], amp=0.8)
    top = y - s * 0.62
    circles = [(cx - s * 0.2, top + s * 0.05, s * 0.2), (cx, top - s * 0.12, s * 0.24),
               (cx + s * 0.2, top + s * 0.04, s * 0.2), (cx, top + s * 0.12, s * 0.2)]
    apples = [path(pen.circle(cx + dx, top + dy, s * 0.035, amp=0.4), fill=c("red"), stroke=c("ink"), width=3)
              for dx, dy in ((-s * 0.16, 0), (s * 0.1, -s * 0.14), (s * 0.18, s * 0.1))]
    return group([path(trunk, fill=c("orangedark"), stroke=c("ink"), width=INK)] +
                 union_outline(svg, circles, c("green")) +
                 [hatch_patch(svg, None, cx + s * 0.12, top + s * 0.14, s * 0.18, s * 0.12, c("greendark"), spacing=8,
                              opacity=0.8)] + apples +
                 [path(pen.line(cx - s * 0.3, y + 2, cx + s * 0.3, y + 2), stroke=c("ink"), width=INK)])


def balloon(svg, cx, cy, r, colour="blue"):
    pen = svg.pen
    body = pen.ellipse(cx, cy, r * 0.85, r, amp=1.0)
    knot = pen.polygon([(cx, cy + r), (cx + r * 0.12, cy + r * 1.14), (cx - r * 0.12, cy + r * 1.14)], amp=0.3, step=5)
    string = pen.polyline([(cx, cy + r * 1.14), (cx + r * 0.2, cy + r * 1.5), (cx - r * 0.15, cy + r * 1.9),
                           (cx + r * 0.1, cy + r * 2.3)], amp=0.8)
    return group([path(string, stroke=c("ink"), width=3),
                  path(body, fill=c(colour)),
                  hatch_patch(svg, body, cx + r * 0.45, cy + r * 0.5, r * 0.55, r * 0.6, c(colour + "dark"),
                              spacing=8, opacity=0.7),
                  path(body, stroke=c("ink"), width=INK),
                  path(pen.polyline([(cx - r * 0.5, cy - r * 0.1), (cx - r * 0.42, cy - r * 0.5),
                                     (cx - r * 0.15, cy - r * 0.75)], amp=0.5),
                       stroke=c("paperlight"), width=6, opacity=0.9),
                  path(knot, fill=c(colour), stroke=c("ink"), width=3)])


def sparkle(svg, cx, cy, r, colour="gold"):
    """A four-pointed twinkle."""
    pen = svg.pen
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.3
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = pen.polygon(pts, amp=0.4, step=6)
    return path(d, fill=c(colour), stroke=c("ink"), width=3)


def question(svg, x, y, size, rot, colour):
    return lettering(x, y, "?", size, c(colour), c("ink"), size * 0.08, rotate=rot)


def pencil(svg, x, y, length, angle, colour="gold"):
    """A pencil whose point touches (x, y), lying at angle degrees."""
    pen = svg.pen
    L, w = length, length * 0.085
    body = pen.polygon([(L * 0.2, -w), (L * 0.86, -w), (L * 0.86, w), (L * 0.2, w)], amp=0.6)
    tip = pen.polygon([(0, 0), (L * 0.2, -w), (L * 0.2, w)], amp=0.5, step=10)
    lead = pen.polygon([(0, 0), (L * 0.07, -w * 0.35), (L * 0.07, w * 0.35)], amp=0.3, step=6)
    ferrule = pen.polygon([(L * 0.86, -w), (L * 0.93, -w), (L * 0.93, w), (L * 0.86, w)], amp=0.4, step=8)
    eraser = pen.polygon([(L * 0.93, -w), (L, -w * 0.9), (L, w * 0.9), (L * 0.93, w)], amp=0.4, step=8,
                         round_corners=3)
    facets = pen.line(L * 0.2, -w * 0.33, L * 0.86, -w * 0.33) + " " + pen.line(L * 0.2, w * 0.33, L * 0.86, w * 0.33)
    return group([path(body, fill=c(colour), stroke=c("ink"), width=INK),
                  path(facets, stroke=c(colour + "dark"), width=3),
                  path(tip, fill=c("paperdark"), stroke=c("ink"), width=INK),
                  path(lead, fill=c("ink")),
                  path(ferrule, fill=c("papershadow"), stroke=c("ink"), width=INK),
                  path(pen.line(L * 0.895, -w, L * 0.895, w), stroke=c("ink"), width=2),
                  path(eraser, fill=c("pink"), stroke=c("ink"), width=INK)],
                 transform=f"translate({n(x)} {n(y)}) rotate({n(angle)})")


def giftbox(svg, cx, cy, s, glow=False):
    """A wrapped present s wide centred on (cx, cy): purple box, gold ribbon, a bow on top."""
    pen = svg.pen
    bw, bh = s * 0.8, s * 0.5
    lid_w, lid_h = s * 0.92, s * 0.2
    top = cy - s * 0.12
    box = pen.polygon([(cx - bw / 2, top + lid_h * 0.8), (cx + bw / 2, top + lid_h * 0.8),
                       (cx + bw / 2, top + lid_h * 0.8 + bh), (cx - bw / 2, top + lid_h * 0.8 + bh)], amp=0.8,
                      round_corners=3)
    lid = pen.polygon([(cx - lid_w / 2, top), (cx + lid_w / 2, top), (cx + lid_w / 2, top + lid_h),
                       (cx - lid_w / 2, top + lid_h)], amp=0.8, round_corners=3)
    rib_w = s * 0.14
    ribbon = pen.polygon([(cx - rib_w / 2, top + lid_h), (cx + rib_w / 2, top + lid_h),
                          (cx + rib_w / 2, top + lid_h * 0.8 + bh), (cx - rib_w / 2, top + lid_h * 0.8 + bh)], amp=0.5)
    rib_lid = pen.polygon([(cx - rib_w / 2, top), (cx + rib_w / 2, top), (cx + rib_w / 2, top + lid_h),
                           (cx - rib_w / 2, top + lid_h)], amp=0.4, step=8)
    loop_l = pen.polygon([(cx, top), (cx - s * 0.32, top - s * 0.2), (cx - s * 0.3, top + s * 0.02)], amp=0.8,
                         round_corners=s * 0.06)
    loop_r = pen.polygon([(cx, top), (cx + s * 0.3, top + s * 0.02), (cx + s * 0.32, top - s * 0.2)], amp=0.8,
                         round_corners=s * 0.06)
    knot = pen.circle(cx, top - s * 0.01, s * 0.06, amp=0.5)
    fill = c("purple")
    parts = [
        path(loop_l, fill=c("gold"), stroke=c("ink"), width=INK),
        path(loop_r, fill=c("gold"), stroke=c("ink"), width=INK),
        path(box, fill=fill),
        hatch_patch(svg, box, cx + bw * 0.45, top + lid_h + bh, bw * 0.45, bh * 0.6, c("purpledark"), spacing=8,
                    opacity=0.8),
        path(box, stroke=c("ink"), width=INK),
        path(ribbon, fill=c("gold"), stroke=c("ink"), width=INK - 1),
        path(lid, fill=fill, stroke=c("ink"), width=INK),
        path(rib_lid, fill=c("gold"), stroke=c("ink"), width=INK - 1),
        path(knot, fill=c("gold"), stroke=c("ink"), width=INK - 1),
        path(pen.polyline([(cx - lid_w * 0.42, top + lid_h * 0.35), (cx - lid_w * 0.16, top + lid_h * 0.3)], amp=0.3),
             stroke=c("paperlight"), width=max(3, s * 0.04), opacity=0.8),
    ]
    if glow:
        # A warm halo hugging the box, under everything else.
        halo = [path(d, stroke=c(colour), width=w_, opacity=o)
                for w_, colour, o in ((s * 0.24, "gold", 0.4), (s * 0.13, "paperlight", 0.9))
                for d in (box, lid, loop_l, loop_r)]
        parts = halo + parts
    return group(parts)


def crown(svg, cx, cy, s):
    """A gold crown s wide centred on (cx, cy), three points with a pearl on each and gems on the band."""
    pen = svg.pen
    h = s * 0.62
    top, bottom = cy - h / 2, cy + h / 2
    band_top = bottom - h * 0.3
    outline = pen.polygon([(cx - s * 0.46, bottom), (cx - s * 0.48, top + h * 0.12), (cx - s * 0.24, top + h * 0.42),
                           (cx, top), (cx + s * 0.24, top + h * 0.42), (cx + s * 0.48, top + h * 0.12),
                           (cx + s * 0.46, bottom)], amp=0.9, step=14, round_corners=s * 0.02)
    band = pen.polygon([(cx - s * 0.46, band_top), (cx + s * 0.46, band_top), (cx + s * 0.46, bottom),
                        (cx - s * 0.46, bottom)], amp=0.6, round_corners=2)
    pearls = [pen.circle(x, y, s * 0.055, amp=0.4) for x, y in
              ((cx - s * 0.48, top + h * 0.08), (cx, top - h * 0.04), (cx + s * 0.48, top + h * 0.08))]
    gems = [(cx - s * 0.26, "blue"), (cx, "red"), (cx + s * 0.26, "green")]
    parts = [path(outline, fill=c("gold")),
             hatch_patch(svg, outline, cx + s * 0.3, bottom, s * 0.3, h * 0.6, c("golddark"), spacing=7,
                         opacity=0.7),
             path(outline, stroke=c("ink"), width=INK),
             path(band, fill=c("golddark"), opacity=0.45),
             path(band, stroke=c("ink"), width=INK - 1)]
    parts += [path(d, fill=c("paperlight"), stroke=c("ink"), width=INK - 1.5) for d in pearls]
    for gx, colour in gems:
        gem = pen.polygon([(gx, band_top + h * 0.04), (gx + s * 0.06, (band_top + bottom) / 2), (gx, bottom - h * 0.04),
                           (gx - s * 0.06, (band_top + bottom) / 2)], amp=0.3, step=6)
        parts.append(path(gem, fill=c(colour), stroke=c("ink"), width=3))
    parts.append(path(pen.polyline([(cx - s * 0.36, top + h * 0.36), (cx - s * 0.34, band_top - h * 0.06)], amp=0.3),
                      stroke=c("paperlight"), width=max(3, s * 0.035), opacity=0.85))
    return group(parts)


def clock_badge(svg, cx, cy, r):
    pen = svg.pen
    face = pen.circle(cx, cy, r, amp=0.6)
    hands = pen.line(cx, cy, cx, cy - r * 0.6, bow=0) + " " + pen.line(cx, cy, cx + r * 0.45, cy + r * 0.1, bow=0)
    ticks = " ".join(pen.line(cx + r * 0.75 * math.cos(a), cy + r * 0.75 * math.sin(a),
                              cx + r * 0.9 * math.cos(a), cy + r * 0.9 * math.sin(a), bow=0)
                     for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2))
    return group([path(face, fill=c("paperlight"), stroke=c("ink"), width=INK - 1),
                  path(ticks, stroke=c("ink"), width=2.5),
                  path(hands, stroke=c("ink"), width=INK - 1.5)])


def sunburst(svg, cx, cy, r, rays=16):
    """Rays round a centre, fading out towards their ends through a radial mask."""
    pen = svg.pen
    mid = svg.uid("fade")
    gid = svg.uid("fadegrad")
    svg.defs.append(f'<radialGradient id="{gid}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" gradientUnits="userSpaceOnUse">'
                    f'<stop offset="0" stop-color="{c("white")}" stop-opacity="1"/>'
                    f'<stop offset="0.55" stop-color="{c("white")}" stop-opacity="0.75"/>'
                    f'<stop offset="1" stop-color="{c("white")}" stop-opacity="0"/></radialGradient>')
    svg.defs.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="0" y="0" width="{svg.w}" height="{svg.h}">'
                    f'<rect width="{svg.w}" height="{svg.h}" fill="url(#{gid})"/></mask>')
    wedges_a, wedges_b = [], []
    for i in range(rays):
        a0 = 2 * math.pi * i / rays
        a1 = a0 + 2 * math.pi / rays * 0.55
        d = pen.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                         (cx + r * math.cos(a1), cy + r * math.sin(a1))], amp=1.5, step=30)
        (wedges_a if i % 2 == 0 else wedges_b).append(d)
    hid = svg.uid("heart")
    svg.defs.append(f'<radialGradient id="{hid}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r * 0.5)}" '
                    f'gradientUnits="userSpaceOnUse">'
                    f'<stop offset="0" stop-color="{c("paperlight")}" stop-opacity="1"/>'
                    f'<stop offset="0.5" stop-color="{c("paperlight")}" stop-opacity="0.7"/>'
                    f'<stop offset="1" stop-color="{c("gold")}" stop-opacity="0"/></radialGradient>')
    return (f'<g mask="url(#{mid})">' +
            path(pen.circle(cx, cy, r * 0.98, amp=2), fill=c("gold"), opacity=0.35) +
            path(" ".join(wedges_a), fill=c("gold"), opacity=0.85) +
            path(" ".join(wedges_b), fill=c("orange"), opacity=0.7) +
            f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r * 0.5)}" fill="url(#{hid})"/>' + "</g>")


def ribbon(svg, w, h, colour="teal"):
    """A banner with folded tails, filling a w by h frame; the middle band is left plain for lettering."""
    pen = svg.pen
    m = 8
    tail_w = w * 0.14
    band_h = h * 0.66
    band_top = m
    tail_top = h - m - band_h
    dark = c(colour + "dark")
    tail_l = pen.polygon([(m, tail_top), (m + tail_w * 1.3, tail_top), (m + tail_w * 1.3, h - m),
                          (m, h - m), (m + tail_w * 0.4, tail_top + band_h / 2)], amp=1.2)
    tail_r = pen.polygon([(w - m - tail_w * 1.3, tail_top), (w - m, tail_top),
                          (w - m - tail_w * 0.4, tail_top + band_h / 2), (w - m, h - m),
                          (w - m - tail_w * 1.3, h - m)], amp=1.2)
    fold_l = pen.polygon([(m + tail_w, band_top + band_h), (m + tail_w * 1.3, tail_top + band_h),
                          (m + tail_w * 1.3, band_top + band_h)], amp=0.5, step=10)
    fold_r = pen.polygon([(w - m - tail_w * 1.3, band_top + band_h), (w - m - tail_w, band_top + band_h),
                          (w - m - tail_w * 1.3, tail_top + band_h)], amp=0.5, step=10)
    band = pen.rrect(m + tail_w, band_top, w - 2 * m - 2 * tail_w, band_h, 10, amp=1.6, step=30)
    return group([
        path(tail_l, fill=dark, stroke=c("ink"), width=INK),
        path(tail_r, fill=dark, stroke=c("ink"), width=INK),
        path(fold_l, fill=c("ink"), stroke=c("ink"), width=3),
        path(fold_r, fill=c("ink"), stroke=c("ink"), width=3),
        path(band, fill=c(colour)),
        path(pen.rrect(m + tail_w + 16, band_top + 12, w - 2 * m - 2 * tail_w - 32, band_h * 0.28, 8, amp=1),
             fill=c("paperlight"), opacity=0.25),
        hatch(svg, band, m, band_top + band_h * 0.7, w - m, band_top + band_h, dark, spacing=13, opacity=0.6),
        path(band, stroke=c("ink"), width=INK + 1),
        path(pen.rrect(m + tail_w + 10, band_top + 10, w - 2 * m - 2 * tail_w - 20, band_h - 20, 6, amp=1.2),
             stroke=c("paperlight"), width=3, opacity=0.55, extra='stroke-dasharray="14 10"'),
    ])
