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

// The reason on one line, where the 60 lines of the usage would scroll it
// away; the usage is one --help away.
TEST(Program, ARefusedOptionGivesOneLineAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string_view err;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--cone", "none"},
       "varnolt-sim: --cone takes a whole number from 1 to 999, not \"none\"; see varnolt-sim "
       "--help\n",
       "a value refused"},
      {{"--fmni", "100"},
       "varnolt-sim: unknown option \"--fmni\"; did you mean --fmin? see varnolt-sim --help\n",
       "a near miss"},
      {{"--fmin", "1e-9", "--from", "1e-9", "--to", "2e-9", "--step", "1e-10"},
       "varnolt-sim: --step (1e-10 MHz) is too fine for the table, whose labels carry at most 9 "
       "decimals: 1e-09 and 1.1e-09 MHz would both read 0.000000001; give a --step of 1e-09 MHz "
       "or more; see varnolt-sim --help\n",
       "five rows all labelled 0.000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
