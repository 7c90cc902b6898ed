// SPDX-License-Identifier: MIT
// --tolerance L: the design solved with each cut (model/cut_tolerance's
// Ls, disc radial, Cmin, S) off by +L and by -L alone, the builds with
// every cut off at once that the impedances predict to be worst at each
// frequency solved as well, and the report of the worst build and of each
// cut's effect per millimetre. Every build is the nominal model's own wires
// moved (model/cut_errors), so that the figures carry no noise of a model
// cut into other segments.
//
// Two engine runs: the builds alone (beside the nominal model, in the
// design run's one pool), then the worst corners, each solved only at the
// frequencies where it is predicted worst.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/sim_options.h"
#include "engine/simulation.h"
#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "run/run_steps.h"

namespace varnolt::sim {

using Impedances = std::vector<std::optional<FeedImpedance>>;

struct TolerancePlan {
  double tolerance = 0.0;     // L, inches
  std::vector<Cut> cuts;      // analysed: every cut, but Cmin on a point apex
  std::vector<bool> in_band;  // the sweep's frequencies analysed
  // For each cut, in order, the nominal model with it off by +L, then by
  // -L, each solved only where in_band holds.
  std::vector<SweepModel> builds;
  std::string rejection;  // when the design does not hold a build: why
};

// The sweep's frequencies a run's tolerance is analysed over: those inside
// a band of --bands when given, else all.
std::vector<bool> tolerance_band(const std::vector<CoverBand>& bands, const Sweep& sweep);

// The builds of nominal (a model with no mast) for tolerance inches over
// in_band, or the rejection of the first the design does not hold (the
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

// The report, in lines, lengths in units (the tolerance in the other
// system too, after it in the first line). First, with frequencies unsolved, a line
// saying the figures are partial and where:
//   Tolerance figures partial: not every build was solved at 200, 250 MHz
// then the tolerance and what was solved:
//   Tolerance: each cut off by up to +-1 mm (0.03937 in; Ls, the disc
//   radial, Cmin, S): 9 builds and 3 worst corners solved
// then the worst build, each VSWR to three decimals, with the nominal's
// there and at its worst over the same frequencies:
//   Worst build over the sweep: VSWR 14.290 at 80 MHz with Ls -1 mm, the
//   disc radial -1 mm, Cmin +1 mm, S -1 mm (as designed: 13.754 there, at
//   worst 13.754 at 80 MHz)
// ("in 144 to 146 MHz" for each band of bands instead, when there are any;
// with none, a second line "inside the band, past the fall from its lower
// edge (110 MHz)", as the summary has it, when nominal has one), then each
// cut's change of VSWR per millimetre made longer, ranked, and the disc
// hub's, derived from D's (a hub 1 mm wider moves D by 1 mm: half a disc
// radial's effect), over the bands, or without them over the band past the
// fall (the sweep's bottom, below the band, would rank the cuts by how they
// move its lower edge), or the whole sweep when nominal has none:
//   VSWR change per mm of each cut made longer, the largest inside the
//   band past its fall, most exacting first:
//     S                -0.1813 per mm at 745 MHz
//     ...
//     the disc hub     -0.0101 per mm at 765 MHz (from D's: ...)
std::string tolerance_text(const ToleranceFigures& figures, const Sweep& sweep,
                           const std::vector<CoverBand>& bands,
                           const std::vector<SweepPoint>& nominal, LengthSystem units);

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

// The builds' failures said, as say_failure says them, each naming its
// build as whose[failure.model] gives it (signs_text's words, "the corner
// " before a corner's).
void say_tolerance_failures(const std::vector<EngineFailure>& failures,
                            const std::vector<std::string>& whose, const Sweep& sweep);

// "Ls +1 mm, the disc radial -1 mm, Cmin as designed, S +1 mm", L in
// units (message_length_text); "every cut as designed" for none off.
std::string signs_text(const std::vector<Cut>& cuts, const Signs& signs, double tolerance,
                       LengthSystem units);

// The names of plan's builds, in their order ("Ls +1 mm, the disc radial
// as designed, ..."), for their failures.
std::vector<std::string> build_names(const TolerancePlan& plan, LengthSystem units);

// The second engine run: the corners planned from the first run's
// impedances (nominal_z, build_z), solved when the first ended solved,
// within what is left since began of limits' timeout, the progress line's
// frames by frame, each failure said ("the corner Ls +1 mm, ..."); ended
// is that run's result, none when it did not run (nothing to solve, or the
// first did not end solved).
struct CornerRun {
  CornerPlan plan;
  std::vector<Impedances> impedances;  // for each corner, as simulate gives them
  std::optional<SimulationResult> ended;
};
struct FirstRun {
  const Impedances* nominal_z = nullptr;
  const std::vector<Impedances>* build_z = nullptr;
  bool solved = false;
  std::chrono::steady_clock::time_point began;
};
CornerRun solve_corners(const std::string& engine, const TolerancePlan& plan,
                        const SweepModel& nominal, const FirstRun& first, const Sweep& sweep,
                        const SimulationLimits& limits, double z0, LengthSystem units,
                        ProgressLine& progress, const FrameOf& frame);

// The whole analysis of nominal alone (a --cover proposal): the nominal and
// its builds in one engine run, its corners in another, with the progress
// line's frames led by lead; the figures, and how the runs ended (solved
// unless one did not). Failures are said.
struct ToleranceRun {
  ToleranceFigures figures;
  std::vector<SweepPoint> nominal;
  SimulationResult ended;  // the first run that did not solve, else the last
};
ToleranceRun run_tolerance(const std::string& engine, const SweepModel& nominal,
                           const TolerancePlan& plan, const Sweep& sweep,
                           const SimulationLimits& limits, double z0, LengthSystem units,
                           ProgressLine& progress, const std::string& lead);

}  // namespace varnolt::sim
