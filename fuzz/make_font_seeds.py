#!/usr/bin/env python3
"""Writes the font fuzzer's hand-made seeds into fuzz/corpus/font/: tiny TrueType fonts of a
few glyphs (simple, composite, scaled composite, empty), with kerning, in the layouts the
reader takes (short and long glyph offsets, character maps of formats 4 and 12, a collection).
Run it again after changing it; the files it writes are committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "font")


def simple_glyph(contours):
    """A glyph of straight on-curve contours, each a list of (x, y) points."""
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes([0x01] * len(points))  # on curve, 16-bit coordinates
    x = y = 0
    dx, dy = b"", b""
    for px, py in points:
        dx += struct.pack(">h", px - x)
        dy += struct.pack(">h", py - y)
        x, y = px, py
    return data + dx + dy


def composite_glyph(parts, box):
    """parts: (glyph, dx, dy, scale or None); the offsets are x/y values."""
    data = struct.pack(">hhhhh", -1, *box)
    for i, (glyph, dx, dy, scale) in enumerate(parts):
        flags = 0x0001 | 0x0002  # 16-bit arguments, x/y offsets
        if i + 1 < len(parts):
            flags |= 0x0020
        if scale is not None:
            flags |= 0x0008
        data += struct.pack(">HHhh", flags, glyph, dx, dy)
        if scale is not None:
            data += struct.pack(">h", int(scale * 16384))
    return data


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def glyphs():
    box = [(50, 0), (50, 700), (450, 700), (450, 0)]
    hole = [(150, 100), (350, 100), (350, 600), (150, 600)]
    return [
        simple_glyph([box, hole]),  # .notdef: a hollow box
        simple_glyph([[(0, 0), (250, 700), (500, 0)]]),  # A
        simple_glyph([[(60, 0), (60, 700), (440, 700), (440, 0)]]),  # B
        composite_glyph([(1, 0, 0, None), (2, 520, 0, None)], (0, 0, 960, 700)),  # C: A then B
        composite_glyph([(2, 0, 0, None), (1, 100, 720, 0.5)], (60, 0, 440, 1070)),  # é: B, a small A over it
        b"",  # space
    ]


MAPPING = {0x20: 5, 0x41: 1, 0x42: 2, 0x43: 3, 0xE9: 4}


def cmap_format4():
    codes = sorted(MAPPING)
    seg = len(codes) + 1
    ends = codes + [0xFFFF]
    deltas = [(MAPPING[c] - c) & 0xFFFF for c in codes] + [1]
    body = struct.pack(">HHHH", seg * 2, 2, 1, seg * 2 - 2)
    body += struct.pack(">%dH" % seg, *ends) + b"\0\0" + struct.pack(">%dH" % seg, *ends)
    body += struct.pack(">%dH" % seg, *deltas) + b"\0\0" * seg
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def cmap_format12():
    groups = b"".join(struct.pack(">III", c, c, g) for c, g in sorted(MAPPING.items()))
    sub = struct.pack(">HHIII", 12, 0, 16 + len(groups), 0, len(MAPPING)) + groups
    return struct.pack(">HHHHI", 0, 1, 3, 10, 12) + sub


def kern():
    pairs = [(1, 1, -80), (1, 2, -40), (2, 1, 30)]
    body = struct.pack(">HHHH", len(pairs), 6, 1, 6 * len(pairs) - 6)
    body += b"".join(struct.pack(">HHh", *p) for p in pairs)
    sub = struct.pack(">HHH", 0, 6 + len(body), 1) + body
    return struct.pack(">HH", 0, 1) + sub


def gpos(lookups, subtables, classes, covered):
    """Pair kerning by class: `lookups` entries all naming one lookup of `subtables` entries all
    naming one subtable of `classes` x `classes` values (only its header is written when the
    values would not fit); its coverage holds every glyph or none."""
    lookup_list = 10
    lookup = lookup_list + 2 + 2 * lookups
    sub = lookup + 6 + 2 * subtables
    records = classes * classes * 2 if classes * classes <= 64 else 0
    coverage = 16 + records  # from the subtable, like the class definitions
    class_def = coverage + (10 if covered else 4)
    data = struct.pack(">HHHHH", 1, 0, 0, 0, lookup_list)
    data += struct.pack(">H", lookups) + struct.pack(">H", lookup - lookup_list) * lookups
    data += struct.pack(">HHH", 2, 0, subtables) + struct.pack(">H", sub - lookup) * subtables
    data += struct.pack(">8H", 2, coverage, 4, 0, class_def, class_def, classes, classes)
    data += b"\0" * records
    data += struct.pack(">5H", 2, 1, 0, 0xFFFF, 0) if covered else struct.pack(">HH", 1, 0)
    data += struct.pack(">5H", 2, 1, 0, 0xFFFF, classes - 1)
    return data


def font(long_loca=False, cmap=cmap_format4, base=0, extra=None, outlines=None):
    """The font's bytes; `base` is where it starts in its file (a collection's header before it)."""
    outlines = [pad4(g) for g in (outlines or glyphs())]
    offsets = [0]
    for g in outlines:
        offsets.append(offsets[-1] + len(g))
    loca = struct.pack(">%d%s" % (len(offsets), "I" if long_loca else "H"),
                       *(offsets if long_loca else [o // 2 for o in offsets]))
    count = len(outlines)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000,
                       0, 0, 0, 0, 960, 1070, 0, 8, 2, 1 if long_loca else 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 90, 1000, 0, 0, 960, 1, 0, 0,
                       0, 0, 0, 0, 0, count - 1)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, count, 8, 2, 8, 2, 2, 0, 0, 0, 0, 0, 0, 2, 1)
    advances = ([500, 520, 500, 1000, 500] + [500] * count)[: count - 1]
    hmtx = b"".join(struct.pack(">Hh", a, 0) for a in advances) + struct.pack(">h", 0)
    tables = {
        b"cmap": cmap(), b"glyf": b"".join(outlines), b"head": head, b"hhea": hhea,
        b"hmtx": hmtx, b"kern": kern(), b"loca": loca, b"maxp": maxp,
    }
    tables.update(extra or {})
    n = len(tables)
    directory = struct.pack(">IHHHH", 0x00010000, n, 128, 3, n * 16 - 128)
    at = base + 12 + 16 * n
    records, blob = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        total = sum(struct.unpack(">%dI" % (len(pad4(data)) // 4), pad4(data))) & 0xFFFFFFFF
        records += struct.pack(">4sIII", tag, total, at + len(blob), len(data))
        blob += pad4(data)
    return directory + records + blob


def collection():
    header = struct.pack(">4sIII", b"ttcf", 0x00010000, 1, 16)
    return header + font(base=16)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("tiny.ttf", font())
    write("tiny-long-offsets-cmap12.ttf", font(long_loca=True, cmap=cmap_format12))
    write("tiny-collection.ttc", collection())
    # Composites of 64 copies of the glyph before, six deep: billions of points to rasterise.
    nested = glyphs()[:3]
    for g in range(3, 9):
        nested.append(composite_glyph([(g - 1, 0, 0, None)] * 64, (0, 0, 500, 700)))
    with open(os.path.join(HERE, "regressions", "font", "composites-of-64-copies-six-deep.ttf"), "wb") as f:
        f.write(font(outlines=nested))
    whole = font()
    write("tiny-cut-in-its-glyphs.ttf", whole[: len(whole) - 40])
    write("tiny-class-kerning.ttf", font(extra={b"GPOS": gpos(1, 1, 3, True)}))
    # Pair kerning the rasteriser would read gigabytes past its table for, and 64 million pair
    # subtables it would look through for every pair of letters: drawn with the 'kern' table.
    REGRESSIONS = os.path.join(HERE, "regressions", "font")
    with open(os.path.join(REGRESSIONS, "class-kerning-past-its-table.ttf"), "wb") as f:
        f.write(font(extra={b"GPOS": gpos(1, 1, 0xFFFF, True)}))
    with open(os.path.join(REGRESSIONS, "64-million-pair-kerning-subtables.ttf"), "wb") as f:
        f.write(font(extra={b"GPOS": gpos(8000, 8000, 1, False)}))
