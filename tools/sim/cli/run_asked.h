// SPDX-License-Identifier: MIT
// Whether a command line asks for what only a simulation gives, beside
// what a face can give without one (--cut-list).
#pragma once

#include "cli/raw_options.h"

namespace varnolt::sim {

// Whether options ask for a result of a design run: an output file of the
// run (output_table), the table as CSV, the pattern, a measured S11 to
// compare, the convergence check or the tolerance's builds.
bool run_asked(const RawOptions& options);

}  // namespace varnolt::sim
