// SPDX-License-Identifier: MIT
#include "model/sweep.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace varnolt::sim {
namespace {

// Whether v is a whole number of 10^-decimals, up to the rounding of the
// double that holds it.
bool written_exactly(double v, int decimals) {
  const double scaled = v * std::pow(10.0, decimals);
  return std::abs(scaled - std::round(scaled)) <= 1e-14 * std::max(1.0, std::abs(scaled));
}

int decimals_for(double from, double step) {
  for (int decimals = 3; decimals <= 9; ++decimals) {
    if (written_exactly(from, decimals) && written_exactly(step, decimals)) {
      return decimals;
    }
  }
  // Labels a tenth of a step apart at least, so neighbours never share one.
  const int apart = static_cast<int>(std::ceil(-std::log10(step))) + 1;
  return std::clamp(apart, 3, 9);
}

}  // namespace

Sweep make_sweep(double from, double to, double step) {
  Sweep sweep;
  sweep.from = from;
  sweep.step = step;
  const double span = (to - from) / step;
  const auto last = static_cast<std::size_t>(std::floor(span + 1e-6));
  sweep.frequencies.reserve(last + 1);
  for (std::size_t k = 0; k <= last; ++k) {
    sweep.frequencies.push_back(from + static_cast<double>(k) * step);
  }
  if (std::abs(sweep.frequencies.back() - to) <= 1e-6 * step) {
    sweep.frequencies.back() = to;  // so that the table ends on the figure asked for
  }
  sweep.label_decimals = decimals_for(from, step);
  return sweep;
}

}  // namespace varnolt::sim
