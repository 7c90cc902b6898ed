// SPDX-License-Identifier: MIT
// varnolt-sim's design run: one design (and the one of --compare) simulated
// over its sweep with nec2c, its table and summary written as they are
// solved (design_tables), and its plots; or its decks or drawing alone.
#pragma once

#include "cli/sim_options.h"

namespace varnolt::sim {

// Every output that cannot be written is refused before any engine starts;
// with --deck, a design the wire model cannot hold is refused before the
// drawing is written. A drawing written is named on a line of its own
// ("Drawing written to d.svg"), on standard error when standard output
// carries the deck. A reader of standard output that has gone ends what
// goes there, silently, and nothing else. Exit status: 0 done; 1 nec2c
// failed, the run took longer than --timeout, or an output could not be
// written; 2 a design the wire model cannot hold or the drawing cannot
// draw; 3 nec2c is not on the PATH; 128 + the signal's number when stopped
// by one, after writing what was solved.
int run_simulation(const SimOptions& options);

}  // namespace varnolt::sim
