#!/usr/bin/python3
"""Makes the small TrueType font that gives the Wine prefixes the Mathematical Bold Fraktur
letters (U+1D56C..U+1D59F), from a free math font that holds them.

    fraktur-font.py SOURCE TARGET    SOURCE an OpenType font (STIX Math, STIX Two Math), TARGET
                                     the .ttf to write

Wine looks each UTF-16 unit of a text up on its own, in the selected font and then in the fonts
linked to it, so a letter written as a surrogate pair never meets a font's entry for its code
point. This font maps the units themselves as well: the high surrogate U+D835 to an empty glyph
of no width, each low surrogate to its letter. The code points map to the letters too, for a Wine
that reads a pair as one character. Its one face is "Quandor Fraktur" (bold, as the letters are,
so that a heavy font linked to it is not made heavier); the outlines, copyright and licence are
the source font's.
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "Quandor Fraktur"
FIRST, LAST = 0x1D56C, 0x1D59F  # capital A .. small z
HIGH_SURROGATE = 0xD835  # the same for the whole range


def low_surrogate(code_point):
    return 0xDC00 + ((code_point - 0x10000) & 0x3FF)


def main(source_path, target_path):
    source = TTFont(source_path)
    source_map = source.getBestCmap()
    outlines = source.getGlyphSet()
    units_per_em = source["head"].unitsPerEm

    empty = TTGlyphPen(None).glyph
    order = [".notdef", "surrogate"]
    glyphs = {".notdef": empty(), "surrogate": empty()}
    metrics = {".notdef": (units_per_em // 2, 0), "surrogate": (0, 0)}
    mapping = {HIGH_SURROGATE: "surrogate"}
    bottom, top = 0, 0
    for code_point in range(FIRST, LAST + 1):
        if code_point not in source_map:
            sys.exit(f"fraktur-font: {source_path} has no U+{code_point:X}")
        outline = outlines[source_map[code_point]]
        name = f"u{code_point:X}"
        # Cubic outlines (CFF) become quadratic ones, the other way round as TrueType wants.
        pen = TTGlyphPen(None)
        outline.draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        bounds_pen = BoundsPen(outlines)
        outline.draw(bounds_pen)
        left, low, _, high = bounds_pen.bounds or (0, 0, 0, 0)
        bottom, top = min(bottom, low), max(top, high)
        order.append(name)
        glyphs[name] = pen.glyph()
        metrics[name] = (outline.width, left)
        mapping[code_point] = name
        mapping[low_surrogate(code_point)] = name

    font = FontBuilder(units_per_em, isTTF=True)
    font.setupGlyphOrder(order)
    font.setupCharacterMap(mapping)  # (3,1) format 4 with the units, (3,10) format 12 with all
    font.setupGlyf(glyphs)
    font.setupHorizontalMetrics(metrics)
    font.setupHorizontalHeader(ascent=top, descent=bottom)
    names = source["name"]
    font.setupNameTable(
        {
            "copyright": names.getDebugName(0) or "",
            "familyName": FAMILY,
            "styleName": "Bold",
            "uniqueFontIdentifier": f"{FAMILY} Bold",
            "fullName": f"{FAMILY} Bold",
            "psName": FAMILY.replace(" ", "") + "-Bold",
            "version": "Version 1.0",
            "licenseDescription": names.getDebugName(13) or "",
            "licenseInfoURL": names.getDebugName(14) or "",
        }
    )
    font.setupOS2(
        usWeightClass=700,
        fsSelection=0x20,  # bold
        sTypoAscender=top,
        sTypoDescender=bottom,
        sTypoLineGap=0,
        usWinAscent=top,
        usWinDescent=-bottom,
        ulCodePageRange1=1,  # Latin 1: a font of the Western character set, as the text faces
    )
    font.setupPost()
    font.font["head"].macStyle = 1  # bold
    font.save(target_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: fraktur-font.py SOURCE TARGET")
    main(sys.argv[1], sys.argv[2])
