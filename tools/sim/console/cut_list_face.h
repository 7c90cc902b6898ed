// SPDX-License-Identifier: MIT
// --cut-list: what to cut, on the console, as the drawing's "What to cut"
// gives it (report/cut_list), for the workshop.
#pragma once

#include <optional>

#include "design/design.h"
#include "report/cut_list.h"

namespace varnolt::sim {

// The cut list of design's own radials (not --compare's), as the drawing
// makes it: none after saying why, when the design cannot be cut.
std::optional<CutList> design_cut_list(const Design& design);

// The places where the metal of list breaks the clearance rules, each a
// warning on standard error ("varnolt-sim: warning: the 16 cone radials at
// the apex ring touch: ..."); the design is drawn and listed all the same.
void warn_of_breaches(const CutList& list);

// list as cut_list_text writes it, in design's units, on standard output
// (as "the cut list"), or on standard error with to_stderr (where the
// decks take standard output): 0, or run_failed after saying why it could
// not be written.
int print_cut_list(const CutList& list, const Design& design, bool to_stderr);

}  // namespace varnolt::sim
