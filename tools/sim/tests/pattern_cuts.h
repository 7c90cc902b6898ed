// SPDX-License-Identifier: MIT
// Hand-built elevation cuts for the tests of what reads them.
#pragma once

#include <functional>
#include <vector>

#include "model/pattern_cut.h"
#include "nec/nec_output.h"

namespace varnolt::sim {

// A cut of pattern_cut with each direction's gain given by elevation.
inline std::vector<PatternPoint> cut_of(const PatternCut& cut,
                                        const std::function<double(double)>& gain) {
  std::vector<PatternPoint> points;
  for (int i = 0; i < cut.count; ++i) {
    const double theta = cut.theta_first + i * cut.theta_step;
    points.push_back({theta, cut.phi, gain(90.0 - theta)});
  }
  return points;
}

}  // namespace varnolt::sim
