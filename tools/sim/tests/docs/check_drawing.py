# SPDX-License-Identifier: MIT
"""Checks a drawing that varnolt-sim makes of a design (docs/discone.svg is
the one for the 100 MHz example) against the calculator's own report of the
same design.

The drawing must be well-formed SVG that a browser shows at 800 px wide with
text large enough to read; carry every length line of the report word for
word; mark every length on the metal with its figure as the report prints it
and the same length in millimetres, worked out here on its own (the printed
decimal times 25.4, to 0.1 mm, a tie going up); and have no text that runs
into another or off the page, by the widths of the drawing's first font (a
browser without it takes a narrower one). Only texts are checked, not what
they stand over: look at the picture too.

usage: check_drawing.py DRAWING REPORT
  REPORT: what varnolt printed for the design (a transcript's .out file)
"""

import decimal
import itertools
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
LEAST_FONT_PX = 12
WIDTH_PX = 800
LABEL_WIDTH = 53
# The marks on the metal, by the start of the report's label.
MARKS = [
    ("Lv ", "Lv"), ("Ls ", "Ls"), ("Cmax ", "Cmax"), ("D ", "D"), ("Cmin ", "Cmin"),
    ("S ", "S"),
    ("Circumference Cmin", "on Circumference Cmin"),
    ("Circumference Cmax", "on Circumference Cmax"),
    ("Circumference D", "on Circumference D"),
    ("Center-to-Center Gap Between Cone Radials at Cmin", "gap at Cmin"),
    ("Center-to-Center Gap Between Cone Radials at Tips", "gap at cone tips"),
    ("Center-to-Center Gap Between Disc Radials at Tips", "gap at disc tips"),
]
# The advance widths, in em, of the characters from space to tilde in DejaVu
# Sans and DejaVu Sans Bold, the drawing's first font, read from the fonts'
# own tables; other characters count as 1 em, DejaVu Sans Mono's all 0.602.
SANS = [
    0.318, 0.401, 0.46, 0.838, 0.636, 0.95, 0.78, 0.275, 0.39, 0.39, 0.5, 0.838, 0.318, 0.361,
    0.318, 0.337, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.337,
    0.337, 0.838, 0.838, 0.838, 0.531, 1.0, 0.684, 0.686, 0.698, 0.77, 0.632, 0.575, 0.775, 0.752,
    0.295, 0.295, 0.656, 0.557, 0.863, 0.748, 0.787, 0.603, 0.787, 0.695, 0.635, 0.611, 0.732,
    0.684, 0.989, 0.685, 0.611, 0.685, 0.39, 0.337, 0.39, 0.838, 0.5, 0.5, 0.613, 0.635, 0.55,
    0.635, 0.615, 0.352, 0.635, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612, 0.635,
    0.635, 0.411, 0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525, 0.636, 0.337, 0.636,
    0.838]
SANS_BOLD = [
    0.348, 0.456, 0.521, 0.838, 0.696, 1.002, 0.872, 0.306, 0.457, 0.457, 0.523, 0.838, 0.38,
    0.415, 0.38, 0.365, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.4,
    0.4, 0.838, 0.838, 0.838, 0.58, 1.0, 0.774, 0.762, 0.734, 0.83, 0.683, 0.683, 0.821, 0.837,
    0.372, 0.372, 0.775, 0.637, 0.995, 0.837, 0.85, 0.733, 0.85, 0.77, 0.72, 0.682, 0.812, 0.774,
    1.103, 0.771, 0.724, 0.725, 0.457, 0.365, 0.457, 0.838, 0.5, 0.5, 0.675, 0.716, 0.593, 0.716,
    0.678, 0.435, 0.716, 0.712, 0.343, 0.343, 0.665, 0.343, 1.042, 0.712, 0.687, 0.716, 0.716,
    0.493, 0.595, 0.478, 0.712, 0.652, 0.924, 0.645, 0.652, 0.582, 0.712, 0.365, 0.712, 0.838]
MONO_EM = 0.602
ASCENT_EM, DESCENT_EM = 0.76, 0.24


def em_width(text, bold, mono):
    if mono:
        return len(text) * MONO_EM
    table = SANS_BOLD if bold else SANS
    return sum(table[ord(c) - 32] if 32 <= ord(c) < 127 else 1.0 for c in text)


def millimetres(figure):
    tenths = decimal.Decimal(figure) * decimal.Decimal("25.4")
    return str(tenths.quantize(decimal.Decimal("0.1"), rounding=decimal.ROUND_HALF_UP))


def report_lengths(report_path):
    """(label, figure, line) for every report line whose figure is in inches."""
    with open(report_path, encoding="latin-1", newline="") as f:
        lines = f.read().split("\n")
    return [(line[:LABEL_WIDTH].rstrip(), line[LABEL_WIDTH + 3:-len(" inches")], line)
            for line in lines
            if line[LABEL_WIDTH:LABEL_WIDTH + 3] == ":  " and line.endswith(" inches")]


def number(text, default=0.0):
    return float(text) if text is not None else default


def text_boxes(root):
    """Each text with its estimated box: (content, left, top, right, bottom)."""
    boxes = []
    for element in root.iter(SVG + "text"):
        content = "".join(element.itertext())
        size = number(element.get("font-size"), 16)
        mono = "Mono" in (element.get("font-family") or "")
        bold = element.get("font-weight") == "bold"
        ems = em_width(element.text or "", bold, mono)
        for part in element:
            ems += em_width(part.text or "", part.get("font-weight", "bold" if bold else "") == "bold",
                            mono)
            ems += em_width(part.tail or "", bold, mono)
        width = ems * size
        x, y = number(element.get("x")), number(element.get("y"))
        anchor = element.get("text-anchor") or "start"
        left = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
        boxes.append((content, left, y - ASCENT_EM * size, left + width, y + DESCENT_EM * size))
    return boxes


def main(drawing_path, report_path):
    faults = []
    try:
        tree = ET.parse(drawing_path)
    except ET.ParseError as error:
        print(f"{drawing_path} is not well-formed XML: {error}")
        return 1
    root = tree.getroot()
    if root.tag != SVG + "svg":
        faults.append(f"the root element is {root.tag}, not an SVG svg element")
    if root.get("width") != str(WIDTH_PX):
        faults.append(f"width is {root.get('width')!r}, not {WIDTH_PX}")
    view_box = (root.get("viewBox") or "").split()
    if len(view_box) != 4 or float(view_box[2]) != WIDTH_PX:
        faults.append(f"viewBox {root.get('viewBox')!r} does not show {WIDTH_PX} units across")

    texts = ["".join(element.itertext()) for element in root.iter(SVG + "text")]
    lengths = report_lengths(report_path)
    if len(lengths) != 12:
        faults.append(f"{report_path} has {len(lengths)} length lines, not 12")
    report_lines = {line for _, _, line in lengths}
    on_metal = [t for t in texts if t not in report_lines]
    for label, figure, line in lengths:
        mm = millimetres(figure)
        if line not in texts:
            faults.append(f"the report's line {line!r} is not in the drawing")
        if f"{mm} mm" not in texts:
            faults.append(f"the report's line for {label!r} has not {mm} mm beside it")
        if not any(f"{figure} in" in t for t in on_metal):
            faults.append(f"{label!r}: {figure} in is not marked on the drawing")
        if not any(f"{mm} mm" in t for t in on_metal):
            faults.append(f"{label!r}: {mm} mm is not marked on the drawing")
        marks = [mark for start, mark in MARKS if label.startswith(start)]
        if len(marks) != 1:
            faults.append(f"no mark known for the report's label {label!r}")
        elif not any(t == marks[0] or t.startswith(marks[0] + " ") for t in on_metal):
            faults.append(f"the mark {marks[0]!r} for {label!r} is not on the drawing")

    for first, second in itertools.combinations(text_boxes(root), 2):
        if (first[1] < second[3] - 1 and second[1] < first[3] - 1
                and first[2] < second[4] - 1 and second[2] < first[4] - 1):
            faults.append(f"the texts {first[0]!r} and {second[0]!r} run into each other")
        for content, left, _, right, _ in (first, second):
            if left < 0 or right > WIDTH_PX:
                faults.append(f"the text {content!r} runs off the page")

    with open(drawing_path, encoding="utf-8") as f:
        source = f.read()
    for size in re.findall(r"font-size\s*[:=]\s*\"?\s*([0-9.]+)", source):
        if float(size) < LEAST_FONT_PX:
            faults.append(f"font size {size} is below {LEAST_FONT_PX} px")
    defined = {element.get("id") for element in root.iter() if element.get("id")}
    for target in re.findall(r"url\(#([^)]+)\)|href=\"#([^\"]+)\"", source):
        name = target[0] or target[1]
        if name not in defined:
            faults.append(f"#{name} is used but not defined")

    for fault in sorted(set(faults)):
        print(f"{drawing_path}: {fault}")
    print(f"drawing: {len(lengths)} report lengths and {len(texts)} texts checked, "
          f"{len(set(faults))} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
