"""The game's icon: a white goat's head with curved horns, seen from the
front, as pixel art in two drawings: 16 by 16 for the smallest size (and,
tripled, 48) and 32 by 32 for the rest, enlarged by whole factors so that
every size stays crisp.

The desktop's icons are see-through around the head (RGBA); the window's own
icon is the 64-pixel one, keyed by magenta in its top-left corner like the
scene's pictures, because the game loads it the same way.
"""

from pixels import Canvas, from_map

# o outline, w white fur, s fur in shadow, h horn, H the horn's inner edge,
# e the eye's rim, y its amber iris, p the pink nose and inner ear.
PALETTE = {
    "o": (44, 36, 32),
    "w": (240, 238, 230),
    "s": (184, 178, 172),
    "h": (206, 184, 142),
    "H": (128, 104, 74),
    "e": (70, 52, 40),
    "y": (222, 170, 52),
    "p": (214, 150, 150),
}

HEAD_32 = """
................................
..oo........................oo..
.ohho......................ohho.
.ohHho....................ohHho.
..ohHho..................ohHho..
..ohhHho................ohHhho..
...ohhHho..............ohHhho...
....ohhHho............ohHhho....
.....ohhHoo..oooooo..ooHhho.....
......ohhHwoowwwwwwoowHhho......
..oooooohwwwwwwwwwwwwwwhoooooo..
.oswwwwwowwwwwwwwwwwwwwowwwwwso.
.osspswwowwwwwwwwwwwwwwowwspsso.
..osspwwwwwwwwwwwwwwwwwwwwpsso..
...oosswwwwwwwwwwwwwwwwwwssoo...
.....oosoeeowwwwwwwwoeeosoo.....
.......oweyeowwwwwwoeyewo.......
.......owoeewwwwwwwweeowo.......
.......owwwwwwwwwwwwwwwwo.......
........owwwwwwwwwwwwwwo........
........owwwwwwwwwwwwwwo........
........oswwwwwwwwwwwwso........
.........owwwwwwwwwwwwo.........
.........oswwwppppwwwso.........
.........owwwpoppopwwwo.........
..........owwppppppwwo..........
..........oswwwoowwwso..........
...........oswwwwwwso...........
............oowwwwoo............
.............owsswo.............
..............owwo..............
...............oo...............
""".split()

HEAD_16 = """
.o............o.
ohHo........oHho
.ohHo.oooo.oHho.
..ohHowwwwoHho..
oooohwwwwwwhoooo
ospwwwwwwwwwwpso
.oowoeowwoeowoo.
..owoyowwoyowo..
...owwwwwwwwo...
....owwwwwwo....
....owwppwwo....
.....owppwo.....
.....owwwwo.....
......owwo......
......osso......
.......oo.......
""".split()

# Icon size in pixels -> (drawing, whole enlargement).
SIZES = {16: (HEAD_16, 1), 32: (HEAD_32, 1), 48: (HEAD_16, 3), 64: (HEAD_32, 2), 128: (HEAD_32, 4),
         256: (HEAD_32, 8)}
WINDOW_ICON_SIZE = 64


def icon(size):
    drawing, factor = SIZES[size]
    picture = from_map(drawing, PALETTE).scaled(factor)
    assert picture.width == picture.height == size
    return picture


def window_icon():
    """The window's icon, with a see-through top-left pixel to key it by."""
    picture = icon(WINDOW_ICON_SIZE)
    assert picture.px[0][0] is None
    return picture


# The field's green, behind the head of an installed web app's maskable icon.
FIELD_GREEN = (102, 204, 10)
MASKABLE_SIZES = (192, 512)


def maskable_icon(size):
    """The icon a phone crops to its own shape (a circle, a rounded square):
    the whole square in the field's green, the head in the middle at half the
    side. Its corners are then 0.35 of the side from the centre, inside the
    circle of 0.4 that every such shape keeps."""
    factor = size // 64
    assert factor * 64 == size
    head = from_map(HEAD_32, PALETTE).scaled(factor)
    picture = Canvas(size, size, fill=FIELD_GREEN)
    picture.paste(head, (size - head.width) // 2, (size - head.height) // 2)
    return picture
