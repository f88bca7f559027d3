"""Helpers for writing level files from Python: parts, rails and bolts placed on the faces of
their parts, screws dealt out by colour, and the JSON written one piece to a line.

Poses follow docs/level-format.md: y up, the front of a model faces -z, rotations are Euler
degrees [x, y, z] applied about z, then x, then y. A bolt is placed on a face of its part by a
point in the part's own axes; its position and rotation follow from the face.
"""

import json
import math
import random

# How far a bolt's head stands in front of its face (the level file allows 0.005 to 0.02).
SEAT = 0.012
COLORS = ("Yellow", "Red", "Blue", "Purple", "Pink", "Green", "Gray", "LightBlue", "Orange")


def _rx(a):
    c, s = math.cos(a), math.sin(a)
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def _ry(a):
    c, s = math.cos(a), math.sin(a)
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def _rz(a):
    c, s = math.cos(a), math.sin(a)
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def _mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def _apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def rotation_matrix(rot):
    """The matrix of Euler degrees [x, y, z]: about z first, then x, then y."""
    x, y, z = (math.radians(r) for r in rot)
    return _mul(_ry(y), _mul(_rx(x), _rz(z)))


def facing(normal):
    """The bolt rotation whose forward (+z) is `normal`."""
    nx, ny, nz = normal
    length = math.sqrt(nx * nx + ny * ny + nz * nz)
    nx, ny, nz = nx / length, ny / length, nz / length
    ax = -math.degrees(math.asin(max(-1.0, min(1.0, ny))))
    ay = math.degrees(math.atan2(nx, nz)) if abs(ny) < 0.9999 else 0.0
    return [_tidy(round(ax, 4) % 360), _tidy(round(ay, 4) % 360), 0]


def _tidy(x):
    x = round(x, 4)
    if x == int(x):
        return int(x)
    return x


def _vec(v):
    return [_tidy(c) for c in v]


class Bolt:
    def __init__(self, name, position, rotation, count):
        self.name = name
        self.position = position
        self.rotation = rotation
        self.count = count
        self.screws = []
        self.concealed = []

    def json(self):
        out = {"name": self.name, "position": _vec(self.position), "rotation": self.rotation,
               "screws": self.screws}
        if self.concealed:
            out["concealed"] = self.concealed
        return out


class Piece:
    def __init__(self, level, name, shape, size, position, color, rotation, rail, extra):
        self.level = level
        self.name = name
        self.shape = shape
        self.size = tuple(size)
        self.position = tuple(position)
        self.rotation = tuple(rotation)
        self.color = color
        self.rail = rail
        self.extra = extra
        self.bolts = []
        self._m = rotation_matrix(rotation)

    def world(self, local):
        p = _apply(self._m, local)
        return tuple(self.position[i] + p[i] for i in range(3))

    def _add(self, name, local_point, local_normal, count):
        n = _apply(self._m, local_normal)
        p = self.world(local_point)
        position = tuple(p[i] + n[i] * SEAT for i in range(3))
        bolt = Bolt(name or f"{self.name}{len(self.bolts) + 1}", position, facing(n), count)
        self.level._bolt(bolt)
        self.bolts.append(bolt)
        return bolt

    def on(self, face, a=0.0, b=0.0, n=2, name=None):
        """A bolt on a flat face ("front" -z, "back" +z, "left" -x, "right" +x, "top" +y,
        "bottom" -y, in the part's own axes); (a, b) is the point on the face from its middle:
        (x, y) on front and back, (y, z) on left and right, (x, z) on top and bottom."""
        hx, hy, hz = (s * 0.5 for s in self.size)
        point, normal = {
            "front": ((a, b, -hz), (0, 0, -1)),
            "back": ((a, b, hz), (0, 0, 1)),
            "left": ((-hx, a, b), (-1, 0, 0)),
            "right": ((hx, a, b), (1, 0, 0)),
            "top": ((a, hy, b), (0, 1, 0)),
            "bottom": ((a, -hy, b), (0, -1, 0)),
        }[face]
        return self._add(name, point, normal, n)

    def around(self, degrees, w=0.0, n=2, name=None):
        """A bolt on the round side of a cylinder (along its own z): `degrees` about its axis from
        its own +x towards its own +y, `w` along the axis. Upright ([90, 0, 0]): 270 faces the front,
        0 the right, 90 the back, 180 the left."""
        t = math.radians(degrees)
        rx, ry = self.size[0] * 0.5, self.size[1] * 0.5
        return self._add(name, (rx * math.cos(t), ry * math.sin(t), w), (math.cos(t), math.sin(t), 0), n)

    def hold(self, *bolts):
        """Also held by bolts of another part (it falls once those are gone too)."""
        self.bolts.extend(bolts)
        return self

    def json(self):
        d = {"name": self.name, "shape": self.shape, "size": _vec(self.size)}
        d.update({k: _tidy(v) for k, v in self.extra.items()})
        d.update({"position": _vec(self.position), "rotation": _vec(self.rotation), "color": self.color})
        if not self.rail:
            d["bolts"] = [b.name for b in self.bolts]
        return d


class Level:
    def __init__(self, number, open_slots=2, wait_slots=5, zoom=(0.0, 0.8)):
        self.number = number
        self.settings = {"OpenSlots": open_slots, "OpenWaitSlots": wait_slots,
                         "MinZoom": zoom[0], "MaxZoom": zoom[1]}
        self.parts = []
        self.rails = []
        self.bolts = []
        self._names = set()
        self.tutorial = None

    def _claim(self, name):
        if name in self._names:
            raise ValueError(f"Level {self.number}: the name {name} is used twice")
        self._names.add(name)

    def _bolt(self, bolt):
        self._claim(bolt.name)
        self.bolts.append(bolt)

    def part(self, name, shape, size, position, color, rotation=(0, 0, 0), **extra):
        self._claim(name)
        piece = Piece(self, name, shape, size, position, color, rotation, False, _extra(extra))
        self.parts.append(piece)
        return piece

    def rail(self, name, shape, size, position, color, rotation=(0, 0, 0), **extra):
        self._claim(name)
        piece = Piece(self, name, shape, size, position, color, rotation, True, _extra(extra))
        self.rails.append(piece)
        return piece

    def screw_count(self):
        return sum(b.count for b in self.bolts)

    def deal(self, counts, seed=1, fixed=None):
        """Deals the screws: `counts` maps each colour to its number of screws (a multiple of 3),
        in the order the boxes should first show them; `fixed` maps bolt names to the screws they
        get as given (innermost first). The rest are shuffled with `seed` over the other bolts."""
        fixed = fixed or {}
        pool = []
        for color, count in counts.items():
            if color not in COLORS:
                raise ValueError(f"Level {self.number}: no colour {color}")
            if count % 3:
                raise ValueError(f"Level {self.number}: {count} {color} screws is not a multiple of 3")
            pool += [color] * count
        for name, screws in fixed.items():
            for color in screws:
                pool.remove(color)
        rng = random.Random(seed)
        rng.shuffle(pool)
        need = sum(b.count for b in self.bolts if b.name not in fixed)
        if need != len(pool):
            raise ValueError(f"Level {self.number}: the bolts take {need} screws, the colours give {len(pool)}")
        for bolt in self.bolts:
            if bolt.name in fixed:
                bolt.screws = list(fixed[bolt.name])
            else:
                bolt.screws, pool = pool[:bolt.count], pool[bolt.count:]

    def deal_even(self, colors, seed=1, fixed=None):
        """Deals the screws in `colors` (in the order the boxes should first show them), as many
        boxes of each as the screws allow, the first colours taking the boxes left over."""
        total = self.screw_count()
        if total % 3:
            raise ValueError(f"Level {self.number}: {total} screws is not a multiple of 3")
        boxes = total // 3
        counts = {c: 3 * (boxes // len(colors) + (1 if i < boxes % len(colors) else 0))
                  for i, c in enumerate(colors)}
        self.deal(counts, seed, fixed)

    def conceal(self, every):
        """Hides the innermost screw of every `every`-th bolt holding two or more: it shows grey
        until the screw above it comes off."""
        stacked = [b for b in self.bolts if b.count >= 2]
        for bolt in stacked[every - 1::every]:
            bolt.concealed = [0]

    def json_text(self):
        lines = ["{", f'  "name": "Level {self.number}",', f'  "settings": {json.dumps(self.settings)},']

        def block(key, items, last=False):
            lines.append(f'  "{key}": [')
            for i, item in enumerate(items):
                lines.append("    " + json.dumps(item.json()) + ("," if i + 1 < len(items) else ""))
            lines.append("  ]" + ("" if last else ","))

        block("parts", self.parts)
        block("bolts", self.bolts)
        block("rails", self.rails)
        lines.append(f'  "tutorial": {json.dumps(self.tutorial)}')
        lines.append("}")
        return "\n".join(lines) + "\n"

    def write(self, folder):
        path = f"{folder}/level-{self.number:02d}.json"
        with open(path, "w", encoding="utf-8") as out:
            out.write(self.json_text())
        return path


def _extra(extra):
    names = {"edge": "edgeRadius", "hole": "innerRadius"}
    return {names.get(k, k): v for k, v in extra.items()}
