"""The goat sheet: 4 rows ("down", "left", "right", "up") of a four-frame walk,
each frame 63 by 63 pixels, on pure black, which the game leaves out.

Every goat is drawn part by part from back to front; each part gets its own
near-black outline, so that a goat stays one readable shape where herds
overlap. Pure black never appears inside a goat. The fallen goat is frame 0 of
"left" turned upside down, so that frame is a wide stride: on its back the
goat shows four legs in the air.
"""

from pixels import Canvas

FRAME = 63
ROWS = ("down", "left", "right", "up")

OUTLINE = (20, 20, 20)
WHITE = (246, 243, 233)
SHADE = (212, 206, 192)
DEEP = (176, 168, 154)
HOOF = (78, 66, 58)
HORN = (196, 170, 120)
HORN_DARK = (150, 122, 82)
PINK = (232, 150, 150)
EYE = (32, 26, 20)
EYE_LIGHT = (214, 170, 52)

# Where each foot is, relative to its hip, in the four frames of the walk: a
# leg reaches forward, is under the hip, reaches back, then swings forward
# lifted. Diagonal legs move together, as a walking goat's do.
STRIDE = (4, 0, -4, 0)
LIFT = (0, 0, 0, 2)


def body_shade(top, low, cut=0.35):
    return lambda dx, dy: low if dy > cut else top


class Frame:
    """One frame, built from outlined parts pasted back to front."""

    def __init__(self):
        self.canvas = Canvas(FRAME, FRAME)

    def part(self, draw):
        piece = Canvas(FRAME, FRAME)
        draw(piece)
        piece.trim_nubs()
        piece.outline(OUTLINE)
        self.canvas.paste(piece, 0, 0)


# ---- seen from the side, facing right --------------------------------------------

def leg(c, hip_x, hip_y, foot_dx, lift, length, colour):
    foot_x, foot_y = hip_x + foot_dx, hip_y + length - lift
    c.line(hip_x, hip_y, foot_x, foot_y - 2, colour, 3)
    c.rect(round(foot_x) - 1, round(foot_y) - 2, 3, 2, HOOF)


def side_frame(phase):
    f = Frame()
    bob = 1 if phase in (1, 3) else 0
    top = 22 - bob  # top of the body
    legs_y = top + 14  # hips, hidden inside the body
    ground = 54
    length = ground - legs_y

    # Diagonal pairs share a phase: near front with far back, far front with near back.
    def far_legs(c):
        other = (phase + 2) % 4
        leg(c, 39, legs_y, STRIDE[other], LIFT[other], length, DEEP)
        leg(c, 20, legs_y, STRIDE[phase], LIFT[phase], length, DEEP)

    def near_legs(c):
        other = (phase + 2) % 4
        leg(c, 36, legs_y, STRIDE[phase], LIFT[phase], length, WHITE)
        leg(c, 17, legs_y, STRIDE[other], LIFT[other], length, WHITE)

    def torso(c):
        c.ellipse(28.5, top + 9, 16, 9.5, None, body_shade(WHITE, SHADE))
        # the neck rises forward from the chest
        c.polygon([(35, top + 3), (41, top - 6), (46, top - 10), (52, top - 6), (47, top + 4), (44, top + 11)], WHITE)
        # a short tail, cocked up
        c.polygon([(14, top + 3), (9, top - 3), (11, top - 4), (17, top + 2)], WHITE)

    hy = top - 9  # the head's centre line

    def ears_horns(c):
        c.polygon([(44, hy - 1), (47, hy + 1), (41, hy + 6), (38, hy + 5)], SHADE)  # drooping ear
        # horns sweep up and back
        bends = [(47, hy - 3), (45, hy - 7), (43, hy - 9), (40, hy - 9)]
        for (x0, y0), (x1, y1) in zip(bends, bends[1:]):
            c.line(x0, y0, x1, y1, HORN, 2)

    def head(c):
        c.ellipse(49, hy, 6.5, 5.5, WHITE)
        c.polygon([(50, hy - 3), (57, hy + 1), (59, hy + 4), (57, hy + 7), (50, hy + 5)], WHITE)  # muzzle
        c.polygon([(51, hy + 5), (56, hy + 6), (53, hy + 12)], SHADE)  # beard

    f.part(far_legs)
    f.part(near_legs)
    f.part(torso)
    f.part(ears_horns)
    f.part(head)
    c = f.canvas
    c.rect(50, hy - 2, 2, 2, EYE)
    c.set(50, hy - 2, EYE_LIGHT)
    c.set(58, hy + 2, PINK)  # nostril
    c.rect(56, hy + 5, 2, 1, OUTLINE)  # mouth
    return c


# ---- seen from the front ("down") and from behind ("up") ---------------------------------

def front_frame(phase):
    f = Frame()
    bob = 1 if phase in (1, 3) else 0
    sway = (0, 1, 0, -1)[phase]
    lift_left = 2 if phase == 1 else 0
    lift_right = 2 if phase == 3 else 0

    def hind_legs(c):
        leg(c, 24 + sway, 38, -1, lift_right, 12, DEEP)
        leg(c, 38 + sway, 38, 1, lift_left, 12, DEEP)

    def front_legs(c):
        leg(c, 26 + sway, 38, 0, lift_left, 17, WHITE)
        leg(c, 36 + sway, 38, 0, lift_right, 17, WHITE)

    def body(c):
        c.ellipse(31 + sway, 35 - bob, 12.5, 10, None, body_shade(WHITE, SHADE, 0.45))

    def ears_horns(c):
        x, y = 31 + sway, 17 - bob
        c.ellipse(x - 9, y + 1, 5, 2.2, SHADE)
        c.ellipse(x + 9, y + 1, 5, 2.2, SHADE)
        c.line(x - 3, y - 5, x - 6, y - 11, HORN, 2)
        c.line(x + 3, y - 5, x + 6, y - 11, HORN, 2)

    def head(c):
        x, y = 31 + sway, 17 - bob
        c.ellipse(x, y, 6.5, 7, WHITE)
        c.ellipse(x, y + 7, 4.5, 4, WHITE)  # muzzle
        c.polygon([(x - 2, y + 10), (x + 3, y + 10), (x + 0.5, y + 16)], SHADE)  # beard

    f.part(hind_legs)
    f.part(front_legs)
    f.part(body)
    f.part(ears_horns)
    f.part(head)
    x, y = 31 + sway, 17 - bob
    c = f.canvas
    for ex in (x - 4, x + 3):
        c.set(ex, y, EYE_LIGHT)
        c.set(ex + 1 if ex < x else ex, y, EYE)
        c.set(ex if ex < x else ex + 1, y, EYE_LIGHT)
    c.rect(x - 2, y + 8, 2, 1, PINK)
    c.rect(x + 1, y + 8, 2, 1, PINK)
    return c


def back_frame(phase):
    f = Frame()
    bob = 1 if phase in (1, 3) else 0
    sway = (0, 1, 0, -1)[phase]
    lift_left = 2 if phase == 1 else 0
    lift_right = 2 if phase == 3 else 0

    def front_legs(c):
        leg(c, 26 + sway, 36, 0, lift_right, 12, DEEP)
        leg(c, 36 + sway, 36, 0, lift_left, 12, DEEP)

    def hind_legs(c):
        leg(c, 24 + sway, 38, -1, lift_left, 16, WHITE)
        leg(c, 38 + sway, 38, 1, lift_right, 16, WHITE)

    # Seen from behind, the head is mostly hidden: only its crown, the ears and
    # the horns show above the back.
    def ears_horns(c):
        x, y = 31 + sway, 16 - bob
        c.ellipse(x - 9, y + 1, 5, 2.2, SHADE)
        c.ellipse(x + 9, y + 1, 5, 2.2, SHADE)
        c.line(x - 3, y - 4, x - 5, y - 10, HORN, 2)
        c.line(x + 3, y - 4, x + 5, y - 10, HORN, 2)

    def head(c):
        c.ellipse(31 + sway, 17 - bob, 6, 6, None, body_shade(WHITE, SHADE, 0.5))

    def body(c):
        c.ellipse(31 + sway, 32 - bob, 13.5, 12.5, None, body_shade(WHITE, SHADE, 0.4))
        # the spine: a faint ridge from the neck to the tail
        c.line(31 + sway, 25 - bob, 31 + sway, 29 - bob, SHADE, 1)

    def tail(c):
        x, y = 31 + sway, 21 - bob
        c.polygon([(x - 1.5, y + 3), (x - 1, y - 3), (x + 1, y - 3), (x + 1.5, y + 3)], SHADE)

    f.part(front_legs)
    f.part(hind_legs)
    f.part(ears_horns)
    f.part(head)
    f.part(body)
    f.part(tail)
    return f.canvas


def sheet():
    rows = {
        "down": front_frame,
        "left": lambda phase: side_frame(phase).mirrored(),
        "right": side_frame,
        "up": back_frame,
    }
    out = Canvas(FRAME * 4, FRAME * 4)  # empty pixels are saved as black
    for r, name in enumerate(ROWS):
        for phase in range(4):
            out.paste(rows[name](phase), phase * FRAME, r * FRAME)
    return out
