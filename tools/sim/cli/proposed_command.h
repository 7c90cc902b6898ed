// SPDX-License-Identifier: MIT
// The varnolt-sim command line a run proposes to the builder: the one that
// simulates a design the band search tried, as the builder would type it.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The command line that simulates the outcome's design as the program
// builds it: the tube is the one chosen again without --radius, or the one
// the builder gave, by the option and the value typed ("--tube 6mm",
// "--wire 12awg"); the line's impedance, the clearance rules (as typed,
// quoted for a shell where they hold more than letters, digits and "./+-")
// and the units as options gave them. Each figure is the shortest that
// reads back as the same double; Cmin, in inches, is written with "in"
// under --units metric, where a bare length is refused.
std::string proposed_command(const RawOptions& options, const TrialOutcome& o);

}  // namespace varnolt::sim
