#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The plots of varnolt-sim read: no label reaches past the plot's edges, is
# crossed by a drawn line (a line, a polyline's segment or a stroked
# rectangle's edge) or overlaps another label; a group's translate moves
# what it holds. A label's box is estimated from its font size and its
# characters: 0.58 of the size a character wide (7 units at 12), from 0.8
# of the size above its baseline to 0.25 below; a rotated label is left out.
#   check_plot_labels.py PLOT.svg ...
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def number(element, name, default=0.0):
    value = element.get(name)
    return float(value) if value is not None else default


def font_size(element, inherited):
    size = element.get("font-size")
    return float(size) if size is not None else inherited


def placed(root):
    """Each element with the offset of the groups around it: a group's
    translate(X Y) moves what it holds (the plots' only transform on a
    group)."""
    found = []

    def walk(element, dx, dy):
        found.append((element, dx, dy))
        if element.tag == SVG + "g":
            move = re.fullmatch(r"translate\(\s*(-?[0-9.]+)[ ,]+(-?[0-9.]+)\s*\)",
                                element.get("transform", "translate(0 0)"))
            if move:
                dx, dy = dx + float(move.group(1)), dy + float(move.group(2))
        for child in element:
            walk(child, dx, dy)

    walk(root, 0.0, 0.0)
    return found


def label_boxes(root):
    boxes = []
    base = font_size(root, 12.0)
    for text, dx, dy in placed(root):
        if text.tag != SVG + "text" or text.get("transform"):
            continue
        content = "".join(text.itertext())
        size = font_size(text, base)
        width = 0.58 * size * len(content)
        x = number(text, "x") + dx
        anchor = text.get("text-anchor", "start")
        left = x - width / 2 if anchor == "middle" else x - width if anchor == "end" else x
        y = number(text, "y") + dy
        boxes.append((content, left, y - 0.8 * size, left + width, y + 0.25 * size))
    return boxes


def segments(root):
    found = []
    for element, dx, dy in placed(root):
        tag = element.tag[len(SVG):]
        if tag == "line":
            found.append(((number(element, "x1") + dx, number(element, "y1") + dy),
                          (number(element, "x2") + dx, number(element, "y2") + dy), "line"))
        elif tag in ("polyline", "polygon"):
            points = [tuple(float(v) for v in p.split(","))
                      for p in element.get("points", "").split()]
            points = [(x + dx, y + dy) for x, y in points]
            closed = tag == "polygon"
            for a, b in zip(points, points[1:] + (points[:1] if closed else [])):
                found.append((a, b, tag))
        elif tag == "path":
            # Straight pieces of M/L paths, which is all the plots draw.
            words = re.findall(r"[MLZ]|-?[0-9.]+", element.get("d", ""))
            pen, start, k = None, None, 0
            while k < len(words):
                w = words[k]
                if w in "ML":
                    p = (float(words[k + 1]) + dx, float(words[k + 2]) + dy)
                    if w == "L" and pen is not None:
                        found.append((pen, p, "path"))
                    pen, start = p, start if w == "L" else p
                    k += 3
                elif w == "Z":
                    if pen is not None and start is not None:
                        found.append((pen, start, "path"))
                    k += 1
                else:
                    k += 1
        elif tag == "rect":
            if element.get("stroke") in (None, "none"):
                continue
            x, y = number(element, "x") + dx, number(element, "y") + dy
            w, h = number(element, "width"), number(element, "height")
            corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
            for a, b in zip(corners, corners[1:] + corners[:1]):
                found.append((a, b, "rect"))
        elif tag == "circle":
            if element.get("stroke") in (None, "none"):
                continue
            found.append(("circle", (number(element, "cx") + dx, number(element, "cy") + dy),
                          number(element, "r")))
    return found


def crosses(box, a, b):
    """Whether the segment from a to b passes through the box (Liang-Barsky)."""
    _, x0, y0, x1, y1 = box
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - x0), (dx, x1 - a[0]), (-dy, a[1] - y0), (dy, y1 - a[1])):
        if p == 0:
            if q < 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
    return t0 < t1


def circle_crosses(box, centre, r):
    _, x0, y0, x1, y1 = box
    near = (min(max(centre[0], x0), x1), min(max(centre[1], y0), y1))
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    far = max(((cx - centre[0]) ** 2 + (cy - centre[1]) ** 2) ** 0.5 for cx, cy in corners)
    nearest = ((near[0] - centre[0]) ** 2 + (near[1] - centre[1]) ** 2) ** 0.5
    return nearest < r < far


def faults(path):
    root = ET.parse(path).getroot()
    boxes = label_boxes(root)
    found = []
    width, height = number(root, "width"), number(root, "height")
    for box in boxes:
        if box[1] < 0 or box[3] > width or box[2] < 0 or box[4] > height:
            found.append(f"{box[0]!r} reaches past the plot's edge")
    for seg in segments(root):
        for box in boxes:
            if seg[0] == "circle":
                if circle_crosses(box, seg[1], seg[2]):
                    found.append(f"{box[0]!r} is crossed by a circle of radius {seg[2]}")
            elif crosses(box, seg[0], seg[1]):
                found.append(f"{box[0]!r} is crossed by a {seg[2]} from {seg[0]} to {seg[1]}")
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]:
                found.append(f"{a[0]!r} overlaps {b[0]!r}")
    return found


def main(paths):
    bad = False
    for path in paths:
        for fault in faults(path):
            print(f"{path}: {fault}")
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
