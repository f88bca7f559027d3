"""Building blocks for authoring a level's model: parts, rails and bolts placed on the faces of the
parts, and the screw colours dealt so that the boxes' colour sequence meets them in play order.

Coordinates follow docs/level-format.md: x right, y up, the front of the model faces -z.
"""

import json
import math
import random

# Bolt rotations per face: the screws leave along the face's outward normal.
FACE_ROTATION = {
    "front": [0, 180, 0],
    "back": [0, 0, 0],
    "right": [0, 90, 0],
    "left": [0, 270, 0],
    "top": [270, 0, 0],
    "bottom": [90, 0, 0],
}
FACE_NORMAL = {
    "front": (0, 0, -1),
    "back": (0, 0, 1),
    "right": (1, 0, 0),
    "left": (-1, 0, 0),
    "top": (0, 1, 0),
    "bottom": (0, -1, 0),
}
# How far a bolt's head sits in front of its face (the level check wants 0.005 to 0.02).
BOLT_GAP = 0.01
SHAPE_PARAMETER = {"roundedBox": "edgeRadius", "cylinder": "edgeRadius", "halfCylinder": "edgeRadius",
                   "ring": "innerRadius", "arch": "innerRadius"}
SLOTS_PER_BOX = 3
# Settings a designer tries out from the command line (levelgen.py --wait 6 ...).
OVERRIDES = {}
# The height the framing shows in the middle of the free screen (see docs/level-format.md).
CENTRE_Y = -0.12


def _matrix(rotation):
    """The rotation matrix of Euler degrees [x, y, z], applied about z, then x, then y."""
    x, y, z = (math.radians(rotation[0]), math.radians(rotation[1]), math.radians(rotation[2]))
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(ry, mul(rx, rz))


def _round(v):
    r = round(v, 4)
    return 0 if r == 0 else (int(r) if r == int(r) else r)


class Piece:
    def __init__(self, name, shape, size, position, color, rotation, layer, extra):
        self.name = name
        self.shape = shape
        self.size = list(size)
        self.position = list(position)
        self.color = color
        self.rotation = list(rotation)
        self.layer = layer
        self.extra = extra
        self.bolts = []

    def aabb(self):
        """The piece's bounds in the model's space (its turned bounding box)."""
        m = _matrix(self.rotation)
        half = [abs(m[i][0]) * self.size[0] / 2 + abs(m[i][1]) * self.size[1] / 2 +
                abs(m[i][2]) * self.size[2] / 2 for i in range(3)]
        lo = [self.position[i] - half[i] for i in range(3)]
        hi = [self.position[i] + half[i] for i in range(3)]
        return lo, hi

    def json(self, with_bolts):
        out = {"name": self.name, "shape": self.shape, "size": [_round(v) for v in self.size],
               "position": [_round(v) for v in self.position],
               "rotation": [_round(v) for v in self.rotation], "color": self.color}
        for key, value in self.extra.items():
            out[key] = _round(value)
        if with_bolts:
            out["bolts"] = [b.name for b in self.bolts]
        return out


class Bolt:
    def __init__(self, name, position, rotation, count, layer):
        self.name = name
        self.position = position
        self.rotation = rotation
        self.count = count
        self.layer = layer
        self.screws = []

    def json(self):
        return {"name": self.name, "position": [_round(v) for v in self.position],
                "rotation": self.rotation, "screws": self.screws}


class Level:
    def __init__(self, number, open_slots=3, wait_slots=5, min_zoom=0.0, max_zoom=0.9,
                 seed=1, mix=0.0, window=6):
        self.number = number
        self.settings = {"OpenSlots": open_slots, "OpenWaitSlots": wait_slots, "MinZoom": min_zoom,
                         "MaxZoom": max_zoom}
        self.seed = seed
        self.mix = mix
        self.window = window
        self.parts = []
        self.rails = []
        self.bolts = []

    # --- pieces -------------------------------------------------------------------------------
    def part(self, name, shape, size, position, color, rotation=(0, 0, 0), layer=0, **extra):
        assert set(extra) <= {SHAPE_PARAMETER.get(shape)}, (name, extra)
        piece = Piece(name, shape, size, position, color, rotation, layer, extra)
        self.parts.append(piece)
        return piece

    def rail(self, name, shape, size, position, color, rotation=(0, 0, 0), **extra):
        assert set(extra) <= {SHAPE_PARAMETER.get(shape)}, (name, extra)
        piece = Piece(name, shape, size, position, color, rotation, None, extra)
        self.rails.append(piece)
        return piece

    # --- bolts --------------------------------------------------------------------------------
    def bolt(self, parts, face, at, count, layer=None, name=None):
        """A bolt on `face` of the first of `parts` (a part or a list of parts it holds), at the
        face coordinates `at`: front/back (x, y), left/right (z, y), top/bottom (x, z); a missing
        coordinate is the face's middle. `layer` is when it comes free (default: its part's)."""
        parts = parts if isinstance(parts, list) else [parts]
        lo, hi = parts[0].aabb()
        mid = [(lo[i] + hi[i]) / 2 for i in range(3)]
        axis = {"front": 2, "back": 2, "left": 0, "right": 0, "top": 1, "bottom": 1}[face]
        free = [i for i in range(3) if i != axis]
        if face in ("left", "right"):
            free = [2, 1]
        pos = list(mid)
        for i, v in zip(free, at):
            if v is not None:
                pos[i] = v
        sign = FACE_NORMAL[face][axis]
        pos[axis] = (hi[axis] if sign > 0 else lo[axis]) + sign * BOLT_GAP
        if name is None:
            base = parts[0].name + face.capitalize()
            name = base
            n = 2
            while any(b.name == name for b in self.bolts):
                name = base + str(n)
                n += 1
        bolt = Bolt(name, pos, FACE_ROTATION[face], count,
                    parts[0].layer if layer is None else layer)
        self.bolts.append(bolt)
        for p in parts:
            p.bolts.append(bolt)
        return bolt

    # --- colours ------------------------------------------------------------------------------
    def _box_sequence(self, counts, order):
        """The boxes' colours as the game lays them out: one box per three screws of a colour,
        spread so that a colour does not follow itself, most boxes left first, ties by order."""
        queues = [[c, counts[c] // SLOTS_PER_BOX] for c in order]
        out, last = [], None
        while True:
            pick = None
            for q in queues:
                if q[1] == 0 or q[0] == last:
                    continue
                if pick is None or q[1] > pick[1]:
                    pick = q
            if pick is None:
                rest = [q for q in queues if q[1] > 0]
                if not rest:
                    break
                pick = rest[0]
            out.append(pick[0])
            pick[1] -= 1
            last = pick[0]
        return out

    def _slots(self):
        """Every screw place in the order a player meets them: by layer, then outermost first
        across the layer's bolts."""
        slots = []
        for layer in sorted({b.layer for b in self.bolts}):
            bolts = [b for b in self.bolts if b.layer == layer]
            depth = max(b.count for b in bolts)
            for d in range(depth):
                for b in bolts:
                    if d < b.count:
                        slots.append((b, b.count - 1 - d))
        return slots

    def deal(self, counts):
        """Deals the screw colours: `counts` maps a colour to its screws (multiples of three). The
        boxes' sequence is met in play order, then `mix` of the screws trade places with others
        up to `window` places away, which is what makes a level ask for care."""
        total = sum(counts.values())
        slots = self._slots()
        assert total == len(slots), (self.number, total, len(slots))
        assert all(v % SLOTS_PER_BOX == 0 for v in counts.values())
        order = list(counts)
        rng = random.Random(self.seed)
        for _ in range(6):
            seq = []
            for color in self._box_sequence(counts, order):
                seq += [color] * SLOTS_PER_BOX
            for _ in range(int(self.mix * total)):
                i = rng.randrange(total)
                j = min(total - 1, max(0, i + rng.randint(-self.window, self.window)))
                seq[i], seq[j] = seq[j], seq[i]
            for b in self.bolts:
                b.screws = [None] * b.count
            for (b, k), color in zip(slots, seq):
                b.screws[k] = color
            # The game orders ties by first appearance in the file: follow it.
            seen = []
            for b in self.bolts:
                for c in b.screws:
                    if c not in seen:
                        seen.append(c)
            if seen == order:
                break
            order = seen
            rng = random.Random(self.seed)

    def deal_even(self, colors):
        """Deals the screws among `colors` as evenly as whole boxes allow, the first ones taking
        the spare boxes."""
        colors = colors[:OVERRIDES.get("colors", len(colors))]
        self.mix = OVERRIDES.get("mix", self.mix)
        if "wait" in OVERRIDES:
            self.settings["OpenWaitSlots"] = OVERRIDES["wait"]
        # Whole boxes: the last free bolts with screws to spare give up one each until they are.
        spare_bolts = [b for b in reversed(self.bolts) if b.layer == 0 and b.count > 1]
        while self.screw_count() % SLOTS_PER_BOX:
            spare_bolts.pop(0).count -= 1
        boxes, spare = divmod(self.screw_count() // SLOTS_PER_BOX, len(colors))
        self.deal({c: SLOTS_PER_BOX * (boxes + (1 if i < spare else 0)) for i, c in enumerate(colors)})

    # --- output -------------------------------------------------------------------------------
    def bounds(self):
        boxes = [p.aabb() for p in self.parts + self.rails]
        return ([min(b[0][i] for b in boxes) for i in range(3)], [max(b[1][i] for b in boxes) for i in range(3)])

    def centre(self, y=CENTRE_Y):
        """Moves the whole model so that its bounds are centred on x = 0 and on `y`, where the
        level's framing shows it between the screw counter and the booster row."""
        lo, hi = self.bounds()
        d = [-(lo[0] + hi[0]) / 2, y - (lo[1] + hi[1]) / 2, 0]
        for piece in self.parts + self.rails + self.bolts:
            piece.position = [piece.position[i] + d[i] for i in range(3)]

    def write(self, path):
        self.centre()
        lines = ["{", '  "name": "Level %d",' % self.number,
                 '  "settings": %s,' % json.dumps(self.settings), '  "parts": [']
        lines += [",\n".join("    " + json.dumps(p.json(True)) for p in self.parts)]
        lines += ["  ],", '  "bolts": [']
        lines += [",\n".join("    " + json.dumps(b.json()) for b in self.bolts)]
        lines += ["  ],", '  "rails": [']
        if self.rails:
            lines += [",\n".join("    " + json.dumps(r.json(False)) for r in self.rails)]
        lines += ["  ],", '  "tutorial": null', "}"]
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")

    def screw_count(self):
        return sum(b.count for b in self.bolts)
