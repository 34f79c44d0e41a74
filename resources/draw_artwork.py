#!/usr/bin/env python3
"""Draws the program's icon and bitmaps into this folder.

    python3 resources/draw_artwork.py

Standard library only; the lettering takes its outlines from the DejaVu and IPA Gothic fonts
(Debian fonts-dejavu-core and fonts-ipafont-gothic). The results are committed, so building
the program never needs this script; run it again after changing a picture.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artwork import paint, ttf  # noqa: E402
from artwork.paint import Canvas, ellipse, half_plane, mix, polygons_mask, rect, star  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = {
    "sans-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "sans-bold-oblique": "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "gothic": "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
}
_fonts = {}


def font(name):
    if name not in _fonts:
        _fonts[name] = ttf.Font(FONTS[name])
    return _fonts[name]


def text_mask(w, h, face, text, size, x, baseline, tracking=0.0):
    polygons, _ = ttf.layout(font(face), text, size, x, baseline, tracking)
    return polygons_mask(w, h, polygons)


def text_width(face, text, size, tracking=0.0):
    return ttf.text_width(font(face), text, size, tracking)


def fitting_size(face, text, width):
    """The pixel size at which the text is about `width` pixels wide."""
    return 100 * width / text_width(face, text, 100)


def drop_shadow(canvas, mask, offset, radius, colour=(90, 90, 90), opacity=0.5):
    canvas.paint(mask.shifted(offset, offset).blurred(radius), colour, opacity)


def glossy(canvas, mask, top, bottom, colours, outline, shine=0.55):
    """Lettering that looks lacquered: a vertical gradient, a light upper half and a rim."""
    w, h = canvas.w, canvas.h
    canvas.paint(mask.grown(1).blurred(1), outline)
    canvas.paint(mask, paint.vertical_gradient(top, bottom, colours))
    middle = top + (bottom - top) * 0.48
    upper = polygons_mask(w, h, [rect(0, top - 2, w, middle)]) * mask
    canvas.paint(upper, paint.vertical_gradient(top, middle, [(0, (255, 255, 255)), (1, colours[1][1])]), shine)


# --- Icon: a golden column on a light-blue panel, a crimson ring around it ------------------

FULL = {
    "gold_light": (255, 232, 128), "gold": (228, 178, 40), "gold_dark": (150, 100, 14),
    "panel_light": (214, 236, 255), "panel": (150, 198, 242), "frame": (64, 64, 68),
    "ring": (206, 18, 56), "ring_dark": (120, 4, 30),
}
# The same roles in the sixteen standard colours.
SIXTEEN = {
    "gold_light": (255, 255, 0), "gold": (255, 255, 0), "gold_dark": (128, 128, 0),
    "panel_light": (0, 255, 255), "panel": (0, 255, 255), "frame": (128, 128, 128),
    "ring": (255, 0, 0), "ring_dark": (128, 0, 0), "two_tone": True,
}


def column(canvas, x0, x1, y_top, y_bottom, colours, hard, flutes, outline=True):
    """An Ionic column in the box x0..x1, y_top..y_bottom, lit from the left.

    `hard` draws without anti-aliasing: small sizes and few colours stay crisp that way.
    """
    w, h = canvas.w, canvas.h
    width = x1 - x0
    cx = (x0 + x1) / 2

    def gold(x, y):
        t = (x - x0) / width
        if "two_tone" in colours:
            return colours["gold_light"] if t < 0.66 else colours["gold_dark"]
        if t < 0.35:
            return mix(colours["gold_light"], colours["gold"], t / 0.35)
        return mix(colours["gold"], colours["gold_dark"], (t - 0.35) / 0.65)

    def shape(polys):
        m = polygons_mask(w, h, polys)
        return m.hard() if hard else m

    abacus = y_top + width * 0.16
    scroll = width * 0.15
    neck = abacus + width * 0.24
    shaft = width * 0.25
    foot = y_bottom - width * 0.2
    torus = foot + width * 0.09
    body = shape([
        rect(x0, y_top, x1, abacus),
        rect(x0 + scroll, abacus, x1 - scroll, abacus + width * 0.14),
        ellipse(x0 + scroll, abacus + scroll * 0.8, scroll, scroll),
        ellipse(x1 - scroll, abacus + scroll * 0.8, scroll, scroll),
        [(cx - width * 0.33, abacus + width * 0.12), (cx + width * 0.33, abacus + width * 0.12),
         (cx + shaft, neck), (cx - shaft, neck)],
        rect(cx - shaft, neck - 0.5, cx + shaft, foot + 0.5),
        rect(cx - width * 0.37, foot, cx + width * 0.37, torus),
        rect(x0 + width * 0.04, torus, x1 - width * 0.04, y_bottom),
    ])
    if outline:
        canvas.paint(body.grown(1) - body, colours["gold_dark"], 0.85)
    canvas.paint(body, gold)
    for i in range(1, flutes + 1):
        fx = cx - shaft + 2 * shaft * i / (flutes + 1)
        line = shape([rect(fx - width * 0.035, neck + 0.5, fx + width * 0.035, foot - 0.3)])
        canvas.paint(line, colours["gold_dark"], 1.0 if hard else 0.75)
    if not hard and width > 10:
        for y in (abacus, torus):
            canvas.paint(polygons_mask(w, h, [rect(x0, y - 0.3, x1, y + 0.3)]) * body, colours["gold_dark"], 0.6)
        for sx in (x0 + scroll, x1 - scroll):  # the eye of each scroll
            canvas.paint(polygons_mask(w, h, [ellipse(sx, abacus + scroll * 0.8, scroll * 0.4, scroll * 0.4)]),
                         colours["gold_dark"], 0.8)


def small_column(canvas, colours, left, top, shaft):
    """An 8-pixel-wide column pixel by pixel: at this size drawn shapes lose the capital and base."""
    rows = [(top, 0, 8), (top + 1, 1, 7)] + [(top + 2 + i, 2, 6) for i in range(shaft)]
    rows += [(top + 2 + shaft, 1, 7), (top + 3 + shaft, 0, 8)]
    body = polygons_mask(canvas.w, canvas.h, [rect(left + x0, y, left + x1, y + 1) for y, x0, x1 in rows])

    def gold(x, y):
        if "two_tone" in colours:
            return colours["gold_light"] if x - left < 5 else colours["gold_dark"]
        return [colours["gold_light"], colours["gold_light"], colours["gold_light"], colours["gold"],
                colours["gold"], colours["gold"], mix(colours["gold"], colours["gold_dark"], 0.6),
                colours["gold_dark"]][x - left]
    canvas.paint(body, gold)
    scrolls = [rect(left, top + 1, left + 1, top + 2), rect(left + 7, top + 1, left + 8, top + 2)]
    canvas.paint(polygons_mask(canvas.w, canvas.h, scrolls), colours["gold_dark"])


def main_icon(size, colours, hard):
    k = size / 32
    c = Canvas(size, size)

    def shape(polys):
        m = polygons_mask(size, size, polys)
        return m.hard() if hard else m

    # Panel framed in dark grey; its light comes from the upper left.
    frame = 1.5 if size > 16 else 1.0
    outer = shape([rect(3 * k, 3 * k, 29 * k, 29 * k)])
    inner = shape([rect(3 * k + frame, 3 * k + frame, 29 * k - frame, 29 * k - frame)])
    c.paint(outer, colours["frame"])
    c.paint(inner, lambda x, y: mix(colours["panel_light"], colours["panel"], (x + y) / (1.3 * size)))

    # The ring lies along the rising diagonal; the half nearer the viewer passes in front of the column.
    rx, ry, thick = 15.6 * k, 6.4 * k, (2.6 if size > 16 else 3.4) * k
    ring = shape([ellipse(16 * k, 16.5 * k, rx + thick / 2, ry + thick / 2, -45),
                  ellipse(16 * k, 16.5 * k, rx - thick / 2, ry - thick / 2, -45, reverse=True)])
    a = math.radians(-45)
    front_side = half_plane(size, size, 16 * k - math.cos(a) * size, 16.5 * k - math.sin(a) * size,
                            16 * k + math.cos(a) * size, 16.5 * k + math.sin(a) * size)
    front = ring * front_side
    back = ring - front_side
    c.paint(back, colours["ring_dark"])
    if size > 16:
        column(c, 9.5, 22.5, 5.5, 27, colours, hard, 2)
    else:
        small_column(c, colours, 4, 3, 7)
    c.paint(front, colours["ring"])
    if not hard:
        # A thin highlight along the ring's front edge gives it roundness.
        shine = shape([ellipse(16 * k, 16.5 * k, rx + thick * 0.1, ry + thick * 0.1, -45),
                       ellipse(16 * k, 16.5 * k, rx - thick * 0.3, ry - thick * 0.3, -45, reverse=True)]) * front_side
        c.paint(shine, (255, 120, 140), 0.55)
    return c


def write_icon():
    images = []
    for size in (16, 32):
        sixteen = main_icon(size, SIXTEEN, True)
        images.append((size, size, 4, paint.icon_image(sixteen, 4, paint.VGA16)))
        full = main_icon(size, FULL, False)
        colours = [full.pixel(x, y) for y in range(size) for x in range(size) if full.opaque(x, y)]
        palette = [(0, 0, 0)] + [p for p in paint.median_cut(colours, 255) if p != (0, 0, 0)]
        images.append((size, size, 8, paint.icon_image(full, 8, palette)))
    save("MainIcon.ico", paint.ico_bytes(images))


# --- Title banner ---------------------------------------------------------------------------

def title_banner():
    w, h = 399, 89
    c = Canvas(w, h, (255, 255, 255))
    borland = text_mask(w, h, "sans-bold", "Borland", 15, 14, 27, 0.4)
    delphi_x = 14 + text_width("sans-bold", "Borland", 15, 0.4) + 10
    delphi = text_mask(w, h, "sans-bold", "Delphi", 50, delphi_x, 52, 0.5)
    drop_shadow(c, borland, 2, 1, opacity=0.45)
    drop_shadow(c, delphi, 3, 2, opacity=0.45)
    c.paint(borland, (84, 84, 88))
    c.paint(delphi, (24, 24, 28))
    name_x = 222
    name = text_mask(w, h, "sans-bold-oblique", "Quorvane", 22, name_x, 80, 0.6)
    c.paint(polygons_mask(w, h, [rect(name_x - 62, 72.5, name_x - 8, 73.5)]), (40, 150, 70))
    c.paint(name, paint.vertical_gradient(62, 80, [(0, (70, 190, 90)), (1, (16, 112, 44))]))
    return c


# --- List images: a column with a globe, and an axe ----------------------------------------

# The sizes the lists show them at: 16 pixels at 96 per inch, 20 at 120, 24 at 144, 32 at 192.
PROJECT_IMAGE_SIZES = (16, 20, 24, 32)


def project_images(size=16):
    """Both images side by side, each `size` pixels square: 16 drawn pixel by pixel, the larger
    sizes from the same shapes at their own size, so that each stays sharp."""
    if size != 16:
        return project_images_drawn(size)
    c = Canvas(32, 16)
    yellow = {"gold_light": (255, 250, 150), "gold": (250, 214, 30), "gold_dark": (160, 120, 0)}
    small_column(c, yellow, 0, 1, 10)
    globe = polygons_mask(32, 16, [ellipse(11, 10.6, 4.7, 4.7)])
    c.paint(globe.grown(1) - globe, (10, 40, 120))
    c.paint(globe, lambda x, y: mix((120, 180, 255), (20, 80, 210), math.hypot(x - 9.5, y - 9) / 5.5))
    land = polygons_mask(32, 16, [[(7.5, 8), (10, 6.5), (11.5, 8), (10.5, 10), (9, 11.5), (7.8, 10.8)],
                                  [(12, 11), (15, 9.5), (15.6, 12.5), (13, 15), (11.8, 13.5)]]) * globe
    c.paint(land, (30, 160, 50))

    # The axe: two blades either side of the handle, the handle drawn over their middle.
    def blade(side):
        edge = [(6.3 + 1.3 * math.sin(math.pi * i / 8), 1.3 + 9.4 * i / 8) for i in range(9)]
        outline = [(1, 4.2), (4, 2.6)] + edge + [(4, 9.4), (1, 7.4)]
        return [(24 + side * x, y) for x, y in outline]
    blades = polygons_mask(32, 16, [blade(-1), blade(1)])
    c.paint(blades.grown(1) - blades, (70, 70, 78))
    c.paint(blades, lambda x, y: mix((215, 215, 222), (120, 120, 130), abs(x - 24) / 8 * 0.4 + y / 12 * 0.6))
    handle = polygons_mask(32, 16, [rect(23, 0.5, 25, 15.5)])
    c.paint(handle.grown(1) - handle - blades, (80, 45, 15))
    c.paint(handle, lambda x, y: (160, 100, 45) if x < 24 else (120, 72, 28))
    return c


def project_images_drawn(size):
    k = size / 16
    c = Canvas(2 * size, size)
    yellow = {"gold_light": (255, 250, 150), "gold": (250, 214, 30), "gold_dark": (160, 120, 0)}
    column(c, 0.3 * k, 8.4 * k, 0.8 * k, 14.6 * k, yellow, hard=False, flutes=2 if size >= 24 else 1)
    globe = polygons_mask(c.w, size, [ellipse(11 * k, 10.6 * k, 4.7 * k, 4.7 * k)])
    c.paint(globe.grown(1) - globe, (10, 40, 120))
    c.paint(globe, lambda x, y: mix((120, 180, 255), (20, 80, 210), math.hypot(x - 9.5 * k, y - 9 * k) / (5.5 * k)))
    land = polygons_mask(c.w, size, [[(x * k, y * k) for x, y in part] for part in (
        [(7.5, 8), (10, 6.5), (11.5, 8), (10.5, 10), (9, 11.5), (7.8, 10.8)],
        [(12, 11), (15, 9.5), (15.6, 12.5), (13, 15), (11.8, 13.5)])]) * globe
    c.paint(land, (30, 160, 50))

    # The axe, in the second square: the same blades and handle as at 16 pixels.
    axis = size + 8 * k

    def blade(side):
        edge = [(6.3 + 1.3 * math.sin(math.pi * i / 8), 1.3 + 9.4 * i / 8) for i in range(9)]
        outline = [(1, 4.2), (4, 2.6)] + edge + [(4, 9.4), (1, 7.4)]
        return [(axis + side * x * k, y * k) for x, y in outline]
    blades = polygons_mask(c.w, size, [blade(-1), blade(1)])
    c.paint(blades.grown(1) - blades, (70, 70, 78))
    c.paint(blades, lambda x, y: mix((215, 215, 222), (120, 120, 130),
                                     abs(x + 0.5 - axis) / (8 * k) * 0.4 + y / (12 * k) * 0.6))
    handle = polygons_mask(c.w, size, [rect(axis - k, 0.5 * k, axis + k, size - 0.5 * k)])
    c.paint(handle.grown(1) - handle - blades, (80, 45, 15))
    c.paint(handle, lambda x, y: (160, 100, 45) if x + 0.5 < axis else (120, 72, 28))
    return c


# --- Splash pictures ------------------------------------------------------------------------

FINE_PRINT = "Borland Software Corporation"


def fine_print(c):
    size = 10
    x = c.w - 12 - text_width("sans", FINE_PRINT, size)
    c.paint(text_mask(c.w, c.h, "sans", FINE_PRINT, size, x, c.h - 12), (96, 96, 104))


def splash_one():
    w, h = 450, 300
    c = Canvas(w, h)
    c.fill(lambda x, y: mix((255, 255, 255), (252, 218, 232), (y / h) * 0.8 + (x / w) * 0.2))
    band = polygons_mask(w, h, [rect(26, 0, 62, h)])
    c.paint(band.blurred(2), lambda x, y: mix((150, 232, 228), (30, 170, 180), abs(x - 44) / 18))
    c.paint(polygons_mask(w, h, [rect(68, 0, 71, h)]), (64, 196, 200), 0.8)
    size = fitting_size("sans-bold", "Delphi", 325)
    baseline = 166
    x = 96
    word = text_mask(w, h, "sans-bold", "Delphi", size, x, baseline, 1.0)
    drop_shadow(c, word, 4, 3, (80, 90, 120), 0.45)
    top = baseline - size * 0.76
    glossy(c, word, top, baseline, [(0, (200, 236, 255)), (0.5, (110, 190, 245)), (1, (40, 120, 215))],
           (20, 70, 150))
    # Small orange dots, each with a lighter centre.
    for i in range(17):
        cx, cy = 100 + i * 19.5, 196
        r = 3.6 if i % 2 == 0 else 2.6
        dot = polygons_mask(w, h, [ellipse(cx, cy, r, r)])
        c.paint(dot, (240, 120, 10))
        c.paint(polygons_mask(w, h, [ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.45, r * 0.45)]), (255, 210, 140), 0.8)
    fine_print(c)
    return c


def splash_two():
    w, h = 450, 300
    c = Canvas(w, h, (255, 255, 255))
    size = fitting_size("sans-bold", "Delphi", 295)
    baseline, tracking = 148, 1.0
    width = text_width("sans-bold", "Delphi", size, tracking)
    x = 70 + (370 - width) / 2
    pink = [(0, (255, 214, 234)), (0.5, (246, 120, 176)), (1, (204, 40, 110))]
    blue = [(0, (206, 232, 255)), (0.5, (96, 162, 240)), (1, (30, 80, 196))]
    top = baseline - size * 0.76
    shapes, _ = ttf.letters(font("sans-bold"), "Delphi", size, x, baseline, tracking)
    whole = polygons_mask(w, h, [p for shape in shapes for p in shape])
    drop_shadow(c, whole, 4, 3, (110, 100, 120), 0.4)
    for i, shape in enumerate(shapes):
        is_pink = i % 2 == 0
        glossy(c, polygons_mask(w, h, shape), top, baseline, pink if is_pink else blue,
               (150, 20, 80) if is_pink else (20, 50, 140))
    # The reading in kana, centred under the word.
    reading = "デルファイ"
    kana_size = 30
    kx = x + (width - text_width("gothic", reading, kana_size, 6)) / 2
    kana = text_mask(w, h, "gothic", reading, kana_size, kx, baseline + 48, 6)
    c.paint(kana.grown(1).blurred(1), (210, 240, 214))
    c.paint(kana, paint.vertical_gradient(baseline + 22, baseline + 48, [(0, (60, 190, 80)), (1, (14, 120, 50))]))
    # A vertical line of hiragana along the left edge: "starting up".
    for i, char in enumerate("きどうしています"):
        glyph = text_mask(w, h, "gothic", char, 22, 26, 40 + i * 28)
        c.paint(glyph, (236, 100, 160))
    # A green star at the upper right trailing yellow dots behind it.
    for i in range(9):
        t = (i + 1) / 9
        cx = 392 - 190 * t
        cy = 58 + 38 * t * t - 8 * t
        r = 4.2 * (1 - t) + 1.3
        c.paint(polygons_mask(w, h, [ellipse(cx, cy, r, r)]), (250, 206, 20), 1 - 0.45 * t)
    s = polygons_mask(w, h, [star(398, 52, 24, 10.5, 5, -90)])
    drop_shadow(c, s, 2, 2, (80, 110, 80), 0.35)
    glossy(c, s, 28, 76, [(0, (200, 250, 190)), (0.5, (90, 200, 90)), (1, (20, 130, 40))], (10, 90, 30), 0.45)
    fine_print(c)
    return c


def save(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
    print("wrote", name, len(data), "bytes")


def main():
    missing = [p for p in FONTS.values() if not os.path.exists(p)]
    if missing:
        sys.exit("missing fonts (install fonts-dejavu-core fonts-dejavu-extra fonts-ipafont-gothic): "
                 + ", ".join(missing))
    write_icon()
    save("TitleBanner.bmp", paint.bmp24_bytes(title_banner()))
    for size in PROJECT_IMAGE_SIZES:
        name = "ProjectImages.bmp" if size == 16 else "ProjectImages%d.bmp" % size
        save(name, paint.bmp24_bytes(project_images(size), key=(255, 0, 255)))
    save("Splash1.bmp", paint.bmp24_bytes(splash_one()))
    save("Splash2.bmp", paint.bmp24_bytes(splash_two()))


if __name__ == "__main__":
    main()
