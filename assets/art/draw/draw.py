"""Draws the first set of sketchbook frames into assets/art: python3 assets/art/draw/draw.py [name-filter]

Each function below writes the pictures of one atlas or file. Run it again after changing a recipe in sketch.py;
a frame touched up by hand afterwards should lose its line here, so that a rerun never overwrites the hand work.
"""

import math
import sys

sys.dont_write_bytecode = True  # keep the art folder free of caches

import doodles as dd  # noqa: E402
import friends as fp  # noqa: E402
import icons as ic  # noqa: E402
import keys as kb  # noqa: E402
import pages as pg  # noqa: E402
from sketch import (ACCENTS, ART, BOLD, BUTTON_DEPTH, INK, INK_CARD, INK_FINE, PAPER_LOOK, SEMI,  # noqa: E402
                    WOBBLE, Svg, accent_look, button, button_face, c, card, card_onto, fit_size, friends_icon,
                    group, hatch, hatch_patch, headline, heart, lettering, n, palette, path, reconnect_icon,
                    round_button, star, tokens_in, x_glyph)

written = []
COLOURS = palette()


def save(rel, svg):
    text = svg.text()
    unknown = tokens_in(text) - set(COLOURS)
    if unknown:
        raise SystemExit(f"{rel}: colours missing from palette.json: {sorted(unknown)}")
    target = ART / rel
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text)
    written.append(rel)


def use(atlas, frame, shared):
    """A frame that reuses a picture from shared/."""
    target = ART / "atlases" / atlas / f"{frame}.use"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(shared + "\n")
    written.append(str(target.relative_to(ART)))


def pair(atlas, stem, w, h, look, label, **kw):
    for state in ("up", "down"):
        save(f"atlases/{atlas}/{stem}{state}.svg",
             button(f"{atlas}/{stem}", w, h, look, label, pressed=state == "down", **kw))


def star_icon(svg, x, y, size, pressed):
    return star(svg, x + size / 2, y + size / 2 + size * 0.03, size * 0.5, rotate=-8)


# ----------------------------------------------------------------------------------------------------------------
# Dialog atlases.


# The close, okay, yes and no buttons of the dialogs: one picture each in shared/, used by every dialog atlas.
DIALOG_BUTTONS = ("closeup", "closedown", "okayup", "okaydown", "yesup", "yesdown", "noup", "nodown")


def dialog_buttons():
    for state in ("up", "down"):
        pressed = state == "down"
        save(f"shared/dialog/close{state}.svg",
             round_button("unfriend/close", 150, accent_look("red"), x_glyph, pressed=pressed))
        save(f"shared/dialog/okay{state}.svg",
             button("unfriend/okay", 360, 130, accent_look("green"), "OKAY", pressed=pressed))
        save(f"shared/dialog/yes{state}.svg",
             button("unfriend/yes", 300, 130, accent_look("green"), "YES", pressed=pressed))
        save(f"shared/dialog/no{state}.svg",
             button("unfriend/no", 300, 130, accent_look("red"), "NO", pressed=pressed))


def unfriend():
    save("atlases/unfriend/rewardbase.svg", card("unfriend/rewardbase", 760, 500))
    for frame in DIALOG_BUTTONS:
        use("unfriend", frame, f"shared/dialog/{frame}.svg")
    pair("unfriend", "confirm", 360, 130, accent_look("green"), "CONFIRM")
    pair("unfriend", "update", 360, 130, accent_look("blue"), "UPDATE")
    # The social-link dialog letters nothing of its own: its one button says what it is for. Its frames keep the
    # names the dialog looks up: connectfbup and connectdown.
    for frame, pressed in (("connectfbup", False), ("connectdown", True)):
        save(f"atlases/unfriend/{frame}.svg",
             button("unfriend/connect", 620, 170, accent_look("blue"), ("CONNECT", "TO USE YOUR PICTURE"),
                    icon=ic.portrait, pressed=pressed))


def reconnect():
    for state in ("up", "down"):
        save(f"files/reconnect{state}.svg",
             button("files/reconnect", 420, 150, accent_look("blue"), "RECONNECT", icon=reconnect_icon,
                    pressed=state == "down"))


def rate():
    save("atlases/rate/rewardbase.svg", card("rate/rewardbase", 900, 760, tape=("tl", "tr"), radius=40))

    svg = Svg(700, 120, "rate/havingfun")
    size = fit_size(BOLD, "Having fun?", 520, 52)
    svg.add(lettering(303, 93, "Having fun?", size, c("ink"), c("ink"), size * 0.1, rotate=-2),
            lettering(300, 88, "Having fun?", size, c("orange"), c("ink"), size * 0.09, rotate=-2))
    # A grinning face at the end of the line and a couple of flicks of joy.
    pen = svg.pen
    fx, fy, fr = 630, 58, 42
    face = pen.circle(fx, fy, fr)
    svg.add(path(face, fill=c("gold")),
            hatch_patch(svg, face, fx + 22, fy + 26, 30, 26, c("golddark"), spacing=7, opacity=0.7),
            path(face, stroke=c("ink"), width=INK),
            path(pen.ellipse(fx - 14, fy - 10, 5, 8, amp=0.3), fill=c("ink")),
            path(pen.ellipse(fx + 14, fy - 10, 5, 8, amp=0.3), fill=c("ink")),
            path(pen.polygon([(fx - 24, fy + 6), (fx + 24, fy + 6), (fx + 12, fy + 26), (fx - 12, fy + 26)],
                             amp=0.5, step=8, round_corners=6), fill=c("reddark"), stroke=c("ink"), width=4),
            path(pen.line(672, 20, 690, 8) + " " + pen.line(680, 38, 696, 34), stroke=c("ink"), width=4),
            dd.sparkle(svg, 40, 40, 18))
    save("atlases/rate/havingfun.svg", svg)

    svg = Svg(760, 100, "rate/support")
    text = "Support us with a rating!"
    size = fit_size(SEMI, text, 660, 34)
    width = SEMI.width(text, size)
    svg.add(lettering(350, 66, text, size, c("inksoft"), weight=600))
    svg.add(heart(svg, 350 + width / 2 + 42, 50, 54))
    pen = svg.pen
    svg.add(path(pen.polyline([(350 - width / 2, 84), (350 - width / 4, 88), (350, 85), (350 + width / 4, 89),
                               (350 + width / 2, 85)], amp=1), stroke=c("orange"), width=5, opacity=0.8))
    save("atlases/rate/support.svg", svg)

    svg = Svg(560, 110, "rate/stars")
    for i in range(5):
        svg.add(star(svg, 56 + i * 112, 57, 50, rotate=svg.pen.jitter(8)))
    save("atlases/rate/stars.svg", svg)

    pair("rate", "rate", 420, 140, accent_look("orange"), "RATE NOW", icon=star_icon)
    pair("rate", "later", 280, 110, PAPER_LOOK, "LATER")
    pair("rate", "neveraskagain", 440, 110, PAPER_LOOK, "NEVER ASK AGAIN")

    svg = Svg(440, 70, "rate/neveraskagain")
    text = "NEVER ASK AGAIN"
    size = fit_size(BOLD, text, 400, 26)
    width = BOLD.width(text, size)
    svg.add(lettering(220, 44, text, size, c("inksoft")),
            path(svg.pen.polyline([(220 - width / 2, 58), (220, 61), (220 + width / 2, 57)], amp=0.8),
                 stroke=c("inksoft"), width=3, opacity=0.7))
    save("atlases/rate/neveraskagain.svg", svg)


# The sign-in dialog's base also carries the exit question and the progress-conflict dialogs, whose longest lines
# run to about 1080 px; the close button sits on its top-right corner, so the tape holds the other two.
LOGIN_BASE_W, LOGIN_BASE_H = 1240, 700
TEXTBOX_W, TEXTBOX_H = 548, 94


def text_box(name, w, h):
    """A sunken paper field that a typed name is written into: pale paper pressed into the card, a shadow along
    its top and left inner edge where the light does not reach."""
    svg = Svg(w, h, name)
    pen = svg.pen
    m = INK / 2 + 3
    fw, fh = w - 2 * m, h - 2 * m
    field = pen.rrect(m, m, fw, fh, fh * 0.3, amp=1.2, step=24)
    inner = svg.clip(field)
    svg.add(path(field, fill=c("paperlight")),
            group([group([path(field, stroke=c("papershadow"), width=22, opacity=0.55)],
                         transform="translate(5 6)")], clip=inner),
            group([path(field, stroke=c("paperdark"), width=10)], clip=inner),
            path(pen.line(m + fw * 0.06, m + fh * 0.78, m + fw * 0.94, m + fh * 0.78), stroke=c("paperdark"),
                 width=3, opacity=0.9),
            path(field, stroke=c("ink"), width=INK),
            path(pen.rrect(m, m, fw, fh, fh * 0.3, amp=1.2, step=24), stroke=c("ink"), width=INK_FINE,
                 opacity=0.3))
    return svg


def login():
    save("atlases/login/rewardbase.svg",
         card("login/rewardbase", LOGIN_BASE_W, LOGIN_BASE_H, tape=("tl", "bl"), radius=38))
    for frame in DIALOG_BUTTONS:
        use("login", frame, f"shared/dialog/{frame}.svg")
    # The two sign-in buttons stand 80 above and below the base's middle: each stays under 150 high. Their colours
    # and icons are the game's own, never a network's.
    pair("login", "loginfb", 640, 130, accent_look("orange"), "LOG IN WITH FACEBOOK", icon=friends_icon)
    pair("login", "logingoogle", 640, 130, accent_look("teal"), "LOG IN WITH GOOGLE", icon=ic.key_icon)
    # Over the name field (120 above the middle, the field's top 47 above it): a headline no taller than 130.
    save("atlases/login/chooseusernametxt.svg",
         heading("login/chooseusernametxt", 720, 120, "Choose a username", cap=50,
                 deco=lambda svg, x, y: dd.pencil(svg, x - 24, y + 26, 76, -50)))
    save("atlases/login/textbox.svg", text_box("login/textbox", TEXTBOX_W, TEXTBOX_H))
    # The progress conflict: keep the account's progress (left) or replace it with this device's (right).
    pair("login", "loadold", 420, 130, accent_look("green"), ("KEEP OLD", "PROGRESS"))
    pair("login", "loadnew", 540, 130, accent_look("blue"), ("REPLACE WITH", "CURRENT PROGRESS"))
    # The replace confirmation's answers: OK after typing the word, or back to the choice.
    pair("login", "okayr", 300, 130, accent_look("green"), "OK")
    pair("login", "cancel", 300, 130, PAPER_LOOK, "CANCEL")


def shop():
    """The avatar-frame shop: recipes in pages.py."""
    sh = "atlases/shop"
    save(f"{sh}/framebase.svg", pg.cell_base())
    save(f"{sh}/profilepic.svg", pg.avatar_picture())
    save(f"{sh}/acceptup.svg", pg.shop_tick())
    save(f"{sh}/frametxt.svg", pg.frames_title())
    save(f"{sh}/shoptxt.svg", pg.shop_title())
    save(f"{sh}/heartscount.svg", pg.hearts_plate())
    save(f"{sh}/neveraskagain.svg", pg.never_ask_again())
    for state in ("up", "down"):
        save(f"{sh}/buy{state}.svg", pg.buy_button(state == "down"))
    pair("shop", "select", pg.SHOP_BTN_W, pg.SHOP_BTN_H, accent_look("blue"), "SELECT")
    # The shop's tabs: paper buttons, the pressed one sunk in.
    for stem, label in (("Avatar", "AVATAR"), ("frametitle", "FRAMES"), ("other", "OTHER")):
        pair("shop", stem, 240, 84, PAPER_LOOK, label, radius=20)
    for frame in ("closeup", "closedown"):
        use("shop", frame, f"shared/dialog/{frame}.svg")
    use("shop", "hearticon", "shared/heart.svg")
    for frame, shared_pic in FRAME_USES[:8]:
        use("shop", frame, f"shared/{shared_pic}.svg")


# ----------------------------------------------------------------------------------------------------------------
# Loading screen. The scene shows its atlas frames at half size, so they are drawn at twice the size they appear,
# every stroke doubled. The strip's stripes repeat every STRIP_PERIOD pixels and its width is a whole number of
# periods, so strips laid end to end join without a seam.

K = 2
TRACK_W, TRACK_H = 1920, 120
STRIP_PERIOD = 80


def loading():
    # The plate the bar and the status line sit on.
    svg = Svg(2228, 340, "loading/loadingbase")
    card_onto(svg, 0, 0, 2228, 340, tape=("tl", "tr"), radius=60, k=K)
    save("atlases/loading/loadingbase.svg", svg)

    # The bar: a paper rim round a sunken track.
    rim = 24
    w, h = TRACK_W + 2 * rim + 100, TRACK_H + 2 * rim + 34
    svg = Svg(w, h, "loading/loadingbar")
    pen = svg.pen
    tx, ty = (w - TRACK_W) / 2, rim + 10
    ox, oy, ow, oh = tx - rim, ty - rim, TRACK_W + 2 * rim, TRACK_H + 2 * rim
    outer = pen.rrect(ox, oy, ow, oh, oh / 2, amp=1.6 * K, step=40)
    track = pen.rrect(tx, ty, TRACK_W, TRACK_H, TRACK_H / 2, amp=1.0 * K, step=40)
    svg.add(group([path(outer, fill=c("papershadow"))], transform="translate(0 10)", opacity=0.9),
            path(outer, fill=c("paperlight")),
            hatch(svg, outer, ox, oy + oh * 0.6, ox + ow, oy + oh, c("papershadow"), spacing=22, width=INK_FINE * K,
                  opacity=0.6),
            path(track, fill=c("paperdark")),
            hatch(svg, track, tx, ty, tx + TRACK_W, ty + TRACK_H, c("papershadow"), spacing=26, angle=-45,
                  width=INK_FINE * K, opacity=0.6),
            group([path(track, stroke=c("papershadow"), width=28)], clip=svg.clip(track)),
            path(track, stroke=c("ink"), width=INK * K),
            path(outer, stroke=c("ink"), width=INK_CARD * K),
            path(pen.rrect(ox, oy, ow, oh, oh / 2, amp=1.6 * K, step=40), stroke=c("ink"), width=INK_FINE * K,
                 opacity=0.3))
    save("atlases/loading/loadingbar.svg", svg)

    # The strip: gold with orange stripes and pencil hatching, every stripe the same wobbly shape. Light enough
    # that the dark status line reads across it.
    svg = Svg(TRACK_W, TRACK_H, "loading/loadingstrip")
    pen = svg.pen
    slant = 60
    band = pen.polygon([(0, TRACK_H + 4), (STRIP_PERIOD / 2, TRACK_H + 4), (STRIP_PERIOD / 2 + slant, -4),
                        (slant, -4)], amp=1.2, step=16)
    strokes = " ".join(pen.line(STRIP_PERIOD / 2 + 6 + i * 11, TRACK_H, STRIP_PERIOD / 2 + 6 + i * 11 + slant, 0,
                                bow=0.8) for i in range(3))
    svg.defs.append(f'<g id="stripe">{path(band, fill=c("orange"), opacity=0.6)}'
                    f'{path(strokes, stroke=c("orangedark"), width=INK_FINE * K, opacity=0.4)}</g>')
    svg.add(f'<rect width="{TRACK_W}" height="{TRACK_H}" fill="{c("gold")}"/>')
    for i in range(-2, TRACK_W // STRIP_PERIOD + 1):
        svg.add(f'<use href="#stripe" x="{i * STRIP_PERIOD}"/>')
    svg.add(f'<rect y="14" width="{TRACK_W}" height="26" fill="{c("paperlight")}" opacity="0.35"/>',
            f'<rect y="{TRACK_H - 30}" width="{TRACK_W}" height="30" fill="{c("orangedark")}" opacity="0.3"/>')
    save("atlases/loading/loadingstrip.svg", svg)

    # The mask: white where the strip shows (the track, a little inside its ink line), black elsewhere.
    mask = Svg(TRACK_W, TRACK_H, "loading/loadingbarmask2")
    inset = 6
    mask.add(f'<rect width="{TRACK_W}" height="{TRACK_H}" fill="{c("black")}"/>',
             f'<rect x="{inset}" y="{inset}" width="{TRACK_W - 2 * inset}" height="{TRACK_H - 2 * inset}" '
             f'rx="{TRACK_H / 2 - inset}" fill="{c("white")}"/>')
    save("atlases/loading/loadingbarmask2.svg", mask)
    save("files/loading/loadingbarmask2.svg", mask)

    save("files/loading/splashbg.jpg.svg", splash())


def splash():
    """The loading screen's backdrop: a sketchbook page with the logo and doodles of things to guess. The lower
    third stays empty for the loading bar and the status line."""
    W, H = 1920, 1080
    svg = Svg(W, H, "loading/splashbg")
    pen = svg.pen
    vid = svg.uid("vignette")
    svg.defs.append(f'<radialGradient id="{vid}" cx="960" cy="480" r="1150" gradientUnits="userSpaceOnUse">'
                    f'<stop offset="0.55" stop-color="{c("papershadow")}" stop-opacity="0"/>'
                    f'<stop offset="1" stop-color="{c("papershadow")}" stop-opacity="0.75"/></radialGradient>')
    svg.add(f'<rect width="{W}" height="{H}" fill="{c("paper")}"/>')
    # Paper grain: long faint pencil strokes in two directions.
    grain = []
    for _ in range(70):
        x, y = pen.rng.uniform(-100, W), pen.rng.uniform(0, H)
        length = pen.rng.uniform(120, 420)
        grain.append(pen.line(x, y, x + length, y + pen.jitter(12)))
    svg.add(path(" ".join(grain), stroke=c("paperdark"), width=3, opacity=0.8))
    svg.add(f'<rect width="{W}" height="{H}" fill="url(#{vid})"/>')
    # A coffee ring someone left on the page.
    ring = pen.circle(170, 930, 95, amp=4, step=20)
    svg.add(path(ring, stroke=c("papershadow"), width=10, opacity=0.35),
            path(pen.circle(176, 926, 88, amp=3, step=20), stroke=c("papershadow"), width=3, opacity=0.3))
    # Spiral binding along the top edge.
    holes, rings = [], []
    for x in range(70, W - 40, 72):
        holes.append(pen.circle(x, 40, 10, amp=0.6))
        rings.append(pen.line(x, 40, x - 9, -6, bow=1.5))
    svg.add(path(" ".join(holes), fill=c("papershadow"), stroke=c("ink"), width=3),
            path(" ".join(rings), stroke=c("ink"), width=11),
            path(" ".join(rings), stroke=c("paperlight"), width=3, opacity=0.8))

    # Doodles round the logo.
    svg.add(dd.cloud(svg, 300, 175, 230), dd.sun(svg, 1730, 180, 70))
    svg.add(dd.cat(svg, 270, 700, 330))
    svg.add(dd.house(svg, 1520, 690, 230))
    svg.add(dd.tree(svg, 1830, 700, 200))
    svg.add(dd.balloon(svg, 560, 640, 46, "blue"), dd.balloon(svg, 1300, 600, 38, "pink"))
    svg.add(dd.question(svg, 110, 470, 110, -14, "teal"), dd.question(svg, 1200, 720, 80, 12, "purple"),
            dd.question(svg, 720, 740, 70, -8, "orange"))
    for x, y, r, col in ((500, 120, 20, "gold"), (1480, 130, 16, "teal"), (180, 330, 14, "pink"),
                         (1830, 420, 18, "gold"), (860, 640, 14, "blue"), (1410, 470, 22, "gold")):
        svg.add(dd.sparkle(svg, x, y, r, col))

    # The logo, with the quill that has just written its swash.
    size = 270
    mark, width = dd.logo(svg, 935, 430, size)
    svg.add(mark)
    svg.add(dd.ink_blot(svg, 935 + width * 0.49, 430 + size * 0.13, 9))
    svg.add(dd.quill(svg, 935 + width * 0.5, 430 + size * 0.13, 300, -58))
    return svg


def mainmenu():
    svg = Svg(760, 260, "mainmenu/Varnolo1")
    size = fit_size(BOLD, "Varnolo", 680, 150)
    mark, _ = dd.logo(svg, 380, 196, size)
    svg.add(mark)
    save("atlases/mainmenu/Varnolo1.svg", svg)
    for state in ("up", "down"):
        save(f"atlases/mainmenu/Play{state}.svg",
             button("mainmenu/Play", 460, 140, accent_look("green"), "PLAY", icon=ic.play_triangle,
                    pressed=state == "down", max_cap=50))
        save(f"atlases/mainmenu/Shop{state}.svg",
             button("mainmenu/Shop", 280, 130, accent_look("purple"), "SHOP", icon=ic.shopping_bag,
                    pressed=state == "down"))
    save("atlases/mainmenu/Playglow.svg",
         shine_glow("mainmenu/Playglow", 600, 240, 460, 140,
                    [(0.05, 0.25, 16), (0.95, 0.2, 13), (0.93, 0.85, 15), (0.07, 0.8, 11)]))
    save("files/masks/Playmask.jpg.svg", mask_for("mainmenu/Play", 460, 140))
    for frame, shared in (("hearts", "heart"), ("hourlyheart", "hourlyheart"), ("giftbox", "giftbox"),
                          ("buttonshine", "buttonshine"), ("crown", "crown")) + FRAME_USES:
        use("mainmenu", frame, f"shared/{shared}.svg")
    save("files/mainmenu/background.jpg.svg", menu_background())


def menu_background():
    """The page the menu and the leaderboard lie on: ruled sketchbook paper filling the screen, plain all over so
    the pages, rows and buttons read on it, darker towards its edges."""
    W, H = 1920, 1080
    svg = Svg(W, H, "mainmenu/background")
    pen = svg.pen
    vid = svg.uid("vignette")
    svg.defs.append(f'<radialGradient id="{vid}" cx="960" cy="540" r="1150" gradientUnits="userSpaceOnUse">'
                    f'<stop offset="0.6" stop-color="{c("papershadow")}" stop-opacity="0"/>'
                    f'<stop offset="1" stop-color="{c("papershadow")}" stop-opacity="0.7"/></radialGradient>')
    svg.add(f'<rect width="{W}" height="{H}" fill="{c("paper")}"/>')
    grain = []
    for _ in range(70):
        x, y = pen.rng.uniform(-100, W), pen.rng.uniform(0, H)
        length = pen.rng.uniform(120, 420)
        grain.append(pen.line(x, y, x + length, y + pen.jitter(12)))
    svg.add(path(" ".join(grain), stroke=c("paperdark"), width=3, opacity=0.7))
    # Faint ruled lines and the notebook's margin, far in the background.
    rules = " ".join(pen.line(0, y, W, y + pen.jitter(2), bow=0.5) for y in range(150, H, 90))
    svg.add(path(rules, stroke=c("paperdark"), width=3, opacity=0.8),
            group([path(pen.line(70, 0, 72, H), stroke=c("pink"), width=4)], opacity=0.45))
    svg.add(f'<rect width="{W}" height="{H}" fill="url(#{vid})"/>')
    # A coffee ring and a few twinkles, faint and at the edges, where no row or button stands.
    faint = [path(pen.circle(1830, 1010, 90, amp=4, step=20), stroke=c("papershadow"), width=10, opacity=0.3),
             path(pen.circle(1836, 1006, 82, amp=3, step=20), stroke=c("papershadow"), width=3, opacity=0.3),
             dd.sparkle(svg, 24, 620, 12, "gold"), dd.sparkle(svg, 1896, 520, 12, "pink"),
             dd.sparkle(svg, 1890, 160, 10, "blue"), dd.sparkle(svg, 30, 180, 10, "teal")]
    svg.add(group(faint, opacity=0.5))
    return svg


# ----------------------------------------------------------------------------------------------------------------
# Letter avatars and masks.


def profilepic():
    for i, letter in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
        w, h = 106, 103
        svg = Svg(w, h, f"profilepic/{letter}")
        pen = svg.pen
        colour = ACCENTS[i % len(ACCENTS)]
        cx, cy, r = 53, 50, 45
        disc = pen.circle(cx, cy, r, amp=1.0, step=12)
        svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(2 3)", opacity=0.8),
                path(disc, fill=c(colour)),
                path(pen.ellipse(cx - 4, cy - 22, 26, 13, amp=0.6), fill=c("paperlight"), opacity=0.3),
                hatch_patch(svg, disc, cx + 22, cy + 30, 34, 24, c(colour + "dark"), spacing=7, width=2,
                            opacity=0.6),
                path(disc, stroke=c("ink"), width=INK))
        size = fit_size(BOLD, letter, 64, 40)
        svg.add(lettering(cx, cy + BOLD.cap(size) / 2, letter, size, c("paperlight"), c("ink"), size * 0.14))
        save(f"atlases/profilepic/profilepic{letter}.svg", svg)


def masks():
    svg = Svg(256, 256, "files/masks/circle")
    svg.add(f'<rect width="256" height="256" fill="{c("black")}"/>',
            f'<circle cx="128" cy="128" r="124" fill="{c("white")}"/>')
    save("files/masks/circle.svg", svg)
    # The mask of a round picture: shown at 0.9 of its size, it covers a 100 x 100 picture's circle.
    svg = Svg(112, 112, "files/masks/profilemask")
    svg.add(f'<rect width="112" height="112" fill="{c("black")}"/>',
            f'<circle cx="56" cy="56" r="55" fill="{c("white")}"/>')
    save("files/masks/profilemask.jpg.svg", svg)


# ----------------------------------------------------------------------------------------------------------------
# Pictures several atlases share, and one seed frame for each atlas that later work fills in.


def shared():
    svg = Svg(100, 92, "shared/heart")
    svg.add(heart(svg, 50, 47, 92))
    save("shared/heart.svg", svg)

    # One gift heart of the bar: ten stand in a row on its 560-wide base, each overlapping the last by 3.
    svg = Svg(52, 50, "shared/hourlyheart")
    svg.add(heart(svg, 26, 25, 44))
    save("shared/hourlyheart.svg", svg)

    svg = Svg(110, 110, "shared/giftbox")
    svg.add(dd.giftbox(svg, 55, 47, 100))
    save("shared/giftbox.svg", svg)

    svg = Svg(120, 240, "shared/buttonshine")
    gid = svg.uid("gloss")
    svg.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="0">'
                    f'<stop offset="0" stop-color="{c("white")}" stop-opacity="0"/>'
                    f'<stop offset="0.35" stop-color="{c("white")}" stop-opacity="0.75"/>'
                    f'<stop offset="0.5" stop-color="{c("white")}" stop-opacity="0.95"/>'
                    f'<stop offset="0.65" stop-color="{c("white")}" stop-opacity="0.75"/>'
                    f'<stop offset="1" stop-color="{c("white")}" stop-opacity="0"/></linearGradient>')
    svg.add(f'<path d="M44 0 H100 L76 240 H20 Z" fill="url(#{gid})"/>',
            f'<path d="M8 0 H24 L0 240 H0 V60 Z" fill="{c("white")}" opacity="0.35"/>')
    save("shared/buttonshine.svg", svg)

    svg = Svg(130, 100, "shared/crown")
    svg.add(dd.crown(svg, 65, 54, 110))
    save("shared/crown.svg", svg)


def heartbar():
    svg = Svg(560, 100, "heartbar/hourlyheartbase")
    pen = svg.pen
    outer = pen.rrect(6, 6, 548, 80, 40)
    slot = pen.rrect(120, 20, 320, 52, 26, amp=1.0)
    svg.add(group([path(outer, fill=c("papershadow"))], transform="translate(0 8)"),
            path(outer, fill=c("paperlight")),
            hatch(svg, outer, 6, 56, 554, 86, c("papershadow"), spacing=12, opacity=0.6),
            path(slot, fill=c("paperdark")),
            group([path(slot, stroke=c("papershadow"), width=12)], clip=svg.clip(slot)),
            path(slot, stroke=c("ink"), width=3),
            path(outer, stroke=c("ink"), width=INK),
            path(pen.rrect(6, 6, 548, 80, 40), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    save("shared/hourlyheartbase.svg", svg)
    use("heartbar", "hourlyheartbase", "shared/hourlyheartbase.svg")

    svg = Svg(140, 140, "heartbar/giftboxblink")
    svg.add(dd.sunburst(svg, 70, 70, 70, rays=12))
    svg.add(dd.giftbox(svg, 70, 64, 100, glow=True))
    for x, y, r in ((20, 26, 11), (122, 30, 9), (124, 122, 8)):
        svg.add(dd.sparkle(svg, x, y, r))
    save("atlases/heartbar/giftboxblink.svg", svg)
    use("heartbar", "hourlyheart", "shared/hourlyheart.svg")
    use("heartbar", "giftbox", "shared/giftbox.svg")


# The round timer's base is shown stretched to 50 more than its height; it is drawn squashed by as much, so the
# game's stretch makes its face round. Its centre stands at y 30, so the knob sits above a 16:9 screen's top.
TIMER_SIZE = 180
# Narrow enough that the hint panels laid out from its right edge end before the friends tab on a 16:9 screen.
TIMER_W = 140
TIMER_STRETCH = (TIMER_SIZE + 50) / TIMER_SIZE


def timerbase():
    W, H = TIMER_W, TIMER_SIZE + 50  # drawn in the proportions the game shows
    svg = Svg(TIMER_W, TIMER_SIZE, "ingame/timerbase")
    pen = svg.pen
    # The face's middle is where the game letters the seconds (8 right of the frame's middle). The base stands
    # 85 above the top of a 16:9 screen, so the face keeps clear of that edge and its crown sits at the side.
    cx, cy, r = W / 2 + 8, 139, 48
    a = math.radians(-38)
    bx, by = cx + (r + 8) * math.cos(a), cy + (r + 8) * math.sin(a)
    side = pen.polygon([(bx - 12, by - 4), (bx - 3, by - 13), (bx + 12, by + 2), (bx + 3, by + 11)], amp=0.4, step=8,
                       round_corners=3)
    a2 = math.radians(-142)
    lx, ly = cx + (r + 8) * math.cos(a2), cy + (r + 8) * math.sin(a2)
    crown = pen.polygon([(lx + 12, ly - 4), (lx + 3, ly - 13), (lx - 12, ly + 2), (lx - 3, ly + 11)], amp=0.4, step=8,
                        round_corners=3)
    face = pen.circle(cx, cy, r)
    dial = pen.circle(cx, cy, r - 8, amp=0.8)
    ticks = []
    for i in range(12):
        t = 2 * math.pi * i / 12
        r0 = r * (0.68 if i % 3 == 0 else 0.74)
        ticks.append(pen.line(cx + r0 * math.sin(t), cy - r0 * math.cos(t), cx + r * 0.79 * math.sin(t),
                              cy - r * 0.79 * math.cos(t), bow=0))
    parts = [path(side, fill=c("red"), stroke=c("ink"), width=4),
             path(crown, fill=c("red"), stroke=c("ink"), width=4),
             group([path(face, fill=c("papershadow"))], transform="translate(4 6)"),
             path(face, fill=c("red")),
             hatch_patch(svg, face, cx + r * 0.6, cy + r * 0.6, r * 0.5, r * 0.4, c("reddark"), spacing=7,
                         opacity=0.8),
             path(face, stroke=c("ink"), width=INK),
             # The dial is dark, so the seconds the game letters on it in white stand out.
             path(dial, fill=c("ink")),
             path(dial, fill=c("inksoft"), opacity=0.25),
             path(" ".join(ticks), stroke=c("paperlight"), width=3, opacity=0.6),
             path(dial, stroke=c("ink"), width=3),
             path(pen.polyline([(cx - r * 0.86, cy - r * 0.2), (cx - r * 0.72, cy - r * 0.56),
                                (cx - r * 0.42, cy - r * 0.8)], amp=0.3), stroke=c("paperlight"), width=4, opacity=0.8)]
    svg.add(group(parts, transform=f"scale(1 {n(1 / TIMER_STRETCH)})"))
    save("atlases/ingame/timerbase.svg", svg)


HINT_W, HINT_H = 130, 120
GUESS_TAB_W, GUESS_TAB_H = 756, 100
GUESS_BTN_W, GUESS_BTN_H = 176, 92


def hint_icon(svg, x, y, size, pressed):
    # The bulb stands in the upper left; the game letters the price in the lower right.
    return ic.bulb(svg, 14, 12, 58)


def glow_around(svg, d, colour="gold", scale=1.0):
    """A warm halo hugging an outline: wide soft strokes under a bright rim."""
    return group([path(d, stroke=c(colour), width=46 * scale, opacity=0.25),
                  path(d, stroke=c(colour), width=30 * scale, opacity=0.4),
                  path(d, stroke=c(colour), width=16 * scale, opacity=0.6),
                  path(d, stroke=c("paperlight"), width=7 * scale, opacity=0.85)])


def shine_glow(name, w, h, button_w, button_h, sparkles, radius=None, colour="gold", scale=None):
    """The glow behind a shining button, centred on it: the button's outline wrapped in light."""
    svg = Svg(w, h, name)
    ox, oy = (w - button_w) / 2, (h - button_h) / 2
    pen = svg.pen
    m = INK / 2 + WOBBLE * 1.5 + 1
    fw, fh = button_w - 2 * m, button_h - 2 * m
    r = radius if radius is not None else (fh - BUTTON_DEPTH) * 0.38
    outline = pen.rrect(ox + m, oy + m, fw, fh, r, amp=2.5)
    if scale is None:
        scale = min(1.6, max(0.8, min(w - button_w, h - button_h) / 60))
    svg.add(glow_around(svg, outline, colour, scale=scale))
    for fx, fy, fr in sparkles:
        svg.add(dd.sparkle(svg, fx * w, fy * h, fr))
    return svg


def mask_for(name, w, h, radius=None):
    """A mask the button's size: white over its released face, black elsewhere."""
    svg = Svg(w, h, name + "mask")
    svg.add(f'<rect width="{w}" height="{h}" fill="{c("black")}"/>',
            path(button_face(name, w, h, radius), fill=c("white"), stroke=c("white"), width=INK))
    return svg


def heartscount():
    """The player's hearts in the hint bar: a dark plaque like the hint panels beside it, a heart at its left
    end and room for the count."""
    W, H = 170, 70
    svg = Svg(W, H, "ingame/heartscount")
    pen = svg.pen
    plaque = pen.rrect(22, 9, W - 26, H - 18, 24, amp=1.0)
    svg.add(path(plaque, fill=c("ink"), opacity=0.55),
            path(plaque, stroke=c("ink"), width=3, opacity=0.8),
            path(pen.rrect(30, 13, W - 44, 10, 5, amp=0.5), fill=c("paperlight"), opacity=0.12),
            heart(svg, 35, 36, 62))
    return svg


def guess_tab(selected):
    """The guess box: a small chalkboard in a paper frame, so the typed guess (white) and the cursor (yellow)
    read on it. Unselected, it sinks back: a duller frame and a dimmer board."""
    svg = Svg(GUESS_TAB_W, GUESS_TAB_H, "ingame/guesstab")
    pen = svg.pen
    m = INK / 2 + 3
    frame = pen.rrect(m, m, GUESS_TAB_W - 2 * m - 4, GUESS_TAB_H - 2 * m - 4, 30, amp=1.4, step=26)
    board = pen.rrect(m + 11, m + 10, GUESS_TAB_W - 2 * m - 26, GUESS_TAB_H - 2 * m - 24, 21, amp=1.0, step=26)
    rim = c("gold") if selected else c("papershadow")
    svg.add(group([path(frame, fill=c("ink"))], transform="translate(4 4)", opacity=0.35),
            path(frame, fill=rim),
            hatch(svg, frame, m, GUESS_TAB_H * 0.6, GUESS_TAB_W, GUESS_TAB_H, c("golddark" if selected else "inksoft"),
                  spacing=11, opacity=0.5),
            path(board, fill=c("ink")),
            path(board, fill=c("inksoft"), opacity=0.18 if selected else 0.32),
            # chalk dust: a few faint smudges on the board
            path(" ".join(pen.line(x, GUESS_TAB_H * 0.3 + pen.jitter(8), x + pen.rng.uniform(30, 80),
                                   GUESS_TAB_H * 0.3 + pen.jitter(8)) for x in (60, 260, 470)),
                 stroke=c("paperlight"), width=3, opacity=0.07),
            path(board, stroke=c("ink"), width=3),
            path(frame, stroke=c("ink"), width=INK),
            path(pen.rrect(m, m, GUESS_TAB_W - 2 * m - 4, GUESS_TAB_H - 2 * m - 4, 30, amp=1.4, step=26),
                 stroke=c("ink"), width=INK_FINE, opacity=0.3))
    if selected:
        svg.add(path(pen.polyline([(m + 26, m + 6), (m + 60, m + 4), (m + 120, m + 5)], amp=0.4),
                     stroke=c("paperlight"), width=4, opacity=0.8))
    return svg


def chat_tab(name, show):
    """A paper tab at the screen's left edge that shows or hides the round's chat: a bubble, the word and an
    arrow that says which way the chat goes."""
    W, H = 200, 70
    svg = Svg(W, H, "ingame/chattab")
    pen = svg.pen
    tab = pen.rrect(6, 6, W - 18, H - 19, 22, amp=1.2, step=18)
    svg.add(group([path(tab, fill=c("papershadow"))], transform="translate(5 6)", opacity=0.85),
            path(tab, fill=c("paperlight")),
            hatch(svg, tab, 0, H * 0.55, W, H, c("papershadow"), spacing=10, opacity=0.5),
            path(tab, stroke=c("ink"), width=INK),
            path(pen.rrect(6, 6, W - 18, H - 19, 22, amp=1.2, step=18), stroke=c("ink"), width=INK_FINE, opacity=0.3),
            ic.bubble(svg, 14, 8, 44),
            lettering(100, 43, "CHAT", 30, c("ink")),
            ic.chevron(svg, 160, 31, 20, up=not show))
    return svg


def wordnotguessed():
    """Shown over the darkened round when time ran out: the headline above, and a red ribbon on which the game
    letters the answer in white."""
    W, H = 1100, 350
    svg = Svg(W, H, "ingame/wordnotguessed")
    ribbon_h = 190
    svg.add(group([dd.ribbon(svg, W, ribbon_h, "red")], transform=f"translate(0 {H - ribbon_h})"))
    size = fit_size(BOLD, "THE WORD WAS", 700, 54)
    svg.add(headline(W / 2 + 40, 112, "THE WORD WAS", size, halo=True, rotate=-1.5))
    width = BOLD.width("THE WORD WAS", size)
    svg.add(ic.sad_face(svg, W / 2 + 40 - width / 2 - 76, 84, 92))
    for x, y, r in ((W / 2 + 40 + width / 2 + 50, 60, 16), (W / 2 + 40 + width / 2 + 80, 110, 10)):
        svg.add(dd.sparkle(svg, x, y, r, "paperlight"))
    return svg


def wordguessedtxt():
    W, H = 760, 130
    svg = Svg(W, H, "ingame/wordguessedtxt")
    svg.add(dd.ribbon(svg, W, H, "green"))
    text = "WORD GUESSED!"
    band_h = H * 0.66
    size = fit_size(BOLD, text, 480, band_h * 0.36)
    width = BOLD.width(text, size)
    cy = 8 + band_h / 2
    svg.add(ic.check_mark(svg, W / 2 - width / 2 - 10, cy, 44, "gold"),
            lettering(W / 2 + 30, cy + BOLD.cap(size) / 2, text, size, c("paperlight"), c("ink"), size * 0.16))
    return svg


def ingame():
    timerbase()
    for state in ("up", "down"):
        frame = "hintup" if state == "up" else "hintdow"
        save(f"atlases/ingame/{frame}.svg",
             button("ingame/hint", HINT_W, HINT_H, PAPER_LOOK, icon=hint_icon, pressed=state == "down"))
    # The hint button stands 80 from the screen's top and left edges, so its glow is at most 160 across.
    save("atlases/ingame/hintglow.svg",
         shine_glow("ingame/hintglow", 160, 150, HINT_W, HINT_H, [(0.1, 0.14, 10), (0.9, 0.2, 8), (0.86, 0.88, 9)],
                    scale=0.8))
    save("files/masks/hintmask.jpg.svg", mask_for("ingame/hint", HINT_W, HINT_H))
    save("atlases/ingame/heartscount.svg", heartscount())
    save("atlases/ingame/showchat.svg", chat_tab("showchat", True))
    save("atlases/ingame/hidechat.svg", chat_tab("hidechat", False))
    save("atlases/ingame/wordnotguessed.svg", wordnotguessed())
    for frame, shared_pic in (("hourlyheart", "hourlyheart"), ("giftbox", "giftbox"),
                              ("buttonshine", "buttonshine"), ("crown", "crown")):
        use("ingame", frame, f"shared/{shared_pic}.svg")
    save("files/ingame/drawingspace.jpg.svg", drawingspace())


def drawingspace():
    """The sheet the round's drawing is replayed on: plain paper, so every stroke reads, with only a faint grain
    and a slightly darker edge."""
    W, H = 1890, 1080
    svg = Svg(W, H, "ingame/drawingspace")
    pen = svg.pen
    vid = svg.uid("edge")
    svg.defs.append(f'<radialGradient id="{vid}" cx="{W / 2}" cy="{H / 2}" r="{W * 0.62}" '
                    f'gradientUnits="userSpaceOnUse">'
                    f'<stop offset="0.7" stop-color="{c("paperdark")}" stop-opacity="0"/>'
                    f'<stop offset="1" stop-color="{c("paperdark")}" stop-opacity="0.6"/></radialGradient>')
    svg.add(f'<rect width="{W}" height="{H}" fill="{c("paperlight")}"/>')
    grain = []
    for _ in range(60):
        x, y = pen.rng.uniform(-100, W), pen.rng.uniform(0, H)
        length = pen.rng.uniform(120, 380)
        grain.append(pen.line(x, y, x + length, y + pen.jitter(10)))
    svg.add(path(" ".join(grain), stroke=c("paper"), width=3, opacity=0.9))
    svg.add(f'<rect width="{W}" height="{H}" fill="url(#{vid})"/>')
    return svg


def on_disc(icon, k=1.24):
    """A square icon recipe as the glyph of a round button."""
    return lambda svg, cx, cy, r: icon(svg, cx - r * k / 2, cy - r * k / 2, r * k, False)


def heading(name, w, h, text, cap=44, deco=None):
    """A panel heading: headline lettering on the page, with a doodle beside it when deco is given."""
    svg = Svg(w, h, name)
    size = fit_size(BOLD, text, w - (110 if deco else 30), cap)
    width = BOLD.width(text, size)
    x = w / 2 + (30 if deco else 0)
    base = h / 2 + BOLD.cap(size) / 2 - 2
    svg.add(headline(x, base, text, size, rotate=-1))
    if deco:
        svg.add(deco(svg, x - width / 2 - 44, h / 2))
    return svg


def player_bar(name, w, h, mine):
    """One row of a ranking: a strip of paper lying on the page, the rank's end a shade darker. The player's own
    row is washed gold, so it is found at a glance."""
    svg = Svg(w, h, name)
    pen = svg.pen
    m = INK_CARD / 2 + 3
    bw, bh = w - 2 * m - 6, h - 2 * m - 7
    body = pen.rrect(m, m, bw, bh, bh * 0.3, amp=1.6, step=26)
    end = pen.rrect(m, m, h * 0.72, bh, bh * 0.3, amp=1.0, step=20)
    svg.add(group([path(body, fill=c("papershadow"))], transform="translate(6 7)", opacity=0.85),
            path(body, fill=c("paperlight")))
    if mine:
        svg.add(path(body, fill=c("gold"), opacity=0.45))
    clip = svg.clip(body)
    svg.add(group([path(end, fill=c("golddark" if mine else "paperdark"), opacity=0.35 if mine else 0.8)], clip=clip),
            group([path(body, stroke=c("golddark" if mine else "paperdark"), width=16, opacity=0.6)], clip=clip),
            hatch_patch(svg, body, m + bw, m + bh, bw * 0.16, bh * 0.7, c("golddark" if mine else "papershadow"),
                        spacing=10, opacity=0.55),
            path(body, stroke=c("ink"), width=INK),
            path(pen.rrect(m, m, bw, bh, bh * 0.3, amp=1.6, step=26), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    if mine:
        for x, y, r in ((w - 40, 20, 9), (w - 64, h - 26, 6)):
            svg.add(dd.sparkle(svg, x, y, r))
    return svg


def pending_tag():
    """Shown in place of a request or invite once it is sent: an hourglass on a paper tag."""
    W, H = 120, 96
    svg = Svg(W, H, "leaderboard/pending")
    pen = svg.pen
    tag = pen.rrect(6, 6, W - 16, H - 16, 22, amp=1.0, step=14)
    svg.add(group([path(tag, fill=c("papershadow"))], transform="translate(4 5)", opacity=0.85),
            path(tag, fill=c("paper")),
            path(tag, stroke=c("ink"), width=INK, opacity=0.9, extra='stroke-dasharray="12 7"'),
            ic.hourglass(svg, 36, 10, 46))
    size = fit_size(BOLD, "PENDING", W - 30, 13)
    svg.add(lettering(W / 2 - 2, 74, "PENDING", size, c("inksoft")))
    return svg


def leaderboard():
    lb = "atlases/leaderboard"
    save(f"{lb}/leaderboard.svg", heading("leaderboard/leaderboard", 690, 100, "LEADERBOARD", cap=52,
                                          deco=lambda svg, x, y: dd.crown(svg, x - 6, y - 4, 70)))
    save(f"{lb}/toprank.svg", heading("leaderboard/toprank", 330, 84, "TOP RANK", cap=40,
                                      deco=lambda svg, x, y: star(svg, x + 6, y - 2, 24, rotate=-8)))
    save(f"{lb}/friendsrank.svg", heading("leaderboard/friendsrank", 470, 84, "FRIENDS RANK", cap=40,
                                          deco=lambda svg, x, y: friends_icon(svg, x - 26, y - 30, 56, False)))
    save(f"{lb}/myrank.svg", heading("leaderboard/myrank", 300, 84, "MY RANK", cap=40,
                                     deco=lambda svg, x, y: ic.person(svg, x - 2, y - 28, 52)))
    save(f"{lb}/loginperkstxt.svg", heading("leaderboard/loginperkstxt", 500, 84, "LOG IN PERKS", cap=40,
                                            deco=lambda svg, x, y: dd.sparkle(svg, x, y, 22)))

    # The divider between the two rankings, drawn at the page's height on a 16:9 screen.
    svg = Svg(24, 930, "leaderboard/separation")
    pen = svg.pen
    svg.add(path(pen.polyline([(12, 14 + i * 100 + pen.jitter(2)) for i in range(10)], amp=1.2),
                 stroke=c("ink"), width=INK, opacity=0.85),
            path(pen.polyline([(16, 20 + i * 100) for i in range(10)], amp=1.5), stroke=c("ink"), width=INK_FINE,
                 opacity=0.3),
            path(pen.circle(12, 10, 5, amp=0.3, step=4) + " " + pen.circle(12, 918, 5, amp=0.3, step=4),
                 fill=c("ink")))
    save(f"{lb}/separation.svg", svg)

    svg = Svg(88, 80, "leaderboard/friendrequests")
    svg.add(ic.person(svg, 40, 8, 66), ic.plus_badge(svg, 68, 24, 16, "green"))
    save(f"{lb}/friendrequests.svg", svg)

    # The bottom bar is low on the page, so this button is slim; its word and icon are as large as it allows.
    pair("leaderboard", "returnmenu", 300, 74, accent_look("blue"), "MENU", icon=ic.house_icon, max_cap=24)
    save(f"{lb}/loginsignup.svg",
         button("leaderboard/loginsignup", 540, 120, accent_look("green"), "LOG IN / SIGN UP", icon=friends_icon))
    save(f"{lb}/loginsignydown.svg",
         button("leaderboard/loginsignup", 540, 120, accent_look("green"), "LOG IN / SIGN UP", icon=friends_icon,
                pressed=True))
    save(f"{lb}/loginsignupglowbig.svg",
         # Kept low: the return button stands just below it at the page's bottom.
         shine_glow("leaderboard/loginsignupglowbig", 680, 150, 540, 120,
                    [(0.04, 0.5, 14), (0.965, 0.36, 12), (0.93, 0.8, 8)], scale=0.7))
    save("files/masks/loginsignupmask.jpg.svg", mask_for("leaderboard/loginsignup", 540, 120))

    # The scroll arrow beside the global list: a gold arrowhead on a paper disc.
    svg = Svg(64, 56, "leaderboard/arrowup")
    pen = svg.pen
    disc = pen.circle(32, 27, 23, amp=0.8)
    head = pen.polygon([(32, 13), (45, 33), (19, 33)], amp=0.4, step=6, round_corners=3)
    svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(2 3)"),
            path(disc, fill=c("paperlight"), stroke=c("ink"), width=INK - 1),
            path(head, fill=c("gold"), stroke=c("ink"), width=4))
    save(f"{lb}/arrowup.svg", svg)
    # Its partner points down, the disc's shadow still falling to the lower right.
    svg = Svg(64, 56, "leaderboard/arrowdown")
    pen = svg.pen
    disc = pen.circle(32, 27, 23, amp=0.8)
    head = pen.polygon([(32, 41), (19, 21), (45, 21)], amp=0.4, step=6, round_corners=3)
    svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(2 3)"),
            path(disc, fill=c("paperlight"), stroke=c("ink"), width=INK - 1),
            path(head, fill=c("gold"), stroke=c("ink"), width=4))
    save(f"{lb}/arrowdown.svg", svg)

    svg = Svg(120, 36, "leaderboard/scrolldots")
    for i in range(3):
        svg.add(path(svg.pen.circle(30 + 30 * i, 18, 7, amp=0.5, step=4), fill=c("ink")))
    save(f"{lb}/scrolldots.svg", svg)

    save(f"{lb}/playerbar.svg", player_bar("leaderboard/playerbar", 900, 130, False))
    save("shared/myplayerbar.svg", player_bar("leaderboard/myplayerbar", 900, 130, True))
    use("leaderboard", "myplayerbar", "shared/myplayerbar.svg")
    save(f"{lb}/playerbarsmall.svg", player_bar("leaderboard/playerbarsmall", 760, 96, False))
    save(f"{lb}/myplayerbarsmall.svg", player_bar("leaderboard/myplayerbarsmall", 760, 96, True))

    svg = Svg(52, 56, "leaderboard/timericon")
    svg.add(ic.stopwatch(svg, 1, 2, 52))
    save(f"{lb}/timericon.svg", svg)
    save(f"{lb}/pending.svg", pending_tag())

    round_pairs = [("heartbuttonbigup", "heartbuttonbigdown", PAPER_LOOK,
                    lambda svg, cx, cy, r: heart(svg, cx, cy + r * 0.04, r * 1.2)),
                   ("addfriendup", "addfriendown", accent_look("green"), on_disc(ic.add_friend, 1.5)),
                   ("chatbuttonup", "chatbuttondown", accent_look("blue"), on_disc(ic.chat_icon, 1.45)),
                   ("inviteup", "invitedown", accent_look("orange"), on_disc(ic.paper_plane, 1.4))]
    for up, down, look, glyph in round_pairs:
        for frame, pressed in ((up, False), (down, True)):
            picture = round_button(f"leaderboard/{up}", 104, look, glyph, pressed=pressed)
            if up in ("addfriendup", "heartbuttonbigup"):  # the friends panel's results and the menu's top
                # guessers use the same buttons
                save(f"shared/{frame}.svg", picture)
                use("leaderboard", frame, f"shared/{frame}.svg")
            else:
                save(f"{lb}/{frame}.svg", picture)

    # The small heart button: the big one's paper look at two thirds of its size.
    for frame, pressed in (("heartbuttonsmallup", False), ("heartbuttonsmalldown", True)):
        save(f"{lb}/{frame}.svg", round_button("leaderboard/heartbuttonsmallup", 72, PAPER_LOOK,
                                               lambda svg, cx, cy, r: heart(svg, cx, cy + r * 0.04, r * 1.2),
                                               pressed=pressed))

    for frame, icon in (("perkschat", ic.chat_icon), ("perkshelp", ic.help_bubbles), ("perkshearts", ic.hearts_unlock),
                        ("perkstats", ic.bar_chart), ("perkinvite", ic.paper_plane)):
        svg = Svg(100, 100, f"leaderboard/{frame}")
        svg.add(icon(svg, 6, 6, 88, False))
        save(f"{lb}/{frame}.svg", svg)

    for frame, shared_pic in (("hearts", "heart"), ("hourlyheart", "hourlyheart"),
                              ("hourlyheartbase", "hourlyheartbase"), ("giftbox", "giftbox"),
                              ("buttonshine", "buttonshine"), ("crown", "crown")) + FRAME_USES:
        use("leaderboard", frame, f"shared/{shared_pic}.svg")


# The menu's profile badge and the avatar chooser above it.
BADGE_W, BADGE_H = 540, 130       # the plate: its left end lies under the avatar frame, its middle holds the name
CHOOSER_W, CHOOSER_H = 560, 380   # the chooser's panel: a title, two slots side by side, a tick or button under each
SLOT_SIZE = 160


def badge_plate():
    """The badge's plate: a strip of paper whose left end tucks under the avatar frame; the game letters the
    welcome and the name (a 360 x 65 box) on its plain middle, so the frame's ring never reaches the lettering."""
    svg = Svg(BADGE_W, BADGE_H, "mainmenu/playerframemenu")
    pen = svg.pen
    m = INK_CARD / 2 + 3
    bw, bh = BADGE_W - 2 * m - 8, BADGE_H - 2 * m - 9
    body = pen.rrect(m, m, bw, bh, bh * 0.32, amp=1.6, step=26)
    end = pen.rrect(m, m, 96, bh, bh * 0.32, amp=1.0, step=20)
    clip = svg.clip(body)
    svg.add(group([path(body, fill=c("papershadow"))], transform="translate(8 9)", opacity=0.85),
            path(body, fill=c("paperlight")),
            group([path(end, fill=c("paperdark"), opacity=0.9)], clip=clip),
            group([path(body, stroke=c("paperdark"), width=14, opacity=0.7)], clip=clip),
            hatch_patch(svg, body, m + bw, m + bh, bw * 0.14, bh * 0.7, c("papershadow"), spacing=10, opacity=0.55),
            path(body, stroke=c("ink"), width=INK),
            path(pen.rrect(m, m, bw, bh, bh * 0.32, amp=1.6, step=26), stroke=c("ink"), width=INK_FINE,
                 opacity=0.3),
            dd.sparkle(svg, BADGE_W - 34, 24, 9))
    return svg


def avatar_slot():
    """A slot of the chooser: a paper ring round a 100 x 100 avatar, its hole open, in a shallow pencilled well."""
    svg = Svg(SLOT_SIZE, SLOT_SIZE, "mainmenu/avatarframe")
    pen = svg.pen
    cx = cy = SLOT_SIZE / 2 - 2
    hole, ring_w = AVATAR_HOLE, 13
    outer = pen.circle(cx, cy, hole + ring_w, amp=0.8, step=10)
    inner = pen.circle(cx, cy, hole, amp=0.5, step=10)
    ring = outer + " " + inner
    well = pen.circle(cx + 2, cy + 3, hole + ring_w + 10, amp=1.2, step=12)
    svg.add(path(well, stroke=c("papershadow"), width=INK_FINE, opacity=0.8, extra='stroke-dasharray="10 7"'),
            group([path(ring, fill=c("papershadow"), extra='fill-rule="evenodd"')], transform="translate(3 4)",
                  opacity=0.8),
            path(ring, fill=c("paperlight"), extra='fill-rule="evenodd"'),
            group([hatch_patch(svg, None, cx + (hole + ring_w) * 0.55, cy + (hole + ring_w) * 0.55, 40, 32,
                               c("papershadow"), spacing=7, width=2, opacity=0.8)], clip=ic.evenodd_clip(svg, ring)),
            path(outer, stroke=c("ink"), width=INK),
            path(inner, stroke=c("ink"), width=INK - 1),
            path(pen.circle(cx, cy, hole + ring_w, amp=0.8, step=10), stroke=c("ink"), width=INK_FINE, opacity=0.3))
    return svg


def tick():
    """The mark under the avatar in use: a green stamp with a pale tick."""
    svg = Svg(84, 84, "mainmenu/acceptup")
    pen = svg.pen
    disc = pen.circle(41, 40, 34, amp=0.9, step=10)
    svg.add(group([path(disc, fill=c("papershadow"))], transform="translate(3 4)", opacity=0.85),
            path(disc, fill=c("green")),
            hatch_patch(svg, disc, 58, 60, 24, 18, c("greendark"), spacing=7, width=2, opacity=0.7),
            path(pen.ellipse(37, 22, 18, 8, amp=0.4), fill=c("paperlight"), opacity=0.3),
            path(disc, stroke=c("ink"), width=INK),
            ic.check_mark(svg, 42, 42, 44, "paperlight"))
    return svg


def profile_badge():
    mm = "atlases/mainmenu"
    save(f"{mm}/playerframemenu.svg", badge_plate())
    save(f"{mm}/chooseavatarbase.svg",
         card("mainmenu/chooseavatarbase", CHOOSER_W, CHOOSER_H, tape=("tl", "bl"), radius=30))
    save(f"{mm}/avatarframe.svg", avatar_slot())
    svg = Svg(104, 104, "mainmenu/defaultavatar3")
    svg.add(ic.silhouette(svg, 51, 50, 46))
    save("shared/defaultavatar.svg", svg)
    use("mainmenu", "defaultavatar3", "shared/defaultavatar.svg")
    save(f"{mm}/acceptup.svg", tick())
    for state in ("up", "down"):
        pressed = state == "down"
        save(f"{mm}/closewindow{state}.svg",
             round_button("mainmenu/closewindow", 96, accent_look("red"), x_glyph, pressed=pressed))
        save(f"{mm}/selectavatar{state}.svg",
             button("mainmenu/selectavatar", 220, 86, accent_look("green"), "SELECT", pressed=pressed))


# Avatar frames, shared by the menu's badge and the rankings' rows.
FRAME_USES = tuple((f"playerframe{i}", f"playerframe{i}") for i in range(1, 9)) + (
    ("playerframedefault", "playerframedefault"),)
FRAME_SIZE = 148
AVATAR_HOLE = 49  # the hole's radius: the 100 x 100 picture's circle, its edge under the ring


def avatar_frames():
    for i, style in enumerate([None] + ic.FRAME_STYLES):
        frame = "playerframedefault" if style is None else f"playerframe{i}"
        svg = Svg(FRAME_SIZE, FRAME_SIZE, f"shared/{frame}")
        svg.add(ic.avatar_frame(svg, FRAME_SIZE / 2, FRAME_SIZE / 2 - 1, AVATAR_HOLE, style))
        save(f"shared/{frame}.svg", svg)


# The keyboard's symbol keys: the character and the stem of its frame names.
SYMBOLS = [("-", "minus"), ("'", "apostrophe"), (".", "period"), (",", "comma"), ("!", "exclaim"),
           ("?", "question"), ("@", "at"), ("#", "hash"), ("&", "amp"), ("+", "plus")]


def guess_row():
    """The row above the keys: the guess box in its two looks, its guess and clear buttons and the banner of a
    right guess. (Their wobble keeps the seeds they were first drawn with.)"""
    kbd = "atlases/keyBoard"
    save(f"{kbd}/guesstab.svg", guess_tab(True))
    save(f"{kbd}/guesstabunselected.svg", guess_tab(False))
    for state in ("up", "down"):
        pressed = state == "down"
        save(f"{kbd}/guess{state}.svg",
             button("ingame/guess", GUESS_BTN_W, GUESS_BTN_H, accent_look("green"), "GUESS", pressed=pressed))
        save(f"{kbd}/clear{state}.svg",
             button("keyBoard/clear", GUESS_BTN_W, GUESS_BTN_H, accent_look("red"), "CLEAR", pressed=pressed))
    save(f"{kbd}/wordguessedtxt.svg", wordguessedtxt())


def keyboard():
    save("atlases/keyBoard/Keyboardbase.svg", kb.tray(1240, 380, "keyBoard/Keyboardbase"))
    save("atlases/keyBoard/123base.svg", kb.plate(150, 100, "keyBoard/123base"))
    save("atlases/keyBoard/123up.svg", kb.key("keyBoard/123", 136, 90, kb.label("123")))
    save("atlases/keyBoard/ABCdown.svg", kb.key("keyBoard/ABC", 136, 90, kb.label("ABC"), pressed=True))

    def keyset(stem, content, w=kb.KEY_W, big=None):
        for state in ("up", "down"):
            save(f"atlases/keyBoard/{stem}{state}.svg",
                 kb.key(f"keyBoard/{stem}", w, kb.KEY_H, content, pressed=state == "down"))
        if big:
            save(f"atlases/keyBoard/{stem}down2.svg", kb.preview(f"keyBoard/{stem}down2", big))

    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        keyset(letter, kb.character(letter), big=kb.character(letter))
        small = letter.lower()
        keyset(f"small{small}", kb.character(small), big=kb.character(small))
    for digit in "0123456789":
        keyset(f"num{digit}", kb.character(digit), big=kb.character(digit))
    for mark, stem in SYMBOLS:
        keyset(stem, kb.character(mark), big=kb.character(mark))
    keyset("capslock", kb.caps_arrow(), w=kb.CAP_W, big=kb.caps_arrow(1.0))
    keyset("back", kb.back_sign, w=kb.BACK_W)
    keyset("space", kb.space_sign, w=kb.SPACE_W)
    for i, face in enumerate(ic.EMOJI, start=1):
        keyset(f"emoji{i}", kb.emoji(face))


def reward():
    svg = Svg(700, 700, "reward/rewardglow")
    svg.add(dd.sunburst(svg, 350, 350, 350, rays=18))
    save("atlases/reward/rewardglow.svg", svg)
    save("atlases/reward/congrats.svg", pg.congrats())
    save("atlases/reward/rewardheart.svg", pg.reward_heart())


def menu_pages():
    """The menu's three pages, their dots and pieces, and the rewarded-video button: recipes in pages.py."""
    mm = "atlases/mainmenu"
    save(f"{mm}/weeklychallengebase.svg", pg.weekly_base())
    save(f"{mm}/weeklychallengetxt.svg", pg.weekly_title())
    save(f"{mm}/challengecompleted.svg", pg.completed_badge())
    save(f"{mm}/Quill.svg", pg.static_quill())
    save(f"{mm}/topguessersbase.svg", pg.top_guessers_base())
    save(f"{mm}/topguesserbase.svg", pg.top_guesser_row())
    save(f"{mm}/mystatsbase.svg", pg.stats_base())
    save(f"{mm}/scrollerbig.svg", pg.page_dot())
    save(f"{mm}/crown1.svg", pg.second_crown())
    for state in ("up", "down"):
        save(f"{mm}/rewardedads{state}.svg", pg.rewarded_video(state == "down"))
    save("shared/heartsent.svg", pg.heart_sent())
    for atlas in ("mainmenu", "leaderboard"):
        use(atlas, "Heartsent", "shared/heartsent.svg")
    for frame in ("hourlyheartbase", "heartbuttonbigup", "heartbuttonbigdown"):
        use("mainmenu", frame, f"shared/{frame}.svg")


def bonus():
    svg = Svg(1200, 260, "bonus/gamemodebase")
    svg.add(dd.ribbon(svg, 1200, 260, "teal"))
    save("atlases/bonus/gamemodebase.svg", svg)

    # The round's pace lettered above the banner, on the darkened screen: bolts for fast, a snail for slow.
    W, H = 860, 190
    svg = Svg(W, H, "bonus/fastroundtxt")
    size = fit_size(BOLD, "FAST ROUND!", 560, 70)
    svg.add(headline(W / 2, 128, "FAST ROUND!", size, fill=c("gold"), halo=True, rotate=-3),
            ic.lightning(svg, 78, 92, 120, rotate=-14), ic.lightning(svg, W - 80, 96, 110, rotate=16),
            dd.sparkle(svg, 150, 30, 14, "paperlight"), dd.sparkle(svg, W - 150, 160, 12, "paperlight"))
    save("atlases/bonus/fastroundtxt.svg", svg)

    svg = Svg(W, H, "bonus/slowroundtxt")
    size = fit_size(BOLD, "SLOW ROUND", 520, 70)
    svg.add(headline(W / 2 + 50, 128, "SLOW ROUND", size, fill=c("teal"), halo=True, rotate=-2),
            group([dd.sparkle(svg, W - 60, 50, 14, "paperlight")]),
            ic.snail(svg, 100, 160, 150))
    trail = svg.pen.polyline([(10, 166), (60, 164), (110, 167)], amp=0.5)
    svg.add(path(trail, stroke=c("paperlight"), width=4, opacity=0.6, extra='stroke-dasharray="2 9"'))
    save("atlases/bonus/slowroundtxt.svg", svg)


REVEAL_W, REVEAL_H, REVEAL_FRAMES = 171, 122, 8


def twinkle(svg, cx, cy, r, colour):
    """A four-pointed twinkle whose ink line stays in proportion, so small ones keep their colour."""
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.32
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(svg.pen.polygon(pts, amp=0.3, step=6), fill=c(colour), stroke=c("ink"), width=max(1.2, r * 0.14))


def buttonreveal():
    """The burst that plays over a revealed letter: eight frames in a row, a flash that opens into rays and
    twinkles flying out, then fading."""
    svg = Svg(REVEAL_W * REVEAL_FRAMES, REVEAL_H, "animation/buttonreveal")
    pen = svg.pen
    cx0, cy = REVEAL_W / 2, REVEAL_H / 2
    flyers = [(2 * math.pi * i / 9 + pen.jitter(0.25), pen.rng.uniform(0.75, 1.0),
               ("gold", "paperlight", "orange")[i % 3]) for i in range(9)]
    for f in range(REVEAL_FRAMES):
        t = f / (REVEAL_FRAMES - 1)
        cx = cx0 + f * REVEAL_W
        clip = svg.clip(f"M{f * REVEAL_W} 0h{REVEAL_W}v{REVEAL_H}h{-REVEAL_W}Z")
        fade = 1.0 if t < 0.5 else 1 - 0.8 * (t - 0.5) / 0.5
        parts = []
        if f > 0:
            ray_in, ray_out = 14 + 26 * t, 26 + 30 * min(1.0, t * 1.8)
            rays = []
            for i in range(12):
                a = 2 * math.pi * i / 12 + 0.26
                reach = ray_out * (1 if i % 2 == 0 else 0.75)
                rays.append(pen.line(cx + ray_in * math.cos(a), cy + ray_in * math.sin(a) * 0.8,
                                     cx + reach * math.cos(a), cy + reach * math.sin(a) * 0.8, bow=0))
            parts.append(path(" ".join(rays), stroke=c("gold"), width=6 * (1 - t * 0.5), opacity=0.9))
        if f < 4:
            ring = 14 + 44 * t * 1.6
            parts.append(path(pen.circle(cx, cy, ring, amp=1.0), stroke=c("paperlight"), width=7 * (1 - f / 4),
                              opacity=0.9))
        # the flash in the middle: big at first, then shrinking to a twinkle
        core = 32 * (1 - t) ** 0.8 + 8
        parts.append(twinkle(svg, cx, cy, core, "paperlight" if f < 3 else "gold"))
        if f > 0:
            for a, speed, colour in flyers:
                d = 22 + 56 * speed * t ** 0.8
                parts.append(twinkle(svg, cx + d * math.cos(a), cy + d * math.sin(a) * 0.62, 10 * (1 - 0.5 * t) + 2,
                                     colour))
        svg.add(group([group(parts, opacity=n(fade))], clip=clip))
    save("files/animation/buttonreveal.svg", svg)


# ----------------------------------------------------------------------------------------------------------------
# The friends panel beside the round, in the "ingame" atlas: recipes in friends.py.


def friends_panel():
    ig = "atlases/ingame"
    save(f"{ig}/friendstab.svg", fp.friends_tab())
    save(f"{ig}/friendschattxt.svg", fp.friends_chat_label())
    save(f"{ig}/searchtab.svg", fp.search_header())
    save(f"{ig}/Playertab.svg", fp.friend_tab())
    save(f"{ig}/chatwindow.svg", fp.chat_window())
    save(f"{ig}/chatbox.svg", fp.chat_box())
    save(f"{ig}/menubutton.svg", fp.menu_dots())
    save(f"{ig}/menubase.svg", card("ingame/menubase", 290, 250, tape=(), radius=26))
    save(f"{ig}/Heartsentchat.svg", fp.heart_sent())
    save(f"{ig}/chatpointerleft.svg", fp.chat_pointer(True))
    save(f"{ig}/chatpointerright.svg", fp.chat_pointer(False))
    save(f"{ig}/chatbubble.svg", fp.outside_bubble())
    save(f"{ig}/chatbubblepic.svg", fp.bubble_picture_frame())
    save(f"{ig}/friendrequest.svg", fp.request_base())
    save(f"{ig}/pendingdark.svg", fp.pending_dark())

    for state in ("up", "down"):
        pressed = state == "down"
        save(f"{ig}/friendsbuttonopen{state}.svg", fp.tab_button(True, pressed))
        save(f"{ig}/friendsbuttonclose{state}.svg", fp.tab_button(False, pressed))
        save(f"{ig}/closesearch{state}.svg",
             round_button("ingame/closesearch", 76, accent_look("red"), x_glyph, pressed=pressed))
        save(f"{ig}/send{state}.svg", round_button("ingame/send", 92, accent_look("green"), fp.send_arrow,
                                                   pressed=pressed))
        save(f"{ig}/accept{state}.svg", round_button("ingame/accept", 84, accent_look("green"), fp.tick_glyph,
                                                     pressed=pressed))
        save(f"{ig}/decline{state}.svg", round_button("ingame/decline", 84, accent_look("red"), x_glyph,
                                                      pressed=pressed))
        save(f"{ig}/heartsend{state}.svg", fp.heart_send(pressed))
        # Drawn with the wobble of the leaderboard's sign-up button, so that the one sign-up mask fits both.
        save(f"{ig}/loginsignyellow{state}.svg",
             button("leaderboard/loginsignup", 540, 120, accent_look("gold"), "LOG IN / SIGN UP", icon=friends_icon,
                    pressed=pressed))
    pair("ingame", "facebookinvite", 560, 74, accent_look("orange"), "INVITE FRIENDS", icon=friends_icon)
    pair("ingame", "unfriend", 240, 84, PAPER_LOOK, "UNFRIEND")
    pair("ingame", "block", 240, 84, accent_look("red"), "BLOCK")
    use("ingame", "addfriend2up", "shared/addfriendup.svg")
    use("ingame", "addfriend2down", "shared/addfriendown.svg")

    # The guest's card.
    save(f"{ig}/loginperkstxyellow.svg", fp.perks_title("ingame/loginperkstxyellow", 560, 110, "LOG IN PERKS", 52,
                                                        "gold"))
    save(f"{ig}/loginperksmall.svg", fp.perks_title("ingame/loginperksmall", 320, 64, "LOG IN PERKS", 26, "orange"))
    for frame, icon in (("perkschat", ic.chat_icon), ("perkshelp", ic.help_bubbles), ("perkshearts", ic.hearts_unlock),
                        ("perkstats", ic.bar_chart), ("perkinvite", ic.paper_plane)):
        save(f"{ig}/{frame}.svg", fp.perk_icon(frame, icon))
    save(f"{ig}/loginsignupglowsmall.svg",
         shine_glow("ingame/loginsignupglowsmall", 620, 170, 540, 120, [(0.05, 0.3, 12), (0.95, 0.72, 10)],
                    scale=0.8))

    # The rows show the avatar frames at half size round a 100 x 100 avatar: the shared pictures at twice their
    # size, every line and wobble doubled.
    for i, style in enumerate([None] + ic.FRAME_STYLES):
        frame = "playerframedefault" if style is None else f"playerframe{i}"
        svg = Svg(FRAME_SIZE * 2, FRAME_SIZE * 2, f"shared/{frame}")
        svg.add(group([ic.avatar_frame(svg, FRAME_SIZE / 2, FRAME_SIZE / 2 - 1, AVATAR_HOLE, style)],
                      transform="scale(2)"))
        save(f"{ig}/{frame}.svg", svg)
    for frame, shared_pic in (("myplayerbar", "myplayerbar"), ("hourlyheartbase", "hourlyheartbase"),
                              ("profilepic", "defaultavatar")):
        use("ingame", frame, f"shared/{shared_pic}.svg")


JOBS = [dialog_buttons, unfriend, reconnect, rate, login, shop, loading, mainmenu, profilepic, masks, shared, heartbar, ingame,
        leaderboard, guess_row, keyboard, reward, bonus, avatar_frames, buttonreveal, profile_badge, friends_panel,
        menu_pages]

if __name__ == "__main__":
    wanted = sys.argv[1] if len(sys.argv) > 1 else ""
    for job in JOBS:
        if wanted in job.__name__:
            job()
    print("\n".join(written))
