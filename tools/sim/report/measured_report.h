// SPDX-License-Identifier: MIT
// A measured S11 beside the simulated one: the measured VSWR over the
// span both cover, where it is good enough beside where the simulation has
// it there, where the two differ most, each band's worst, and how far in
// frequency the measured curve lies from the model's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cover_band.h"
#include "model/vswr.h"
#include "report/frequency_offset.h"
#include "report/touchstone.h"

namespace varnolt::sim {

struct MeasuredComparison {
  std::size_t total = 0;    // points in the file
  std::size_t outside = 0;  // of them, below or above the sweep
  // The points inside the sweep, rising, with the VSWR on the line of z0
  // (r and x the impedance they stand for, infinite for an open).
  std::vector<SweepPoint> inside;
  // The span both cover, from the first to the last of inside: every figure
  // of the comparison, measured or simulated, is taken over it, and what
  // else compares the two (--fit) takes it from here. The sweep's own ends
  // beside it.
  double from_mhz = 0.0;
  double to_mhz = 0.0;
  double sweep_from_mhz = 0.0;
  double sweep_to_mhz = 0.0;
  // Where the measured VSWR is farthest from the simulated one, the lowest
  // frequency winning a tie; the simulated VSWR there is that of the
  // impedance interpolated linearly (R and X) between the sweep's points
  // either side. Two infinite VSWRs do not differ. An analyser's first and
  // last points are its least trustworthy, and on a band's steep edge they
  // differ most from a curve a little off in frequency: with three points
  // or more inside, an end of the span is taken only when its difference is
  // more than end_point_margin times the largest of the points between
  // (an infinite one beside finite ones always is).
  double largest_difference = 0.0;
  double largest_at_mhz = 0.0;
  double measured_vswr = 0.0;
  double simulated_vswr = 0.0;
  // The scale that lays the simulated S11 (the sweep's, interpolated) best
  // onto inside's, both against z0 (frequency_offset); none where it finds
  // none.
  std::optional<FrequencyOffset> offset;
};

inline constexpr double end_point_margin = 1.1;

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
//     Frequency offset: the measured curve lies 2.9 % lower in frequency than
//     the model's: the antenna behaves as if every length were 3.0 % longer
// with the ranges as the summary joins them ("nowhere" for none), measured
// frequencies to at most 6 decimals (1 Hz), simulated ones to decimals, and
// VSWR to two decimals ("inf"). Where the span both cover is narrower than
// the sweep, the simulated ranges are cut to it and say so: "(simulated,
// over the measured 130 to 480 MHz: 144.54 to 480 MHz)". The offset's
// figures are percent to one decimal, the frequency's 100 (1 - 1/k), the
// lengths' 100 (k - 1); "higher" and "shorter" for k below 1; for both
// under 0.05 %: "Frequency offset: none; the measured curve lies where the
// model's does"; at an end of the range searched, "... lies at least 20.0 %
// higher in frequency than the model's ... at least 20.0 % shorter, if it
// is the same antenna at all"; no line without an offset.
std::string comparison_text(const MeasuredComparison& comparison, const SweepSummary& simulated,
                            std::string_view name, int decimals);

// A line for each band after comparison_text's, its worst measured VSWR
// beside the simulated one's over the part of the band the span covers,
// simulated being the points compared (rising):
//   Band 144 to 146 MHz: worst VSWR measured 3.42 at 144 MHz, simulated 2.94 at 144 MHz
//   Band 430 to 440 MHz: not measured (the file covers 130 to 400 MHz)
// a band the span covers in part saying "(measured from 144 to 145 MHz
// only)" after the figures, and one without a measured point inside it
// "no measured point inside it". Empty without bands.
std::string measured_bands_text(const MeasuredComparison& comparison,
                                const std::vector<SweepPoint>& simulated,
                                const std::vector<CoverBand>& bands, int decimals);

}  // namespace varnolt::sim
