// SPDX-License-Identifier: MIT
// How exact each cut must be (--tolerance L): from the feed impedances of
// the design as designed and with each cut off by +L and by -L alone, each
// cut's effect on the impedance, the builds with every cut off by L at once
// (the corners) whose VSWR that effect predicts to be worst, and how much
// the VSWR changes per millimetre of each cut. Pure arithmetic on solved
// impedances: the engine runs are run/tolerance_run's.
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "model/cut_errors.h"

namespace varnolt::sim {

// The cuts a builder makes, in the report's order: the cone's slant wires
// (Ls), the disc's radials (each cut D / 2 long, so that one off by e moves
// D by 2 e), the apex ring (Cmin) and the feed gap (S). Cmax, the cone's
// tip circle, follows from where the slant wires end and is kept as built.
enum class Cut { ls, disc_radial, cmin, s };

// "Ls", "the disc radial", "Cmin", "S".
std::string cut_name(Cut cut);

// The error in the design's length that cut made inches too long (negative:
// too short) makes: the disc radial's moves D by twice as much.
CutError length_error(Cut cut, double inches);

// A build: for each cut analysed, in order, how it is off: +1 by +L, -1 by
// -L, 0 as designed.
using Signs = std::vector<int>;

// The feed impedances at one frequency: as designed, and for each cut
// analysed, in order, with it alone off by +L and by -L.
struct CutImpedances {
  std::complex<double> nominal;
  std::vector<std::complex<double>> longer;
  std::vector<std::complex<double>> shorter;
};

// The impedance of the build signs predicted from z: the nominal plus each
// cut's change for +L, (longer - shorter) / 2 (the central difference, dZ/de
// times L), times its sign.
std::complex<double> predicted_impedance(const CutImpedances& z, const Signs& signs);

// VSWR of an impedance on a line of z0 ohms (model/vswr's).
double vswr_of(std::complex<double> z, double z0);

struct PredictedCorner {
  Signs signs;  // each +1 or -1
  double vswr = 0.0;
};

// Of the 2^n corners of z's n cuts (every cut off by +L or -L), the one
// whose predicted impedance has the highest VSWR on a line of z0 ohms; of
// equal ones the first, the corners counted from all +1 with the last cut's
// sign changing fastest. n from 1 to 16.
PredictedCorner worst_predicted_corner(const CutImpedances& z, double z0);

struct CutSensitivity {
  std::size_t cut = 0;  // its index among the cuts analysed
  // The VSWR's change per millimetre of the cut made longer,
  // (VSWR(+L) - VSWR(-L)) / (2 L in millimetres), where its magnitude is
  // largest over the band, and that frequency.
  double per_mm = 0.0;
  double mhz = 0.0;
};

// Each cut's sensitivity over the band's frequencies mhz (the impedances of
// each in at, in order, at least one), L being tolerance_inches: ranked
// from the largest magnitude, ties in the cuts' order; a cut's frequency is
// the lowest of equal magnitudes.
std::vector<CutSensitivity> ranked_sensitivities(const std::vector<double>& mhz,
                                                 const std::vector<CutImpedances>& at,
                                                 double tolerance_inches, double z0);

// A build solved at a frequency.
struct SolvedBuild {
  Signs signs;
  double mhz = 0.0;
  double vswr = 0.0;
};

// The build of builds (at least one) with the highest VSWR; of equal ones
// the lowest frequency, then the first given.
SolvedBuild worst_build(const std::vector<SolvedBuild>& builds);

}  // namespace varnolt::sim
