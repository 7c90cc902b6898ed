// SPDX-License-Identifier: MIT
#include "model/apex_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnolt::sim {
namespace {

// S follows Cmin as the calculator's 0.3 Cmin.
constexpr double s_per_cmin = 0.3;
// The steps above the smallest ring: enough to pass a rule the smallest
// just misses once the tube is chosen again, few enough to keep a trial's
// model building cheap.
constexpr double steps_above[] = {1.0, 1.05, 1.1, 1.2, 1.3};

// Up to the next hundredth of an inch, a figure a builder measures; a
// billionth below one is taken as it.
double hundredths_up(double inches) { return std::ceil(inches * 100.0 - 1e-7) / 100.0; }

}  // namespace

std::vector<double> apex_ring_trials(const DesignResult& calculated, int cone_radials,
                                     double tube_diameter, const ClearanceRules& rules,
                                     bool s_given) {
  double smallest = 0.0;
  if (cone_radials > 1) {
    smallest = (tube_diameter + rules.min_clearance) /
               std::sin(std::numbers::pi / static_cast<double>(cone_radials));
  }
  if (!s_given) {
    smallest = std::max(smallest, (tube_diameter + rules.min_gap) / s_per_cmin);
  }
  std::vector<double> rings;
  if (!(smallest > calculated.cmin)) {
    return rings;
  }
  for (const double step : steps_above) {
    const double ring = hundredths_up(smallest * step);
    if (rings.empty() || ring > rings.back()) {
      rings.push_back(ring);
    }
  }
  return rings;
}

}  // namespace varnolt::sim
