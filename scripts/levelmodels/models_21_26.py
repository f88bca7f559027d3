"""The models of levels 21 to 26, each built by hand from parts, and the deal of their screws.
Writes content/levels/level-21.json ... level-26.json:

    python3 scripts/levelmodels/models_21_26.py [LEVEL...]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from toybox import Level  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")
MODELS = {}


def move(lv, dx=0.0, dy=0.0):
    """Moves the whole model by (dx, dy), so that it stands clear of the top bar and the edges."""
    for item in lv.parts + lv.rails + lv.bolts:
        x, y, z = item.position
        item.position = (round(x + dx, 6), round(y + dy, 6), z)


def model(number):
    def register(build):
        MODELS[number] = build
        return build
    return register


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
    keep.on("left", -0.06, 0, 2, "KeepLeft")
    keep.on("right", -0.06, 0, 2, "KeepRight")
    roof = lv.part("KeepRoof", "roundedBox", [0.4, 0.04, 0.3], [0, 0.23, 0], red, edge=0.015)
    roof.on("top", -0.15, 0, 3, "KeepRoofLeft")
    roof.on("top", 0.15, 0, 3, "KeepRoofRight")
    lv.rail("FlagPole", "cylinder", [0.015, 0.015, 0.16], [0, 0.33, 0], wood, rotation=[90, 0, 0])
    flag = lv.part("Flag", "box", [0.08, 0.06, 0.02], [0.0475, 0.37, 0], "#2E86DE")
    flag.on("front", 0.01, 0, 1, "FlagBolt")
    lv.deal_even(["Blue", "Red", "Yellow", "Green", "Purple", "Orange", "Pink"], seed=5)
    return lv


def main(argv):
    wanted = [int(a) for a in argv] or sorted(MODELS)
    for number in wanted:
        level = MODELS[number]()
        print(level.write(CONTENT), level.screw_count(), "screws")


if __name__ == "__main__":
    main(sys.argv[1:])
