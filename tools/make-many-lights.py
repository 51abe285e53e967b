#!/usr/bin/env python3
"""Writes data/scene/many_lights.json: the showcase courtyard's objects and sun with hundreds of small coloured
point lights without shadows, each moving back and forth over the floor. Deterministic (a fixed seed), so that the
committed file is what this script writes. Run from the repository root:
    tools/make-many-lights.py [--lights N] [--output FILE]
"""
import argparse
import colorsys
import json
import math
import random

SHOWCASE = "data/scene/test_1.json"
# The courtyard's floor and the space between its walls.
FLOOR_HEIGHT = -1.5
AREA_X = (-13.5, 0.5)
AREA_Z = (0.5, 15.0)


def light(rng, index):
    # Hues spread by the golden ratio, so that neighbours in the list differ in colour.
    hue = (index * 0.618034) % 1.0
    red, green, blue = colorsys.hsv_to_rgb(hue, rng.uniform(0.6, 0.9), 1.0)
    swing = rng.uniform(1.0, 4.0)
    heading = rng.uniform(0.0, 6.283185)
    return {
        "position": [round(rng.uniform(*AREA_X), 3), round(FLOOR_HEIGHT + rng.uniform(0.15, 0.9), 3),
                     round(rng.uniform(*AREA_Z), 3)],
        "color": [round(red, 3), round(green, 3), round(blue, 3)],
        "radius": round(rng.uniform(0.6, 1.2), 3),
        "intensity": round(rng.uniform(1.5, 2.5), 3),
        "casts_shadow": False,
        "animations": [{"type": "movement",
                        "direction": [round(swing * math.cos(heading), 3), 0, round(swing * math.sin(heading), 3)]}],
    }


def to_text(scene):
    """The scene as JSON with one entry of each list on a line of its own."""
    parts = []
    for key, value in scene.items():
        if isinstance(value, list):
            entries = ",\n".join("  " + json.dumps(entry) for entry in value)
            parts.append(" %s: [\n%s\n ]" % (json.dumps(key), entries))
        else:
            parts.append(" %s: %s" % (json.dumps(key), json.dumps(value)))
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lights", type=int, default=400)
    parser.add_argument("--output", default="data/scene/many_lights.json")
    arguments = parser.parse_args()
    with open(SHOWCASE, encoding="utf-8") as showcase_file:
        showcase = json.load(showcase_file)
    rng = random.Random(28)
    scene = {
        "description": "Many lights: the showcase courtyard at dusk with %d small coloured lights without shadows "
                       "drifting over the floor (written by tools/make-many-lights.py)." % arguments.lights,
        "scene_objects": showcase["scene_objects"],
        "point_lights": [light(rng, index) for index in range(arguments.lights)],
        "directional_lights": [dict(sun, intensity=0.15) for sun in showcase["directional_lights"]],
        "ambient_light": {"color": showcase["ambient_light"]["color"], "intensity": 0.12},
    }
    with open(arguments.output, "w", encoding="utf-8") as output:
        output.write(to_text(scene))
    print("Wrote %s with %d point lights." % (arguments.output, arguments.lights))


if __name__ == "__main__":
    main()
