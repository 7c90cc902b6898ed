"""Checks the builder's drawing of the antenna, docs/discone.svg.

The drawing must be well-formed SVG that a browser shows at 800 px wide with
text large enough to read, mark each figure where it is measured, and give,
in its legend, the report's own words for every length the report prints.
Those words are taken from the program's recorded output (the transcripts),
so a label changed in the program and not in the drawing fails here.

usage: check_drawing.py DRAWING TRANSCRIPT.out...
"""

import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"

# Each mark stands once on the metal and once in the legend.
MARKS_IN_DRAWING_AND_LEGEND = [
    "Lv", "Ls", "Cmax", "Cmin", "D", "S",
    "gap at disc tips", "gap at cone tips", "gap at Cmin",
]
MARKS_IN_DRAWING = ["feed point"]
LEAST_FONT_PX = 12
WIDTH_PX = 800
LABEL_WIDTH = 53


def report_length_labels(transcript_path):
    """The label of every report line whose figure is in inches."""
    with open(transcript_path, encoding="latin-1", newline="") as f:
        lines = f.read().split("\n")
    return [line[:LABEL_WIDTH].rstrip() for line in lines
            if line[LABEL_WIDTH:LABEL_WIDTH + 3] == ":  " and line.endswith(" inches")]


def main(drawing_path, transcript_paths):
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
    for mark in MARKS_IN_DRAWING_AND_LEGEND:
        if texts.count(mark) < 2:
            faults.append(f"mark {mark!r} stands {texts.count(mark)} times, "
                          "not on the drawing and in the legend")
    for mark in MARKS_IN_DRAWING:
        if mark not in texts:
            faults.append(f"mark {mark!r} is missing")

    labels = []
    for path in transcript_paths:
        labels += [label for label in report_length_labels(path) if label not in labels]
    if len(labels) < 13:
        faults.append(f"only {len(labels)} length labels found in {transcript_paths}")
    for label in labels:
        if label not in texts:
            faults.append(f"the legend lacks the report's words {label!r}")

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

    for fault in faults:
        print(f"{drawing_path}: {fault}")
    print(f"drawing: {len(MARKS_IN_DRAWING_AND_LEGEND) + len(MARKS_IN_DRAWING)} marks "
          f"and {len(labels)} report labels checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
