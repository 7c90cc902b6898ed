// SPDX-License-Identifier: MIT
// --fit's run through the real nec2c (skipped where it is not installed):
// measurements made from the model itself with known lengths, and the fit
// that must find them again.
#include "run/fit_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/process_pool.h"
#include "model/build_fit.h"
#include "model/feed_line.h"
#include "report/fit_report.h"
#include "run/recording_sink.h"
#include "run/stand_in.h"
#include "run/trim_run.h"

namespace varnolt::sim {
namespace {

std::string real_engine() {
  const char* path = std::getenv("PATH");
  return find_on_path("nec2c", path == nullptr ? "" : path);
}

// A repeatable noise, even from -1 to 1 (a sequence of its own, the same
// with every standard library).
double noise(std::uint32_t& x) {
  x = 1664525U * x + 1013904223U;
  return static_cast<double>(x) / 2147483648.0 - 1.0;
}

// The S11 the model of plan gives with its lengths off by errors (in
// fit_lengths' order) at the frequencies of the fit over plan's sweep,
// against reference ohms, each point moved by noise of up to noise_size in
// each part: a measurement whose truth is known.
MeasuredS11 measured_from_model(const DesignPlan& plan, const Engine& engine,
                                const std::vector<double>& errors, double reference,
                                double noise_size) {
  const Sweep sweep = *fit_sweep(plan.sweep.frequencies.front(), plan.sweep.frequencies.back(),
                                 plan.sweep.frequencies.front(), plan.sweep.frequencies.back(),
                                 FitRequest{}.frequencies);
  const SweepModel nominal = sweep_models_of(plan.design, {plan.models.front()}, sweep).front();
  const CutSweepOutcome truth =
      with_fit_errors(nominal, fit_lengths(plan.models.front(), std::nullopt), errors);
  EXPECT_TRUE(truth.model) << truth.refusal;
  const SimulationResult solved = simulate(engine, {*truth.model}, sweep, {8, {}, 2.0}, {});
  EXPECT_EQ(solved.end, SimulationEnd::solved);
  MeasuredS11 measured;
  measured.reference_ohms = reference;
  std::uint32_t seed = 2027U;
  for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
    const FeedImpedance& z = *solved.impedances[0][k];
    const std::complex<double> s = reflection({z.r, z.x}, reference);
    const double re = noise(seed);
    measured.points.push_back(
        {sweep.frequencies[k], s.real() + noise_size * re, s.imag() + noise_size * noise(seed)});
  }
  return measured;
}

constexpr double mm = 1.0 / 25.4;

// The 100 MHz design with 8 and 8 radials, over 90 to 300 MHz: a few
// milliseconds a sweep.
TEST(FitRun, FindsTheLengthsOfAMeasurementMadeFromTheModel) {
  const std::string program = real_engine();
  if (program.empty()) {
    GTEST_SKIP() << "nec2c is not on the PATH";
  }
  const Engine engine{program, run_jobs};
  // S 0.433 in (11.0 mm), Ls 31.909 in, a disc radial 11.168 in, Cmin 1.444 in.
  struct Case {
    std::vector<double> errors;  // S, Ls, disc radial, Cmin, inches
    std::string_view z0;
    double reference;
    double noise;
    FitKind kind;
    std::string_view why;
  };
  const Case cases[] = {
      {{1.5 * mm, 0.0, 0.0, 0.0}, "50", 50.0, 0.0, FitKind::complex, "S 1.5 mm long"},
      {{0.0, -8.0 * mm, 0.0, 0.0}, "50", 50.0, 0.0, FitKind::complex, "Ls 8 mm short"},
      {{0.03 * 0.433, 0.03 * 31.909, 0.03 * 11.168, 0.03 * 1.444},
       "50",
       50.0,
       0.0,
       FitKind::complex,
       "every length 3 % long"},
      {{0.0, 5.0 * mm, -3.0 * mm, 0.0},
       "50",
       50.0,
       0.01,
       FitKind::complex,
       "noise at -40 dB: the uncertainties grow to hold it"},
      {{-1.0 * mm, 4.0 * mm, 0.0, 0.0},
       "75",
       75.0,
       0.0,
       FitKind::complex,
       "a file at 75 ohms, on a 75-ohm line: the model's S11 is taken against the file's "
       "reference"},
      {{0.0, -8.0 * mm, 0.0, 0.0},
       "50",
       50.0,
       0.0,
       FitKind::magnitude,
       "|S11| alone still finds a cut 8 mm short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    RecordingSink sink;
    DesignPlan plan = planned(
        {"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "90", "--to", "300", "--z0", c.z0,
         "--measured", "m.s1p", "--fit", c.kind == FitKind::complex ? "complex" : "magnitude"},
        sink);
    plan.measured = measured_from_model(plan, engine, c.errors, c.reference, c.noise);
    plan.measured_name = "m.s1p";
    FitRequest request;
    request.kind = c.kind;
    const FitOutcome fit = run_fit(plan, engine, {8, {}, 2.0}, request, sink);
    ASSERT_TRUE(fit.refusal.empty()) << fit.refusal;
    ASSERT_EQ(fit.end.end, SimulationEnd::solved);
    ASSERT_EQ(fit.lengths.size(), 4U);
    EXPECT_TRUE(fit_explains(fit.fit, fit.sweep.frequencies.size()));
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(fit_length_name(fit.lengths[i]));
      // Two standard uncertainties: the interval that holds the truth 95
      // times in 100.
      EXPECT_LE(std::abs(fit.fit.params[i] - c.errors[i]), 2.0 * fit.fit.sigma[i])
          << fit.fit.params[i] << " for " << c.errors[i];
      EXPECT_LT(fit.fit.sigma[i], 0.05 * fit.lengths[i].designed)
          << "an uncertainty that says nothing would hold any answer";
    }
    EXPECT_LE(fit.models, 25U) << "about 20 sweeps of the fit's frequencies at most";
  }
}

// Measured at the radio's end of 5 m of RG-58 that is 5 cm longer than
// given, with the cone's radials 4 mm long: the fit finds the line's length
// beside the antenna's.
TEST(FitRun, FindsTheFeedLinesLengthThroughIt) {
  const std::string program = real_engine();
  if (program.empty()) {
    GTEST_SKIP() << "nec2c is not on the PATH";
  }
  const Engine engine{program, run_jobs};
  RecordingSink sink;
  DesignPlan plan =
      planned({"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "90", "--to", "300",
               "--feedline", "RG-58:5m", "--at-radio", "--measured", "m.s1p", "--fit", "complex"},
              sink);
  const std::vector<double> truth{0.0, 4.0 * mm, 0.0, 0.0, 0.05 / 0.0254};
  const std::vector<double> cuts(truth.begin(), truth.end() - 1);
  MeasuredS11 at_antenna = measured_from_model(plan, engine, cuts, 50.0, 0.0);
  FeedLine line = *plan.design.feed.line;
  line.length_inches += truth.back();
  for (ReflectionPoint& p : at_antenna.points) {
    const std::complex<double> s{p.re, p.im};
    const std::complex<double> z = 50.0 * (1.0 + s) / (1.0 - s);
    const RadioEnd radio = at_radio_end(line, p.mhz, z.real(), z.imag());
    const std::complex<double> seen = reflection({radio.r, radio.x}, 50.0);
    p.re = seen.real();
    p.im = seen.imag();
  }
  plan.measured = at_antenna;
  plan.measured_name = "m.s1p";
  const FitOutcome fit = run_fit(plan, engine, {8, {}, 2.0}, {}, sink);
  ASSERT_EQ(fit.lengths.size(), 5U);
  EXPECT_EQ(fit_length_name(fit.lengths.back()), "feed line");
  EXPECT_TRUE(fit_explains(fit.fit, fit.sweep.frequencies.size()));
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(fit_length_name(fit.lengths[i]));
    EXPECT_LE(std::abs(fit.fit.params[i] - truth[i]), 2.0 * fit.fit.sigma[i])
        << fit.fit.params[i] << " for " << truth[i];
  }
  EXPECT_LE(fit.models, 25U) << "a step of the line's length solves no model of its own";
}

// A cone 3 % long for a band from 125 MHz: its 3:1 edge lies below the
// band's, and the cut the trim gives, applied to the antenna as it truly
// is and solved here at frequencies of the test's own, brings the edge to
// within 1 % of 125 MHz.
TEST(FitRun, TheCutForALongAntennaBringsItsEdgeOntoTheBand) {
  const std::string program = real_engine();
  if (program.empty()) {
    GTEST_SKIP() << "nec2c is not on the PATH";
  }
  const Engine engine{program, run_jobs};
  RecordingSink sink;
  DesignPlan plan =
      planned({"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "90", "--to", "300",
               "--bands", "125-200", "--measured", "m.s1p", "--fit", "complex", "--trim"},
              sink);
  const std::vector<double> truth{0.0, 0.03 * 31.909, 0.0, 0.0};
  plan.measured = measured_from_model(plan, engine, truth, 50.0, 0.0);
  plan.measured_name = "m.s1p";
  const FitOutcome fit = run_fit(plan, engine, {8, {}, 2.0}, {}, sink);
  ASSERT_TRUE(fit_explains(fit.fit, fit.sweep.frequencies.size()));
  const TrimOutcome trim = run_trim(plan, fit, engine, {8, {}, 2.0}, sink);
  ASSERT_EQ(trim.end.end, SimulationEnd::solved);
  ASSERT_EQ(trim.choices.size(), 2U);
  const TrimChoice& best = trim.choices.front();
  EXPECT_LT(best.change, 0.0) << "a long antenna is shortened";
  EXPECT_TRUE(best.reaches);
  EXPECT_EQ(best.worst.size(), 1U);

  const Sweep around = make_sweep(110.0, 140.0, 0.25);
  const SweepModel nominal = sweep_models_of(plan.design, {plan.models.front()}, around).front();
  std::vector<double> trimmed = truth;
  trimmed[best.cut == Cut::ls ? 1 : 2] += best.change;
  const CutSweepOutcome built =
      with_fit_errors(nominal, fit_lengths(plan.models.front(), std::nullopt), trimmed);
  ASSERT_TRUE(built.model) << built.refusal;
  const SimulationResult solved = simulate(engine, {*built.model}, around, {8, {}, 2.0}, {});
  ASSERT_EQ(solved.end, SimulationEnd::solved);
  std::vector<SweepPoint> points;
  for (std::size_t k = 0; k < around.frequencies.size(); ++k) {
    const FeedImpedance& z = *solved.impedances[0][k];
    points.push_back({around.frequencies[k], z.r, z.x, vswr(z.r, z.x, 50.0)});
  }
  const std::optional<double> edge = falls_below(points, 3.0);
  ASSERT_TRUE(edge);
  EXPECT_NEAR(*edge, 125.0, 1.25) << "the trim's own figure: " << best.edge.value_or(0.0);
}

}  // namespace
}  // namespace varnolt::sim
