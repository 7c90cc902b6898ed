// SPDX-License-Identifier: MIT
#include "cli/run_asked.h"

#include <algorithm>

#include "cli/output_table.h"

namespace varnolt::sim {

bool run_asked(const RawOptions& o) {
  const auto outputs = output_table();
  return std::any_of(outputs.begin(), outputs.end(),
                     [&o](const OutputRow& row) { return !(o.*row.file).empty(); }) ||
         o.csv || o.pattern || !o.measured.empty() || o.check || o.tolerance.has_value();
}

}  // namespace varnolt::sim
