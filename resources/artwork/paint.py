"""A small painter: coverage masks, an RGBA canvas, and BMP and ICO files written byte by byte.

Masks hold a coverage value from 0 to 1 per pixel of the whole picture; shapes become masks
(polygons with the non-zero winding rule, anti-aliased), masks are combined, blurred and
shifted, and a mask paints a colour or a colour function onto the canvas.
"""
import math
import struct

# Sub-rows per pixel row when filling polygons; across a row the coverage is exact.
SUBROWS = 5


class Mask:
    def __init__(self, w, h, values=None):
        self.w, self.h = w, h
        self.v = values if values is not None else [0.0] * (w * h)

    def copy(self):
        return Mask(self.w, self.h, list(self.v))

    def __mul__(self, other):  # intersection, or a plain factor
        if isinstance(other, Mask):
            return Mask(self.w, self.h, [a * b for a, b in zip(self.v, other.v)])
        return Mask(self.w, self.h, [a * other for a in self.v])

    def __or__(self, other):
        return Mask(self.w, self.h, [a + b - a * b for a, b in zip(self.v, other.v)])

    def __sub__(self, other):
        return Mask(self.w, self.h, [a * (1 - b) for a, b in zip(self.v, other.v)])

    def hard(self, level=0.5):
        """Without anti-aliasing: for the small pictures drawn in few colours."""
        return Mask(self.w, self.h, [1.0 if a >= level else 0.0 for a in self.v])

    def shifted(self, dx, dy):
        w, h = self.w, self.h
        out = [0.0] * (w * h)
        for y in range(max(0, dy), min(h, h + dy)):
            src = (y - dy) * w
            row = y * w
            for x in range(max(0, dx), min(w, w + dx)):
                out[row + x] = self.v[src + x - dx]
        return Mask(w, h, out)

    def blurred(self, radius):
        """Three box blurs in each direction: close to a Gaussian of that radius."""
        if radius <= 0:
            return self.copy()
        v = self.v
        for _ in range(3):
            v = _box_rows(v, self.w, self.h, radius)
            v = _box_cols(v, self.w, self.h, radius)
        return Mask(self.w, self.h, v)

    def grown(self, radius):
        """Dilated by a square of the given radius in whole pixels."""
        w, h = self.w, self.h
        v = self.v
        rows = [0.0] * (w * h)
        for y in range(h):
            base = y * w
            for x in range(w):
                rows[base + x] = max(v[base + max(0, x - radius):base + min(w, x + radius + 1)])
        out = [0.0] * (w * h)
        for x in range(w):
            column = rows[x::w]
            for y in range(h):
                out[y * w + x] = max(column[max(0, y - radius):min(h, y + radius + 1)])
        return Mask(w, h, out)


def _box_rows(v, w, h, r):
    out = [0.0] * (w * h)
    span = 2 * r + 1
    for y in range(h):
        base = y * w
        row = v[base:base + w]
        acc = row[0] * r + sum(row[i] if i < w else row[-1] for i in range(r + 1))
        for x in range(w):
            out[base + x] = acc / span
            add = row[min(w - 1, x + r + 1)]
            sub = row[max(0, x - r)]
            acc += add - sub
    return out


def _box_cols(v, w, h, r):
    transposed = [v[y * w + x] for x in range(w) for y in range(h)]
    blurred = _box_rows(transposed, h, w, r)
    return [blurred[x * h + y] for y in range(h) for x in range(w)]


def polygons_mask(w, h, polygons):
    """Coverage of closed polygons (lists of (x, y) in pixels), non-zero winding rule."""
    edges = []
    for poly in polygons:
        for i, (x1, y1) in enumerate(poly):
            x0, y0 = poly[i - 1]
            if y0 == y1:
                continue
            direction = 1 if y1 > y0 else -1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), direction))
    mask = Mask(w, h)
    if not edges:
        return mask
    top = max(0, int(math.floor(min(e[0] for e in edges))))
    bottom = min(h, int(math.ceil(max(e[1] for e in edges))))
    for py in range(top, bottom):
        area = [0.0] * (w + 2)  # partial cover of single pixels
        runs = [0.0] * (w + 2)  # whole covered pixels as a difference array
        live = [e for e in edges if e[0] < py + 1 and e[1] > py]
        for s in range(SUBROWS):
            yy = py + (s + 0.5) / SUBROWS
            crossings = sorted((e[2] + (yy - e[0]) * e[3], e[4]) for e in live if e[0] <= yy < e[1])
            winding = 0
            for x, d in crossings:
                if winding == 0:
                    start = x
                winding += d
                if winding == 0:
                    _add_span(area, runs, start, x, w)
        row = mask.v
        base = py * w
        run = 0.0
        for x in range(w):
            run += runs[x]
            value = (area[x] + run) / SUBROWS
            if value:
                row[base + x] = min(1.0, value)
    return mask


def _add_span(area, runs, a, b, w):
    a = max(0.0, a)
    b = min(float(w), b)
    if b <= a:
        return
    ia, ib = int(a), int(b)
    if ia == ib:
        area[ia] += b - a
        return
    area[ia] += ia + 1 - a
    runs[ia + 1] += 1
    runs[ib] -= 1
    if ib < w:
        area[ib] += b - ib


def ellipse(cx, cy, rx, ry, angle=0.0, steps=None, reverse=False):
    """An ellipse as a polygon, its first axis turned by `angle` degrees (clockwise on screen)."""
    if steps is None:
        steps = max(16, int(2 * math.pi * max(rx, ry)))
    t = math.radians(angle)
    ca, sa = math.cos(t), math.sin(t)
    points = []
    for i in range(steps):
        u = 2 * math.pi * i / steps
        x, y = rx * math.cos(u), ry * math.sin(u)
        points.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return points[::-1] if reverse else points


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def star(cx, cy, outer, inner, points=5, angle=-90.0):
    result = []
    for i in range(2 * points):
        r = outer if i % 2 == 0 else inner
        t = math.radians(angle + 180.0 * i / points)
        result.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return result


def half_plane(w, h, x0, y0, x1, y1):
    """Coverage of the part of the picture to the right of the line from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    far = 4 * (w + h)
    a = (x0 - dx / length * far, y0 - dy / length * far)
    b = (x0 + dx / length * far, y0 + dy / length * far)
    return polygons_mask(w, h, [[a, b, (b[0] + nx * far, b[1] + ny * far), (a[0] + nx * far, a[1] + ny * far)]])


class Canvas:
    """RGBA pixels, colours 0..255 and alpha 0..1, not premultiplied."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        n = w * h
        if background is None:
            self.rgb = [(0.0, 0.0, 0.0)] * n
            self.alpha = [0.0] * n
        else:
            self.rgb = [tuple(map(float, background))] * n
            self.alpha = [1.0] * n

    def fill(self, colour_at):
        """Every pixel opaque in the colour the function gives for (x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                self.rgb[y * self.w + x] = colour_at(x, y)
        self.alpha = [1.0] * (self.w * self.h)

    def paint(self, mask, colour, opacity=1.0):
        """Source-over painting of a colour, or of a function of (x, y) giving one."""
        w = self.w
        constant = not callable(colour)
        for i, cover in enumerate(mask.v):
            if cover <= 0.0:
                continue
            a = cover * opacity
            src = colour if constant else colour(i % w, i // w)
            below = self.alpha[i]
            out = a + below * (1 - a)
            keep = below * (1 - a) / out
            r, g, b = self.rgb[i]
            self.rgb[i] = (src[0] * (1 - keep) + r * keep, src[1] * (1 - keep) + g * keep,
                           src[2] * (1 - keep) + b * keep)
            self.alpha[i] = out

    def pixel(self, x, y):
        return tuple(_byte(c) for c in self.rgb[y * self.w + x])

    def opaque(self, x, y, level=0.5):
        return self.alpha[y * self.w + x] >= level


def _byte(c):
    return max(0, min(255, int(round(c))))


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def vertical_gradient(y0, y1, stops):
    """A colour function along y: stops are (position 0..1, colour)."""
    def colour(x, y):
        t = (y - y0) / (y1 - y0)
        if t <= stops[0][0]:
            return stops[0][1]
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if t <= p1:
                return mix(c0, c1, (t - p0) / (p1 - p0))
        return stops[-1][1]
    return colour


# --- Files ---------------------------------------------------------------------------------

def bmp24_bytes(canvas, key=None):
    """An uncompressed bottom-up 24-bit BMP file; with a key colour, transparent pixels get it."""
    w, h = canvas.w, canvas.h
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            if key is not None and not canvas.opaque(x, y):
                r, g, b = key
            else:
                r, g, b = canvas.pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    return header + info + bits


# The sixteen colours every Windows display shows, in their usual palette order.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def nearest(palette, colour):
    r, g, b = colour
    # Weighted like the eye: green counts most, blue least.
    return min(range(len(palette)), key=lambda i: 3 * (palette[i][0] - r) ** 2 + 4 * (palette[i][1] - g) ** 2
               + 2 * (palette[i][2] - b) ** 2)


def median_cut(colours, count):
    """A palette of at most `count` colours for the given ones (median cut, mean of each box)."""
    boxes = [sorted(set(colours))]
    while len(boxes) < count:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: max(max(c[k] for c in b) - min(c[k] for c in b) for k in range(3)))
        channel = max(range(3), key=lambda k: max(c[k] for c in box) - min(c[k] for c in box))
        box.sort(key=lambda c: (c[channel], c))
        half = len(box) // 2
        boxes.remove(box)
        boxes += [box[:half], box[half:]]
    return sorted(tuple(_byte(sum(c[k] for c in b) / len(b)) for k in range(3)) for b in boxes)


def icon_image(canvas, bits, palette):
    """One icon image (BITMAPINFOHEADER, palette, colour bits, AND mask) in `bits` (4 or 8) per pixel.

    Transparent pixels are black in the colour bits and set in the AND mask, the way the
    system composes icons onto any background.
    """
    w, h = canvas.w, canvas.h
    colours = 1 << bits
    palette = list(palette) + [(0, 0, 0)] * (colours - len(palette))
    xor_stride = ((w * bits + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    xor_rows, and_rows = [], []
    for y in range(h - 1, -1, -1):
        indices, and_bits = [], bytearray(and_stride)
        for x in range(w):
            if canvas.opaque(x, y):
                indices.append(nearest(palette, canvas.pixel(x, y)))
            else:
                indices.append(palette.index((0, 0, 0)))
                and_bits[x // 8] |= 0x80 >> (x % 8)
        row = bytearray()
        if bits == 8:
            row += bytes(indices)
        else:
            for x in range(0, w, 2):
                row.append(indices[x] << 4 | (indices[x + 1] if x + 1 < w else 0))
        row += bytes(xor_stride - len(row))
        xor_rows.append(bytes(row))
        and_rows.append(bytes(and_bits))
    xor = b"".join(xor_rows)
    mask = b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bits, 0, len(xor) + len(mask), 0, 0, colours, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + xor + mask


def ico_bytes(images):
    """An icon file from (width, height, bits, image bytes) entries."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for w, h, bits, blob in images:
        colour_count = (1 << bits) if bits < 8 else 0
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, colour_count, 0, 1, bits, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return directory + entries + blobs
