"""A tiny pixel canvas and PNG reader/writer, standard library only.

Pictures are drawn on a Canvas whose empty pixels are None; saving fills them
with the picture's key colour, the colour the game leaves out when drawing.
Output is plain 8-bit RGB without ancillary chunks, so the same drawing always
gives the same bytes.
"""

import math
import struct
import zlib

# The key colour of pictures keyed by their top-left pixel: a magenta that no
# drawing uses.
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)


class Canvas:
    def __init__(self, width, height, fill=None):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    # ---- single pixels -------------------------------------------------------

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else None

    def set(self, x, y, colour):
        if self.inside(x, y):
            self.px[y][x] = colour

    # ---- shapes --------------------------------------------------------------

    def rect(self, x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour, shade=None):
        """Filled ellipse centred on (cx, cy); `shade(dx, dy)` with dx, dy in
        -1..1 may return a colour per pixel instead of `colour`."""
        for y in range(math.floor(cy - ry), math.ceil(cy + ry) + 1):
            for x in range(math.floor(cx - rx), math.ceil(cx + rx) + 1):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, shade(dx, dy) if shade else colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        """A thick line: squares of `width` pixels stamped along it."""
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        half = (width - 1) / 2
        for i in range(round(steps) + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            self.rect(round(x - half), round(y - half), width, width, colour)

    def polygon(self, points, colour):
        """Filled polygon by even-odd scanlines through pixel centres."""
        ys = [p[1] for p in points]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(math.ceil(a - 0.5), math.floor(b - 0.5) + 1):
                    self.set(x, y, colour)

    def trim_nubs(self):
        """Clears lone pixels that stick out of a shape by one (an ellipse's
        tip), which an outline would turn into a spike."""
        def filled(x, y):
            return self.get(x, y) is not None
        nubs = [(x, y) for y in range(self.height) for x in range(self.width)
                if filled(x, y) and sum(filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) <= 1]
        for x, y in nubs:
            self.px[y][x] = None

    def outline(self, colour, diagonal=False):
        """Rings every drawn shape with `colour` on the empty pixels that touch it."""
        around = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            around += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        ring = []
        for y in range(self.height):
            for x in range(self.width):
                if self.px[y][x] is None and any(self.get(x + dx, y + dy) is not None for dx, dy in around):
                    ring.append((x, y))
        for x, y in ring:
            self.px[y][x] = colour

    # ---- composing -----------------------------------------------------------

    def paste(self, other, ox, oy, key=None):
        """Draws `other` at (ox, oy), leaving out its empty pixels and `key`."""
        for y in range(other.height):
            for x in range(other.width):
                c = other.px[y][x]
                if c is not None and c != key:
                    self.set(ox + x, oy + y, c)

    def scaled(self, factor):
        """A copy enlarged by a whole factor, each pixel a square block."""
        out = Canvas(self.width * factor, self.height * factor)
        out.px = [[c for c in row for _ in range(factor)] for row in self.px for _ in range(factor)]
        return out

    def halved(self):
        """A copy at half size taking every other pixel, as the game scales by 0.5."""
        out = Canvas(self.width // 2, self.height // 2)
        out.px = [row[0::2][: out.width] for row in self.px[0::2][: out.height]]
        return out

    def flipped(self):
        out = Canvas(self.width, self.height)
        out.px = [list(row) for row in reversed(self.px)]
        return out

    def mirrored(self):
        out = Canvas(self.width, self.height)
        out.px = [list(reversed(row)) for row in self.px]
        return out

    def colours(self):
        return {c for row in self.px for c in row if c is not None}


def from_map(rows, palette):
    """A canvas from an ASCII pixel map: one character a pixel, looked up in
    `palette` (a character missing from it, like '.', is an empty pixel)."""
    rows = [r for r in rows if r]
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise ValueError("every row of a pixel map must be equally long")
    canvas = Canvas(width, len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            canvas.px[y][x] = palette.get(ch)
    return canvas


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    t = min(max(t, 0.0), 1.0)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Lcg:
    """A small seeded generator, so drawings with scattered detail are the
    same on every run and every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2**32

    def range(self, lo, hi):
        return lo + (hi - lo) * self.next()


# ---- PNG -----------------------------------------------------------------------

def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes(canvas, key=MAGENTA):
    """8-bit RGB PNG; empty pixels get `key`. The key must not be drawn anywhere."""
    if key in canvas.colours():
        raise ValueError(f"the key colour {key} is used inside the drawing")
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)
        for c in row:
            raw.extend(key if c is None else c)
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(
        b"IEND", b"")


def png_rgba_bytes(canvas):
    """8-bit RGBA PNG, for pictures shown by other programs (the desktop's
    icons): empty pixels are fully see-through, every other pixel opaque."""
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)
        for c in row:
            raw.extend((0, 0, 0, 0) if c is None else (*c, 255))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(
        b"IEND", b"")


def save_png(path, canvas, key=MAGENTA, see_through=False):
    """Writes keyed RGB, or RGBA when `see_through` is set (the key is then unused)."""
    data = png_rgba_bytes(canvas) if see_through else png_bytes(canvas, key)
    with open(path, "wb") as f:
        f.write(data)


def load_png(path):
    """Reads an 8-bit RGB or RGBA, non-interlaced PNG into a Canvas of RGB tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB(A) without interlacing is read here")
    bpp = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    canvas = Canvas(width, height)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        canvas.px[y] = [tuple(line[x * bpp:x * bpp + 3]) for x in range(width)]
        prev = line
    return canvas
