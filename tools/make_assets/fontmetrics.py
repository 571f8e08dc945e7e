"""Tightens a TrueType font's line metrics to one em.

DotGothic16 reserves 1.16 em above the baseline and 0.29 em below it, room for
Japanese marks the game never shows. The game places its corner label by the
top of its line, 20 pixels above the frame's bottom edge, at a size of 20: with
the font's own metrics the letters' feet would fall below the frame. The font
already carries the right em box in its OS/2 table (0.88 em up, 0.12 em down);
this copies it into the metrics that renderers use for the line height.
"""

import struct


def _tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        entry = 12 + 16 * i
        tag, _checksum, offset, length = struct.unpack(">4sIII", data[entry:entry + 16])
        tables[tag] = (entry, offset, length)
    return tables


def _checksum(data):
    padded = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF


def fit_line_to_em(data):
    font = bytearray(data)
    tables = _tables(font)
    _, os2, _ = tables[b"OS/2"]
    typo_ascender, typo_descender, _typo_gap = struct.unpack(">hhh", font[os2 + 68:os2 + 74])
    _, hhea, _ = tables[b"hhea"]
    struct.pack_into(">hhh", font, hhea + 4, typo_ascender, typo_descender, 0)
    struct.pack_into(">HH", font, os2 + 74, typo_ascender, -typo_descender)

    # Fresh checksums: every table's, then the whole file's adjustment in 'head'.
    _, head, _ = tables[b"head"]
    struct.pack_into(">I", font, head + 8, 0)
    for entry, offset, length in tables.values():
        struct.pack_into(">I", font, entry + 4, _checksum(bytes(font[offset:offset + length])))
    struct.pack_into(">I", font, head + 8, (0xB1B0AFBA - _checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)
