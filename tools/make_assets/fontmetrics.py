"""Fits DotGothic16 to the game's layout (needs fontTools: Debian's python3-fonttools).

Two changes, both to metrics only; no glyph is redrawn:

- Line height of one em. The font reserves 1.16 em above the baseline and
  0.29 em below it, room for Japanese marks the game never shows. The game
  places its corner label by the top of its line, 20 pixels above the frame's
  bottom edge, at a size of 20: with the font's own metrics the letters' feet
  would fall below the frame. The font already carries a one-em box in its
  OS/2 table (0.88 em up, 0.12 em down); this copies it into the metrics that
  renderers use for the line height.
- A half-width space. At 48 pixels every Latin character is 24 pixels wide, and
  the picture question's prompt, centred on the 1000-pixel frame, would lose
  the edges of its first and last letters. A space of six dots instead of
  eight brings it inside with room to spare.
"""

import io

from fontTools.ttLib import TTFont


def fit_to_game(data):
    font = TTFont(io.BytesIO(data))
    os2, hhea = font["OS/2"], font["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = os2.sTypoAscender, os2.sTypoDescender, 0
    os2.usWinAscent, os2.usWinDescent = os2.sTypoAscender, -os2.sTypoDescender

    space = font.getBestCmap()[ord(" ")]
    advance, left_side_bearing = font["hmtx"][space]
    font["hmtx"][space] = (advance * 3 // 4, left_side_bearing)

    out = io.BytesIO()
    font.save(out)
    return out.getvalue()
