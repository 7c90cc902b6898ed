// SPDX-License-Identifier: MIT
// Adaptive sampling of a sweep, on invented impedance curves whose truth is
// known at every frequency (low-order rational functions, a sharp
// resonance, a step between two bands) and on real disc-cones' curves as
// nec2c solved them at every frequency (tests/fixtures/sweep-*.csv), each
// sampled through the planner by a stand-in engine that looks the answer
// up.
#include "model/adaptive_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/sweep.h"
#include "model/vswr.h"
#include "support/read_file.h"

namespace varnolt::sim {
namespace {

using Z = std::complex<double>;
using Truth = std::function<Z(double)>;
constexpr double infinity = std::numeric_limits<double>::infinity();

// A series RLC on 20 ohms, resonant at 300 MHz: Z = 20 + j (0.3 f - 27000 /
// f), a [2/1] in f whose pole, at 0 MHz, is far from any sweep.
Z series_rlc(double f) { return {20.0, 0.3 * f - 27000.0 / f}; }

// A parallel RLC of rp ohms resonant at f0 with quality q: a [1/2] in f,
// its poles about f0 / (2 q) from the axis. Its detuning f / f0 - f0 / f is
// worked out from f - f0, which has no rounding near f0.
Truth parallel_rlc(double rp, double f0, double q) {
  return [=](double f) { return rp / Z(1.0, q * (f - f0) * (f + f0) / (f * f0)); };
}

// A [1/1] with nothing sharp, its pole at 500j MHz: 20 - 163j ohms at 80
// MHz, 166 - 32j at 1000 MHz.
Z smooth_one_one(double f) { return Z(30.0 + 0.2 * f, -200.0 + 0.5 * f) / Z(1.0, f / 500.0); }

// A [2/2]: a parallel resonance of quality 5 behind 10 ohms.
Z smooth_two_two(double f) { return 10.0 + parallel_rlc(60.0, 300.0, 5.0)(f); }

double vswr_at(Z z) { return vswr(z.real(), z.imag(), 50.0); }

double relative(Z got, Z want) { return std::abs(got - want) / std::abs(want); }

// A plan over from, from + step, ... to, cut into bands of counts (their
// sum the sweep's length), z0 50 ohms and the default tolerance.
SamplingPlan plan_over(double from, double to, double step, const std::vector<std::size_t>& counts,
                       std::vector<std::size_t> always = {}) {
  SamplingPlan plan;
  plan.mhz = make_sweep(from, to, step).frequencies;
  std::size_t first = 0;
  for (const std::size_t n : counts) {
    plan.bands.push_back({first, n});
    first += n;
  }
  EXPECT_EQ(first, plan.mhz.size());
  plan.always = std::move(always);
  return plan;
}

struct Sampled {
  Curve curve;
  std::vector<std::vector<std::size_t>> rounds;  // each round's frequencies
  std::size_t solves = 0;                        // frequencies solved
};

// The planner's rounds, each frequency asked for solved by engine (none:
// it failed there), until it asks for nothing; each round checked to ask
// for frequencies in rising order, none twice, at most most_per_round after
// the first.
Sampled sampled_by(const SamplingPlan& plan,
                   const std::function<std::optional<Z>(std::size_t)>& engine) {
  SampledSweep s = nothing_sampled(plan);
  Sampled out;
  for (auto ask = next_frequencies(plan, s); !ask.empty(); ask = next_frequencies(plan, s)) {
    EXPECT_TRUE(std::adjacent_find(ask.begin(), ask.end(), std::greater_equal<>()) == ask.end());
    if (!out.rounds.empty()) {
      EXPECT_LE(ask.size(), plan.most_per_round);
    }
    for (const std::size_t k : ask) {
      EXPECT_FALSE(s.asked[k]) << "asked twice for " << plan.mhz[k] << " MHz";
      s.asked[k] = true;
      s.solved[k] = engine(k);
    }
    out.rounds.push_back(ask);
    if (out.rounds.size() > plan.mhz.size()) {
      ADD_FAILURE() << "the rounds never end";
      break;
    }
  }
  out.curve = interpolated(plan, s);
  out.solves = static_cast<std::size_t>(std::count_if(
      out.curve.begin(), out.curve.end(), [](const CurvePoint& p) { return p.solved; }));
  return out;
}

Sampled sampled_through(const SamplingPlan& plan, const Truth& truth) {
  return sampled_by(plan, [&](std::size_t k) { return std::optional<Z>(truth(plan.mhz[k])); });
}

// The largest error in VSWR, as a fraction of the true one, of the curve's
// estimates; and where.
struct Worst {
  double error = 0.0;
  double mhz = 0.0;
};

Worst worst_vswr_error(const SamplingPlan& plan, const Curve& curve,
                       const std::function<Z(std::size_t)>& truth) {
  Worst worst;
  for (std::size_t k = 0; k < curve.size(); ++k) {
    if (!curve[k].z) {
      return {infinity, plan.mhz[k]};
    }
    const double want = vswr_at(truth(k));
    const double error = std::abs(vswr_at(*curve[k].z) - want) / want;
    if (!(error <= worst.error)) {
      worst = {error, plan.mhz[k]};
    }
  }
  return worst;
}

TEST(RationalEstimate, ExactForItsOwnDegrees) {
  struct Case {
    Truth truth;
    std::size_t numerator;
    std::size_t denominator;
    std::vector<double> mhz;
    const char* why;
  };
  const Case cases[] = {
      {smooth_one_one, 1, 1, {100, 130, 170}, "a [1/1] through 3 points"},
      {smooth_one_one, 1, 1, {80, 90, 100, 110, 120, 130}, "and nearest 6: least squares"},
      {series_rlc, 2, 1, {250, 280, 310, 340}, "a series RLC is a [2/1]"},
      {parallel_rlc(300, 300, 5), 1, 2, {250, 275, 300, 325, 350}, "a parallel RLC a [1/2]"},
      {smooth_two_two, 2, 2, {250, 275, 300, 325, 350}, "a [2/2] through 5 points"},
      {smooth_two_two, 2, 2, {200, 240, 260, 280, 330, 360, 400}, "and nearest 7, spaced unevenly"},
      {[](double f) { return Z(30, 1000 * (f - 1e5)) / Z(1, 20 * (f - 1e5)); },
       1,
       1,
       {1e5, 1e5 + 1e-2, 1e5 + 3e-2, 1e5 + 7e-2},
       "a [1/1] over 70 kHz at 100 GHz, where powers of f would swamp the fit: it is fitted in "
       "the span's own variable"},
      {parallel_rlc(300, 300, 50),
       1,
       2,
       {285, 290, 295, 298, 301, 304, 309, 314},
       "a resonance 3 MHz from the axis, resolved by points at most 5 MHz apart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Z> z;
    for (const double f : c.mhz) {
      z.push_back(c.truth(f));
    }
    for (std::size_t i = 0; i + 1 < c.mhz.size(); ++i) {
      for (const double part : {0.25, 0.5, 0.9}) {
        const double f = c.mhz[i] + part * (c.mhz[i + 1] - c.mhz[i]);
        const auto got = rational_estimate(c.mhz, z, c.numerator, c.denominator, f);
        ASSERT_TRUE(got.has_value()) << f;
        EXPECT_LT(relative(*got, c.truth(f)), 1e-11) << f << " MHz: " << *got;
      }
    }
  }
}

TEST(RationalEstimate, NoneWhereThePointsDoNotDetermineIt) {
  struct Case {
    Truth truth;
    std::size_t numerator;
    std::size_t denominator;
    std::vector<double> mhz;
    const char* why;
  };
  const Case cases[] = {
      {smooth_two_two, 2, 2, {250, 275, 300, 325}, "4 points for 5 coefficients"},
      {smooth_one_one,
       2,
       2,
       {100, 120, 140, 160, 180, 200},
       "a [1/1] fitted as a [2/2]: any common factor fits, so none does"},
      {parallel_rlc(300, 300, 500),
       1,
       2,
       {250, 275, 300, 325, 350},
       "a resonance 0.3 MHz from the axis between points 25 MHz apart: its pole is not resolved"},
      {[](double f) { return Z(1.0) / Z(f - 301.0, 0.01); },
       0,
       1,
       {290, 295, 300, 305, 310},
       "nor a pole beside the axis at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Z> z;
    for (const double f : c.mhz) {
      z.push_back(c.truth(f));
    }
    EXPECT_EQ(rational_estimate(c.mhz, z, c.numerator, c.denominator, c.mhz[1] + 1.0),
              std::nullopt);
  }
}

TEST(VswrDisagreement, BoundsTheChangeInVswrWhicheverWayTheErrorPoints) {
  // Impedances of reflection coefficient g on 50 ohms.
  const auto with_g = [](Z g) { return 50.0 * (1.0 + g) / (1.0 - g); };
  struct Case {
    Z a;
    Z b;
    double want;
    const char* why;
  };
  const Case cases[] = {
      {{37, -12}, {37, -12}, 0.0, "the same estimate twice"},
      {50, with_g(0.001), 0.002, "a perfect match: the VSWR grows by twice |G|"},
      {with_g(0.5), with_g(0.51), 0.02 / 0.75, "|G| 0.5 to 0.51: 2 * 0.01 / (1 - 0.25)"},
      {with_g(0.5), with_g(Z(0.5, 0.01)), 0.02 / 0.75,
       "as much across the circle of VSWR 3, where VSWR hardly changes, since Z does"},
      {{0, 30}, {1, 30}, infinity, "no VSWR for a pure reactance"},
      {{50, 0}, {std::nan(""), 0}, infinity, "nor for an estimate that is not a number"},
      {{50, 0}, {-50, 0}, infinity, "nor for one whose G is infinite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double got = vswr_disagreement(c.a, c.b, 50.0);
    if (std::isinf(c.want)) {
      EXPECT_EQ(got, c.want);
    } else {
      EXPECT_NEAR(got, c.want, 1e-9 * c.want + 1e-15) << std::hexfloat << got;
    }
  }
}

TEST(FirstFrequencies, EachBandsEndsAndEnoughBetween) {
  struct Case {
    SamplingPlan plan;
    std::vector<std::size_t> want;
    const char* why;
  };
  SamplingPlan uneven;
  uneven.mhz = {100, 100.5, 101, 103, 104, 105};
  uneven.bands = {{0, 5}, {5, 1}};
  const Case cases[] = {
      {plan_over(100, 100, 1, {1}), {0}, "a band of one frequency"},
      {plan_over(100, 101, 1, {1, 1}), {0, 1}, "two bands of one each"},
      {plan_over(100, 106, 1, {2, 5}), {0, 1, 2, 3, 4, 5, 6}, "bands of 5 or fewer solved whole"},
      {uneven, {0, 1, 2, 3, 4, 5}, "also where they are unevenly spaced"},
      {plan_over(100, 110, 1, {11}),
       {0, 2, 5, 7, 10},
       "5 spread evenly (102.5, 105, 107.5 MHz), the lower of two as near"},
      {plan_over(100, 120, 1, {3, 18}), {0, 1, 2, 3, 7, 11, 16, 20}, "each band's own 5"},
      {plan_over(100, 400, 10, {31}),
       {0, 4, 7, 11, 15, 19, 22, 26, 30},
       "two octaves: no two more than a quarter of an octave apart (8 gaps of 37.5 MHz)"},
      {plan_over(100, 110, 1, {11}, {3, 8, 10}),
       {0, 2, 3, 5, 7, 8, 10},
       "with the always-solved ones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(first_frequencies(c.plan), c.want);
  }
}

// A curve that low-order rational functions describe exactly is
// interpolated exactly, wherever and however few the solves; with few
// solves.
TEST(AdaptiveSweep, LowOrderRationalCurvesAreInterpolatedExactly) {
  struct Case {
    Truth truth;
    double from;
    double to;
    double step;
    std::vector<std::size_t> counts;
    std::size_t most_solves;
    const char* why;
  };
  const Case cases[] = {
      {smooth_one_one, 100, 150, 1, {51}, 5, "a [1/1]: the first 5, which agree at once"},
      {smooth_one_one, 80, 1000, 5, {185}, 16, "and over the whole of a 12.5:1 sweep, 16 first"},
      {series_rlc, 200, 400, 1, {40, 80, 81}, 15, "a series RLC resonant at 300 MHz, in 3 bands"},
      {parallel_rlc(300, 300, 5), 200, 400, 1, {201}, 5, "a broad parallel resonance"},
      {smooth_two_two, 200, 400, 1, {100, 101}, 10, "a [2/2], in 2 bands: each band's first 5"},
      {[](double f) { return 10.0 + parallel_rlc(60, 351.5, 40)(f); },
       200,
       400,
       1,
       {100, 101},
       24,
       "one sharp enough (4.4 MHz from the axis) to need more solves: exact once they resolve "
       "its pole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const SamplingPlan plan = plan_over(c.from, c.to, c.step, c.counts);
    const Sampled s = sampled_through(plan, c.truth);
    EXPECT_LE(s.solves, c.most_solves);
    for (std::size_t k = 0; k < plan.mhz.size(); ++k) {
      ASSERT_TRUE(s.curve[k].z.has_value());
      EXPECT_LT(relative(*s.curve[k].z, c.truth(plan.mhz[k])), 1e-10) << plan.mhz[k];
      EXPECT_LE(s.curve[k].error, plan.tolerance);
    }
  }
}

// A resonance sharper than the first solves can see, on a smooth
// background: the estimates disagree near it, the solves crowd there, and
// the curve ends within the tolerance everywhere.
TEST(AdaptiveSweep, FindsASharpResonance) {
  struct Case {
    double f0;
    double q;
    std::size_t most_solves;
    const char* why;
  };
  const Case cases[] = {
      {412.3, 60, 36, "3.4 MHz from the axis, between first solves 57 MHz apart"},
      {287.0, 150, 36, "1 MHz from the axis, under the sweep's step of 2 MHz, on a first solve"},
      {599.0, 40, 24, "7.5 MHz from the axis, at the top of the sweep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Truth resonance = parallel_rlc(30, c.f0, c.q);
    const Truth truth = [&](double f) { return smooth_one_one(f) + resonance(f); };
    const SamplingPlan plan = plan_over(200, 600, 2, {201});
    const Sampled s = sampled_through(plan, truth);
    const Worst worst =
        worst_vswr_error(plan, s.curve, [&](std::size_t k) { return truth(plan.mhz[k]); });
    EXPECT_LE(worst.error, plan.tolerance) << worst.mhz << " MHz";
    EXPECT_LE(s.solves, c.most_solves);
    // Within 4 half-widths of the resonance, the frequencies solved are 3
    // times as many for their number as elsewhere, or more.
    const double near = 4.0 * c.f0 / (2.0 * c.q);
    std::size_t solved_near = 0;
    std::size_t near_it = 0;
    std::size_t solved_far = 0;
    for (std::size_t k = 0; k < plan.mhz.size(); ++k) {
      const bool is_near = std::abs(plan.mhz[k] - c.f0) <= near;
      near_it += is_near ? 1U : 0U;
      solved_near += is_near && s.curve[k].solved ? 1U : 0U;
      solved_far += !is_near && s.curve[k].solved ? 1U : 0U;
    }
    const std::size_t far_it = plan.mhz.size() - near_it;
    EXPECT_GE(solved_near * far_it, 3 * solved_far * near_it)
        << solved_near << " of " << near_it << " near, " << solved_far << " of " << far_it;
  }
}

// Two bands whose curves step apart where the decks change: each band's
// estimates come from its own solves alone, so the step makes no error on
// either side, and what the other band holds changes nothing in this one.
TEST(AdaptiveSweep, NoEstimateReachesAcrossABandBoundary) {
  const SamplingPlan plan = plan_over(100, 160, 1, {30, 31});
  const auto stepped = [&](std::size_t k) {
    return smooth_two_two(plan.mhz[k]) + (k >= 30 ? Z(3, -2) : Z(0));
  };
  struct Case {
    std::function<Z(std::size_t)> other;
    std::size_t kept_first;
    std::size_t kept_count;
    const char* why;
  };
  const Case cases[] = {
      {[&](std::size_t k) { return k >= 30 ? Z(400, -300) : stepped(k); }, 0, 30,
       "the upper band anything at all: the lower band's curve is the same"},
      {[&](std::size_t k) { return k < 30 ? parallel_rlc(90, 115, 40)(plan.mhz[k]) : stepped(k); },
       30, 31, "the lower band a sharp resonance: the upper band's curve is the same"},
  };
  const Sampled s = sampled_by(plan, [&](std::size_t k) { return std::optional(stepped(k)); });
  const Worst worst = worst_vswr_error(plan, s.curve, stepped);
  EXPECT_LE(worst.error, plan.tolerance) << worst.mhz << " MHz";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sampled t = sampled_by(plan, [&](std::size_t k) { return std::optional(c.other(k)); });
    for (std::size_t k = c.kept_first; k < c.kept_first + c.kept_count; ++k) {
      EXPECT_EQ(t.curve[k].solved, s.curve[k].solved) << plan.mhz[k];
      EXPECT_EQ(t.curve[k].z, s.curve[k].z) << plan.mhz[k];
      EXPECT_EQ(t.curve[k].error, s.curve[k].error) << plan.mhz[k];
    }
  }
}

// On a curve that needs no more than the first solves, every band's ends
// and the always-solved frequencies are solved all the same, and bands of
// 5 or fewer whole.
TEST(AdaptiveSweep, SolvesEveryBandsEndsAndTheAlwaysSolved) {
  struct Case {
    std::vector<std::size_t> counts;
    std::vector<std::size_t> always;
    const char* why;
  };
  const Case cases[] = {
      {{1, 2, 5, 60, 40}, {}, "bands of 1, 2 and 5 frequencies, and two wide ones"},
      {{40, 1, 67}, {17, 40, 41, 90, 107}, "always-solved ones inside bands, and at their ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const SamplingPlan plan = plan_over(100, 207, 1, c.counts, c.always);
    const Sampled s = sampled_through(plan, smooth_one_one);
    ASSERT_EQ(s.rounds.size(), 1U) << "a [1/1] needs only the first solves";
    for (const SampledBand& band : plan.bands) {
      EXPECT_TRUE(s.curve[band.first].solved) << plan.mhz[band.first];
      EXPECT_TRUE(s.curve[band.first + band.count - 1].solved);
      for (std::size_t k = band.first; band.count <= 5 && k < band.first + band.count; ++k) {
        EXPECT_TRUE(s.curve[k].solved) << plan.mhz[k];
      }
    }
    for (const std::size_t k : c.always) {
      EXPECT_TRUE(s.curve[k].solved) << plan.mhz[k];
    }
  }
}

// A frequency the engine failed at is asked for once, and estimated like
// one never asked for; a band where it failed at all is given up, with no
// estimate there.
TEST(AdaptiveSweep, WhereTheEngineFailsItAsksOnce) {
  const SamplingPlan plan = plan_over(100, 160, 1, {30, 31});
  const std::vector<std::size_t> failing{0, 7, 30, 31, 45, 46, 60};
  const auto fails = [&](std::size_t k) {
    return std::find(failing.begin(), failing.end(), k) != failing.end();
  };
  struct Case {
    std::function<bool(std::size_t)> fails_at;
    std::size_t given_up_from;  // the first frequency without an estimate
    std::size_t most_asked;
    const char* why;
  };
  const Case cases[] = {
      {fails, plan.mhz.size(), 16, "at a band's end, at a first solve, at neighbours"},
      {[](std::size_t k) { return k >= 30; }, 30, 10,
       "at every frequency of the upper band: its first 5, and no more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sampled s = sampled_by(plan, [&](std::size_t k) {
      return c.fails_at(k) ? std::nullopt : std::optional(smooth_two_two(plan.mhz[k]));
    });
    std::size_t asked = 0;
    for (const auto& round : s.rounds) {
      asked += round.size();
    }
    EXPECT_LE(asked, c.most_asked);
    for (std::size_t k = 0; k < plan.mhz.size(); ++k) {
      SCOPED_TRACE(plan.mhz[k]);
      if (c.fails_at(k)) {
        EXPECT_FALSE(s.curve[k].solved);
      }
      if (k >= c.given_up_from) {
        EXPECT_EQ(s.curve[k].z, std::nullopt);
        EXPECT_EQ(s.curve[k].error, infinity);
      }
    }
    const Worst worst = worst_vswr_error(
        plan, {s.curve.begin(), s.curve.begin() + static_cast<std::ptrdiff_t>(c.given_up_from)},
        [&](std::size_t k) { return smooth_two_two(plan.mhz[k]); });
    EXPECT_LE(worst.error, plan.tolerance) << worst.mhz << " MHz";
  }
}

// A sweep as nec2c solved it at every frequency, and the bands whose decks
// solved it.
struct SolvedSweep {
  SamplingPlan plan;
  std::vector<Z> z;
};

SolvedSweep solved_sweep(const char* name) {
  std::istringstream in(varnolt_test::read_file(std::string(VARNOLT_SIM_FIXTURES) + "/" + name));
  SolvedSweep sweep;
  std::string line;
  std::getline(in, line);  // what made it
  std::getline(in, line);  // the columns' names
  std::size_t band = 0;
  while (std::getline(in, line)) {
    double mhz = 0;
    double r = 0;
    double x = 0;
    std::size_t b = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%zu", &mhz, &r, &x, &b), 4) << line;
    if (sweep.plan.bands.empty() || b != band) {
      sweep.plan.bands.push_back({sweep.plan.mhz.size(), 0});
      band = b;
    }
    ++sweep.plan.bands.back().count;
    sweep.plan.mhz.push_back(mhz);
    sweep.z.emplace_back(r, x);
  }
  return sweep;
}

struct RealRun {
  Sampled sampled;
  Worst worst;
};

RealRun sampled_real(const SolvedSweep& sweep) {
  const Sampled s =
      sampled_by(sweep.plan, [&](std::size_t k) { return std::optional(sweep.z[k]); });
  return {s, worst_vswr_error(sweep.plan, s.curve, [&](std::size_t k) { return sweep.z[k]; })};
}

// Real disc-cones, sampled through the planner: the interpolated VSWR is
// within 0.3 % of the solved one at every frequency, the default tolerance
// of 0.2 % being what the estimates' disagreement is held to.
TEST(AdaptiveSweep, RealDiscConesStayWithinAFewTenthsOfAPercent) {
  struct Case {
    const char* fixture;
    std::size_t bands;
    std::size_t most_solves;
    const char* why;
  };
  const Case cases[] = {
      {"sweep-100-16-16.csv", 15, 95, "16/16 at 100 MHz, 185 frequencies"},
      {"sweep-100-4-8.csv", 15, 105, "4/8, its VSWR up to 66 at 80 MHz and 9.7 inside the band"},
      {"sweep-14-8-8.csv", 15, 105, "8/8 at 14 MHz, in 1/4-inch tube"},
      {"sweep-100-16-16-step-1.csv", 15, 100, "16/16 in 1 MHz steps: 921 frequencies"},
      {"sweep-100-4-8-mast-2m.csv", 1, 140,
       "4/8 on a 2 m mast, whose coax's resonances ripple the curve, in one band (full model)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const SolvedSweep sweep = solved_sweep(c.fixture);
    ASSERT_EQ(sweep.plan.bands.size(), c.bands);
    const RealRun run = sampled_real(sweep);
    EXPECT_LE(run.worst.error, 0.003) << run.worst.mhz << " MHz";
    EXPECT_LE(run.sampled.solves, c.most_solves);
    std::cout << c.fixture << ": " << run.sampled.solves << " of " << sweep.plan.mhz.size()
              << " solved in " << run.sampled.rounds.size() << " rounds, VSWR at most "
              << 100 * run.worst.error << " % off (" << run.worst.mhz << " MHz)\n";
  }
}

// The solves follow the curve, not the sweep's step: five times the
// frequencies take hardly more.
TEST(AdaptiveSweep, SolvesFollowTheCurveNotTheStep) {
  const std::size_t at_5_mhz = sampled_real(solved_sweep("sweep-100-16-16.csv")).sampled.solves;
  const std::size_t at_1_mhz =
      sampled_real(solved_sweep("sweep-100-16-16-step-1.csv")).sampled.solves;
  EXPECT_LE(at_1_mhz, at_5_mhz + 10) << at_5_mhz;
}

// A round after the first asks for most_per_round frequencies at most,
// one in each of the stretches between solved frequencies where the
// estimates disagree most, nearest its middle.
TEST(NextFrequencies, AsksFirstWhereTheEstimatesDisagreeMost) {
  SolvedSweep sweep = solved_sweep("sweep-100-4-8.csv");
  sweep.plan.most_per_round = 3;
  const SamplingPlan& plan = sweep.plan;
  SampledSweep s = nothing_sampled(plan);
  for (const std::size_t k : next_frequencies(plan, s)) {
    s.asked[k] = true;
    s.solved[k] = sweep.z[k];
  }
  // The stretches of unsolved frequencies inside bands, by their largest
  // error.
  struct Stretch {
    double error;
    std::size_t from;
    std::size_t to;  // past the last
  };
  const Curve curve = interpolated(plan, s);
  std::vector<Stretch> stretches;
  for (std::size_t k = 0; k < curve.size(); ++k) {
    const bool starts = k == 0 || curve[k - 1].solved ||
                        std::any_of(plan.bands.begin(), plan.bands.end(),
                                    [&](const SampledBand& b) { return b.first == k; });
    if (!curve[k].solved && starts) {
      stretches.push_back({0.0, k, k});
    }
    if (!curve[k].solved) {
      stretches.back().error = std::max(stretches.back().error, curve[k].error);
      stretches.back().to = k + 1;
    }
  }
  std::sort(stretches.begin(), stretches.end(),
            [](const Stretch& a, const Stretch& b) { return a.error > b.error; });
  ASSERT_GT(stretches.size(), 3U);
  ASSERT_GT(stretches[3].error, plan.tolerance) << "more stretches to solve than a round takes";
  ASSERT_GT(stretches[2].error, stretches[3].error);
  const std::vector<std::size_t> ask = next_frequencies(plan, s);
  ASSERT_EQ(ask.size(), 3U);
  std::vector<std::size_t> in_stretch;
  for (const std::size_t k : ask) {
    const auto it = std::find_if(stretches.begin(), stretches.end(),
                                 [&](const Stretch& t) { return k >= t.from && k < t.to; });
    ASSERT_NE(it, stretches.end());
    in_stretch.push_back(static_cast<std::size_t>(it - stretches.begin()));
    // Nearest the middle between the solved neighbours.
    const double middle = (plan.mhz[it->from - 1] + plan.mhz[it->to]) / 2.0;
    for (std::size_t j = it->from; j < it->to; ++j) {
      EXPECT_LE(std::abs(plan.mhz[k] - middle), std::abs(plan.mhz[j] - middle));
    }
  }
  std::sort(in_stretch.begin(), in_stretch.end());
  EXPECT_EQ(in_stretch, (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
}  // namespace varnolt::sim
