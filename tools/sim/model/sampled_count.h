// SPDX-License-Identifier: MIT
// How much of a sweep the engine solved where the rest was estimated.
#pragma once

#include <cstddef>

namespace varnolt::sim {

// The frequencies solved, of those the sweep has, and the largest likely
// error of an estimate among the rest (as a fraction of the VSWR; 0 with
// none estimated).
struct SampledCount {
  std::size_t solved = 0;
  std::size_t frequencies = 0;
  double largest_error = 0.0;
};

}  // namespace varnolt::sim
