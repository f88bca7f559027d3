#!/usr/bin/env python3
"""Writes levels 27 to 46 (content/levels/level-NN.json) from the models designed below.

    tools/levelgen-b/levelgen.py [NUMBER...]     # all of them when no number is given
    tools/levelgen-b/levelgen.py --out DIR [--wait N] [--mix X] [--colors N] NUMBER...
                                                  # a variant to measure (levelcheck table DIR/..)

Each model is laid out by hand: parts in depth layers (a cover stands 0.13 to 0.2 in front of the
face it covers, in its own depth so that it falls clear of what lies below it), bolts on their
faces. Only the screw colours are dealt by model.Level.deal, in the order the layers come free.
"""

import math
import os
import sys

import model
from model import Level

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "content", "levels")

UP = [90, 0, 0]  # a cylinder or capsule standing upright

WHITE = "#F8F4E3"
CREAM = "#FFE8A3"
RED = "#E76F51"
DARKRED = "#B23A48"
BROWN = "#9C6644"
WOOD = "#DDB892"
GLASS = "#CDEBF7"
STEEL = "#A8B5C0"
DARK = "#5C5F66"
NAVY = "#3D5A80"
TEAL = "#2A9D8F"
GOLD = "#E9C46A"
LEAF = "#80B918"
SKY = "#8ECAE6"
PINK = "#F4ACB7"
PLUM = "#6D597A"
BLACK = "#343A40"
SAND = "#F4A261"
GREEN_SNAIL = "#A7C957"
DARKPINK = "#E5989B"
BLUE = "#4C8BF5"
GRASS = "#6A994E"
PLANK = "#B07D4F"


def level27():
    """A penguin on an ice floe: belly and face in front, a backpack at the back, flippers, scarf."""
    lv = Level(27, wait_slots=5, max_zoom=0.5, seed=3, mix=0.15)
    floe = lv.part("IceFloe", "roundedBox", [0.56, 0.07, 0.44], [0, -0.435, 0], GLASS, layer=2, edgeRadius=0.025)
    body = lv.part("Body", "roundedBox", [0.38, 0.44, 0.3], [0, -0.18, 0], BLACK, layer=1, edgeRadius=0.1)
    scarf = lv.part("Scarf", "roundedBox", [0.32, 0.05, 0.26], [0, 0.065, 0], RED, edgeRadius=0.02)
    head = lv.part("Head", "sphere", [0.3, 0.26, 0.28], [0, 0.22, 0], BLACK, layer=1)
    for side, x in (("Left", -0.09), ("Right", 0.09)):
        foot = lv.part("Foot" + side, "roundedBox", [0.1, 0.04, 0.08], [x, -0.38, -0.19], SAND, edgeRadius=0.015)
        lv.bolt(foot, "front", (x, None), 2)
        fx = -0.32 if side == "Left" else 0.32
        flipper = lv.part("Flipper" + side, "roundedBox", [0.04, 0.26, 0.14], [fx, -0.17, 0], NAVY,
                          edgeRadius=0.015)
        lv.bolt(flipper, "left" if side == "Left" else "right", (0, -0.08), 2)
        lv.bolt(body, "left" if side == "Left" else "right", (0, -0.2), 2)
    belly = cover(lv, "Belly", "cylinder", [0.26, 0.32, 0.03], [0, -0.19, -0.295], WHITE)
    lv.bolt(body, "front", (-0.07, -0.12), 3)
    lv.bolt(body, "front", (0.07, -0.26), 3)
    pack = lv.part("Backpack", "roundedBox", [0.2, 0.18, 0.06], [0, -0.11, 0.31], TEAL, edgeRadius=0.02)
    lv.bolt(pack, "back", (-0.05, None), 2)
    lv.bolt(pack, "back", (0.05, None), 2)
    lv.bolt(body, "back", (0, -0.1), 3)
    lv.bolt(body, "back", (0, -0.27), 2, layer=0)
    for face in ("front", "back", "left", "right"):
        lv.bolt(scarf, face, (0, None), 1)
    # The face: a white patch with two eyes and the beak, all held by the patch's bolt.
    face = lv.part("Face", "cylinder", [0.2, 0.15, 0.03], [0, 0.22, -0.255], WHITE)
    eyes = [lv.part("Eye" + s, "sphere", [0.04, 0.05, 0.02], [x, 0.25, -0.28], BLACK)
            for s, x in (("Left", -0.055), ("Right", 0.055))]
    beak = lv.part("Beak", "sphere", [0.07, 0.05, 0.08], [0, 0.185, -0.31], SAND)
    lv.bolt([face, beak] + eyes, "front", (0, 0.25), 2)
    lv.bolt(head, "front", (0, None), 2)
    lv.bolt(head, "back", (0, None), 2, layer=0)
    lv.bolt(head, "left", (0, None), 1, layer=0)
    lv.bolt(head, "right", (0, None), 1, layer=0)
    lv.bolt(head, "top", (0, 0), 2, layer=0)
    lv.bolt(floe, "front", (-0.16, None), 2)
    lv.bolt(floe, "back", (0.16, None), 2)
    lv.bolt(floe, "left", (0, None), 1)
    lv.bolt(floe, "right", (0, None), 1)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Orange"])
    return lv


def level28():
    """A school bus seen from its side: a row of windows and the door, the stop sign on the far side,
    the hood, roof lights, bumper and four wheels."""
    lv = Level(28, wait_slots=7, max_zoom=0.3, seed=5, mix=0.2)
    chassis = lv.part("Chassis", "box", [0.9, 0.06, 0.36], [0.03, -0.32, 0], DARK, layer=2)
    body = lv.part("Body", "roundedBox", [0.76, 0.3, 0.4], [0.1, -0.14, 0], GOLD, layer=1, edgeRadius=0.04)
    hood = lv.part("Hood", "roundedBox", [0.18, 0.16, 0.36], [-0.37, -0.21, 0], GOLD, layer=1, edgeRadius=0.03)
    roof = lv.part("Roof", "roundedBox", [0.78, 0.04, 0.42], [0.1, 0.03, 0], WHITE, edgeRadius=0.015)
    for i, x in enumerate((-0.08, 0.08, 0.24, 0.4)):
        cover(lv, "Window%d" % (i + 1), "roundedBox", [0.13, 0.09, 0.03], [x, -0.07, -0.345], GLASS,
              screws=1, edgeRadius=0.01)
        lv.bolt(body, "front", (x, -0.07), 3 if i % 2 == 0 else 2)
    cover(lv, "Door", "roundedBox", [0.1, 0.22, 0.03], [-0.22, -0.15, -0.345], DARK, edgeRadius=0.01)
    lv.bolt(body, "front", (-0.22, -0.15), 3)
    lv.bolt(body, "front", (0.0, -0.22), 2, layer=0)
    lv.bolt(body, "front", (0.32, -0.22), 2, layer=0)
    for i, x in enumerate((0.02, 0.3)):
        cover(lv, "BackWindow%d" % (i + 1), "roundedBox", [0.2, 0.09, 0.03], [x, -0.07, 0.345], GLASS,
              face="back", screws=2, edgeRadius=0.01)
        lv.bolt(body, "back", (x, -0.07), 3)
    cover(lv, "StopSign", "cylinder", [0.1, 0.1, 0.03], [-0.18, -0.12, 0.345], RED, face="back")
    lv.bolt(body, "back", (-0.18, -0.12), 2)
    lv.bolt(body, "right", (0, -0.14), 2, layer=0)
    lv.bolt(roof, "top", (-0.05, 0), 1)
    lv.bolt(roof, "top", (0.25, 0), 1)
    lv.bolt(roof, "front", (0.1, None), 1)
    for side, x in (("Front", -0.24), ("Back", 0.44)):
        light = lv.part("RoofLight" + side, "sphere", [0.05, 0.05, 0.05], [x, 0.075, 0], RED)
        lv.bolt(light, "top", (x, 0), 1)
    lv.bolt(hood, "front", (-0.37, -0.21), 3, layer=0)
    lv.bolt(hood, "top", (-0.37, 0.0), 2, layer=0)
    lv.bolt(hood, "left", (0.08, -0.2), 2, layer=0)
    bumper = lv.part("Bumper", "roundedBox", [0.06, 0.06, 0.36], [-0.49, -0.32, 0], STEEL, edgeRadius=0.02)
    lv.bolt(bumper, "left", (0.08, None), 2)
    lamp = lv.part("Headlight", "sphere", [0.05, 0.05, 0.05], [-0.485, -0.2, -0.12], CREAM)
    lv.bolt(lamp, "left", (-0.12, None), 1)
    for i, (x, z) in enumerate(((-0.3, -0.23), (0.3, -0.23), (-0.3, 0.23), (0.3, 0.23))):
        wheel = lv.part("Wheel%d" % (i + 1), "cylinder", [0.2, 0.2, 0.06], [x, -0.42, z], BLACK)
        lv.bolt(wheel, "front" if z < 0 else "back", (x, None), 2)
    lv.bolt(chassis, "back", (-0.1, None), 2)
    lv.bolt(chassis, "back", (0.1, None), 2)
    lv.deal_even(["Red", "Yellow", "Blue", "Green", "LightBlue", "Orange"])
    return lv


def cover(lv, name, shape, size, position, color, face="front", screws=2, rotation=(0, 0, 0), **extra):
    """A part standing in front of a face it covers, held by one bolt in its middle."""
    part = lv.part(name, shape, size, position, color, rotation, **extra)
    lo, hi = part.aabb()
    mid = [(lo[i] + hi[i]) / 2 for i in range(3)]
    at = {"front": (mid[0], mid[1]), "back": (mid[0], mid[1]), "left": (mid[2], mid[1]),
          "right": (mid[2], mid[1]), "top": (mid[0], mid[2]), "bottom": (mid[0], mid[2])}[face]
    lv.bolt(part, face, at, screws)
    return part


def level29():
    """A pig standing on four legs, seen from its side: spots on both flanks, the head with its
    snout, eyes and ears, a curly tail at the back."""
    lv = Level(29, wait_slots=5, max_zoom=0.5, seed=5, mix=0.1)
    body = lv.part("Body", "roundedBox", [0.56, 0.32, 0.36], [0.05, -0.1, 0], PINK, layer=1, edgeRadius=0.1)
    head = lv.part("Head", "roundedBox", [0.26, 0.26, 0.28], [-0.36, -0.03, 0], PINK, layer=1, edgeRadius=0.08)
    snout = lv.part("Snout", "cylinder", [0.14, 0.11, 0.06], [-0.52, -0.07, 0], DARKPINK, [0, 90, 0])
    lv.bolt(snout, "left", (0, None), 2)
    eyes = [lv.part("Eye" + side, "sphere", [0.05, 0.05, 0.03], [-0.36, 0.04, z], BLACK)
            for side, z in (("Front", -0.155), ("Back", 0.155))]
    lv.bolt([head, eyes[0]], "front", (-0.36, -0.07), 2)
    lv.bolt([head, eyes[1]], "back", (-0.36, -0.07), 2)
    lv.bolt(head, "top", (-0.36, 0), 2)
    for side, z in (("Front", -0.08), ("Back", 0.08)):
        ear = lv.part("Ear" + side, "wedge", [0.08, 0.08, 0.06], [-0.4, 0.14, z], DARKPINK, [0, 90, 0])
        lv.bolt(ear, "right", (z, 0.15), 1)
    # Spots float in front of the flanks, each over one of the body's bolts.
    for face, z in (("front", -0.345), ("back", 0.345)):
        for i, (x, y) in enumerate(((-0.07, -0.06), (0.18, -0.14))):
            if face == "back" and i == 1:
                break
            cover(lv, "Spot%s%d" % (face.capitalize(), i + 1), "cylinder", [0.12, 0.1, 0.03], [x, y, z], DARKPINK,
                  face=face, screws=2)
            lv.bolt(body, face, (x, y), 3)
    lv.bolt(body, "front", (0.18, 0.0), 2, layer=0)
    lv.bolt(body, "back", (0.2, -0.12), 2, layer=0)
    lv.bolt(body, "top", (-0.06, 0), 2, layer=0)
    lv.bolt(body, "top", (0.16, 0), 2, layer=0)
    tail = lv.part("Tail", "ring", [0.08, 0.08, 0.025], [0.3425, -0.02, 0], DARKPINK, [0, 90, 0], innerRadius=0.018)
    lv.bolt(tail, "right", (0, 0.009), 2)
    lv.bolt(body, "right", (0, -0.14), 2, layer=0)
    for i, (x, z) in enumerate(((-0.15, -0.1), (0.24, -0.1), (-0.15, 0.1), (0.24, 0.1))):
        leg = lv.part("Leg%d" % (i + 1), "cylinder", [0.09, 0.09, 0.14], [x, -0.33, z], PINK, UP, layer=0)
        lv.bolt(leg, "front" if z < 0 else "back", (x, -0.32), 2)
        hoof = lv.part("Hoof%d" % (i + 1), "cylinder", [0.1, 0.1, 0.04], [x, -0.42, z], BROWN, UP)
        lv.bolt([hoof, leg], "left" if x < 0 else "right", (z, None), 1)
    lv.deal_even(["Blue", "Yellow", "Pink", "Green", "Purple"])
    return lv


def level30():
    """A dog seen from its side: spots on both flanks, floppy ears, the snout and nose, a name tag at
    its chest, the tail, four legs and a bone on the ground."""
    lv = Level(30, wait_slots=5, max_zoom=0.5, seed=11, mix=0.45, window=10)
    body = lv.part("Body", "roundedBox", [0.5, 0.24, 0.26], [0.05, -0.08, 0], WOOD, layer=1, edgeRadius=0.06)
    head = lv.part("Head", "roundedBox", [0.22, 0.22, 0.22], [-0.31, 0.15, 0], WOOD, layer=1, edgeRadius=0.06)
    for i, (x, z) in enumerate(((-0.11, -0.075), (0.21, -0.075), (-0.11, 0.075), (0.21, 0.075))):
        leg = lv.part("Leg%d" % (i + 1), "roundedBox", [0.08, 0.24, 0.08], [x, -0.32, z], WOOD, edgeRadius=0.02)
        lv.bolt(leg, "front" if z < 0 else "back", (x, -0.36), 3)
        lv.bolt(leg, "left" if x < 0 else "right", (z, -0.28), 1)
    snout = lv.part("Snout", "roundedBox", [0.12, 0.1, 0.14], [-0.48, 0.1, 0], CREAM, edgeRadius=0.03)
    # The nose sits on the snout's tip and comes off with it.
    nose = lv.part("Nose", "sphere", [0.04, 0.035, 0.04], [-0.51, 0.1675, 0], BLACK)
    lv.bolt([snout, nose], "left", (0, None), 2)
    lv.bolt(snout, "front", (-0.48, None), 2)
    for side, z in (("Front", -0.125), ("Back", 0.125)):
        ear = lv.part("Ear" + side, "roundedBox", [0.08, 0.17, 0.03], [-0.27, 0.145, z], BROWN, edgeRadius=0.012)
        lv.bolt(ear, side.lower(), (-0.27, 0.19), 2)
        eye = lv.part("Eye" + side, "sphere", [0.04, 0.04, 0.02], [-0.35, 0.2, 0.12 if z > 0 else -0.12], BLACK)
        lv.bolt([head, eye], side.lower(), (-0.35, 0.1), 3)
    lv.bolt(head, "top", (-0.31, 0), 2, layer=0)
    lv.bolt(head, "left", (0, 0.215), 2, layer=0)
    cover(lv, "SpotFront", "cylinder", [0.14, 0.1, 0.03], [0.12, -0.08, -0.275], BROWN)
    lv.bolt(body, "front", (0.12, -0.08), 3)
    lv.bolt(body, "front", (-0.1, -0.08), 3, layer=0)
    cover(lv, "SpotBack", "cylinder", [0.14, 0.1, 0.03], [0.0, -0.08, 0.275], BROWN, face="back")
    lv.bolt(body, "back", (0.0, -0.08), 3)
    lv.bolt(body, "back", (0.2, -0.08), 2, layer=0)
    cover(lv, "Tag", "cylinder", [0.08, 0.08, 0.03], [-0.315, -0.1, 0], GOLD, face="left", rotation=(0, 90, 0))
    lv.bolt(body, "left", (0, -0.1), 2)
    lv.bolt(body, "top", (0.0, 0), 2, layer=0)
    lv.bolt(body, "top", (0.2, 0), 2, layer=0)
    lv.bolt(body, "right", (0, -0.1), 2, layer=0)
    tail = lv.part("Tail", "roundedBox", [0.05, 0.18, 0.05], [0.34, 0.13, 0], BROWN, [0, 0, -30], edgeRadius=0.02)
    lv.bolt(tail, "back", (0.35, 0.14), 2)
    bone = lv.part("Bone", "capsule", [0.05, 0.05, 0.2], [0.05, -0.42, -0.33], WHITE, [0, 90, 0])
    knobs = [lv.part("BoneEnd" + s, "sphere", [0.06, 0.06, 0.06], [0.05 + d * 0.13, -0.42, -0.33], WHITE)
             for s, d in (("Left", -1), ("Right", 1))]
    lv.bolt([bone] + knobs, "front", (0.05, None), 2)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Orange", "Pink", "Purple"])
    return lv


def level31():
    """A parrot on its perch, seen from its side: head with beak and eye patches, wings held out on
    both flanks, a long two-feather tail, the perch on a pole and a round foot."""
    lv = Level(31, wait_slots=7, max_zoom=0.5, seed=13, mix=0.2)
    base = lv.part("Foot", "cylinder", [0.34, 0.34, 0.05], [0, -0.515, 0], WOOD, UP, layer=3)
    pole = lv.part("Pole", "cylinder", [0.05, 0.05, 0.24], [0, -0.37, 0], BROWN, UP, layer=2)
    perch = lv.part("Perch", "capsule", [0.06, 0.06, 0.6], [0, -0.22, 0], BROWN, [0, 90, 0], layer=2)
    body = lv.part("Body", "roundedBox", [0.2, 0.3, 0.2], [0, -0.04, 0], RED, layer=1, edgeRadius=0.03)
    head = lv.part("Head", "sphere", [0.2, 0.2, 0.2], [-0.02, 0.21, 0], RED, layer=1)
    beak = lv.part("Beak", "sphere", [0.09, 0.12, 0.08], [-0.165, 0.17, 0], CREAM)
    lv.bolt(beak, "left", (0, None), 2)
    for face, z in (("front", -0.11), ("back", 0.11)):
        patch = lv.part("EyePatch" + face.capitalize(), "cylinder", [0.08, 0.08, 0.02], [-0.02, 0.21, z], WHITE)
        lv.bolt([patch, head], face, (-0.02, 0.21), 3)
    lv.bolt(head, "top", (-0.02, 0), 3)
    lv.bolt(head, "right", (0, 0.21), 2)
    # The wings stand out from the flanks, each over one of the body's bolts.
    for face, z in (("front", -0.235), ("back", 0.235)):
        cover(lv, "Wing" + face.capitalize(), "roundedBox", [0.13, 0.24, 0.03], [0.04, 0.03, z], BLUE, face=face,
              rotation=(0, 0, 25), edgeRadius=0.014)
        lv.bolt(body, face, (0.04, 0.03), 2)
        lv.bolt(body, face, (-0.02, -0.145), 2, layer=0)
    lv.bolt(body, "left", (0, -0.02), 3, layer=0)
    # The tail hangs down behind the perch, a gold feather behind the blue one.
    tail = lv.part("Tail", "box", [0.07, 0.36, 0.04], [0.22, -0.31, 0.07], BLUE, [0, 0, 30])
    lv.bolt(tail, "front", (0.22, -0.31), 2)
    feather = lv.part("TailFeather", "box", [0.06, 0.26, 0.03], [0.21, -0.31, 0.105], GOLD, [0, 0, 40])
    lv.bolt(feather, "back", (0.268, -0.379), 2)
    lv.bolt(perch, "left", (0, None), 3)
    lv.bolt(perch, "right", (0, None), 3)
    lv.bolt(perch, "front", (0, None), 2)
    lv.bolt(pole, "left", (0, -0.4), 3)
    for face in ("front", "back", "left", "right"):
        lv.bolt(base, face, (0, None), 2)
    lv.deal_even(["Yellow", "Blue", "Green", "Purple", "LightBlue", "Orange"])
    return lv


def level32():
    """A teapot with two cups on saucers on a tray: lid and knob, spout and handle, a flower on the
    pot's front and a heart on its back, two sugar cubes."""
    lv = Level(32, wait_slots=7, max_zoom=0.4, seed=17, mix=0.2)
    tray = lv.part("Tray", "roundedBox", [0.9, 0.05, 0.44], [0, -0.4, 0], WOOD, layer=2, edgeRadius=0.015)
    pot = lv.part("Pot", "cylinder", [0.36, 0.32, 0.24], [0, -0.255, 0], TEAL, UP, layer=1, edgeRadius=0.06)
    lid = lv.part("Lid", "sphere", [0.28, 0.1, 0.26], [0, -0.085, 0], TEAL)
    knob = lv.part("Knob", "sphere", [0.06, 0.06, 0.06], [0, -0.005, 0], GOLD)
    spout = lv.part("Spout", "roundedBox", [0.05, 0.2, 0.06], [0.265, -0.21, 0], TEAL, [0, 0, -40], edgeRadius=0.02)
    handle = lv.part("Handle", "arch", [0.18, 0.09, 0.04], [-0.225, -0.255, 0], TEAL, [0, 0, 90],
                     innerRadius=0.055)
    lv.bolt(knob, "top", (0, 0), 2)
    lv.bolt(lid, "front", (0, None), 2)
    for face in ("back", "left", "right"):
        lv.bolt(lid, face, (0, None), 1)
    lv.bolt(spout, "front", (0.265, -0.21), 2)
    lv.bolt(handle, "left", (0, None), 2)
    cover(lv, "Flower", "cylinder", [0.12, 0.12, 0.03], [0, -0.255, -0.305], PINK)
    cover(lv, "Heart", "cylinder", [0.12, 0.12, 0.03], [0, -0.255, 0.305], DARKRED, face="back")
    for face in ("front", "back"):
        lv.bolt(pot, face, (0.0, -0.2), 3)
        lv.bolt(pot, face, (0.0, -0.31), 2)
    for side, x in (("Left", -0.34), ("Right", 0.34)):
        saucer = lv.part("Saucer" + side, "cylinder", [0.2, 0.18, 0.02], [x, -0.365, -0.12], WHITE, UP)
        cup = lv.part("Cup" + side, "cylinder", [0.12, 0.12, 0.1], [x, -0.305, -0.12], WHITE, UP)
        lv.bolt([cup, saucer], "front", (x, None), 3)
        lv.bolt(cup, "left" if x < 0 else "right", (-0.12, None), 2)
        cube = lv.part("Sugar" + side, "roundedBox", [0.06, 0.06, 0.06], [x * 0.9, -0.345, 0.12], WHITE,
                       edgeRadius=0.01)
        lv.bolt(cube, "top", (x * 0.9, 0.12), 3)
    for x, n in ((-0.2, 3), (0.0, 3), (0.2, 2)):
        lv.bolt(tray, "front", (x, None), n)
    lv.bolt(tray, "back", (-0.15, None), 3)
    lv.bolt(tray, "back", (0.15, None), 3)
    lv.bolt(tray, "left", (0, None), 2)
    lv.bolt(tray, "right", (0, None), 2)
    lv.deal_even(["Red", "Yellow", "Blue", "Green", "Pink", "LightBlue"])
    return lv


def level33():
    """A crane truck seen from its side: the cab with its windows and beacon, the deck with the
    turntable, the crane house, the raised boom with its hook, four wheels."""
    lv = Level(33, wait_slots=7, max_zoom=0.4, seed=19, mix=0.25)
    chassis = lv.part("Chassis", "box", [0.9, 0.07, 0.34], [0, -0.33, 0], DARK, layer=2)
    cab = lv.part("Cab", "roundedBox", [0.24, 0.26, 0.34], [-0.33, -0.165, 0], SAND, layer=1, edgeRadius=0.03)
    deck = lv.part("Deck", "box", [0.6, 0.06, 0.34], [0.15, -0.265, 0], STEEL, layer=1)
    turntable = lv.part("Turntable", "cylinder", [0.2, 0.2, 0.06], [0.05, -0.205, 0], DARK, UP)
    house = lv.part("CraneHouse", "roundedBox", [0.16, 0.12, 0.2], [0.05, -0.115, 0], GOLD, edgeRadius=0.02)
    # The boom rises to the right from the crane house; the hook hangs below its tip.
    angle = 30
    cx, cy, half = 0.27, 0.1, 0.25
    boom = lv.part("Boom", "box", [2 * half, 0.07, 0.08], [cx, cy, 0], GOLD, [0, 0, angle])
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    for t in (-0.13, 0.13):
        lv.bolt(boom, "front", (cx + t * c, cy + t * s), 2)
    lv.bolt(boom, "back", (cx, cy), 1)
    hook = lv.part("HookBlock", "roundedBox", [0.06, 0.06, 0.05], [0.535, 0.03, 0], DARK, edgeRadius=0.012)
    claw = lv.part("Hook", "arch", [0.06, 0.03, 0.02], [0.535, -0.015, 0], STEEL, [0, 0, 180], innerRadius=0.018)
    lv.bolt([hook, claw], "front", (0.535, 0.03), 2)
    # The cable hangs behind the block, across its bolt's shaft: it comes down with the hook.
    lv.rail("Cable", "cylinder", [0.012, 0.012, 0.2], [0.535, 0.125, 0.034], DARK, UP)
    window = cover(lv, "CabWindow", "roundedBox", [0.16, 0.1, 0.03], [-0.33, -0.1, -0.315], GLASS, screws=2,
                   edgeRadius=0.01)
    lv.bolt(cab, "front", (-0.33, -0.1), 3)
    lv.bolt(cab, "front", (-0.33, -0.24), 2, layer=0)
    cover(lv, "CabBackWindow", "roundedBox", [0.16, 0.1, 0.03], [-0.33, -0.1, 0.315], GLASS, face="back",
          edgeRadius=0.01)
    lv.bolt(cab, "back", (-0.33, -0.1), 3)
    lv.bolt(cab, "back", (-0.28, -0.22), 2, layer=0)
    lv.bolt(cab, "left", (0.06, -0.15), 2, layer=0)
    lv.bolt(cab, "top", (-0.26, 0), 1, layer=0)
    beacon = lv.part("Beacon", "sphere", [0.06, 0.05, 0.06], [-0.38, -0.01, 0], SAND)
    lv.bolt(beacon, "top", (-0.38, 0), 1)
    bumper = lv.part("Bumper", "roundedBox", [0.05, 0.06, 0.3], [-0.475, -0.33, 0], STEEL, edgeRadius=0.015)
    lv.bolt(bumper, "left", (0.08, None), 2)
    lv.bolt(deck, "front", (0.0, None), 2, layer=0)
    lv.bolt(deck, "front", (0.3, None), 2, layer=0)
    lv.bolt(deck, "back", (0.0, None), 2, layer=0)
    lv.bolt(deck, "back", (0.3, None), 2, layer=0)
    lv.bolt(deck, "right", (0, None), 2, layer=0)
    lv.bolt(turntable, "front", (0.05, None), 1)
    lv.bolt(turntable, "back", (0.05, None), 1)
    lv.bolt(house, "front", (0.05, None), 2)
    lv.bolt(house, "back", (0.05, None), 2)
    lv.bolt(house, "top", (0.0, 0), 1)
    for i, (x, z) in enumerate(((-0.28, -0.2), (0.28, -0.2), (-0.28, 0.2), (0.28, 0.2))):
        wheel = lv.part("Wheel%d" % (i + 1), "cylinder", [0.2, 0.2, 0.06], [x, -0.42, z], BLACK)
        lv.bolt(wheel, "front" if z < 0 else "back", (x, None), 2)
    lv.bolt(chassis, "front", (0.0, None), 3)
    lv.bolt(chassis, "back", (-0.1, None), 2)
    lv.bolt(chassis, "back", (0.1, None), 2)
    lv.bolt(chassis, "right", (0, None), 2)
    lv.deal_even(["Blue", "Red", "Yellow", "Green", "Purple", "Orange"])
    return lv


def level34():
    """A tree house: the hut with its door and windows under a gable roof, on a platform on the
    trunk, the crown of leaves behind it and a leaf cluster at each end, a swing on two ropes and a
    sign on the trunk, all on a patch of grass."""
    lv = Level(34, wait_slots=7, max_zoom=0.3, seed=5, mix=0.08)
    ground = lv.part("Grass", "roundedBox", [0.84, 0.06, 0.4], [0, -0.52, 0], GRASS, layer=3, edgeRadius=0.02)
    for x in (-0.25, 0.25):
        lv.bolt(ground, "front", (x, None), 3)
        lv.bolt(ground, "back", (x, None), 3)
    lv.bolt(ground, "left", (0, None), 2)
    lv.bolt(ground, "right", (0, None), 2)
    trunk = lv.part("Trunk", "cylinder", [0.16, 0.16, 0.44], [0, -0.27, 0], BROWN, UP, layer=2)
    sign = cover(lv, "Sign", "roundedBox", [0.14, 0.08, 0.03], [0, -0.2, -0.235], CREAM, edgeRadius=0.01)
    lv.bolt(trunk, "front", (0, -0.2), 3)
    lv.bolt(trunk, "front", (0, -0.39), 3, layer=0)
    lv.bolt(trunk, "back", (0, -0.2), 3, layer=0)
    lv.bolt(trunk, "back", (0, -0.36), 3, layer=0)
    deck = lv.part("Platform", "box", [0.64, 0.04, 0.36], [0, -0.03, 0], PLANK, layer=2)
    for x in (-0.2, 0.2):
        lv.bolt(deck, "front", (x, None), 3, layer=1)
        lv.bolt(deck, "back", (x, None), 3, layer=1)
    lv.bolt(deck, "left", (0, None), 2, layer=1)
    lv.bolt(deck, "right", (0, None), 2, layer=1)
    # The swing hangs from the platform; the seat's bolts run up into its ropes.
    for x in (-0.27, -0.15):
        lv.rail("Rope%s" % ("Left" if x < -0.2 else "Right"), "cylinder", [0.012, 0.012, 0.22],
                [x, -0.16, 0], CREAM, UP)
    seat = lv.part("SwingSeat", "box", [0.18, 0.02, 0.08], [-0.21, -0.28, 0], DARKRED)
    lv.bolt(seat, "bottom", (-0.27, 0), 2)
    lv.bolt(seat, "bottom", (-0.15, 0), 2)
    hut = lv.part("Hut", "box", [0.34, 0.24, 0.24], [-0.03, 0.11, 0], WOOD, layer=1)
    cover(lv, "Window", "roundedBox", [0.09, 0.09, 0.03], [-0.12, 0.13, -0.265], SKY, edgeRadius=0.01)
    cover(lv, "Door", "roundedBox", [0.09, 0.16, 0.03], [0.06, 0.07, -0.265], DARKRED, edgeRadius=0.01)
    cover(lv, "RoundWindow", "cylinder", [0.1, 0.1, 0.03], [-0.03, 0.12, 0.265], SKY, face="back")
    lv.bolt(hut, "front", (-0.12, 0.13), 3)
    lv.bolt(hut, "front", (0.06, 0.07), 3)
    lv.bolt(hut, "back", (-0.03, 0.12), 3)
    lv.bolt(hut, "back", (0.09, 0.05), 3, layer=0)
    lv.bolt(hut, "left", (0, 0.1), 3, layer=0)
    lv.bolt(hut, "right", (0, 0.1), 3, layer=0)
    for face, z, rot in (("Front", -0.075, (0, 0, 0)), ("Back", 0.075, (0, 180, 0))):
        roof = lv.part("Roof" + face, "wedge", [0.42, 0.14, 0.15], [-0.03, 0.3, z], RED, rot)
        lv.bolt(roof, "left", (z * 1.3, 0.26), 2)
        lv.bolt(roof, "right", (z * 1.3, 0.26), 2)
    crown = lv.part("Crown", "sphere", [0.66, 0.3, 0.4], [-0.03, 0.52, 0], LEAF)
    lv.bolt(crown, "top", (-0.03, 0), 3)
    lv.bolt(crown, "front", (-0.03, None), 3)
    lv.bolt(crown, "back", (-0.03, None), 3)
    lv.bolt(crown, "left", (0, None), 2)
    lv.bolt(crown, "right", (0, None), 2)
    # A leaf cluster at each end stands beside the hut's side bolt.
    for side, x in (("Left", -0.45), ("Right", 0.45)):
        leaves = lv.part("Leaves" + side, "sphere", [0.22, 0.26, 0.26], [x, 0.14, 0], GRASS)
        lv.bolt(leaves, "front", (x, None), 2)
        lv.bolt(leaves, "back", (x, None), 2)
        lv.bolt(leaves, "left" if x < 0 else "right", (0, None), 2)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Purple", "Orange"])
    return lv


def level35():
    """A snail: its shell's spiral (a ring and a disc on each side), the foot, head and eye stalks."""
    lv = Level(35, wait_slots=4, max_zoom=0.4, seed=29, mix=0.5, window=10)
    foot = lv.part("Foot", "capsule", [0.16, 0.16, 0.84], [0, -0.33, 0], GREEN_SNAIL, [0, 90, 0], layer=2)
    shell = lv.part("Shell", "cylinder", [0.5, 0.5, 0.22], [0.06, 0.0, 0], SAND, layer=2, edgeRadius=0.03)
    for face, z in (("front", -0.245), ("back", 0.245)):
        ring = lv.part("Spiral" + face.capitalize(), "ring", [0.36, 0.36, 0.03], [0.06, 0.0, z], BROWN,
                       innerRadius=0.1)
        lv.bolt(ring, face, (0.06 - 0.099, 0.099), 2)
        lv.bolt(ring, face, (0.06 + 0.099, -0.099), 2)
        core = lv.part("Core" + face.capitalize(), "cylinder", [0.12, 0.12, 0.03], [0.06, 0.0, 1.25 * z], GOLD)
        lv.bolt(core, face, (0.06, 0.0), 2)
        lv.bolt(shell, face, (0.06, 0.0), 3)
        for dx, dy in ((0, 0.14), (0, -0.14), (-0.14, 0), (0.14, 0)):
            lv.bolt(shell, face, (0.06 + dx, dy), 2 if face == "front" else 1)
    lv.bolt(shell, "top", (0.06, 0), 2, layer=0)
    neck = lv.part("Head", "capsule", [0.12, 0.12, 0.26], [-0.36, -0.12, 0], GREEN_SNAIL, UP, layer=1)
    lv.bolt(neck, "front", (-0.36, -0.1), 2)
    lv.bolt(neck, "left", (0, -0.1), 2)
    lv.bolt(neck, "back", (-0.36, -0.1), 1)
    for side, z in (("Left", -0.04), ("Right", 0.04)):
        ball = lv.part("Eye" + side, "sphere", [0.05, 0.05, 0.05], [-0.36, 0.135, z * 1.5], BLACK)
        lv.bolt(ball, "top", (-0.36, z * 1.5), 1)
        lv.rail("Stalk" + side, "cylinder", [0.016, 0.016, 0.1], [-0.36, 0.06, z * 1.5], GREEN_SNAIL, UP)
    for x in (-0.22, 0.06, 0.3):
        lv.bolt(foot, "front", (x, None), 2, layer=0)
    lv.bolt(foot, "back", (-0.1, None), 2, layer=0)
    lv.bolt(foot, "back", (0.22, None), 2, layer=0)
    lv.bolt(foot, "right", (0, None), 2, layer=0)
    lv.deal_even(["Purple", "Yellow", "Blue", "Red", "Orange", "LightBlue", "Green"])
    return lv


def level36():
    """A race car seen from its side: the long low body with its nose and front wing, the driver's
    helmet, the engine cover with number roundels, the rear wing on its struts and four wheels."""
    lv = Level(36, wait_slots=7, max_zoom=0.3, seed=31, mix=0.2)
    body = lv.part("Body", "roundedBox", [0.8, 0.1, 0.2], [0.05, -0.2, 0], RED, layer=2, edgeRadius=0.03)
    nose = lv.part("Nose", "wedge", [0.14, 0.08, 0.2], [-0.45, -0.21, 0], RED, [0, 90, 0])
    lv.bolt(nose, "front", (-0.38, -0.23), 2)
    lv.bolt(nose, "back", (-0.38, -0.23), 2)
    front_wing = lv.part("FrontWing", "box", [0.1, 0.02, 0.5], [-0.52, -0.26, 0], DARK)
    lv.bolt(front_wing, "top", (-0.52, -0.17), 2)
    lv.bolt(front_wing, "top", (-0.52, 0.17), 2)
    cover_ = lv.part("EngineCover", "roundedBox", [0.36, 0.1, 0.18], [0.1, -0.1, 0], RED, layer=1, edgeRadius=0.03)
    helmet = lv.part("Helmet", "sphere", [0.11, 0.11, 0.11], [-0.15, -0.095, 0], GOLD)
    lv.bolt(helmet, "top", (-0.15, 0), 2)
    lv.bolt(helmet, "front", (-0.15, -0.095), 1)
    lv.bolt(helmet, "back", (-0.15, -0.095), 1)
    lv.bolt(helmet, "left", (0, -0.095), 1)
    airbox = lv.part("Airbox", "roundedBox", [0.08, 0.08, 0.1], [-0.02, -0.01, 0], DARK, edgeRadius=0.02)
    lv.bolt(airbox, "top", (-0.02, 0), 2)
    # Number roundels stand out from the engine cover's flanks, each over one of its bolts.
    for face, z in (("front", -0.245), ("back", 0.245)):
        cover(lv, "Number" + face.capitalize(), "cylinder", [0.1, 0.1, 0.03], [0.1, -0.1, z], WHITE, face=face)
        lv.bolt(cover_, face, (0.1, -0.1), 3)
    lv.bolt(cover_, "top", (0.1, 0), 2, layer=0)
    lv.bolt(cover_, "top", (0.21, 0), 2, layer=0)
    # The wing's inner bolts run down into the struts, which come down with them.
    for z in (-0.06, 0.06):
        lv.rail("WingStrut%s" % ("Front" if z < 0 else "Back"), "box", [0.03, 0.14, 0.03], [0.38, -0.08, z], DARK)
    wing = lv.part("RearWing", "box", [0.14, 0.03, 0.46], [0.38, 0.005, 0], DARK)
    for face, z in (("Front", -0.24), ("Back", 0.24)):
        plate = lv.part("EndPlate" + face, "box", [0.16, 0.1, 0.02], [0.38, -0.02, z], RED)
        lv.bolt([wing, plate], "top", (0.38, z * 0.75), 2)
    lv.bolt(wing, "top", (0.38, -0.06), 2)
    lv.bolt(wing, "top", (0.38, 0.06), 2)
    for i, (x, d) in enumerate(((-0.25, 0.16), (0.3, 0.2))):
        for face, z in (("front", -0.26), ("back", 0.26)):
            wheel = lv.part("Wheel%s%d" % (face.capitalize(), i + 1), "cylinder", [d, d, 0.08],
                            [x, -0.33 + d / 2, z], BLACK)
            lv.bolt(wheel, face, (x, None), 2)
            lv.bolt(body, face, (x, -0.2), 2)
    lv.bolt(body, "front", (0.05, -0.2), 3, layer=0)
    lv.bolt(body, "back", (0.05, -0.2), 3, layer=0)
    lv.bolt(body, "right", (0, -0.2), 2, layer=0)
    lv.deal_even(["Yellow", "Red", "Blue", "Green", "Purple", "Orange", "Pink"])
    return lv


def level37():
    """A long-necked dinosaur: spots on its flanks, a neck of three blocks up to the head, a tail of
    two, four legs."""
    lv = Level(37, wait_slots=6, max_zoom=0.3, seed=37, mix=0.25)
    body = lv.part("Body", "roundedBox", [0.5, 0.26, 0.3], [0, -0.12, 0], LEAF, layer=1, edgeRadius=0.08)
    for name, x, z in (("FrontLeft", -0.16, -0.09), ("FrontRight", 0.16, -0.09), ("BackLeft", -0.16, 0.09),
                       ("BackRight", 0.16, 0.09)):
        leg = lv.part("Leg" + name, "cylinder", [0.09, 0.09, 0.18], [x, -0.34, z], LEAF, UP)
        lv.bolt(leg, "front" if z < 0 else "back", (x, -0.36), 2)
        lv.bolt(leg, "left" if x < 0 else "right", (z, -0.34), 1)
    neck1 = lv.part("NeckLow", "roundedBox", [0.12, 0.14, 0.12], [-0.28, 0.08, 0], LEAF, edgeRadius=0.03)
    neck2 = lv.part("NeckHigh", "roundedBox", [0.1, 0.14, 0.1], [-0.36, 0.22, 0], LEAF, edgeRadius=0.03)
    head = lv.part("Head", "roundedBox", [0.18, 0.09, 0.12], [-0.45, 0.335, 0], LEAF, edgeRadius=0.03)
    tail1 = lv.part("TailBase", "roundedBox", [0.14, 0.1, 0.12], [0.32, -0.1, 0], LEAF, edgeRadius=0.03)
    tail2 = lv.part("TailTip", "roundedBox", [0.12, 0.07, 0.09], [0.45, -0.14, 0], LEAF, edgeRadius=0.02)
    lv.bolt(head, "front", (-0.49, None), 2)
    lv.bolt(head, "left", (0, None), 2)
    lv.bolt(head, "back", (-0.42, None), 1)
    lv.bolt(neck2, "front", (-0.36, 0.22), 2)
    lv.bolt(neck2, "back", (-0.36, 0.22), 2)
    lv.bolt(neck1, "front", (-0.3, 0.08), 2)
    lv.bolt(neck1, "back", (-0.3, 0.08), 2)
    lv.bolt(neck1, "left", (0, 0.08), 1)
    lv.bolt(tail1, "front", (0.32, None), 2)
    lv.bolt(tail1, "back", (0.32, None), 2)
    lv.bolt(tail2, "right", (0, None), 2)
    lv.bolt(tail2, "front", (0.45, None), 1)
    for i, (x, y) in enumerate(((-0.13, -0.1), (0.02, -0.15), (0.16, -0.09))):
        spot = lv.part("Spot%d" % (i + 1), "cylinder", [0.1, 0.08, 0.03], [x, y, -0.29], GOLD)
        lv.bolt(spot, "front", (x, None), 2)
        lv.bolt(body, "front", (x, y), 3)
    lv.bolt(body, "front", (-0.06, -0.03), 2, layer=0)
    lv.bolt(body, "front", (0.1, -0.2), 2, layer=0)
    for x, y in ((-0.14, -0.1), (0.0, -0.16), (0.14, -0.06)):
        lv.bolt(body, "back", (x, y), 3, layer=0)
    lv.bolt(body, "top", (0.0, 0), 2, layer=0)
    lv.bolt(body, "top", (0.15, 0), 2, layer=0)
    lv.deal_even(["Orange", "Blue", "Red", "Yellow", "Purple", "Pink"])
    return lv


def level38():
    """A birthday cake on its plate: three tiers, cherries and hearts on the front, candles on top."""
    lv = Level(38, wait_slots=5, max_zoom=0.4, seed=41, mix=0.15)
    plate = lv.part("Plate", "cylinder", [0.74, 0.74, 0.04], [0, -0.42, 0], WHITE, UP, layer=2)
    t1 = lv.part("TierLow", "cylinder", [0.6, 0.6, 0.16], [0, -0.32, 0], PINK, UP, layer=1, edgeRadius=0.02)
    t2 = lv.part("TierMiddle", "cylinder", [0.44, 0.44, 0.14], [0, -0.17, 0], CREAM, UP, layer=1, edgeRadius=0.02)
    t3 = lv.part("TierTop", "cylinder", [0.28, 0.28, 0.12], [0, -0.04, 0], PINK, UP, edgeRadius=0.02)
    for face in ("front", "back", "left", "right"):
        lv.bolt(plate, face, (0, None), 2)
    lv.bolt(t1, "front", (0, -0.32), 3)
    lv.bolt(t1, "back", (0, -0.32), 3)
    lv.bolt(t1, "left", (0, -0.32), 2, layer=0)
    lv.bolt(t1, "right", (0, -0.32), 2, layer=0)
    lv.bolt(t1, "top", (-0.255, -0.1), 2, layer=0)
    lv.bolt(t1, "top", (0.255, 0.1), 2, layer=0)
    lv.bolt(t2, "front", (0, -0.17), 3)
    lv.bolt(t2, "back", (0, -0.17), 2, layer=0)
    lv.bolt(t2, "left", (0, -0.17), 2, layer=0)
    lv.bolt(t2, "right", (0, -0.17), 2, layer=0)
    lv.bolt(t2, "top", (0.17, 0.1), 1, layer=0)
    lv.bolt(t3, "front", (0, None), 2, layer=0)
    lv.bolt(t3, "back", (0, None), 2)
    lv.bolt(t3, "left", (0, None), 1)
    lv.bolt(t3, "right", (0, None), 1)
    heart = lv.part("Heart", "roundedBox", [0.12, 0.1, 0.03], [0, -0.32, -0.49], DARKRED, edgeRadius=0.015)
    lv.bolt(heart, "front", (0, None), 2)
    cherry = lv.part("Cherry", "sphere", [0.07, 0.07, 0.07], [0, -0.17, -0.42], RED)
    lv.bolt(cherry, "front", (0, None), 2)
    for i, x in enumerate((-0.08, 0.0, 0.08)):
        flame = lv.part("Flame%d" % (i + 1), "sphere", [0.035, 0.05, 0.035], [x, 0.145, 0.03 * (i - 1)], SAND)
        lv.bolt(flame, "top", (x, 0.03 * (i - 1)), 2)
        # The candle below each flame comes down when the flame's bolt, whose shaft reaches it, is gone.
        lv.rail("Candle%d" % (i + 1), "cylinder", [0.025, 0.025, 0.1], [x, 0.07, 0.03 * (i - 1)], SKY, UP)
    lv.deal_even(["Pink", "Yellow", "Blue", "Green", "Purple"])
    return lv


def level39():
    """A submarine: portholes along the hull, a conning tower with its periscope, a rudder, a keel and
    the propeller at the stern."""
    lv = Level(39, wait_slots=6, max_zoom=0.3, seed=43, mix=0.25)
    hull = lv.part("Hull", "capsule", [0.3, 0.3, 0.86], [0, -0.1, 0], GOLD, [0, 90, 0], layer=1)
    tower = lv.part("ConningTower", "roundedBox", [0.2, 0.16, 0.14], [-0.05, 0.13, 0], GOLD, edgeRadius=0.03)
    scope = lv.part("Periscope", "sphere", [0.05, 0.05, 0.05], [-0.1, 0.3, 0], DARK)
    lv.rail("PeriscopeTube", "cylinder", [0.02, 0.02, 0.065], [-0.1, 0.2425, 0], DARK, UP)
    rudder = lv.part("Rudder", "box", [0.1, 0.12, 0.02], [0.3, 0.11, 0], RED)
    keel = lv.part("Keel", "roundedBox", [0.4, 0.05, 0.1], [0, -0.275, 0], RED, edgeRadius=0.015)
    prop = lv.part("Propeller", "cylinder", [0.18, 0.18, 0.03], [0.575, -0.1, 0], STEEL, [0, 90, 0])
    lv.bolt(prop, "right", (0, None), 2)
    lv.bolt(hull, "right", (0, None), 3)
    lv.bolt(hull, "left", (0, None), 3, layer=0)
    for i, x in enumerate((-0.24, 0.0, 0.24)):
        # Rings wide enough that the porthole's bolt and the hull's, seen through the hole, are a
        # finger's width apart on a phone.
        ring = lv.part("Porthole%d" % (i + 1), "ring", [0.16, 0.16, 0.03], [x, -0.1, -0.29], SKY, innerRadius=0.03)
        lv.bolt(ring, "front", (x - 0.058, None), 2)
        lv.bolt(hull, "front", (x, -0.1), 3)
        lv.bolt(hull, "back", (x, -0.1), 2, layer=0)
    lv.bolt(hull, "front", (-0.12, -0.1), 2, layer=0)
    lv.bolt(hull, "front", (0.12, -0.1), 2, layer=0)
    lv.bolt(tower, "front", (-0.05, None), 2)
    lv.bolt(tower, "back", (-0.05, None), 2)
    lv.bolt(tower, "left", (0, None), 2)
    lv.bolt(tower, "top", (0.0, 0), 1)
    lv.bolt(scope, "front", (-0.1, None), 2)
    lv.bolt(rudder, "front", (0.3, 0.1), 2)
    lv.bolt(keel, "front", (-0.12, None), 2)
    lv.bolt(keel, "front", (0.12, None), 2)
    lv.bolt(keel, "bottom", (0, 0), 2)
    lv.deal_even(["Red", "Blue", "Green", "Yellow", "Purple", "Orange"])
    return lv


def level40():
    """A bulldozer seen from its side: two tracks with their road wheels, the chassis, the engine
    hood with its exhaust and grilles, the cab with windows and a beacon, the blade on two arms in
    front and a ripper behind."""
    lv = Level(40, wait_slots=5, max_zoom=0.3, seed=47, mix=0.3, window=8)
    for face, z in (("Front", -0.11), ("Back", 0.11)):
        side = face.lower()
        track = lv.part("Track" + face, "roundedBox", [0.66, 0.14, 0.12], [0.02, -0.42, z], BLACK, layer=3,
                        edgeRadius=0.04)
        for x in (-0.2, 0.02, 0.24):
            wheel = lv.part("Wheel%s%d" % (face, int(round((x + 0.2) / 0.22)) + 1), "cylinder",
                            [0.12, 0.12, 0.03], [x, -0.42, z * 1.68], STEEL)
            lv.bolt(wheel, side, (x, None), 2)
        lv.bolt(track, side, (-0.09, -0.42), 3)
        lv.bolt(track, side, (0.13, -0.42), 3)
        lv.bolt(track, "left", (z, None), 2, name="Track%sLeft" % face)
    chassis = lv.part("Chassis", "box", [0.54, 0.12, 0.3], [0.02, -0.29, 0], DARK, layer=2)
    for x in (-0.12, 0.02, 0.16):
        lv.bolt(chassis, "front", (x, None), 3)
        lv.bolt(chassis, "back", (x, None), 3)
    lv.bolt(chassis, "left", (0, None), 3, layer=1)
    lv.bolt(chassis, "right", (0, -0.265), 3)
    hood = lv.part("Hood", "roundedBox", [0.3, 0.14, 0.26], [-0.1, -0.16, 0], GOLD, layer=1, edgeRadius=0.03)
    for face, z in (("front", -0.285), ("back", 0.285)):
        cover(lv, "Grille" + face.capitalize(), "roundedBox", [0.14, 0.08, 0.03], [-0.1, -0.16, z], BLACK,
              face=face, edgeRadius=0.01)
        lv.bolt(hood, face, (-0.1, -0.16), 3)
    lv.bolt(hood, "top", (-0.02, 0), 2, layer=0)
    lv.bolt(hood, "left", (0, -0.16), 3, layer=0)
    exhaust = lv.part("Exhaust", "cylinder", [0.04, 0.04, 0.12], [-0.16, -0.03, 0], BLACK, UP)
    lv.bolt(exhaust, "top", (-0.16, 0), 2)
    cab = lv.part("Cab", "roundedBox", [0.22, 0.26, 0.26], [0.17, -0.1, 0], GOLD, layer=1, edgeRadius=0.03)
    for face, z in (("front", -0.285), ("back", 0.285)):
        cover(lv, "CabWindow" + face.capitalize(), "roundedBox", [0.14, 0.12, 0.03], [0.17, -0.06, z], GLASS,
              face=face, edgeRadius=0.01)
        lv.bolt(cab, face, (0.17, -0.06), 3)
    lv.bolt(cab, "front", (0.17, -0.185), 2, layer=0)
    lv.bolt(cab, "right", (0, -0.1), 3, layer=0)
    roof = lv.part("CabRoof", "roundedBox", [0.26, 0.03, 0.3], [0.17, 0.045, 0], DARK, edgeRadius=0.01)
    lv.bolt(roof, "top", (0.22, -0.08), 2)
    lv.bolt(roof, "top", (0.22, 0.08), 2)
    beacon = lv.part("Beacon", "sphere", [0.05, 0.05, 0.05], [0.1, 0.085, 0], SAND)
    lv.bolt(beacon, "top", (0.1, 0), 1)
    # The blade's side bolts run back into its arms, which come down with them.
    blade = lv.part("Blade", "roundedBox", [0.05, 0.26, 0.5], [-0.42, -0.34, 0], STEEL, edgeRadius=0.015)
    for z in (-0.19, 0.19):
        lv.rail("BladeArm%s" % ("Front" if z < 0 else "Back"), "box", [0.085, 0.03, 0.03], [-0.3525, -0.34, z],
                DARK)
        lv.bolt(blade, "left", (z, -0.34), 3)
    lv.bolt(blade, "top", (-0.42, 0), 2)
    lv.bolt(blade, "front", (-0.42, -0.3), 2)
    lv.bolt(blade, "back", (-0.42, -0.3), 2)
    ripper = lv.part("Ripper", "box", [0.04, 0.18, 0.04], [0.4, -0.4, 0], DARK)
    lv.bolt(ripper, "right", (0, -0.36), 2)
    lv.bolt(ripper, "right", (0, -0.45), 2)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Purple", "Orange", "LightBlue", "Pink"])
    return lv


def level41():
    """A guitar on its stand: the body in two rounds with the sound hole and the bridge, the neck with
    its frets, the head with six pegs."""
    lv = Level(41, wait_slots=7, max_zoom=0.4, seed=53, mix=0.2)
    stand = lv.part("Stand", "box", [0.4, 0.04, 0.24], [0, -0.48, 0], DARK, layer=2)
    low = lv.part("BodyLow", "cylinder", [0.42, 0.34, 0.1], [0, -0.29, 0], SAND, layer=1, edgeRadius=0.02)
    high = lv.part("BodyHigh", "cylinder", [0.32, 0.22, 0.1], [0, -0.01, 0], SAND, layer=1, edgeRadius=0.02)
    neck = lv.part("Neck", "box", [0.07, 0.3, 0.04], [0, 0.25, 0], BROWN, layer=1)
    head = lv.part("Head", "roundedBox", [0.1, 0.12, 0.04], [0, 0.46, 0], BROWN, edgeRadius=0.015)
    hole = lv.part("SoundHole", "ring", [0.14, 0.12, 0.02], [0, -0.07, -0.19], BLACK, innerRadius=0.04)
    bridge = lv.part("Bridge", "roundedBox", [0.16, 0.04, 0.02], [0, -0.36, -0.14], BROWN, edgeRadius=0.008)
    lv.bolt(hole, "front", (-0.055, None), 2)
    lv.bolt(hole, "front", (0.055, None), 1)
    lv.bolt(bridge, "front", (-0.045, None), 2)
    lv.bolt(bridge, "front", (0.045, None), 1)
    lv.bolt(low, "front", (-0.12, -0.28), 2, layer=0)
    lv.bolt(low, "front", (0.12, -0.28), 2, layer=0)
    lv.bolt(low, "front", (0, -0.22), 3, layer=0)
    lv.bolt(low, "front", (0.0, -0.36), 1)
    lv.bolt(low, "back", (-0.09, -0.29), 3, layer=0)
    lv.bolt(low, "back", (0.09, -0.29), 3, layer=0)
    lv.bolt(low, "left", (0, None), 2, layer=0)
    lv.bolt(low, "right", (0, None), 2, layer=0)
    lv.bolt(high, "front", (0, -0.07), 3)
    lv.bolt(high, "front", (-0.09, 0.01), 2, layer=0)
    lv.bolt(high, "front", (0.09, 0.01), 2, layer=0)
    lv.bolt(high, "back", (0, -0.01), 3, layer=0)
    lv.bolt(high, "left", (0, None), 1, layer=0)
    lv.bolt(high, "right", (0, None), 1, layer=0)
    lv.bolt(neck, "front", (0, 0.17), 2)
    lv.bolt(neck, "front", (0, 0.31), 2)
    lv.bolt(neck, "back", (0, 0.25), 2)
    lv.bolt(head, "front", (0, None), 2)
    for i, (x, y) in enumerate(((-0.07, 0.42), (-0.07, 0.5), (0.07, 0.42), (0.07, 0.5))):
        peg = lv.part("Peg%d" % (i + 1), "cylinder", [0.02, 0.02, 0.04], [x, y, 0], GOLD, [0, 90, 0])
        lv.bolt(peg, "left" if x < 0 else "right", (0, None), 1)
    lv.bolt(stand, "front", (-0.12, None), 2)
    lv.bolt(stand, "front", (0.12, None), 2)
    lv.bolt(stand, "back", (0, None), 2)
    lv.deal_even(["Red", "Blue", "Green", "Yellow", "Purple", "LightBlue"])
    return lv


def level42():
    """An elephant seen from its side: ears on both sides of the head, a trunk of three blocks curling
    down, a blanket on each flank, four legs and a tail."""
    lv = Level(42, wait_slots=7, max_zoom=0.3, seed=59, mix=0.25)
    body = lv.part("Body", "roundedBox", [0.5, 0.32, 0.34], [0.05, -0.08, 0], STEEL, layer=1, edgeRadius=0.1)
    head = lv.part("Head", "roundedBox", [0.22, 0.22, 0.24], [-0.31, 0.02, 0], STEEL, layer=1, edgeRadius=0.06)
    for name, x, z in (("FrontLeft", -0.1, -0.1), ("FrontRight", 0.2, -0.1), ("BackLeft", -0.1, 0.1),
                       ("BackRight", 0.2, 0.1)):
        leg = lv.part("Leg" + name, "cylinder", [0.11, 0.11, 0.18], [x, -0.33, z], STEEL, UP)
        lv.bolt(leg, "front" if z < 0 else "back", (x, -0.35), 2)
    lv.bolt(lv.parts[-4], "left", (-0.1, -0.33), 1)
    lv.bolt(lv.parts[-1], "right", (0.1, -0.33), 1)
    t1 = lv.part("TrunkTop", "roundedBox", [0.08, 0.12, 0.08], [-0.46, -0.03, 0], STEEL, edgeRadius=0.02)
    t2 = lv.part("TrunkMiddle", "roundedBox", [0.07, 0.1, 0.07], [-0.52, -0.14, 0], STEEL, edgeRadius=0.02)
    t3 = lv.part("TrunkTip", "roundedBox", [0.06, 0.06, 0.06], [-0.55, -0.22, 0], STEEL, edgeRadius=0.015)
    lv.bolt(t1, "front", (-0.46, -0.02), 2)
    lv.bolt(t1, "back", (-0.46, -0.04), 1)
    lv.bolt(t2, "left", (0, None), 3)
    lv.bolt(t3, "left", (0, None), 2)
    eye = lv.part("Eye", "sphere", [0.04, 0.04, 0.04], [-0.4, 0.1, -0.14], BLACK)
    lv.bolt(eye, "front", (-0.4, None), 1)
    for face, z in (("front", -0.25), ("back", 0.25)):
        ear = lv.part("Ear" + face.capitalize(), "cylinder", [0.2, 0.24, 0.03], [-0.26, 0.02, 1.04 * z], PINK)
        lv.bolt(ear, face, (-0.32, 0.06), 2)
        lv.bolt(ear, face, (-0.22, -0.04), 2)
        lv.bolt(head, face, (-0.34, 0.05), 3)
        lv.bolt(head, face, (-0.27, -0.04), 3)
        cloth = lv.part("Blanket" + face.capitalize(), "roundedBox", [0.24, 0.2, 0.03],
                        [0.08, -0.06, 1.24 * z], DARKRED, edgeRadius=0.012)
        lv.bolt(cloth, face, (0.02, -0.02), 2)
        lv.bolt(cloth, face, (0.14, -0.12), 2)
        lv.bolt(body, face, (0.02, -0.02), 3)
        lv.bolt(body, face, (0.14, -0.12), 3)
        lv.bolt(body, face, (-0.13, -0.15), 2, layer=0)
        lv.bolt(body, face, (0.24, 0.0), 2, layer=0)
    lv.bolt(head, "top", (-0.31, 0), 2, layer=0)
    lv.bolt(body, "top", (0.1, 0), 2, layer=0)
    tail = lv.part("Tail", "box", [0.03, 0.12, 0.03], [0.315, -0.02, 0], BLACK)
    lv.bolt(tail, "right", (0, None), 1)
    lv.deal_even(["Blue", "Red", "Yellow", "Green", "Purple", "Orange"])
    return lv


def level43():
    """A space station: the long core module with portholes and a docking ring, a tall module on
    top with its dome and beacon mast, a docked capsule below, and at each end a truss carrying two
    solar panels."""
    lv = Level(43, wait_slots=7, max_zoom=0.2, seed=2, mix=0.15)
    core = lv.part("Core", "cylinder", [0.2, 0.2, 0.44], [0, 0, 0], WHITE, [0, 90, 0], layer=2)
    for x in (-0.15, 0.15):
        cover(lv, "Porthole%s" % ("Left" if x < 0 else "Right"), "cylinder", [0.09, 0.09, 0.03], [x, 0, -0.245],
              SKY)
        lv.bolt(core, "front", (x, None), 3)
        lv.bolt(core, "top", (x, 0), 2, layer=0)
    ring = lv.part("DockingRing", "ring", [0.16, 0.16, 0.03], [0, 0, -0.245], GOLD, innerRadius=0.04)
    lv.bolt(ring, "front", (-0.06, 0), 3)
    lv.bolt(core, "front", (0, None), 3)
    cover(lv, "PortholeBack", "cylinder", [0.09, 0.09, 0.03], [-0.15, 0, 0.245], SKY, face="back")
    lv.bolt(core, "back", (-0.15, None), 3)
    lv.bolt(core, "back", (0, None), 3, layer=0)
    lv.bolt(core, "back", (0.15, None), 3, layer=0)
    # Each truss comes down with its joint's bolt, whose shaft runs back into it.
    for side, s in (("Left", -1), ("Right", 1)):
        lv.rail("Truss" + side, "box", [0.16, 0.03, 0.03], [s * 0.3, 0, 0], STEEL)
        joint = lv.part("Joint" + side, "box", [0.06, 0.06, 0.06], [s * 0.41, 0, 0], GOLD)
        lv.bolt(joint, side.lower(), (0, None), 3)
        for half, y in (("Upper", 0.18), ("Lower", -0.18)):
            panel = lv.part("Panel%s%s" % (side, half), "box", [0.14, 0.3, 0.03], [s * 0.41, y, 0], NAVY)
            lv.bolt(panel, "front", (s * 0.41, y - 0.08), 3)
            lv.bolt(panel, "front", (s * 0.41, y + 0.08), 3)
            lv.bolt(panel, "back", (s * 0.41, y), 3)
    module = lv.part("Module", "cylinder", [0.16, 0.16, 0.22], [0, 0.21, 0], STEEL, UP, layer=1)
    lv.bolt(module, "front", (0, 0.21), 3)
    lv.bolt(module, "back", (0, 0.21), 3)
    dome = lv.part("Dome", "sphere", [0.16, 0.08, 0.16], [0, 0.36, 0], GOLD)
    lv.bolt(dome, "front", (0, None), 2)
    lv.bolt(dome, "back", (0, None), 2)
    lv.bolt(dome, "left", (0, None), 2)
    lv.bolt(dome, "right", (0, None), 2)
    lv.rail("Mast", "cylinder", [0.015, 0.015, 0.1], [0, 0.45, 0], DARK, UP)
    beacon = lv.part("Beacon", "sphere", [0.05, 0.05, 0.05], [0, 0.525, 0], RED)
    lv.bolt(beacon, "top", (0, 0), 1)
    capsule = lv.part("Capsule", "cylinder", [0.14, 0.14, 0.14], [0, -0.17, 0], WHITE, UP)
    for face in ("front", "back", "left", "right"):
        lv.bolt(capsule, face, (0, -0.17), 2)
    nose = lv.part("CapsuleNose", "sphere", [0.14, 0.08, 0.14], [0, -0.28, 0], RED)
    for face in ("front", "back", "left", "right"):
        lv.bolt(nose, face, (0, None), 2)
    lv.deal_even(["Yellow", "Blue", "Green", "Red", "Purple", "Orange"])
    return lv


def level44():
    """An alarm clock on its stand: the dial with hour marks and hands at ten past ten, two bells
    and the hammer on top, the battery lid and the winding key at the back, two feet."""
    lv = Level(44, wait_slots=7, max_zoom=0.4, seed=67, mix=0.2)
    cy = -0.1
    stand = lv.part("Stand", "roundedBox", [0.44, 0.05, 0.26], [0, -0.435, 0], WOOD, layer=2, edgeRadius=0.015)
    body = lv.part("Case", "cylinder", [0.46, 0.46, 0.18], [0, cy, 0], RED, layer=1, edgeRadius=0.03)
    dial = lv.part("Dial", "cylinder", [0.4, 0.4, 0.02], [0, cy, -0.1], CREAM, layer=1)
    # Hour marks on the dial, clear of the hands (which point to ten and two).
    for hour, n in ((12, 3), (3, 3), (6, 3), (9, 3), (4, 2), (8, 2), (11, 1), (1, 1)):
        a = math.radians(90 - 30 * hour)
        r = 0.16
        y = cy + r * math.sin(a)
        lv.bolt(dial, "front", (r * math.cos(a), y), n, layer=0, name="Hour%d" % hour)
    hands = []
    for name, length, turn in (("HourHand", 0.08, 60), ("MinuteHand", 0.12, -60)):
        d = 0.02 + length / 2
        a = math.radians(turn)
        hands.append(lv.part(name, "box", [0.02, length, 0.01], [-d * math.sin(a), cy + d * math.cos(a), -0.115],
                             BLACK, [0, 0, turn]))
    cap = lv.part("HandCap", "cylinder", [0.05, 0.05, 0.02], [0, cy, -0.13], GOLD)
    lv.bolt([cap] + hands, "front", (0, cy), 2)
    top = cy + 0.23
    for side, x in (("Left", -0.1), ("Right", 0.1)):
        bell = lv.part("Bell" + side, "sphere", [0.15, 0.12, 0.14], [x, top + 0.06, 0], GOLD)
        lv.bolt(bell, "top", (x, 0), 2)
        lv.bolt(bell, "front", (x, None), 1)
        lv.bolt(bell, "left" if x < 0 else "right", (0, None), 1)
        foot = lv.part("Foot" + side, "sphere", [0.08, 0.08, 0.08], [x, -0.37, 0], DARK)
        lv.bolt(foot, "left" if x < 0 else "right", (0, None), 2)
    ball = lv.part("Hammer", "sphere", [0.04, 0.04, 0.04], [0, top + 0.085, 0], STEEL)
    arm = lv.part("HammerArm", "box", [0.016, 0.065, 0.016], [0, top + 0.0325, 0], STEEL)
    lv.bolt([ball, arm], "front", (0, None), 1)
    lv.bolt(body, "left", (0, cy), 3)
    lv.bolt(body, "right", (0, cy), 3)
    lv.bolt(body, "back", (-0.14, cy), 3, layer=0)
    lv.bolt(body, "back", (0.14, cy), 3, layer=0)
    lv.bolt(body, "back", (0, cy + 0.15), 2, layer=0)
    cover(lv, "BatteryLid", "roundedBox", [0.16, 0.08, 0.03], [0, cy - 0.15, 0.235], STEEL, face="back",
          edgeRadius=0.01)
    lv.bolt(body, "back", (0, cy - 0.15), 3)
    stem = lv.part("KeyStem", "cylinder", [0.03, 0.03, 0.05], [0, cy, 0.115], GOLD)
    wing = lv.part("KeyWing", "roundedBox", [0.14, 0.06, 0.02], [0, cy, 0.15], GOLD, edgeRadius=0.008)
    lv.bolt([wing, stem], "back", (0, cy), 2)
    for face, a, b in (("front", -0.12, 0.12), ("back", -0.12, 0.12)):
        lv.bolt(stand, face, (a, None), 3)
        lv.bolt(stand, face, (b, None), 2)
    lv.bolt(stand, "left", (0, None), 2)
    lv.bolt(stand, "right", (0, None), 2)
    lv.deal_even(["Orange", "Blue", "Yellow", "Green", "Purple", "Red"])
    return lv


def level45():
    """A flying saucer: the rim with its lights, the deck and glass dome with an antenna, the
    underside on three landing legs."""
    lv = Level(45, wait_slots=5, max_zoom=0.3, seed=71, mix=0.5, window=10)
    rim = lv.part("Rim", "cylinder", [0.84, 0.84, 0.06], [0, -0.12, 0], STEEL, UP, layer=2)
    under = lv.part("Underside", "cylinder", [0.5, 0.5, 0.08], [0, -0.19, 0], DARK, UP, layer=1)
    deck = lv.part("Deck", "cylinder", [0.56, 0.56, 0.05], [0, -0.065, 0], TEAL, UP, layer=1)
    dome = lv.part("Dome", "sphere", [0.3, 0.22, 0.3], [0, 0.07, 0], GLASS)
    ball = lv.part("AntennaBall", "sphere", [0.05, 0.05, 0.05], [0, 0.245, 0], RED)
    lv.rail("Antenna", "cylinder", [0.015, 0.015, 0.04], [0, 0.2, 0], STEEL, UP)
    lv.bolt(ball, "top", (0, 0), 2)
    for face in ("front", "back", "left", "right"):
        lv.bolt(dome, face, (0, None), 2)
        lv.bolt(deck, face, (0, None), 2)
        lv.bolt(under, face, (0, None), 2)
    lv.bolt(rim, "front", (0, None), 3)
    lv.bolt(rim, "back", (0, None), 3)
    for x, z in ((0.35, 0.1), (-0.35, -0.1), (0.1, -0.35), (-0.1, 0.35)):
        lv.bolt(rim, "top", (x, z), 3, layer=1)
    for side, x in (("Left", -0.4), ("Right", 0.4)):
        light = lv.part("Light" + side, "sphere", [0.06, 0.06, 0.06], [x, -0.19, 0], GOLD)
        lv.bolt(light, "front", (x, None), 2)
        lv.bolt(rim, "left" if x < 0 else "right", (0.0, None), 3)
    for i, (x, z) in enumerate(((-0.16, -0.09), (0.16, -0.09), (0, 0.16))):
        leg = lv.part("Leg%d" % (i + 1), "box", [0.04, 0.12, 0.04], [x, -0.29, z], DARK)
        foot = lv.part("Foot%d" % (i + 1), "cylinder", [0.08, 0.08, 0.02], [x, -0.36, z], GOLD, UP)
        lv.bolt(leg, "front" if z < 0 else "back", (x, None), 2)
        lv.bolt(foot, "front" if z < 0 else "back", (x, None), 1)
    lv.bolt(under, "bottom", (0, -0.15), 3)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Purple", "Orange", "Pink", "LightBlue"])
    return lv


def level46():
    """A Ferris wheel: the wheel with six gondolas and its spokes, the hub, the A-frame on its
    platform and a ticket booth."""
    lv = Level(46, wait_slots=7, max_zoom=0.1, seed=73, mix=0.15)
    cy = 0.05
    wheel = lv.part("Wheel", "ring", [0.8, 0.8, 0.05], [0, cy, 0], RED, layer=2, innerRadius=0.33)
    hub = lv.part("Hub", "cylinder", [0.1, 0.1, 0.06], [0, cy, -0.055], GOLD)
    hub_back = lv.part("HubBack", "cylinder", [0.1, 0.1, 0.06], [0, cy, 0.06], GOLD)
    lv.bolt(hub, "front", (0, cy), 3)
    lv.bolt(hub_back, "back", (0, cy), 3)
    # The spokes lie behind the wheel, across the shaft of the back hub's bolt: they come down with it.
    for i in range(4):
        lv.rail("Spoke%d" % (i + 1), "box", [0.02, 0.7, 0.005], [0, cy, 0.0275], WHITE, [0, 0, 45 * i])
    r = 0.365
    for i in range(12):
        a = math.radians(30 * i)
        x, y = r * math.cos(a), cy + r * math.sin(a)
        covered = i % 2 == 1
        lower = y < cy
        lv.bolt(wheel, "front", (x, y), (3 if lower else 2) if covered else 3, layer=1 if covered else 0)
        if i % 2 == 0 and i != 8:  # none where the left leg passes behind the wheel
            b = math.radians(30 * i + 15)
            lv.bolt(wheel, "back", (r * math.cos(b), cy + r * math.sin(b)), 2, layer=0)
        if covered:
            z = -0.24 if lower else -0.15
            cab = lv.part("Gondola%d" % (i // 2 + 1), "roundedBox", [0.1, 0.09, 0.06], [x, y, z],
                          [GOLD, SKY, LEAF, PINK, SAND, TEAL][i // 2], edgeRadius=0.015)
            lv.bolt(cab, "front", (x, y), 2)
    for side, sign in (("Left", -1), ("Right", 1)):
        top, bottom = (sign * 0.03, cy - 0.06), (sign * 0.2, -0.41)
        length = math.hypot(bottom[0] - top[0], bottom[1] - top[1])
        angle = math.degrees(math.atan2(bottom[0] - top[0], top[1] - bottom[1]))
        leg = lv.part("Leg" + side, "box", [0.05, length, 0.05],
                      [(top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2, 0.11], WHITE, [0, 0, angle])
        for t in (0.3, 0.75):
            lv.bolt(leg, "back", (top[0] + t * (bottom[0] - top[0]), top[1] + t * (bottom[1] - top[1])), 2)
    base = lv.part("Platform", "box", [0.9, 0.06, 0.4], [0, -0.46 - 0.005, 0], DARK, layer=2)
    for x in (-0.35, -0.12, 0.12, 0.35):
        lv.bolt(base, "front", (x, None), 3, layer=1)
    for x in (-0.3, 0.0, 0.3):
        lv.bolt(base, "back", (x, None), 3, layer=1)
    lv.bolt(base, "left", (0, None), 3, layer=1)
    lv.bolt(base, "right", (0, None), 2, layer=1)
    booth = lv.part("Booth", "roundedBox", [0.1, 0.12, 0.1], [-0.38, -0.375, 0.12], CREAM, edgeRadius=0.02)
    lv.bolt(booth, "left", (0.12, None), 3)
    lv.bolt(booth, "back", (-0.38, None), 3)
    lv.bolt(booth, "top", (-0.38, 0.12), 2)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Purple", "Orange", "Pink"])
    return lv


MODELS = {n: f for n, f in globals().items() if n.startswith("level")}


def main(args):
    out = LEVELS
    numbers = []
    while args:
        arg = args.pop(0)
        if arg == "--out":
            out = args.pop(0)
        elif arg in ("--wait", "--colors"):
            model.OVERRIDES[arg[2:]] = int(args.pop(0))
        elif arg == "--mix":
            model.OVERRIDES["mix"] = float(args.pop(0))
        else:
            numbers.append(int(arg))
    for number in numbers or sorted(int(n[5:]) for n in MODELS):
        lv = MODELS["level%d" % number]()
        path = os.path.join(out, "level-%02d.json" % number)
        lv.write(path)
        colors = {}
        for b in lv.bolts:
            for c in b.screws:
                colors[c] = colors.get(c, 0) + 1
        print("%s: %d screws, %d colours, %d parts, %d bolts" %
              (path, lv.screw_count(), len(colors), len(lv.parts), len(lv.bolts)))


if __name__ == "__main__":
    main(sys.argv[1:])
