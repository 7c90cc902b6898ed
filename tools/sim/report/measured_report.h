// SPDX-License-Identifier: MIT
// A measured S11 beside the simulated one: the measured VSWR over the
// sweep, where it is good enough beside where the simulation has it, and
// where the two differ most.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/vswr.h"
#include "report/touchstone.h"

namespace varnolt::sim {

struct MeasuredComparison {
  std::size_t total = 0;    // points in the file
  std::size_t outside = 0;  // of them, below or above the sweep
  // The points inside the sweep, rising, with the VSWR on the line of z0
  // (r and x the impedance they stand for, infinite for an open).
  std::vector<SweepPoint> inside;
  // Where the measured VSWR is farthest from the simulated one, the lowest
  // frequency winning a tie; the simulated VSWR there is that of the
  // impedance interpolated linearly (R and X) between the sweep's points
  // either side. Two infinite VSWRs do not differ.
  double largest_difference = 0.0;
  double largest_at_mhz = 0.0;
  double measured_vswr = 0.0;
  double simulated_vswr = 0.0;
};

// measured's points against simulated (the whole sweep, rising, at least
// one point), both on a line of z0 ohms. A point counts as inside when it
// lies between the sweep's ends or within a billionth of them.
MeasuredComparison compare_measured(const MeasuredS11& measured,
                                    const std::vector<SweepPoint>& simulated, double z0);

// "12 of 201 measured points lie outside the sweep (50 to 80 MHz) and are
// not compared" ("1 of 201 measured points lies ..."); empty when none
// does.
std::string outside_text(const MeasuredComparison& comparison, double from_mhz, double to_mhz,
                         int decimals);

// How many of measured's points lie outside the sweep from from_mhz to
// to_mhz, as compare_measured counts them.
std::size_t points_outside(const MeasuredS11& measured, double from_mhz, double to_mhz);

// The measured lines of the summary, for comparison.inside not empty:
//   Measured (m.s1p, 189 points in the sweep):
//     VSWR below 2:1: 104.5 to 980 MHz (simulated: 140 to 1000 MHz)
//     VSWR below 3:1: 98 to 1000 MHz (simulated: 105 to 1000 MHz)
//     Largest difference in VSWR: 0.83 at 412.5 MHz (measured 2.91, simulated 2.08)
// with the ranges as the summary joins them ("nowhere" for none), measured
// frequencies to at most 6 decimals (1 Hz), simulated ones to decimals, and
// VSWR to two decimals ("inf").
std::string comparison_text(const MeasuredComparison& comparison, const SweepSummary& simulated,
                            std::string_view name, int decimals);

}  // namespace varnolt::sim
