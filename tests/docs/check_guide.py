# SPDX-License-Identifier: MIT
"""Checks that what the guide, README.md, shows of the program is what the
program does: its example run is the screen of the run recorded in a
transcript (the output with each typed answer echoed after its prompt), and
every report line it quotes is a line of a recorded report. So must be every
report line in the examples of the manual page, when one is given.

usage: check_guide.py README.md TRANSCRIPTS_DIR [MANUAL_PAGE]
"""

import os
import sys

EXAMPLE_HEADING = "## An example run"
EXAMPLE_TRANSCRIPT = "calculated_apex"  # 100, then three blank answers
QUOTED_TRANSCRIPTS = ["calculated_apex", "given_apex", "ratio_warning"]


def read(path):
    with open(path, encoding="latin-1", newline="") as f:
        return f.read()


def screen(output, answers):
    """The output as a terminal shows it once each answer is typed, with the
    trailing spaces that a page does not show dropped."""
    text, rest = "", output
    for answer in answers:
        end = rest.index(":  ") + 3  # every prompt ends with a colon and two spaces
        text += rest[:end] + answer + "\n"
        rest = rest[end:]
    return [row.rstrip(" ") for row in (text + rest).rstrip("\n").split("\n")]


def code_blocks(markdown):
    blocks, block = [], None
    for line in markdown.split("\n"):
        if line.startswith("```"):
            if block is None:
                block = []
            else:
                blocks.append(block)
                block = None
        elif block is not None:
            block.append(line)
    return blocks


def manual_examples(page):
    """The lines of the page's example blocks (.EX to .EE), as they print."""
    blocks, block = [], None
    for line in page.split("\n"):
        if line.startswith(".EX"):
            block = []
        elif line.startswith(".EE"):
            blocks.append(block)
            block = None
        elif block is not None:
            block.append(line.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\"))
    return blocks


def main(readme_path, transcripts, manual_path=None):
    readme = read(readme_path)
    faults = []
    if EXAMPLE_HEADING not in readme:
        faults.append(f"{readme_path}: no section {EXAMPLE_HEADING!r}")
    else:
        example = code_blocks(readme[readme.index(EXAMPLE_HEADING):])[0]
        base = os.path.join(transcripts, EXAMPLE_TRANSCRIPT)
        want = screen(read(base + ".out"), read(base + ".in").split("\n")[:-1])
        if example != want:
            faults.append(f"{readme_path}: the example run differs from the program's screen:\n"
                          "--- program ---\n"
                          + "\n".join(want) + "\n--- README ---\n" + "\n".join(example))

    report_lines = set()
    for name in QUOTED_TRANSCRIPTS:
        report_lines.update(line.rstrip(" ") for line in read(
            os.path.join(transcripts, name + ".out")).split("\n"))
    quoted = 0
    blocks = [(readme_path, block) for block in code_blocks(readme)]
    if manual_path:
        blocks += [(manual_path, block) for block in manual_examples(read(manual_path))]
    for path, block in blocks:
        for line in block:
            if line[53:56] == ":  " or line.startswith("  *******") or line.startswith("  WARNING"):
                quoted += 1
                if line not in report_lines:
                    faults.append(f"{path} quotes a report line the program does not write: "
                                  f"{line!r}")

    for fault in faults:
        print(fault)
    print(f"guide: the example run and {quoted} quoted report lines checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
