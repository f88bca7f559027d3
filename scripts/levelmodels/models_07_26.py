"""The models of levels 7 to 26, each built by hand from parts, and the deal of their screws.
Writes content/levels/level-07.json ... level-26.json:

    python3 scripts/levelmodels/models_07_26.py [LEVEL...]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from toybox import Level  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")
MODELS = {}


def model(number):
    def register(build):
        MODELS[number] = build
        return build
    return register


def move(lv, dx=0.0, dy=0.0):
    """Moves the whole model by (dx, dy), so that it stands clear of the top bar and the edges."""
    for item in lv.parts + lv.rails + lv.bolts:
        x, y, z = item.position
        item.position = (round(x + dx, 6), round(y + dy, 6), z)


@model(7)
def mushroom():
    """A mushroom in a tuft of grass: the grass hides the stem's front bolt."""
    lv = Level(7, open_slots=2, zoom=(0.0, 0.7))
    grass = lv.part("Grass", "roundedBox", [0.56, 0.16, 0.08], [0, -0.35, -0.27], "#6BBF59", edge=0.035)
    grass.on("front", -0.17, 0, 2, "GrassLeft")
    grass.on("front", 0.17, 0, 2, "GrassRight")
    cap = lv.part("Cap", "sphere", [0.72, 0.4, 0.72], [0, 0.12, 0], "#E4572E")
    cap.on("front", 0, 0, 2, "CapFront")
    cap.on("top", 0, 0, 2, "CapTop")
    cap.on("left", 0, 0, 2, "CapLeft")
    cap.on("right", 0, 0, 2, "CapRight")
    cap.on("back", 0, 0, 2, "CapBack")
    stem = lv.part("Stem", "cylinder", [0.26, 0.26, 0.34], [0, -0.25, 0], "#F3E9D2", rotation=[90, 0, 0])
    stem.around(270, 0.09, 2, "StemFront")
    stem.around(90, 0.0, 2, "StemBack")
    lv.deal({"Red": 6, "Yellow": 6, "Blue": 6}, seed=7)
    return lv


@model(8)
def snowman():
    """A snowman with a hat, a carrot nose, stick arms and a scarf whose tail hides a button bolt."""
    lv = Level(8, open_slots=2, zoom=(0.0, 0.5))
    white = "#F4F7FB"
    body = lv.part("Body", "sphere", [0.48, 0.46, 0.46], [0, -0.28, 0], white)
    body.on("front", 0, 0, 2, "BodyFront")
    left = body.on("left", 0, 0, 2, "BodyLeft")
    right = body.on("right", 0, 0, 2, "BodyRight")
    body.on("back", 0, 0, 2, "BodyBack")
    head = lv.part("Head", "sphere", [0.32, 0.3, 0.3], [0, 0.1, 0], white)
    head.on("left", 0, 0, 1, "HeadLeft")
    head.on("right", 0, 0, 1, "HeadRight")
    head.on("back", 0, 0, 2, "HeadBack")
    nose = lv.part("Nose", "capsule", [0.05, 0.05, 0.14], [0, 0.09, -0.222], "#FF8C2B")
    nose.on("front", 0, 0, 1, "NoseTip")
    brim = lv.part("Brim", "cylinder", [0.34, 0.34, 0.03], [0, 0.265, 0], "#2E2E38", rotation=[90, 0, 0])
    hat = lv.part("Hat", "cylinder", [0.22, 0.22, 0.14], [0, 0.35, 0], "#2E2E38", rotation=[90, 0, 0])
    brim.hold(hat.around(270, 0, 2, "HatFront"), hat.around(90, 0, 2, "HatBack"))
    lv.part("ArmLeft", "capsule", [0.035, 0.035, 0.26], [-0.39, -0.155, 0], "#7A4E2D", rotation=[-20, 270, 0]).hold(left)
    lv.part("ArmRight", "capsule", [0.035, 0.035, 0.26], [0.39, -0.155, 0], "#7A4E2D", rotation=[-20, 90, 0]).hold(right)
    scarf = lv.part("Scarf", "roundedBox", [0.4, 0.08, 0.08], [0, -0.06, -0.3], "#D7263D", edge=0.03)
    scarf.on("front", -0.12, 0, 2, "ScarfLeft")
    scarf.on("front", 0.12, 0, 1, "ScarfRight")
    tail = lv.part("ScarfTail", "roundedBox", [0.09, 0.2, 0.04], [0, -0.2, -0.36], "#D7263D", edge=0.015)
    tail.on("front", 0, -0.04, 1, "TailBolt")
    lv.deal({"Blue": 6, "Red": 6, "Yellow": 9}, seed=8)
    return lv


@model(9)
def rocket():
    """A rocket with a porthole, two boosters at its sides and a tail fin; the porthole and the
    boosters hide bolts of the body."""
    lv = Level(9, open_slots=2, zoom=(0.0, 0.7))
    body = lv.part("Body", "cylinder", [0.3, 0.3, 0.5], [0, -0.12, 0], "#F1F1F4", rotation=[90, 0, 0])
    body.around(270, -0.14, 2, "BodyHigh")
    body.around(270, 0.1, 2, "BodyLow")
    body.around(0, -0.08, 2, "BodyRight")
    body.around(180, -0.08, 2, "BodyLeft")
    body.around(90, -0.14, 3, "BodyBack")
    nose = lv.part("Nose", "sphere", [0.3, 0.26, 0.3], [0, 0.26, 0], "#E63946")
    nose.on("front", 0, 0, 2, "NoseFront")
    nose.on("top", 0, 0, 2, "NoseTop")
    port = lv.part("Porthole", "cylinder", [0.14, 0.14, 0.04], [0, 0.02, -0.27], "#7FD1F5", edge=0.01)
    port.on("front", 0, 0, 2, "PortBolt")
    for side, x in (("Left", -0.31), ("Right", 0.31)):
        b = lv.part("Booster" + side, "capsule", [0.12, 0.12, 0.36], [x, -0.19, 0], "#FFB627", rotation=[90, 0, 0])
        b.around(270, 0.04, 2, "Booster" + side + "Front")
        b.on("front", 0, 0, 1, "Booster" + side + "Top")
    fin = lv.part("Fin", "wedge", [0.04, 0.2, 0.16], [0, -0.27, 0.23], "#E63946", rotation=[0, 180, 0])
    fin.on("left", -0.02, 0.02, 2, "FinBolt")
    nozzle = lv.part("Nozzle", "cylinder", [0.18, 0.18, 0.1], [0, -0.42, 0], "#5C5F6B", rotation=[90, 0, 0])
    nozzle.around(270, 0, 2, "NozzleFront")
    lv.deal({"Blue": 9, "Yellow": 6, "Red": 6, "Green": 6}, seed=9)
    return lv


@model(10)
def cat():
    """A sitting cat: paws hide the body's front bolts, the muzzle the head's, the tail the back's."""
    lv = Level(10, open_slots=2, wait_slots=6, zoom=(0.0, 0.9))
    fur, light = "#F4A259", "#FFE8CC"
    body = lv.part("Body", "roundedBox", [0.42, 0.33, 0.32], [0, -0.275, 0], fur, edge=0.06)
    body.on("front", -0.12, -0.1, 2, "BodyFrontLeft")
    body.on("front", 0.12, -0.1, 2, "BodyFrontRight")
    body.on("left", 0, 0, 2, "BodyLeft")
    body.on("right", 0, 0, 2, "BodyRight")
    body.on("back", 0.1, -0.03, 2, "BodyBackLow")
    body.on("back", -0.1, 0.06, 2, "BodyBackHigh")
    head = lv.part("Head", "roundedBox", [0.38, 0.3, 0.28], [0, 0.04, 0], fur, edge=0.07)
    front = head.on("front", 0, -0.05, 2, "HeadFront")
    head.on("left", 0, 0, 2, "HeadLeft")
    head.on("right", 0, 0, 2, "HeadRight")
    head.on("back", 0, 0, 2, "HeadBack")
    for side, x in (("Left", -0.09), ("Right", 0.09)):
        lv.part("Eye" + side, "cylinder", [0.065, 0.065, 0.03], [x, 0.08, -0.155], "#2B2D42").hold(front)
        ear = lv.part("Ear" + side, "wedge", [0.1, 0.12, 0.06], [x * 1.25, 0.25, 0], fur)
        ear.on("back", 0, -0.02, 1, "Ear" + side + "Bolt")
    muzzle = lv.part("Muzzle", "roundedBox", [0.12, 0.09, 0.05], [0, -0.01, -0.265], light, edge=0.02)
    muzzle.on("front", 0, 0, 2, "MuzzleBolt")
    for side, x in (("Left", -0.12), ("Right", 0.12)):
        paw = lv.part("Paw" + side, "roundedBox", [0.11, 0.08, 0.1], [x, -0.4, -0.31], light, edge=0.03)
        paw.on("front", 0, 0, 2, "Paw" + side + "Bolt")
    tail = lv.part("Tail", "capsule", [0.07, 0.07, 0.3], [0.1, -0.26, 0.295], fur, rotation=[90, 0, 0])
    tail.around(90, 0.05, 2, "TailBolt")
    lv.deal({"Red": 9, "Blue": 6, "Yellow": 6, "Green": 9}, seed=10)
    return lv


@model(11)
def tractor():
    """A tractor seen from the side: big back wheels and small front wheels hide the chassis bolts,
    the side windows the cabin's, a weight at the back the cabin's back bolt."""
    lv = Level(11, open_slots=2, zoom=(0.0, 0.7))
    green, yellow, tyre = "#3F9D4A", "#F2C14E", "#33363D"
    chassis = lv.part("Chassis", "roundedBox", [0.64, 0.16, 0.26], [0.02, -0.23, 0], green, edge=0.03)
    hood = lv.part("Hood", "roundedBox", [0.3, 0.12, 0.22], [0.18, -0.09, 0], green, edge=0.03)
    cabin = lv.part("Cabin", "roundedBox", [0.26, 0.28, 0.26], [-0.15, -0.01, 0], yellow, edge=0.02)
    roof = lv.part("Roof", "roundedBox", [0.34, 0.04, 0.34], [-0.15, 0.15, 0], green, edge=0.015)
    pipe = lv.part("Exhaust", "cylinder", [0.05, 0.05, 0.16], [0.26, 0.05, 0], "#6C6F7D", rotation=[90, 0, 0])
    pipe.on("front", 0, 0, 2, "ExhaustTop")
    roof.on("top", -0.08, 0, 2, "RoofLeft")
    roof.on("top", 0.08, 0, 2, "RoofRight")
    hood.on("top", -0.02, 0, 2, "HoodTop")
    hood.on("right", 0, -0.06, 2, "GrilleFront")
    hood.on("right", 0, 0.06, 2, "GrilleBack")
    cabin.on("left", -0.06, 0, 2, "CabinBack")
    weight = lv.part("Weight", "roundedBox", [0.06, 0.22, 0.2], [-0.41, -0.16, 0], "#6C6F7D", edge=0.02)
    weight.on("left", 0, 0, 2, "WeightBolt")
    for side, z, face in (("Left", -1, "front"), ("Right", 1, "back")):
        chassis.on(face, -0.15, 0.03, 2, "Chassis" + side + "Rear")
        chassis.on(face, 0.2, -0.01, 2, "Chassis" + side + "Front")
        chassis.on(face, 0.04, 0, 2, "Chassis" + side + "Middle")
        hood.on(face, 0.02, 0, 1, "Hood" + side)
        cabin.on(face, 0, 0.04, 2, "Cabin" + side)
        window = lv.part("Window" + side, "box", [0.16, 0.12, 0.05], [-0.15, 0.03, 0.335 * z], "#BDE4F4")
        window.on(face, 0, 0, 2, "Window" + side + "Bolt")
        big = lv.part("BigWheel" + side, "cylinder", [0.36, 0.36, 0.08], [-0.15, -0.26, 0.27 * z], tyre, edge=0.02)
        big.on(face, 0, 0, 3, "BigHub" + side)
        small = lv.part("SmallWheel" + side, "cylinder", [0.22, 0.22, 0.07], [0.22, -0.3, 0.265 * z], tyre, edge=0.015)
        small.on(face, 0, 0, 2, "SmallHub" + side)
        lv.rail("BigAxle" + side, "cylinder", [0.04, 0.04, 0.1], [-0.15, -0.26, 0.18 * z], "#B8B8C0")
        lv.rail("SmallAxle" + side, "cylinder", [0.04, 0.04, 0.1], [0.22, -0.3, 0.18 * z], "#B8B8C0")
    lv.deal_even(["Yellow", "Green", "Red", "Blue", "Orange"], seed=11)
    return lv


@model(12)
def robot():
    """A robot: the chest panel, the eyes, the ears, the arms and the battery pack each hide bolts
    of the body or the head."""
    lv = Level(12, open_slots=3, wait_slots=7, zoom=(0.0, 0.5))
    steel, blue, dark = "#C9D3DD", "#4D8FD6", "#3A4250"
    body = lv.part("Body", "box", [0.4, 0.3, 0.26], [0, -0.13, 0], blue)
    body.on("front", -0.06, 0.02, 2, "BodyFrontLeft")
    body.on("front", 0.06, -0.03, 2, "BodyFrontRight")
    body.on("front", -0.15, -0.11, 2, "BodyCornerLeft")
    body.on("front", 0.15, -0.11, 2, "BodyCornerRight")
    body.on("back", -0.06, 0.02, 2, "BodyBackLeft")
    body.on("back", 0.06, -0.03, 2, "BodyBackRight")
    panel = lv.part("ChestPanel", "roundedBox", [0.22, 0.14, 0.04], [0, -0.12, -0.26], "#F2C14E", edge=0.015)
    panel.on("front", -0.06, 0.03, 2, "PanelLeft")
    panel.on("front", 0.06, -0.03, 2, "PanelRight")
    pack = lv.part("BatteryPack", "roundedBox", [0.24, 0.18, 0.06], [0, -0.13, 0.26], dark, edge=0.02)
    pack.on("back", -0.06, 0, 2, "PackLeft")
    pack.on("back", 0.06, 0, 2, "PackRight")
    lv.rail("Neck", "cylinder", [0.08, 0.08, 0.04], [0, 0.04, 0], dark, rotation=[90, 0, 0])
    head = lv.part("Head", "roundedBox", [0.3, 0.22, 0.24], [0, 0.17, 0], steel, edge=0.03)
    head.on("back", 0, 0, 2, "HeadBack")
    mouthBolt = head.on("top", 0.08, 0, 1, "HeadTop")
    lv.part("Mouth", "box", [0.14, 0.03, 0.02], [0, 0.1, -0.13], dark).hold(mouthBolt)
    lv.rail("Antenna", "cylinder", [0.02, 0.02, 0.08], [0, 0.32, 0], dark, rotation=[90, 0, 0])
    ball = lv.part("AntennaBall", "sphere", [0.07, 0.07, 0.07], [0, 0.395, 0], "#E63946")
    ball.on("front", 0, 0, 1, "BallBolt")
    for side, s in (("Left", -1), ("Right", 1)):
        face = "left" if s < 0 else "right"
        head.on("front", 0.07 * s, 0.02, 2, "Head" + side)
        eye = lv.part("Eye" + side, "cylinder", [0.08, 0.08, 0.03], [0.07 * s, 0.19, -0.235], "#7FE0F0", edge=0.008)
        eye.on("front", 0, 0, 2, "Eye" + side + "Bolt")
        head.on(face, 0, 0, 1, "HeadSide" + side)
        ear = lv.part("Ear" + side, "cylinder", [0.1, 0.1, 0.04], [0.25 * s, 0.17, 0], dark,
                      rotation=[0, 90 if s > 0 else 270, 0])
        ear.on("back", 0, 0, 2, "Ear" + side + "Bolt")
        body.on(face, 0.01, 0, 1, "BodySide" + side)
        arm = lv.part("Arm" + side, "capsule", [0.09, 0.09, 0.34], [0.32 * s, -0.15, 0], steel, rotation=[90, 0, 0])
        arm.on("front", 0, 0, 1, "Shoulder" + side)
        arm.around(270, -0.06, 2, "Arm" + side + "Front")
        arm.around(270, 0.07, 2, "Arm" + side + "Low")
        leg = lv.part("Leg" + side, "roundedBox", [0.12, 0.16, 0.14], [0.1 * s, -0.36, 0], dark, edge=0.025)
        leg.on("front", 0, 0, 2, "Leg" + side + "Bolt")
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Purple"], seed=12)
    return lv


@model(13)
def drums():
    """A bass drum with a tom and a cymbal on top: the hoops in front and behind hide the drum's rim
    bolts, the emblem its middle one."""
    lv = Level(13, open_slots=3, wait_slots=7, zoom=(0.0, 0.7))
    red, chrome, skin = "#C0392B", "#D5D8DC", "#FBF4E4"
    drum = lv.part("BassDrum", "cylinder", [0.5, 0.5, 0.3], [0, -0.18, 0], red, edge=0.02)
    drum.on("front", 0, 0, 2, "DrumMiddle")
    drum.around(0, 0, 2, "DrumRight")
    drum.around(180, 0, 2, "DrumLeft")
    emblem = lv.part("Emblem", "cylinder", [0.2, 0.2, 0.03], [0, -0.18, -0.315], skin, edge=0.008)
    emblem.on("front", 0, 0, 2, "EmblemBolt")
    for side, z, face in (("Front", -1, "front"), ("Back", 1, "back")):
        for i, (x, y) in enumerate(((0.152, 0.152), (-0.152, 0.152), (-0.152, -0.152), (0.152, -0.152))):
            drum.on(face, x, y, 2, f"Rim{side}{i + 1}")
        hoop = lv.part("Hoop" + side, "ring", [0.52, 0.52, 0.04], [0, -0.18, 0.27 * z], chrome, hole=0.17)
        for i, (x, y) in enumerate(((0.215, 0), (0, 0.215), (-0.215, 0), (0, -0.215))):
            hoop.on(face, x, y, 2, f"Hoop{side}{i + 1}")
    drum.on("back", 0, 0, 2, "DrumBackMiddle")
    tom = lv.part("Tom", "cylinder", [0.26, 0.26, 0.16], [-0.1, 0.15, 0], "#2E86C1", rotation=[90, 0, 0], edge=0.015)
    tom.around(270, 0, 2, "TomFront")
    tom.around(180, 0, 2, "TomLeft")
    tom.around(90, 0, 2, "TomBack")
    tom.on("front", 0, 0, 1, "TomTop")
    lv.rail("CymbalStand", "cylinder", [0.02, 0.02, 0.18], [0.22, 0.16, 0], chrome, rotation=[90, 0, 0])
    cymbal = lv.part("Cymbal", "cylinder", [0.26, 0.26, 0.015], [0.22, 0.26, 0], "#E5B53B", rotation=[90, 0, 0])
    cymbal.on("front", 0.07, 0, 1, "CymbalLeft")
    cymbal.on("front", -0.07, 0, 1, "CymbalRight")
    lv.deal_even(["Blue", "Yellow", "Red", "Green", "Pink"], seed=13)
    return lv


@model(14)
def armchair():
    """An armchair with a footstool in front, which hides the seat's front bolts, and a book on it."""
    lv = Level(14, open_slots=3, wait_slots=7, zoom=(0.0, 0.7))
    cloth, dark, wood = "#5B8DB8", "#3F6E96", "#8D5A3B"
    seat = lv.part("Seat", "roundedBox", [0.5, 0.14, 0.42], [0, -0.22, 0], cloth, edge=0.03)
    left_front = seat.on("front", -0.13, -0.02, 2, "SeatFrontLeft")
    right_front = seat.on("front", 0.13, -0.02, 2, "SeatFrontRight")
    left_back = seat.on("back", -0.13, 0, 2, "SeatBackLeft")
    right_back = seat.on("back", 0.13, 0, 2, "SeatBackRight")
    cushion = lv.part("Cushion", "roundedBox", [0.4, 0.08, 0.3], [0, -0.11, -0.06], "#F2E8CF", edge=0.03)
    cushion.on("front", 0, 0, 2, "CushionBolt")
    back = lv.part("Backrest", "roundedBox", [0.5, 0.38, 0.12], [0, 0.04, 0.15], cloth, edge=0.04)
    for i, x in enumerate((-0.14, 0, 0.14)):
        back.on("front", x, 0.06 if i != 1 else 0.13, 2, f"BackFront{i + 1}")
    back.on("back", -0.12, 0.05, 2, "BackLeft")
    back.on("back", 0.12, 0.05, 2, "BackRight")
    back.on("top", 0, 0, 2, "BackTop")
    for side, s in (("Left", -1), ("Right", 1)):
        face = "left" if s < 0 else "right"
        arm = lv.part("Arm" + side, "roundedBox", [0.1, 0.22, 0.42], [0.3 * s, -0.18, 0], dark, edge=0.02)
        arm.on("front", 0, 0, 2, "Arm" + side + "Front")
        arm.on(face, 0, -0.09, 2, "Arm" + side + "OuterFront")
        arm.on(face, 0, 0.09, 2, "Arm" + side + "OuterBack")
        top = lv.part("ArmTop" + side, "halfCylinder", [0.1, 0.05, 0.42], [0.3 * s, -0.045, 0], dark, edge=0.01)
        top.on("top", 0, 0, 1, "ArmTop" + side + "Bolt")
        for z, bolt in ((-0.16, left_front if s < 0 else right_front), (0.16, left_back if s < 0 else right_back)):
            lv.part(f"Leg{side}{'Front' if z < 0 else 'Back'}", "cylinder", [0.05, 0.05, 0.1], [0.2 * s, -0.34, z],
                    wood, rotation=[90, 0, 0]).hold(bolt)
    stool = lv.part("Footstool", "roundedBox", [0.36, 0.2, 0.16], [0, -0.3, -0.4], dark, edge=0.03)
    stool.on("front", -0.1, 0.02, 2, "StoolLeft")
    stool.on("front", 0.1, 0.02, 2, "StoolRight")
    stool.on("left", 0, 0, 1, "StoolSideLeft")
    stool.on("right", 0, 0, 1, "StoolSideRight")
    book = lv.part("Book", "roundedBox", [0.16, 0.04, 0.11], [0.05, -0.18, -0.4], "#E76F51", edge=0.01)
    book.on("top", 0, 0, 3, "BookBolt")
    lv.deal_even(["Red", "Yellow", "Blue", "Green", "Purple", "Orange"], seed=14)
    return lv


@model(15)
def lighthouse():
    """A lighthouse on a rock with a boat: the door and the window hide the tower's front bolts,
    the boat one of the rock's."""
    lv = Level(15, open_slots=3, wait_slots=7, zoom=(0.0, 0.1))
    red, white = "#D64045", "#F7F7F2"
    rock = lv.part("Rock", "roundedBox", [0.56, 0.12, 0.44], [0, -0.42, 0], "#8A8D91", edge=0.04)
    rock.on("front", -0.18, 0, 2, "RockFrontLeft")
    rock.on("front", 0.18, 0, 2, "RockFrontRight")
    rock.on("top", -0.22, -0.1, 2, "RockTopLeft")
    rock.on("top", 0.22, 0.1, 2, "RockTopRight")
    rock.on("back", 0, 0, 2, "RockBack")
    levels = (("Low", [0.32, 0.32, 0.18], -0.27, red), ("Middle", [0.28, 0.28, 0.18], -0.09, white),
              ("High", [0.24, 0.24, 0.16], 0.08, red))
    for name, size, y, color in levels:
        t = lv.part("Tower" + name, "cylinder", size, [0, y, 0], color, rotation=[90, 0, 0], edge=0.01)
        t.around(270, 0.02, 3 if name == "Low" else 2, "Tower" + name + "Front")
        t.around(0, 0, 2, "Tower" + name + "Right")
        t.around(180, 0, 2, "Tower" + name + "Left")
        t.around(90, 0, 2, "Tower" + name + "Back")
    door = lv.part("Door", "box", [0.1, 0.14, 0.03], [0, -0.29, -0.3], "#7A4E2D")
    door.on("front", 0, 0.02, 2, "DoorBolt")
    window = lv.part("Window", "box", [0.07, 0.09, 0.03], [0, -0.11, -0.255], "#7FD1F5")
    window.on("front", 0, 0, 2, "WindowBolt")
    gallery = lv.part("Gallery", "cylinder", [0.36, 0.36, 0.03], [0, 0.175, 0], "#3A4250", rotation=[90, 0, 0])
    lamp = lv.part("Lamp", "cylinder", [0.18, 0.18, 0.12], [0, 0.25, 0], "#FFE066", rotation=[90, 0, 0])
    gallery.hold(lamp.around(270, 0, 2, "LampFront"), lamp.around(90, 0, 2, "LampBack"))
    roof = lv.part("Roof", "sphere", [0.22, 0.14, 0.22], [0, 0.38, 0], red)
    roof.on("top", 0, 0, 2, "RoofTop")
    roof.on("front", 0, 0, 2, "RoofFront")
    boat = lv.part("Boat", "roundedBox", [0.18, 0.07, 0.08], [0.2, -0.43, -0.36], "#F2C14E", edge=0.02)
    boat.on("front", 0, 0, 2, "BoatBolt")
    lv.rail("Mast", "cylinder", [0.015, 0.015, 0.12], [0.2, -0.335, -0.36], "#7A4E2D", rotation=[90, 0, 0])
    sail = lv.part("Sail", "wedge", [0.03, 0.1, 0.07], [0.25, -0.33, -0.36], white, rotation=[0, 90, 0])
    sail.on("right", 0, 0.0, 2, "SailBolt")
    lv.deal_even(["Blue", "Yellow", "Green", "Red", "Purple", "Orange"], seed=15)
    return lv


@model(16)
def fire_truck():
    """A fire truck: four wheels, two locker doors and two cab windows hide bolts of its sides, the
    bumper those of the cab's front; a ladder and a light bar ride on top."""
    lv = Level(16, open_slots=2, zoom=(0.0, 0.1))
    red, chrome, tyre = "#D62828", "#D5D8DC", "#33363D"
    chassis = lv.part("Chassis", "roundedBox", [0.9, 0.1, 0.28], [0, -0.25, 0], "#5C5F6B", edge=0.02)
    body = lv.part("Body", "box", [0.6, 0.22, 0.28], [-0.14, -0.09, 0], red)
    cab = lv.part("Cab", "roundedBox", [0.26, 0.26, 0.28], [0.31, -0.07, 0], red, edge=0.03)
    ladder = lv.part("Ladder", "box", [0.56, 0.03, 0.12], [-0.14, 0.035, 0], chrome)
    ladder.on("top", -0.22, 0, 2, "LadderBack")
    ladder.on("top", 0.22, 0, 2, "LadderFront")
    for i, x in enumerate((-0.3, -0.14, 0.02)):
        lv.rail(f"Rung{i + 1}", "box", [0.02, 0.02, 0.12], [x - 0.14 + 0.14, 0.06, 0], "#9AA0A6")
    body.on("top", -0.1, -0.1, 2, "BodyTopLeft")
    body.on("top", 0.06, 0.1, 2, "BodyTopRight")
    body.on("left", 0, -0.06, 2, "BodyEndLeft")
    body.on("left", 0, 0.06, 2, "BodyEndRight")
    lights = lv.part("LightBar", "roundedBox", [0.14, 0.04, 0.1], [0.31, 0.08, 0], "#2E86DE", edge=0.015)
    lights.on("top", 0, 0, 3, "LightBolt")
    cab.on("right", -0.05, -0.07, 2, "CabFrontLeft")
    cab.on("right", -0.05, 0.07, 2, "CabFrontRight")
    bumper = lv.part("Bumper", "roundedBox", [0.04, 0.08, 0.26], [0.57, -0.16, 0], chrome, edge=0.015)
    bumper.on("right", 0, -0.07, 1, "BumperLeft")
    bumper.on("right", 0, 0.07, 1, "BumperRight")
    for side, z, face in (("Left", -1, "front"), ("Right", 1, "back")):
        for where, x in (("Rear", -0.26), ("Front", 0.3)):
            chassis.on(face, x, 0, 2, f"Chassis{side}{where}")
            wheel = lv.part(f"Wheel{side}{where}", "cylinder", [0.2, 0.2, 0.06], [x, -0.32, 0.27 * z], tyre, edge=0.015)
            wheel.on(face, 0, 0, 3, f"Hub{side}{where}")
            lv.rail(f"Axle{side}{where}", "cylinder", [0.04, 0.04, 0.1], [x, -0.32, 0.19 * z], chrome)
        body.on(face, 0.14, -0.01, 3, f"BodyLocker{side}")
        body.on(face, -0.16, 0.0, 2, f"BodyRear{side}")
        door = lv.part("Locker" + side, "roundedBox", [0.16, 0.14, 0.03], [0.0, -0.09, 0.275 * z], "#F2C14E", edge=0.01)
        door.on(face, 0, 0.02, 2, f"Locker{side}Bolt")
        cab.on(face, 0.02, 0.02, 2, f"Cab{side}")
        window = lv.part("CabWindow" + side, "box", [0.12, 0.1, 0.03], [0.33, 0.0, 0.255 * z], "#BDE4F4")
        window.on(face, 0, 0, 2, f"CabWindow{side}Bolt")
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Orange", "LightBlue", "Purple"], seed=16)
    return lv


@model(17)
def turtle():
    """A turtle: plates in front of and behind its shell hide the shell's bolts, its legs stand on
    the rim below."""
    lv = Level(17, open_slots=3, wait_slots=7, zoom=(0.0, 0.4))
    shell_c, skin, plate_c = "#4E8F3A", "#9ACD68", "#C9A227"
    rim = lv.part("Rim", "cylinder", [0.6, 0.5, 0.04], [-0.02, -0.27, 0], "#3B6E2C", rotation=[90, 0, 0])
    for deg in (0, 90, 180, 270):
        rim.around(deg, 0, 2, f"Rim{deg}")
    shell = lv.part("Shell", "sphere", [0.52, 0.32, 0.44], [-0.02, -0.09, 0], shell_c)
    shell.on("front", 0, 0, 3, "ShellFront")
    shell.on("back", 0, 0, 3, "ShellBack")
    shell.on("top", 0, 0, 3, "ShellTop")
    tail_bolt = shell.on("left", 0, 0, 2, "ShellLeft")
    lv.part("Tail", "wedge", [0.08, 0.05, 0.06], [-0.32, -0.21, 0], skin, rotation=[0, 90, 0]).hold(tail_bolt)
    for side, z, face in (("Front", -1, "front"), ("Back", 1, "back")):
        plate = lv.part("Plate" + side, "cylinder", [0.16, 0.16, 0.03], [-0.02, -0.09, 0.36 * z], plate_c, edge=0.008)
        plate.on(face, 0, 0, 2, "Plate" + side + "Bolt")
        for where, x in (("Rear", -0.18), ("Fore", 0.14)):
            leg = lv.part(f"Leg{side}{where}", "cylinder", [0.09, 0.09, 0.14], [x, -0.36, 0.12 * z], skin,
                          rotation=[90, 0, 0], edge=0.015)
            leg.around(270 if z < 0 else 90, 0.02, 2, f"Leg{side}{where}Bolt")
    lv.rail("Neck", "capsule", [0.08, 0.08, 0.1], [0.3, -0.14, 0], skin, rotation=[0, 90, 0])
    head = lv.part("Head", "sphere", [0.16, 0.14, 0.14], [0.43, -0.12, 0], skin)
    head.on("right", 0, 0, 3, "HeadNose")
    head.on("top", 0, 0, 1, "HeadTop")
    head.on("front", 0, 0, 2, "HeadLeft")
    head.on("back", 0, 0, 2, "HeadRight")
    lv.deal_even(["Green", "Yellow", "Red", "Blue", "Purple", "Orange"], seed=4)
    return lv


@model(18)
def toolbox():
    """A toolbox with a handle on its lid, a hammer and a wrench leaning in front of it, which hide
    the box's front bolts."""
    lv = Level(18, open_slots=3, wait_slots=7, zoom=(0.0, 0.6))
    red, metal, wood = "#C0392B", "#AEB6BF", "#A0522D"
    box = lv.part("Box", "roundedBox", [0.56, 0.26, 0.3], [0, -0.27, 0], red, edge=0.02)
    box.on("front", -0.18, 0.05, 2, "BoxFrontLeft")
    box.on("front", 0.18, -0.01, 2, "BoxFrontRight")
    box.on("front", 0, -0.03, 2, "BoxFrontMiddle")
    box.on("left", 0, 0, 3, "BoxLeft")
    box.on("right", 0, 0, 3, "BoxRight")
    for i, x in enumerate((-0.16, 0, 0.16)):
        box.on("back", x, 0.03 * (i - 1), 3, f"BoxBack{i + 1}")
    lid = lv.part("Lid", "roundedBox", [0.58, 0.06, 0.32], [0, -0.11, 0], "#A93226", edge=0.02)
    lid.on("top", -0.21, 0, 2, "LidLeft")
    lid.on("top", 0.21, 0, 2, "LidRight")
    lid.on("front", 0.06, 0, 1, "LidFront")
    lid.on("back", 0, 0, 3, "LidBack")
    handle = lv.part("Handle", "arch", [0.3, 0.12, 0.04], [0, -0.02, 0], "#2C3E50", hole=0.11)
    handle.on("top", 0, 0, 3, "HandleTop")
    handle_bolt = None
    shaft = lv.part("HammerShaft", "roundedBox", [0.035, 0.24, 0.035], [-0.18, -0.28, -0.3], wood, edge=0.01)
    shaft.on("front", 0, -0.06, 1, "ShaftBolt")
    head = lv.part("HammerHead", "roundedBox", [0.16, 0.06, 0.06], [-0.18, -0.13, -0.3], metal, edge=0.012)
    head.on("front", -0.045, 0, 2, "HammerLeft")
    head.on("front", 0.045, 0, 1, "HammerRight")
    grip = lv.part("WrenchGrip", "roundedBox", [0.04, 0.2, 0.03], [0.18, -0.3, -0.3], metal, edge=0.01)
    grip.on("front", 0, -0.04, 2, "GripBolt")
    ring = lv.part("WrenchHead", "ring", [0.12, 0.12, 0.03], [0.18, -0.14, -0.3], metal, hole=0.03)
    ring.on("front", 0, 0.045, 1, "WrenchBolt")
    del handle_bolt
    lv.deal_even(["Blue", "Yellow", "Green", "Red", "Purple", "LightBlue"], seed=18)
    return lv


@model(19)
def burger_meal():
    """A burger with fries and a cup: the fries box and the cup hide bolts of the burger's layers."""
    lv = Level(19, open_slots=3, wait_slots=7, zoom=(0.0, 0.6))
    layers = (("BottomBun", [0.44, 0.44, 0.1], -0.4, "#E0A458", 3),
              ("Patty", [0.46, 0.46, 0.08], -0.31, "#6F3B1F", 4),
              ("Lettuce", [0.5, 0.5, 0.03], -0.22, "#6BBF59", 2),
              ("Tomato", [0.4, 0.4, 0.05], -0.18, "#E63946", 2))
    # Each layer's bolts face out at quarter turns (270 the front, 0 the right): the thin layers
    # take turns, so that no two stacks of screws meet.
    angles = {"BottomBun": (270, 0, 90, 180), "Patty": (270, 0, 90, 180), "Lettuce": (0, 180), "Tomato": (90, 270)}
    held = []
    for name, size, y, color, bolts in layers:
        p = lv.part(name, "cylinder", size, [0, y, 0], color, rotation=[90, 0, 0], edge=0.01)
        for k, deg in enumerate(angles[name]):
            b = p.around(deg, -0.01 if name == "Tomato" else 0, 3 if name in ("BottomBun", "Patty") else 2, f"{name}{k + 1}")
            if name == "Lettuce":
                held.append(b)
    lv.part("Cheese", "box", [0.4, 0.03, 0.4], [0, -0.255, 0], "#FFD23F").hold(*held)
    top = lv.part("TopBun", "sphere", [0.4, 0.26, 0.4], [0, -0.025, 0], "#E0A458")
    for face in ("front", "back", "left", "right", "top"):
        top.on(face, 0, 0, 2, "Bun" + face.capitalize())
    box = lv.part("FriesBox", "roundedBox", [0.18, 0.16, 0.12], [-0.08, -0.37, -0.42], "#D62828", edge=0.02)
    box.on("front", 0, 0, 2, "FriesBoxBolt")
    box.on("left", 0, 0, 2, "FriesBoxSide")
    for i, (x, h) in enumerate(((-0.16, 0.1), (-0.11, 0.12), (-0.06, 0.09))):
        fry = lv.part(f"Fry{i + 1}", "box", [0.03, h, 0.03], [x, -0.29 + h / 2, -0.42], "#FFD166")
        fry.on("top", 0, 0, 1, f"Fry{i + 1}Bolt")
    cup = lv.part("Cup", "cylinder", [0.16, 0.16, 0.26], [0.44, -0.32, 0], "#2E86DE", rotation=[90, 0, 0], edge=0.01)
    cup.around(270, 0.02, 2, "CupFront")
    cup.around(0, 0.02, 2, "CupSide")
    cup.around(90, 0.02, 2, "CupBack")
    cup.on("front", -0.03, 0.03, 2, "CupLid")
    lv.rail("Straw", "cylinder", [0.02, 0.02, 0.12], [0.46, -0.13, 0], "#F7F7F2", rotation=[90, 0, 0])
    lv.deal_even(["Red", "Yellow", "Green", "Blue", "Orange", "Purple", "Pink"], seed=3)
    return lv


@model(20)
def piano():
    """An upright piano with a bench: the bench hides the piano's low bolts, the sheets its high ones."""
    lv = Level(20, open_slots=3, zoom=(0.0, 0.6))
    black, wood, ivory = "#2B2D42", "#6D4C41", "#FBF4E4"
    body = lv.part("Body", "box", [0.6, 0.42, 0.22], [0, -0.1, 0.06], black)
    for i, x in enumerate((-0.2, 0.0, 0.2)):
        body.on("front", x, -0.12, 2, f"BodyLow{i + 1}")
    for i, x in enumerate((-0.16, 0.16)):
        body.on("front", x, 0.13, 2, f"BodyHigh{i + 1}")
    body.on("left", 0.05, 0, 3, "BodyLeft")
    body.on("right", 0.05, 0, 3, "BodyRight")
    for i, x in enumerate((-0.18, 0.0, 0.18)):
        body.on("back", x, 0.02 * i, 3, f"BodyBack{i + 1}")
    lid = lv.part("Lid", "roundedBox", [0.64, 0.04, 0.26], [0, 0.13, 0.06], wood, edge=0.015)
    lid.on("top", -0.2, 0, 2, "LidLeft")
    lid.on("top", 0.2, 0, 2, "LidRight")
    shelf = lv.part("KeyShelf", "box", [0.6, 0.05, 0.14], [0, -0.12, -0.12], black)
    shelf.on("front", -0.22, 0, 1, "ShelfLeft")
    shelf.on("front", 0.22, 0, 1, "ShelfRight")
    keys = lv.part("Keys", "box", [0.5, 0.02, 0.1], [0, -0.085, -0.13], ivory)
    keys.on("top", -0.1, 0.01, 1, "KeysLeft")
    keys.on("top", 0.1, 0.01, 1, "KeysRight")
    for i, x in enumerate((-0.21, -0.16, -0.04, 0.0, 0.04, 0.16, 0.21)):
        lv.rail(f"BlackKey{i + 1}", "box", [0.025, 0.015, 0.05], [x, -0.0675, -0.105], black)
    for i, x in enumerate((-0.16, 0.16)):
        sheet = lv.part(f"Sheet{i + 1}", "box", [0.14, 0.06, 0.02], [x, 0.13, -0.17], ivory)
        sheet.on("front", 0, 0, 2, f"Sheet{i + 1}Bolt")
    bench = lv.part("Bench", "roundedBox", [0.4, 0.06, 0.14], [0, -0.25, -0.4], wood, edge=0.02)
    bench.on("top", -0.15, 0, 2, "BenchLeft")
    bench.on("top", 0.15, 0, 2, "BenchRight")
    bench.on("front", 0, 0, 2, "BenchFront")
    for i, x in enumerate((-0.15, 0.15)):
        lv.rail(f"BenchLeg{i + 1}", "cylinder", [0.04, 0.04, 0.17], [x, -0.365, -0.4], wood, rotation=[90, 0, 0])
    for i, x in enumerate((-0.06, 0.06)):
        pedal = lv.part(f"Pedal{i + 1}", "box", [0.05, 0.02, 0.06], [x, -0.3, -0.23], "#E5B53B")
        pedal.on("front", 0, 0, 1, f"Pedal{i + 1}Bolt")
    lv.deal_even(["Blue", "Red", "Yellow", "Green", "Purple", "Orange", "LightBlue"], seed=20)
    return lv


@model(21)
def sailing_ship():
    """A sailing ship seen from the side: portholes hide the hull's front bolts, a lifebuoy one of
    its back bolts; a cabin at the stern, a sail on the mast and a flag at its top."""
    lv = Level(21, open_slots=3, wait_slots=7, zoom=(0.0, 0.5))
    wood, white, red = "#8D5A3B", "#F7F7F2", "#D64045"
    hull = lv.part("Hull", "roundedBox", [0.72, 0.16, 0.26], [0, -0.3, 0], wood, edge=0.04)
    for i, x in enumerate((-0.22, 0.0, 0.22)):
        hull.on("front", x, 0, 2, f"HullFront{i + 1}")
        port = lv.part(f"Porthole{i + 1}", "cylinder", [0.09, 0.09, 0.03], [x, -0.3, -0.245], "#7FD1F5", edge=0.008)
        port.on("front", 0, 0, 2, f"Porthole{i + 1}Bolt")
    hull.on("back", -0.22, 0, 2, "HullBackStern")
    hull.on("back", 0.0, 0, 2, "HullBackMiddle")
    hull.on("back", 0.22, 0, 2, "HullBackBow")
    buoy = lv.part("Lifebuoy", "ring", [0.12, 0.12, 0.03], [0.0, -0.3, 0.245], red, hole=0.035)
    buoy.on("back", 0, 0.0475, 2, "LifebuoyBolt")
    hull.on("left", 0, 0, 2, "HullStern")
    hull.on("right", 0, 0, 2, "HullBow")
    cabin = lv.part("Cabin", "roundedBox", [0.22, 0.12, 0.18], [-0.2, -0.16, 0], white, edge=0.02)
    cabin.on("front", 0, 0, 2, "CabinFront")
    cabin.on("back", 0, 0, 2, "CabinBack")
    cabin.on("left", 0, 0, 2, "CabinStern")
    roof = lv.part("CabinRoof", "roundedBox", [0.26, 0.03, 0.22], [-0.2, -0.085, 0], red, edge=0.01)
    roof.on("top", 0, 0, 2, "RoofBolt")
    lv.rail("Mast", "cylinder", [0.03, 0.03, 0.52], [0.06, 0.04, 0], "#6D4C41", rotation=[90, 0, 0])
    sail = lv.part("Sail", "box", [0.26, 0.3, 0.02], [0.07, 0.05, -0.03], white)
    sail.on("front", -0.07, 0.07, 2, "SailHigh")
    sail.on("front", 0.08, -0.02, 2, "SailMiddle")
    sail.on("front", -0.05, -0.1, 2, "SailLow")
    back_sail = lv.part("BackSail", "box", [0.2, 0.22, 0.02], [0.06, 0.08, 0.03], "#F2E8CF")
    back_sail.on("back", 0.05, 0.04, 2, "BackSailBolt")
    flag = lv.part("Flag", "box", [0.1, 0.06, 0.02], [0.125, 0.26, 0], red)
    flag.on("front", 0.01, 0, 2, "FlagBolt")
    lv.deal_even(["Blue", "Yellow", "Red", "Green", "Orange", "Purple"], seed=21)
    return lv


@model(22)
def owl():
    """An owl on a branch: its belly hides the body's front bolt, its wings the sides, its tail the
    back; eyes, a beak and ear tufts on the head."""
    lv = Level(22, open_slots=3, wait_slots=7, zoom=(0.0, 0.1))
    brown, light, dark = "#8B5E3C", "#E9D6B0", "#5A3A22"
    branch = lv.part("Branch", "cylinder", [0.08, 0.08, 0.56], [0, -0.38, 0], "#6B4A2B", rotation=[0, 90, 0])
    branch.around(0, -0.2, 2, "BranchFrontLeft")
    branch.around(0, 0.2, 2, "BranchFrontRight")
    branch.around(180, -0.2, 2, "BranchBackLeft")
    branch.around(180, 0.2, 2, "BranchBackRight")
    branch.on("front", 0, 0, 2, "BranchEndLeft")
    branch.on("back", 0, 0, 2, "BranchEndRight")
    body = lv.part("Body", "sphere", [0.4, 0.46, 0.36], [0, -0.11, 0], brown)
    body.on("front", 0, 0, 2, "BodyFront")
    body.on("back", 0, 0, 2, "BodyBack")
    body.on("left", 0, 0, 2, "BodyLeft")
    body.on("right", 0, 0, 2, "BodyRight")
    belly = lv.part("Belly", "cylinder", [0.2, 0.24, 0.03], [0, -0.13, -0.295], light, edge=0.01)
    belly.on("front", 0, 0.06, 2, "BellyHigh")
    belly.on("front", 0, -0.06, 2, "BellyLow")
    for side, s in (("Left", -1), ("Right", 1)):
        wing = lv.part("Wing" + side, "roundedBox", [0.06, 0.28, 0.22], [0.33 * s, -0.1, 0], dark, edge=0.025)
        wing.on("left" if s < 0 else "right", 0, 0, 2, "Wing" + side + "Outer")
        wing.on("front", 0, -0.05, 1, "Wing" + side + "Front")
    tail = lv.part("Tail", "roundedBox", [0.18, 0.2, 0.04], [0, -0.11, 0.3], dark, edge=0.015)
    tail.on("back", 0, -0.03, 1, "TailBolt")
    head = lv.part("Head", "sphere", [0.36, 0.3, 0.32], [0, 0.27, 0], brown)
    beak_bolt = head.on("front", 0, 0, 2, "HeadFront")
    head.on("top", 0, 0, 2, "HeadTop")
    head.on("back", 0, 0, 2, "HeadBack")
    head.on("left", 0, 0, 1, "HeadLeft")
    head.on("right", 0, 0, 1, "HeadRight")
    lv.part("Beak", "wedge", [0.06, 0.07, 0.05], [0, 0.21, -0.185], "#F2A541").hold(beak_bolt)
    for side, s in (("Left", -1), ("Right", 1)):
        eye = lv.part("Eye" + side, "cylinder", [0.12, 0.12, 0.03], [0.09 * s, 0.29, -0.175], "#FFD23F", edge=0.01)
        eye.on("front", 0, 0, 2, "Eye" + side + "Bolt")
        tuft = lv.part("Tuft" + side, "wedge", [0.07, 0.09, 0.06], [0.12 * s, 0.465, 0], dark)
        tuft.on("back", 0, -0.02, 1, "Tuft" + side + "Bolt")
    move(lv, dy=-0.1)
    lv.deal_even(["Yellow", "Blue", "Red", "Green", "Purple", "Orange"], seed=22)
    return lv


@model(23)
def hot_air_balloon():
    """A hot-air balloon: sandbags hang in front of and beside the basket's bolts, ropes join the
    basket to the skirt, a cap sits on the top."""
    lv = Level(23, open_slots=3, wait_slots=7, zoom=(0.0, 0.1))
    red, yellow, wicker = "#E63946", "#FFD23F", "#B07D48"
    envelope = lv.part("Envelope", "sphere", [0.46, 0.46, 0.46], [0, 0.07, 0], red)
    for face in ("front", "back", "left", "right"):
        envelope.on(face, 0, 0, 3, "Envelope" + face.capitalize())
    cap = lv.part("Cap", "cylinder", [0.16, 0.16, 0.06], [0, 0.33, 0], yellow, rotation=[90, 0, 0], edge=0.01)
    cap.around(270, 0, 2, "CapBolt")
    skirt = lv.part("Skirt", "cylinder", [0.24, 0.24, 0.08], [0, -0.2, 0], yellow, rotation=[90, 0, 0], edge=0.01)
    for deg, name in ((270, "Front"), (0, "Right"), (90, "Back"), (180, "Left")):
        skirt.around(deg, 0, 2, "Skirt" + name)
    for i, (x, z) in enumerate(((-0.1, -0.1), (0.1, -0.1), (-0.1, 0.1), (0.1, 0.1))):
        lv.rail(f"Rope{i + 1}", "cylinder", [0.012, 0.012, 0.08], [x, -0.28, z], "#5A3A22", rotation=[90, 0, 0])
    basket = lv.part("Basket", "roundedBox", [0.26, 0.16, 0.26], [0, -0.4, 0], wicker, edge=0.025)
    basket.on("front", -0.06, 0, 2, "BasketFrontLeft")
    basket.on("front", 0.06, 0, 2, "BasketFrontRight")
    basket.on("back", -0.06, 0.02, 2, "BasketBackLeft")
    basket.on("back", 0.06, -0.02, 2, "BasketBackRight")
    basket.on("left", 0, 0, 2, "BasketLeft")
    basket.on("right", 0, 0, 2, "BasketRight")
    bags = (("FrontLeft", [-0.06, -0.4, -0.27], "front"), ("FrontRight", [0.06, -0.4, -0.27], "front"),
            ("Left", [-0.27, -0.4, 0], "left"), ("Right", [0.27, -0.4, 0], "right"))
    for name, pos, face in bags:
        bag = lv.part("Sandbag" + name, "sphere", [0.08, 0.1, 0.08], pos, "#D9C8A0")
        bag.on(face, 0, 0, 2, "Sandbag" + name + "Bolt")
    move(lv, dy=0.02)
    lv.deal_even(["Red", "Yellow", "Blue", "Green", "Purple", "LightBlue"], seed=23)
    return lv


@model(24)
def steam_engine():
    """A steam engine seen from the side: six wheels hide the chassis bolts, two cab windows the
    cab's; a chimney, a dome and a cowcatcher at the front, buffers at the back."""
    lv = Level(24, open_slots=3, wait_slots=7, zoom=(0.0, 0.1))
    green, black, red, brass = "#2E7D4F", "#2B2D42", "#C0392B", "#D4A017"
    chassis = lv.part("Chassis", "roundedBox", [0.9, 0.08, 0.26], [0, -0.26, 0], black, edge=0.02)
    boiler = lv.part("Boiler", "cylinder", [0.26, 0.26, 0.5], [0.15, -0.09, 0], green, rotation=[0, 90, 0], edge=0.02)
    for i, w in enumerate((-0.15, 0.0, 0.15)):
        boiler.around(0, w, 3, f"BoilerFront{i + 1}")
        boiler.around(180, w, 3, f"BoilerBack{i + 1}")
    boiler.around(90, 0.07, 3, "BoilerTop")
    boiler.on("back", 0, 0, 3, "Smokebox")
    chimney = lv.part("Chimney", "cylinder", [0.08, 0.08, 0.14], [0.32, 0.11, 0], black, rotation=[90, 0, 0])
    chimney.on("front", 0, 0, 3, "ChimneyTop")
    chimney.around(270, 0.02, 2, "ChimneyFront")
    dome = lv.part("Dome", "sphere", [0.1, 0.08, 0.1], [0.12, 0.08, 0], brass)
    dome.on("top", 0, 0, 3, "DomeTop")
    sand = lv.part("SandDome", "sphere", [0.1, 0.08, 0.1], [-0.02, 0.08, 0], brass)
    sand.on("top", 0, 0, 3, "SandDomeTop")
    cab = lv.part("Cab", "roundedBox", [0.24, 0.3, 0.28], [-0.25, -0.07, 0], red, edge=0.02)
    cab.on("left", 0, 0, 3, "CabRear")
    roof = lv.part("CabRoof", "roundedBox", [0.3, 0.03, 0.32], [-0.25, 0.095, 0], black, edge=0.01)
    roof.on("top", -0.08, 0, 3, "RoofRear")
    roof.on("top", 0.08, 0, 3, "RoofFront")
    catcher = lv.part("Cowcatcher", "wedge", [0.26, 0.1, 0.1], [0.5, -0.25, 0], red, rotation=[0, 270, 0])
    catcher.on("left", -0.02, 0.02, 2, "CatcherFront")
    catcher.on("right", -0.02, 0.02, 2, "CatcherBack")
    buffer = lv.part("BufferBeam", "roundedBox", [0.04, 0.08, 0.26], [-0.47, -0.26, 0], red, edge=0.01)
    buffer.on("left", 0, -0.07, 3, "BufferLeft")
    buffer.on("left", 0, 0.07, 3, "BufferRight")
    for side, z, face in (("Left", -1, "front"), ("Right", 1, "back")):
        for where, x in (("Rear", -0.25), ("Middle", 0.0), ("Front", 0.25)):
            chassis.on(face, x, 0.015, 3, f"Chassis{side}{where}")
            wheel = lv.part(f"Wheel{side}{where}", "cylinder", [0.18, 0.18, 0.05], [x, -0.31, 0.285 * z], black, edge=0.012)
            wheel.on(face, 0, 0, 3, f"Hub{side}{where}")
            lv.rail(f"Axle{side}{where}", "cylinder", [0.04, 0.04, 0.13], [x, -0.31, 0.195 * z], "#9AA0A6")
        cab.on(face, 0, 0.06, 3, f"Cab{side}")
        window = lv.part("CabWindow" + side, "box", [0.12, 0.1, 0.03], [-0.25, -0.01, 0.285 * z], "#BDE4F4")
        window.on(face, 0, 0, 3, f"CabWindow{side}Bolt")
    lv.deal_even(["Green", "Red", "Yellow", "Blue", "Orange", "Purple", "LightBlue"], seed=5)
    return lv


@model(25)
def helicopter():
    """A helicopter: windows hide the cabin's side bolts; a tail boom with a fin and a tail rotor,
    skids below on struts, two rotor blades on a hub on top."""
    lv = Level(25, open_slots=2, wait_slots=5, zoom=(0.0, 0.05))
    yellow, dark, glass = "#F2B705", "#3A4250", "#7FD1F5"
    body = lv.part("Body", "roundedBox", [0.4, 0.26, 0.28], [0.05, -0.1, 0], yellow, edge=0.06)
    body.on("front", 0.07, 0.03, 3, "BodyFrontHigh")
    body.on("front", -0.08, -0.07, 3, "BodyFrontLow")
    body.on("back", 0.07, 0.03, 3, "BodyBackHigh")
    body.on("back", -0.08, -0.07, 3, "BodyBackLow")
    body.on("left", -0.09, 0, 2, "BodyTail")
    for side, z, face in (("Left", -1, "front"), ("Right", 1, "back")):
        window = lv.part("Window" + side, "box", [0.12, 0.1, 0.03], [0.12, -0.07, 0.285 * z], glass)
        window.on(face, 0, 0, 2, "Window" + side + "Bolt")
    nose = lv.part("Windshield", "sphere", [0.2, 0.2, 0.24], [0.35, -0.1, 0], glass)
    nose.on("right", 0, 0, 2, "WindshieldNose")
    nose.on("front", 0, 0, 2, "WindshieldLeft")
    nose.on("back", 0, 0, 2, "WindshieldRight")
    boom = lv.part("TailBoom", "cylinder", [0.08, 0.08, 0.42], [-0.36, -0.05, 0], yellow, rotation=[0, 90, 0])
    boom.around(0, -0.06, 3, "BoomFront")
    boom.around(180, -0.06, 3, "BoomBack")
    fin = lv.part("Fin", "box", [0.08, 0.18, 0.03], [-0.61, 0.02, 0], dark)
    fin.on("front", 0, -0.06, 3, "FinBolt")
    rotor = lv.part("TailRotor", "cylinder", [0.14, 0.14, 0.02], [-0.61, 0.06, 0.025], dark, edge=0.005)
    rotor.on("back", 0, 0, 2, "TailRotorBolt")
    for side, z in (("Left", -1), ("Right", 1)):
        skid = lv.part("Skid" + side, "capsule", [0.04, 0.04, 0.5], [0.05, -0.34, 0.12 * z], dark, rotation=[0, 90, 0])
        skid.on("front", 0, 0, 2, "Skid" + side + "Rear")
        skid.on("back", 0, 0, 2, "Skid" + side + "Nose")
        for k, x in enumerate((-0.07, 0.17)):
            lv.rail(f"Strut{side}{k + 1}", "cylinder", [0.02, 0.02, 0.09], [x, -0.275, 0.12 * z], dark, rotation=[90, 0, 0])
    lv.rail("RotorMast", "cylinder", [0.03, 0.03, 0.06], [0.05, 0.06, 0], dark, rotation=[90, 0, 0])
    hub = lv.part("RotorHub", "cylinder", [0.08, 0.08, 0.04], [0.05, 0.11, 0], dark, rotation=[90, 0, 0])
    blade_a = lv.part("BladeA", "box", [0.9, 0.015, 0.06], [0.05, 0.1375, 0], "#5C5F6B")
    blade_b = lv.part("BladeB", "box", [0.06, 0.015, 0.9], [0.05, 0.1525, 0], "#5C5F6B")
    hub_bolt = blade_b.on("top", 0, 0, 3, "HubBolt")
    hub.hold(hub_bolt)
    blade_a.hold(hub_bolt)
    blade_a.on("top", -0.36, 0, 2, "BladeALeft")
    blade_a.on("top", 0.36, 0, 2, "BladeARight")
    blade_b.on("top", 0, -0.36, 2, "BladeBFront")
    blade_b.on("top", 0, 0.36, 2, "BladeBBack")
    move(lv, dx=0.08)
    lv.deal_even(["Red", "Blue", "Yellow", "Green", "Purple", "Orange", "Pink"], seed=25)
    return lv


@model(26)
def castle():
    """A castle: a wall with a gate, two round towers with caps, battlements, and a keep with
    windows that hide its front bolts, a roof and a flag."""
    lv = Level(26, open_slots=3, wait_slots=7, zoom=(0.0, 0.05))
    stone, light, red, wood = "#9EA3A8", "#C8CCD0", "#C0392B", "#7A4E2D"
    wall = lv.part("Wall", "roundedBox", [0.72, 0.3, 0.36], [0, -0.3, 0], stone, edge=0.02)
    for i, x in enumerate((-0.24, 0.0, 0.24)):
        wall.on("front", x, -0.06 if i == 1 else 0.03, 3, f"WallFront{i + 1}")
        wall.on("back", x, 0.0, 3, f"WallBack{i + 1}")
    door = lv.part("Gate", "box", [0.16, 0.18, 0.03], [0, -0.36, -0.325], wood)
    door.on("front", 0, 0.04, 3, "GateBolt")
    for side, s in (("Left", -1), ("Right", 1)):
        tower = lv.part("Tower" + side, "cylinder", [0.18, 0.18, 0.5], [0.45 * s, -0.2, 0], light, rotation=[90, 0, 0], edge=0.01)
        for k, w in enumerate((0.1, -0.1)):
            tower.around(270, w, 3, f"Tower{side}Front{k + 1}")
            tower.around(90, w, 3, f"Tower{side}Back{k + 1}")
            tower.around(180 if s < 0 else 0, w, 3, f"Tower{side}Outer{k + 1}")
        cap = lv.part("TowerCap" + side, "sphere", [0.22, 0.16, 0.22], [0.45 * s, 0.13, 0], red)
        cap.on("top", 0, 0, 2, f"TowerCap{side}Top")
        cap.on("front", 0, 0, 2, f"TowerCap{side}Front")
    for edge, z in (("Front", -0.14), ("Back", 0.14)):
        for k, x in enumerate((-0.31, -0.235, 0.235, 0.31)):
            merlon = lv.part(f"Merlon{edge}{k + 1}", "box", [0.06, 0.06, 0.08], [x, -0.12, z], stone)
            merlon.on("top", 0, 0, 1, f"Merlon{edge}{k + 1}Bolt")
    keep = lv.part("Keep", "roundedBox", [0.36, 0.36, 0.26], [0, 0.03, 0], light, edge=0.02)
    for k, x in enumerate((-0.09, 0.09)):
        keep.on("front", x, 0.04, 3, f"KeepFront{k + 1}")
        window = lv.part(f"KeepWindow{k + 1}", "box", [0.08, 0.12, 0.03], [x, 0.07, -0.275], "#2B2D42")
        window.on("front", 0, 0, 2, f"KeepWindow{k + 1}Bolt")
        keep.on("back", x, 0.0, 3, f"KeepBack{k + 1}")
    keep.on("front", 0, -0.11, 2, "KeepFrontLow")
    keep.on("left", 0.08, 0, 2, "KeepLeft")
    keep.on("right", 0.08, 0, 2, "KeepRight")
    roof = lv.part("KeepRoof", "roundedBox", [0.4, 0.04, 0.3], [0, 0.23, 0], red, edge=0.015)
    roof.on("top", -0.15, 0, 3, "KeepRoofLeft")
    roof.on("top", 0.15, 0, 3, "KeepRoofRight")
    lv.rail("FlagPole", "cylinder", [0.015, 0.015, 0.16], [0, 0.33, 0], wood, rotation=[90, 0, 0])
    flag = lv.part("Flag", "box", [0.08, 0.06, 0.02], [0.0475, 0.37, 0], "#2E86DE")
    flag.on("front", 0.01, 0, 1, "FlagBolt")
    lv.deal_even(["Blue", "Red", "Yellow", "Green", "Purple", "Orange", "Pink"], seed=5)
    return lv


# Levels whose inner screws are partly hidden (every n-th stacked bolt): met once the sorting is
# familiar, so a player learns to plan with screws they cannot see yet.
CONCEALED_EVERY = {17: 4, 19: 3, 22: 3, 24: 4}


def main(argv):
    wanted = [int(a) for a in argv] or sorted(MODELS)
    for number in wanted:
        level = MODELS[number]()
        if number in CONCEALED_EVERY:
            level.conceal(CONCEALED_EVERY[number])
        print(level.write(CONTENT), level.screw_count(), "screws")


if __name__ == "__main__":
    main(sys.argv[1:])
