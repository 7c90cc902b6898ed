# SPDX-License-Identifier: MIT
"""The program as a person sees it in a terminal, under tmux.

For each case, the program starts in a detached tmux session of known size;
each answer is typed with send-keys once its prompt is on screen, and the
screen is read back with capture-pane. Each case's answers and the program's
output come from a transcript; the screen must show that output with every
answer typed at its prompt, and:
  - the first character of each answer stands in column 60, right after the
    prompt's colon (column 57) and two spaces;
  - the report follows the last answer after one empty line;
  - the colon of every result line of the report stands in column 54.

Every wait polls the screen with a bound on the total; no time is asserted.
The tmux server is a private one, on a socket in a temporary folder.

usage: tmux_session_test.py PROGRAM TRANSCRIPTS_DIR
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

CASES = [
    ("calculated_apex", "the guide's example: 100 and three blank answers"),
    ("given_apex", "an answer typed at every prompt, and a Cmin of the builder's own"),
    ("ratio_warning", "the three warning lines of a Cmin too large"),
    ("reasked_minimum_frequency", "each refused answer brings the first prompt back on a new line"),
    ("answers_with_units_and_spaces", "the units typed after each number stay on screen"),
]
WIDTH, HEIGHT = 100, 50
ANSWER_COLUMN = 60  # 1-based
PROMPT_COLON_COLUMN = 57
REPORT_COLON_COLUMN = 54
WAIT_SECONDS = 30


class Failure(Exception):
    pass


class Terminal:
    def __init__(self, folder):
        self.socket = os.path.join(folder, "tmux.sock")
        self.status_file = os.path.join(folder, "status")
        # Run from inside a developer's own tmux, a TMUX variable would make
        # tmux refuse to start a session of its own.
        self.environment = {k: v for k, v in os.environ.items() if k != "TMUX"}

    def tmux(self, *args):
        done = subprocess.run(["tmux", "-S", self.socket, "-f", os.devnull, *args],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=WAIT_SECONDS, env=self.environment)
        if done.returncode != 0:
            raise Failure(f"tmux {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def start(self, program):
        # A shell runs the program and then holds the terminal open, writing
        # the program's exit status to a file. Were the program the pane's
        # only process, tmux could close the terminal when it ends, before the
        # kernel has handed tmux the last of its output, and the end of the
        # report would never reach the screen.
        command = 'sh -c \'"$0"; echo $? >"$1"; exec sleep 600\' ' + \
            shlex.quote(program) + " " + shlex.quote(self.status_file)
        self.tmux("new-session", "-d", "-s", "varnolt", "-x", str(WIDTH), "-y", str(HEIGHT),
                  command)
        size = self.value("#{window_width}x#{window_height}")
        if size != f"{WIDTH}x{HEIGHT}":
            raise Failure(f"the window is {size}, not {WIDTH}x{HEIGHT}")

    def value(self, name):
        return self.tmux("display-message", "-p", "-t", "varnolt", name).strip()

    def screen(self):
        rows = self.tmux("capture-pane", "-p", "-S", "-", "-t", "varnolt").split("\n")
        while rows and rows[-1] == "":
            rows.pop()
        return rows

    def cursor(self):
        x, y = self.value("#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def wait_until(self, ready, what):
        """The screen once ready(screen) holds. After the wait, a Failure
        that names what was awaited, or with what None, the screen as is."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            rows = self.screen()
            if ready(rows):
                return rows
            if time.monotonic() > deadline:
                if what is None:
                    return rows
                raise Failure(f"waited {WAIT_SECONDS} s for {what}; the screen shows:\n"
                              + "\n".join(rows))
            time.sleep(0.05)

    def exit_status(self):
        """The program's exit status once it has ended, else None."""
        try:
            with open(self.status_file, encoding="ascii") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        return text.strip() if text.endswith("\n") else None

    def type_line(self, answer):
        if answer:
            self.tmux("send-keys", "-t", "varnolt", "-l", "--", answer)
        self.tmux("send-keys", "-t", "varnolt", "Enter")

    def stop(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=WAIT_SECONDS, env=self.environment)


def expected_screen(output, answers):
    """The program's output with each answer echoed at its prompt, and where
    (row, 0-based column) each answer is typed."""
    text, places, rest = "", [], output
    for answer in answers:
        end = rest.index(":  ") + 3  # every prompt ends with a colon and two spaces
        text += rest[:end]
        row = text.count("\n")
        places.append((row, len(text) - (text.rfind("\n") + 1)))
        text += answer + "\n"
        rest = rest[end:]
    text += rest
    rows = [row.rstrip(" ") for row in text.split("\n")]
    while rows and rows[-1] == "":
        rows.pop()
    return rows, places


def check_case(program, transcripts, name):
    with open(os.path.join(transcripts, name + ".in"), encoding="latin-1", newline="") as f:
        answers = f.read().split("\n")[:-1]
    with open(os.path.join(transcripts, name + ".out"), encoding="latin-1", newline="") as f:
        output = f.read()
    want, places = expected_screen(output, answers)

    with tempfile.TemporaryDirectory(prefix="varnolt-tmux-") as folder:
        terminal = Terminal(folder)
        try:
            terminal.start(program)
            for answer, (row, column) in zip(answers, places):
                prompt = want[row][:column].rstrip(" ")
                if column != ANSWER_COLUMN - 1 or prompt[-1:] != ":" or \
                        len(prompt) != PROMPT_COLON_COLUMN:
                    raise Failure(f"the prompt {prompt!r} leaves the answer in column "
                                  f"{column + 1}, not {ANSWER_COLUMN}")
                terminal.wait_until(
                    lambda rows: len(rows) == row + 1 and rows[row] == prompt and
                    terminal.cursor() == (column, row),
                    f"the prompt {prompt!r} in row {row + 1} with the cursor in column "
                    f"{column + 1}")
                terminal.type_line(answer)
            terminal.wait_until(lambda rows: terminal.exit_status() is not None,
                                "the program to end after the report")
            status = terminal.exit_status()
            # The last of the output can reach the screen a moment after the
            # program has ended; a screen still short after the wait is
            # judged below.
            rows = terminal.wait_until(lambda rows: len(rows) >= len(want), None)
        finally:
            terminal.stop()

    faults = []
    if status != "0":
        faults.append(f"the program ended with exit status {status}, not 0")
    for answer, (row, column) in zip(answers, places):
        shown = rows[row] if row < len(rows) else ""
        if shown[PROMPT_COLON_COLUMN - 1:PROMPT_COLON_COLUMN] != ":" or \
                (answer and shown[PROMPT_COLON_COLUMN:ANSWER_COLUMN - 1 + len(answer)] !=
                 "  " + answer):
            faults.append(f"row {row + 1}: {answer!r} does not stand in column "
                          f"{ANSWER_COLUMN} after the colon and two spaces: {shown!r}")
    last_answer_row = places[-1][0]
    report = rows[last_answer_row + 2:]
    if rows[last_answer_row + 1:last_answer_row + 2] != [""] or not report or \
            not report[0].startswith("Lv ("):
        faults.append("the report does not follow the last answer after one empty line")
    for number, line in enumerate(report, start=last_answer_row + 3):
        if line == "":
            faults.append(f"row {number}: an empty line inside the report")
        elif not line.startswith("  ") and \
                line[REPORT_COLON_COLUMN - 1:REPORT_COLON_COLUMN + 2] != ":  ":
            faults.append(f"row {number}: the colon is not in column {REPORT_COLON_COLUMN}: "
                          f"{line!r}")
    if rows != want:
        faults.append("the screen differs from the transcript with the answers typed in:\n"
                      "--- expected ---\n" + "\n".join(want) +
                      "\n--- screen ---\n" + "\n".join(rows))
    return faults


def main(program, transcripts):
    if shutil.which("tmux") is None:
        if "CI" in os.environ:
            print("tmux is not installed, and CI must run this test")
            return 1
        print("SKIPPED: tmux is not installed")
        return 0
    failed = 0
    for name, why in CASES:
        try:
            faults = check_case(program, transcripts, name)
        except Failure as failure:
            faults = [str(failure)]
        status = "passed" if not faults else "FAILED"
        print(f"{status}: {name} ({why})")
        for fault in faults:
            print("  " + fault.replace("\n", "\n  "))
        failed += bool(faults)
    print(f"terminal: {len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
