// SPDX-License-Identifier: MIT
// How far in frequency a measured S11 lies from the simulated one: the one
// scale of frequency that best lays the simulated curve onto the measured
// curve. An antenna built with every length a little long behaves as the
// model does at a frequency that much higher; this says by how much.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "report/touchstone.h"

namespace varnolt::sim {

// The scale k for which the simulated S11 at k f lies nearest the measured
// S11 at f: the measured curve lies where the model's does, divided by k.
//   k > 1: the measured curve lies lower in frequency (by 1 - 1/k), the
//          antenna behaving as if every length were k times its own.
struct FrequencyOffset {
  double k = 1.0;
  // The root mean square of |measured - simulated| over the points that
  // counted at k, and how many did.
  double rms = 0.0;
  std::size_t points = 0;
  // k lies at an end of the range searched: the best found, not a best.
  bool at_search_edge = false;
};

// The range of k searched.
inline constexpr double lowest_offset_k = 0.8;
inline constexpr double highest_offset_k = 1.25;
// Fewer points than this, or a span the simulated curve crosses in fewer,
// say nothing of a shift of a few percent: the straight lines between them
// are off by more than it.
inline constexpr std::size_t fewest_offset_points = 5;

// measured and simulated, each rising in frequency, against one reference.
// The k from lowest_offset_k to highest_offset_k that minimises the mean of
// |measured(f) - simulated(k f)|^2 over the measured points f for which
// k f lies inside the simulated sweep (its ends included), the simulated
// S11 interpolated linearly, real and imaginary parts, between its points.
// A k counts only where at least half of the measured points, and
// fewest_offset_points, land inside the sweep. Found by a scan in steps of
// offset_scan_step, then golden-section refinement around the scan's best,
// to within 1e-7 in k. None when measured has fewer than
// fewest_offset_points points, or the simulated curve fewer from the first
// measured frequency to the last, or no k counts.
inline constexpr double offset_scan_step = 0.0025;
std::optional<FrequencyOffset> frequency_offset(const std::vector<ReflectionPoint>& measured,
                                                const std::vector<ReflectionPoint>& simulated);

}  // namespace varnolt::sim
