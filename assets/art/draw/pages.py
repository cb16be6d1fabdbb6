"""The main menu's three pages and its rewarded-video button, the avatar-frame shop and the reward pop-up. Each
function returns an Svg; draw.py saves them into the "mainmenu", "shop" and "reward" atlases.

Where the game puts things on the pages (one page is 1380 x 700, its middle at the frame's middle):
- the weekly page: the week's 550 x 550 picture at the middle, the title in the top-left corner, the challenge
  text 290 below the middle from the left edge and the count or the completed badge at the same height on the
  right;
- the top guessers: the list of rows from 219 above the middle to the bottom, so the title keeps to the top, and
  the game letters the heart buttons' header at the top right, 1250 from the left edge;
- the statistics: the values in two columns, at 0.47 and 0.9 of the width, in rows 170 above the middle and then
  125 lower each; the labels stand left of them.
"""

import doodles as dd
import friends as fp
import icons as ic
from sketch import (BOLD, BUTTON_DEPTH, INK, INK_CARD, INK_FINE, PRESS_SHIFT, SEMI, WOBBLE, Svg, accent_look,
                    button, c, card_onto, fit_size, friends_icon, group, hatch_patch, headline, heart, lettering,
                    path, row_strip, star, tape_strip)

PAGE_W, PAGE_H = 1380, 700
PAGE_RADIUS = 44


def page_base(name, tape):
    svg = Svg(PAGE_W, PAGE_H, name)
    card_onto(svg, 0, 0, PAGE_W, PAGE_H, tape=tape, radius=PAGE_RADIUS)
    return svg


def title(svg, x, baseline, text, cap, max_width, anchor="middle"):
    """A page's headline, its width kept within max_width."""
    size = fit_size(BOLD, text, max_width, cap)
    svg.add(headline(x, baseline, text, size, rotate=-1, anchor=anchor))
    return BOLD.width(text, size)


def ruled(svg, x0, x1, y, colour="paperdark", width=3, opacity=0.9):
    return path(svg.pen.line(x0, y, x1, y + svg.pen.jitter(1.5), bow=0.6), stroke=c(colour), width=width,
                opacity=opacity)


# ----------------------------------------------------------------------------------------------------------------
# The weekly challenge.

PICTURE = 550


def weekly_base():
    """The middle page: the week's picture lies in the middle, held at its corners by pencilled photo mounts; the
    title takes the top-left corner and the texts the bottom, so the tape holds only the top-right corner."""
    svg = page_base("mainmenu/weeklychallengebase", ("tr",))
    pen = svg.pen
    x0, y0 = (PAGE_W - PICTURE) / 2, (PAGE_H - PICTURE) / 2
    x1, y1 = x0 + PICTURE, y0 + PICTURE
    # A shallow well the picture lies in, a little larger than it, so the page reads before any tile shows.
    well = pen.rrect(x0 - 10, y0 - 10, PICTURE + 20, PICTURE + 20, 10, amp=1.4, step=28)
    svg.add(path(well, fill=c("paperdark"), opacity=0.45),
            path(well, stroke=c("papershadow"), width=INK_FINE, opacity=0.8, extra='stroke-dasharray="16 10"'))
    arm = 46
    for cx, cy, sx, sy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x1, y1, -1, -1), (x0, y1, 1, -1)):
        ox, oy = cx - sx * 16, cy - sy * 16
        t, reach = 12, arm + 16
        mount = pen.polygon([(ox, oy), (ox + sx * reach, oy), (ox + sx * reach, oy + sy * t),
                             (ox + sx * t, oy + sy * t),
                             (ox + sx * t, oy + sy * reach), (ox, oy + sy * reach)], amp=0.5, step=12,
                            round_corners=3)
        svg.add(path(mount, fill=c("ink"), opacity=0.82),
                path(mount, stroke=c("ink"), width=3),
                path(pen.line(ox + sx * 6, oy + sy * 8, ox + sx * (arm - 2), oy + sy * 7), stroke=c("paperlight"),
                     width=2.5, opacity=0.35))
    # Faint doodles in the empty sides, clear of the title, the text line and the count.
    svg.add(group([dd.sparkle(svg, 200, 300, 16, "gold"), dd.sparkle(svg, 250, 390, 10, "pink"),
                   dd.sparkle(svg, 1160, 250, 14, "teal"), dd.sparkle(svg, 1110, 420, 10, "gold"),
                   dd.pencil(svg, 1080, 560, 150, -24)], opacity=0.55))
    return svg


WEEKLY_TITLE_W, WEEKLY_TITLE_H = 480, 90


# The title's middle stands 0.6 of its width right of the page's left edge, so its right part lies over the
# picture's top-left corner: the lettering keeps to the left of the frame, clear of the picture and its mounts.
WEEKLY_TITLE_ROOM = (PAGE_W - PICTURE) / 2 - 16 - 0.6 * WEEKLY_TITLE_W + WEEKLY_TITLE_W / 2 - 12


def weekly_title():
    """The title on two lines at the frame's left, as large as its height allows."""
    svg = Svg(WEEKLY_TITLE_W, WEEKLY_TITLE_H, "mainmenu/weeklychallengetxt")
    left, cap, gap = 12, 26, 14
    size = min(fit_size(BOLD, word, WEEKLY_TITLE_ROOM - left - 6, cap) for word in ("Weekly", "Challenge"))
    cap = BOLD.cap(size)
    # room for the ascenders above the first line and the descender and the shadow below the second
    top = (WEEKLY_TITLE_H - 2.5 * cap - gap - 5) / 2 + 0.15 * cap
    for i, word in enumerate(("Weekly", "Challenge")):
        svg.add(headline(left + 8 * (1 - i), top + cap + i * (cap + gap), word, size, rotate=-2, anchor="start"))
    width = BOLD.width("Weekly", size)
    svg.add(dd.sparkle(svg, left + 8 + width + 22, top + cap * 0.5, 10))
    return svg


COMPLETED_W, COMPLETED_H = 260, 90


def completed_badge():
    """A green rubber stamp pressed onto the page a little askew: a tick and the word."""
    svg = Svg(COMPLETED_W, COMPLETED_H, "mainmenu/challengecompleted")
    pen = svg.pen
    cx, cy = COMPLETED_W / 2, COMPLETED_H / 2 - 2
    w, h = COMPLETED_W - 40, COMPLETED_H - 30
    plate = pen.rrect(cx - w / 2, cy - h / 2, w, h, 18, amp=1.0, step=16)
    inner = pen.rrect(cx - w / 2 + 7, cy - h / 2 + 7, w - 14, h - 14, 12, amp=0.7, step=16)
    text = "Completed!"
    size = fit_size(BOLD, text, w - 76, h * 0.4)
    tw = BOLD.width(text, size)
    tx = cx + 18
    parts = [group([path(plate, fill=c("papershadow"))], transform="translate(3 4)", opacity=0.85),
             path(plate, fill=c("green")),
             hatch_patch(svg, plate, cx + w * 0.35, cy + h * 0.5, w * 0.3, h * 0.5, c("greendark"), spacing=8,
                         opacity=0.6),
             path(inner, stroke=c("paperlight"), width=2.5, opacity=0.7, extra='stroke-dasharray="10 6"'),
             path(plate, stroke=c("ink"), width=INK),
             ic.check_mark(svg, tx - tw / 2 - 24, cy + 1, 34, "gold"),
             lettering(tx, cy + BOLD.cap(size) / 2, text, size, c("paperlight"), c("ink"), size * 0.16)]
    svg.add(group(parts, transform=f"rotate(-4 {cx} {cy})"))
    return svg


def static_quill():
    """The quill resting beside the last tile drawn: its nib at the lower left, towards the tile."""
    svg = Svg(70, 70, "mainmenu/Quill")
    svg.add(dd.quill(svg, 9, 61, 72, -45))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# The top guessers.


def top_guessers_base():
    """The left page: its title in the top band, ruled off from the rows below it. The heart buttons' column is
    headed by the game at the top right, so the tape holds the left corners, left of the rows' ranks."""
    svg = page_base("mainmenu/topguessersbase", ("tl", "bl"))
    width = title(svg, 600, 104, "Top Guessers", 48, 560)
    svg.add(dd.crown(svg, 600 - width / 2 - 62, 72, 78),
            dd.sparkle(svg, 600 + width / 2 + 30, 52, 13),
            ruled(svg, 70, PAGE_W - 80, 128, "papershadow", INK_FINE * 1.4, 0.8),
            ruled(svg, 90, PAGE_W - 100, 135, "paperdark", 3, 0.9))
    return svg


# A row's base begins 250 right of the list's left edge, right of the rank, and holds the avatar near its left end
# and the heart button 1000 further right: it ends short of the list's right edge.
ROW_W, ROW_H = 1100, 100
ROW_END = 150  # the avatar's end, a shade darker


def top_guesser_row():
    """One top guesser: a strip of pale paper, its avatar end darker, like the friends panel's rows."""
    svg = Svg(ROW_W, ROW_H, "mainmenu/topguesserbase")
    pen = svg.pen

    def rule(m, bh):  # parts the avatar's end from the rest
        return path(pen.line(m + ROW_END, m + 8, m + ROW_END + 1, m + bh - 8, bow=0.5), stroke=c("papershadow"),
                    width=INK_FINE, opacity=0.8)
    return row_strip(svg, ROW_END, rule, 0.1)


# ----------------------------------------------------------------------------------------------------------------
# The statistics.

STAT_ROWS = [PAGE_H / 2 - 170 + 125 * i for i in range(4)]
STAT_COLUMNS = (0.47 * PAGE_W, 0.9 * PAGE_W)
LEFT_LABELS = ("Best Rank", "Fastest Guess", "Games Played", "Consecutive Games")
RIGHT_LABELS = ("Hearts Sent", "Hearts Received", "Correct Guesses", "Friends")
# Each label's room: its icon's middle, the label's left end and the furthest its right end may go, clear of the
# value (the fastest guess, such as "12s 345ms", stands 50 left of its column and is the widest).
LEFT_ROOM = (92, 128, STAT_COLUMNS[0] - 170)
RIGHT_ROOM = (778, 814, STAT_COLUMNS[1] - 90)
STAT_ICON = 46


def _star(svg, cx, cy, s):
    return star(svg, cx, cy, s * 0.5, rotate=-8)


def _stopwatch(svg, cx, cy, s):
    return ic.stopwatch(svg, cx - s / 2, cy - s / 2 - 2, s)


def _pencil(svg, cx, cy, s):
    return dd.pencil(svg, cx - s * 0.42, cy + s * 0.42, s * 1.2, -45)


def _bolt(svg, cx, cy, s):
    return ic.lightning(svg, cx, cy, s * 1.1, rotate=12)


def _heart_sent(svg, cx, cy, s):
    return fp.heart_send_glyph(svg, cx, cy, s * 0.5)


def _heart(svg, cx, cy, s):
    return heart(svg, cx, cy + 1, s * 0.95)


def _tick(svg, cx, cy, s):
    return ic.check_mark(svg, cx, cy, s * 0.9, "green")


def _friends(svg, cx, cy, s):
    return friends_icon(svg, cx - s / 2, cy - s / 2, s, False)


LEFT_ICONS = (_star, _stopwatch, _pencil, _bolt)
RIGHT_ICONS = (_heart_sent, _heart, _tick, _friends)


def stats_base():
    """The right page: "My Stats" over two columns of four labelled rows, each on its ruled line; the game
    writes the values right of the labels."""
    svg = page_base("mainmenu/mystatsbase", ("bl", "br"))
    width = title(svg, PAGE_W / 2 + 30, 100, "My Stats", 48, 500)
    svg.add(ic.bar_chart(svg, PAGE_W / 2 + 30 - width / 2 - 92, 36, 70, False),
            dd.sparkle(svg, PAGE_W / 2 + 30 + width / 2 + 30, 48, 13))
    # One size for all eight labels: the one the longest label allows.
    room = min(LEFT_ROOM[2] - LEFT_ROOM[1], RIGHT_ROOM[2] - RIGHT_ROOM[1])
    size = min(fit_size(SEMI, label, room, 30) for label in LEFT_LABELS + RIGHT_LABELS)
    cap = SEMI.cap(size)
    for (icon_x, text_x, _), labels, icons, column in ((LEFT_ROOM, LEFT_LABELS, LEFT_ICONS, STAT_COLUMNS[0]),
                                                      (RIGHT_ROOM, RIGHT_LABELS, RIGHT_ICONS, STAT_COLUMNS[1])):
        for y, label, icon in zip(STAT_ROWS, labels, icons):
            svg.add(ruled(svg, icon_x - 30, column + 80, y + 36),
                    icon(svg, icon_x, y, STAT_ICON),
                    lettering(text_x, y + cap / 2, label, size, c("inksoft"), weight=600, anchor="start"))
    # The rule between the two columns.
    middle = (STAT_COLUMNS[0] + 80 + RIGHT_ROOM[0] - 30) / 2
    svg.add(path(svg.pen.line(middle, STAT_ROWS[0] - 40, middle + 2, STAT_ROWS[-1] + 40, bow=1.0),
                 stroke=c("papershadow"), width=INK_FINE, opacity=0.8, extra='stroke-dasharray="12 9"'))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# Small pieces of the menu.


def page_dot():
    """The dot of a page under the carousel; the page shown has its dot at full size, the others at half."""
    svg = Svg(36, 36, "mainmenu/scrollerbig")
    pen = svg.pen
    disc = pen.circle(18, 17, 13, amp=0.5, step=6)
    svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(1.5 2)", opacity=0.85),
            path(disc, fill=c("orange")),
            hatch_patch(svg, disc, 25, 25, 10, 8, c("orangedark"), spacing=5, width=1.8, opacity=0.7),
            path(disc, stroke=c("ink"), width=4),
            path(pen.polyline([(10, 16), (12, 11), (16, 9)], amp=0.2), stroke=c("paperlight"), width=3, opacity=0.9))
    return svg


def second_crown():
    """A second crown, tipped as if just set down, with a heart for its middle gem."""
    svg = Svg(130, 110, "mainmenu/crown1")
    svg.add(group([dd.crown(svg, 65, 62, 100), heart(svg, 65, 84, 24)], transform="rotate(-10 65 62)"),
            dd.sparkle(svg, 26, 16, 9))
    return svg


def heart_sent():
    """The mark of a heart sent, at its size on screen: the friends panel's picture, which that panel shows
    larger than it is drawn."""
    return fp.rescaled(fp.heart_sent(), fp.HEART_SHOWN, fp.HEART_SHOWN)


REWARD_BTN_W, REWARD_BTN_H = 330, 130


def rewarded_video(pressed):
    """The rewarded-video button: a plain teal plate with a play mark at its left. The game writes on it ("Free
    Hearts", a heart and the amount, or "Next Reward" over the countdown), so its face carries no lettering."""
    svg = button("mainmenu/rewardedads", REWARD_BTN_W, REWARD_BTN_H, accent_look("teal"), pressed=pressed)
    pen = svg.pen
    m = INK / 2 + WOBBLE * 1.5 + 1
    fh = REWARD_BTN_H - 2 * m - BUTTON_DEPTH
    cx, cy, r = m + 34, m + fh / 2, 22
    disc = pen.circle(cx, cy, r, amp=0.5, step=8)
    tri = pen.polygon([(cx - r * 0.36, cy - r * 0.5), (cx + r * 0.56, cy), (cx - r * 0.36, cy + r * 0.5)], amp=0.3,
                      step=6, round_corners=2.5)
    mark = [path(disc, fill=c("paperlight"), opacity=0.9),
            path(disc, stroke=c("ink"), width=3.5),
            path(tri, fill=c("tealdark"), stroke=c("ink"), width=3),
            # the sprockets of a film strip above and below it
            path(" ".join(pen.rrect(cx - 20 + 15 * i, cy - r - 15, 8, 6, 2, amp=0.2, step=4) + " " +
                          pen.rrect(cx - 20 + 15 * i, cy + r + 9, 8, 6, 2, amp=0.2, step=4) for i in range(3)),
                 fill=c("tealdark"), stroke=c("ink"), width=2)]
    svg.add(group(mark, transform=f"translate(0 {PRESS_SHIFT})" if pressed else None))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# The avatar-frame shop: eight cells 320 apart, each base 30 above its cell's middle, the avatar on it 45 above
# the base's middle and the buttons 81 below it.

CELL_W, CELL_H = 290, 300
SHOP_BTN_W, SHOP_BTN_H = 170, 64


def cell_base():
    """A cell: a small card; tape at its top corners, clear of the avatar and of the button at its foot."""
    svg = Svg(CELL_W, CELL_H, "shop/framebase")
    card_onto(svg, 0, 0, CELL_W, CELL_H, tape=(), radius=28)
    m = INK_CARD / 2 + WOBBLE * 2 + 2
    bw, bh = CELL_W - 2 * m - 10, CELL_H - 2 * m - 12
    for corner in ("tl", "tr"):
        svg.add(tape_strip(svg, corner, m, m, bw, bh, k=0.72))
    return svg


def avatar_picture():
    """The avatar every cell shows its frame on: a smiling face on a round picture, its edge under the ring."""
    W = 130
    svg = Svg(W, W, "shop/profilepic")
    pen = svg.pen
    cx = cy = W / 2
    r = 57
    disc = pen.circle(cx, cy, r, amp=0.6, step=10)
    clip = svg.clip(disc)
    hx, hy, hr = cx, cy - 6, 27
    head = pen.circle(hx, hy, hr, amp=0.6, step=8)
    shoulders = pen.polygon([(cx - 48, cy + 64), (cx - 40, cy + 34), (cx, cy + 22), (cx + 40, cy + 34),
                             (cx + 48, cy + 64)], amp=0.6, round_corners=12)
    hair = pen.polyline([(hx - 24, hy - 10), (hx - 14, hy - 25), (hx + 2, hy - 28), (hx + 18, hy - 22),
                         (hx + 25, hy - 8)], amp=0.5)
    smile = pen.polyline([(hx - 10, hy + 9), (hx, hy + 14), (hx + 10, hy + 9)], amp=0.2)
    svg.add(path(disc, fill=c("teal")),
            group([path(pen.ellipse(cx - 8, cy - 34, 34, 14, amp=0.4), fill=c("paperlight"), opacity=0.25),
                   path(shoulders, fill=c("blue"), stroke=c("ink"), width=INK - 1),
                   hatch_patch(svg, shoulders, cx + 30, cy + 56, 26, 20, c("bluedark"), spacing=7, width=2,
                               opacity=0.7),
                   path(head, fill=c("paper"), stroke=c("ink"), width=INK - 1),
                   hatch_patch(svg, head, hx + 18, hy + 18, 16, 12, c("papershadow"), spacing=6, width=1.8,
                               opacity=0.8),
                   path(hair, stroke=c("ink"), width=6),
                   path(pen.circle(hx - 9, hy - 2, 3, amp=0.1, step=3) + " " + pen.circle(hx + 9, hy - 2, 3, amp=0.1,
                                                                                         step=3), fill=c("ink")),
                   path(pen.circle(hx - 15, hy + 8, 4.5, amp=0.2, step=3) + " " +
                        pen.circle(hx + 15, hy + 8, 4.5, amp=0.2, step=3), fill=c("pink"), opacity=0.6),
                   path(smile, stroke=c("ink"), width=3)], clip=clip),
            path(disc, stroke=c("ink"), width=INK))
    return svg


def price_slot(svg, pressed):
    """The pale slot on the buy button's right half where the game writes the price in red; the price stands at
    the frame's middle height, a little below the face's middle."""
    pen = svg.pen
    x0, w, h = SHOP_BTN_W / 2 + 4, 74, 28
    slot = pen.rrect(x0, SHOP_BTN_H / 2 - h / 2 - 1, w, h, h / 2, amp=0.5, step=10)
    inner = svg.clip(slot)
    return group([path(slot, fill=c("paperlight")),
                  group([group([path(slot, stroke=c("papershadow"), width=10, opacity=0.6)],
                               transform="translate(2 3)")], clip=inner),
                  path(slot, stroke=c("ink"), width=3)],
                 transform=f"translate(0 {PRESS_SHIFT})" if pressed else None)


def buy_button(pressed):
    """Buy: the word on the left half, the price slot on the right."""
    svg = button("shop/buy", SHOP_BTN_W, SHOP_BTN_H, accent_look("green"), pressed=pressed)
    m = INK / 2 + WOBBLE * 1.5 + 1
    fh = SHOP_BTN_H - 2 * m - BUTTON_DEPTH
    size = fit_size(BOLD, "BUY", SHOP_BTN_W / 2 - 30, fh * 0.4)
    dy = PRESS_SHIFT if pressed else 0
    svg.add(price_slot(svg, pressed),
            lettering(m + (SHOP_BTN_W / 2 + 4 - m) / 2 + 2, m + fh / 2 + BOLD.cap(size) / 2 + dy, "BUY", size,
                      c("paperlight"), c("ink"), size * 0.16))
    return svg


def shop_tick():
    """The mark of the frame in use: a green stamp with a pale tick, where the buttons stand."""
    W, H = 70, 64
    svg = Svg(W, H, "shop/acceptup")
    pen = svg.pen
    disc = pen.circle(34, 30, 26, amp=0.8, step=8)
    svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(3 4)", opacity=0.85),
            path(disc, fill=c("green")),
            hatch_patch(svg, disc, 48, 46, 18, 14, c("greendark"), spacing=6, width=2, opacity=0.7),
            path(pen.ellipse(31, 16, 14, 6, amp=0.3), fill=c("paperlight"), opacity=0.3),
            path(disc, stroke=c("ink"), width=INK),
            ic.check_mark(svg, 35, 32, 34, "paperlight"))
    return svg


def shop_heading(name, w, h, text, cap, deco):
    svg = Svg(w, h, name)
    size = fit_size(BOLD, text, w - 150, cap)
    width = BOLD.width(text, size)
    x = w / 2 + 20
    svg.add(headline(x, h / 2 + BOLD.cap(size) / 2 - 2, text, size, rotate=-1.5),
            deco(svg, x - width / 2 - 46, h / 2),
            dd.sparkle(svg, x + width / 2 + 18, h / 2 - 16, 11))
    return svg


def frames_title():
    def deco(svg, cx, cy):
        return group([ic.avatar_frame(svg, 0, 0, 16, ic.FRAME_STYLES[2])],
                     transform=f"translate({cx} {cy}) scale(1.15)")

    return shop_heading("shop/frametxt", 520, 100, "Avatar Frames", 48, deco)


def shop_title():
    return shop_heading("shop/shoptxt", 320, 100, "Shop", 48,
                        lambda svg, cx, cy: ic.shopping_bag(svg, cx - 30, cy - 34, 64))


def hearts_plate():
    """The heart balance's plate: a heart at its left end and a pale field for the count."""
    W, H = 220, 84
    svg = Svg(W, H, "shop/heartscount")
    pen = svg.pen
    plate = pen.rrect(30, 14, W - 40, H - 30, (H - 30) / 2, amp=1.0, step=14)
    svg.add(group([path(plate, fill=c("papershadow"))], transform="translate(4 5)", opacity=0.85),
            path(plate, fill=c("paperlight")),
            hatch_patch(svg, plate, W - 30, H - 16, 50, 20, c("papershadow"), spacing=8, opacity=0.6),
            path(plate, stroke=c("ink"), width=INK),
            heart(svg, 40, 40, 66))
    return svg


def never_ask_again():
    W, H = 440, 70
    svg = Svg(W, H, "shop/neveraskagain")
    text = "NEVER ASK AGAIN"
    size = fit_size(BOLD, text, 400, 26)
    width = BOLD.width(text, size)
    svg.add(lettering(W / 2, 44, text, size, c("inksoft")),
            path(svg.pen.polyline([(W / 2 - width / 2, 58), (W / 2, 61), (W / 2 + width / 2, 57)], amp=0.8),
                 stroke=c("inksoft"), width=3, opacity=0.7))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# The reward pop-up.


def congrats():
    """Lettered over the darkened screen: a gold headline in a pale halo, confetti round it."""
    W, H = 640, 170
    svg = Svg(W, H, "reward/congrats")
    pen = svg.pen
    text = "Congrats!"
    size = fit_size(BOLD, text, 480, 74)
    svg.add(headline(W / 2, H / 2 + BOLD.cap(size) / 2, text, size, fill=c("gold"), halo=True, rotate=-3))
    confetti = []
    for i, (x, y, a) in enumerate(((40, 40, 20), (70, 130, -30), (590, 36, -15), (610, 120, 35), (24, 92, 60),
                                   (624, 78, -50))):
        colour = ("red", "teal", "blue", "pink", "green", "orange")[i]
        piece = pen.rrect(x - 9, y - 4, 18, 8, 2, amp=0.3, step=5)
        confetti.append(group([path(piece, fill=c(colour), stroke=c("ink"), width=2.5)],
                              transform=f"rotate({a} {x} {y})"))
    svg.add(*confetti, dd.sparkle(svg, 110, 26, 14, "paperlight"), dd.sparkle(svg, 540, 150, 12, "paperlight"))
    return svg


def reward_heart():
    """The big heart of the pop-up; the game places its texts by this frame's size."""
    W, H = 300, 280
    svg = Svg(W, H, "reward/rewardheart")
    svg.add(heart(svg, W / 2, H / 2 + 4, 270),
            dd.sparkle(svg, 252, 42, 16, "paperlight"), dd.sparkle(svg, 40, 222, 11, "gold"))
    return svg
