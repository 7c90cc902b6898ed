// SPDX-License-Identifier: MIT
#include "model/pattern_grid.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace varnolt::sim {

PatternGrid pattern_grid(GroundKind ground, double phi) {
  if (ground == GroundKind::free_space) {
    return {0.0, 1.0, 181, phi};
  }
  return {0.0, 0.5, 181, phi};
}

PatternGrid average_gain_grid(int symmetry) {
  assert(symmetry >= 1);
  constexpr double step = 15.0;
  const double span = 180.0 / symmetry;
  PatternGrid slice;
  slice.theta_first = 0.0;
  slice.theta_step = step;
  slice.count = 13;
  slice.phi = 0.0;
  slice.phi_count = static_cast<int>(std::ceil(span / step - 1e-9)) + 1;
  slice.phi_step = span / (slice.phi_count - 1);
  slice.averaged = true;
  return slice;
}

PatternGrid pattern_grid_over(GroundKind ground, double height_wavelengths, double phi) {
  PatternGrid grid = pattern_grid(ground, phi);
  if (ground == GroundKind::free_space || !(height_wavelengths > 0.0)) {
    return grid;
  }
  const double lobes_apart = 180.0 / std::numbers::pi / (2.0 * height_wavelengths);
  for (const double step : {0.5, 0.25, 0.2, 0.1, 0.05}) {
    grid.theta_step = step;
    if (step <= lobes_apart / 10.0) {
      break;
    }
  }
  grid.count = static_cast<int>(std::lround(90.0 / grid.theta_step)) + 1;
  return grid;
}

}  // namespace varnolt::sim
