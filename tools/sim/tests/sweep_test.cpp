// SPDX-License-Identifier: MIT
#include "sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnolt::sim {
namespace {

// Covers the same sweeps as the options test, but passes the limits directly. The row from 5.68 to
// 71 by 0.355 is what Fmin 7.1 gives by default: 0.8, 10 and 0.05 times 7.1.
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

// Frequencies are told apart by their labels, so two of them must not print alike. Both the start
// and the step can call for more than three decimals: 100.00001 needs five even with a step of 1.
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sweep s = make_sweep(c.from, c.to, c.step);
    EXPECT_EQ(s.label_decimals, c.decimals);
    // A set drops duplicates, so its size equals the number of frequencies just when no two labels
    // are the same.
    std::set<std::string> labels;
    for (const double f : s.frequencies) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*f", s.label_decimals, f);
      labels.insert(buffer);
    }
    EXPECT_EQ(labels.size(), s.frequencies.size()) << "every frequency its own label";
  }
}

// The remainder is spread over the first parts: 185 = 15 * 12 + 5, so five parts take 13 and ten
// take 12. With fewer frequencies than jobs there are fewer parts, not empty ones, and a count of
// 0 gives no part.
TEST(Sweep, SplitsIntoNearlyEqualParts) {
  struct Case {
    std::size_t count;
    unsigned jobs;
    std::vector<std::size_t> sizes;
    std::string_view why;
  };
  const Case cases[] = {
      {185, 15, {13, 13, 13, 13, 13, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, "the default sweep"},
      {185, 1, {185}, "one job takes all"},
      {3, 15, {1, 1, 1}, "never more parts than frequencies"},
      {10, 5, {2, 2, 2, 2, 2}, "an even split"},
      {0, 4, {}, "nothing to run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<SweepPart> parts = split_sweep(c.count, c.jobs);
    ASSERT_EQ(parts.size(), c.sizes.size());
    // next is where the previous part ended. Checking it against first, along with the sizes,
    // shows that the parts leave no gap and do not overlap.
    std::size_t next = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].first, next) << "consecutive, in order";
      EXPECT_EQ(parts[i].count, c.sizes[i]);
      next += parts[i].count;
    }
  }
}

// Parts that end in another order than they were started in: each record
// goes to its own frequency, and what no part solved stays empty.
TEST(Sweep, RejoinsByFrequencyNotByOrder) {
  // Each value is 100 plus its index, so a misplaced record is easy to spot. The records for 4 and
  // 5 come first, as if a later part had finished early.
  const std::vector<std::pair<std::size_t, double>> solved{
      {4, 104.0}, {5, 105.0}, {0, 100.0}, {1, 101.0}, {2, 102.0}};
  // Seven places for five records: 3 and 6 must stay empty rather than let later values move up.
  const std::vector<std::optional<double>> joined = join_by_frequency(7, solved);
  const std::vector<std::optional<double>> want{100.0, 101.0, 102.0,       std::nullopt,
                                                104.0, 105.0, std::nullopt};
  EXPECT_EQ(joined, want);
}

}  // namespace
}  // namespace varnolt::sim
