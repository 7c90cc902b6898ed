// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The feed line to the radio: its
// columns in the table, and the outputs referred to its end.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

TEST(FeedLine, TheTableGainsTheVswrAndTheLossAtTheRadiosEnd) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  // The S11 file goes to a folder of its own, apart from the one the program is given for its
  // private files.
  const Folder files;
  const std::string s1p = files.path + "/radio.s1p";
  std::vector<std::string> args{"--fmin",     "100",        "--jobs", "1", "--feedline",
                                "RG-58:65ft", "--at-radio", "--s1p",  s1p};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  // Only what comes before the first blank line is compared. The line's loss, passed twice by the
  // reflected wave, makes the VSWR at the radio the lower one: 1.11 for 1.26 at 126 MHz.
  EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")),
            "Wire: 3/32 in tube or rod (radius 0.04688 in), the thickest common size whose model "
            "passes; --radius sets another\n"
            "  As aluminium rod, its 31.9 in (810 mm) cone radials sag about 1.1 in (28 mm) under "
            "their own weight, more than --max-sag 0.197 in (5 mm): use it as a model, or give the "
            "tube you will build with (--tube)\n"
            "Model: 4-fold symmetric, graded segments\n"
            "Feed line: 65 ft (780 in) of RG-58 (50 ohms, VF 0.66, matched loss 16.1 dB/100 m at "
            "Fmin)\n"
            "       MHz         R ohms         X ohms      VSWR  VSWR radio   loss dB\n"
            "   126.000          62.60          -3.74      1.26        1.11      3.69\n"
            "   131.000          63.10          -3.69      1.27        1.11      3.77");
  // With --at-radio the file holds S11 at the radio's end, not the antenna's: at 126 MHz its
  // magnitude is 0.0505, which is the table's 1.11. The digits are compared as text, so a change
  // in the line's arithmetic or in the number format shows here.
  EXPECT_EQ(read_file(s1p),
            "! varnolt-sim: S11 of the disc-cone for Fmin 100 MHz, 4 disc / 8 cone radials, at "
            "the radio's end of 65 ft (780 in) of RG-58\n"
            "! Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in, wire radius 0.047 in "
            "(3/32 in); free space\n"
            "# MHz S RI R 50\n"
            "126 -0.007385582225387764 -0.049941155543328376\n"
            "131 -0.007205789858397625 -0.050550041857972954\n");
}

TEST(FeedLine, AFeedLineThatIsNotOneIsRefused) {
  // Ends in "not " so that a case can add its own argument in quotes. An impedance or a length out
  // of range has its own message instead.
  const std::string usage =
      "--feedline takes TYPE:LENGTH, TYPE one of RG-58, RG-8X, RG-213, LMR-400, Aircell 7, RG-6 "
      "or Z0,VF,DB100 (impedance, velocity factor, dB per 100 m at 100 MHz), LENGTH in inches or "
      "with its unit, one of in, \", mm, cm, m, ft or ' (such as RG-58:20m), not ";
  struct Case {
    std::vector<std::string> args;
    std::string error;
    std::string_view why;
  };
  // 1e300 and 1e-300 are finite, positive doubles, so a check for a number above zero would let
  // them through: it takes the stated limits to refuse them.
  const Case cases[] = {
      {{"--feedline", "RG-59:20m"}, usage + "\"RG-59:20m\"", "a cable it does not know"},
      {{"--feedline", "RG-58"}, usage + "\"RG-58\"", "no length"},
      {{"--feedline", "RG-58:20yd"}, usage + "\"RG-58:20yd\"", "a unit it does not know"},
      {{"--feedline", "50,1.2,5:20m"}, usage + "\"50,1.2,5:20m\"", "a velocity factor above 1"},
      {{"--feedline", "RG-58:1e300m"},
       "--feedline takes a LENGTH of at most 10000 m (such as RG-58:20m), not \"RG-58:1e300m\"",
       "a line longer than any: its loss was inf"},
      {{"--feedline", "1e-300,0.66,5:10m"},
       "--feedline takes a cable's impedance Z0 in ohms, from 1 to 1000 (such as 50,0.66,16:20m), "
       "not \"1e-300,0.66,5:10m\"",
       "a cable of next to no impedance: its VSWR and loss at the radio were inf"},
      {{"--z0", "1e300"},
       "--z0 takes the feed line's impedance in ohms, from 1 to 1000 (such as 50 or 75), not "
       "\"1e300\"",
       "a VSWR against no line built: inf"},
      {{"--at-radio"},
       "--at-radio refers the outputs to the radio's end of the feed line: give --feedline as "
       "well",
       "no line to refer to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_refused(c.args, c.error);
  }
}

}  // namespace
