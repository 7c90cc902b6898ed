// SPDX-License-Identifier: MIT
// From feed-point impedances to the match a builder lives with: VSWR at each
// frequency, and where over the sweep it is good enough.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace varnolt::sim {

struct SweepPoint {
  double mhz = 0.0;
  double r = 0.0;  // ohms
  double x = 0.0;  // ohms
  double vswr = 0.0;
};

// (1 + |G|) / (1 - |G|) with G = (Z - z0) / (Z + z0), Z = r + jx, z0 > 0.
// Exactly 1 for a perfect match; +infinity when |G| >= 1 (r <= 0), since no
// power reaches such a load.
double vswr(double r, double x, double z0);

struct FrequencyRange {
  double from_mhz = 0.0;
  double to_mhz = 0.0;
};

struct SweepSummary {
  // The lowest sweep frequency from which every later point is below 2 (3);
  // empty when the last point is not.
  std::optional<double> stays_below_2_from;
  std::optional<double> stays_below_3_from;
  // Each run of consecutive points below 2 (3), from its first to its last.
  std::vector<FrequencyRange> below_2;
  std::vector<FrequencyRange> below_3;
  // The lower edge is the first point below 3. From there the VSWR first
  // falls, each point no higher than the one before, as the antenna comes
  // into its band; the worst VSWR is the highest point after that fall (a
  // bump inside the band), the lowest frequency winning a tie. When it falls
  // to the end of the sweep, there is no such point: falls_to_the_end is set
  // and the worst is the lower edge itself. With no point below 3, the worst
  // is the highest over the whole sweep.
  std::optional<double> lower_edge;
  bool falls_to_the_end = false;
  double worst_vswr = 0.0;
  double worst_mhz = 0.0;
};

// points in rising frequency, at least one.
SweepSummary summarize(const std::vector<SweepPoint>& points);

// Where the band starts among points (rising), as summarize finds it: the
// index of its lower edge, the first point below 3, and of the first point
// after the fall from there (each point no higher than the one before),
// empty when it falls to the end of the sweep. None when no point is below 3.
struct BandStart {
  std::size_t edge = 0;
  std::optional<std::size_t> past_fall;
};
std::optional<BandStart> band_start(const std::vector<SweepPoint>& points);

}  // namespace varnolt::sim
