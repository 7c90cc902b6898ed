// SPDX-License-Identifier: MIT
#include "run/tolerance_run.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <utility>

#include "model/cut_errors.h"
#include "model/vswr.h"
#include "report/vswr_table.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Finds how far the VSWR moves when the cuts of a design are off by a tolerance. plan_tolerance
// makes two builds for each cut, one longer and one shorter, and run_tolerance solves them with
// the design. From those impedances plan_corners predicts the worst combination of signs at each
// frequency, and solve_corners solves these in a second run. tolerance_figures gathers both runs
// by frequency, and tolerance_text puts them into words. The steps share one layout: build 2i is
// cut i longer, 2i + 1 the same cut shorter, and each impedance list is indexed like the sweep's
// frequencies.
std::complex<double> z_of(const FeedImpedance& z) { return {z.r, z.x}; }

// model with every cut of cuts off by its sign of signs times tolerance
// (0: as designed); the rejection of the first cut refused.
CutSweepOutcome with_signs(const SweepModel& model, const std::vector<Cut>& cuts,
                           const Signs& signs, double tolerance) {
  // Starts from the design itself, so signs that are all 0 give it back unchanged. Each error is
  // applied to the result of the ones before it, and signs needs an entry for each cut.
  CutSweepOutcome outcome{model, {}};
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    if (signs[i] == 0) {
      continue;
    }
    outcome = with_cut_error(*outcome.model,
                             length_error(cuts[i], static_cast<double>(signs[i]) * tolerance));
    // A refused cut leaves no model to apply the next one to, so the loop has to end here.
    if (!outcome.model) {
      return outcome;
    }
  }
  return outcome;
}

// The impedances at frequency k of the nominal and every single build, when
// all were solved.
std::optional<CutImpedances> impedances_at(std::size_t k, std::size_t cuts,
                                           const Impedances& nominal_z,
                                           const std::vector<Impedances>& build_z) {
  // One missing impedance voids the whole frequency: the corner's prediction and the sensitivities
  // are given the nominal and both builds of each cut, or nothing.
  if (!nominal_z[k]) {
    return std::nullopt;
  }
  CutImpedances z;
  z.nominal = z_of(*nominal_z[k]);
  for (std::size_t i = 0; i < cuts; ++i) {
    // The order plan_tolerance builds in: cut 2, for example, is longer at 4 and shorter at 5.
    const auto& longer = build_z[2 * i][k];
    const auto& shorter = build_z[2 * i + 1][k];
    if (!longer || !shorter) {
      return std::nullopt;
    }
    z.longer.push_back(z_of(*longer));
    z.shorter.push_back(z_of(*shorter));
  }
  return z;
}

// A change per mm to two significant digits, with its sign: the builds
// differ from the design by a millimetre's worth, which the model resolves
// to a few per cent of itself.
std::string per_mm_text(double v) {
  if (v == 0.0) {
    return "0";
  }
  return (v < 0.0 ? "-" : "+") + figure_text(std::abs(v), 2);
}

// "VSWR 12.613 at 80 MHz with Ls +1 mm, ... (as designed: 12.300 there,
// at worst 12.300 at 80 MHz)", the nominal's worst over [first, last].
std::string worst_text(const ToleranceFigures& f, const SolvedBuild& worst, const Sweep& sweep,
                       std::size_t first, std::size_t last, LengthSystem units) {
  std::size_t at = first;
  std::size_t nominal_worst = first;
  // nominal_worst starts at first even if the design was not solved there; the first solved
  // frequency replaces it, then any with a larger VSWR. The dereferences below need a solved one
  // in the range, which holds because tolerance_figures gives a worst build only where the nominal
  // was solved.
  for (std::size_t k = first; k <= last; ++k) {
    if (f.nominal_at[k] &&
        (!f.nominal_at[nominal_worst] || *f.nominal_at[k] > *f.nominal_at[nominal_worst])) {
      nominal_worst = k;
    }
    // Doubles can be compared exactly here, since worst.mhz was copied from sweep.frequencies and
    // not computed.
    at = sweep.frequencies[k] == worst.mhz ? k : at;
  }
  return "VSWR " + vswr_figure(worst.vswr) + " at " + mhz_text(worst.mhz, sweep.label_decimals) +
         " MHz with " + signs_text(f.cuts, worst.signs, f.tolerance, units) +
         " (as designed: " + vswr_figure(*f.nominal_at[at]) + " there, at worst " +
         vswr_figure(*f.nominal_at[nominal_worst]) + " at " +
         mhz_text(sweep.frequencies[nominal_worst], sweep.label_decimals) + " MHz)";
}

// The worst line over frequencies [first, last], headed by where.
std::string worst_line(const ToleranceFigures& f, const Sweep& sweep, std::size_t first,
                       std::size_t last, const std::string& where, LengthSystem units) {
  const std::optional<SolvedBuild> worst = worst_between(f, first, last);
  if (!worst) {
    return "Worst build " + where + ": none solved\n";
  }
  return "Worst build " + where + ": " + worst_text(f, *worst, sweep, first, last, units) + "\n";
}

std::string worst_lines(const ToleranceFigures& f, const Sweep& sweep,
                        const std::vector<CoverBand>& bands, const std::vector<SweepPoint>& nominal,
                        LengthSystem units) {
  const std::size_t count = sweep.frequencies.size();
  if (bands.empty()) {
    std::string text = worst_line(f, sweep, 0, count - 1, "over the sweep", units);
    // band_start gives positions in nominal, which are also the sweep's indices only when no
    // frequency is missing from it; with a gap the second line is left out.
    if (nominal.size() == count) {
      if (const std::optional<BandStart> start = band_start(nominal); start && start->past_fall) {
        text +=
            worst_line(f, sweep, *start->past_fall, count - 1,
                       "inside the band, past the fall from its lower edge (" +
                           mhz_text(sweep.frequencies[start->edge], sweep.label_decimals) + " MHz)",
                       units);
      }
    }
    return text;
  }
  std::string text;
  for (const CoverBand& b : bands) {
    // first left at count marks a band that no frequency falls in. With sweep points at 130, 140,
    // 150 and 160 MHz, a band of 135 to 155 gives first 1 and last 2.
    std::size_t first = count;
    std::size_t last = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (sweep.frequencies[k] >= b.low_mhz && sweep.frequencies[k] <= b.high_mhz) {
        first = std::min(first, k);
        last = k;
      }
    }
    const std::string where = "in " + mhz_text(b.low_mhz) + " to " + mhz_text(b.high_mhz) + " MHz";
    text += first == count ? "Worst build " + where + ": no frequency of the sweep inside it\n"
                           : worst_line(f, sweep, first, last, where, units);
  }
  return text;
}

std::string sensitivity_lines(const ToleranceFigures& f, const Sweep& sweep,
                              const std::vector<CutSensitivity>& ranked, const std::string& where) {
  if (ranked.empty()) {
    return {};
  }
  std::string text = "VSWR change per mm of each cut made longer, the largest " + where +
                     ", most exacting first:\n";
  const auto line = [&](const std::string& name, double per_mm, double mhz) {
    std::string row = "  " + name;
    // Pads the indented name to 19 characters so that the figures line up, and leaves at least one
    // space after a longer one: 14 characters grow to 19, 21 to 22.
    row.resize(std::max<std::size_t>(row.size() + 1, 19), ' ');
    return row + per_mm_text(per_mm) + " per mm at " + mhz_text(mhz, sweep.label_decimals) + " MHz";
  };
  const CutSensitivity* disc = nullptr;
  for (const CutSensitivity& s : ranked) {
    text += line(cut_name(f.cuts[s.cut]), s.per_mm, s.mhz) + "\n";
    disc = f.cuts[s.cut] == Cut::disc_radial ? &s : disc;
  }
  if (disc != nullptr) {
    // The hub has no build of its own: its figure is half the disc radial's, at the same
    // frequency, so 0.04 per mm becomes 0.02.
    text += line("the disc hub", disc->per_mm / 2.0, disc->mhz) +
            " (from D's: a hub 1 mm wider moves D by 1 mm, where a disc radial 1 mm longer moves "
            "it by 2 mm)\n";
  }
  return text;
}

// The sensitivities' lines over the bands, or the band past the fall, or
// the sweep.
std::string sensitivity_part(const ToleranceFigures& f, const Sweep& sweep, bool bands,
                             const std::vector<SweepPoint>& nominal) {
  const std::size_t last = sweep.frequencies.size() - 1;
  // The whole range can be passed although the bands may leave gaps: singles is empty outside the
  // plan's band, and sensitivities_between skips those frequencies.
  if (bands) {
    return sensitivity_lines(f, sweep, sensitivities_between(f, sweep, 0, last), "over the bands");
  }
  if (nominal.size() == sweep.frequencies.size()) {
    if (const std::optional<BandStart> start = band_start(nominal); start && start->past_fall) {
      return sensitivity_lines(f, sweep, sensitivities_between(f, sweep, *start->past_fall, last),
                               "inside the band past its fall");
    }
  }
  return sensitivity_lines(f, sweep, sensitivities_between(f, sweep, 0, last), "over the sweep");
}

}  // namespace

std::vector<bool> tolerance_band(const std::vector<CoverBand>& bands, const Sweep& sweep) {
  // Without bands every frequency starts true and the inner loop adds nothing; with bands they
  // start false and one band that holds the frequency is enough, so bands may overlap.
  std::vector<bool> in(sweep.frequencies.size(), bands.empty());
  for (std::size_t k = 0; k < in.size(); ++k) {
    for (const CoverBand& b : bands) {
      in[k] = in[k] || (sweep.frequencies[k] >= b.low_mhz && sweep.frequencies[k] <= b.high_mhz);
    }
  }
  return in;
}

TolerancePlan plan_tolerance(const SweepModel& nominal, double tolerance,
                             std::vector<bool> in_band) {
  TolerancePlan plan;
  plan.tolerance = tolerance;
  plan.in_band = std::move(in_band);
  // A cmin of exactly 0 cannot be made shorter, so that cut is left out: three cuts and 6 builds
  // in place of four and 8. The design is read from the first band, so nominal needs at least one.
  const bool point = nominal.bands.front().model.design.cmin == 0.0;
  for (const Cut cut : {Cut::ls, Cut::disc_radial, Cut::cmin, Cut::s}) {
    if (!(point && cut == Cut::cmin)) {
      plan.cuts.push_back(cut);
    }
  }
  for (std::size_t i = 0; i < plan.cuts.size(); ++i) {
    // Longer before shorter: impedances_at, tolerance_figures and build_names take the cut and its
    // sign from a build's position, so this order cannot change alone.
    for (const int sign : {1, -1}) {
      Signs signs(plan.cuts.size(), 0);
      signs[i] = sign;
      CutSweepOutcome built = with_signs(nominal, plan.cuts, signs, tolerance);
      if (!built.model) {
        // The plan goes back with only the builds made so far, so it is not complete when a
        // rejection is set.
        plan.rejection = std::move(built.rejection);
        return plan;
      }
      for (ModelBand& band : built.model->bands) {
        band.model.pattern.reset();  // the builds are solved for their impedance alone
      }
      plan.builds.push_back(only_at(*built.model, plan.in_band));
    }
  }
  // Not solved, only tried: plan_corners dereferences the model of each corner it makes without a
  // test, and relies on this one having been accepted.
  const CutSweepOutcome shortest =
      with_signs(nominal, plan.cuts, Signs(plan.cuts.size(), -1), tolerance);
  if (!shortest.model) {
    plan.rejection = shortest.rejection;
  }
  return plan;
}

CornerPlan plan_corners(const TolerancePlan& plan, const SweepModel& nominal,
                        const Impedances& nominal_z, const std::vector<Impedances>& build_z,
                        double z0) {
  CornerPlan corners;
  const std::size_t count = plan.in_band.size();
  corners.at.resize(count);
  std::vector<std::vector<bool>> where;
  for (std::size_t k = 0; k < count; ++k) {
    const std::optional<CutImpedances> z =
        plan.in_band[k] ? impedances_at(k, plan.cuts.size(), nominal_z, build_z) : std::nullopt;
    if (!z) {
      continue;
    }
    // The single builds only predict which corner is worst; the corner is solved afterwards, so
    // its VSWR does not rest on the prediction.
    const Signs signs = worst_predicted_corner(*z, z0).signs;
    // Frequencies that share a corner share one model. If five in turn predict A, A, B, A, B, two
    // corners are kept, the first marked in where at three frequencies and the second at two.
    auto found = std::find(corners.corners.begin(), corners.corners.end(), signs);
    if (found == corners.corners.end()) {
      corners.corners.push_back(signs);
      where.emplace_back(count, false);
      // The push_back may have moved the elements, so found is taken anew.
      found = corners.corners.end() - 1;
    }
    const auto c = static_cast<std::size_t>(found - corners.corners.begin());
    corners.at[k] = c;
    where[c][k] = true;
  }
  for (std::size_t c = 0; c < corners.corners.size(); ++c) {
    // plan_tolerance has made the corner of every cut short: a corner of
    // the same lengths is held too.
    CutSweepOutcome built = with_signs(nominal, plan.cuts, corners.corners[c], plan.tolerance);
    for (ModelBand& band : built.model->bands) {
      band.model.pattern.reset();
    }
    corners.models.push_back(only_at(*built.model, where[c]));
  }
  return corners;
}

ToleranceFigures tolerance_figures(const TolerancePlan& plan, const CornerPlan& corners,
                                   const Impedances& nominal_z,
                                   const std::vector<Impedances>& build_z,
                                   const std::vector<Impedances>& corner_z, const Sweep& sweep,
                                   double z0) {
  ToleranceFigures f;
  f.cuts = plan.cuts;
  f.tolerance = plan.tolerance;
  f.corners = corners.corners.size();
  const std::size_t count = sweep.frequencies.size();
  const std::size_t n = plan.cuts.size();
  f.worst_at.resize(count);
  f.nominal_at.resize(count);
  f.singles.resize(count);
  f.z0 = z0;
  // Place 0 is the design and b + 1 is build b; each counts once, however many frequencies it was
  // solved at.
  std::vector<bool> solved_build(build_z.size() + 1, false);
  for (std::size_t k = 0; k < count; ++k) {
    if (!plan.in_band[k]) {
      continue;
    }
    const double at = sweep.frequencies[k];
    // Stays true only if the design, each single build and the corner were solved here; otherwise
    // the frequency is listed as unsolved.
    bool all = nominal_z[k].has_value();
    std::vector<SolvedBuild> builds;
    if (nominal_z[k]) {
      solved_build[0] = true;
      f.nominal_at[k] = vswr_of(z_of(*nominal_z[k]), z0);
      builds.push_back({Signs(n, 0), at, *f.nominal_at[k]});
    }
    for (std::size_t b = 0; b < build_z.size(); ++b) {
      if (!build_z[b][k]) {
        all = false;
        continue;
      }
      solved_build[b + 1] = true;
      Signs signs(n, 0);
      // Reads the layout back: b = 5 is cut 2 made shorter.
      signs[b / 2] = b % 2 == 0 ? 1 : -1;
      builds.push_back({signs, at, vswr_of(z_of(*build_z[b][k]), z0)});
    }
    f.singles[k] = impedances_at(k, n, nominal_z, build_z);
    const std::optional<std::size_t> c = corners.at[k];
    // corner_z is empty when the corners were not run, even if one was planned for this frequency,
    // hence the test of its size.
    if (c && *c < corner_z.size() && corner_z[*c][k]) {
      builds.push_back({corners.corners[*c], at, vswr_of(z_of(*corner_z[*c][k]), z0)});
    } else {
      all = false;
    }
    if (!all) {
      f.unsolved.push_back(k);
    }
    // Without the design's own VSWR no worst is given, even if builds were solved, because
    // worst_text dereferences nominal_at beside it.
    if (nominal_z[k]) {
      f.worst_at[k] = worst_build(builds);
    }
  }
  f.builds = static_cast<std::size_t>(std::count(solved_build.begin(), solved_build.end(), true));
  return f;
}

std::vector<CutSensitivity> sensitivities_between(const ToleranceFigures& f, const Sweep& sweep,
                                                  std::size_t first, std::size_t last) {
  std::vector<double> mhz;
  std::vector<CutImpedances> at;
  // last is included. mhz and at grow together, so entry i of each is the same frequency, and a
  // frequency with an incomplete set is passed over.
  for (std::size_t k = first; k <= last && k < f.singles.size(); ++k) {
    if (f.singles[k]) {
      mhz.push_back(sweep.frequencies[k]);
      at.push_back(*f.singles[k]);
    }
  }
  return at.empty() ? std::vector<CutSensitivity>()
                    : ranked_sensitivities(mhz, at, f.tolerance, f.z0);
}

std::optional<SolvedBuild> worst_between(const ToleranceFigures& f, std::size_t first,
                                         std::size_t last) {
  std::vector<SolvedBuild> builds;
  // The worst of a range is the worst among each frequency's own worst, so the builds need not be
  // looked at again.
  for (std::size_t k = first; k <= last && k < f.worst_at.size(); ++k) {
    if (f.worst_at[k]) {
      builds.push_back(*f.worst_at[k]);
    }
  }
  return builds.empty() ? std::nullopt : std::optional(worst_build(builds));
}

std::string signs_text(const std::vector<Cut>& cuts, const Signs& signs, double tolerance,
                       LengthSystem units) {
  if (std::all_of(signs.begin(), signs.end(), [](int s) { return s == 0; })) {
    return "every cut as designed";
  }
  // Written without a sign, which the loop puts before it: a tolerance of 1 mm reads as +1 mm for
  // a sign of 1 and -1 mm for a sign of -1.
  const std::string by = message_length_text(tolerance, units);
  std::string text;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    text += (i == 0 ? "" : ", ") + cut_name(cuts[i]) + " " +
            (signs[i] == 0 ? std::string("as designed") : (signs[i] > 0 ? "+" : "-") + by);
  }
  return text;
}

std::string tolerance_text(const ToleranceFigures& f, const Sweep& sweep,
                           const std::vector<CoverBand>& bands,
                           const std::vector<SweepPoint>& nominal, LengthSystem units) {
  std::string names;
  for (std::size_t i = 0; i < f.cuts.size(); ++i) {
    names += (i == 0 ? "" : ", ") + cut_name(f.cuts[i]);
  }
  std::string text;
  if (!f.unsolved.empty()) {
    text += "Tolerance figures partial: not every build was solved at " +
            frequencies_text(f.unsolved, sweep) + "\n";
  }
  const LengthSystem other =
      units == LengthSystem::metric ? LengthSystem::imperial : LengthSystem::metric;
  text += "Tolerance: each cut off by up to +-" + message_length_text(f.tolerance, units) + " (" +
          message_length_text(f.tolerance, other) + "; " + names +
          "): " + std::to_string(f.builds) + " builds and " + std::to_string(f.corners) +
          (f.corners == 1 ? " worst corner" : " worst corners") + " solved\n";
  return text + worst_lines(f, sweep, bands, nominal, units) +
         sensitivity_part(f, sweep, !bands.empty(), nominal);
}

void say_tolerance_failures(const std::vector<EngineFailure>& failures,
                            const std::vector<std::string>& whose, const Sweep& sweep) {
  for (const EngineFailure& failure : failures) {
    // failure.model is a position in the list of models that was solved, so whose has to name them
    // in the same order.
    say_failure(failure, frequencies_text(failure.at, sweep), whose[failure.model]);
  }
}

std::vector<std::string> build_names(const TolerancePlan& plan, LengthSystem units) {
  std::vector<std::string> names;
  for (std::size_t b = 0; b < plan.builds.size(); ++b) {
    Signs signs(plan.cuts.size(), 0);
    signs[b / 2] = b % 2 == 0 ? 1 : -1;
    names.push_back(signs_text(plan.cuts, signs, plan.tolerance, units));
  }
  return names;
}

CornerRun solve_corners(const std::string& engine, const TolerancePlan& plan,
                        const SweepModel& nominal, const FirstRun& first, const Sweep& sweep,
                        const SimulationLimits& limits, double z0, LengthSystem units,
                        ProgressLine& progress, const FrameOf& frame) {
  CornerRun run;
  // Planned even when the first run did not finish, because tolerance_figures reads an entry of at
  // for each frequency in the band.
  run.plan = plan_corners(plan, nominal, *first.nominal_z, *first.build_z, z0);
  if (!first.solved || run.plan.models.empty()) {
    return run;
  }
  SimulationLimits left = limits;
  if (limits.timeout_seconds) {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - first.began;
    // Both runs share one --timeout: of 600 s with 450 spent, the corners get 150. The floor keeps
    // the limit above zero when the first run has used it up.
    left.timeout_seconds = std::max(*limits.timeout_seconds - spent.count(), 1e-3);
  }
  SimulationResult solved = simulate_shown(engine, run.plan.models, sweep, left, progress, frame);
  std::vector<std::string> whose;
  for (const Signs& signs : run.plan.corners) {
    whose.push_back("the corner " + signs_text(plan.cuts, signs, plan.tolerance, units));
  }
  say_tolerance_failures(solved.failures, whose, sweep);
  // Copied here, before solved is moved into ended.
  run.impedances = solved.impedances;
  run.ended = std::move(solved);
  return run;
}

ToleranceRun run_tolerance(const std::string& engine, const SweepModel& nominal,
                           const TolerancePlan& plan, const Sweep& sweep,
                           const SimulationLimits& limits, double z0, LengthSystem units,
                           ProgressLine& progress, const std::string& lead) {
  const auto began = std::chrono::steady_clock::now();
  // The design comes first, so failures numbered 0 are its own and those of build b are at b + 1;
  // whose is filled in the same order.
  std::vector<SweepModel> first{nominal};
  first.insert(first.end(), plan.builds.begin(), plan.builds.end());
  std::vector<std::string> whose{"as designed"};
  const std::vector<std::string> names = build_names(plan, units);
  whose.insert(whose.end(), names.begin(), names.end());
  const FrameOf frame = [&lead](const std::vector<JobProgress>& jobs, unsigned slots,
                                double seconds) {
    return lead + progress_text(jobs, slots, seconds, 20);
  };
  SimulationResult builds = simulate_shown(engine, first, sweep, limits, progress, frame);
  say_tolerance_failures(builds.failures, whose, sweep);
  // Drops the design's entry so that build_z is numbered like plan.builds; this relies on one
  // impedance list per model, the design's at the front.
  const std::vector<Impedances> build_z(builds.impedances.begin() + 1, builds.impedances.end());
  // The call is given pointers to the design's impedances and to build_z, so both have to stay in
  // place until it returns.
  CornerRun corners = solve_corners(
      engine, plan, nominal,
      {&builds.impedances.front(), &build_z, builds.end == SimulationEnd::solved, began}, sweep,
      limits, z0, units, progress, frame);
  ToleranceRun run;
  run.figures = tolerance_figures(plan, corners.plan, builds.impedances.front(), build_z,
                                  corners.impedances, sweep, z0);
  run.nominal = solved_points(builds.impedances.front(), sweep, z0);
  // Comes last, because the lines above still read builds. The corners' run decides the end when
  // there was one, as it starts only after the first was solved; otherwise the first run's end
  // stands.
  run.ended = corners.ended ? std::move(*corners.ended) : std::move(builds);
  return run;
}

}  // namespace varnolt::sim
