// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The simulated S11 as a Touchstone file,
// and a measured one beside the simulation.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The stand-in's 126 and 131 MHz: R = 62.6 and 63.1, X = -3.74 and -3.69
// ohms (K sources each K times as much, in parallel).
TEST(Measured, TheS1pFileIsTheSweepsS11AgainstZ0) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  // The ending in capitals is deliberate: the name must be accepted as well as one in .s1p.
  const std::string s1p = files.path + "/sim.S1P";
  // A Z0 other than 50 shows that both the header's R and the figures follow the option. At 126
  // MHz S11 is (62.6 - j3.74 - 75) / (62.6 - j3.74 + 75), which is -0.0893 - j0.0296.
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--z0", "75", "--s1p", s1p};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(s1p),
            "! varnolt-sim: S11 of the disc-cone for Fmin 100 MHz, 4 disc / 8 cone radials, at "
            "its feed\n"
            "! Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in, wire radius 0.047 in "
            "(3/32 in); free space\n"
            "# MHz S RI R 75\n"
            "126 -0.08931153378884991 -0.029607740816644613\n"
            "131 -0.08539452933177463 -0.02900149032030593\n");

  // The folder in this path does not exist, so the options are valid but the file cannot be
  // opened. That is a failed run, status 1, where the misnamed file below is a command line
  // refused, status 2.
  const ProgramRun refused = run(
      {{"--fmin", "100", "--s1p", files.path + "/no/such/sim.s1p"}, engine.path(), tmp.path, {}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "varnolt-sim: cannot write the S11 file to " + files.path +
                             "/no/such/sim.s1p: No such file or directory\n");
  EXPECT_EQ(refused.out, "") << "refused before any engine starts";
  const ProgramRun misnamed = run(std::vector<std::string>{"--fmin", "100", "--s1p", "sim.txt"});
  EXPECT_EQ(misnamed.status, 2);
  EXPECT_EQ(misnamed.err,
            "varnolt-sim: --s1p takes a file name that ends in .s1p (it writes Touchstone), not "
            "\"sim.txt\"; see varnolt-sim --help\n");
}

// The measured points outside the sweep are said, those inside compared in
// the summary and drawn dashed on the plot.
TEST(Measured, AMeasuredS11IsComparedWithTheSimulation) {
  // The sweep has two frequencies, 126 and 131 MHz, and the measured file is laid out around them:
  // one point below, one above, one on each end and one between.
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string measured = files.path + "/discone.csv";
  // The unnamed stream is destroyed at the end of this statement, which writes the file out and
  // closes it before the program reads it. The columns are S11: 0.1 is a VSWR of 1.1 / 0.9 = 1.22,
  // 0.4 is 1.4 / 0.6 = 2.33, and 0 is 1.
  std::ofstream(measured) << "Frequency (Hz),Re,Im\n"
                             "120000000,0.5,0\n"
                             "126000000,0.1,0\n"
                             "128500000,0.4,0\n"
                             "131000000,0,0\n"
                             "140000000,0,0\n";
  const std::string svg = files.path + "/vswr.svg";
  std::vector<std::string> args{"--fmin",     "100",    "--jobs", "1",
                                "--measured", measured, "--svg",  svg};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "varnolt-sim: " + measured +
                       ": 2 of 5 measured points lie outside the sweep (126 to 131 MHz) and are "
                       "not compared\n");
  // If the comparison were absent, find would give npos and substr would throw, which fails the
  // test.
  const std::string summary = r.out.substr(r.out.find("Measured ("));
  // The 2.33 at 128.5 MHz splits the measured band below 2:1 into two single points, yet stays
  // below 3:1, so that band is whole. The largest difference is at the same point: 2.33 - 1.27 =
  // 1.06.
  EXPECT_EQ(summary, "Measured (" + measured +
                         ", 3 points in the sweep):\n"
                         "  VSWR below 2:1: 126 MHz, 131 MHz (simulated: 126 to 131 MHz)\n"
                         "  VSWR below 3:1: 126 to 131 MHz (simulated: 126 to 131 MHz)\n"
                         "  Largest difference in VSWR: 1.06 at 128.5 MHz (measured 2.33, "
                         "simulated 1.27)\n"
                         "Model check: average gain -0.01 dB at the sweep's two ends: good\n")
      << "the model check ends the summary, after the measured comparison";
  const std::string plot = read_file(svg);
  EXPECT_NE(plot.find("stroke-dasharray=\"8 4\" points="), std::string::npos) << plot;
  EXPECT_NE(plot.find(">measured</text>"), std::string::npos);
}

// A measured file that is of no use ends the run with status 2 and nothing on standard output, as
// a wrong option does, whether it is malformed, outside the sweep or absent.
TEST(Measured, AFileThatCannotBeReadIsRefusedBeforeTheRun) {
  struct Case {
    std::string_view text;  // none: no file
    std::string_view err;   // after "varnolt-sim: ", the file's name in place of @
    std::string_view why;
  };
  const Case cases[] = {
      {"# MHz S RI R 50\n126 0.1 0.2\n131 0.1\n",
       "--measured @ line 3: 3 figures expected, 2 found\n", "a broken line"},
      {"# MHz S RI R 50\n200 0.1 0.2\n",
       "--measured @: none of its 1 points lies inside the sweep "
       "(126 to 131 MHz); give --from and --to around them\n",
       "nothing to compare"},
      {"", "cannot read --measured @: No such file or directory\n", "no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder files;
    const std::string measured = files.path + "/m.s1p";
    // An empty text stands for a file that is never created, so this table cannot also hold a case
    // for a file that exists but is empty.
    if (!c.text.empty()) {
      std::ofstream(measured) << c.text;
    }
    std::vector<std::string> args{"--fmin", "100", "--measured", measured};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 2);
    std::string err(c.err);
    // The folder's name is known only at run time, hence the placeholder. Each expected text needs
    // an @, as replace throws when find gives npos; only the first one is replaced.
    err.replace(err.find('@'), 1, measured);
    EXPECT_EQ(r.err, "varnolt-sim: " + err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
