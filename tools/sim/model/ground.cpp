// SPDX-License-Identifier: MIT
#include "model/ground.h"

#include "text/message_figures.h"
#include "text/words.h"

namespace varnolt::sim {
namespace {

// Both constants are plain doubles, so swapping them would still compile: permittivity comes
// first, then conductivity in S/m.
Ground real_ground(const char* name, double permittivity, double conductivity) {
  return {GroundKind::real, name, permittivity, conductivity};
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for callers that keep it.
const std::vector<Ground>& named_grounds() {
  static const std::vector<Ground> grounds{
      {GroundKind::free_space, "free", 1.0, 0.0},
      {GroundKind::perfect, "perfect", 1.0, 0.0},
      real_ground("sea", 80.0, 5.0),
      real_ground("fresh", 80.0, 0.001),
      real_ground("very-good", 20.0, 0.0303),
      real_ground("average", 13.0, 0.005),
      real_ground("poor", 5.0, 0.001),
      real_ground("city", 3.0, 0.001),
  };
  return grounds;
}

// Scans the table in order and returns a copy of the first match, so changing the result leaves
// the table as it was.
std::optional<Ground> ground_named(std::string_view name) {
  for (const Ground& g : named_grounds()) {
    if (same_word(name, g.name)) {
      return g;
    }
  }
  return std::nullopt;
}

std::string ground_text(const Ground& ground) {
  switch (ground.kind) {
    // Free space and perfect ground return here, so their placeholder constants, 1 and 0, never
    // reach the text.
    case GroundKind::free_space:
      return "free space";
    case GroundKind::perfect:
      return "perfect ground";
    case GroundKind::real:
      break;
  }
  const std::string permittivity = figure_text(ground.permittivity, 6);
  const std::string conductivity = figure_text(ground.conductivity, 6);
  // An empty name marks constants the builder gave, so the wording must do without one.
  if (ground.name.empty()) {
    return "a ground of permittivity " + permittivity + " and conductivity " + conductivity +
           " S/m";
  }
  return ground.name + " ground (permittivity " + permittivity + ", conductivity " + conductivity +
         " S/m)";
}

}  // namespace varnolt::sim
