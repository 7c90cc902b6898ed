// SPDX-License-Identifier: MIT
// varnolt-sim checking a symmetric model whose sectors' feeds stand near
// nec2c's junction tolerance against the full model, with a stand-in whose
// full model's resistance is FULL_R times the sectors'.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

TEST(Program, SectorsNearTheToleranceAreCheckedAgainstTheFullModel) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::vector<std::string> close{"--fmin", "7",      "--disc", "25",     "--cone",
                                       "25",     "--wire", "12awg",  "--from", "7",
                                       "--to",   "21",     "--step", "7"};
  const std::string warning =
      "varnolt-sim: warning: the symmetric model's sectors stand close together at the feed: its "
      "impedance is ";
  struct Case {
    std::vector<std::string> args;
    const char* full_r;
    bool warned;
    const char* why;
  };
  const Case cases[] = {
      {close, "FULL_R=1.05", true, "5 % off at the sweep's ends: warned, and not good"},
      {close, "FULL_R=1.01", false, "1 % off: believed"},
      {{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5"},
       "FULL_R=1.05",
       false,
       "a default design's feeds stand far apart: no check is solved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run({c.args, engine.path(), tmp.path, {c.full_r}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find(warning) != std::string::npos, c.warned) << r.err;
    EXPECT_EQ(r.out.find(": good\n") != std::string::npos, !c.warned) << r.out;
  }
}

}  // namespace
