// SPDX-License-Identifier: MIT
#include "engine/progress_bar.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

TEST(ProgressBar, Line) {
  struct Case {
    std::size_t solved;
    std::size_t total;
    std::optional<double> left;
    std::string_view want;
  };
  const Case cases[] = {
      {0, 185, std::nullopt, "[..........] 0/185 frequencies, estimating time left"},
      {37, 185, 120.0, "[##........] 37/185 frequencies, 2 min 0 s left"},
      {92, 185, 9.6, "[####......] 92/185 frequencies, 10 s left"},
      {185, 185, 0.0, "[##########] 185/185 frequencies, 0 s left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progress_bar_text(c.solved, c.total, c.left, 10), c.want);
  }
  EXPECT_EQ(redrawn("[#.] 1/2"), "\r[#.] 1/2\x1b[K") << "erases what a longer line left";
}

JobProgress job(std::size_t frequencies, std::size_t solved, double cost,
                std::optional<double> started, double last_solved, bool ended = false) {
  return {frequencies, solved, cost, started, last_solved, ended};
}

// A design run's line counts its table's rows, the jobs' solves beyond
// them (the twice-density check's, at twice the cost) folded into the share.
TEST(ProgressBar, RowsDone) {
  struct Case {
    std::vector<JobProgress> jobs;
    std::size_t rows;
    std::size_t want;
    std::string_view why;
  };
  const Case cases[] = {
      {{job(97, 0, 1.0, 0.0, 0.0), job(97, 0, 2.0, std::nullopt, 0.0)}, 97, 0, "nothing solved"},
      {{job(97, 97, 1.0, 0.0, 5.0, true), job(97, 0, 2.0, 5.0, 5.0)},
       97,
       32,
       "the design's sweep solved, its check's, twice as costly, not: a third"},
      {{job(97, 97, 1.0, 0.0, 5.0, true), job(10, 9, 1.0, 0.0, 5.0)},
       97,
       96,
       "one solve of 107 left: one row short, not rounded up to all"},
      {{job(97, 97, 1.0, 0.0, 5.0, true), job(10, 10, 1.0, 0.0, 5.0, true)},
       97,
       97,
       "every solve done: every row, not 107"},
      {{job(4, 6, 1.0, 0.0, 5.0)}, 4, 4, "more tables than asked count as the asked"},
      {{}, 97, 97, "nothing to solve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(rows_done(c.jobs, c.rows), c.want);
  }
}

// Jobs whose frequencies each take the same time per unit of cost, seen
// part of the way through: the estimate is the time they still take.
TEST(ProgressBar, TimeLeft) {
  struct Case {
    std::vector<JobProgress> jobs;
    unsigned slots;
    double now;
    std::optional<double> want;
    std::string_view why;
  };
  // 185 frequencies in 15 processes at once, 5 s each: at 7.5 s every
  // process has solved one, 57.5 s are left. Counting frequencies alone
  // gives 7.5 / 15 * 170 = 85 s.
  std::vector<JobProgress> fifteen;
  fifteen.reserve(15);
  for (int i = 0; i < 15; ++i) {
    fifteen.push_back(job(i < 5 ? 13 : 12, 1, 1.0, 0.0, 5.0));
  }
  // --compare: the 4/8 model's ten frequencies cost 1 s each, the 16/16
  // model's ten 10 s each, two processes. At 10 s the first is done and the
  // second has solved one: 90 s left, where counting frequencies gives 8 s.
  const std::vector<JobProgress> compare{job(10, 10, 1.0, 0.0, 10.0, true),
                                         job(10, 1, 10.0, 0.0, 10.0)};
  const Case cases[] = {
      {fifteen, 15, 7.5, 57.5, "all processes busy from the start"},
      {compare, 2, 10.0, 90.0, "weighted by cost across models"},
      {{job(4, 1, 1.0, 0.0, 2.0), job(4, 0, 1.0, std::nullopt, 0.0)},
       1,
       3.0,
       1.0 + 2 * 2.0 + 8.0,
       "a waiting job starts when the slot frees"},
      {{job(4, 1, 1.0, 0.0, 2.0), job(4, 0, 1.0, std::nullopt, 0.0),
        job(4, 0, 1.0, std::nullopt, 0.0)},
       2,
       3.0,
       13.0,
       "waiting jobs take the first slot that frees"},
      {{job(3, 1, 1.0, 0.0, 2.0)},
       1,
       7.0,
       2.0,
       "a frequency that takes longer than the others counts as nearly done"},
      {{job(3, 0, 1.0, 0.0, 0.0)}, 1, 7.0, std::nullopt, "nothing solved: estimating"},
      {{job(3, 3, 1.0, 0.0, 6.0, true)}, 1, 6.0, 0.0, "all done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<double> left = seconds_left(c.jobs, c.slots, c.now);
    ASSERT_EQ(left.has_value(), c.want.has_value());
    if (left) {
      EXPECT_NEAR(*left, *c.want, 1e-9);
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
