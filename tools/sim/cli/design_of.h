// SPDX-License-Identifier: MIT
// The command line's options turned, once, into what the runs take: the
// design (the antenna as built, the site, the feed line, the sweep and the
// bands), the analyses asked for and the engines' limits.
#pragma once

#include "cli/command_line.h"
#include "design/design.h"

namespace varnolt::sim {

// Of options as parse_command_line made them for a run.
Design design_of(const RawOptions& options);
// The pattern is solved for --pattern and for every output that draws it
// (cli/output_table's rows that need it).
Analyses analyses_of(const RawOptions& options);
RunLimits limits_of(const RawOptions& options);

}  // namespace varnolt::sim
