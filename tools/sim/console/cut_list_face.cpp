// SPDX-License-Identifier: MIT
#include "console/cut_list_face.h"

#include <unistd.h>

#include <string>
#include <utility>

#include "console/console_out.h"
#include "design/design_models.h"

namespace varnolt::sim {

std::optional<CutList> design_cut_list(const Design& design) {
  CutListOutcome made =
      cut_list_of(designs_of(design).front(), drawn_tube_diameter(design), design.antenna.given,
                  design.units, design.antenna.clearances, !design.antenna.wire_gauge.empty());
  if (!made.list) {
    say("cannot list the cuts: " + made.refusal);
  }
  return std::move(made.list);
}

void warn_of_breaches(const CutList& list) {
  for (const std::string& breach : list.breaches) {
    say("warning: " + breach);
  }
}

int print_cut_list(const CutList& list, const Design& design, bool to_stderr) {
  StandardOutput out{"the cut list", to_stderr ? STDERR_FILENO : STDOUT_FILENO};
  write_out(out, cut_list_text(list, design.units));
  return output_status(out);
}

}  // namespace varnolt::sim
