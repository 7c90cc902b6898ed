// SPDX-License-Identifier: MIT
// The refusals of a design run's command line as a whole, once every
// option in it has been read on its own.
#pragma once

#include <string>

#include "cli/option_table.h"

namespace varnolt::sim {

// Fills in the sweep's defaults (0.8 Fmin, 10 Fmin, Fmin / 20) and the low
// angle's (5 degrees over a ground), then refuses what no single option
// shows: a sweep with more than 100000 frequencies or (in a run that
// writes the table, not --deck or --drawing) with frequencies its labels
// cannot tell apart, a ground without a height, --at outside the
// sweep, --compare of the design itself, two outputs to one file or an
// output to the --measured file it reads (one file as same_file tells), and
// options that need a simulation beside --drawing. Empty when line makes a
// run, else why not, in one line. A figure the builder gave is written as
// given (its shortest round-trip decimal); a default, with the digits that
// tell it from the figure it is compared with (0.8 * 146 as 116.8).
std::string design_line_refusal(CommandLine& line);

// The refusals of --cover's site and feed line, as a design run has them: a
// ground without --height or a height without a ground, the mast's options
// without --mast, --choke-at without --choke, --at-radio without
// --feedline, --at-radio with --tolerance (whose builds are judged at the
// antenna's feed); when none, the mast taken and the low angle's default (5
// degrees over a ground) filled in. Empty when line makes a search.
std::string cover_site_refusal(CommandLine& line);

// Why --tolerance cannot go with the rest of options (of either run): with
// --deck or --drawing, which solve nothing, --mast (the builds move the
// cone's wires, not a mast's) or --compare (the builds are one design's);
// empty when it can, or when there is no --tolerance.
std::string tolerance_refusal(const RawOptions& options);

// Why --fit or --trim cannot be as given: --trim without --fit, --fit
// without --measured, with --deck or --drawing (which run nothing), --mast
// (whose wires the builds do not move), --compare or --tolerance; empty
// when it can.
std::string fit_refusal(const RawOptions& options);

}  // namespace varnolt::sim
