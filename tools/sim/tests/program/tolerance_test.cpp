// SPDX-License-Identifier: MIT
// varnolt-sim --tolerance as a builder runs it, on the stand-in engine whose
// impedance follows the disc's height alone (tables.sh with TOP_OHMS: R
// rises by so many ohms per inch of S), so that S is the one cut that
// matters and its effect is known: above 50 ohms with little reactance,
// VSWR is about R / 50, 100 / 50 / 25.4 = 0.0787 per mm.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The list ends in a bare --tolerance, so whatever a test appends must begin with the tolerance's
// value; other options can follow only after it. The sweep has three frequencies, 100, 200 and 300
// MHz, and the one band, 100-300, spans them all.
const std::vector<std::string> design{"--fmin", "100",    "--from",     "100",     "--to",
                                      "300",    "--step", "100",        "--bands", "100-300",
                                      "--jobs", "2",      "--tolerance"};

// Drops the wire, model and table text before the report, so that a test can compare from the
// report's first byte. The colon and space matter: "Tolerance figures partial: " does not match.
// An output without the report comes back whole, so that a failed comparison shows what was
// printed instead.
std::string from_tolerance(const std::string& out) {
  const std::size_t at = out.find("Tolerance: ");
  return at == std::string::npos ? out : out.substr(at);
}

TEST(Program, ToleranceFindsTheCutThatMatters) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  // One tolerance on the shared design: more goes straight after --tolerance, and want is the
  // opening of the report rather than all of it, so a case can stop where its point is made, as
  // the metric one does after the worst build.
  struct Case {
    std::vector<std::string> more;
    std::string want;
    const char* why;
  };
  // The figures follow from the engine's slope: 1 mm is 0.03937 in, which at 100 ohms an inch adds
  // 3.9 ohms, or 0.079 in VSWR on 50 ohms, taking 2.47 to 2.55. At 1e-12 in the same slope adds
  // 1e-10 ohm, which five printed digits cannot show, so no build differs from the design.
  const Case cases[] = {
      {{"1mm"},
       "Tolerance: each cut off by up to +-0.03937 in (1 mm; Ls, the disc radial, Cmin, S): 9 "
       "builds and 1 worst corner solved\n"
       "Worst build in 100 to 300 MHz: VSWR 2.55 at 300 MHz with Ls as designed, the disc "
       "radial as designed, Cmin as designed, S +0.03937 in (as designed: 2.47 there, at worst "
       "2.47 at 300 MHz)\n"
       "VSWR change per mm of each cut made longer, the largest over the bands, most exacting "
       "first:\n"
       "  S                +0.079 per mm at 300 MHz\n"
       "  Ls               not resolved: at +-0.03937 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n"
       "  the disc radial  not resolved: at +-0.03937 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n"
       "  Cmin             not resolved: at +-0.03937 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n"
       "  the disc hub     not resolved: at +-0.03937 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n",
       "S alone moves the impedance: its build is the worst, found before the corner of every "
       "cut long that ties with it, and the other cuts, whose builds the engine's figures do "
       "not tell apart, rank after it in their order, each said to be unresolved, not 0"},
      {{"1mm", "--units", "metric"},
       "Tolerance: each cut off by up to +-1 mm (0.03937 in; Ls, the disc radial, Cmin, S): 9 "
       "builds and 1 worst corner solved\n"
       "Worst build in 100 to 300 MHz: VSWR 2.55 at 300 MHz with Ls as designed, the disc "
       "radial as designed, Cmin as designed, S +1 mm (as designed: 2.47 there, at worst 2.47 "
       "at 300 MHz)\n",
       "metric: the millimetres first"},
      {{"1e-12in"},
       "Tolerance: each cut off by up to +-1e-12 in (2.54e-11 mm; Ls, the disc radial, Cmin, "
       "S): 9 builds and 1 worst corner solved\n"
       "Worst build in 100 to 300 MHz: VSWR 2.47 at 300 MHz with every cut as designed (as "
       "designed: 2.47 there, at worst 2.47 at 300 MHz)\n"
       "VSWR change per mm of each cut made longer, the largest over the bands, most exacting "
       "first:\n"
       "  Ls               not resolved: at +-1e-12 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n"
       "  the disc radial  not resolved: at +-1e-12 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n"
       "  Cmin             not resolved: at +-1e-12 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n"
       "  S                not resolved: at +-1e-12 in nec2c's five printed digits do not "
       "tell its builds apart; give a larger --tolerance\n",
       "a tolerance below what the engine's digits resolve: even S, which moves the impedance "
       "by 100 ohms an inch, is no figure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = design;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {"TOP_OHMS=100"}});
    // A fatal assertion returns from the whole test, so the cases after a failed run are not
    // tried.
    ASSERT_EQ(r.status, 0) << r.err;
    // Cutting the report to the length of want makes this a comparison of prefixes; text after it
    // is not looked at.
    EXPECT_EQ(from_tolerance(r.out).substr(0, c.want.size()), c.want);
    // A missing "Model check: " gives npos, the largest position, and so fails here too. That the
    // report itself is present follows from the comparison above.
    EXPECT_LT(r.out.find("Model check: "), r.out.find("Tolerance: ")) << "after the summary:\n"
                                                                      << r.out;
  }
}

// --cut-list with --tolerance runs the tolerance's builds and gives each
// cut how exact it must be, after the tolerance's report: here no cut of
// the list is resolved (S alone moves the impedance), so each keeps L.
TEST(Program, TheCutListWithToleranceSaysHowExactEachCut) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args = design;
  // 1mm has to come first, as the value of the --tolerance that ends design.
  args.insert(args.end(), {"1mm", "--cut-list", "--units", "metric"});
  const ProgramRun r = run({args, engine.path(), tmp.path, {"TOP_OHMS=100"}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The lengths agree with each other: 4 x 281 mm and 8 x 810 mm make 1124 + 6480 = 7604 mm, the
  // 7.604 m of tube. The +- 1 mm on each line is the tolerance given, passed on unchanged.
  const std::string list =
      "What to cut: 4 disc and 8 cone radials of tube 2.4 mm across\n"
      "  1 disc hub      5 mm across, a plate or ring for the 4 disc radials around its rim; cut "
      "to +- 1 mm\n"
      "  4 disc radials  281 mm each, from the hub's rim to the tip; cut to +- 1 mm\n"
      "  8 cone radials  810 mm each, from the apex ring to the tip; cut to +- 1 mm\n"
      "  tube in all     7.604 m for the radials, plus what goes into their fixings\n"
      "Built so, the cone stands 712 mm from the apex ring down to the plane of its tips.\n";
  // The next line subtracts unsigned sizes; with an output shorter than the list the difference
  // would wrap round and substr would throw instead of reporting a failure.
  ASSERT_GE(r.out.size(), list.size());
  // Comparing the tail also requires that nothing is printed after the list.
  EXPECT_EQ(r.out.substr(r.out.size() - list.size()), list);
  EXPECT_LT(r.out.find("Tolerance: "), r.out.find("What to cut: ")) << r.out;
}

// One build out of the set fails while the design itself is solved. The limit of 0.45 in lies
// between the design's S, 0.4726 - 0.03937 = 0.4332 in, and the S cut long, so the engine refuses
// that build alone.
TEST(Program, ToleranceSaysWhichBuildsTheEngineFailedOn) {
  // The disc of S cut 1 mm long stands at 0.4726 in.
  const EngineOnPath engine("disc-above.sh");
  const Folder tmp;
  std::vector<std::string> args = design;
  args.emplace_back("1mm");
  const ProgramRun r = run({args, engine.path(), tmp.path, {"FAIL_ABOVE=0.45"}});
  EXPECT_EQ(r.status, 1);
  std::string want;
  // The band's full grid, 100 to 300 MHz in 1 MHz steps, is in the sweep:
  // the build fails at each frequency of its first round, each process's
  // named.
  for (const char* mhz :
       {"100, 102, 105, 107, 110", "111, 126, 140, 155, 170", "171, 177, 183, 190, 196",
        "197, 213, 228, 244, 260", "261, 271, 280, 290, 300"}) {
    // Five processes with five frequencies each cover the round's 25 points, and each gives a
    // message naming its frequencies and the build, with the engine's own words indented below.
    want += std::string("varnolt-sim: nec2c failed at ") + mhz +
            " MHz (Ls as designed, the disc radial as designed, Cmin as designed, S +0.03937 "
            "in): it ended with status 8\n  nec2c: segment data error\n";
  }
  // Exact equality also shows that no "not solved" line follows: the design's own frequencies were
  // all solved, and only a build's are lacking.
  EXPECT_EQ(r.err, want);
  EXPECT_NE(r.out.find("   300.000 "), std::string::npos) << "the design's own table is whole";
  // The count is one below the 9 builds of a full run, for the S cut long, and no worst corner is
  // solved. The line calling the figures partial must stand directly before the report.
  EXPECT_NE(r.out.find("Tolerance figures partial: not every build was solved at 100 to 300 "
                       "MHz\nTolerance: each cut off by up to +-0.03937 in (1 mm; Ls, the disc "
                       "radial, Cmin, S): 8 builds and 0 worst corners solved\n"),
            std::string::npos)
      << r.out;
}

TEST(Program, ToleranceStoppedByTheTimeoutIsPartial) {
  const EngineOnPath engine("disc-above.sh");
  const Folder tmp;
  // The engines' process numbers are kept outside TMPDIR, so that the file does not upset the
  // check that the program left its folder empty.
  const Folder notes;
  const std::string pids = notes.path + "/pids";
  // Enough processes at once that the builds that never end leave room
  // for the design's own.
  const std::vector<std::string> args{"--fmin",    "100", "--from",      "100",     "--to",   "300",
                                      "--step",    "100", "--bands",     "100-300", "--jobs", "8",
                                      "--timeout", "2",   "--tolerance", "1mm"};
  const ProgramRun r =
      run({args, engine.path(), tmp.path, {"FAIL_ABOVE=0.45", "HANG=1", "ENGINE_PIDS=" + pids}});
  EXPECT_EQ(r.status, 1);
  // The builds' first round never ends, and the design's rounds after its
  // first wait for it: the rest of the band's grid is not solved, and none
  // of it estimated.
  EXPECT_EQ(r.err,
            "varnolt-sim: stopped: the run took longer than --timeout 2 s\n"
            "varnolt-sim: not solved: 101, 103, 104, 106, 108, 109, 112 to 125, 127 to 139, 141 "
            "to 154, 156 to 169, 172 to 176, 178 to 182, 184 to 189, 191 to 195, 198 to 212, 214 "
            "to 227, 229 to 243, 245 to 259, 262 to 270, 272 to 279, 281 to 289, 291 to 299 MHz\n");
  // The gaps in the list above are the first round's 25 frequencies (100, 102, 105 and so on up to
  // 300), the same ones the failing build names in the test before. The sweep's three are among
  // them, so its table is complete although the run timed out.
  EXPECT_NE(r.out.find("   300.000 "), std::string::npos) << "the design's first round is there";
  EXPECT_NE(r.out.find("Tolerance figures partial: not every build was solved at 100 to 300 "
                       "MHz\nTolerance: each cut off by up to +-0.03937 in (1 mm; Ls, the disc "
                       "radial, Cmin, S): 8 builds and 0 worst corners solved\n"),
            std::string::npos)
      << r.out;
  // A killed engine may take a moment to disappear, hence the polling.
  for (const pid_t pid : pids_in(pids)) {
    EXPECT_TRUE(eventually([pid] { return !running(pid); })) << "engine " << pid << " runs on";
  }
  // Checked once, without polling: the private folder must be gone by the time the program has
  // ended.
  EXPECT_TRUE(empty_folder(tmp.path));
}

// A bare 0.5 is read as inches. Taken from an S of 0.43315 in it leaves -0.06685 in, so the short
// build cannot exist, though the design as drawn can. The whole run is refused with status 2.
TEST(Program, ToleranceTheDesignCannotHold) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun r = run({{"--fmin", "100", "--tolerance", "0.5"}, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "varnolt-sim: cannot analyse --tolerance 0.5 in: S cut 0.5 in short (-0.06685 in) is "
            "not larger than the wire diameter (0.09375 in). Give a smaller --tolerance.\n");
  // The refusal comes before any output, so not even the design's own table is printed.
  EXPECT_EQ(r.out, "");
}

// The first run's proposal holds its limit at the first attempt; the second run's never does, and
// the search is repeated below ever lower limits until it finds no design.
TEST(Program, CoverWithToleranceSearchesAgainBelowLoweredLimits) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  // As with design, the value of --tolerance must be the first thing appended.
  const std::vector<std::string> cover{"--cover", "144-150", "--radials",  "4/8",
                                       "--jobs",  "2",       "--tolerance"};
  std::vector<std::string> args = cover;
  args.insert(args.end(), {"1mm", "--max-vswr", "3"});
  const ProgramRun held = run({args, engine.path(), tmp.path, {"TOP_OHMS=100"}});
  ASSERT_EQ(held.status, 0) << held.err;
  EXPECT_NE(held.out.find("Proposal: Fmin 161.5 MHz"), std::string::npos) << held.out;
  EXPECT_NE(held.out.find("\nEvery build of the proposal within +-0.03937 in stays below the "
                          "limits (3): at worst 1.92 (with the margin of twice the segment "
                          "density, 0.0 %: 1.92)\nTolerance: "),
            std::string::npos)
      << held.out;

  // Each search proposes the smallest antenna, whose builds of S 5 mm long
  // reach 4.09; the limit lowered twice shuts out the largest as well.
  args = cover;
  // 5 mm is 0.1969 in, which at 300 ohms an inch raises R by 59 ohms and VSWR by about 1.18,
  // enough to carry a proposal that meets 4.05 as designed beyond it.
  args.insert(args.end(), {"5mm", "--max-vswr", "4.05"});
  const ProgramRun none = run({args, engine.path(), tmp.path, {"TOP_OHMS=300"}});
  EXPECT_EQ(none.status, 4);
  // Both notices give the same 4.09, since the second search, below 4, proposes the same antenna
  // again; they compare it with the 4.05 asked for, not with the lowered limit.
  EXPECT_EQ(none.err,
            "varnolt-sim: the proposal's worst build within +-0.1969 in reaches 4.09 (with the "
            "margin of twice the segment density, 0.0 %: 4.09) against the limits 4.05: "
            "searching again below 4\n"
            "varnolt-sim: the proposal's worst build within +-0.1969 in reaches 4.09 (with the "
            "margin of twice the segment density, 0.0 %: 4.09) against the limits 4.05: "
            "searching again below 3.95\n");
  EXPECT_NE(none.out.find("Band: 144 to 150 MHz, VSWR below 3.95:1"), std::string::npos)
      << "the report is the last search's:\n"
      << none.out;
  // The closing line names the limit the user gave, while the report above it names the 3.95 of
  // the last search.
  EXPECT_TRUE(
      none.out.ends_with("No proposal found whose every build within +-0.1969 in stays "
                         "below the limits (4.05)\n"))
      << none.out;
}

}  // namespace
