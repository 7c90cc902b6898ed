// SPDX-License-Identifier: MIT
// --fit's report: each length as fitted beside its design, in the
// builder's units, with its uncertainty; the residual before and after; and
// a measurement the model cannot explain said to be so, with what the
// program can name as its likely causes, and no lengths read from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/build_fit.h"
#include "model/build_trim.h"
#include "model/least_squares.h"
#include "model/sweep.h"
#include "text/length_units.h"

namespace varnolt::sim {

// Whether fit explains its measurement: evaluated, its RMS difference after
// at most unexplained_rms, and no length at a bound.
bool fit_explains(const LeastSquaresFit& fit, std::size_t frequencies);

// "S 9.3 +- 0.4 mm (designed 8.1)": the fitted length (designed plus the
// error) and the design as cut_length_text writes them, the unit once when
// both share it, and the uncertainty in the fitted length's unit to one
// significant digit ("+- 0.04 mm"); "S 9.3 mm, not determined by the
// measurement (designed 8.1 mm)" for an infinite uncertainty.
std::string fitted_length_text(const FitLength& length, double error, double sigma,
                               LengthSystem units);

// The report of a fit over sweep to the file name, its reference ohms
// given for the likely causes:
//   Fit of the lengths as built to m.s1p (complex S11 at 24 frequencies, 140
//   to 160 MHz; 25 models solved):
//     S 9.3 +- 0.4 mm (designed 8.1)
//     ...
//     RMS |S11 difference|: 0.1823 before the fit, 0.01204 after
// ("RMS difference of |S11|" for a magnitude fit), or, for a fit that does
// not explain it, the two RMS lines and why not, in place of the lengths.
std::string fit_text(const std::vector<FitLength>& lengths, const LeastSquaresFit& fit,
                     const Sweep& sweep, FitKind kind, std::string_view name, double reference_ohms,
                     std::size_t models, LengthSystem units);

// The cut to make, the first shown choices of choices (ranked best first):
//   The cut to make, for 3:1 from 144 MHz:
//     shorten each cone radial by 7.0 mm: 3:1 from 144.2 MHz, worst 2.60 in
//     144-146 MHz, 1.90 in 430-440 MHz
// (one line a choice), a lengthening saying what to make anew instead
// ("lengthen each disc radial by 5.0 mm: tube is not lengthened, so cut new
// ones 287.0 mm long: ..."), "nowhere" for an edge or a worst not found,
// the bands' frequencies to at most decimals decimals, VSWR to two
// decimals, the edge to a thousandth of the target's edge (a tenth of a
// MHz at least); a line saying so when there is no choice, and before the
// choices when the best does not reach the target ("no change of the
// cone's or the disc's radials alone brings the edge within 1 % of 146
// MHz; the nearest solved:").
std::string trim_text(const TrimTarget& target, const std::vector<TrimChoice>& choices,
                      std::size_t shown, int decimals, LengthSystem units);

}  // namespace varnolt::sim
