#!/usr/bin/python3
"""Cuts the game's font down for the web page, which downloads it with every
start: the full font covers thousands of characters the game never draws.

Usage: web-font.py FONT OUTPUT SOURCE...

Kept: every character of the string literals in the given sources (the title,
the prompts, the question, the subtitles ...), printable ASCII and Latin-1
(what a player most likely types; the field shows whatever is typed), and the
decimal digits of every script that the font has, since answers in any
script's digits count. Hinting stays, so that the page draws the same pixels
as the desktop.

The cut font keeps the full font's time stamp (its "head" table's
modified), or SOURCE_DATE_EPOCH when that is set, never the build's time:
the same sources give the same bytes, and so the same published name."""
import os
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.misc.timeTools import epoch_diff
from fontTools.ttLib import TTFont


def literal_characters(paths):
    characters = set()
    for path in paths:
        with open(path, encoding="utf-8") as source:
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', source.read()):
                characters.update(literal)
    return characters


def main():
    font_path, output_path, *sources = sys.argv[1:]
    # The font keeps its own date, so that one source gives one cut font.
    font = TTFont(font_path, recalcTimestamp=False)
    has = set(font.getBestCmap())
    wanted = {ord(c) for c in literal_characters(sources)}
    wanted |= set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    wanted |= {c for c in has if unicodedata.category(chr(c)) == "Nd"}
    missing = sorted(c for c in {ord(c) for c in literal_characters(sources)} if c not in has and c >= 0x20)
    if missing:
        print("web-font: the font lacks " + ", ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)

    options = subset.Options()
    # The web build's font library draws without text shaping (no HarfBuzz):
    # the substitution and positioning tables, and the hundreds of glyphs
    # that only they reach, would never be read.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "BASE"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(wanted & has))
    subsetter.subset(font)
    if "SOURCE_DATE_EPOCH" in os.environ:
        font["head"].modified = int(os.environ["SOURCE_DATE_EPOCH"]) - epoch_diff
    font.save(output_path)


if __name__ == "__main__":
    main()
