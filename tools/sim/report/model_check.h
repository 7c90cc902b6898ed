// SPDX-License-Identifier: MIT
// The checks of a design's model as the builder reads them: NEC's average
// gain test over the run's bands, graded, and the convergence check at twice
// the segment density.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/vswr.h"
#include "report/vswr_table.h"

namespace varnolt::sim {

// How far a model's figures can be believed, by its average gain (AGT, in
// dB; 0 is a model whose radiated power is the power fed in):
//   good: within +-0.2 dB at every frequency tested;
//   usable: within +-0.5 dB, its impedances and gains a few per cent off;
//   untrusted: beyond, its figures not to be believed as they are.
// The grade is taken on the figures as the line prints them, to hundredths
// of a dB (halves away from zero): -0.204 is -0.20, good; -0.205 is -0.21.
enum class ModelGrade { good, usable, untrusted };
ModelGrade grade_average_gain(double lowest_db, double highest_db);

// Whether gains are adjusted by an average gain of average_db, as NEC
// modellers adjust them (the raw gain less it): where it grades good or
// usable. Beyond 0.5 dB the model is untrusted: its power balance is off by
// more than a small correction mends (an engine's average gain of 1e-30,
// -300 dB, would lift a 2 dBi peak to 302 dBi), and its gains are given
// raw.
bool adjusts_gains(double average_db);

struct AverageGainCheck {
  double lowest_db = 0.0;
  double highest_db = 0.0;
  std::size_t bands = 0;     // the bands tested; 1: the sweep's two ends
  bool over_ground = false;  // the run's model stands over a ground
  // The run's model has a choke, which the test leaves out (its loss is
  // real, not the model's error).
  bool without_choke = false;
  ModelGrade grade = ModelGrade::good;
  // The symmetric model's impedance is beyond sector_check_percent off the
  // full model's (model/sector_check), which the run warns of: the grade is
  // usable at best, whatever the average gain.
  bool sectors_off = false;
};

// check with its sectors_off set, and its grade then usable at best.
AverageGainCheck with_sectors_off(AverageGainCheck check);

// The check of the average gains (ratios, finite and above zero, at least
// one) of a model over bands bands.
AverageGainCheck check_average_gains(const std::vector<double>& gains, std::size_t bands,
                                     bool over_ground, bool without_choke = false);

// The model check's line, and for a model that is not good, the warning
// that says what it means:
//   Model check: average gain -0.05 to +0.03 dB over 12 bands: good
//   Model check: average gain -0.51 to -0.47 dB at the sweep's two ends: usable
//   warning: an average gain beyond 0.2 dB: the impedances, and so the VSWR, may be a few per cent
//   off; read the band edges as approximate
// Over a ground: "... over 12 bands, solved in free space (the test needs it): good";
// with a choke: "... over 12 bands, solved without its choke (the test needs the structure
// lossless): good"; with both: "... over 12 bands, solved in free space and without its choke
// (the test needs both): good".
// A range whose ends print alike is one figure ("-0.05 dB"). A check
// usable only by sectors_off has no warning of its own: the run's names the
// sectors.
std::string average_gain_text(const AverageGainCheck& check);

// The convergence check: the largest difference of the VSWR at twice the
// segment density from the model's, relative to the model's, and where;
// points and denser at the same frequencies, at least one. An infinite VSWR
// on both is no difference; on one alone, an infinite one.
struct ConvergenceCheck {
  double largest_percent = 0.0;
  double at_mhz = 0.0;
};
ConvergenceCheck check_convergence(const std::vector<SweepPoint>& points,
                                   const std::vector<SweepPoint>& denser);

// "Convergence check: at twice the segment density the VSWR differs by at
// most 1.2 % (at 146 MHz)", the percentage to one decimal.
std::string convergence_text(const ConvergenceCheck& check, int decimals = 3);

// Beyond this difference (per cent) the model has not converged: its band
// edges are given from both models.
inline constexpr double converged_percent = 5.0;

// The summary's band edges from a model and its twice-density one, for a
// model whose figures are not to be believed as they are: each edge as a
// range of the two, each line saying so:
//   VSWR stays below 3:1 from 102 to 106 MHz to the end of the sweep (the model and at twice the
//   segment density) VSWR below 3:1: 102 to 1000 MHz; at twice the segment density 106 to 1000 MHz
//   Worst VSWR inside the band: 2.31 at 580 MHz; at twice the segment density 2.40 at 585 MHz
// At the radio each line says so after its "VSWR", as summary_text's do.
std::string summary_range_text(const SweepSummary& model, const SweepSummary& denser,
                               int decimals = 3, VswrEnd end = VswrEnd::antenna);

}  // namespace varnolt::sim
