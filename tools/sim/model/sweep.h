// SPDX-License-Identifier: MIT
// The frequencies of a run and how their labels are written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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
  // no such count writes exactly (1/3 MHz), enough to tell neighbours apart
  // and to write from as more than 0, 9 at most.
  int label_decimals = 3;
};

// from > 0, step > 0, to >= from, (to - from) / step below 100000: as the
// options allow.
Sweep make_sweep(double from, double to, double step);

// sweep with the frequencies of extra that it does not hold (to a
// billionth of each) among its own, in order, and label_decimals enough to
// write each of them exactly where 9 decimals can: a pattern asked for at
// 146 MHz is solved at 146 MHz, whatever the grid.
Sweep with_frequencies(Sweep sweep, const std::vector<double>& extra);

// The step of a grid over span MHz (0 or more) in equal steps no longer
// than longest (above 0): the fewest such steps, or, where up to twice as
// many make a step of at most four significant digits whose steps end
// within a millionth of one on span (5.92 MHz rather than 6.727...), the
// fewest of those; longest itself for a span of 0.
double equal_step(double span, double longest);

// The steps of a band's full grid for a design of Fmin over LOW to HIGH:
// equal_step's no longer than Fmin / 20 (the design's default step), a
// tenth of the band and 1 MHz, so that a narrow band is met at a dozen
// points, not two, and a wide one more finely than its design's sharpest
// bumps. A single frequency (LOW = HIGH) gets the shorter of Fmin / 20 and
// 1 MHz.
double full_grid_step(double low_mhz, double high_mhz, double fmin);

// The band's full grid: LOW to HIGH in full_grid_step's steps, both ends
// included.
Sweep band_grid(double low_mhz, double high_mhz, double fmin);

// Frequencies that one NEC2 FR card solves: count of them from first_mhz in
// steps of step_mhz (0 for a single frequency).
struct FrequencyRun {
  double first_mhz = 0.0;
  double step_mhz = 0.0;
  std::size_t count = 0;
};

// The sweep's frequencies first to first + count - 1 as FR cards solve
// them: neighbours on the grid (from + k * step) in one run, each frequency
// off it in a run of its own.
std::vector<FrequencyRun> frequency_runs(const Sweep& sweep, std::size_t first, std::size_t count);

// The label of the sweep's frequency k as the table writes it, to the
// sweep's label_decimals: "0.000000001".
std::string sweep_label(const Sweep& sweep, std::size_t k);

// The first frequency of sweep that its label does not tell apart: the
// first of all when its label reads as zero (none after it can, the
// frequencies rising from above zero), else the first whose label is the
// one before it's, whether the labels carry too few decimals or the doubles
// too few digits (1e12 MHz in steps of 1e-6); none when each has a label of
// its own.
std::optional<std::size_t> first_unlabelled(const Sweep& sweep);

}  // namespace varnolt::sim
