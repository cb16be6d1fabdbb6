"""The game keyboard: paper keys standing on their sides, the bubbles that preview a pressed key, the tray the
keys sit in and the plate of the layout switch. Every key of one size shares its proportions, so that a row of
keys reads as one keyboard."""

import math

from sketch import (BOLD, BUTTON_DEPTH, INK, INK_CARD, INK_FINE, PAPER_LOOK, PRESS_SHIFT, WOBBLE, Svg, c, group,
                    hatch, hatch_patch, lettering, path)

KEY_W, KEY_H = 110, 105          # a letter, digit, symbol or emoji key
CAP_W = 95                       # the caps key
BACK_W, SPACE_W = 150, 186       # the delete key and the space bar
PREVIEW_W, PREVIEW_H = 190, 200  # the bubble over a pressed key
KEY_RADIUS = 18
MARGIN = INK / 2 + WOBBLE * 1.5 + 1
LABEL_CAP = 0.47                 # cap height of a key's letter, as a share of the face's height
# Marks that are small in the font are drawn larger on their keys, so that they read at a glance.
SMALL_MARKS = {"-": 1.6, "'": 1.35, ".": 1.5, ",": 1.45, "+": 1.15}


def face_box(w, h):
    """The released face of a key w by h: (x, y, width, height)."""
    return MARGIN, MARGIN, w - 2 * MARGIN, h - 2 * MARGIN - BUTTON_DEPTH


def key(seed, w, h, content, pressed=False, look=PAPER_LOOK):
    """A paper key. content(svg, cx, cy, fw, fh) draws what the key shows, centred on the face; the pressed frame
    moves face and content down together, so swapping the frames never moves the key."""
    svg = Svg(w, h, seed)
    pen = svg.pen
    x, y, fw, fh = face_box(w, h)
    face = pen.rrect(x, y, fw, fh, KEY_RADIUS, amp=1.3, step=16)
    face2 = pen.rrect(x, y, fw, fh, KEY_RADIUS, amp=1.3, step=16)
    if not pressed:
        svg.add(group([path(face, fill=look.side, stroke=c("ink"), width=INK)],
                      transform=f"translate(0 {BUTTON_DEPTH})"))
    body = [path(face, fill=look.face)]
    if pressed:
        body.append(path(face, fill=look.side, opacity=0.3))
    hl = pen.rrect(x + 9, y + 6, fw - 18, fh * 0.3, KEY_RADIUS * 0.6, amp=0.8, step=14)
    body.append(path(hl, fill=c("paperlight"), opacity=0.16 if pressed else 0.3))
    gx, gy = x + 14, y + 15
    body.append(path(pen.polyline([(gx, gy + 6), (gx + 6, gy), (gx + 20, gy - 3)], amp=0.4),
                     stroke=c("paperlight"), width=4, opacity=0.45 if pressed else 0.85))
    body.append(hatch(svg, face, x, y + fh * 0.66, x + fw, y + fh, look.hatch, spacing=9, opacity=0.4))
    if pressed:
        body.append(group([path(face, stroke=c("ink"), width=14, opacity=0.14)], clip=svg.clip(face)))
    body.append(path(face, stroke=c("ink"), width=INK))
    body.append(path(face2, stroke=c("ink"), width=INK_FINE, opacity=0.3))
    body.append(content(svg, w / 2, y + fh / 2, fw, fh))
    svg.add(group(body, transform=f"translate(0 {PRESS_SHIFT})" if pressed else None))
    return svg


def glyph_size(ch, fh, avail):
    """Font size for a character on a face fh high and avail wide."""
    size = fh * LABEL_CAP * BOLD.upm / BOLD.cap_height * SMALL_MARKS.get(ch, 1.0)
    width = BOLD.width(ch, size)
    if width > avail:
        size *= avail / width
    return size


def character(ch, colour="ink"):
    """Content: one character in Changa, its capitals' middle on the face's middle."""

    def draw(svg, cx, cy, fw, fh):
        size = glyph_size(ch, fh, fw - 26)
        base = cy + BOLD.cap(size / SMALL_MARKS.get(ch, 1.0)) / 2
        if ch in (",", "."):
            base = cy + BOLD.cap(size / SMALL_MARKS[ch]) / 2 + fh * 0.02
        if ch == "-":
            base = cy + BOLD.cap(size) * 0.38
        return lettering(cx, base, ch, size, c(colour))

    return draw


def caps_arrow(scale=1.0):
    """Content: a bold up arrow, the caps key's sign."""

    def draw(svg, cx, cy, fw, fh):
        pen = svg.pen
        s = fh * 0.62 * scale
        top, bottom = cy - s * 0.52, cy + s * 0.46
        pts = [(cx, top), (cx + s * 0.48, cy - s * 0.02), (cx + s * 0.2, cy - s * 0.02), (cx + s * 0.2, bottom),
               (cx - s * 0.2, bottom), (cx - s * 0.2, cy - s * 0.02), (cx - s * 0.48, cy - s * 0.02)]
        d = pen.polygon(pts, amp=0.5 * scale, step=10, round_corners=s * 0.05)
        return group([path(d, fill=c("ink"), stroke=c("ink"), width=max(4, s * 0.08))])

    return draw


def back_sign(svg, cx, cy, fw, fh):
    """Content: a tag pointing left with a cross in it, the delete key's sign."""
    pen = svg.pen
    s = fh * 0.5
    left, right = cx - s * 1.05, cx + s * 0.95
    top, bottom = cy - s * 0.55, cy + s * 0.55
    tag = pen.polygon([(left, cy), (left + s * 0.55, top), (right, top), (right, bottom), (left + s * 0.55, bottom)],
                      amp=0.6, step=10, round_corners=s * 0.12)
    xc, k = cx + s * 0.22, s * 0.26
    cross = pen.line(xc - k, cy - k, xc + k, cy + k, bow=0) + " " + pen.line(xc + k, cy - k, xc - k, cy + k, bow=0)
    return group([path(tag, fill=c("ink"), stroke=c("ink"), width=INK),
                  path(cross, stroke=c("paperlight"), width=max(4, s * 0.16))])


def space_sign(svg, cx, cy, fw, fh):
    """Content: the open bracket that marks a space."""
    pen = svg.pen
    half = fw * 0.3
    depth = fh * 0.2
    d = pen.polyline([(cx - half, cy - depth * 0.5), (cx - half, cy + depth * 0.5), (cx + half, cy + depth * 0.5),
                      (cx + half, cy - depth * 0.5)], amp=0.3)
    return path(d, stroke=c("ink"), width=7)


def emoji(fn):
    def draw(svg, cx, cy, fw, fh):
        return fn(svg, cx, cy, fh * 0.84)

    return draw


def label(text, colour="ink"):
    """Content: a short word, such as the layout switch's."""

    def draw(svg, cx, cy, fw, fh):
        size = glyph_size("M", fh, 999) * 0.82
        width = BOLD.width(text, size)
        if width > fw - 30:
            size *= (fw - 30) / width
        return lettering(cx, cy + BOLD.cap(size) / 2, text, size, c(colour))

    return draw


def preview(seed, content):
    """The bubble that rises over a pressed key and shows its character large; its tail points at the key."""
    svg = Svg(PREVIEW_W, PREVIEW_H, seed)
    pen = svg.pen
    bx, by, bw, bh = 10, 7, PREVIEW_W - 24, 150
    cx = bx + bw / 2
    tail_h = PREVIEW_H - 9 - (by + bh)
    # One outline for bubble and tail: round the body clockwise, dipping into the tail at the bottom middle.
    r = 34
    samples = []
    edge = [(bx + r, by), (bx + bw - r, by)]
    for i in range(6):
        t = i / 5
        samples.append((edge[0][0] + (edge[1][0] - edge[0][0]) * t, by, 0, -1))
    for i in range(1, 6):
        a = -math.pi / 2 + math.pi / 2 * i / 6
        samples.append((bx + bw - r + r * math.cos(a), by + r + r * math.sin(a), math.cos(a), math.sin(a)))
    for i in range(5):
        samples.append((bx + bw, by + r + (bh - 2 * r) * i / 4, 1, 0))
    for i in range(1, 6):
        a = math.pi / 2 * i / 6
        samples.append((bx + bw - r + r * math.cos(a), by + bh - r + r * math.sin(a), math.cos(a), math.sin(a)))
    tail_half = 26
    for x in (bx + bw - r, cx + tail_half * 1.6, cx + tail_half):
        samples.append((x, by + bh, 0, 1))
    samples.append((cx + 4, by + bh + tail_h - 4, 0.7, 0.7))
    samples.append((cx, by + bh + tail_h, 0, 1))
    samples.append((cx - 4, by + bh + tail_h - 4, -0.7, 0.7))
    for x in (cx - tail_half, cx - tail_half * 1.6, bx + r):
        samples.append((x, by + bh, 0, 1))
    for i in range(1, 6):
        a = math.pi / 2 + math.pi / 2 * i / 6
        samples.append((bx + r + r * math.cos(a), by + bh - r + r * math.sin(a), math.cos(a), math.sin(a)))
    for i in range(5):
        samples.append((bx, by + bh - r - (bh - 2 * r) * i / 4, -1, 0))
    for i in range(1, 6):
        a = math.pi + math.pi / 2 * i / 6
        samples.append((bx + r + r * math.cos(a), by + r + r * math.sin(a), math.cos(a), math.sin(a)))
    shape = pen.closed(samples, amp=1.2)
    shape2 = pen.closed(samples, amp=1.2)
    svg.add(group([path(shape, fill=c("papershadow"))], transform="translate(6 5)", opacity=0.85),
            path(shape, fill=c("paperlight")),
            hatch_patch(svg, shape, bx + bw, by + bh, bw * 0.3, bh * 0.35, c("papershadow"), spacing=9, opacity=0.6),
            path(shape, stroke=c("ink"), width=INK),
            path(shape2, stroke=c("ink"), width=INK_FINE, opacity=0.3))
    # Drawn as on a key whose face is this much taller, so the character stands large in the bubble.
    svg.add(content(svg, cx, by + bh / 2 + 2, bw, bh * 1.12))
    return svg


def tray(w, h, seed):
    """The tray the keys sit in: a sheet of darker card with a raised rim, running off the bottom of the screen."""
    svg = Svg(w, h, seed)
    pen = svg.pen
    m = INK_CARD / 2 + 3
    body = pen.rrect(m, m, w - 2 * m, h + 60, 40, amp=2.0, step=30)
    rim_in = pen.rrect(m + 14, m + 14, w - 2 * m - 28, h + 60, 30, amp=1.6, step=30)
    svg.add(path(body, fill=c("paperdark")),
            group([path(rim_in, stroke=c("papershadow"), width=10, opacity=0.8)], clip=svg.clip(rim_in)),
            hatch_patch(svg, body, w - m, h, w * 0.16, h * 0.5, c("papershadow"), spacing=12, opacity=0.7),
            hatch_patch(svg, body, m, m, w * 0.1, h * 0.26, c("papershadow"), spacing=12, opacity=0.45),
            path(pen.rrect(m + 5, m + 4, w - 2 * m - 10, 16, 8, amp=0.8, step=30), fill=c("paperlight"),
                 opacity=0.35),
            path(rim_in, stroke=c("ink"), width=INK_FINE, opacity=0.45),
            path(body, stroke=c("ink"), width=INK_CARD),
            path(pen.rrect(m, m, w - 2 * m, h + 60, 40, amp=2.0, step=30), stroke=c("ink"), width=INK_FINE,
                 opacity=0.3))
    return svg


def plate(w, h, seed):
    """The sunken slot the layout switch stands in."""
    svg = Svg(w, h, seed)
    pen = svg.pen
    m = INK / 2 + 2
    slot = pen.rrect(m, m, w - 2 * m, h - 2 * m, KEY_RADIUS + 6, amp=1.2, step=16)
    svg.add(path(slot, fill=c("paperdark")),
            group([group([path(slot, stroke=c("papershadow"), width=22)], transform="translate(3 4)")],
                  clip=svg.clip(slot)),
            hatch(svg, slot, m, m, w - m, h - m, c("papershadow"), spacing=10, angle=-45, opacity=0.45),
            path(slot, stroke=c("ink"), width=INK))
    return svg
