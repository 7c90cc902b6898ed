// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The pictures NEC front ends show: the
// Smith chart and the gain against frequency, written as the plots are.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The pictures take three paths here: a run that writes both, a path that cannot be written
// (status 1), and two options naming one file (status 2).
TEST(Pictures, TheSmithChartAndTheGainPlotAreWrittenAsThePlotsAre) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string smith = files.path + "/smith.svg";
  const std::string gains = files.path + "/gains.svg";
  std::vector<std::string> args{"--fmin",  "100", "--jobs",     "1",
                                "--smith", smith, "--gain-svg", gains};
  // From 126 to 131 in steps of 5 gives two frequencies, 126 and 131 MHz, the two labels looked
  // for in the chart below.
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("Peak dBi"), std::string::npos) << "--gain-svg adds no columns";
  const std::string chart = read_file(smith);
  // Searching back from position 0 can match only at the start, so text ahead of the svg element
  // fails.
  EXPECT_EQ(chart.rfind("<svg xmlns=", 0), 0U);
  EXPECT_NE(chart.find(">126 MHz</text>"), std::string::npos) << chart;
  EXPECT_NE(chart.find(">131 MHz</text>"), std::string::npos);
  const std::string plot = read_file(gains);
  EXPECT_EQ(plot.rfind("<svg xmlns=", 0), 0U);
  EXPECT_NE(plot.find(">elevation of the peak</text>"), std::string::npos);

  // One option at a time, so that a refusal belongs to it; the engine is the one that just
  // succeeded, which leaves the path to blame.
  for (const std::string_view option : {"--smith", "--gain-svg"}) {
    SCOPED_TRACE(option);
    const ProgramRun refused =
        run({{"--fmin", "100", std::string(option), files.path + "/no/such/picture.svg"},
             engine.path(),
             tmp.path,
             {}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.find("varnolt-sim: cannot write the "), 0U) << refused.err;
    EXPECT_EQ(refused.out, "") << "refused before any engine starts";
  }
  // This overload's PATH is an empty folder, so the clash must be found without an engine. The two
  // names differ as text, so comparing the strings alone would miss it.
  const ProgramRun same =
      run(std::vector<std::string>{"--fmin", "100", "--smith", "p.svg", "--gain-svg", "./p.svg"});
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(same.err,
            "varnolt-sim: --smith p.svg and --gain-svg ./p.svg name one file; give each output "
            "its own; see varnolt-sim --help\n");
}

}  // namespace
