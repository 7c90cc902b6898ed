// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The model check on every run, --check,
// and the band edges of an untrusted model, through the stand-in engine
// (its average gain AVERAGE_DB - MHz / 10000 dB; its R times DENSER_R on a
// deck whose sources are in two pieces, as at twice the segment density).
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

const std::string table_heading = "       MHz         R ohms         X ohms      VSWR\n";
const std::string rows =
    "   126.000          62.60          -3.74      1.26\n"
    "   131.000          63.10          -3.69      1.27\n";

TEST(Program, TheModelCheckAndTheConvergenceCheck) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "4", "--check"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  // R 10 % higher at twice the density: VSWR 1.3857 against 1.2641 at
  // 126 MHz, 9.62 % more; 1.3963 against 1.2734 at 131 MHz, 9.65 %.
  const ProgramRun r = run({args, engine.path(), tmp.path, {"DENSER_R=1.1"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            chosen_wire + "Model: 4-fold symmetric, graded segments\n" + table_heading + rows +
                "\n"
                // More than 5 %: the edges from both models.
                "VSWR stays below 2:1 from 126 MHz to the end of the sweep (the model and at "
                "twice the segment density)\n"
                "VSWR stays below 3:1 from 126 MHz to the end of the sweep (the model and at "
                "twice the segment density)\n"
                "VSWR below 2:1: 126 to 131 MHz; at twice the segment density 126 to 131 MHz\n"
                "VSWR below 3:1: 126 to 131 MHz; at twice the segment density 126 to 131 MHz\n"
                "Worst VSWR inside the band: 1.27 at 131 MHz; at twice the segment density 1.40 "
                "at 131 MHz\n"
                "Model check: average gain -0.01 dB at the sweep's two ends: good\n"
                "Convergence check: at twice the segment density the VSWR differs by at most "
                "9.6 % (at 131 MHz)\n");
  EXPECT_EQ(r.err, "");

  // Within 5 %: the summary as without --check, and the line after it.
  const ProgramRun close = run({args, engine.path(), tmp.path, {"DENSER_R=1.01"}});
  ASSERT_EQ(close.status, 0) << close.err;
  EXPECT_NE(close.out.find("Worst VSWR inside the band, past the fall from its lower edge (126 "
                           "MHz): 1.27 at 131 MHz\n"
                           "Model check: average gain -0.01 dB at the sweep's two ends: good\n"
                           "Convergence check: at twice the segment density the VSWR differs by "
                           "at most 1.0 % (at 131 MHz)\n"),
            std::string::npos)
      << close.out;
}

// An untrusted average gain solves the sweep again at twice the segment
// density without --check, says so, and gives the edges from both; over a
// ground the test is solved in free space, and the line says so.
TEST(Program, AnUntrustedModelGivesItsEdgesFromBothModels) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin",   "100",     "--jobs",   "4",
                                "--ground", "perfect", "--height", "100"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {"AVERAGE_DB=-0.6", "DENSER_R=1.01"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find(rows) + rows.size()),
            "\n"
            "VSWR stays below 2:1 from 126 MHz to the end of the sweep (the model and at twice "
            "the segment density)\n"
            "VSWR stays below 3:1 from 126 MHz to the end of the sweep (the model and at twice "
            "the segment density)\n"
            "VSWR below 2:1: 126 to 131 MHz; at twice the segment density 126 to 131 MHz\n"
            "VSWR below 3:1: 126 to 131 MHz; at twice the segment density 126 to 131 MHz\n"
            // 1.2856 at 1 % more R.
            "Worst VSWR inside the band: 1.27 at 131 MHz; at twice the segment density 1.29 at "
            "131 MHz\n"
            "Model check: average gain -0.61 dB at the sweep's two ends, solved in free space "
            "(the test needs it): untrusted\n"
            "warning: an average gain beyond 0.5 dB: the model's impedances and gains are not to "
            "be trusted; the band edges are given from it and from the same wires at twice the "
            "segment density\n"
            "Convergence check: at twice the segment density the VSWR differs by at most 1.0 % "
            "(at 131 MHz)\n");
  EXPECT_EQ(r.err,
            "varnolt-sim: the average gain is beyond 0.5 dB: solving the sweep again at twice the "
            "segment density, to give the band edges from both models\n");
}

}  // namespace
