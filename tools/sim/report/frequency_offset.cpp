// SPDX-License-Identifier: MIT
#include "report/frequency_offset.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <complex>

namespace varnolt::sim {
namespace {

// A default Fit is what fit_at returns for a k that does not count. Its infinite cost loses to
// every finite one, so the searches need no separate flag.
struct Fit {
  double cost = HUGE_VAL;  // the mean squared difference; infinite where k does not count
  std::size_t points = 0;
};

std::complex<double> s11(const ReflectionPoint& p) { return {p.re, p.im}; }

// simulated at mhz, which lies inside it.
std::complex<double> interpolated(const std::vector<ReflectionPoint>& simulated, double mhz) {
  // The first point at or above mhz; the binary search needs simulated rising.
  const auto after = std::lower_bound(simulated.begin(), simulated.end(), mhz,
                                      [](const ReflectionPoint& p, double f) { return p.mhz < f; });
  // Also keeps after - 1 below from stepping before the first point.
  if (after == simulated.begin()) {
    return s11(simulated.front());
  }
  if (after == simulated.end()) {
    return s11(simulated.back());
  }
  const ReflectionPoint& a = *(after - 1);
  const ReflectionPoint& b = *after;
  // a lies strictly below mhz and b at or above it, so the divisor is above zero and t is above 0
  // and at most 1.
  const double t = (mhz - a.mhz) / (b.mhz - a.mhz);
  return s11(a) + t * (s11(b) - s11(a));
}

Fit fit_at(const std::vector<ReflectionPoint>& measured,
           const std::vector<ReflectionPoint>& simulated, double k) {
  const double from = simulated.front().mhz;
  const double to = simulated.back().mhz;
  double sum = 0.0;
  std::size_t counted = 0;
  for (const ReflectionPoint& m : measured) {
    const double at = k * m.mhz;
    // With k = 1.25 and a sweep ending at 200 MHz, a point measured at 170 MHz lands at 212.5 and
    // is left out.
    if (at < from || at > to) {
      continue;
    }
    sum += std::norm(s11(m) - interpolated(simulated, at));
    ++counted;
  }
  // Doubling avoids a rounded half: of 11 points, 5 are too few (10 < 11) and 6 are enough.
  if (counted < fewest_offset_points || 2 * counted < measured.size()) {
    return {};
  }
  // The mean, not the sum, so that a k is not favoured merely for leaving more points out.
  return {sum / static_cast<double>(counted), counted};
}

}  // namespace

std::optional<FrequencyOffset> frequency_offset(const std::vector<ReflectionPoint>& measured,
                                                const std::vector<ReflectionPoint>& simulated) {
  if (measured.size() < fewest_offset_points) {
    return std::nullopt;
  }
  const auto across =
      std::count_if(simulated.begin(), simulated.end(), [&](const ReflectionPoint& p) {
        return p.mhz >= measured.front().mhz && p.mhz <= measured.back().mhz;
      });
  // Passing this also means simulated is not empty, which fit_at relies on.
  if (static_cast<std::size_t>(across) < fewest_offset_points) {
    return std::nullopt;
  }
  // 0.45 / 0.0025 is 180 steps, so 181 values of k; rounding guards against a quotient just under
  // 180.
  const auto steps =
      static_cast<int>(std::lround((highest_offset_k - lowest_offset_k) / offset_scan_step));
  double best_k = 1.0;
  Fit best;
  for (int i = 0; i <= steps; ++i) {
    const double k = lowest_offset_k + offset_scan_step * i;
    // The strict comparison keeps the lowest k on a tie.
    if (const Fit f = fit_at(measured, simulated, k); f.cost < best.cost) {
      best = f;
      best_k = k;
    }
  }
  if (std::isinf(best.cost)) {
    return std::nullopt;
  }
  // Golden section between the scan's neighbours of its best; a k that does
  // not count costs infinitely, which keeps the search among those that do.
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  // The clamps keep the refinement inside the searched range when the scan's best is at an end.
  double a = std::max(lowest_offset_k, best_k - offset_scan_step);
  double b = std::min(highest_offset_k, best_k + offset_scan_step);
  double c = b - golden * (b - a);
  double d = a + golden * (b - a);
  Fit fc = fit_at(measured, simulated, c);
  Fit fd = fit_at(measured, simulated, d);
  while (b - a > 1e-7) {
    // Each pass drops the part beyond the worse inner point. The golden ratio puts the surviving
    // inner point where the next pass needs one, so only one new fit is computed. From a bracket
    // of 0.005 it takes about 23 passes.
    if (fc.cost <= fd.cost) {
      b = d;
      d = c;
      fd = fc;
      c = b - golden * (b - a);
      fc = fit_at(measured, simulated, c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + golden * (b - a);
      fd = fit_at(measured, simulated, d);
    }
  }
  const Fit& refined = fc.cost <= fd.cost ? fc : fd;
  // The scan's best stands unless the refinement beats it; a best at the very end of the range is
  // never tried by the inner points.
  if (refined.cost < best.cost) {
    best = refined;
    best_k = fc.cost <= fd.cost ? c : d;
  }
  // Half a step of slack, because refinement can stop just short of an end: k up to 0.80125 or
  // from 1.24875 counts as at the edge.
  const bool at_edge = best_k <= lowest_offset_k + offset_scan_step / 2 ||
                       best_k >= highest_offset_k - offset_scan_step / 2;
  return FrequencyOffset{best_k, std::sqrt(best.cost), best.points, at_edge};
}

}  // namespace varnolt::sim
