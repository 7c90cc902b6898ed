// SPDX-License-Identifier: MIT
// The band search's run driven as a face drives it, with the well-behaved
// stand-in engine (engines/tables.sh) and a sink that records what it is
// told: its proposal, its search again below lowered limits, its report, and
// a search stopped part way.
#include "run/cover_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "cli/proposed_command.h"
#include "engine/process_pool.h"
#include "report/cover_report.h"
#include "run/recording_sink.h"
#include "run/stand_in.h"

namespace varnolt::sim {
namespace {

// Takes command-line words through parsing, the band search and its report, with no real engine
// behind them. Each test parses its words into options, and searched derives the design and the
// analyses from those and runs the search. What comes back is checked on two sides: the returned
// result, and the messages the sink recorded on the way. The engine is a parameter, so the last
// test can swap in a runner that stops at once. The options must hold --cover, since searched
// reads that part without asking whether it is there.
RawOptions options_of(const std::vector<std::string_view>& args) {
  const ParsedCommandLine p = parse_command_line(args, 1);
  EXPECT_EQ(p.request, Request::run) << p.error;
  return p.options;
}

CoverRunResult searched(const RawOptions& o, RecordingSink& sink, const Engine& engine = stand_in) {
  return run_cover(*o.cover, design_of(o), analyses_of(o), engine, {2, std::nullopt}, sink);
}

TEST(CoverRun, WithToleranceItSearchesAgainBelowLimitsLoweredByTheExcess) {
  struct Case {
    const char* tolerance;
    const char* limit;
    const char* top_ohms;
    CoverEnd end;
    std::vector<std::string> notes;
    // The limit of the last search made, which differs from the one asked once a proposal's builds
    // exceed it.
    double last_limit;
    const char* why;
  };
  // In the second case the worst build exceeds the limit by 4.09 - 4.05 = 0.04. With the added
  // hundredth each new search goes 0.05 lower: 4.05, then 4, then 3.95. Both notes still measure
  // the excess against the 4.05 asked.
  const Case cases[] = {
      {"1mm",
       "3",
       "100",
       CoverEnd::found,
       {},
       3.0,
       "every build of the first proposal stays below the limit: no search again"},
      {"5mm",
       "4.05",
       "300",
       CoverEnd::none,
       {"the proposal's worst build within +-0.1969 in reaches 4.09 (with the margin of twice "
        "the segment density, 0.0 %: 4.09) against the limits 4.05: searching again below 4",
        "the proposal's worst build within +-0.1969 in reaches 4.09 (with the margin of twice "
        "the segment density, 0.0 %: 4.09) against the limits 4.05: searching again below 3.95"},
       3.95,
       "each search proposes a build that reaches 4.09: the limit falls by the excess and a "
       "hundredth, twice, until no design is left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Setting top("TOP_OHMS", c.top_ohms);
    RecordingSink sink;
    const RawOptions o = options_of({"--cover", "144-150", "--radials", "4/8", "--tolerance",
                                     c.tolerance, "--max-vswr", c.limit});
    const CoverRunResult run = searched(o, sink);
    EXPECT_EQ(run.end, c.end);
    // The whole list is compared, so the first case also demands that no note is told.
    EXPECT_EQ(sink.messages_of(MessageKind::note), c.notes);
    // The notes print the limit to two decimals, so half of the last digit is allowed.
    EXPECT_NEAR(run.searched.max_vswr, c.last_limit, 0.005)
        << "the last search's request, as the notes print its limit";
    EXPECT_EQ(o.cover->max_vswr, std::stod(c.limit)) << "the limits asked stay as asked";
    // The result is read through the optional below, so the test must end here if it is empty. It
    // is filled even when the search ends with no design.
    ASSERT_TRUE(run.tolerance) << "the last proposal's builds were solved";
    for (std::size_t b = 0; b < run.tolerance->worst.size(); ++b) {
      // The margin can be 0.0 %, as in the notes above, so the two figures may be equal.
      EXPECT_GE(run.tolerance->raised[b], run.tolerance->worst[b]);
    }
  }
}

TEST(CoverRun, TheReportProposesTheBuildersCommand) {
  RecordingSink sink;
  const RawOptions o = options_of(
      {"--cover", "144-150", "--radials", "8/8,4/8", "--radius", "0.0625", "--max-sag", "20mm"});
  const CoverRunResult run = searched(o, sink);
  ASSERT_EQ(run.end, CoverEnd::found);
  const Design design = design_of(o);
  // The input points at the searched request and the design, and the lambda holds the options by
  // reference, so all three must outlive the call of cover_report.
  const CoverReportInput in{&run.searched, &design, 2,
                            [&o](const TrialOutcome& t) { return proposed_command(o, t); }};
  const std::string report = cover_report(in, run.search, run.seconds);
  EXPECT_NE(report.find("Proposal: Fmin 161.5 MHz with 4 disc and 8 cone radials, wire radius "
                        "0.0625 in\n"),
            std::string::npos)
      << report;
  // The command takes Fmin and the radials from the trial that won, and the radius and the sag
  // from the options, the sag still as typed: "20mm".
  EXPECT_NE(report.find("  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius "
                        "0.0625 --max-sag 20mm\n"),
            std::string::npos)
      << report;
  // The count comes from the run itself, and the match stops before the time, which changes from
  // run to run.
  EXPECT_NE(
      report.find("Simulated " + std::to_string(run.search.designs_simulated) + " designs in "),
      std::string::npos);
}

// Starts no process, but still returns one result per job, so that results and jobs keep the same
// indices.
PoolResult stopped_at_once(const std::vector<ProcessJob>& jobs, const PoolLimits& /*limits*/,
                           const PoolWatch& /*watch*/) {
  PoolResult result;
  result.jobs.resize(jobs.size());
  result.end = PoolEnd::interrupted;
  result.signal = SIGINT;
  return result;
}

// A trial whose radials sag past --max-sag in the tube the builder gave is
// refused as a clearance break is, in the same words as the run's warning;
// in the tube the model chose it is simulated.
TEST(CoverRun, ASaggingTrialInTheBuildersTubeIsRefused) {
  struct Case {
    std::vector<std::string_view> wire;
    std::string refusal;
    const char* why;
  };
  // No --max-sag is given, so the 5 mm in the refusal is the default limit; the rod's 23 mm is
  // well past it.
  const Case cases[] = {
      {{"--tube", "1mm", "--units", "metric"},
       "ruled out: the 502 mm cone radials of 1 mm aluminium rod sag about 23 mm at their tips "
       "under their own weight, more than --max-sag 5 mm",
       "1 mm rod sags even at the search's highest Fmin"},
      {{}, "", "the model's own tube is searched, its sag warned of in the proposal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string_view> args{"--cover", "144-150", "--radials", "4/8"};
    args.insert(args.end(), c.wire.begin(), c.wire.end());
    RecordingSink sink;
    const CoverRunResult run = searched(options_of(args), sink);
    // The first trial is optional and is read on the next line, so its absence must end the test.
    ASSERT_TRUE(run.search.choices.front().first);
    EXPECT_EQ(run.search.choices.front().first->refusal, c.refusal);
    // The wanted refusal also decides the wanted end: an empty one means that the trial was
    // simulated and a design found.
    EXPECT_EQ(run.end, c.refusal.empty() ? CoverEnd::found : CoverEnd::none);
  }
}

TEST(CoverRun, AStoppedSearchSaysSoAndEndsStopped) {
  RecordingSink sink;
  const RawOptions o = options_of({"--cover", "144-150", "--radials", "4/8"});
  // The program is the usual one; only the runner is replaced, so the stop comes from the pool and
  // not from the engine's output.
  const CoverRunResult run = searched(o, sink, {stand_in.program, stopped_at_once});
  EXPECT_EQ(run.end, CoverEnd::stopped);
  EXPECT_EQ(run.engines.end, SimulationEnd::stopped);
  EXPECT_EQ(run.engines.signal, SIGINT);
  EXPECT_EQ(sink.messages_of(MessageKind::failure), std::vector<std::string>{"stopped"});
}

}  // namespace
}  // namespace varnolt::sim
