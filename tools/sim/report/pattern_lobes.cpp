// SPDX-License-Identifier: MIT
#include "report/pattern_lobes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace varnolt::sim {
namespace {

// nec2c prints -999.99 dB for a direction with no radiation at all.
double gain_of(const PatternPoint& p) {
  // The -infinity loses to every finite gain in a comparison and lets lobe_top tell a silent
  // neighbour by isfinite.
  return p.gain_dbi <= -999.0 ? -std::numeric_limits<double>::infinity() : p.gain_dbi;
}

}  // namespace

Lobe lobe_top(const std::vector<PatternPoint>& points, std::size_t top) {
  assert(points.size() >= 2 && top < points.size());
  Lobe lobe{gain_of(points[top]), 90.0 - points[top].theta};
  if (top > 0 && top + 1 < points.size()) {
    const double before = gain_of(points[top - 1]);
    const double after = gain_of(points[top + 1]);
    // Gains of 5.0, 6.0 and 5.5 dB give a curvature of -1.5 and a shift of 1/6 step towards the
    // third, lifting the top to about 6.02 dBi. Zero curvature would divide by zero, hence the
    // strict test.
    const double curvature = before - 2.0 * lobe.dbi + after;
    if (std::isfinite(before) && std::isfinite(after) && curvature < 0.0) {
      // The vertex of the parabola through the three, in steps from the top.
      const double shift = 0.5 * (before - after) / curvature;
      lobe.dbi -= 0.25 * (before - after) * shift;
      lobe.elevation =
          90.0 - (points[top].theta + shift * (points[top + 1].theta - points[top].theta));
    }
  }
  return lobe;
}

std::optional<Lobe> lowest_lobe(const std::vector<PatternPoint>& points) {
  assert(points.size() >= 2);
  if (std::any_of(points.begin(), points.end(),
                  [](const PatternPoint& p) { return p.theta > 90.0; })) {
    return std::nullopt;
  }
  std::size_t top = points.size() - 1;
  // Climbs from the last direction. After a top of 5.0, a gain of 4.8 is passed over and 4.2 ends
  // the lobe. A silent start cannot end it, as nothing is below -infinity.
  for (std::size_t i = top; i-- > 0;) {
    const double g = gain_of(points[i]);
    if (g > gain_of(points[top])) {
      top = i;
    } else if (g < gain_of(points[top]) - lobe_dip_db) {
      break;
    }
  }
  return lobe_top(points, top);
}

}  // namespace varnolt::sim
