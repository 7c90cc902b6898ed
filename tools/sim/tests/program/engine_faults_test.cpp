// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. A missing engine, and engines whose output is spoiled,
// incomplete or not the deck's: each a failure with the engine's own words, and what was solved
// kept.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

TEST(Program, MissingEngineSaysHowToInstallItWithStatus3) {
  const ProgramRun r = run({"--fmin", "100"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
            "  apt-get install nec2c\n");
}

// 126 and 131 MHz on the 100 MHz design, each through the stand-in engine
// whose output is spoiled by a sed script.
struct Spoiled {
  std::string spoil;
  std::vector<std::string> env;
  std::vector<std::string> sweep;
  std::string_view err;
  std::string_view why;
};

TEST(Program, SpoiledEngineOutputIsAFailure) {
  const Spoiled cases[] = {
      {"/-3\\.7400E+00/{s/\\(-3\\.7\\).*/\\1/;q}",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the row of its input-parameter table is cut short "
       "(8 of 11 fields)\n",
       "cut by a full disk inside the reactance: -3.7 is not -3.74"},
      {"/^    1     1 /s/  [^ ]*$//",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the row of its input-parameter table is cut short "
       "(10 of 11 fields)\n",
       "a row lacks its last field"},
      {"/TOTAL RUN TIME/d",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its output stops before nec2c's closing run-time "
       "line\n",
       "whole tables, but the run did not end as nec2c ends one"},
      {"s/6\\.2600E+01/nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = nan is not a finite number\n",
       "nan"},
      {"s/6\\.2600E+01/inf/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = inf is not a finite number\n",
       "infinite"},
      {"s/ 6\\.2600E+01/-6.2600E+01/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = -6.2600E+01 is below zero\n",
       "a negative resistance"},
      {"s/-3\\.7400E+00/nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its reactance X = nan is not a finite number\n",
       "a reactance of nan"},
      {"s/1\\.2600E+02 MHz/1.2700E+02 MHz/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the table in its place is for 1.2700E+02 MHz\n",
       "a frequency that was not asked for"},
      {"s/1\\.2600E+02 MHz/@/;s/1\\.3100E+02 MHz/1.2600E+02 MHz/;s/@/1.3100E+02 MHz/",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 126 MHz: the table in its place is for 1.3100E+02 MHz\n",
       "the right frequencies in the wrong order"},
      {"/FREQUENCY : 1\\.3100E+02/,/^    1     1 /d",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 131 MHz: its output has no table for it\n",
       "fewer tables than asked"},
      {"",
       {"EXTRA_TABLES=1"},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its output has 2 tables for 1 frequency\n",
       "more tables than asked"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("spoil.sh");
    const Folder tmp;
    // The full model's one source row, which the sed scripts spoil.
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full"};
    args.insert(args.end(), c.sweep.begin(), c.sweep.end());
    std::vector<std::string> env{"SPOIL=" + c.spoil};
    env.insert(env.end(), c.env.begin(), c.env.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, env});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "") << "no row of a spoiled run is shown";
    const std::string not_solved = c.sweep.size() == 4 ? "varnolt-sim: not solved: 126 MHz\n"
                                                       : "varnolt-sim: not solved: 126, 131 MHz\n";
    EXPECT_EQ(r.err, std::string(c.err) + not_solved);
    EXPECT_TRUE(empty_folder(tmp.path)) << "the private folder is removed after a failure too";
  }
}

// The symmetric model's table has a row for each sector's source, in
// order: a row missing or out of place is a failure, as a spoiled row is.
TEST(Program, EverySectorsSourceIsInItsTable) {
  const Spoiled cases[] = {
      {"/^   19   131 /d",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its table has 3 source rows, not one on each of "
       "the 4 sectors' feed wires\n",
       "a sector's row missing"},
      {"s/^   10    66 /   11    66 /",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its table's source is on tag 11, segment 66, not "
       "on the feed wire of sector 2 (tag 10, segment 66)\n",
       "a row on another wire"},
      {"s/^   28   196  1\\.0000E+00  0\\.0000E+00  1\\.0000E-02  0\\.0000E+00  2\\.5040E+02/"
       "   28   196  1.0000E+00  0.0000E+00  1.0000E-02  0.0000E+00  nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = nan is not a finite number\n",
       "a figure of the last sector's row"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("spoil.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1"};
    args.insert(args.end(), c.sweep.begin(), c.sweep.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {"SPOIL=" + c.spoil}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(c.err) + "varnolt-sim: not solved: 126 MHz\n");
  }
}

// What the engine says of its failure, on its console and in the ERROR lines
// of its output, is shown under the failure.
TEST(Program, TheEnginesOwnDiagnosticIsShown) {
  const EngineOnPath engine("spoil.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full"};
  args.insert(args.end(), at_126.begin(), at_126.end());
  const ProgramRun r =
      run({args,
           engine.path(),
           tmp.path,
           {"SPOIL=s/.*FREQUENCY : 1\\.2600E+02 MHz/  GEOMETRY DATA CARD \"GX\" ERROR:/;/TOTAL/d",
            "SPOIL_SAYS=nec2c: Error reading input file - aborting", "SPOIL_STATUS=255"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c failed at 126 MHz: it ended with status 255\n"
            "  nec2c: Error reading input file - aborting\n"
            "  GEOMETRY DATA CARD \"GX\" ERROR:\n"
            "varnolt-sim: not solved: 126 MHz\n");
}

// Four frequencies in two processes, of which the second fails: the first
// one's two frequencies are still shown, and the others named.
TEST(Program, FinishedWorkSurvivesAFailedProcess) {
  const EngineOnPath engine("fails-from.sh");
  const Folder tmp;
  const ProgramRun r =
      run({{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5", "--jobs", "2", "--csv"},
           engine.path(),
           tmp.path,
           {"FAIL_FROM=136"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "mhz,r_ohms,x_ohms,vswr\n"
            "126,62.6,-3.74,1.2641\n"
            "131,63.1,-3.69,1.2734\n");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c failed at 136, 141 MHz: it ended with status 8\n"
            "  nec2c: floating point exception\n"
            "varnolt-sim: not solved: 136, 141 MHz\n");
  EXPECT_TRUE(empty_folder(tmp.path));
}

}  // namespace
