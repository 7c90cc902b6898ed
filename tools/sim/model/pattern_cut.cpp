// SPDX-License-Identifier: MIT
#include "model/pattern_cut.h"

namespace varnolt::sim {

PatternCut pattern_cut(GroundKind ground, double phi) {
  if (ground == GroundKind::free_space) {
    return {0.0, 1.0, 181, phi};
  }
  return {0.0, 0.5, 181, phi};
}

}  // namespace varnolt::sim
