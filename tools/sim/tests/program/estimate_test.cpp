// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it: a run whose plan is expected to take
// long says so before it starts, through the stand-in engine, which answers
// at once, so that nothing here runs long.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

TEST(Program, ALongRunSaysItsEstimateFirst) {
  const EngineOnPath engine("tables.sh");
  const struct {
    std::vector<std::string> args;
    std::string first_line;  // of standard error, empty for none
    const char* why;
  } cases[] = {
      {{"--fmin", "100", "--disc", "64", "--cone", "16", "--model", "full", "--jobs", "4"},
       "varnolt-sim: this run is expected to take about 33 s: 185 frequencies of a full model "
       "of 2037 segments, on 4 nec2c processes at once",
       "a full model of many radials"},
      // Wire this thin sags kilometres by the cantilever's formula: the rule
      // is set aside, so that the search is estimated, not ruled out.
      {{"--cover", "26-30", "--radius", "0.003", "--max-sag", "100000m", "--jobs", "4"},
       "varnolt-sim: the search is expected to take about 65 s: about 11 rounds of up to 10 "
       "designs, the largest a full model of 1311 segments, then its confirmation, on 4 nec2c "
       "processes at once",
       "a search of large antennas in thin wire, whose hub segments are short: the feeds of "
       "their sectors, on a feed of 550 radii, would stand within nec2c's junction tolerance, so "
       "the full model is solved"},
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--model", "full", "--check", "--jobs",
        "4"},
       "varnolt-sim: this run is expected to take about 37 s: 185 frequencies of a full model "
       "of 1077 segments, and again at twice the segment density, on 4 nec2c processes at once",
       "--check's sweep at twice the segment density counts in the time (below 10 s without it, "
       "nothing is said)"},
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--model", "full", "--tolerance", "1mm",
        "--jobs", "4"},
       "varnolt-sim: this run is expected to take about 45 s: 185 frequencies of a full model "
       "of 1077 segments, and as 8 builds with a cut wrong (--tolerance), on 4 nec2c processes "
       "at once",
       "--tolerance's builds count in the time, and are named"},
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--model", "full", "--jobs", "4"},
       "",
       "nor the same run without --check or --tolerance"},
      {{"--fmin", "100", "--jobs", "4"}, "", "a short run says nothing"},
      {{"--cover", "2m,70cm", "--jobs", "4"}, "", "nor a short search"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    const ProgramRun r = run({c.args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_line);
  }
}

}  // namespace
