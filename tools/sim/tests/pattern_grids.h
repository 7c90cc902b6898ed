// SPDX-License-Identifier: MIT
// Hand-built patterns for the tests of what reads them.
#pragma once

#include <functional>
#include <vector>

#include "model/pattern_grid.h"
#include "nec/nec_output.h"

namespace varnolt::sim {

// A pattern of pattern_grid's directions with each direction's gain given by elevation.
inline std::vector<PatternPoint> pattern_of(const PatternGrid& grid,
                                            const std::function<double(double)>& gain) {
  std::vector<PatternPoint> points;
  for (int i = 0; i < grid.count; ++i) {
    const double theta = grid.theta_first + i * grid.theta_step;
    points.push_back({theta, grid.phi, gain(90.0 - theta)});
  }
  return points;
}

}  // namespace varnolt::sim
