// SPDX-License-Identifier: MIT
// The console's face of a design run: the command line's design planned,
// solved and written, its table and summaries on standard output as they
// are solved (console_sink), the tolerance's report after them, then its
// files (cli/output_table); or its decks or drawing alone.
#pragma once

#include "cli/command_line.h"

namespace varnolt::sim {

// Every output that cannot be written is refused before any engine starts;
// with --deck, a design the wire model cannot hold is refused before the
// drawing is written. A drawing written is named on a line of its own
// ("Drawing written to d.svg"), on standard error when standard output
// carries the deck. A reader of standard output that has gone ends what
// goes there, silently, and nothing else. Exit status: 0 done; 1 nec2c
// failed, the run took longer than --timeout, or an output (standard
// output, the report's lines on standard error with --csv, a file) could
// not be written; 2 a design the wire model cannot hold, a measured file
// that cannot be used, or a drawing that cannot be drawn; 3 nec2c is not on
// the PATH; 128 + the signal's number when stopped by one, after writing
// what was solved.
int run_design_face(const RawOptions& options);

}  // namespace varnolt::sim
