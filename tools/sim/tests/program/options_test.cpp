// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The command line: help, version and refused options.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

TEST(Program, HelpAndVersion) {
  const ProgramRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: varnolt-sim --fmin MHZ", 0), 0U) << help.out;
  EXPECT_NE(help.out.find("--timeout SECONDS"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  const ProgramRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "varnolt-sim 1.0\n");
}

TEST(Program, BadOptionsGiveTheUsageAndStatus2) {
  const ProgramRun r = run({"--fmin", "100", "--cone", "none"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("varnolt-sim: --cone takes a whole number from 1 to 999, not \"none\"\n"
                        "\nusage: varnolt-sim --fmin MHZ",
                        0),
            0U)
      << r.err;
}

}  // namespace
