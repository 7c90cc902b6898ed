// SPDX-License-Identifier: MIT
// How exact each cut must be (--tolerance L): from the feed impedances of
// the design as designed and with each cut off by +L and by -L alone, each
// cut's effect on the impedance, the builds with every cut off by L at once
// (the corners) whose VSWR that effect predicts to be worst, and how much
// the VSWR changes per millimetre of each cut. Pure arithmetic on solved
// impedances, and the builds' models that the engine solves: the engine
// runs are run/tolerance_run's, the report report/tolerance_report's.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/cover_band.h"
#include "model/cut_errors.h"
#include "model/feed_impedance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"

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
  // Whether the builds' VSWRs there differ by ten times what nec2c's
  // printed digits leave uncertain (vswr_change_uncertainty) or more, so
  // that the figure's noise is about a tenth of it at most: one worked out
  // from less is noise, however it reads.
  bool resolved = true;
};

// The uncertainty (a standard deviation) of VSWR(a) - VSWR(b), on a line of
// z0 ohms, where a and b come from sources that nec2c prints to five
// significant digits, sectors alike ones in parallel (each one's impedance
// sectors times the feed's): each of the four parts rounded within a unit of
// its last digit, evenly and independently, and moving the VSWR by its slope
// there.
double vswr_change_uncertainty(std::complex<double> a, std::complex<double> b, double z0,
                               int sectors = 1);

// Each cut's sensitivity over the band's frequencies mhz (the impedances of
// each in at, in order, at least one), L being tolerance_inches: ranked
// from the largest magnitude, ties in the cuts' order, the resolved ones
// before those that are not; a cut's frequency is the lowest of equal
// magnitudes.
std::vector<CutSensitivity> ranked_sensitivities(const std::vector<double>& mhz,
                                                 const std::vector<CutImpedances>& at,
                                                 double tolerance_inches, double z0,
                                                 int sectors = 1);

// A build solved at a frequency.
struct SolvedBuild {
  Signs signs;
  double mhz = 0.0;
  double vswr = 0.0;
};

// The build of builds (at least one) with the highest VSWR; of equal ones
// the lowest frequency, then the first given.
SolvedBuild worst_build(const std::vector<SolvedBuild>& builds);

using Impedances = std::vector<std::optional<FeedImpedance>>;

struct TolerancePlan {
  double tolerance = 0.0;     // L, inches
  std::vector<Cut> cuts;      // analysed: every cut, but Cmin on a point apex
  std::vector<bool> in_band;  // the sweep's frequencies analysed
  int sectors = 1;            // of the nominal model, whose sources are summed
  // For each cut, in order, the nominal model with it off by +L, then by
  // -L, each solved only where in_band holds.
  std::vector<SweepModel> builds;
  std::string refusal;  // when the design does not hold a build: why
};

// The sweep's frequencies a run's tolerance is analysed over: those inside
// a band of --bands when given, else all.
std::vector<bool> tolerance_band(const std::vector<CoverBand>& bands, const Sweep& sweep);

// The builds of nominal (a model with no mast) for tolerance inches over
// in_band, or the refusal of the first the design does not hold (the
// corner with every cut short among them), as with_cut_error words it.
TolerancePlan plan_tolerance(const SweepModel& nominal, double tolerance,
                             std::vector<bool> in_band);

struct CornerPlan {
  std::vector<Signs> corners;      // each predicted worst somewhere, in the order first met
  std::vector<SweepModel> models;  // each corner's, solved only where it is predicted worst
  // For each frequency of the sweep, the corner predicted worst there (an
  // index into corners); none outside the band, or where the nominal or a
  // build was not solved.
  std::vector<std::optional<std::size_t>> at;
};

// The worst corner at each frequency of plan's band, from the nominal
// impedances and those of plan's builds (in their order) on a line of z0
// ohms; the corners' models are nominal's wires with every cut off.
CornerPlan plan_corners(const TolerancePlan& plan, const SweepModel& nominal,
                        const Impedances& nominal_z, const std::vector<Impedances>& build_z,
                        double z0);

struct ToleranceFigures {
  std::vector<Cut> cuts;
  double tolerance = 0.0;
  // For each frequency of the sweep inside the band: the build with the
  // highest VSWR of those solved there (the nominal, each cut alone at +L
  // and -L, the worst corner), and the nominal's VSWR; none where the
  // nominal was not solved.
  std::vector<std::optional<SolvedBuild>> worst_at;
  std::vector<std::optional<double>> nominal_at;
  // For each frequency of the sweep inside the band where the nominal and
  // every cut alone were solved, their impedances; and the line's ohms.
  std::vector<std::optional<CutImpedances>> singles;
  double z0 = 50.0;
  int sectors = 1;          // of the nominal model: the sources its impedance is summed from
  std::size_t builds = 0;   // solved: the nominal and each cut alone, counted once each
  std::size_t corners = 0;  // the corners predicted worst somewhere
  // Frequencies of the band where a build or the worst corner was not
  // solved: the figures leave them out.
  std::vector<std::size_t> unsolved;
};

ToleranceFigures tolerance_figures(const TolerancePlan& plan, const CornerPlan& corners,
                                   const Impedances& nominal_z,
                                   const std::vector<Impedances>& build_z,
                                   const std::vector<Impedances>& corner_z, const Sweep& sweep,
                                   double z0);

// The cuts ranked by their sensitivity (ranked_sensitivities) over
// frequencies [first, last] of figures where every cut alone was solved;
// empty when there is none.
std::vector<CutSensitivity> sensitivities_between(const ToleranceFigures& figures,
                                                  const Sweep& sweep, std::size_t first,
                                                  std::size_t last);

// The highest VSWR of the worst builds over frequencies [first, last] of
// figures; none when none was solved there.
std::optional<SolvedBuild> worst_between(const ToleranceFigures& figures, std::size_t first,
                                         std::size_t last);

}  // namespace varnolt::sim
