// SPDX-License-Identifier: MIT
// The search on stand-in antennas: each radial choice's VSWR a known function
// of f / Fmin, as a disc-cone's is to a good approximation, so that where
// the search must end is known exactly.
#include "search/design_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace varnolt::sim {
namespace {

// A stand-in antenna: its VSWR at f / Fmin.
using Shape = std::function<double(double ratio)>;

// Falls steeply to 1.5 at edge times Fmin and stays there: a known,
// monotone lower edge; above the limit 3 below edge.
Shape edge_at(double edge) {
  return [edge](double u) { return u < edge ? 3.0 + 20.0 * (edge - u) : 1.5; };
}

// As edge_at, with a bump to 5 between from and to times Fmin, where few
// radials break down.
Shape edge_and_bump(double edge, double from, double to) {
  return [=](double u) { return u >= from && u <= to ? 5.0 : edge_at(edge)(u); };
}

struct StandIn {
  std::map<std::pair<int, int>, Shape> shapes;  // by disc and cone radials
  std::vector<std::pair<int, int>> refused;     // modelled by no wire
  // A spike to 3.5 at one point near 300 MHz on grids finer than 9 MHz: one
  // narrower than the coarse grid's steps of 144-440 MHz (9.25 MHz), which
  // only the full grid's points meet.
  std::vector<std::pair<int, int>> spiked;
  int calls = 0;
  std::size_t evaluated = 0;  // designs, counted once each: the plot's are of one counted
  std::vector<double> grid_steps;
  std::vector<Trial> plotted;  // the trials evaluated on the plot's grid
  // The VSWR's difference at twice the segment density, per cent, on the
  // full grids: none for a choice not listed.
  std::map<std::pair<int, int>, double> denser;

  Evaluate evaluate() {
    return [this](const std::vector<Trial>& trials, const std::vector<Sweep>& grids, Grids kind) {
      ++calls;
      grid_steps.push_back(grids.front().step);
      if (kind == Grids::plot) {
        plotted.insert(plotted.end(), trials.begin(), trials.end());
      }
      std::vector<TrialOutcome> outcomes;
      for (const Trial& t : trials) {
        TrialOutcome o;
        o.trial = t;
        o.inputs.fmin = t.fmin;
        o.inputs.disc_radials = t.radials.disc_radials;
        o.inputs.cone_radials = t.radials.cone_radials;
        const std::pair<int, int> key{t.radials.disc_radials, t.radials.cone_radials};
        if (std::find(refused.begin(), refused.end(), key) != refused.end()) {
          o.refusal = "the cone radials touch at the apex ring";
        } else {
          evaluated += kind == Grids::plot ? 0 : 1;
          for (const Sweep& grid : grids) {
            const std::size_t start = o.points.size();
            for (const double f : grid.frequencies) {
              o.points.push_back({f, 50.0, 0.0, shapes.at(key)(f / t.fmin)});
            }
            const bool spikes = std::find(spiked.begin(), spiked.end(), key) != spiked.end();
            if (grid.step < 9.0 && spikes && grid.from <= 300.0 &&
                grid.frequencies.back() >= 300.0) {
              const auto near_300 = static_cast<std::size_t>((300.0 - grid.from) / grid.step);
              o.points.at(start + near_300).vswr = 3.5;
            }
          }
        }
        if (kind == Grids::full && denser.count(key) > 0) {
          o.denser_percent = denser.at(key);
          o.denser_mhz = grids.front().from;
        }
        outcomes.push_back(std::move(o));
      }
      return std::optional(outcomes);
    };
  }
};

CoverRequest band(double low, double high, std::vector<RadialChoice> choices) {
  return {low, high, 3.0, std::move(choices), {}, {}};
}

CoverRequest bands(std::vector<CoverBand> list, std::vector<RadialChoice> choices) {
  return {list.front().low_mhz, list.back().high_mhz, 3.0, std::move(choices), std::move(list), {}};
}

TEST(DesignSearch, FindsTheHighestFminOfAKnownEdge) {
  const struct {
    double low, high, edge;
    const char* why;
  } cases[] = {
      {144, 148, 1.05, "a narrow band"},
      {144, 440, 1.3, "3:1"},
      {100, 1000, 0.97, "10:1, its edge just below Fmin"},
      {146, 146, 1.1, "a single frequency"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StandIn engine;
    engine.shapes[{16, 16}] = edge_at(c.edge);
    const SearchResult r = search_designs(band(c.low, c.high, {{16, 16}}), engine.evaluate());
    ASSERT_EQ(r.end, SearchEnd::found);
    const double fmin = r.choices[0].confirmed->trial.fmin;
    EXPECT_LE(fmin, c.low / c.edge) << "its VSWR at LOW is below 3";
    EXPECT_GT(fmin * 1.005, c.low / c.edge) << "within the bisection's 0.5 %";
    EXPECT_GE(fmin * 10.0, c.high) << "no design beyond its 10:1 range";
    ASSERT_TRUE(r.choices[0].just_misses);
    EXPECT_GT(r.choices[0].just_misses->trial.fmin, fmin);
    EXPECT_LT(r.choices[0].just_misses->trial.fmin, fmin * 1.006);
    EXPECT_EQ(r.designs_simulated, engine.evaluated);
    EXPECT_LE(engine.calls, 14) << "a bisection, not a scan";
    // The answer is a figure a builder types: four significant digits at most.
    char four_digits[32];
    std::snprintf(four_digits, sizeof four_digits, "%.4g", fmin);
    EXPECT_EQ(std::strtod(four_digits, nullptr), fmin) << fmin;
    ASSERT_EQ(r.full.size(), 1U);
    ASSERT_EQ(r.coarse.size(), 1U);
    EXPECT_LE(r.full[0].step, fmin / 20.0) << "the full grid's steps";
    EXPECT_LE(r.coarse[0].step, r.lowest_fmin / 10.0) << "the coarse grid's steps";
    EXPECT_EQ(r.full[0].frequencies.front(), c.low);
    EXPECT_NEAR(r.full[0].frequencies.back(), c.high, 1e-9);
    EXPECT_LE(r.plot.from, fmin) << "the plot's grid reaches below the band";
    EXPECT_GE(r.plot.frequencies.back(), 10.0 * fmin * (1.0 - 1e-9));
  }
}

TEST(DesignSearch, PrefersTheSmallestAntennaThenTheFewestRadials) {
  const struct {
    double edge_8_8, edge_16_16, edge_24_12;
    RadialChoice want;
    const char* why;
  } cases[] = {
      {1.10, 1.05, 1.02, {24, 12}, "the highest Fmin wins, whatever its radials"},
      {1.10, 1.05, 1.045, {16, 16}, "within 1 %, the fewer radials win"},
      {1.05, 1.05, 1.05, {8, 8}, "a tie goes to the fewest radials"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StandIn engine;
    engine.shapes[{8, 8}] = edge_at(c.edge_8_8);
    engine.shapes[{16, 16}] = edge_at(c.edge_16_16);
    engine.shapes[{24, 12}] = edge_at(c.edge_24_12);
    const SearchResult r =
        search_designs(band(144, 440, {{24, 12}, {16, 16}, {8, 8}}), engine.evaluate());
    ASSERT_EQ(r.end, SearchEnd::found);
    const RadialChoice got = r.choices[*r.chosen].radials;
    EXPECT_EQ(got.disc_radials, c.want.disc_radials);
    EXPECT_EQ(got.cone_radials, c.want.cone_radials);
    EXPECT_EQ(engine.calls, static_cast<int>(engine.grid_steps.size()));
    for (const ChoiceResult& choice : r.choices) {
      EXPECT_TRUE(choice.covers) << "each choice keeps its own result, for the trade";
    }
  }
  const RadialChoice six_twelve{6, 12};
  const RadialChoice eight_eight{8, 8};
  const RadialChoice twelve_six{12, 6};
  EXPECT_TRUE(fewer_radials(eight_eight, six_twelve)) << "16 radials against 18";
  EXPECT_TRUE(fewer_radials(twelve_six, six_twelve)) << "as many: fewer cone radials";
  EXPECT_FALSE(fewer_radials(six_twelve, six_twelve));
}

TEST(DesignSearch, FewRadialsThatBreakDownInsideTheBandFail) {
  StandIn engine;
  // 4/8 starts its band sooner but breaks down from 2.5 to 2.8 Fmin, inside
  // 144-440 MHz at any Fmin whose VSWR is below 3 at 144 MHz.
  engine.shapes[{4, 8}] = edge_and_bump(1.0, 2.5, 2.8);
  engine.shapes[{16, 16}] = edge_at(1.05);
  const SearchResult r = search_designs(band(144, 440, {{4, 8}, {16, 16}}), engine.evaluate());
  ASSERT_EQ(r.end, SearchEnd::found);
  EXPECT_EQ(*r.chosen, 1U);
  ASSERT_TRUE(r.choices[0].best);
  EXPECT_FALSE(r.choices[0].covers);
  EXPECT_LE(r.choices[0].best->trial.fmin, 144.0);
  EXPECT_GT(r.choices[0].best->trial.fmin * 1.005, 144.0);
}

TEST(DesignSearch, ABandNoDesignMeetsGivesTheClosest) {
  StandIn engine;
  engine.shapes[{4, 8}] = edge_and_bump(1.0, 2.0, 2.2);
  engine.shapes[{8, 8}] = [](double u) { return u < 1.1 ? 9.0 : u > 2.5 && u < 2.6 ? 3.2 : 1.5; };
  const SearchResult r = search_designs(band(144, 440, {{4, 8}, {8, 8}}), engine.evaluate());
  EXPECT_EQ(r.end, SearchEnd::none);
  EXPECT_FALSE(r.chosen);
  ASSERT_TRUE(r.closest);
  EXPECT_EQ(*r.closest, 1U) << "3.2 at its worst, against 5";

  StandIn never;
  never.shapes[{16, 16}] = [](double) { return 4.0; };
  const SearchResult none = search_designs(band(144, 440, {{16, 16}}), never.evaluate());
  EXPECT_EQ(none.end, SearchEnd::none);
  EXPECT_EQ(never.calls, 1) << "out after the first round: not even its largest antenna starts";
  EXPECT_FALSE(none.choices[0].best);
  ASSERT_TRUE(none.choices[0].first);
  EXPECT_EQ(none.choices[0].first->trial.fmin, 96.0) << "LOW / 1.5";
  EXPECT_EQ(*none.closest, 0U);
}

TEST(DesignSearch, ABandWiderThanAnyDesignIsRefusedUnsimulated) {
  StandIn engine;
  engine.shapes[{16, 16}] = edge_at(1.0);
  const SearchResult r = search_designs(band(100, 1300, {{16, 16}}), engine.evaluate());
  EXPECT_EQ(r.end, SearchEnd::too_wide);
  EXPECT_EQ(engine.calls, 0);
  EXPECT_EQ(r.lowest_fmin, 130.0) << "HIGH / 10";
  EXPECT_GT(r.lowest_fmin, r.highest_fmin);
  EXPECT_TRUE(search_space(band(100, 1300, {})).coarse.empty());
  EXPECT_FALSE(search_space(band(100, 1100, {})).coarse.empty())
      << "11:1 is searched: its lowest Fmin 110 is below 100 / 0.888158";
}

// A floor under the search (the radials' sag in a given tube) raises its
// lowest Fmin, the first round's trial, and never past its highest: 144 MHz
// is the cutoff of Fmin 162.13, and the search starts from 96 (LOW / 1.5)
// without one.
TEST(DesignSearch, TheSearchStartsNoLowerThanItsLeastFmin) {
  struct Case {
    double least;
    double want_lowest;
    const char* why;
  };
  const Case cases[] = {
      {0, 96, "no floor"},
      {50, 96, "a floor below the search's own start moves nothing"},
      {133.07926, 133.1, "the roundest figure a little above the floor"},
      {170, 161.4, "a floor above the highest: a step of the bisection below it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CoverRequest request = band(144, 150, {{4, 8}});
    request.least_fmin = c.least;
    const SearchSpace space = search_space(request);
    EXPECT_EQ(space.lowest_fmin, c.want_lowest);
    EXPECT_FALSE(space.coarse.empty()) << "the search still has its range";
    StandIn engine;
    engine.shapes[{4, 8}] = edge_at(1.05);
    const SearchResult r = search_designs(request, engine.evaluate());
    ASSERT_TRUE(r.choices[0].first);
    EXPECT_EQ(r.choices[0].first->trial.fmin, c.want_lowest) << "the first round's trial";
  }
}

TEST(DesignSearch, ADesignThatFailsOnTheFullGridGivesWayToTheNext) {
  StandIn engine;
  engine.shapes[{8, 8}] = edge_at(1.02);
  engine.spiked = {{8, 8}};
  engine.shapes[{16, 16}] = edge_at(1.05);
  const SearchResult r = search_designs(band(144, 440, {{8, 8}, {16, 16}}), engine.evaluate());
  ASSERT_EQ(r.end, SearchEnd::found);
  EXPECT_EQ(*r.chosen, 1U);
  EXPECT_TRUE(r.choices[0].covers) << "on the coarse grid";
  EXPECT_TRUE(r.choices[0].failed_confirmation);
  ASSERT_TRUE(r.choices[0].confirmed);
  // Only the proposal is solved on the plot's grid, and its points follow
  // its bands' there; the one that failed has its bands' alone.
  ASSERT_EQ(engine.plotted.size(), 1U);
  EXPECT_EQ(engine.plotted.front().radials.disc_radials, 16);
  EXPECT_EQ(engine.plotted.front().fmin, r.choices[1].confirmed->trial.fmin);
  EXPECT_EQ(r.choices[1].confirmed->points.size(),
            r.full.front().frequencies.size() + r.plot.frequencies.size());
  EXPECT_EQ(r.choices[0].confirmed->points.size(), r.full.front().frequencies.size());
}

// A proposal found, a smaller antenna that failed for the margin alone is
// searched again below limits lowered by its difference at twice the
// segment density: at a slightly lower Fmin it holds, and it is still the
// smaller, so it is proposed rather than the larger one found first.
TEST(DesignSearch, ASmallerAntennaThatFailsOnlyForItsMarginIsSearchedAgain) {
  // Like edge_at, but the VSWR falls on from 2.95 at the edge, so that the
  // margin decides.
  const auto near_the_limit = [](double edge) -> Shape {
    return [edge](double u) {
      return u < edge ? 3.0 + 20.0 * (edge - u) : std::max(1.5, 2.95 - 20.0 * (u - edge));
    };
  };
  StandIn engine;
  engine.shapes[{16, 16}] = near_the_limit(1.05);
  engine.denser[{16, 16}] = 3.0;
  engine.shapes[{8, 8}] = near_the_limit(1.10);
  std::size_t told = 0;
  const SearchResult r = search_designs(band(144, 148, {{8, 8}, {16, 16}}), engine.evaluate(),
                                        [&told](std::size_t choices, double percent) {
                                          told = choices;
                                          EXPECT_EQ(percent, 3.0);
                                        });
  ASSERT_EQ(r.end, SearchEnd::found);
  EXPECT_EQ(told, 1U) << "the 16/16 choice alone, ranked before the 8/8 found";
  ASSERT_TRUE(r.chosen);
  EXPECT_EQ(r.choices[*r.chosen].radials.disc_radials, 16);
  const double fmin = r.choices[*r.chosen].confirmed->trial.fmin;
  EXPECT_LT(fmin, 144 / 1.05) << "lower than where its margin failed";
  EXPECT_GT(fmin, 144 / 1.10 * 1.01) << "and still the smaller antenna";
  ASSERT_EQ(engine.plotted.size(), 1U) << "the proposal's plot alone, not the first one found";
  EXPECT_EQ(engine.plotted.back().fmin, fmin);
}

TEST(DesignSearch, RefusalsAndAStopEndTheirChoicesOrTheSearch) {
  StandIn engine;
  engine.shapes[{16, 16}] = edge_at(1.05);
  engine.refused = {{24, 24}};
  const SearchResult r = search_designs(band(144, 148, {{24, 24}, {16, 16}}), engine.evaluate());
  ASSERT_EQ(r.end, SearchEnd::found);
  EXPECT_EQ(*r.chosen, 1U);
  EXPECT_FALSE(r.choices[0].best);
  ASSERT_TRUE(r.choices[0].first);
  EXPECT_FALSE(r.choices[0].first->refusal.empty());
  EXPECT_EQ(r.designs_simulated, engine.evaluated) << "a refused design is not simulated";

  int calls = 0;
  const Evaluate stops = [&calls](const std::vector<Trial>&, const std::vector<Sweep>&, Grids) {
    ++calls;
    return std::optional<std::vector<TrialOutcome>>();
  };
  EXPECT_EQ(search_designs(band(144, 148, {{16, 16}}), stops).end, SearchEnd::stopped);
  EXPECT_EQ(calls, 1);
}

// Two bands at once, on stand-ins whose VSWR is below 3 from 1.2 Fmin up to
// top Fmin, with a bump to 5 between them: the answer is the highest Fmin
// that puts LOW at 1.2 Fmin or above and 440 MHz at top Fmin or below.
TEST(DesignSearch, SeveralBandsAreMetAtOnceWhateverLiesBetween) {
  const auto passband = [](double top) {
    return [top](double u) { return u >= 1.2 && u <= top && !(u > 1.5 && u < 2.8) ? 1.5 : 5.0; };
  };
  const struct {
    double top;
    std::vector<CoverBand> list;
    bool found;
    const char* why;
  } cases[] = {
      {4.0, {{144, 148, 3.0}, {430, 440, 3.0}}, true, "the bump between the bands is let be"},
      {3.2, {{144, 148, 3.0}, {430, 440, 3.0}}, false, "440 MHz is beyond 3.2 Fmin at 120 MHz"},
      {4.0, {{144, 148, 3.0}, {430, 440, 1.4}}, false, "70 cm's own limit 1.4 is not met"},
      {4.0, {{144, 148, 3.0}, {300, 310, 3.0}}, false, "300 MHz lies in the bump"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StandIn engine;
    engine.shapes[{16, 16}] = passband(c.top);
    const SearchResult r = search_designs(bands(c.list, {{16, 16}}), engine.evaluate());
    ASSERT_EQ(r.end, c.found ? SearchEnd::found : SearchEnd::none);
    ASSERT_EQ(r.coarse.size(), 2U) << "a coarse grid for each band, none between";
    EXPECT_EQ(r.coarse[1].frequencies.front(), c.list[1].low_mhz);
    if (!c.found) {
      continue;
    }
    const ChoiceResult& chosen = r.choices[*r.chosen];
    EXPECT_LE(chosen.confirmed->trial.fmin, 120.0);
    EXPECT_GT(chosen.confirmed->trial.fmin * 1.005, 120.0);
    ASSERT_EQ(r.full.size(), 2U);
    ASSERT_EQ(chosen.worst_confirmed.size(), 2U) << "each band's worst point";
    EXPECT_EQ(r.full[0].frequencies.size(), 11U) << "144-148 in 0.4 MHz steps";
    EXPECT_EQ(r.full[1].frequencies.size(), 11U) << "430-440 in 1 MHz steps";
    EXPECT_EQ(chosen.worst_confirmed[1].vswr, 1.5);
    EXPECT_EQ(chosen.confirmed->points.size(), 22U + r.plot.frequencies.size())
        << "the bands' points, then the plot's";
  }
}

TEST(DesignSearch, RoundestFigures) {
  const struct {
    double lo, hi, want;
    const char* why;
  } cases[] = {
      {117.5, 131.6, 120, "two digits"},
      {137.41, 137.58, 137.5, "four digits"},
      {96, 96.2, 96, "the low end itself"},
      {0.0123, 0.0131, 0.013, "below one"},
      {1234, 1999, 1300, "one digit (2000) would be above hi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const double got = roundest_between(c.lo, c.hi);
    EXPECT_EQ(got, c.want) << std::hexfloat << got;
  }
}

TEST(DesignSearch, FullGridSteps) {
  EXPECT_EQ(full_grid_step(144, 440, 137.5), 1.0) << "1 MHz at most on a wide band";
  EXPECT_EQ(full_grid_step(26, 30, 25.3), 0.4) << "a tenth of the band";
  EXPECT_EQ(full_grid_step(28, 29.7, 27.52), 0.17)
      << "10 m: 0.17, though 29.7 - 28 is 1.6999999999999993";
  EXPECT_EQ(full_grid_step(100, 130, 13.75), 0.625) << "48 steps, the first short figure";
  EXPECT_EQ(full_grid_step(146, 146, 140), 1.0) << "a single frequency: Fmin / 20, 1 MHz at most";
  EXPECT_EQ(full_grid_step(146, 146, 10), 0.5) << "a single frequency: Fmin / 20";
  EXPECT_EQ(full_grid_step(144, 148, 140), 0.4) << "a tenth of a narrow band: 11 points, not 2";
  EXPECT_EQ(full_grid_step(420, 450, 300), 1.0) << "1 MHz: 31 points, not 3";
  EXPECT_EQ(full_grid_step(50, 54, 40), 0.4);
  std::mt19937 random(14);
  std::uniform_real_distribution<double> mhz(1.0, 3000.0);
  for (int i = 0; i < 1000; ++i) {
    const double low = mhz(random);
    const double high = low * std::uniform_real_distribution<double>(1.0, 11.0)(random);
    const double fmin = low / std::uniform_real_distribution<double>(0.9, 1.5)(random);
    const double step = full_grid_step(low, high, fmin);
    const double steps = (high - low) / step;
    EXPECT_LE(step, fmin / 20.0) << low << " " << high << " " << fmin;
    EXPECT_LE(step, 1.0);
    EXPECT_LE(step, (high - low) / 10.0 * (1.0 + 1e-12));
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << "equal steps end on HIGH";
  }
}

}  // namespace
}  // namespace varnolt::sim
