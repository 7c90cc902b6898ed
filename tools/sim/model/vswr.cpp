// SPDX-License-Identifier: MIT
#include "model/vswr.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <limits>

namespace varnolt::sim {
namespace {

// Sorts the points of a rising sweep by thresholds and finds where the band starts. vswr handles
// one impedance and stands apart: the rest read the figure already stored in each point. summarize
// takes the runs and the tails first, then leaves the edge and the end of the fall to band_start.
// A point exactly at a limit counts as outside it.
std::vector<FrequencyRange> runs_below(const std::vector<SweepPoint>& points, double limit) {
  std::vector<FrequencyRange> runs;
  bool inside = false;
  for (const SweepPoint& p : points) {
    if (p.vswr < limit) {
      if (!inside) {
        runs.push_back({p.mhz, p.mhz});
      }
      runs.back().to_mhz = p.mhz;
      inside = true;
    } else {
      inside = false;
    }
  }
  return runs;
}

std::optional<double> stays_below_from(const std::vector<SweepPoint>& points, double limit) {
  std::optional<double> from;
  // Walks back from the end and stops at the first point not below limit: 2.5, 1.8, 1.6 against 2
  // gives the frequency of the 1.8.
  for (auto p = points.rbegin(); p != points.rend() && p->vswr < limit; ++p) {
    from = p->mhz;
  }
  return from;
}

// The highest VSWR in [first, last), not empty; the lowest frequency wins a
// tie.
void set_worst(SweepSummary& s, std::vector<SweepPoint>::const_iterator first,
               std::vector<SweepPoint>::const_iterator last) {
  s.worst_vswr = first->vswr;
  s.worst_mhz = first->mhz;
  for (auto p = first; p != last; ++p) {
    if (p->vswr > s.worst_vswr) {
      s.worst_vswr = p->vswr;
      s.worst_mhz = p->mhz;
    }
  }
}

}  // namespace

double vswr(double r, double x, double z0) {
  const std::complex<double> z(r, x);
  const double g = std::abs((z - z0) / (z + z0));
  // Written negated so that a NaN also ends as infinity. 150 ohms on 50 has g = 0.5, so 1.5 / 0.5
  // = 3.
  if (!(g < 1.0)) {
    return std::numeric_limits<double>::infinity();
  }
  return (1.0 + g) / (1.0 - g);
}

SweepSummary summarize(const std::vector<SweepPoint>& points) {
  SweepSummary s;
  s.stays_below_2_from = stays_below_from(points, 2.0);
  s.stays_below_3_from = stays_below_from(points, 3.0);
  s.below_2 = runs_below(points, 2.0);
  s.below_3 = runs_below(points, 3.0);
  if (s.below_3.empty()) {
    set_worst(s, points.begin(), points.end());
    return s;
  }
  // below_3 is not empty here, and band_start tests against the same 3.0, so the optional holds a
  // value.
  const BandStart start = *band_start(points);
  const auto edge = points.begin() + static_cast<std::ptrdiff_t>(start.edge);
  s.lower_edge = edge->mhz;
  s.falls_to_the_end = !start.past_fall;
  if (s.falls_to_the_end) {
    set_worst(s, edge, std::next(edge));
  } else {
    set_worst(s, points.begin() + static_cast<std::ptrdiff_t>(*start.past_fall), points.end());
  }
  return s;
}

std::optional<BandStart> band_start(const std::vector<SweepPoint>& points) {
  std::size_t k = 0;
  while (k < points.size() && !(points[k].vswr < 3.0)) {
    ++k;
  }
  if (k == points.size()) {
    return std::nullopt;
  }
  BandStart start{k, std::nullopt};
  // Equal neighbours still count as falling: 2.9, 2.0, 2.0, 2.4 from the edge puts past_fall on
  // the 2.4.
  while (k + 1 < points.size() && !(points[k + 1].vswr > points[k].vswr)) {
    ++k;
  }
  if (k + 1 < points.size()) {
    start.past_fall = k + 1;
  }
  return start;
}

}  // namespace varnolt::sim
