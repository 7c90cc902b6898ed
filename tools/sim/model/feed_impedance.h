// SPDX-License-Identifier: MIT
// The impedance at the antenna's feed at one frequency, as the engine solved
// it: the word every layer shares, from the engine that reads it to the
// reports that print it.
#pragma once

#include <optional>

namespace varnolt::sim {

struct FeedImpedance {
  // Ohms, as nec2c prints them (five significant digits), or, for the
  // symmetric model's sources in parallel, from their sum of admittances.
  double r = 0.0;
  double x = 0.0;
  // With a mast (model/mast): the magnitude of the coax's common-mode
  // current below the cone over the feed's, as nec2c printed them for the
  // deck's one source of 1 V; absent without a mast, or where the output
  // had no current for that segment.
  std::optional<double> coax_current;
};

}  // namespace varnolt::sim
