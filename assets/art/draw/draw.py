"""Draws the first set of sketchbook frames into assets/art: python3 assets/art/draw/draw.py [name-filter]

Each function below writes the pictures of one atlas or file. Run it again after changing a recipe in sketch.py;
a frame touched up by hand afterwards should lose its line here, so that a rerun never overwrites the hand work.
"""

import math
import sys

sys.dont_write_bytecode = True  # keep the art folder free of caches

import doodles as dd  # noqa: E402
from sketch import (ACCENTS, ART, BOLD, INK, INK_CARD, INK_FINE, PAPER_LOOK, SEMI, Svg,  # noqa: E402
                    accent_look, button, c, card, card_onto, fit_size, friends_icon, group, hatch, hatch_patch,
                    heart, lettering, palette, path, reconnect_icon, round_button, star, tokens_in, x_glyph)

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


def unfriend():
    save("atlases/unfriend/rewardbase.svg", card("unfriend/rewardbase", 760, 500))
    for state in ("up", "down"):
        save(f"atlases/unfriend/close{state}.svg",
             round_button("unfriend/close", 150, accent_look("red"), x_glyph, pressed=state == "down"))
    pair("unfriend", "okay", 360, 130, accent_look("green"), "OKAY")
    pair("unfriend", "yes", 300, 130, accent_look("green"), "YES")
    pair("unfriend", "no", 300, 130, accent_look("red"), "NO")
    pair("unfriend", "confirm", 360, 130, accent_look("green"), "CONFIRM")
    pair("unfriend", "update", 360, 130, accent_look("blue"), "UPDATE")
    # The connect button's frames keep the names the dialogs look up: connectfbup and connectdown.
    save("atlases/unfriend/connectfbup.svg",
         button("unfriend/connect", 420, 130, accent_look("blue"), "CONNECT", icon=friends_icon))
    save("atlases/unfriend/connectdown.svg",
         button("unfriend/connect", 420, 130, accent_look("blue"), "CONNECT", icon=friends_icon, pressed=True))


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


def login():
    save("atlases/login/rewardbase.svg", card("login/rewardbase", 980, 620, radius=38))


def shop():
    save("atlases/shop/framebase.svg", card("shop/framebase", 900, 640, tape=("tl", "tr"), radius=38))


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
    for frame, shared in (("hearts", "heart"), ("hourlyheart", "hourlyheart"), ("giftbox", "giftbox"),
                          ("buttonshine", "buttonshine"), ("crown", "crown")):
        use("mainmenu", frame, f"shared/{shared}.svg")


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


# ----------------------------------------------------------------------------------------------------------------
# Pictures several atlases share, and one seed frame for each atlas that later work fills in.


def shared():
    svg = Svg(100, 92, "shared/heart")
    svg.add(heart(svg, 50, 47, 92))
    save("shared/heart.svg", svg)

    svg = Svg(100, 96, "shared/hourlyheart")
    svg.add(heart(svg, 46, 45, 86), dd.clock_badge(svg, 76, 70, 20))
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
    save("atlases/heartbar/hourlyheartbase.svg", svg)

    svg = Svg(140, 140, "heartbar/giftboxblink")
    svg.add(dd.sunburst(svg, 70, 70, 70, rays=12))
    svg.add(dd.giftbox(svg, 70, 64, 100, glow=True))
    for x, y, r in ((20, 26, 11), (122, 30, 9), (124, 122, 8)):
        svg.add(dd.sparkle(svg, x, y, r))
    save("atlases/heartbar/giftboxblink.svg", svg)
    use("heartbar", "hourlyheart", "shared/hourlyheart.svg")
    use("heartbar", "giftbox", "shared/giftbox.svg")


def ingame():
    svg = Svg(180, 180, "ingame/timerbase")
    pen = svg.pen
    cx, cy, r = 90, 100, 70
    knob = pen.rrect(76, 8, 28, 20, 5, amp=0.6)
    stem = pen.rrect(82, 22, 16, 14, 2, amp=0.4)
    side = pen.polygon([(140, 38), (154, 50), (146, 58), (132, 46)], amp=0.4, step=8, round_corners=3)
    face = pen.circle(cx, cy, r)
    ticks = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        r0 = r * (0.78 if i % 3 == 0 else 0.85)
        ticks.append(pen.line(cx + r0 * math.sin(a), cy - r0 * math.cos(a),
                              cx + r * 0.93 * math.sin(a), cy - r * 0.93 * math.cos(a), bow=0))
    svg.add(path(side, fill=c("red"), stroke=c("ink"), width=4),
            path(stem, fill=c("papershadow"), stroke=c("ink"), width=4),
            path(knob, fill=c("red"), stroke=c("ink"), width=4),
            group([path(face, fill=c("papershadow"))], transform="translate(3 5)"),
            path(face, fill=c("paperlight")),
            group([path(face, stroke=c("red"), width=24)], clip=svg.clip(face)),
            hatch_patch(svg, face, cx + r * 0.6, cy + r * 0.6, r * 0.5, r * 0.4, c("papershadow"), spacing=7,
                        opacity=0.8),
            path(" ".join(ticks), stroke=c("ink"), width=4),
            path(face, stroke=c("ink"), width=INK),
            path(pen.circle(cx, cy, r - 12, amp=0.8), stroke=c("ink"), width=2.5))
    save("atlases/ingame/timerbase.svg", svg)
    for frame, shared_pic in (("hourlyheart", "hourlyheart"), ("giftbox", "giftbox"),
                              ("buttonshine", "buttonshine"), ("crown", "crown")):
        use("ingame", frame, f"shared/{shared_pic}.svg")


def leaderboard():
    for frame, shared_pic in (("hearts", "heart"), ("hourlyheart", "hourlyheart"), ("giftbox", "giftbox"),
                              ("buttonshine", "buttonshine"), ("crown", "crown")):
        use("leaderboard", frame, f"shared/{shared_pic}.svg")


def keyboard():
    W, H = 1920, 420
    svg = Svg(W, H, "keyBoard/Keyboardbase")
    pen = svg.pen
    svg.add(f'<rect width="{W}" height="{H}" fill="{c("paper")}"/>')
    rules = " ".join(pen.line(0, y, W, y + pen.jitter(2)) for y in range(96, H, 80))
    svg.add(path(rules, stroke=c("paperdark"), width=4))
    svg.add(group([path(pen.line(150, 16, 152, H), stroke=c("pink"), width=4)], opacity=0.6))
    svg.add(hatch_patch(svg, None, W, H, 300, 120, c("paperdark"), spacing=12, opacity=0.9),
            hatch_patch(svg, None, 0, H, 200, 90, c("paperdark"), spacing=12, opacity=0.9))
    svg.add(f'<rect width="{W}" height="14" fill="{c("papershadow")}" opacity="0.7"/>')
    top = pen.polyline([(x, 14 + pen.jitter(1.5)) for x in range(-20, W + 161, 160)], amp=0.5)
    svg.add(path(top, stroke=c("ink"), width=INK_CARD))
    save("atlases/keyBoard/Keyboardbase.svg", svg)


def reward():
    svg = Svg(700, 700, "reward/rewardglow")
    svg.add(dd.sunburst(svg, 350, 350, 350, rays=18))
    save("atlases/reward/rewardglow.svg", svg)


def bonus():
    svg = Svg(1200, 260, "bonus/gamemodebase")
    svg.add(dd.ribbon(svg, 1200, 260, "teal"))
    save("atlases/bonus/gamemodebase.svg", svg)


JOBS = [unfriend, reconnect, rate, login, shop, loading, mainmenu, profilepic, masks, shared, heartbar, ingame,
        leaderboard, keyboard, reward, bonus]

if __name__ == "__main__":
    wanted = sys.argv[1] if len(sys.argv) > 1 else ""
    for job in JOBS:
        if wanted in job.__name__:
            job()
    print("\n".join(written))
