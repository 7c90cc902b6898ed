// SPDX-License-Identifier: MIT
// The frequencies of a run and how their labels are written.
#pragma once

#include <vector>

namespace varnolt::sim {

struct Sweep {
  double from = 0.0;  // MHz
  double step = 0.0;  // MHz
  // from, from + step, ... up to to, each computed as from + k * step (not by
  // adding steps); when the last lands within a millionth of a step of to,
  // it is to itself.
  std::vector<double> frequencies;
  // Decimals that a frequency's label carries: the fewest from 3 to 9 that
  // write from and step exactly (0.0005 MHz steps need 4); for a step that
  // no such count writes exactly (1/3 MHz), enough to tell neighbours apart.
  int label_decimals = 3;
};

// from > 0, step > 0, to >= from, (to - from) / step below 100000: as the
// options allow.
Sweep make_sweep(double from, double to, double step);

}  // namespace varnolt::sim
