// SPDX-License-Identifier: MIT
// The radiation pattern in the terms of a builder who wants a low angle all
// round: of each frequency's slice of elevation (model/pattern_grid), its peak
// gain, where it points and the gain near the horizon, and how far up the
// sweep the low angle holds.
//
// Elevation is degrees above the horizon, 90 - theta, with its sign: the
// cone points down, so in free space the peak may lie below the horizon.
// The antenna is round to within a few tenths of a dB (its radials are
// evenly spaced), so one slice at one azimuth, along the first radial of each
// set, stands for all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/pattern_grid.h"
#include "nec/nec_output.h"
#include "report/pattern_lobes.h"

namespace varnolt::sim {

// One frequency's pattern, summed up.
struct PatternSummary {
  double peak_dbi = 0.0;
  // Of the peak: the grid's highest gain, moved to the vertex of the
  // parabola through it and its neighbours (in dB) when it has both (a
  // neighbour as high puts it half way); of two as high, the one nearest
  // the horizon wins.
  double peak_elevation = 0.0;
  // At low_angle: between two directions of the grid, interpolated in power.
  // -infinity where nec2c found no radiation at all (it prints -999.99), as
  // over a real ground at the horizon.
  double low_angle_dbi = 0.0;
  // Over a ground, the lowest lobe (lowest_lobe); none in free space.
  std::optional<Lobe> low_lobe{};
};

// points: a pattern of pattern_grid's directions (at least two), gains as nec2c
// prints them; low_angle inside the grid's elevations.
PatternSummary summarize_pattern(const std::vector<PatternPoint>& points, double low_angle);

// The table's columns for the pattern, each right-aligned: a heading ("
// Peak dBi  Peak at deg   Horizon dBi", "At 5 deg dBi" for a low angle
// above 0), and a row: peak gain (2 decimals), its elevation (1 decimal),
// gain at the low angle (2 decimals, "-inf").
std::string pattern_heading(double low_angle);
std::string pattern_row(const PatternSummary& pattern);

// The lowest lobe's columns, right-aligned, after the pattern's: a heading
// ("  Low lobe dBi  Lobe at deg") and a row, its gain (2 decimals, "-inf")
// and elevation (1 decimal); for the CSV, after a comma each:
// ",low_lobe_dbi,low_lobe_elevation_deg" and a row. All four empty for a
// pattern without one (free space's).
std::string low_lobe_heading(const PatternSummary& pattern);
std::string low_lobe_row(const PatternSummary& pattern);
std::string low_lobe_csv_heading(const PatternSummary& pattern);
std::string low_lobe_csv_row(const PatternSummary& pattern);

// The CSV columns, each after a comma: heading
// ",peak_dbi,peak_elevation_deg,low_angle_deg,low_angle_dbi", and a row.
std::string pattern_csv_heading();
std::string pattern_csv_row(const PatternSummary& pattern, double low_angle);

// The gains of a cut as NEC modellers adjust them for the model's average
// gain (agt_db, dB, from the model check): the raw gains (the lowest
// lobe's too) less it, where
// agt_db adjusts gains at all (report/model_check's adjusts_gains: within
// 0.5 dB), else the raw gains as they are; the elevation as it is.
PatternSummary adjusted_pattern(const PatternSummary& raw, double agt_db);

// The summary's line on how its gains and the table's are given, with its
// line break, for a model check solved or not (solved), and the average
// gain (dB) that each frequency's gains were adjusted by (none where its
// band's was not solved), as adjusted_pattern takes them:
//   Gains less the model check's average gain, as NEC modellers adjust them (in its band), the raw
//   gains beside them
// where every one adjusts them; where none does:
//   Gains raw: the model check's average gain is beyond 0.5 dB, untrusted, too far off for
//   adjusting them by it to mean anything
// where some do not, the first line and "; raw where it is beyond 0.5 dB,
// untrusted"; and without the check, "Gains raw: the model check's average
// gain was not solved".
std::string gains_basis_text(bool solved, const std::vector<std::optional<double>>& average_db);

// The raw gains beside the adjusted ones, right-aligned after the pattern's
// columns: a heading ("      Raw peak     Raw horizon", "Raw at 5 deg" for a
// low angle above 0) and a row (2 decimals); for the CSV, after a comma
// each: ",raw_peak_dbi,raw_low_angle_dbi" and a row.
std::string raw_gains_heading(double low_angle);
std::string raw_gains_row(const PatternSummary& raw);
std::string raw_gains_csv_heading();
std::string raw_gains_csv_row(const PatternSummary& raw);

struct PatternAt {
  double mhz = 0.0;
  PatternSummary pattern;
};

// The summary of a whole sweep (points in rising frequency, at least one),
// frequencies with at most decimals decimals:
//   Peak within 15 degrees of the horizon: 80 to 135 MHz
//   Gain at the horizon above -3 dBi: 80 to 480 MHz
//   From Fmin, the peak stays within 15 degrees of the horizon up to 135 MHz (1.35 Fmin)
//   From Fmin, the gain at the horizon stays above -3 dBi up to 480 MHz (4.8 Fmin)
//   The report gives a low radiation angle up to four times Fmin (400 MHz)
// "the horizon" reads "5 degrees" for a low angle of 5. The ranges read as
// the VSWR summary's ("nowhere", runs joined by ", "). "From Fmin" starts at
// the first frequency of the sweep at or above Fmin (named when it is not
// Fmin itself: "From 140 MHz (1.4 Fmin)"); a condition that holds there to
// the sweep's last frequency reads "up to the end of the sweep, 1000 MHz
// (10 Fmin)", one that fails there "At Fmin, the peak is not within 15
// degrees of the horizon". With no frequency at or above Fmin the two
// "From" lines are left out. Over a ground (every point with a lowest lobe)
// two lines on it follow them, its span over the sweep (one figure where
// it has one) and where it stands at that first frequency, named the same
// way, and against the peak ("the peak" where it is the peak, its gain and
// elevation the same; "as high as the peak" where another lobe's figures
// are within 0.005 dB of it or above):
//   Lowest lobe over the sweep: 0.9 to 2.8 degrees, 3.41 to 6.75 dBi
//   At Fmin, the lowest lobe is 4.10 dBi at 3.5 degrees, 1.90 dB below the peak (6.00 dBi at
//   25.0 degrees)
// (the second on one line).
std::string pattern_summary_text(const std::vector<PatternAt>& points, double fmin,
                                 double low_angle, int decimals = 3);

// How far the peak may lie from the horizon, and the least gain at the low
// angle, for the angle to count as low.
inline constexpr double low_peak_degrees = 15.0;
inline constexpr double least_low_angle_dbi = -3.0;

}  // namespace varnolt::sim
