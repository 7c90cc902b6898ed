// SPDX-License-Identifier: MIT
// varnolt-sim's design run: one design (and the one of --compare) simulated
// over its sweep with nec2c, its table, summary and plots, or its decks or
// drawing alone.
#pragma once

#include "cli/sim_options.h"

namespace varnolt::sim {

// Exit status: 0 done; 1 nec2c failed, the run took longer than --timeout,
// or an output could not be written; 2 a design the wire model cannot hold
// or the drawing cannot draw; 3 nec2c is not on the PATH; 128 + the
// signal's number when stopped by one.
int run_simulation(const SimOptions& options);

}  // namespace varnolt::sim
