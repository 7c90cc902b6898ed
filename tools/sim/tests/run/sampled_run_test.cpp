// SPDX-License-Identifier: MIT
// A design run that solves its sweep only where the curve needs it, driven
// with the stand-in engine over a rippled curve (RIPPLE_OHMS) against the
// same run solved at every frequency: the rows it estimates are marked and
// counted, stay within a few tenths of a per cent of the solved ones, and
// no worst case it reports comes from an estimate.
#include "run/sampled_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "report/model_check.h"
#include "run/design_plan.h"
#include "run/design_run.h"
#include "run/recording_sink.h"
#include "run/stand_in.h"

namespace varnolt::sim {
namespace {

struct Ran {
  DesignPlan plan;
  DesignRunResult result;
};

Ran ran(std::vector<std::string_view> args) {
  RecordingSink sink;
  Ran r{planned(args, sink), {}};
  r.result = run_design(r.plan, stand_in, {4, std::nullopt}, sink);
  EXPECT_EQ(r.result.solved.end, SimulationEnd::solved);
  return r;
}

const DesignRow& row_at_mhz(const std::vector<DesignRow>& rows, double mhz) {
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [mhz](const DesignRow& r) { return r.point.mhz == mhz; });
  EXPECT_NE(it, rows.end()) << mhz << " MHz";
  return it == rows.end() ? rows.front() : *it;
}

// The default sweep of 185 frequencies, its reactance rippled so that the
// curve has bumps inside its bands.
TEST(SampledRun, EstimatedRowsAreMarkedCountedAndCloseToTheSolvedOnes) {
  const Setting ripple("RIPPLE_OHMS", "20");
  const std::vector<std::string_view> args{"--fmin", "100", "--disc", "4", "--cone", "8"};
  const Ran sampled = ran(args);
  std::vector<std::string_view> every_args = args;
  every_args.emplace_back("--solve-every");
  const Ran every = ran(every_args);

  ASSERT_EQ(sampled.result.rows.size(), 185U);
  ASSERT_EQ(every.result.rows.size(), 185U);
  ASSERT_EQ(sampled.result.summaries.size(), 1U);
  const DesignSummary& summary = sampled.result.summaries.front();
  ASSERT_TRUE(summary.sampled);
  std::size_t solved = 0;
  double largest = 0.0;
  for (std::size_t k = 0; k < 185; ++k) {
    const DesignRow& r = sampled.result.rows[k];
    const DesignRow& e = every.result.rows[k];
    EXPECT_FALSE(e.estimated) << "--solve-every estimates nothing";
    if (r.estimated) {
      largest = std::max(largest, *r.estimated);
      EXPECT_LE(*r.estimated, 0.002) << r.point.mhz << " MHz";
    } else {
      ++solved;
      EXPECT_EQ(r.point.vswr, e.point.vswr) << "a solved row is the engine's: " << r.point.mhz;
    }
    EXPECT_NEAR(r.point.vswr, e.point.vswr, 0.003 * e.point.vswr) << r.point.mhz << " MHz";
  }
  EXPECT_EQ(summary.sampled->solved, solved);
  EXPECT_EQ(summary.sampled->frequencies, 185U);
  EXPECT_EQ(summary.sampled->largest_error, largest);
  EXPECT_LT(solved, 140U) << "the sampling saves nothing";
  EXPECT_GT(185U - solved, 0U);
  EXPECT_FALSE(every.result.summaries.front().sampled);
  // The band ends of every deck are solved.
  for (const ModelBand& band : sampled.plan.sweep_models.front().bands) {
    EXPECT_FALSE(sampled.result.rows[band.first].estimated);
    EXPECT_FALSE(sampled.result.rows[band.first + band.count - 1].estimated);
  }
}

// Whatever the summary names as a worst case is a solved frequency: the
// worst VSWR inside the band, each band's highest, the whole sweep's, and
// where the twice-density sweep differs most.
TEST(SampledRun, AWorstCaseIsAlwaysASolvedPoint) {
  struct Case {
    std::vector<std::string_view> args;
    const char* why;
  };
  // Over 300 to 700 MHz in steps of 2, the ripple's peaks fall between the
  // frequencies the curve alone asks for: without solving its worst cases,
  // the run would report the worst at 684 MHz and 542 MHz from estimates.
  const Case cases[] = {
      {{"--fmin", "100", "--disc", "4", "--cone", "8", "--from", "300", "--to", "700", "--step",
        "2"},
       "the summary's worst"},
      {{"--fmin", "100", "--disc", "4", "--cone", "8", "--from", "300", "--to", "700", "--step",
        "2", "--bands", "350-400,500-560"},
       "and each band's highest"},
      {{"--fmin", "100", "--disc", "4", "--cone", "8", "--from", "300", "--to", "700", "--step",
        "2", "--check"},
       "and where the twice-density sweep differs most"},
  };
  const Setting ripple("RIPPLE_OHMS", "30");
  const Setting period("RIPPLE_MHZ", "15");
  const Setting denser("DENSER_R", "1.02");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Ran r = ran(c.args);
    ASSERT_EQ(r.result.summaries.size(), 1U);
    const DesignSummary& s = r.result.summaries.front();
    ASSERT_TRUE(s.sampled) << "nothing was estimated: the case shows nothing";
    EXPECT_FALSE(row_at_mhz(r.result.rows, s.summary.worst_mhz).estimated);
    for (const CoverBand& band : r.plan.design.bands) {
      const DesignRow* highest = nullptr;
      for (const DesignRow& row : r.result.rows) {
        if (row.point.mhz >= band.low_mhz && row.point.mhz <= band.high_mhz &&
            (highest == nullptr || row.point.vswr > highest->point.vswr)) {
          highest = &row;
        }
      }
      ASSERT_NE(highest, nullptr);
      EXPECT_FALSE(highest->estimated) << band.low_mhz << " to " << band.high_mhz << " MHz";
    }
    if (s.convergence) {
      const std::size_t k =
          static_cast<std::size_t>(std::find_if(r.result.rows.begin(), r.result.rows.end(),
                                                [&](const DesignRow& row) {
                                                  return row.point.mhz == s.convergence->at_mhz;
                                                }) -
                                   r.result.rows.begin());
      ASSERT_LT(k, r.result.rows.size());
      EXPECT_FALSE(r.result.rows[k].estimated);
      const auto& denser_estimates = r.result.solved.estimated[2];
      EXPECT_TRUE(denser_estimates.empty() || !denser_estimates[k])
          << "the twice-density sweep is solved there too";
    }
  }
}

// A run whose rows show what is solved at each frequency solves them all.
TEST(SampledRun, APatternAtEachFrequencyIsSolvedEverywhere) {
  const Setting ripple("RIPPLE_OHMS", "20");
  const Ran r = ran({"--fmin", "100", "--disc", "4", "--cone", "8", "--to", "300", "--pattern"});
  ASSERT_FALSE(r.result.rows.empty());
  for (const DesignRow& row : r.result.rows) {
    EXPECT_FALSE(row.estimated) << row.point.mhz << " MHz";
  }
  EXPECT_FALSE(r.result.summaries.front().sampled);
}

}  // namespace
}  // namespace varnolt::sim
