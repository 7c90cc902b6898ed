// SPDX-License-Identifier: MIT
#include "model/build_trim.h"

#include <algorithm>
#include <cmath>

namespace varnolt::sim {

TrimTarget trim_target(const std::vector<CoverBand>& bands, double fmin, double sweep_top) {
  TrimTarget target;
  if (bands.empty()) {
    target.low_mhz = fmin;
    target.bands = {{fmin, std::max(fmin, sweep_top), 3.0}};
    return target;
  }
  target.bands = bands;
  const auto lowest = std::min_element(
      bands.begin(), bands.end(),
      [](const CoverBand& a, const CoverBand& b) { return a.low_mhz < b.low_mhz; });
  target.low_mhz = lowest->low_mhz;
  target.max_vswr = lowest->max_vswr;
  return target;
}

std::optional<double> falls_below(const std::vector<SweepPoint>& points, double limit) {
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!(points[k].vswr < limit)) {
      continue;
    }
    if (k == 0) {
      return points[0].mhz;
    }
    const SweepPoint& a = points[k - 1];
    const SweepPoint& b = points[k];
    if (!std::isfinite(a.vswr)) {
      return b.mhz;
    }
    return a.mhz + (a.vswr - limit) / (a.vswr - b.vswr) * (b.mhz - a.mhz);
  }
  return std::nullopt;
}

std::optional<double> worst_between(const std::vector<SweepPoint>& points, double low_mhz,
                                    double high_mhz) {
  std::optional<double> worst;
  for (const SweepPoint& p : points) {
    if (p.mhz >= low_mhz * (1.0 - 1e-9) && p.mhz <= high_mhz * (1.0 + 1e-9)) {
      worst = std::max(worst.value_or(p.vswr), p.vswr);
    }
  }
  return worst;
}

std::optional<double> secant_change(double ta, double edge_a, double tb, double edge_b,
                                    double target) {
  if (edge_a == edge_b) {
    return std::nullopt;
  }
  return ta + (target - edge_a) * (tb - ta) / (edge_b - edge_a);
}

}  // namespace varnolt::sim
