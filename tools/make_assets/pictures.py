"""The scene's pictures: fence tiles, the tree, the error cross, the title
banner and the two goat photos.

The game draws the fence tiles doubled, the tree halved, the cross eight times
enlarged and the photo four times enlarged; each drawing is sized for that.
All but the banner are keyed by their top-left pixel, so each has magenta in
that corner and wherever it is see-through, and nowhere else. The banner is
keyed by pure black instead.
"""

import math

from pixels import BLACK, Canvas, Lcg, from_map, mix

# ---- fence ---------------------------------------------------------------------------
# Weathered wood: o outline, d dark, w wood, l light grain, s the grass shadow
# at a post's foot.

FENCE_PALETTE = {
    "o": (58, 34, 18),
    "d": (116, 72, 38),
    "w": (158, 104, 56),
    "l": (198, 146, 88),
    "s": (70, 150, 8),
}

# A post seen from above and in front, with the rail that runs down the side
# of the pen to the next tile's post. Tiles stack without gaps, so the rail
# leaves the bottom edge and comes in at the top to meet the post.
VERTICAL_FENCE = """
.....owlwdo.....
....oooooooo....
...olllllllwo...
...ollwwwwlwo...
...olwwwwwwdo...
...oddddddddo...
...owlwwwwwdo...
...owlwwwlwdo...
...owwwwwlwdo...
...owwlwwwwdo...
...owwlwwwwdo...
...owwwwwwldo...
...owwwwwwldo...
...oddddddddo...
....oooooooo....
.....olwwdo.....
.....olwwdo.....
.....owlwdo.....
.....owlwdo.....
.....owlwdo.....
.....owwldo.....
.....owwldo.....
.....owwldo.....
.....olwwdo.....
.....olwwdo.....
.....olwwdo.....
.....owlwdo.....
.....owlwdo.....
.....owwldo.....
.....owwldo.....
.....owwwdo.....
.....owwwdo.....
""".split()

# One panel of the top and bottom fences: two posts and two rails. The game
# leaves a small gap between panels.
HORIZONTAL_FENCE = """
.oo..............oo.
olwo............olwo
owdo............owdo
olwooooooooooooowldo
owdolllwwwwllwwwowdo
olwowwwwwlwwwwwwolwo
owdoddddddddddddowdo
olwooooooooooooowldo
owdo............owdo
olwooooooooooooowldo
owdowwllwwwwwllwowdo
olwowwwwwwlwwwwwolwo
owdoddddddddddddowdo
olwooooooooooooowldo
owdo............owdo
oooo............oooo
""".split()


def fence_tiles():
    vertical = from_map(VERTICAL_FENCE, FENCE_PALETTE)
    horizontal = from_map(HORIZONTAL_FENCE, FENCE_PALETTE)
    return vertical, horizontal


# ---- tree ------------------------------------------------------------------------------
# Drawn at half the file's size and doubled, so every pixel is a 2 by 2 block
# that survives the game's halving, whichever pixel of each block it keeps.

LEAF_OUTLINE = (22, 58, 20)
LEAF_DARK = (30, 92, 32)
LEAF_MID = (46, 126, 40)
LEAF_LIGHT = (84, 160, 52)
LEAF_SHINE = (132, 196, 78)
BARK_DARK = (72, 44, 24)
BARK = (112, 72, 40)
BARK_LIGHT = (150, 102, 60)


def tree():
    w, h = 120, 160
    cx0, cy0 = 60, 60  # the crown's centre
    crown = Canvas(w, h)
    rnd = Lcg(7)

    # Leaf clumps, from the back and the bottom forwards; each is lit from the
    # upper left and has a shadowed rim below, so the crown shows its lobes.
    clumps = [(cx0, cy0, 44, 40)]
    for _ in range(30):
        a = rnd.range(0, 2 * math.pi)
        d = rnd.range(0.4, 0.95)
        r = rnd.range(12, 18)
        clumps.append((cx0 + math.cos(a) * 38 * d, cy0 + math.sin(a) * 42 * d, r, r * 0.9))
    clumps.sort(key=lambda c: c[1])
    clumps = clumps[::-1][:1] + sorted(clumps[1:], key=lambda c: c[1] + c[0] * 0.3)

    def lit(cy):
        def shade(dx, dy):
            if dx * dx + dy * dy > 0.7 and dx * 0.5 + dy > 0.45:
                return LEAF_DARK
            light = -(dx + dy) * 0.55 + (cy0 - cy) / 50
            if light > 0.9:
                return LEAF_SHINE
            if light > 0.3:
                return LEAF_LIGHT
            return LEAF_MID
        return shade

    for cx, cy, rx, ry in clumps:
        crown.ellipse(cx, cy, rx, ry, None, lit(cy))
    # leaves: small specks of a neighbouring shade so the clumps look leafy
    for _ in range(320):
        x, y = int(rnd.range(0, w)), int(rnd.range(0, h))
        here = crown.get(x, y)
        if here is None:
            continue
        darker = {LEAF_SHINE: LEAF_LIGHT, LEAF_LIGHT: LEAF_MID, LEAF_MID: LEAF_DARK, LEAF_DARK: LEAF_MID}[here]
        crown.set(x, y, darker)
        crown.set(x + 1, y, darker)
    # the crown ends above the trunk's foot so the trunk shows
    for y in range(120, h):
        crown.px[y] = [None] * w
    crown.trim_nubs()
    crown.outline(LEAF_OUTLINE)

    trunk = Canvas(w, h)
    trunk.polygon([(53, 96), (67, 96), (69, 148), (78, 156), (42, 156), (51, 148)], BARK)
    trunk.polygon([(61, 104), (64, 104), (65, 152), (61, 152)], BARK_LIGHT)
    trunk.polygon([(53, 108), (56, 108), (55, 154), (51, 154)], BARK_DARK)
    # two branches reaching into the crown
    trunk.line(58, 104, 44, 84, BARK, 4)
    trunk.line(63, 102, 77, 82, BARK, 4)
    for y in (124, 133, 141):  # knots in the bark
        trunk.set(58, y, BARK_DARK)
        trunk.set(59, y + 1, BARK_DARK)
    trunk.outline(BARK_DARK)

    picture = Canvas(w, h)
    picture.paste(trunk, 0, 0)
    picture.paste(crown, 0, 0)
    return picture.scaled(2)


# ---- the error cross -----------------------------------------------------------------
# 125 by 124, enlarged eight times to cover the whole frame.

CROSS_RED = (214, 28, 28)
CROSS_LIGHT = (246, 92, 78)
CROSS_DARK = (128, 8, 12)


def error_cross():
    w, h = 125, 124
    cross = Canvas(w, h)
    half = 10.5  # half the stroke's width
    for (x0, y0, x1, y1) in ((14, 12, 111, 112), (111, 12, 14, 112)):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy)
        ox, oy = -dy / n * half, dx / n * half
        cross.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], CROSS_RED)
    # a lighter edge along the upper left of each stroke gives it some body
    edge = [(x, y) for y in range(h) for x in range(w)
            if cross.get(x, y) and (cross.get(x - 2, y) is None or cross.get(x, y - 2) is None)]
    for x, y in edge:
        cross.set(x, y, CROSS_LIGHT)
    cross.outline(CROSS_DARK, diagonal=True)
    return cross


# ---- the title banner ---------------------------------------------------------------
# A parchment ribbon, 600 by 50, behind the title, which starts 30 pixels in.
# Pure black is its see-through colour, so nothing inside is pure black.

PARCHMENT = (240, 222, 170)
PARCHMENT_SHADE = (218, 192, 134)
PARCHMENT_DEEP = (176, 140, 86)
RIBBON_EDGE = (92, 56, 28)
RIBBON_TAIL = (196, 60, 48)
RIBBON_TAIL_DARK = (136, 32, 30)


# An inked goat's head on the banner's right, where the title leaves room.
BANNER_GOAT = """
.oo..............oo.
o..o............o..o
.o..o..........o..o.
..o..oooooooooo..o..
oooooo........oooooo
o....o........o....o
.oooo..........oooo.
....o..........o....
....o...o..o...o....
....o..........o....
.....o........o.....
.....o..oooo..o.....
......o..oo..o......
.......o....o.......
........o..o........
.........oo.........
""".split()


def banner():
    w, h = 600, 50
    tails = Canvas(w, h)
    # Swallow-tailed red ends, folded behind the parchment.
    tails.polygon([(0, 10), (40, 10), (40, 48), (0, 48), (12, 29)], RIBBON_TAIL)
    tails.polygon([(600, 10), (560, 10), (560, 48), (600, 48), (588, 29)], RIBBON_TAIL)
    tails.polygon([(28, 40), (40, 40), (40, 48), (28, 48)], RIBBON_TAIL_DARK)
    tails.polygon([(560, 40), (572, 40), (572, 48), (560, 48)], RIBBON_TAIL_DARK)
    tails.outline(RIBBON_EDGE)

    body = Canvas(w, h)
    body.rect(24, 2, 552, 41, PARCHMENT)
    body.rect(24, 36, 552, 7, PARCHMENT_SHADE)
    rnd = Lcg(11)
    for _ in range(500):  # fibres in the parchment
        x, y = int(rnd.range(26, 574)), int(rnd.range(4, 41))
        body.set(x, y, PARCHMENT_SHADE)
        body.set(x + 1, y, PARCHMENT_SHADE)
    for x in (24, 25, 574, 575):  # rolled edges
        for y in range(2, 43):
            body.set(x, y, PARCHMENT_DEEP)
    for x in range(32, 568, 6):  # stitching along both edges
        body.rect(x, 5, 3, 1, PARCHMENT_DEEP)
        body.rect(x, 39, 3, 1, PARCHMENT_DEEP)
    body.paste(from_map(BANNER_GOAT, {"o": RIBBON_EDGE}).scaled(2), 516, 7)
    body.outline(RIBBON_EDGE)

    picture = Canvas(w, h)
    picture.paste(tails, 0, 0)
    picture.paste(body, 0, 0)
    return picture


# ---- the goat photos ---------------------------------------------------------------------
# A snapshot in a white instant-photo frame, casting a soft shadow on the grass.
# The portrait is rendered with several samples a pixel, so it looks like a
# photo rather than pixel art (the game enlarges it four times).

PHOTO_W, PHOTO_H = 108, 122
FRAME_SIDE, FRAME_TOP, FRAME_BOTTOM = 6, 6, 22
SHADOW = 3
PAPER = (246, 244, 236)
PAPER_EDGE = (196, 192, 180)
PHOTO_SHADOW = (60, 128, 12)

FUR = (240, 238, 230)
FUR_SHADOW = (176, 172, 168)
HORN_LIGHT = (196, 176, 140)
HORN_DEEP = (112, 96, 74)
NOSE = (204, 150, 150)


def lambert(base, dark, nx, ny):
    """Fur lit from the upper left: nx, ny in -1..1 within a rounded shape."""
    nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
    light = max(0.0, -0.45 * nx - 0.55 * ny + 0.7 * nz)
    return mix(dark, base, 0.35 + 0.65 * light)


class Ellipse:
    def __init__(self, cx, cy, rx, ry, colour, angle=0.0, lit=True, dark=FUR_SHADOW):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.colour, self.dark, self.lit = colour, dark, lit
        self.cos, self.sin = math.cos(angle), math.sin(angle)

    def sample(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u = (dx * self.cos + dy * self.sin) / self.rx
        v = (-dx * self.sin + dy * self.cos) / self.ry
        if u * u + v * v > 1:
            return None
        return lambert(self.colour, self.dark, u, v) if self.lit else self.colour


class Horn:
    """A ridged horn along a quadratic curve, thinning to its tip."""

    def __init__(self, p0, p1, p2, r0, r1):
        self.points = []
        for i in range(41):
            t = i / 40
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
            self.points.append((x, y, r0 + (r1 - r0) * t, t))

    def sample(self, x, y):
        for px, py, r, t in reversed(self.points):
            d = math.hypot(x - px, y - py)
            if d <= r:
                ridge = 0.75 + 0.25 * math.cos(t * 60)  # the rings of a goat's horn
                return mix(HORN_DEEP, HORN_LIGHT, ridge * (1 - d / r * 0.6))
        return None


class Polygon:
    def __init__(self, points, colour):
        self.points, self.colour = points, colour

    def sample(self, x, y):
        inside = False
        for (ax, ay), (bx, by) in zip(self.points, self.points[1:] + self.points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return self.colour if inside else None


def scenery(x, y, w, h):
    """Sky, a far hill and the meadow behind the goat."""
    horizon = h * 0.55 + math.sin(x / w * 5) * 3
    if y < horizon:
        return mix((150, 196, 236), (214, 230, 240), y / horizon)
    return mix((118, 176, 70), (74, 136, 40), (y - horizon) / (h - horizon))


def goat_portrait(male):
    cx = 48
    shapes = []
    # back to front: neck and shoulders, ears, horns, head, muzzle
    shapes.append(Ellipse(cx, 104, 44, 26, FUR))
    shapes.append(Ellipse(cx, 76, 20, 28, FUR))
    shapes.append(Ellipse(cx - 23, 38, 14, 5.5, FUR, angle=0.35))
    shapes.append(Ellipse(cx + 23, 38, 14, 5.5, FUR, angle=-0.35))
    shapes.append(Ellipse(cx - 23, 38.5, 10, 3, (226, 184, 176), angle=0.35, lit=False))
    shapes.append(Ellipse(cx + 23, 38.5, 10, 3, (226, 184, 176), angle=-0.35, lit=False))
    if male:
        shapes.append(Horn((cx - 8, 24), (cx - 30, 0), (cx - 36, 20), 6, 1.5))
        shapes.append(Horn((cx + 8, 24), (cx + 30, 0), (cx + 36, 20), 6, 1.5))
        # the billy's beard, a shade greyer than his coat so it shows against the chest
        shapes.append(Polygon([(cx - 8, 68), (cx + 8, 68), (cx + 4, 90), (cx, 100), (cx - 4, 90)], (196, 190, 176)))
        shapes.append(Polygon([(cx - 2, 72), (cx + 1, 72), (cx + 0.5, 96), (cx - 0.5, 96)], (170, 164, 150)))
    else:
        shapes.append(Horn((cx - 6, 24), (cx - 11, 12), (cx - 15, 12), 3.5, 1.2))
        shapes.append(Horn((cx + 6, 24), (cx + 11, 12), (cx + 15, 12), 3.5, 1.2))
        shapes.append(Ellipse(cx, 84, 19, 3, (196, 40, 52), lit=False))  # red collar
        shapes.append(Ellipse(cx, 90, 5, 5, (228, 184, 60), dark=(140, 100, 20)))  # bell
    shapes.append(Ellipse(cx, 42, 15, 18, FUR))
    shapes.append(Ellipse(cx, 62, 11, 11, FUR))
    shapes.append(Ellipse(cx - 9, 40, 3.2, 2.4, (186, 150, 60), lit=False))
    shapes.append(Ellipse(cx + 9, 40, 3.2, 2.4, (186, 150, 60), lit=False))
    shapes.append(Ellipse(cx - 9, 40, 2.2, 0.8, (16, 12, 10), lit=False))  # goats' pupils are bars
    shapes.append(Ellipse(cx + 9, 40, 2.2, 0.8, (16, 12, 10), lit=False))
    shapes.append(Ellipse(cx - 3.5, 66, 1.6, 2.2, (90, 60, 60), lit=False, angle=0.4))
    shapes.append(Ellipse(cx + 3.5, 66, 1.6, 2.2, (90, 60, 60), lit=False, angle=-0.4))
    shapes.append(Polygon([(cx - 5, 71), (cx + 5, 71), (cx + 4, 72.2), (cx - 4, 72.2)], (120, 80, 80)))
    if not male:
        # a daisy behind the ear
        for a in range(6):
            shapes.append(Ellipse(cx + 30 + 3 * math.cos(a), 31 + 3 * math.sin(a), 2, 2, (250, 250, 250), lit=False))
        shapes.append(Ellipse(cx + 30, 31, 1.6, 1.6, (240, 190, 40), lit=False))
    return shapes


def goat_photo(male):
    # The paper starts one pixel in, so the top-left pixel is see-through and
    # keys the picture; its shadow falls a little to the lower right.
    paper_w, paper_h = PHOTO_W - SHADOW - 1, PHOTO_H - SHADOW - 1
    inner_w = paper_w - 2 * FRAME_SIDE
    inner_h = paper_h - FRAME_TOP - FRAME_BOTTOM
    shapes = list(reversed(goat_portrait(male)))
    rnd = Lcg(5 if male else 3)
    photo = Canvas(PHOTO_W, PHOTO_H)
    photo.rect(1 + SHADOW, 1 + SHADOW, paper_w, paper_h, PHOTO_SHADOW)
    photo.rect(1, 1, paper_w, paper_h, PAPER)
    photo.rect(1, paper_h, paper_w, 1, PAPER_EDGE)
    photo.rect(paper_w, 1, 1, paper_h, PAPER_EDGE)
    n = 3  # samples a side
    for py in range(inner_h):
        for px in range(inner_w):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = px + (sx + 0.5) / n
                    y = py + (sy + 0.5) / n
                    colour = None
                    for shape in shapes:
                        colour = shape.sample(x, y)
                        if colour is not None:
                            break
                    colour = colour or scenery(x, y, inner_w, inner_h)
                    for i in range(3):
                        acc[i] += colour[i]
            # a touch of film grain and a darker rim, as a snapshot has
            vignette = math.hypot(px / inner_w - 0.5, py / inner_h - 0.5)
            grain = rnd.range(-5, 5)
            pixel = tuple(max(1, min(254, round(a / (n * n) * (1 - 0.35 * vignette ** 2) + grain))) for a in acc)
            photo.set(1 + FRAME_SIDE + px, 1 + FRAME_TOP + py, pixel)
    return photo


def all_pictures():
    """File name -> (canvas, key colour)."""
    from pixels import MAGENTA
    vertical, horizontal = fence_tiles()
    return {
        "vertical_fence.png": (vertical, MAGENTA),
        "horizontal_fence.png": (horizontal, MAGENTA),
        "tree.png": (tree(), MAGENTA),
        "x.png": (error_cross(), MAGENTA),
        "banner.png": (banner(), BLACK),
        "dall-schaf-white-f.png": (goat_photo(male=False), MAGENTA),
        "dall-schaf-white-m.png": (goat_photo(male=True), MAGENTA),
    }
