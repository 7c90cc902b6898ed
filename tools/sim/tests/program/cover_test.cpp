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
// (The runs here give --max-sag 20mm: 1/8 in rod's cone radials sag 18 mm
// at Fmin 96, and the search's whole range stays open to them.)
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
       "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625 --max-sag 20mm\n"
       "  Its band alone, on the grid it was confirmed on: varnolt-sim --fmin 161.5 --disc 4 "
       "--cone 8 --radius 0.0625 --max-sag 20mm --from 144 --to 150 --step 0.6\n"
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
       "  Simulate it: varnolt-sim --fmin 96 --disc 4 --cone 8 --radius 0.0625 --max-sag 20mm "
       "--from 144 --to "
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
                               "--radius", "0.0625", "--max-sag", "20mm", "--jobs", "2"},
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
    const ProgramRun r =
        run({{"--cover", "144-150", "--radials", "8/8,4/8", "--max-vswr", "1.35", "--radius",
              "0.0625", "--max-sag", "20mm", "--jobs", "2", "--solve-every"},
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
// A trial whose calculated apex ring leaves its tubes too close for the
// rules tries larger rings before its Fmin is lowered: the smallest that
// keeps the rule (the gap under the disc, S following Cmin, or the cone's
// tubes at the ring), to the next hundredth of an inch. Its Ls / Cmin then
// falls below the calculator's 22, which the proposal says. A Cmin the
// builder gives is held: no ring of another size is tried.
TEST(Program, CoverProposesOnlyWhatCanBeBuilt) {
  const EngineOnPath engine("tables.sh");
  const struct {
    std::vector<std::string> rules;
    int status;
    std::vector<std::string_view> lines;
    const char* why;
  } cases[] = {
      {{"--radials", "8/8,4/8,16/16", "--min-gap", "4mm", "--max-radials", "8"},
       0,
       {
           "Proposal: Fmin 161.5 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in\n",
           "varnolt: minimum frequency 161.5, Cmin 0.95, disc radials 4, cone radials 8\n",
           " --fmin 161.5 --cmin 0.95 --disc 4 --cone 8 --radius 0.0625 --min-gap 4mm --max-sag "
           "20mm\n",
           // (0.125 in + 4 mm) / 0.3 = 0.9416 in, up to 0.95.
           "  To cut: Ls = Cmax 19.758 in, D 13.830 in, Cmin 0.950 in, S 0.285 in; ",
           "  Clearances: 0.16 in (4.06 mm) under the disc (--min-gap 0.157 in (4 mm)), the ",
           "Ls / Cmin is 20.8, not above 22: the calculator warns of so large an apex ring",
           "  4/8          161.5  proposed, worst 1.31 at 150 MHz\n",
           "  16/16            -  ruled out: 16 disc radials, more than --max-radials 8\n",
       },
       "a larger apex ring, not a lower Fmin (153.2 before), makes room under the disc"},
      {{"--radials", "8/8", "--min-clearance", "6mm"},
       0,
       {
           // (0.125 in + 6 mm) / sin(22.5 degrees) = 0.9439 in, up to 0.95.
           "  Simulate it: varnolt-sim --fmin 161.5 --cmin 0.95 --disc 8 --cone 8 --radius 0.0625 "
           "--min-clearance 6mm --max-sag 20mm\n",
           "the closest neighbouring tubes 0.239 in (6.06 mm) apart, the cone radials at the apex "
           "ring (--min-clearance 0.236 in (6 mm))\n",
           "  8/8          161.5  proposed, worst 1.31 at 150 MHz\n",
       },
       "the ring holds the cone's tubes apart (152.5 before)"},
      {{"--radials", "8/8", "--min-gap", "4mm", "--cmin", "0.9"},
       4,
       {
           "  8/8              -  ruled out at Fmin 96: 0.145 in (3.68 mm) of clear space under "
           "the disc, above the apex ring, less than --min-gap 0.157 in (4 mm): too little to "
           "insulate and keep dry\n",
       },
       "the builder's Cmin is held, and S with it, at every Fmin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    std::vector<std::string> args{"--cover", "144-150", "--max-vswr", "1.35",      "--radius",
                                  "0.0625",  "--jobs",  "2",          "--max-sag", "20mm"};
    args.insert(args.end(), c.rules.begin(), c.rules.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string_view line : c.lines) {
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("16/16 radials"), std::string::npos) << "never searched";
  }
}

// The search judges each design where the builder put it: over the ground,
// with the mast, the VSWR at the radio's end of the line with --at-radio;
// and the command lines it proposes carry those options, as typed, so that
// they simulate what was judged. The stand-in's VSWR is 1.30 to 1.31 at the
// antenna; 30 m of RG-58's loss brings it to 1.07 at the radio.
TEST(Program, CoverJudgesTheDesignWhereItStands) {
  const EngineOnPath engine("tables.sh");
  const struct {
    std::vector<std::string> site;
    std::string limit;
    int status;
    std::vector<std::string_view> lines;
    const char* why;
  } cases[] = {
      {{"--feedline", "RG-58:30m", "--at-radio"},
       "1.25",
       0,
       {
           "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625 --max-sag "
           "20mm --feedline "
           "RG-58:30m --at-radio\n",
           "  Model: 4-fold symmetric, graded segments; the VSWR at the radio's end of 30 m "
           "(1181.1 "
           "in) of RG-58\n",
           "  Margin: the worst VSWR, 1.07 at 144 MHz, with that difference 1.07, below 1.25:1\n",
           "VSWR at the radio below 2:1: 144 to 150 MHz\n",
       },
       "the line's loss at the radio's end brings the VSWR below the limit"},
      {{"--feedline", "RG-58:30m"},
       "1.25",
       4,
       {
           "No design of the search covers 144 to 150 MHz with VSWR below 1.25:1.\n",
           "  Simulate it: varnolt-sim --fmin 96 --disc 4 --cone 8 --radius 0.0625 --max-sag 20mm "
           "--feedline "
           "RG-58:30m --from 144 --to 150\n",
       },
       "without --at-radio the VSWR is the antenna's, the line only named"},
      {{"--ground", "average", "--height", "3m"},
       "1.35",
       0,
       {
           "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625 --max-sag "
           "20mm --ground "
           "average --height 3m\n",
           "  Model: 4-fold symmetric, graded segments; over average ground (permittivity 13, "
           "conductivity 0.005 S/m), its cone's tips 3 m (118.11 in) above it\n",
           // The stand-in's peak, 2 - (E + 4.7)^2 / 50 dBi at 147 MHz, is at the
           // horizon, the grid's lowest elevation: its only lobe.
           "  Pattern at 147 MHz (the band's middle): raw peak 1.56 dBi at 0.0 degrees; lowest "
           "lobe "
           "1.56 dBi at 0.0 degrees\n\n",
       },
       "over a ground the proposal's peak and lowest lobe are reported, band by band"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    std::vector<std::string> args{"--cover",  "144-150", "--radials", "4/8", "--max-vswr", c.limit,
                                  "--radius", "0.0625",  "--jobs",    "2",   "--max-sag",  "20mm"};
    args.insert(args.end(), c.site.begin(), c.site.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, "");
    for (const std::string_view line : c.lines) {
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
  }

  // The trials' decks stand over the ground with the mast and its choke.
  const ProgramRun decks =
      run({{"--cover", "144-150", "--radials", "8/8", "--radius", "0.0625", "--ground", "average",
            "--height", "3m", "--mast", "2m", "--choke", "500", "--max-sag", "20mm", "--deck"},
           engine.path(),
           Folder().path,
           {}});
  ASSERT_EQ(decks.status, 0) << decks.err;
  for (const std::string_view line : {
           "CM for 150.000 MHz; over average ground (permittivity 13, conductivity 0.005 S/m)\n",
           "CM with a 2 m (78.7402 in) mast of 1 in, joined to the cone,\n",
           "CM the coax's shield down the axis inside the cone; a 500-ohm choke at the cone's tips "
           "(29.21 in below the apex)\n",
       }) {
    EXPECT_NE(decks.out.find(line), std::string::npos) << line << "\n" << decks.out;
  }
}

// A point apex (--cmin 0) and a given S are held through the search: each
// trial is built with them, and the proposal says so and carries them.
TEST(Program, CoverHoldsTheApexGiven) {
  const EngineOnPath engine("tables.sh");
  const struct {
    std::vector<std::string> apex;
    std::vector<std::string_view> lines;
    const char* why;
  } cases[] = {
      {{"--cmin", "0"},
       {
           "  Answers to give varnolt: minimum frequency 161.5, Cmin 0 (a point apex: varnolt-sim "
           "--cmin 0; varnolt calculates one), disc radials 4, cone radials 8\n",
           "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625 --max-sag "
           "20mm --cmin 0\n",
           "  To cut: Ls = Cmax 19.758 in, D 13.830 in, Cmin 0.000 in, S 0.268 in; ",
           "each cone radial Ls from the point where they meet, all of wire of radius 0.0625 in\n",
       },
       "the point apex, whose S stays the calculated one's"},
      {{"--cmin", "25mm", "--s", "0.5"},
       {
           "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625 --max-sag "
           "20mm --cmin 25mm "
           "--s 0.5\n",
           "  To cut: Ls = Cmax 19.758 in, D 13.830 in, Cmin 0.984 in, S 0.500 in; ",
       },
       "a Cmin and an S as typed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    std::vector<std::string> args{"--cover",  "144-150", "--radials", "4/8", "--max-vswr", "1.35",
                                  "--radius", "0.0625",  "--jobs",    "2",   "--max-sag",  "20mm"};
    args.insert(args.end(), c.apex.begin(), c.apex.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string_view line : c.lines) {
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
  }
}

// In a tube the builder gave, --cover searches only designs whose radials
// hold their shape: its lowest Fmin rises to where they sag --max-sag (1/8
// in aluminium rod: Ls 609 mm, Fmin 133.08, by hand), and a tube that sags
// too far even at the highest is ruled out there. A tube the model chose is
// proposed, its sag warned of. Through the stand-in, whose VSWR is the same
// for every design.
TEST(Program, CoverKeepsToRadialsThatHoldTheirShape) {
  const EngineOnPath engine("tables.sh");
  struct Case {
    std::vector<std::string> wire;
    std::vector<std::string> want;
    const char* why;
  };
  const Case cases[] = {
      {{"--radius", "0.0625"},
       {"Searched: Fmin from 133.1 MHz (below it the radials sag more than --max-sag 0.197 in (5 "
        "mm)) up to 162.1 MHz (where 144 MHz is the cutoff), radials 8/8, 4/8, wire radius "
        "0.0625 in\n",
        "Proposal: Fmin 161.6 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in\n"},
       "the search starts at the largest antenna that holds its shape"},
      {{"--radius", "0.0625", "--metal", "steel", "--max-sag", "20mm"},
       {"Searched: Fmin from 96 MHz up to 162.1 MHz",
        "  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 0.0625 --max-sag 20mm "
        "--metal steel\n"},
       "steel sags as aluminium does, 18 mm at Fmin 96; the rule goes into the command proposed"},
      {{"--tube", "1mm", "--units", "metric"},
       {"No design of the search covers 144 to 150 MHz with VSWR below 1.35:1.\n",
        "  4/8              -  ruled out at Fmin 161.4: the 502 mm cone radials of 1 mm aluminium "
        "rod sag about 23 mm at their tips under their own weight, more than --max-sag 5 mm\n"},
       "1 mm rod sags 23 mm even at the highest Fmin"},
      {{},
       {"Searched: Fmin from 96 MHz up to 162.1 MHz",
        "  Strength: the 19.8 in (502 mm) cone radials of 1.5 mm aluminium rod sag about 0.41 in "
        "(10 mm) at their tips under their own weight, more than --max-sag 0.197 in (5 mm): a tube "
        "to model with; give the tube you will build with (--tube) and the search keeps to designs "
        "that hold their shape\n"},
       "the model's own tube: searched all through, its sag warned of"},
      {{"--wire", "20awg"},
       {"Searched: Fmin from 96 MHz up to 162.1 MHz",
        "  Strength: the 19.8 in (502 mm) cone radials of 20 AWG aluminium rod sag about 1.4 in "
        "(35 mm) at their tips under their own weight, more than --max-sag 0.197 in (5 mm): wire "
        "to string, its tips held by cord, or a thicker tube (--tube) for radials that stand on "
        "their own, which the search then keeps to\n"},
       "wire of a gauge is strung, as wire disc-cones are built: warned of, never ruled out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    std::vector<std::string> args{"--cover",    "144-150", "--radials", "8/8,4/8",
                                  "--max-vswr", "1.35",    "--jobs",    "2"};
    args.insert(args.end(), c.wire.begin(), c.wire.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    for (const std::string& line : c.want) {
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
  }
}

}  // namespace
