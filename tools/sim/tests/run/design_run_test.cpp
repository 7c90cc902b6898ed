// SPDX-License-Identifier: MIT
// The design run driven as a face drives it, with the well-behaved stand-in
// engine (engines/tables.sh) and a sink that records what it is told: the
// order in which headings, rows and summaries stream out, what a run that
// is stopped part way tells and returns, and the record it returns.
#include "run/design_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/process_pool.h"
#include "run/design_plan.h"
#include "run/recording_sink.h"
#include "run/stand_in.h"

namespace varnolt::sim {
namespace {

// Runs whole design plans and compares two accounts of each run: what the sink was told while it
// went on, and the record returned at its end. The arguments become a plan, and run_design takes
// the plan, an engine and the sink. A Setting made before the run varies the figures that the
// engine answers with, such as an average gain far enough off to call for a second sweep. The last
// test replaces the runner to break the run off after one process. Planning uses the same sink, so
// tests that compare or collect events clear them between planning and running.
TEST(DesignRun, EachDesignStreamsWholeBeforeTheNext) {
  struct Case {
    std::vector<std::string_view> args;
    const char* average_db;
    std::vector<std::string> want;
    const char* why;
  };
  // The numbers after "row" are the design and the frequency, both from 0. From 126 to 136 MHz in
  // steps of 5 gives three rows, up to "row 0 2"; stopping at 131 gives two for each design.
  const Case cases[] = {
      {{"--fmin", "100", "--from", "126", "--to", "136", "--step", "5"},
       "0",
       {"heading 0", "row 0 0", "row 0 1", "row 0 2", "summary 0"},
       "one design: its heading before the engines, each row in order, then its summary"},
      {{"--fmin", "100", "--from", "126", "--to", "131", "--step", "5", "--compare", "8/8",
        "--jobs", "4"},
       "0",
       {"heading 0", "row 0 0", "row 0 1", "summary 0", "heading 1", "row 1 0", "row 1 1",
        "summary 1"},
       "with --compare the second design streams once the first is whole, however its "
       "processes end"},
      {{"--fmin", "100", "--from", "126", "--to", "131", "--step", "5"},
       "0.8",
       {"heading 0", "row 0 0", "row 0 1",
        std::string("note the average gain is beyond 0.5 dB: solving the sweep again at twice "
                    "the segment density, to give the band edges from both models"),
        "summary 0"},
       "an untrusted average gain holds the summary back until the twice-density sweep is "
       "solved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Made anew for each case and kept in scope until the case ends, so it covers both the
    // planning and the run.
    const Setting average("AVERAGE_DB", c.average_db);
    RecordingSink sink;
    const DesignPlan plan = planned(c.args, sink);
    // Drops whatever planning told the sink, so that the stream compared below starts with the
    // run's own first event.
    sink.events.clear();
    const DesignRunResult result = run_design(plan, stand_in, {4, std::nullopt}, sink);
    EXPECT_EQ(sink.stream(), c.want);
    EXPECT_EQ(result.solved.end, SimulationEnd::solved);
    EXPECT_EQ(result.rows.size(), sink.rows.size()) << "the record holds every row told";
    ASSERT_EQ(result.summaries.size(), sink.summaries.size());
    for (const DesignSummary& s : result.summaries) {
      // A summary must rest on the full sweep, one point for each planned frequency, and not on a
      // part of it.
      EXPECT_EQ(s.points.size(), plan.sweep.frequencies.size());
      EXPECT_TRUE(s.model_check);
    }
  }
}

TEST(DesignRun, TheSummaryGivesTheModelsFiguresAndTheRangesOfAnUntrustedOne) {
  // 0.8 dB lies beyond the 0.5 dB at which the run solves the sweep again at twice the density.
  // The Setting after it makes that second sweep differ from the first.
  const Setting average("AVERAGE_DB", "0.8");
  const Setting denser("DENSER_R", "1.2");
  RecordingSink sink;
  const DesignPlan plan =
      planned({"--fmin", "100", "--from", "126", "--to", "131", "--step", "5"}, sink);
  const DesignRunResult result = run_design(plan, stand_in, {2, std::nullopt}, sink);
  ASSERT_EQ(result.summaries.size(), 1U);
  const DesignSummary& s = result.summaries.front();
  ASSERT_TRUE(s.model_check);
  EXPECT_EQ(s.model_check->grade, ModelGrade::untrusted);
  // All three exist only once the second sweep is solved. The convergence is read below, so the
  // test ends here if one is absent.
  ASSERT_TRUE(s.denser && s.convergence && s.denser_summary);
  EXPECT_TRUE(s.ranges) << "untrusted: the band edges from both models";
  // The bound is loose on purpose of the check: a fifth more resistance must show as a change,
  // without fixing its exact size.
  EXPECT_GT(s.convergence->largest_percent, 1.0) << "R is 1.2 times as large at twice the density";
}

// Every frame of the design's own sweep carries its tables' rows, which the
// line counts; the first engine run's reach all of them only at its end,
// and what is solved after it (the twice-density sweep) keeps them all.
// The tolerance's worst corners, a stage of their own, count their own.
TEST(DesignRun, TheProgressCountsTheTablesRows) {
  struct Case {
    std::vector<std::string_view> args;
    const char* average_db;
    // Frequencies times designs: 126 and 131 MHz make 2 rows for one design and 4 with --compare.
    // The check and the tolerance add engine work but no rows.
    std::size_t rows;
    // Whether frames with settled rows must appear. They do only where another sweep follows the
    // design's own.
    bool settles;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--from", "126", "--to", "131", "--step", "5", "--check"},
       "0",
       2,
       false,
       "the check's sweep solved with the design's"},
      {{"--fmin", "100", "--from", "126", "--to", "131", "--step", "5", "--compare", "16/16"},
       "0",
       4,
       false,
       "two designs: both tables"},
      {{"--fmin", "100", "--from", "126", "--to", "131", "--step", "5", "--tolerance", "1mm"},
       "0",
       2,
       false,
       "the builds solved with the design"},
      {{"--fmin", "100", "--from", "126", "--to", "131", "--step", "5"},
       "0.8",
       2,
       true,
       "an untrusted average gain: the twice-density sweep after the design's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Setting average("AVERAGE_DB", c.average_db);
    RecordingSink sink;
    const DesignPlan plan = planned(c.args, sink);
    const DesignRunResult result = run_design(plan, stand_in, {2, std::nullopt}, sink);
    ASSERT_EQ(result.solved.end, SimulationEnd::solved);
    std::size_t unsettled = 0;
    std::size_t settled = 0;
    // Points into the sink's list, which no longer grows once run_design has returned.
    const RunProgress* last_unsettled = nullptr;
    for (const RunProgress& p : sink.progresses) {
      // A frame with a named stage belongs to work that counts for itself, so it must carry no
      // rows and is left out of both counts.
      if (!p.stage.empty()) {
        EXPECT_EQ(p.rows, 0U) << p.stage;
        continue;
      }
      EXPECT_EQ(p.rows, c.rows);
      if (p.rows_settled) {
        ++settled;
      } else {
        // Settling goes one way: once a frame has its rows settled, no later frame of the sweep
        // may go back.
        EXPECT_EQ(settled, 0U) << "settled for the rest of the run";
        ++unsettled;
        last_unsettled = &p;
      }
    }
    ASSERT_NE(last_unsettled, nullptr);
    // The last frame before settling shows the first engine run at its end, so the rows worked out
    // from its jobs must add up to the whole table.
    EXPECT_EQ(rows_done(last_unsettled->jobs, c.rows), c.rows) << "all at the first run's end";
    EXPECT_EQ(settled > 0, c.settles);
  }
}

// A runner that starts only the first of the engine processes and then
// stops the run as SIGTERM would.
PoolResult stopped_after_one(const std::vector<ProcessJob>& jobs, const PoolLimits& limits,
                             const PoolWatch& watch) {
  // The first process really runs, so its frequencies have true results. The list of jobs must not
  // be empty, since its first element is taken unasked.
  PoolResult result = run_jobs({jobs.front()}, limits, watch);
  // Fills the list up to one result per job; the added ones are empty and stand for processes
  // never started. This and the two lines below must follow run_jobs, whose result they overwrite.
  result.jobs.resize(jobs.size());
  result.end = PoolEnd::interrupted;
  result.signal = SIGTERM;
  return result;
}

TEST(DesignRun, AStopMidRunTellsWhatWasSolvedAndNoSummary) {
  RecordingSink sink;
  // 80 to 1000 MHz in steps of 10 makes 93 frequencies. The sweep must be shared among several
  // processes, or the first one alone would solve all of it.
  const DesignPlan plan =
      planned({"--fmin", "100", "--from", "80", "--to", "1000", "--step", "10"}, sink);
  sink.events.clear();
  const Engine stopping{stand_in.program, stopped_after_one};
  const DesignRunResult result = run_design(plan, stopping, {3, std::nullopt}, sink);
  EXPECT_EQ(result.solved.end, SimulationEnd::stopped);
  EXPECT_EQ(result.solved.signal, SIGTERM);
  EXPECT_TRUE(sink.summaries.empty()) << "no design's sweep is whole";
  ASSERT_FALSE(sink.rows.empty()) << "the first process's frequencies are told";
  EXPECT_LT(sink.rows.size(), plan.sweep.frequencies.size());
  for (std::size_t i = 1; i < sink.rows.size(); ++i) {
    // Strictly rising, so a row told twice fails as well as one out of order. With a single design
    // the index alone gives the order.
    EXPECT_LT(sink.rows[i - 1].index, sink.rows[i].index) << "rows in the sweep's order";
  }
  EXPECT_EQ(sink.messages_of(MessageKind::failure).front(), "stopped");
  // rfind from position 0 can match only at the start, so a result of 0 means that the message
  // begins with these words.
  EXPECT_EQ(sink.messages_of(MessageKind::failure).back().rfind("not solved: ", 0), 0U)
      << "the frequencies not solved are named";
}

}  // namespace
}  // namespace varnolt::sim
