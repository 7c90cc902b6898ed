// SPDX-License-Identifier: MIT
// The design rules of a disc-cone antenna: from the lowest frequency it must
// cover, every dimension a builder cuts and assembles, in inches, and the
// cutoff and upper frequencies, in MHz.
//
// compute_design is pure: no input, output or state. Every product and
// quotient is rounded to the nearest double, ties to even, before it is used
// again, and each constant is one particular double (see dimension_rules.cpp),
// so the same answers give the same figures, bit for bit, on every platform.
#pragma once

#include <cstdint>

namespace varnolt {

// The radial counts a design has when the builder gives none.
inline constexpr std::int16_t default_disc_radials = 4;
inline constexpr std::int16_t default_cone_radials = 8;

// The four answers of a run, converted.
struct DesignInputs {
  // Fmin in MHz: positive, or a value that is not a number; never <= 0.
  double fmin = 0.0;
  // The apex diameter as answered, in inches. A zero of either sign means
  // none was given and Cmin is calculated; any other value, negatives
  // included, is the builder's own Cmin.
  double cmin_entered = 0.0;
  // Radial counts: never 0 (the defaults stand in for "none given"); a
  // negative count is used as it comes.
  std::int16_t disc_radials = default_disc_radials;
  std::int16_t cone_radials = default_cone_radials;
};

enum class CminSource { calculated, specified };

// Every figure of one design, in the order in which the report shows them.
struct DesignResult {
  double lv = 0.0;    // vertical height of the cone: 1/4 wavelength at Fmin
  double ls = 0.0;    // slant height of the cone: 1/4 wavelength at Fcutoff
  double cmax = 0.0;  // diameter of the cone's base; equals ls
  double d = 0.0;     // diameter of the disc
  CminSource cmin_source = CminSource::calculated;
  double cmin = 0.0;  // diameter of the cone's apex used for the design
  // ls / cmin for a specified Cmin; 0 and meaningless for a calculated one.
  double ratio = 0.0;
  // A specified Cmin too large for the slant height: ratio <= 22. False for a
  // calculated Cmin and for a ratio that is not a number.
  bool ratio_too_small = false;
  double s = 0.0;  // space between disc and cone
  double circ_cmin = 0.0;
  double circ_cmax = 0.0;
  double circ_d = 0.0;
  // Centre-to-centre gaps between neighbouring radials.
  double gap_cone_at_cmin = 0.0;
  double gap_cone_at_tips = 0.0;
  double gap_disc_at_tips = 0.0;
  double fc = 0.0;         // cutoff frequency, MHz
  double four_fmin = 0.0;  // highest frequency with a low radiation angle, MHz
  double ten_fmin = 0.0;   // highest frequency within a 10:1 bandwidth, MHz
};

DesignResult compute_design(DesignInputs inputs);

}  // namespace varnolt
