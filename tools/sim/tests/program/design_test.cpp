// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. What the model holds and refuses, the decks, the wire chosen,
// the model named and the drawing, none of which needs a working engine.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// What the model cannot hold is refused with status 2 and the reason, in
// figures that show the comparison; nothing is refused that it can hold.
TEST(Program, TheModelRefusesWhatItCannotHold) {
  struct Case {
    std::vector<std::string> args;
    std::string_view err;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--radius", "0.25"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone space S (0.4332 in) "
       "is not larger than the wire diameter (0.5 in): the disc and cone wires would intersect. "
       "Use a wire radius of at most 0.2165 in (--radius) or a larger Cmin (--cmin).\n",
       "a wire too thick names the thickest that fits"},
      {{"--fmin", "1e6", "--radius", "0.0001"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone space S "
       "(4.332e-05 in) is not larger than the wire diameter (0.0002 in): the disc and cone "
       "wires would intersect. Use a wire radius of at most 2.165e-05 in (--radius) or a larger "
       "Cmin (--cmin).\n",
       "figures too small for three decimals"},
      {{"--fmin", "100", "--radius", "0.2165752"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone space S "
       "(0.4331503 in) is not larger than the wire diameter (0.4331504 in): the disc and cone "
       "wires would intersect. Use a wire radius of at most 0.2165 in (--radius) or a larger "
       "Cmin (--cmin).\n",
       "0.4332 against 0.4332 would show nothing"},
      {{"--fmin", "1e-290", "--cmin", "1e300", "--deck"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: its slant height Ls (3.191e+293 in) "
       "is outside the lengths nec2c can solve (1e-12 to 1e+100 in).\n",
       "no 300-digit figures"},
      {{"--fmin", "1e-152", "--deck"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: its slant height Ls (3.191e+155 in) "
       "is outside the lengths nec2c can solve (1e-12 to 1e+100 in).\n",
       "its cone height was nan, and so were the deck's coordinates"},
      {{"--fmin", "1e-306", "--deck"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: its slant height Ls (inf in) is not a "
       "finite length.\n",
       "beyond the largest number"},
      {{"--fmin", "100", "--cmin", "14", "--to", "140", "--disc", "999", "--radius", "0.125"},
       "varnolt-sim: cannot model 999 disc / 8 cone radials: the 999 disc radials touch at "
       "their tips: their centres are 0.07024 in apart, not more than the wire diameter "
       "(0.25 in). Use a wire radius of at most 0.03512 in (--radius) or fewer disc radials.\n",
       "tubes that overlap along their whole length"},
      {{"--fmin", "1", "--cmin", "1e-3", "--radius", "1e-5", "--to", "11", "--step", "1",
        "--segments", "equal", "--deck"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: a sector of its model would have "
       "24995212 segments in one matrix with --segments equal, more than 4000 that a run can "
       "solve in reasonable time and memory. Leave out --segments equal.\n",
       "equal segments on radials a hundred thousand gaps long: refused before they are cut, "
       "the deck too"},
      {{"--fmin", "2000"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: no common tube or rod size fits: the "
       "thinnest, 1 mm, is thicker than this design holds. Use a wire radius of at most "
       "0.01082 in (--radius).\n",
       "above the table of sizes, the radius that would fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(Program, TheDeckNeedsNoEngine) {
  const Folder tmp;
  const Folder nothing;
  const ProgramRun r = run({{"--fmin", "100", "--deck", "--compare", "16/16", "--model", "full"},
                            nothing.path,
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz, 4 disc and 8 cone", 0),
            0U);
  EXPECT_NE(r.out.find("\nCM varnolt-sim: disc-cone for Fmin 100.000 MHz, 16 disc and 16 cone"),
            std::string::npos)
      << "one deck per design";
  EXPECT_NE(r.out.find("\nFR 0 10 0 0 80 5\n"), std::string::npos) << "the first band's";
  EXPECT_NE(r.out.find("\nFR 0 27 0 0 870 5\n"), std::string::npos) << "the last band's";
  EXPECT_EQ(r.out.find("\nGR "), std::string::npos) << "the full model is one structure";
  EXPECT_TRUE(empty_folder(tmp.path)) << "nothing written when nothing runs";
}

// By default the deck is the symmetric model's, one for each band of the
// sweep: every frequency in exactly one of them, in order; with equal
// segments, one deck. The full model's are in bands alike (above).
TEST(Program, TheDeckIsTheModelsThatRuns) {
  const Folder tmp;
  const Folder nothing;
  for (const bool graded : {true, false}) {
    SCOPED_TRACE(graded ? "graded" : "equal");
    std::vector<std::string> args{"--fmin", "100", "--disc", "16", "--cone", "16", "--deck"};
    if (!graded) {
      args.insert(args.end(), {"--segments", "equal"});
    }
    const ProgramRun r = run({args, nothing.path, tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::size_t decks = 0;
    double next = 80;
    for (std::string line; std::getline(lines, line);) {
      decks += line.rfind("CM varnolt-sim: disc-cone", 0) == 0 ? 1U : 0U;
      if (line.rfind("GR ", 0) == 0) {
        const int cards = std::stoi(line.substr(3));
        EXPECT_TRUE(cards >= 6 && cards <= 9 && line.ends_with(" 16"))
            << "one sector (the feed's three cards, a disc radial, a spoke and a slant wire in "
               "one or two each) turned 16 times: "
            << line;
      }
      if (line.rfind("FR 0 ", 0) == 0) {
        std::istringstream card(line.substr(5));
        double count = 0;
        double zero = 0;
        double first = 0;
        double step = 0;
        card >> count >> zero >> zero >> first >> step;
        EXPECT_EQ(first, next) << line;
        EXPECT_EQ(step, 5);
        next = first + count * step;
      }
    }
    EXPECT_EQ(next, 1005) << "up to 1000 MHz";
    if (graded) {
      EXPECT_GT(decks, 5U);
    } else {
      EXPECT_EQ(decks, 1U);
    }
  }
}

// The wire is chosen from the design when none is given: the thickest
// common size whose model passes (a radius of at most S / 9), 1/4-inch
// tubing for HF, the thinnest that fits for 70 cm where none is thin enough,
// and the deck says which. (1/4-inch tubing at 100 and 144 MHz, 6 and 2 mm
// rod at 146 and 430 MHz, before the model's own test chose.)
TEST(Program, TheDefaultWireFitsTheDesign) {
  struct Case {
    std::string fmin;
    std::string_view wire;
    std::string_view radius;
  };
  const Case cases[] = {
      {"7.1", "CM wire: 1/4 in tube or rod, the default\n", " 0.125\n"},
      {"100", "CM wire: 3/32 in tube or rod, the thickest common size whose model passes\n",
       " 0.046875\n"},
      {"144", "CM wire: 1/16 in tube or rod, the thickest common size whose model passes\n",
       " 0.03125\n"},
      {"430",
       "CM wire: 1 mm tube or rod, the thinnest common size: none is thin enough for a model "
       "that passes\n",
       " 0.0196850394\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmin);
    const ProgramRun r = run({"--fmin", c.fmin, "--deck"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.wire), std::string::npos) << r.out;
    // The feed's three middle segments, a card of its own radius (a graded
    // card's is its GC card's).
    const auto gw = r.out.find(
        " 3 ", r.out.find(r.out.find("\nGW 1 3 ") == std::string::npos ? "\nGW 2 " : "\nGW 1 "));
    ASSERT_NE(gw, std::string::npos);
    const std::string card = r.out.substr(gw, r.out.find('\n', gw) - gw + 1);
    EXPECT_EQ(card.substr(card.rfind(' ')), c.radius) << card;
  }
}

// A design far smaller than a wavelength of 1 cm is odd but well defined:
// its deck must carry its true lengths, not zeros.
TEST(Program, TinyLengthsAreWrittenAsTheyAre) {
  const ProgramRun r = run({"--fmin", "1e11", "--radius", "1e-10", "--deck"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto gw = r.out.find("\nGW 1 3 ");
  ASSERT_NE(gw, std::string::npos) << r.out;
  std::istringstream card(r.out.substr(gw + 8));
  std::vector<double> figures(7);
  for (double& f : figures) {
    card >> f;
  }
  EXPECT_EQ(figures[2], 0.0) << "the feed starts on the cone's hub";
  EXPECT_GT(figures[5], 4e-10) << "and ends on the disc's, S above it, in three segments";
  EXPECT_LT(figures[5], 5e-10);
}

// The model is named above the table, with the wire; through the stand-in,
// whose sources in parallel are the full model's one, the symmetric model's
// table is the full model's.
TEST(Program, TheModelIsNamedAboveTheTable) {
  struct Case {
    std::vector<std::string> args;
    std::string_view model;
  };
  const Case cases[] = {
      {{"--disc", "16", "--cone", "16"}, "Model: 16-fold symmetric, graded segments\n"},
      {{"--disc", "16", "--cone", "16", "--model", "full"}, "Model: full (--model full)\n"},
      {{"--disc", "3", "--cone", "6"},
       "Model: full, since 3 disc radials and 6 cone radials make only 3 like sectors, and it "
       "takes 4 or more to picture the hub\n"},
  };
  const std::string& wire = chosen_wire;
  const std::string table =
      "       MHz         R ohms         X ohms      VSWR\n"
      "   126.000          62.60          -3.74      1.26\n"
      "   131.000          63.10          -3.69      1.27\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\nVSWR stays")), wire + std::string(c.model) + table);
    args.emplace_back("--csv");
    const ProgramRun csv = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n131,63.1,-3.69,1.2734\n");
    EXPECT_EQ(csv.err.rfind(wire + std::string(c.model), 0), 0U) << "with the summary" << csv.err;
  }
}

TEST(Program, TheDrawingNeedsNoEngine) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  const ProgramRun r = run({{"--fmin", "146", "--drawing", drawing}, nothing.path, tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Drawing written to " + drawing + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(drawing).rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 146 MHz<"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path),
                          std::filesystem::directory_iterator()),
            1)
      << "the drawing alone, no temporary file beside it";
  EXPECT_TRUE(empty_folder(tmp.path));

  // With --deck, the deck as well.
  const ProgramRun both =
      run({{"--fmin", "100", "--drawing", drawing, "--deck"}, nothing.path, tmp.path, {}});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz", 0), 0U);
  EXPECT_EQ(both.err, "Drawing written to " + drawing + "\n") << "apart from the deck";
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 100 MHz<"), std::string::npos);
}

// A design the model cannot represent is not drawn either, for the model's
// own reason: the older drawing stays, and nothing reads "nan".
TEST(Program, AFailedDrawingLeavesTheOlderOne) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  struct Case {
    std::vector<std::string> args;
    std::string_view reason;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--cmin", "40"},
       "Cmin (40 in) is not smaller than Cmax (31.91 in): the cone would not open downwards.",
       "an apex wider than the base"},
      {{"--fmin", "1e-160"},
       "its slant height Ls (3.191e+163 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "drawn with the cone's height NaN in 127 places, exit 0"},
      {{"--fmin", "1e160"},
       "its slant height Ls (3.191e-157 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "too small for the model, drawn all the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::ofstream(drawing) << "older";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--drawing", drawing});
    const ProgramRun refused = run({args, nothing.path, tmp.path, {}});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "varnolt-sim: cannot draw the design: " + std::string(c.reason) + "\n");
    EXPECT_EQ(read_file(drawing), "older");
    args = c.args;
    args.emplace_back("--deck");
    const ProgramRun model = run({args, nothing.path, tmp.path, {}});
    EXPECT_EQ(model.status, 2);
    EXPECT_EQ(model.err,
              "varnolt-sim: cannot model 4 disc / 8 cone radials: " + std::string(c.reason) + "\n")
        << "the model's words";
  }

  const std::string folder = out.path + "/folder.svg";
  std::filesystem::create_directory(folder);
  const ProgramRun unwritable =
      run({{"--fmin", "100", "--drawing", folder}, nothing.path, tmp.path, {}});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err,
            "varnolt-sim: cannot write the drawing to " + folder + ": Is a directory\n");
  EXPECT_EQ(read_file(drawing), "older");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path),
                          std::filesystem::directory_iterator()),
            2)
      << "the older drawing and the folder, no temporary file";
}

}  // namespace
