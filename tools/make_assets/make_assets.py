#!/usr/bin/env python3
"""Rebuilds every data file that Brimvale opens, from the drawings and the
table of voice lines in this directory:

    python3 tools/make_assets/make_assets.py              # everything
    python3 tools/make_assets/make_assets.py --only pictures
    python3 tools/make_assets/make_assets.py --only icons
    python3 tools/make_assets/make_assets.py --preview /tmp/preview.png

Pictures need only Python 3; the voice lines need espeak-ng and sox; the font
comes from Debian's fonts-dotgothic16, its metrics fitted with fontTools
(python3-fonttools). The output is the same on every run.
The preview draws the finished files onto the green field as the game places
them, with a crowd of goats, one of them fallen (beside it: NAME-cross.png
under the error cross, NAME-photos.png with both goat photos); it is for
looking at only.
"""

import argparse
import os
import shutil
import sys

sys.dont_write_bytecode = True  # leave no caches in the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fontmetrics  # noqa: E402
import goats  # noqa: E402
import icons  # noqa: E402
import pictures  # noqa: E402
from pixels import BLACK, MAGENTA, Canvas, load_png, save_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
SOUNDS = os.path.join(ROOT, "sounds")
ICONS = os.path.join(ROOT, "data", "icons")

# The game opens "assets/Minecraft.ttf"; the pixel font under that name is
# DotGothic16 (SIL Open Font License 1.1), shipped with its licence, its line
# metrics fitted to the game (see fontmetrics.py).
FONT_SOURCE = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-dotgothic16/copyright"


def make_pictures():
    os.makedirs(ASSETS, exist_ok=True)
    for name, (canvas, key) in pictures.all_pictures().items():
        save_png(os.path.join(ASSETS, name), canvas, key)
    save_png(os.path.join(ASSETS, "goat_walk.png"), goats.sheet(), BLACK)


def make_icons():
    """The desktop's icons, one file a size, and the window's icon among the scene's pictures."""
    os.makedirs(ICONS, exist_ok=True)
    for size in icons.SIZES:
        save_png(os.path.join(ICONS, f"{size}x{size}.png"), icons.icon(size), see_through=True)
    save_png(os.path.join(ASSETS, "icon.png"), icons.window_icon(), MAGENTA)


def make_font():
    with open(FONT_SOURCE, "rb") as source, open(os.path.join(ASSETS, "Minecraft.ttf"), "wb") as target:
        target.write(fontmetrics.fit_to_game(source.read()))
    shutil.copyfile(FONT_LICENCE, os.path.join(ASSETS, "Minecraft.ttf.LICENSE"))


def make_sounds():
    import voices
    voices.make_sounds(SOUNDS)
    voices.write_subtitles(os.path.join(ROOT, "src", "subtitle_texts.cpp"))


# ---- preview ----------------------------------------------------------------------

FIELD = (102, 204, 10)


def keyed(name, scale, key=None):
    """A picture as the game loads it: scaled without smoothing and keyed."""
    picture = load_png(os.path.join(ASSETS, name))
    if scale == 0.5:
        picture = picture.halved()
    elif scale != 1:
        picture = picture.scaled(scale)
    key = picture.px[0][0] if key is None else key
    picture.px = [[None if c == key else c for c in row] for row in picture.px]
    return picture


def goat_frame(sheet, row, column):
    frame = Canvas(63, 63)
    for y in range(63):
        frame.px[y] = [None if c == BLACK else c for c in sheet.px[row * 63 + y][column * 63:column * 63 + 63]]
    return frame


def preview(path):
    screen = Canvas(1000, 992, FIELD)
    vertical = keyed("vertical_fence.png", 2)
    horizontal = keyed("horizontal_fence.png", 2)
    for i in range(-(-744 // vertical.height)):
        screen.paste(vertical, 50, 50 + i * vertical.height)
        screen.paste(vertical, 950, 50 + i * vertical.height)
    step = horizontal.width + 5
    for i in range(-(-900 // step)):
        screen.paste(horizontal, 50 + i * step, 50)
        screen.paste(horizontal, 50 + i * step, 794)

    sheet = load_png(os.path.join(ASSETS, "goat_walk.png"))
    rows = {name: r for r, name in enumerate(goats.ROWS)}
    herd = [  # (x, y, row, frame): a crowd that overlaps, and the sheet laid out in a row
        (420, 420, "right", 0), (450, 440, "left", 1), (470, 400, "down", 2), (440, 470, "up", 3),
        (500, 455, "right", 2), (230, 300, "right", 1), (600, 600, "down", 0), (625, 610, "down", 1),
        (700, 300, "up", 2), (720, 320, "left", 3), (150, 600, "left", 2),
    ]
    for x, y, row, column in herd:
        screen.paste(goat_frame(sheet, rows[row], column), x, y)
    fallen = goat_frame(sheet, rows["left"], 0).flipped()
    screen.paste(fallen, 300, 640)
    screen.paste(keyed("tree.png", 0.5), 200, 200)
    screen.paste(keyed("banner.png", 1, BLACK), 200, 0)
    # below the pen: every frame of the sheet, row by row
    for r, name in enumerate(goats.ROWS):
        for column in range(4):
            screen.paste(goat_frame(sheet, r, column), 20 + (r * 4 + column) * 60, 840)
    save_png(path, screen, MAGENTA)

    # the error cross over the scene, and the two photos as the game enlarges them
    crossed = Canvas(1000, 992)
    crossed.paste(screen, 0, 0)
    crossed.paste(keyed("x.png", 8), 0, 0)
    save_png(path.replace(".png", "-cross.png"), crossed, MAGENTA)
    photos = Canvas(1000, 520, FIELD)
    photos.paste(keyed("dall-schaf-white-f.png", 4), 10, 10)
    photos.paste(keyed("dall-schaf-white-m.png", 4), 500, 10)
    save_png(path.replace(".png", "-photos.png"), photos, MAGENTA)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", choices=("pictures", "icons", "font", "sounds"), help="rebuild one kind of file")
    parser.add_argument("--preview", metavar="PNG", help="draw the finished pictures onto the field instead")
    args = parser.parse_args()
    if args.preview:
        preview(args.preview)
        return
    steps = {"pictures": make_pictures, "icons": make_icons, "font": make_font, "sounds": make_sounds}
    for name, step in steps.items():
        if args.only in (None, name):
            step()


if __name__ == "__main__":
    main()
