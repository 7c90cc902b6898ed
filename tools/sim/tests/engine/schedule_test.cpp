// SPDX-License-Identifier: MIT
#include "engine/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace varnolt::sim {
namespace {

TEST(Schedule, SplitsIntoNearlyEqualParts) {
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
    std::size_t next = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].first, next) << "consecutive, in order";
      EXPECT_EQ(parts[i].count, c.sizes[i]);
      next += parts[i].count;
    }
  }
}

// Every frequency of every run in exactly one part, each part inside its
// run, its cost what its start and frequencies cost.
void expect_whole_runs(const std::vector<CostedRun>& runs, const std::vector<EnginePart>& parts) {
  for (std::size_t r = 0; r < runs.size(); ++r) {
    std::vector<int> seen(runs[r].frequencies.count, 0);
    for (const EnginePart& p : parts) {
      if (p.run != r) {
        continue;
      }
      ASSERT_GE(p.part.first, runs[r].frequencies.first);
      ASSERT_LE(p.part.first + p.part.count, runs[r].frequencies.first + runs[r].frequencies.count);
      EXPECT_GT(p.part.count, 0U);
      EXPECT_DOUBLE_EQ(
          p.cost, runs[r].start_cost + static_cast<double>(p.part.count) * runs[r].frequency_cost);
      for (std::size_t k = 0; k < p.part.count; ++k) {
        ++seen[p.part.first - runs[r].frequencies.first + k];
      }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()))
        << "run " << r;
  }
}

// The pool starts parts in order, each in the first process slot to free.
TEST(Schedule, PoolEndIsWhenTheLastPartEnds) {
  const std::vector<EnginePart> parts{
      {0, {0, 1}, 3}, {0, {1, 1}, 2}, {0, {2, 1}, 2}, {0, {3, 1}, 1}};
  EXPECT_EQ(pool_end(parts, 2), 4) << "3 then 1 in one slot, 2 then 2 in the other";
  EXPECT_EQ(pool_end(parts, 1), 8);
  EXPECT_EQ(pool_end(parts, 8), 3);
  EXPECT_EQ(pool_end({}, 4), 0);
}

// Frequencies shared out by cost: equal frequencies as evenly as whole ones
// go; bands of unequal cost in parts that end together; as few processes
// as do that.
TEST(Schedule, SharesFrequenciesByCost) {
  {
    SCOPED_TRACE("one deck of equal frequencies: as even as whole frequencies make it");
    const std::vector<CostedRun> runs{{{0, 185}, 3.5, 0.05}};
    const std::vector<EnginePart> parts = share_by_cost(runs, 15);
    expect_whole_runs(runs, parts);
    ASSERT_EQ(parts.size(), 15U);
    for (const EnginePart& p : parts) {
      EXPECT_TRUE(p.part.count == 12 || p.part.count == 13) << p.part.count;
    }
  }
  {
    SCOPED_TRACE("one process: each deck whole, the costliest first");
    const std::vector<CostedRun> runs{
        {{0, 8}, 0.02, 0.05}, {{8, 40}, 0.04, 0.03}, {{48, 30}, 0.03, 0.02}};
    const std::vector<EnginePart> parts = share_by_cost(runs, 1);
    expect_whole_runs(runs, parts);
    ASSERT_EQ(parts.size(), 3U);
    EXPECT_EQ(parts[0].run, 1U);
    EXPECT_EQ(parts[1].run, 2U);
    EXPECT_EQ(parts[2].run, 0U);
  }
  {
    // The graded bands of 16/16 at 100 MHz, as the model estimates them: a
    // top band eight times as costly as the lowest.
    SCOPED_TRACE("bands of unequal cost end together");
    std::vector<CostedRun> runs;
    const std::size_t counts[] = {8, 17, 11, 13, 17, 21, 26, 32, 40};
    const double costs[] = {0.018, 0.012, 0.012, 0.013, 0.015, 0.017, 0.021, 0.027, 0.038};
    std::size_t first = 0;
    double total = 0;
    for (std::size_t i = 0; i < std::size(counts); ++i) {
      runs.push_back({{first, counts[i]}, costs[i], 0.02});
      first += counts[i];
      total += 0.02 + static_cast<double>(counts[i]) * costs[i];
    }
    for (const unsigned jobs : {4U, 12U, 15U}) {
      SCOPED_TRACE(jobs);
      const std::vector<EnginePart> parts = share_by_cost(runs, jobs);
      expect_whole_runs(runs, parts);
      const double ideal = total / jobs;
      EXPECT_LT(pool_end(parts, jobs), 1.15 * ideal) << "the last ends soon after the rest";
      EXPECT_LE(parts.size(), runs.size() + jobs) << "a process per slot and band at most";
    }
  }
  {
    SCOPED_TRACE("more slots than frequencies: one frequency a process");
    const std::vector<CostedRun> runs{{{0, 3}, 1.0, 0.0}};
    const std::vector<EnginePart> parts = share_by_cost(runs, 15);
    expect_whole_runs(runs, parts);
    EXPECT_EQ(parts.size(), 3U);
  }
  EXPECT_TRUE(share_by_cost({}, 4).empty());
  EXPECT_TRUE(share_by_cost({{{0, 0}, 1.0, 0.0}}, 4).empty());
}

// Parts that end in another order than they were started in: each record
// goes to its own frequency, and what no part solved stays empty.
TEST(Schedule, RejoinsByFrequencyNotByOrder) {
  const std::vector<std::pair<std::size_t, double>> solved{
      {4, 104.0}, {5, 105.0}, {0, 100.0}, {1, 101.0}, {2, 102.0}};
  const std::vector<std::optional<double>> joined = join_by_frequency(7, solved);
  const std::vector<std::optional<double>> want{100.0, 101.0, 102.0,       std::nullopt,
                                                104.0, 105.0, std::nullopt};
  EXPECT_EQ(joined, want);
}

}  // namespace
}  // namespace varnolt::sim
