// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The table, the plots and the labels: written whole or the run
// fails.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The plot replaces the file only when the run succeeded; a place where it
// cannot be written is refused before any engine starts.
TEST(Program, APlotIsReplacedOnlyOnSuccess) {
  const Folder tmp;
  const Folder plots;
  const std::string svg = plots.path + "/vswr.svg";
  std::ofstream(svg) << "the plot of an earlier run\n";
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--svg", svg};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());

  const EngineOnPath failing("spoil.sh");
  const ProgramRun failed = run({args, failing.path(), tmp.path, {"SPOIL=", "SPOIL_STATUS=8"}});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(read_file(svg), "the plot of an earlier run\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plots.path), {}), 1)
      << "no temporary file is left beside it";

  const EngineOnPath working("tables.sh");
  const ProgramRun solved = run({args, working.path(), tmp.path, {}});
  EXPECT_EQ(solved.status, 0) << solved.err;
  EXPECT_EQ(read_file(svg).rfind("<svg xmlns=", 0), 0U);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plots.path), {}), 1);

  const EngineOnPath hanging("hangs.sh");
  const std::string pids =
      tmp.path + "/../" + std::filesystem::path(tmp.path).filename().string() + ".pids";
  const ProgramRun refused = run({{"--fmin", "100", "--svg", plots.path + "/no/such/folder.svg"},
                                  hanging.path(),
                                  tmp.path,
                                  {"ENGINE_PIDS=" + pids}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "varnolt-sim: cannot write the plot to " + plots.path +
                             "/no/such/folder.svg: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(pids)) << "no engine was started";
}

// Every write of the table is checked: a full disk or a closed standard
// output is a failure with the reason; a reader that has gone (as with
// "| head -1") ends the table only, and the plot is still written.
TEST(Program, TheTableIsWrittenOrTheRunFails) {
  struct Case {
    Stdout out;
    int status;
    std::string_view err;
    std::string_view why;
  };
  const Case cases[] = {
      {Stdout::full_disk, 1,
       "varnolt-sim: cannot write the table to standard output: No space left on device\n",
       "a full disk"},
      {Stdout::closed, 1,
       "varnolt-sim: cannot write the table to standard output: Bad file descriptor\n",
       "a closed standard output, which the plot file must not take the place of"},
      {Stdout::reader_gone, 0, "", "a broken pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder plots;
    const std::string svg = plots.path + "/vswr.svg";
    std::vector<std::string> args{"--fmin", "100", "--jobs", "2", "--svg", svg};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}, c.out});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    const std::string plot = read_file(svg);
    EXPECT_EQ(plot.rfind("<svg xmlns=", 0), 0U) << plot.substr(0, 200);
    EXPECT_EQ(plot.find("VSWR stays"), std::string::npos) << "only the plot is in its file";
  }
}

// A TMPDIR as long as macOS's own: nec2c refuses file names of more than 75
// characters, so it is given short ones inside its private folder.
TEST(Program, ALongTmpdirStillRuns) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::string deep = tmp.path + "/" + std::string(60, 'd');
  std::filesystem::create_directory(deep);
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--csv"};
  args.insert(args.end(), at_126.begin(), at_126.end());
  const ProgramRun r = run({args, engine.path(), deep, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n");
  EXPECT_TRUE(empty_folder(deep));
}

// A step finer than a thousandth of a MHz gives labels with the decimals it
// needs, each frequency its own.
TEST(Program, FrequencyLabelsCarryTheStepsDecimals) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun r =
      run({{"--fmin", "100", "--from", "100", "--to", "100.001", "--step", "0.0005", "--jobs", "1"},
           engine.path(),
           tmp.path,
           {}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> labels;
  while (std::getline(lines, line) && line.rfind("VSWR", 0) != 0) {
    if (line.size() > 10 && line[10] == ' ' && line.find("MHz") == std::string::npos) {
      labels.push_back(line.substr(0, 10));
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"  100.0000", "  100.0005", "  100.0010"})) << r.out;
  EXPECT_NE(r.out.find("VSWR below 2:1: 100 to 100.001 MHz\n"), std::string::npos) << r.out;
}

}  // namespace
