"""The friends panel's pictures: the tab at the round's right edge with its label and buttons, the search header,
the friend and request rows, the private chat's window and pieces, the outside message bubble and the marks of the
rows. Each function returns an Svg; draw.py saves them into the "ingame" atlas.

Where the pieces stand, measured from the tab's left edge and the view's top:
- the tab is the view's height tall and 715 wide; only its left 50 show while the panel is closed;
- the search header's left edge is at x 20 and its middle at y 95; its field's text stands at y 50, the close
  button's left edge 567 right of the header's and its middle at y 55, the invite button's middle at y 135;
- the rows stand 150 apart from y 270, each 130 tall, so the first one's top is at y 205.
"""

import math

import doodles as dd
import icons as ic
from sketch import (BOLD, BUTTON_DEPTH, INK, INK_CARD, INK_FINE, PAPER_LOOK, PRESS_SHIFT, WOBBLE, Svg, accent_look, c,
                    fit_size, group, hatch, hatch_patch, headline, heart, path, round_button, row_strip)


def rescaled(svg, w, h):
    """The same picture as a w x h frame, every width, wobble and offset scaled with it: for a frame the game shows
    at another scale (drawn at the size it appears, then scaled the other way) or stretches."""
    out = Svg(w, h, "")
    out.defs = svg.defs
    out.body = [group(svg.body, transform=f"scale({w / svg.w:.5g} {h / svg.h:.5g})")]
    return out


def sunken_field(svg, x, y, w, h, r=None):
    """A field pressed into the paper that a typed text shows in: pale paper, a shadow along its top and left inner
    edge where the light does not reach."""
    pen = svg.pen
    r = h * 0.3 if r is None else r
    field = pen.rrect(x, y, w, h, r, amp=1.2, step=24)
    inner = svg.clip(field)
    return [path(field, fill=c("paperlight")),
            group([group([path(field, stroke=c("papershadow"), width=22, opacity=0.55)], transform="translate(5 6)")],
                  clip=inner),
            group([path(field, stroke=c("paperdark"), width=10)], clip=inner),
            path(field, stroke=c("ink"), width=INK),
            path(pen.rrect(x, y, w, h, r, amp=1.2, step=24), stroke=c("ink"), width=INK_FINE, opacity=0.3)]


def grain(svg, x0, y0, x1, y1, count, colour="paperdark", opacity=0.6):
    """Paper grain: long faint pencil strokes."""
    pen = svg.pen
    strokes = []
    for _ in range(count):
        x, y = pen.rng.uniform(x0 - 100, x1), pen.rng.uniform(y0, y1)
        length = pen.rng.uniform(100, 320)
        strokes.append(pen.line(x, y, x + length, y + pen.jitter(10)))
    return path(" ".join(strokes), stroke=c(colour), width=3, opacity=opacity)


# ----------------------------------------------------------------------------------------------------------------
# The tab and its label.

TAB_W, TAB_H = 715, 1080
STRIP = 50  # what shows of the tab while the panel is closed


def friends_tab():
    """The panel: a notebook page standing at the round's right edge. It runs on past the frame's top, right and
    bottom, so only its left edge is drawn; the strip that shows while the panel is closed is its darker margin,
    ruled off by a stitched line, and the notebook's pink margin line stands just inside."""
    svg = Svg(TAB_W, TAB_H, "ingame/friendstab")
    pen = svg.pen
    x0 = INK_CARD / 2 + WOBBLE * 2 + 1

    def sheet():
        return pen.rrect(x0, -80, TAB_W + 120, TAB_H + 160, 40, amp=2.0, step=26)

    body = sheet()
    clip = svg.clip(body)
    rules = " ".join(pen.line(STRIP + 24, y, TAB_W, y + pen.jitter(2), bow=0.5) for y in range(210, TAB_H, 60))
    margin = pen.line(STRIP + 22, 0, STRIP + 23, TAB_H, bow=1.0) + " " + pen.line(STRIP + 28, 0, STRIP + 28, TAB_H,
                                                                                   bow=1.2)
    svg.add(path(body, fill=c("paper")),
            group([grain(svg, 0, 0, TAB_W, TAB_H, 46, opacity=0.55),
                   path(rules, stroke=c("paperdark"), width=3, opacity=0.85),
                   path(f"M0 0H{STRIP}V{TAB_H}H0Z", fill=c("paperdark"), opacity=0.55),
                   path(body, stroke=c("paperdark"), width=34),
                   hatch_patch(svg, None, 0, 0, 70, 150, c("papershadow"), spacing=11, opacity=0.5),
                   hatch_patch(svg, None, TAB_W, TAB_H, 260, 200, c("papershadow"), spacing=12, opacity=0.6)],
                  clip=clip),
            path(pen.line(x0 + 17, 0, x0 + 17, TAB_H, bow=1.0), stroke=c("papershadow"), width=INK_FINE, opacity=0.5),
            path(pen.line(STRIP - 1, 0, STRIP - 1, TAB_H, bow=0.6), stroke=c("papershadow"), width=INK_FINE,
                 opacity=0.9, extra='stroke-dasharray="14 9"'),
            group([path(margin, stroke=c("pink"), width=3)], opacity=0.5),
            path(body, stroke=c("ink"), width=INK_CARD),
            path(sheet(), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    return svg


LABEL_W, LABEL_H = 30, 330


def friends_chat_label():
    """The strip's label, lettered across the strip from top to bottom under a chat bubble: the strip is 30 wide
    right of where the label stands, so the capitals are as tall as that allows."""
    svg = Svg(LABEL_W, LABEL_H, "ingame/friendschattxt")
    text = "FRIENDS & CHAT"
    top = 34
    size = fit_size(BOLD, text, LABEL_H - top - 8, 18)
    cap = BOLD.cap(size)
    # Turned a quarter clockwise, the capitals' tops point right: the baseline stands left of the strip's middle.
    baseline = LABEL_W / 2 - cap / 2 - 1
    length = BOLD.width(text, size)
    middle = top + (LABEL_H - top) / 2
    svg.add(ic.bubble(svg, 1, middle - length / 2 - 34, 28),
            headline(baseline, middle, text, size, rotate=90))
    return svg


TAB_BUTTON_W, TAB_BUTTON_H = 85, 150
TAB_BUTTON_SHOWN = 65  # the rest lies under the panel's tab


def tab_button(opens, pressed):
    """The pull tab beside the panel: a blue tab standing out of the panel's left edge, its right end tucked under
    the panel, with a chat bubble and the way the panel goes (left to open, right to close)."""
    name = "ingame/friendsbuttonopen" if opens else "ingame/friendsbuttonclose"
    svg = Svg(TAB_BUTTON_W, TAB_BUTTON_H, name)
    pen = svg.pen
    look = accent_look("blue")
    m = INK / 2 + WOBBLE * 1.5 + 1
    fw, fh = TAB_BUTTON_W + 40 - m, TAB_BUTTON_H - 2 * m - BUTTON_DEPTH
    r = 30
    face = pen.rrect(m, m, fw, fh, r)
    face2 = pen.rrect(m, m, fw, fh, r)
    if not pressed:
        svg.add(group([path(face, fill=look.side, stroke=c("ink"), width=INK)],
                      transform=f"translate(0 {BUTTON_DEPTH})"))
    body = [path(face, fill=look.face)]
    if pressed:
        body.append(path(face, fill=look.side, opacity=0.3))
    hl = pen.rrect(m + 10, m + 8, fw - 20, fh * 0.3, r * 0.7, amp=1.0)
    body.append(path(hl, fill=c("paperlight"), opacity=0.16 if pressed else 0.28))
    body.append(path(pen.polyline([(m + 12, m + 30), (m + 16, m + 20), (m + 26, m + 13)], amp=0.5),
                     stroke=c("paperlight"), width=6, opacity=0.45 if pressed else 0.85))
    body.append(hatch(svg, face, m, m + fh * 0.62, m + fw, m + fh, look.hatch, spacing=12, opacity=0.45))
    if pressed:
        body.append(group([path(face, stroke=c("ink"), width=18, opacity=0.14)], clip=svg.clip(face)))
    body.append(path(face, stroke=c("ink"), width=INK))
    body.append(path(face2, stroke=c("ink"), width=INK_FINE, opacity=0.3))
    cx = m + (TAB_BUTTON_SHOWN - m) / 2 + 2
    body.append(ic.bubble(svg, cx - 22, m + 22, 44))
    k = 11 if opens else -11
    cy = m + fh * 0.68
    arrow = pen.polyline([(cx + k * 0.7, cy - 16), (cx - k * 0.7, cy), (cx + k * 0.7, cy + 16)], amp=0.3)
    body += [path(arrow, stroke=c("ink"), width=13), path(arrow, stroke=c("paperlight"), width=6)]
    svg.add(group(body, transform=f"translate(0 {PRESS_SHIFT})" if pressed else None))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# The search header.

SEARCH_W, SEARCH_H = 675, 210
SEARCH_ABOVE = 10  # the header's middle is 95 down the panel: it reaches this far above the view's top
FIELD_X, FIELD_Y, FIELD_W, FIELD_H = 14, 22, 628, 74  # its text line is 50 down the panel


def magnifier(svg, cx, cy, s):
    pen = svg.pen
    r = s * 0.3
    lx, ly = cx - s * 0.1, cy - s * 0.1
    lens = pen.circle(lx, ly, r, amp=0.5, step=8)
    a = math.radians(45)
    handle = pen.line(lx + r * 1.1 * math.cos(a), ly + r * 1.1 * math.sin(a), lx + (r + s * 0.36) * math.cos(a),
                      ly + (r + s * 0.36) * math.sin(a), bow=0)
    glint = pen.polyline([(lx - r * 0.6, ly + r * 0.05), (lx - r * 0.5, ly - r * 0.4), (lx - r * 0.15, ly - r * 0.6)],
                         amp=0.2)
    return group([path(handle, stroke=c("ink"), width=s * 0.24), path(handle, stroke=c("orange"), width=s * 0.12),
                  path(lens, fill=c("blue"), opacity=0.22),
                  path(glint, stroke=c("paperlight"), width=s * 0.07),
                  path(lens, stroke=c("ink"), width=s * 0.1)])


def search_header():
    """The panel's header: a sheet hanging from the view's top over the rows, with the search field in its upper
    half (the magnifier at its left, the close button's room at its right) and room for the invite button below.
    The rows scroll away under it."""
    svg = Svg(SEARCH_W, SEARCH_H, "ingame/searchtab")
    pen = svg.pen
    m = INK_CARD / 2 + WOBBLE * 2 + 2
    sx, sy = 10, 12
    bw, bh = SEARCH_W - 2 * m - sx, SEARCH_H + 60 - m - sy
    body = pen.rrect(m, -60, bw, bh, 32, amp=2.0, step=26)
    clip = svg.clip(body)
    svg.add(group([path(body, fill=c("papershadow"))], transform=f"translate({sx} {sy})", opacity=0.85),
            path(body, fill=c("paper")),
            group([path(body, stroke=c("paperdark"), width=34),
                   hatch_patch(svg, None, m + bw, SEARCH_H - sy - m, 150, 50, c("papershadow"), spacing=11,
                               opacity=0.65),
                   hatch_patch(svg, None, m, SEARCH_H - sy - m, 60, 40, c("papershadow"), spacing=11, opacity=0.45)],
                  clip=clip),
            path(pen.rrect(m + 17, -60, bw - 34, bh - 17, 20, amp=1.5, step=26), stroke=c("papershadow"),
                 width=INK_FINE, opacity=0.5),
            path(body, stroke=c("ink"), width=INK_CARD),
            path(pen.rrect(m, -60, bw, bh, 32, amp=2.0, step=26), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    svg.add(*sunken_field(svg, FIELD_X, FIELD_Y, FIELD_W, FIELD_H, FIELD_H * 0.42))
    svg.add(magnifier(svg, FIELD_X + 50, FIELD_Y + FIELD_H / 2 + 1, 62))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# Rows.

ROW_W, ROW_H = 640, 130
ROW_END = 150  # the left end where the avatar and its frame lie


def friend_tab():
    """A friend's row: a strip of pale paper, its avatar end a shade darker and a faint rule under the name."""
    svg = Svg(ROW_W, ROW_H, "ingame/Playertab")
    pen = svg.pen

    def rule(m, bh):  # under the name
        return path(pen.line(ROW_END + 26, 92, ROW_END + 330, 93, bow=0.6), stroke=c("paperdark"), width=3)
    return row_strip(svg, ROW_END, rule, 0.14)


# The avatar of a request row lies under the row's base and shows through a hole in it; a search result's avatar
# lies over the same place. Both stand 20 right of the base's left edge, centred on its middle.
AVATAR_HOLE_X, AVATAR_HOLE_R = 20 + 53, 47


def request_base():
    """A waiting request, and a search result: a gold-framed strip with a paper end for the avatar and a dark
    board on which the game letters the caption and the name in yellow; its buttons stand at the board's right."""
    svg = Svg(ROW_W, ROW_H, "ingame/friendrequest")
    pen = svg.pen
    m = INK_CARD / 2 + 3
    bw, bh = ROW_W - 2 * m - 6, ROW_H - 2 * m - 7
    body = pen.rrect(m, m, bw, bh, bh * 0.3, amp=1.6, step=26)
    end = pen.rrect(m, m, ROW_END - 8, bh, bh * 0.3, amp=1.0, step=20)
    bx, by = m + ROW_END - 2, m + 10
    board = pen.rrect(bx, by, m + bw - 11 - bx, bh - 20, 22, amp=1.0, step=26)
    clip = svg.clip(body)
    smudges = " ".join(pen.line(x, by + 20 + pen.jitter(8), x + pen.rng.uniform(30, 70), by + 20 + pen.jitter(8))
                       for x in (bx + 40, bx + 200, bx + 360))
    hole = pen.circle(AVATAR_HOLE_X, ROW_H / 2 - 2, AVATAR_HOLE_R, amp=0.5, step=10)
    parts = [group([path(body, fill=c("papershadow"))], transform="translate(6 7)", opacity=0.85),
             path(body, fill=c("gold")),
             hatch(svg, body, m, m + bh * 0.6, m + bw, m + bh, c("golddark"), spacing=11, opacity=0.5),
             group([path(end, fill=c("paperlight"))], clip=clip),
             hatch_patch(svg, end, m + ROW_END - 20, m + bh, 50, 40, c("papershadow"), spacing=9, opacity=0.55),
             path(end, stroke=c("ink"), width=3, opacity=0.6),
             path(board, fill=c("ink")),
             path(board, fill=c("inksoft"), opacity=0.2),
             path(smudges, stroke=c("paperlight"), width=3, opacity=0.07),
             path(board, stroke=c("ink"), width=3),
             path(pen.polyline([(bx + 20, by + 5), (bx + 60, by + 3), (bx + 130, by + 4)], amp=0.4),
                  stroke=c("paperlight"), width=3, opacity=0.25),
             path(body, stroke=c("ink"), width=INK),
             path(pen.rrect(m, m, bw, bh, bh * 0.3, amp=1.6, step=26), stroke=c("ink"), width=INK_FINE, opacity=0.3)]
    outside_hole = f"M-10 -10H{ROW_W + 10}V{ROW_H + 10}H-10Z " + hole
    svg.add(group(parts, clip=ic.evenodd_clip(svg, outside_hole)),
            path(hole, stroke=c("ink"), width=INK - 1))
    return svg


def pending_dark():
    """Shown for a result who is a friend, or once a request to him is sent: an hourglass on a dark tag, so it
    reads on the dark board of the result's row."""
    W, H = 104, 96
    svg = Svg(W, H, "ingame/pendingdark")
    pen = svg.pen
    tag = pen.rrect(6, 6, W - 16, H - 16, 22, amp=1.0, step=14)
    svg.add(group([path(tag, fill=c("ink"))], transform="translate(4 5)", opacity=0.5),
            path(tag, fill=c("inksoft")),
            hatch_patch(svg, tag, W - 24, H - 20, 40, 30, c("ink"), spacing=8, opacity=0.6),
            path(tag, stroke=c("paperdark"), width=INK - 1, opacity=0.9, extra='stroke-dasharray="12 7"'),
            ic.hourglass(svg, 22, 12, 58))
    return svg


def heart_send_glyph(svg, cx, cy, r):
    """A heart with a small arrow flying off it to the upper right: a heart on its way."""
    pen = svg.pen
    hx, hy = cx - r * 0.12, cy + r * 0.08
    arrow = pen.polyline([(cx + r * 0.12, cy - r * 0.16), (cx + r * 0.36, cy - r * 0.42), (cx + r * 0.6, cy - r * 0.6)],
                         amp=0.3)
    tip = (cx + r * 0.7, cy - r * 0.7)
    head = pen.polygon([tip, (cx + r * 0.34, cy - r * 0.62), (cx + r * 0.62, cy - r * 0.34)], amp=0.3, step=6,
                       round_corners=2)
    return group([heart(svg, hx, hy, r * 1.15),
                  path(arrow, stroke=c("ink"), width=r * 0.24),
                  path(head, fill=c("gold"), stroke=c("ink"), width=3.5),
                  path(arrow, stroke=c("gold"), width=r * 0.1)])


HEART_SHOWN = 100  # the heart button's size on screen; the game shows it at 1.35
HEART_FRAME = 74


def heart_send(pressed):
    svg = round_button("ingame/heartsend", HEART_SHOWN, PAPER_LOOK, heart_send_glyph, pressed=pressed)
    return rescaled(svg, HEART_FRAME, HEART_FRAME)


def heart_sent():
    """The mark of a heart sent: the heart stamped on a paper disc, a green tick over its corner."""
    svg = Svg(HEART_SHOWN, HEART_SHOWN, "ingame/Heartsentchat")
    pen = svg.pen
    disc = pen.circle(49, 48, 40, amp=1.0, step=12)
    svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(3 4)", opacity=0.7),
            path(disc, fill=c("paperlight")),
            hatch_patch(svg, disc, 70, 72, 30, 22, c("papershadow"), spacing=8, opacity=0.6),
            path(disc, stroke=c("ink"), width=INK, opacity=0.9, extra='stroke-dasharray="13 8"'),
            heart(svg, 46, 50, 50),
            ic.check_mark(svg, 70, 70, 34, "green"))
    return rescaled(svg, HEART_FRAME, HEART_FRAME)


MENU_SHOWN_W, MENU_SHOWN_H = 48, 84  # the menu button's size on screen; the game shows it at 1.2


def menu_dots():
    """The chat's menu button: three dots on a slim paper pill."""
    svg = Svg(MENU_SHOWN_W, MENU_SHOWN_H, "ingame/menubutton")
    pen = svg.pen
    pill = pen.rrect(6, 5, 34, 70, 17, amp=0.8, step=12)
    dots = " ".join(pen.circle(23, y, 6.5, amp=0.3, step=4) for y in (22, 40, 58))
    svg.add(group([path(pill, fill=c("papershadow"))], transform="translate(3 4)", opacity=0.85),
            path(pill, fill=c("paperlight")),
            hatch_patch(svg, pill, 36, 70, 14, 20, c("papershadow"), spacing=7, opacity=0.6),
            path(pill, stroke=c("ink"), width=INK - 1),
            path(dots, fill=c("ink")))
    return rescaled(svg, round(MENU_SHOWN_W / 1.2), round(MENU_SHOWN_H / 1.2))


# ----------------------------------------------------------------------------------------------------------------
# The private chat.

CHAT_W, CHAT_H = 640, 714
CHAT_SHOWN_H = 614  # the game shows the window 100 less tall than its frame: it is drawn squashed by as much
TRAY_TOP = 462      # below the message view: the typing tray


def chat_window():
    """The chat's window under the friend's row: a sheet whose top lies under the row, ruled where the messages
    go, with a tray at its foot for the typing box and the send button."""
    svg = Svg(CHAT_W, CHAT_SHOWN_H, "ingame/chatwindow")
    pen = svg.pen
    m = INK_CARD / 2 + WOBBLE * 2 + 2
    sx, sy = 8, 10
    bw, bh = CHAT_W - 2 * m - sx, CHAT_SHOWN_H - 2 * m - sy
    body = pen.rrect(m, m, bw, bh, 30, amp=2.0, step=26)
    clip = svg.clip(body)
    rules = " ".join(pen.line(m + 24, y, m + bw - 24, y + pen.jitter(2), bow=0.5) for y in range(112, TRAY_TOP - 10, 46))
    tray_edge = pen.line(m, TRAY_TOP, m + bw, TRAY_TOP + pen.jitter(2), bow=0.8)
    svg.add(group([path(body, fill=c("papershadow"))], transform=f"translate({sx} {sy})", opacity=0.85),
            path(body, fill=c("paper")),
            group([path(rules, stroke=c("paperdark"), width=3, opacity=0.9),
                   path(f"M0 {TRAY_TOP}H{CHAT_W}V{CHAT_SHOWN_H}H0Z", fill=c("paperdark"), opacity=0.6),
                   hatch(svg, body, 0, TRAY_TOP + 4, CHAT_W, CHAT_SHOWN_H, c("papershadow"), spacing=13, opacity=0.35),
                   path(body, stroke=c("paperdark"), width=34),
                   hatch_patch(svg, None, m + bw, m + bh, 170, 60, c("papershadow"), spacing=11, opacity=0.6)],
                  clip=clip),
            path(tray_edge, stroke=c("ink"), width=INK_FINE * 1.4, opacity=0.7),
            path(pen.rrect(m + 17, m + 17, bw - 34, bh - 34, 18, amp=1.5, step=26), stroke=c("papershadow"),
                 width=INK_FINE, opacity=0.5),
            path(body, stroke=c("ink"), width=INK_CARD),
            path(pen.rrect(m, m, bw, bh, 30, amp=2.0, step=26), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    return rescaled(svg, CHAT_W, CHAT_H)


CHATBOX_W, CHATBOX_H = 450, 80


def chat_box():
    svg = Svg(CHATBOX_W, CHATBOX_H, "ingame/chatbox")
    m = INK / 2 + 3
    svg.add(*sunken_field(svg, m, m, CHATBOX_W - 2 * m - 4, CHATBOX_H - 2 * m - 4))
    return svg


def send_arrow(svg, cx, cy, r):
    pen = svg.pen
    k = r * 0.55
    x = cx + k * 0.08
    d = pen.polygon([(x - k * 0.9, cy - k * 0.3), (x, cy - k * 0.3), (x, cy - k * 0.78), (x + k * 0.88, cy),
                     (x, cy + k * 0.78), (x, cy + k * 0.3), (x - k * 0.9, cy + k * 0.3)], amp=0.4, step=8,
                    round_corners=3)
    return group([path(d, fill=c("ink"), stroke=c("ink"), width=r * 0.2), path(d, fill=c("paperlight"))])


def chat_pointer(left):
    """A bubble's pointer, drawn on the bubble at the end it points from: a small arrowhead."""
    W, H = 26, 30
    svg = Svg(W, H, "ingame/chatpointerleft" if left else "ingame/chatpointerright")
    pts = [(3, 15), (23, 3), (22, 27)] if left else [(23, 15), (3, 3), (4, 27)]
    d = svg.pen.polygon(pts, amp=0.4, step=6, round_corners=3)
    svg.add(path(d, fill=c("paperlight"), stroke=c("ink"), width=3))
    return svg


def outside_bubble():
    """The bubble beside the closed panel that shows the start of a message in white. The game stretches it to the
    message's length, from about half to a little over its drawn width, so its ends stay plain: round ends and a
    short tail toward the panel."""
    W, H = 200, 90
    svg = Svg(W, H, "ingame/chatbubble")
    pen = svg.pen
    body = pen.rrect(6, 9, 170, 62, 28, amp=1.0, step=14)
    tail = pen.polygon([(158, 30), (194, 46), (158, 60)], amp=0.4, step=8, round_corners=3)
    svg.add(group([path(body, fill=c("papershadow")), path(tail, fill=c("papershadow"))], transform="translate(3 6)",
                  opacity=0.85),
            path(tail, fill=c("blue"), stroke=c("ink"), width=INK),
            path(body, fill=c("blue")),
            hatch(svg, body, 6, 48, 176, 71, c("bluedark"), spacing=10, opacity=0.5),
            path(pen.rrect(20, 14, 130, 16, 8, amp=0.6), fill=c("paperlight"), opacity=0.22),
            path(body, stroke=c("ink"), width=INK),
            path(tail, fill=c("blue")),
            path(pen.polyline([(18, 36), (22, 26), (34, 20)], amp=0.3), stroke=c("paperlight"), width=5, opacity=0.8))
    return svg


def bubble_picture_frame():
    """The ring round the sender's picture beside an outside bubble, blue like the bubble."""
    svg = Svg(126, 126, "ingame/chatbubblepic")
    svg.add(ic.avatar_frame(svg, 62, 61, 49, ("blue", None)))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# The guest's card.


def perks_title(name, w, h, text, cap, fill):
    """Headline lettering with a twinkle at each end."""
    svg = Svg(w, h, name)
    spark = cap * 0.32
    size = fit_size(BOLD, text, w - 4 * spark - 40, cap)
    width = BOLD.width(text, size)
    base = h / 2 + BOLD.cap(size) / 2 - 2
    svg.add(headline(w / 2, base, text, size, fill=c(fill), rotate=-1.5),
            dd.sparkle(svg, w / 2 - width / 2 - spark - 8, h / 2 - 6, spark),
            dd.sparkle(svg, w / 2 + width / 2 + spark + 6, h / 2 + 4, spark * 0.8))
    return svg


PERK_FRAME = 260  # the card shows its icons at half size; its height is 2.7 times this frame's
PERK_ICON = 100   # the icon's size on screen


def perk_icon(name, icon):
    svg = Svg(PERK_FRAME // 2, PERK_FRAME // 2, f"ingame/{name}")
    inset = (PERK_FRAME // 2 - PERK_ICON) / 2
    svg.add(icon(svg, inset, inset, PERK_ICON, False))
    return rescaled(svg, PERK_FRAME, PERK_FRAME)


def tick_glyph(svg, cx, cy, r):
    return ic.check_mark(svg, cx, cy + r * 0.04, r * 1.15, "paperlight")

