// SPDX-License-Identifier: MIT
#include "model/sweep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_models.h"

namespace varnolt::sim {
namespace {

TEST(Sweep, Frequencies) {
  struct Case {
    double from;
    double to;
    double step;
    std::size_t count;
    double last;
    std::string_view why;
  };
  const Case cases[] = {
      {80, 1000, 5, 185, 1000.0, "the default sweep of the 100 MHz design"},
      {150, 250, 50, 3, 250.0, "the end is included when a step lands on it"},
      {150, 249, 50, 2, 200.0, "and not overshot when none does"},
      {200, 200, 5, 1, 200.0, "a single frequency"},
      {5.68, 71, 0.355, 185, 71.0, "a step that is not a whole number still ends on 10 Fmin"},
      {0.1, 1.15, 0.1, 11, 0.1 + 10 * 0.1,
       "each frequency is from + k step: a running sum would end on 1.0999999999999999"},
      {0.1, 0.3, 0.1, 3, 0.3, "a last step that lands on --to within rounding ends on --to itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sweep s = make_sweep(c.from, c.to, c.step);
    ASSERT_EQ(s.frequencies.size(), c.count);
    EXPECT_EQ(s.frequencies.front(), c.from);
    EXPECT_EQ(s.frequencies.back(), c.last);
  }
}

TEST(Sweep, LabelsCarryTheDecimalsTheStepNeeds) {
  struct Case {
    double from;
    double to;
    double step;
    int decimals;
    std::string_view why;
  };
  const Case cases[] = {
      {80, 1000, 5, 3, "three at least, as the table always had"},
      {100, 100.001, 0.0005, 4, "100.001 three times with three"},
      {100, 100.001, 0.00025, 5, "a quarter of a thousandth"},
      {100.00001, 110, 1, 5, "the start needs them too"},
      {0.1, 1.15, 0.1, 3, "a step held inexactly in binary is still a decimal one"},
      {100, 110, 1.0 / 3.0, 3, "no count of decimals writes a third: enough to tell them apart"},
      {100, 100.001, 0.0001 / 3.0, 6, "nor a third of a ten-thousandth"},
      {0.00001, 1, 1.0 / 3.0, 5, "a third, from a start that three decimals would write as 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sweep s = make_sweep(c.from, c.to, c.step);
    EXPECT_EQ(s.label_decimals, c.decimals);
    std::set<std::string> labels;
    for (const double f : s.frequencies) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*f", s.label_decimals, f);
      labels.insert(buffer);
    }
    EXPECT_EQ(labels.size(), s.frequencies.size()) << "every frequency its own label";
  }
}

TEST(Sweep, FrequenciesTheLabelsCannotTellApart) {
  struct Case {
    double from;
    double to;
    double step;
    std::optional<std::size_t> first;
    std::string_view why;
  };
  const Case cases[] = {
      {80, 1000, 5, std::nullopt, "the default sweep of the 100 MHz design"},
      {1e-9, 2e-9, 1e-9, std::nullopt, "nine decimals tell 1e-9 steps apart"},
      {1e-9, 2e-9, 1e-10, 1, "but not tenths of them: 0.000000001 twice"},
      {1.5e-9, 2e-9, 1e-10, 2, "the first two round apart, the next not"},
      {1e-10, 1, 0.1, 0, "the first would read 0.000000000"},
      {4e-10, 1, 0.1, 0, "as would 4e-10"},
      {6e-10, 1, 0.1, std::nullopt, "6e-10 reads 0.000000001"},
      {1e-308, 1, 0.1, 0, "it failed \"at 0 MHz\""},
      {1e12, 1e12 + 0.001, 1e-5, 1, "the doubles near 1e12 are 1.2e-4 apart"},
      {1e15, 1e15 + 1, 0.125, std::nullopt, "steps of a whole ulp are doubles of their own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sweep s = make_sweep(c.from, c.to, c.step);
    EXPECT_EQ(first_unlabelled(s), c.first);
    // The oracle: the labels themselves.
    std::set<std::string> labels;
    for (std::size_t k = 0; k < s.frequencies.size(); ++k) {
      labels.insert(sweep_label(s, k));
    }
    const bool zero = sweep_label(s, 0).find_first_not_of("0.") == std::string::npos;
    EXPECT_EQ(!c.first.has_value(), labels.size() == s.frequencies.size() && !zero);
  }
  EXPECT_EQ(sweep_label(make_sweep(1e-9, 2e-9, 1e-10), 1), "0.000000001");
}

// Frequencies of --at join the sweep in order, once, with the decimals
// their labels need; the FR cards then solve the grid's neighbours in one
// run and each frequency off it in a run of its own.
TEST(Sweep, FrequenciesAddedAndTheRunsThatSolveThem) {
  struct Run {
    double first;
    double step;
    std::size_t count;
  };
  struct Case {
    std::vector<double> extra;
    std::vector<double> frequencies;
    int decimals;
    std::vector<Run> runs;
    std::string_view why;
  };
  const Case cases[] = {
      {{}, {100, 110, 120, 130}, 3, {{100, 10, 4}}, "the grid alone, one run"},
      {{110}, {100, 110, 120, 130}, 3, {{100, 10, 4}}, "a frequency it holds is not repeated"},
      {{110.0000000001}, {100, 110, 120, 130}, 3, {{100, 10, 4}}, "to a billionth of it"},
      {{125, 105},
       {100, 105, 110, 120, 125, 130},
       3,
       {{100, 10, 1}, {105, 0, 1}, {110, 10, 2}, {125, 0, 1}, {130, 10, 1}},
       "in order, whatever order they were asked in"},
      {{146.0625},
       {100, 110, 120, 130, 146.0625},
       4,
       {{100, 10, 4}, {146.0625, 0, 1}},
       "beyond the last step, with the fourth decimal it needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sweep s = with_frequencies(make_sweep(100, 130, 10), c.extra);
    EXPECT_EQ(s.frequencies, c.frequencies);
    EXPECT_EQ(s.label_decimals, c.decimals);
    const std::vector<FrequencyRun> runs = frequency_runs(s, 0, s.frequencies.size());
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
      EXPECT_EQ(runs[k].first_mhz, c.runs[k].first);
      EXPECT_EQ(runs[k].step_mhz, c.runs[k].step);
      EXPECT_EQ(runs[k].count, c.runs[k].count);
    }
  }
  const Sweep s = with_frequencies(make_sweep(100, 130, 10), {105});
  const std::vector<FrequencyRun> middle = frequency_runs(s, 1, 3);
  ASSERT_EQ(middle.size(), 2U) << "a part of the sweep, as a job solves it";
  EXPECT_EQ(middle[0].first_mhz, 105);
  EXPECT_EQ(middle[1].first_mhz, 110);
  EXPECT_EQ(middle[1].count, 2U);
}

// A design's bands join its sweep on their full grids, their edges
// included, where the steps' range reaches: a band is judged at a dozen
// points or more, whatever the step.
TEST(Sweep, EachBandJoinsTheSweepOnItsFullGrid) {
  struct Case {
    double fmin;
    std::vector<CoverBand> bands;
    std::vector<double> at;
    std::vector<double> frequencies;
    std::string_view why;
  };
  const Case cases[] = {
      {100,
       {{114, 116.5, 3}},
       {},
       {100, 110, 114, 114.25, 114.5, 114.75, 115, 115.25, 115.5, 115.75, 116, 116.25, 116.5, 120,
        130},
       "a band between two steps: its edges and ten steps of it, a tenth of the band"},
      {100,
       {{118, 130, 3}},
       {},
       {100, 110, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130},
       "1 MHz at most; the steps it shares with the sweep are not repeated"},
      {10,
       {{120, 126, 3}},
       {},
       {100, 110, 120, 120.5, 121, 121.5, 122, 122.5, 123, 123.5, 124, 124.5, 125, 125.5, 126, 130},
       "Fmin / 20 at most, the design's default step"},
      {100,
       {{125, 135, 3}},
       {},
       {100, 110, 120, 125, 126, 127, 128, 129, 130},
       "a band past the sweep's top is judged where the sweep reaches"},
      {100,
       {{95, 105, 3}, {140, 150, 3}},
       {},
       {100, 101, 102, 103, 104, 105, 110, 120, 130},
       "below the sweep's start likewise, and a band beyond it adds nothing"},
      {100,
       {{114, 116.5, 3}},
       {115, 105},
       {100, 105, 110, 114, 114.25, 114.5, 114.75, 115, 115.25, 115.5, 115.75, 116, 116.25, 116.5,
        120, 130},
       "--at's frequencies join as well, once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Design design;
    design.antenna.inputs.fmin = c.fmin;
    design.sweep = {100, 130, 10, c.at, false};
    design.bands = c.bands;
    EXPECT_EQ(sweep_of(design).frequencies, c.frequencies);
  }
}

}  // namespace
}  // namespace varnolt::sim
