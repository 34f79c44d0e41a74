"""Glyph outlines from a TrueType font file: just enough to set a few words of lettering.

Reads the tables a plain TrueType font needs for that (cmap, glyf, loca, hmtx, kern) and
hands out outlines as polygons in pixel coordinates, so the pictures can be drawn with the
standard library alone and come out the same on every run.
"""
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = self._u16(4)
        self.tables = {}
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = offset
        head = self.tables["head"]
        self.units_per_em = self._u16(head + 18)
        self.long_loca = self._i16(head + 50) == 1
        hhea = self.tables["hhea"]
        self.ascender = self._i16(hhea + 4)
        self.descender = self._i16(hhea + 6)
        self.metric_count = self._u16(hhea + 34)
        self.glyph_count = self._u16(self.tables["maxp"] + 4)
        self._cmap = self._find_cmap()
        self._kerning = self._read_kern()

    def _u16(self, at):
        return struct.unpack_from(">H", self.data, at)[0]

    def _i16(self, at):
        return struct.unpack_from(">h", self.data, at)[0]

    def _u32(self, at):
        return struct.unpack_from(">I", self.data, at)[0]

    # Character map: the Unicode subtables of the Windows platform (format 12 or 4).
    def _find_cmap(self):
        cmap = self.tables["cmap"]
        best = None
        for i in range(self._u16(cmap + 2)):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, cmap + 4 + 8 * i)
            fmt = self._u16(cmap + offset)
            if platform == 3 and encoding == 10 and fmt == 12:
                return (12, cmap + offset)
            if platform == 3 and encoding == 1 and fmt == 4:
                best = (4, cmap + offset)
        if best is None:
            raise ValueError("font has no Unicode character map")
        return best

    def glyph_index(self, char):
        code = ord(char)
        fmt, at = self._cmap
        if fmt == 12:
            for i in range(self._u32(at + 12)):
                start, end, glyph = struct.unpack_from(">III", self.data, at + 16 + 12 * i)
                if start <= code <= end:
                    return glyph + code - start
            return 0
        segments = self._u16(at + 6) // 2
        ends = at + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        for i in range(segments):
            if self._u16(ends + 2 * i) < code:
                continue
            start = self._u16(starts + 2 * i)
            if code < start:
                return 0
            delta = self._u16(deltas + 2 * i)
            range_offset = self._u16(ranges + 2 * i)
            if range_offset == 0:
                return (code + delta) & 0xFFFF
            glyph = self._u16(ranges + 2 * i + range_offset + 2 * (code - start))
            return (glyph + delta) & 0xFFFF if glyph else 0
        return 0

    def advance(self, glyph):
        hmtx = self.tables["hmtx"]
        return self._u16(hmtx + 4 * min(glyph, self.metric_count - 1))

    def _read_kern(self):
        pairs = {}
        kern = self.tables.get("kern")
        if kern is None or self._u16(kern) != 0:
            return pairs
        at = kern + 4
        for _ in range(self._u16(kern + 2)):
            length, coverage = self._u16(at + 2), self._u16(at + 4)
            if coverage >> 8 == 0 and coverage & 1:  # format 0, horizontal
                for i in range(self._u16(at + 6)):
                    left, right, value = struct.unpack_from(">HHh", self.data, at + 14 + 6 * i)
                    pairs[(left, right)] = value
            at += length
        return pairs

    def kerning(self, left, right):
        return self._kerning.get((left, right), 0)

    def _glyph_range(self, glyph):
        loca = self.tables["loca"]
        if self.long_loca:
            start, end = self._u32(loca + 4 * glyph), self._u32(loca + 4 * glyph + 4)
        else:
            start, end = 2 * self._u16(loca + 2 * glyph), 2 * self._u16(loca + 2 * glyph + 2)
        return self.tables["glyf"] + start, end - start

    def contours(self, glyph):
        """The glyph's contours in font units, each a list of (x, y, on_curve)."""
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        count = self._i16(at)
        if count < 0:
            return self._composite(at + 10)
        end_points = [self._u16(at + 10 + 2 * i) for i in range(count)]
        points = end_points[-1] + 1
        at += 10 + 2 * count
        at += 2 + self._u16(at)  # skip the hinting instructions
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[at]
                at += 1
            flags.extend([flag] * repeat)
        xs, at = self._coordinates(flags, at, 2, 16)
        ys, at = self._coordinates(flags, at, 4, 32)
        result, first = [], 0
        for last in end_points:
            result.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, last + 1)])
            first = last + 1
        return result

    def _coordinates(self, flags, at, short_bit, same_bit):
        values, value = [], 0
        for flag in flags:
            if flag & short_bit:
                step = self.data[at]
                at += 1
                value += step if flag & same_bit else -step
            elif not flag & same_bit:
                value += self._i16(at)
                at += 2
            values.append(value)
        return values, at

    def _composite(self, at):
        result = []
        while True:
            flags, glyph = self._u16(at), self._u16(at + 2)
            at += 4
            if flags & 1:
                dx, dy = self._i16(at), self._i16(at + 2)
                at += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, at)
                at += 2
            if not flags & 2:  # anchored by point numbers: not used by the fonts we draw with
                dx = dy = 0
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = self._i16(at) / 16384
                at += 2
            elif flags & 0x40:
                a, d = self._i16(at) / 16384, self._i16(at + 2) / 16384
                at += 4
            elif flags & 0x80:
                a, b, c, d = (self._i16(at + 2 * i) / 16384 for i in range(4))
                at += 8
            for contour in self.contours(glyph):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return result


def _flatten(contour, scale, ox, oy, steps):
    """One closed polygon in pixel coordinates (y down) from a quadratic contour."""
    pts = [(ox + x * scale, oy - y * scale, on) for x, y, on in contour]
    # Start at an on-curve point; between two off-curve points lies an implied one.
    expanded = []
    for i, p in enumerate(pts):
        q = pts[i - 1]
        if not p[2] and not q[2]:
            expanded.append(((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, True))
        expanded.append(p)
    start = next(i for i, p in enumerate(expanded) if p[2])
    expanded = expanded[start:] + expanded[:start]
    polygon = []
    i, n = 0, len(expanded)
    while i < n:
        p = expanded[i]
        polygon.append((p[0], p[1]))
        nxt = expanded[(i + 1) % n]
        if not nxt[2]:
            end = expanded[(i + 2) % n]
            for s in range(1, steps):
                t = s / steps
                u = 1 - t
                polygon.append((u * u * p[0] + 2 * u * t * nxt[0] + t * t * end[0],
                                u * u * p[1] + 2 * u * t * nxt[1] + t * t * end[1]))
            i += 2
        else:
            i += 1
    return polygon


def text_width(font, text, size, tracking=0.0):
    return letters(font, text, size, 0, 0, tracking)[1]


def layout(font, text, size, x, baseline, tracking=0.0):
    """Polygons of the text set at pixel size `size` from (x, baseline), and its width.

    `tracking` adds that many pixels between letters.
    """
    shapes, width = letters(font, text, size, x, baseline, tracking)
    return [polygon for shape in shapes for polygon in shape], width


def letters(font, text, size, x, baseline, tracking=0.0):
    """Like layout, but the polygons letter by letter."""
    scale = size / font.units_per_em
    steps = max(3, min(12, int(size / 6)))
    shapes, pen, previous = [], x, None
    for char in text:
        glyph = font.glyph_index(char)
        if previous is not None:
            pen += font.kerning(previous, glyph) * scale + tracking
        shapes.append([_flatten(contour, scale, pen, baseline, steps)
                       for contour in font.contours(glyph) if len(contour) > 1])
        pen += font.advance(glyph) * scale
        previous = glyph
    return shapes, pen - x
