// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. --cover through the stand-in engine: the report and what stops
// it.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// --cover on the well-behaved stand-in, whose VSWR (1.3 at 144 MHz) is the
// same for every design: below the limit, the search climbs to its highest
// Fmin; above it, no design covers the band. The report is the program's
// exact bytes, but for the time the search took.
TEST(Program, CoverReportsTheProposalAndEveryChoice) {
  const EngineOnPath engine("tables.sh");
  const std::string search =
      "Wire: 0.125 in across, radius 0.0625 in, as --radius 0.0625 gives it\n"
      "Band: 144 to 150 MHz, VSWR below {limit}:1 on a 50-ohm line\n"
      "Searched: Fmin from 96 MHz up to 162.1 MHz (where 144 MHz is the cutoff), radials 8/8, "
      "4/8, wire radius 0.0625 in\n"
      "{simulated}\n"
      "\n";
  const struct {
    std::string limit;
    int status;
    std::string designs;
    std::string want;
    const char* why;
  } cases[] = {
      {"1.35", 0, "19",
       "Proposal: Fmin 161.5 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in\n"
       "  Answers to give varnolt: minimum frequency 161.5, Cmin blank (calculated), disc radials "
       "4, cone radials 8\n"
       "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625\n"
       "  Its band alone, on the grid it was confirmed on: varnolt-sim --fmin 161.5 --disc 4 "
       "--cone 8 --radius 0.0625 --from 144 --to 150 --step 0.6\n"
       "  Model: 4-fold symmetric, graded segments\n"
       // The stand-in's impedance does not follow the segments: no difference.
       "  Convergence check: at twice the segment density the VSWR differs by at most 0.0 % (at "
       "144 MHz)\n"
       "  Margin: the worst VSWR, 1.31 at 150 MHz, with that difference 1.31, below 1.35:1\n"
       // The smallest hub for 4 radials of 1/8 in, 1 mm apart: 0.232 in.
       "  To cut: Ls = Cmax 19.758 in, D 13.830 in, Cmin 0.894 in, S 0.268 in; a disc hub 0.232 "
       "in across, each disc radial 6.799 in from its rim, each cone radial Ls from the apex "
       "ring, all of wire of radius 0.0625 in\n"
       "  Clearances: 0.143 in (3.64 mm) under the disc (--min-gap 0.0787 in (2 mm)), the closest "
       "neighbouring tubes 0.217 in (5.51 mm) apart, the cone radials at the apex ring "
       "(--min-clearance 0.0394 in (1 mm))\n"
       "\n"
       "       MHz         R ohms         X ohms      VSWR\n"
       "   144.000          64.40          -3.56      1.30\n"
       // The band's ends and three between solved; the rest, which the
       // stand-in's straight line gives exactly, interpolated and marked.
       "   144.600          64.46          -3.55      1.30 *\n"
       "   145.200          64.52          -3.55      1.30\n"
       "   145.800          64.58          -3.54      1.30 *\n"
       "   146.400          64.64          -3.54      1.30 *\n"
       "   147.000          64.70          -3.53      1.30\n"
       "   147.600          64.76          -3.52      1.30 *\n"
       "   148.200          64.82          -3.52      1.31\n"
       "   148.800          64.88          -3.51      1.31 *\n"
       "   149.400          64.94          -3.51      1.31 *\n"
       "   150.000          65.00          -3.50      1.31\n"
       "\n"
       "VSWR from 144 to 150 MHz, in steps of 0.6 MHz: below 1.35:1 all through, worst 1.31 at "
       "150 MHz\n"
       "Sampling: solved at 5 of 11 frequencies; the others (marked *) interpolated, their "
       "estimated error at most 0.00 % in VSWR\n"
       "VSWR below 2:1: 144 to 150 MHz\n"
       "\n"
       "Each radial choice at the highest Fmin whose VSWR is below 1.35:1 at 144 MHz (on the "
       "coarse grid, 2 points from 144 to 150 MHz):\n"
       "  radials   Fmin MHz  from 144 to 150 MHz\n"
       "  8/8          161.5  covers, worst 1.31 at 150 MHz: as small (its Fmin within 1 % of the "
       "proposal's), with more radials\n"
       "  4/8          161.5  proposed, worst 1.31 at 150 MHz\n",
       "the fewer radials win at the same Fmin; the symmetric model holds the design's own Cmin "
       "(it took Cmin 0.833 in, S at 4 radii, before the feed was graded)"},
      {"1.2", 4, "2",
       "No design of the search covers 144 to 150 MHz with VSWR below 1.2:1.\n"
       "Closest: Fmin 96 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in: worst 1.31 "
       "at 150 MHz, at or above 1.2:1 at 144 to 150 MHz (coarse grid)\n"
       "  Simulate it: varnolt-sim --fmin 96 --disc 4 --cone 8 --radius 0.0625 --from 144 --to "
       "150\n"
       "\n"
       "Each radial choice at the highest Fmin whose VSWR is below 1.2:1 at 144 MHz (on the "
       "coarse grid, 2 points from 144 to 150 MHz):\n"
       "  radials   Fmin MHz  from 144 to 150 MHz\n"
       "  8/8              -  not below 1.2:1 at 144 MHz even at Fmin 96: 1.30\n"
       "  4/8              -  not below 1.2:1 at 144 MHz even at Fmin 96: 1.30\n",
       "not even the largest antenna of the search starts its band by 144 MHz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    const ProgramRun r = run({{"--cover", "144-150", "--radials", "8/8,4/8", "--max-vswr", c.limit,
                               "--radius", "0.0625", "--jobs", "2"},
                              engine.path(),
                              tmp.path,
                              {}});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, "");
    // The line of what the search cost: its designs and time.
    const std::string prefix = "Simulated " + c.designs + " designs in ";
    const std::string suffix = " s, up to 2 nec2c processes at once";
    const auto line_at = r.out.find(prefix);
    ASSERT_NE(line_at, std::string::npos) << r.out;
    const std::string simulated = r.out.substr(line_at, r.out.find('\n', line_at) - line_at);
    EXPECT_TRUE(simulated.ends_with(suffix)) << simulated;
    std::string want = search + c.want;
    want.replace(want.find("{limit}"), 7, c.limit);
    want.replace(want.find("{simulated}"), 11, simulated);
    EXPECT_EQ(r.out, want);
    EXPECT_TRUE(empty_folder(tmp.path));
  }
}

// A grid step that the search computed is written as the builder would type
// it, and the band's ends with the decimals its labels need: 0.10001, a tenth
// of the band, not the noise that (101.0001 - 100) / 10 carries as a double.
TEST(Program, CoverWritesItsGridAsTyped) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun r =
      run({{"--cover", "100-101.0001", "--radials", "8/8"}, engine.path(), tmp.path, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" --from 100 --to 101.0001 --step 0.10001\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nVSWR from 100 to 101.0001 MHz, in steps of 0.10001 MHz:"),
            std::string::npos)
      << r.out;
}

TEST(Program, CoverSaysWhatStoppedIt) {
  const Folder nothing;
  const EngineOnPath failing("fails-from.sh");
  const struct {
    std::vector<std::string> args;
    std::string path;
    int status;
    std::string err;
    const char* why;
  } cases[] = {
      {{"--cover", "100-1300"},
       nothing.path,
       4,
       "varnolt-sim: 100 to 1300 MHz is 13:1, wider than any disc-cone design holds: from its "
       "cutoff (0.888158 Fmin), the lowest frequency its band could start at, to its Ten Times "
       "Fmin, a design spans 11.3:1 at most (here Fmin would have to be at least 130 MHz for "
       "1300 MHz, and below 112.6 MHz for 100 MHz). Cover the band with two antennas.\n",
       "said before any engine is looked for"},
      {{"--cover", "144-148"},
       nothing.path,
       3,
       "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
       "  apt-get install nec2c\n",
       "no engine"},
      {{"--cover", "144-148", "--radials", "16/16", "--jobs", "1"},
       failing.path(),
       1,
       "varnolt-sim: nec2c failed at 144, 148 MHz (Fmin 96 MHz, 16/16 radials): it ended with "
       "status 8\n"
       "  nec2c: floating point exception\n",
       "the engine fails in the first round"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    const ProgramRun r = run({c.args, c.path, tmp.path, {"FAIL_FROM=144"}});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(empty_folder(tmp.path));
  }

  // The decks of the first round, one design of each choice at the
  // search's lowest Fmin, with no engine.
  const ProgramRun decks = run({"--cover", "144-148", "--radials", "8/8,16/16", "--deck"});
  EXPECT_EQ(decks.status, 0) << decks.err;
  EXPECT_EQ(decks.out.rfind("CM varnolt-sim: disc-cone for Fmin 96.000 MHz, 8 disc and 8 cone "
                            "radials; one sector",
                            0),
            0U);
  EXPECT_NE(decks.out.find("Fmin 96.000 MHz, 16 disc and 16 cone radials"), std::string::npos);
  EXPECT_NE(decks.out.find("\nFR 0 2 0 0 144 4\n"), std::string::npos) << "the coarse grid";
}

}  // namespace

namespace {

using namespace varnolt_sim_test;

// The proposal keeps the VSWR's difference at twice the segment density as
// a margin below the limit: the stand-in's R times DENSER_R there. 1 % more
// R (VSWR 1.3128 to 1.3253 at 150 MHz, 0.95 %) leaves 1.31 raised to 1.32,
// below 1.35; 5 % more (4.9 %) raises it to 1.37, and no design covers the
// band with the margin, the stand-in's VSWR being the same at every Fmin.
TEST(Program, CoverKeepsTheConvergenceMarginBelowTheLimit) {
  const EngineOnPath engine("tables.sh");
  const struct {
    const char* denser_r;
    int status;
    std::string want;
  } cases[] = {
      {"DENSER_R=1.01", 0,
       // The largest of differences alike to a few parts in 10,000.
       "  Convergence check: at twice the segment density the VSWR differs by at most 1.0 % (at "
       "147.6 MHz)\n"
       "  Margin: the worst VSWR, 1.31 at 150 MHz, with that difference 1.32, below 1.35:1\n"},
      {"DENSER_R=1.05", 4,
       "Closest: Fmin 161.5 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in: worst "
       "1.31 at 150 MHz on the full grid, 1.37 with the margin of twice the segment density "
       "(4.9 %)\n"
       "  8/8          161.5  below the limit on the full grid, worst 1.31 at 150 MHz, but not "
       "with the margin of twice the segment density (4.9 %)\n"
       "  4/8          161.5  below the limit on the full grid, worst 1.31 at 150 MHz, but not "
       "with the margin of twice the segment density (4.9 %)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.denser_r);
    const Folder tmp;
    // Every frequency solved: the differences are alike to a few parts in
    // 10,000, so that where the largest lies depends on which were solved.
    const ProgramRun r = run({{"--cover", "144-150", "--radials", "8/8,4/8", "--max-vswr", "1.35",
                               "--radius", "0.0625", "--jobs", "2", "--solve-every"},
                              engine.path(),
                              tmp.path,
                              {c.denser_r}});
    EXPECT_EQ(r.status, c.status) << r.err;
    // The lines that say the margin, in the report's order.
    std::string said;
    for (std::size_t at = 0; at < r.out.size();) {
      const std::size_t end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end - at + 1);
      if (line.find("twice the segment density") != std::string::npos ||
          line.find("Margin:") != std::string::npos) {
        said += line;
      }
      at = end == std::string::npos ? r.out.size() : end + 1;
    }
    EXPECT_EQ(said, c.want) << r.out;
    // The second search, not in the estimate said first, is said as it starts.
    const std::string again =
        "varnolt-sim: 2 radial choices meet the limits but not with the margin of twice the "
        "segment density (up to 4.9 %): searching them again below limits lowered by that, for "
        "about as long as the search so far (";
    EXPECT_EQ(r.err.find(again) != std::string::npos, c.status == 4) << r.err;
  }
}

// A proposal meets the clearance rules: a smaller antenna whose metal
// breaks one is ruled out (the stand-in's VSWR is the same for every Fmin,
// so only the rule stops the search), and a choice beyond --max-radials is
// never searched; the table says both.
TEST(Program, CoverProposesOnlyWhatCanBeBuilt) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun r =
      run({{"--cover", "144-150", "--radials", "8/8,4/8,16/16", "--max-vswr", "1.35", "--radius",
            "0.0625", "--min-gap", "4mm", "--max-radials", "8", "--jobs", "2"},
           engine.path(),
           tmp.path,
           {}});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string_view line : {
           "Proposal: Fmin 153.2 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in\n",
           "  Simulate it: varnolt-sim --fmin 153.2 --disc 4 --cone 8 --radius 0.0625 --min-gap "
           "4mm\n",
           "  Clearances: 0.158 in (4.01 mm) under the disc (--min-gap 0.157 in (4 mm)), the "
           "closest neighbouring tubes 0.236 in (5.99 mm) apart, the cone radials at the apex ring "
           "(--min-clearance 0.0394 in (1 mm))\n",
           "  4/8          153.2  proposed, worst 1.31 at 150 MHz; a smaller one ruled out at Fmin "
           "153.6: 0.157 in (3.988 mm) of clear space under the disc, above the apex ring, less "
           "than --min-gap 0.1575 in (4 mm): too little to insulate and keep dry\n",
           "  16/16            -  ruled out: 16 disc radials, more than --max-radials 8\n",
       }) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("16/16 radials"), std::string::npos) << "never searched";

  // The rule between neighbouring tubes stops the search the same way.
  const ProgramRun apart = run({{"--cover", "144-150", "--radials", "8/8", "--max-vswr", "1.35",
                                 "--radius", "0.0625", "--min-clearance", "6mm", "--jobs", "2"},
                                engine.path(),
                                tmp.path,
                                {}});
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_NE(apart.out.find("  8/8          152.5  proposed, worst 1.31 at 150 MHz; a smaller one "
                           "ruled out at Fmin 153.2: the 8 cone radials at the apex ring stand "
                           "0.2357 in (5.986 mm) apart, surface to surface, less than "
                           "--min-clearance 0.2362 in (6 mm)\n"),
            std::string::npos)
      << apart.out;
}

}  // namespace
