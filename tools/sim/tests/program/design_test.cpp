// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. What the model holds and refuses, the decks, the wire chosen,
// the model named and the drawing, none of which needs a working engine.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// What the model cannot hold is refused with status 2 and the reason, in
// figures that show the comparison; nothing is refused that it can hold.
TEST(Program, TheModelRefusesWhatItCannotHold) {
  // The text in err is compared whole, so the rounding of the figures, the option named as the
  // remedy and the closing newline are all part of the expectation. The text in why labels the
  // case when it fails.
  struct Case {
    std::vector<std::string> args;
    std::string_view err;
    std::string_view why;
  };
  // S comes out as 0.3 of Cmin and scales as 1 / Fmin, so at 100 MHz it is 0.4331503 in and the
  // radius must stay under half of it, 0.2165752. The message rounds that limit down to 0.2165:
  // the nearer 0.2166 doubles to 0.4332, more than S, and a builder who typed it would be refused
  // again. At 2000 MHz the limit is 0.0108288 in and 0.01082 is printed for the same reason.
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
  // The slant height is about 3191 / Fmin inches. At 1e-152 MHz that is 3.191e155, a finite double
  // whose square overflows; at 1e-306 the quotient itself passes the largest double and prints as
  // inf. The order of the tests shows too: with --cmin 1e300 the apex is also wider than the base,
  // 3.191e293, yet the slant height is the reason given.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    // Standard output stays empty with --deck as well, so a refused design leaves no part of a
    // deck for a solver to read.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// With --deck the input for nec2c is printed in place of a run. The folder given for the engine is
// empty, so an attempt to start one would fail, and the folder for temporary files is looked at
// afterwards. Adding --compare makes two designs, so two sets of decks share one standard output.
TEST(Program, TheDeckNeedsNoEngine) {
  const Folder tmp;
  const Folder nothing;
  const ProgramRun r = run({{"--fmin", "100", "--deck", "--compare", "16/16", "--model", "full"},
                            nothing.path,
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can match at the start alone, so a result of 0 means that
  // the text begins with these words. The same idiom tests prefixes throughout these tests.
  EXPECT_EQ(r.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz, 4 disc and 8 cone", 0),
            0U);
  EXPECT_NE(r.out.find("\nCM varnolt-sim: disc-cone for Fmin 100.000 MHz, 16 disc and 16 cone"),
            std::string::npos)
      << "one deck per design";
  // An FR card gives the number of frequencies, then after two zeros the first one and the step in
  // MHz. Six from 80 in steps of 5 end at 105; twenty-seven from 870 end at 870 + 26 * 5 = 1000,
  // the top of the sweep. The newlines on both sides tie the match to a whole card.
  EXPECT_NE(r.out.find("\nFR 0 6 0 0 80 5\n"), std::string::npos) << "the first band's";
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
    // Sixteen radials above and sixteen below repeat every 22.5 degrees, which gives the symmetric
    // model sixteen like sectors. That is the 16 looked for at the end of the GR card.
    std::vector<std::string> args{"--fmin", "100", "--disc", "16", "--cone", "16", "--deck"};
    if (!graded) {
      args.insert(args.end(), {"--segments", "equal"});
    }
    const ProgramRun r = run({args, nothing.path, tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::size_t decks = 0;
    // Holds the frequency at which the next FR card has to start. It begins at the bottom of the
    // sweep and moves past each band as its card is read, so a gap, an overlap or a band out of
    // order shows as a mismatch at that card.
    double next = 80;
    for (std::string line; std::getline(lines, line);) {
      // Each deck opens with one such comment, so counting them counts the decks.
      decks += line.rfind("CM varnolt-sim: disc-cone", 0) == 0 ? 1U : 0U;
      if (line.rfind("GR ", 0) == 0) {
        // The conversion stops at the first character that is not part of the number, so it takes
        // the card's first figure and leaves the 16. Three cards for the feed and one for each of
        // the three wires make 6; where the three are each cut in two, the sum is 9.
        const int cards = std::stoi(line.substr(3));
        EXPECT_TRUE(cards >= 6 && cards <= 9 && line.ends_with(" 16"))
            << "one sector (the feed's three cards, a disc radial, a spoke and a slant wire in "
               "one or two each) turned 16 times: "
            << line;
      }
      if (line.rfind("FR 0 ", 0) == 0) {
        // The text after "FR 0 " is the count, two zeros, the first frequency and the step. Both
        // zeros are read into the same variable because they serve just to reach the figures
        // behind them.
        std::istringstream card(line.substr(5));
        double count = 0;
        double zero = 0;
        double first = 0;
        double step = 0;
        card >> count >> zero >> zero >> first >> step;
        // Exact comparison of doubles holds here because the frequencies and steps are whole
        // numbers, which a double stores and adds without rounding.
        EXPECT_EQ(first, next) << line;
        EXPECT_EQ(step, 5);
        next = first + count * step;
      }
    }
    // One step past the last frequency: the final band leaves next at 1000 + 5.
    EXPECT_EQ(next, 1005) << "up to 1000 MHz";
    if (graded) {
      // A lower bound leaves the number of bands free to change; that they cover the sweep is
      // checked by the FR cards above.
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
  // S / 9 decides these. At 100 MHz it is 0.4332 / 9 = 0.0481 in, which admits 3/32 in tube with
  // its radius of 0.046875. At 144 MHz it is 0.0334, which admits 1/16 in with 0.03125. At 430 MHz
  // it is 0.0112, less than the 0.0197 of 1 mm rod, so the thinnest size is taken and the deck
  // says that it does not pass. At 7.1 MHz it is 0.68 and the default has room to spare.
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
    // If neither form of the feed's card is in the deck, the inner search gives npos, the outer
    // one starting there gives npos too, and the test stops here instead of cutting a string at a
    // position that does not exist.
    ASSERT_NE(gw, std::string::npos);
    // The piece starts at the segment count, not at the start of the line, and keeps the newline
    // that ends the card. The expected radii carry that newline, so " 0.125" cannot match the
    // front of a longer figure.
    const std::string card = r.out.substr(gw, r.out.find('\n', gw) - gw + 1);
    EXPECT_EQ(card.substr(card.rfind(' ')), c.radius) << card;
  }
}

// A design far smaller than a wavelength of 1 cm is odd but well defined:
// its deck must carry its true lengths, not zeros.
TEST(Program, TinyLengthsAreWrittenAsTheyAre) {
  // Clearances of a millimetre have no room in it.
  const ProgramRun r =
      run({"--fmin", "1e11", "--radius", "1e-10", "--min-clearance", "0", "--deck"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The radius of 1e-10 in is about a quarter of S, too thick for a graded feed, so the feed is
  // looked for as one plain card with tag 1 and 3 segments.
  const auto gw = r.out.find("\nGW 1 3 ");
  ASSERT_NE(gw, std::string::npos) << r.out;
  // The text searched for is 8 characters long with its newline, so reading starts at the first
  // coordinate. The seven figures are the two ends, x, y and z each, and then the radius, which
  // puts the heights of the ends at indexes 2 and 5.
  std::istringstream card(r.out.substr(gw + 8));
  std::vector<double> figures(7);
  for (double& f : figures) {
    card >> f;
  }
  EXPECT_EQ(figures[2], 0.0) << "the feed starts on the cone's hub";
  // S at 100 MHz is 0.4332 in; at 1e11 MHz it is a thousand million times smaller, 4.332e-10 in,
  // between the two bounds. Coordinates written with a fixed number of decimals would come out as
  // zero here.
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
  // The number of like sectors is the greatest common divisor of the two counts of radials.
  // Sixteen and sixteen give 16; three and six give 3, below the 4 that the symmetric model needs,
  // so the full model is taken and the line says why. Asking for --model full gives the option as
  // the reason instead.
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
    // The arguments are put together in three parts so that the cases differ in their radials and
    // model alone; the sweep is the same for all three.
    std::vector<std::string> args{"--fmin", "100", "--jobs", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string want = wire;
    want += c.model;
    want += table;
    // The table is cut off before the summary of where the VSWR stays low, which leaves the wire,
    // the model and the rows to be compared in one piece. That fixes their order as well as their
    // words.
    EXPECT_EQ(r.out.substr(0, r.out.find("\nVSWR stays")), want);
    // The same design is run again with --csv added. Standard output then holds nothing but the
    // rows, fit for another program to read, and the lines about the wire and the model move to
    // standard error.
    args.emplace_back("--csv");
    const ProgramRun csv = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The VSWR is against 50 ohms. For 62.6 - j3.74 the reflection is 13.14 / 112.66 = 0.1167, and
    // 1.1167 / 0.8833 gives 1.2641. The table rounds that to 1.26, while the CSV keeps four
    // decimals.
    EXPECT_EQ(csv.out, "mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n131,63.1,-3.69,1.2734\n");
    EXPECT_EQ(csv.err.rfind(wire + std::string(c.model), 0), 0U) << "with the summary" << csv.err;
  }
}

// A drawing needs the geometry and no solution, so an empty folder in place of the engine must not
// matter. The drawing goes to a folder of its own, so that what is left beside it can be counted
// apart from the temporary files.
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
  // Counts the entries by walking from the first to the end. One entry means that a temporary
  // file, if the drawing was written through one, was renamed or removed by the time the program
  // ended.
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
  // The line that reports the drawing goes to standard output when nothing else needs it, as
  // above, and to standard error here, since a line of prose among the cards would spoil the deck.
  EXPECT_EQ(both.err, "Drawing written to " + drawing + "\n") << "apart from the deck";
  // The path is the one written before, so finding 100 MHz in the title shows that the older
  // drawing of the 146 MHz design was replaced.
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 100 MHz<"), std::string::npos);
}

// A drawing of metal that breaks the clearances says so on the console, a
// warning each, as the drawing does; the cut list is the drawing's, rounded
// for the workshop. Neither runs an engine (none is on the PATH), and the
// warnings are said once whichever of them is asked for.
TEST(Program, TheDrawingAndTheCutListSayWhatCannotBeBuilt) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  // At 146 MHz S is 0.2967 in, and less the 0.25 in tube it leaves 0.0467 in of air. The apex ring
  // is 0.989 in across; sixteen points on it lie 0.989 * sin(180 / 16 degrees) = 0.193 in apart,
  // the straight distance between neighbours and not the arc. That is less than the tube is thick,
  // so the radials touch.
  const std::string crowded_warnings =
      "varnolt-sim: warning: 0.0467 in (1.19 mm) of clear space under the disc, above the apex "
      "ring, less than --min-gap 0.0787 in (2 mm): too little to insulate and keep dry. A larger "
      "S (--s, --cmin) or a thinner tube (--tube) widens it.\n"
      "varnolt-sim: warning: the 16 cone radials at the apex ring touch: their centre lines are "
      "0.193 in (4.9 mm) apart, not more than the tube's diameter (0.25 in (6.35 mm)). A larger "
      "Cmin (--cmin), fewer cone radials or a thinner tube parts them.\n";
  // The total adds the pieces as rounded for cutting, not the exact lengths: 16 * (6-15/16 +
  // 21-7/8) = 461 in, which is 38 ft 5 in. A builder who adds up the list gets the same figure.
  // The metric list agrees with itself in the same way: 4 * 192 + 8 * 555 = 5208 mm.
  const std::string crowded_list =
      "What to cut: 16 disc and 16 cone radials of tube 0.250 in across\n"
      "  1 disc hub       1-1/2 in across, a plate or ring for the 16 disc radials around its "
      "rim\n"
      "  16 disc radials  6-15/16 in each, from the hub's rim to the tip\n"
      "  16 cone radials  21-7/8 in each, from the apex ring to the tip\n"
      "  tube in all      38 ft 5 in (461 in) for the radials, plus what goes into their "
      "fixings\n"
      "Built so, the cone stands 19-3/16 in from the apex ring down to the plane of its tips.\n";
  const std::vector<std::string> crowded{"--fmin", "146", "--disc", "16",
                                         "--cone", "16",  "--tube", "0.25in"};
  // Puts the crowded design in front of a case's own options. The list is taken by value, so each
  // call works on a copy and crowded stays as it was for the next one.
  const auto with = [&crowded](std::vector<std::string> more) {
    more.insert(more.begin(), crowded.begin(), crowded.end());
    return more;
  };
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    std::string_view why;
  };
  // A wire given by the builder is named on standard output before the drawing is reported. A run
  // for the cut list alone has no such line, because the list names the tube itself.
  const std::string written =
      "Wire: 0.25 in across, radius 0.125 in, as --tube 0.25in gives it\n"
      "Drawing written to " +
      drawing + "\n";
  // The check after the loop takes its expected text from the fourth entry, by index, so a case
  // added to this table belongs after that one.
  const Case cases[] = {
      {with({"--drawing", drawing}), written, crowded_warnings,
       "tubes that touch are drawn, and said to touch"},
      {with({"--cut-list"}), crowded_list, crowded_warnings, "the cut list warns as the drawing"},
      {with({"--drawing", drawing, "--cut-list"}), written + crowded_list, crowded_warnings,
       "both, the warnings once"},
      {{"--fmin", "146", "--cut-list", "--units", "metric"},
       "What to cut: 4 disc and 8 cone radials of tube 1.6 mm across\n"
       "  1 disc hub      4 mm across, a plate or ring for the 4 disc radials around its rim\n"
       "  4 disc radials  192 mm each, from the hub's rim to the tip\n"
       "  8 cone radials  555 mm each, from the apex ring to the tip\n"
       "  tube in all     5.208 m for the radials, plus what goes into their fixings\n"
       "Built so, the cone stands 488 mm from the apex ring down to the plane of its tips.\n",
       "",
       "metal that keeps its clearances, cut to the millimetre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run({c.args, nothing.path, tmp.path, {}});
    // Tubes that touch are warned of and do not fail the run: the status is 0 for the crowded
    // design just as for the one that keeps its clearances.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // With --deck the decks hold standard output: the cut list goes to
  // standard error, after the model's warnings (none here).
  const ProgramRun deck = run(
      {{"--fmin", "146", "--cut-list", "--deck", "--units", "metric"}, nothing.path, tmp.path, {}});
  EXPECT_EQ(deck.status, 0) << deck.err;
  EXPECT_EQ(deck.out.rfind("CM varnolt-sim: disc-cone for Fmin 146.000 MHz", 0), 0U);
  // This is the text of the fourth case, the same design in millimetres, now expected on standard
  // error. It is the whole of standard error, so it also shows that the design gives no warning.
  EXPECT_EQ(deck.err, cases[3].out);
}

// Beside an output of a run, --cut-list runs it and changes none of it:
// the list follows the run's report, on standard error where --csv holds
// standard output.
TEST(Program, ACutListBesideARunFollowsIt) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  // The tube is the 1/16 in chosen for 146 MHz, shown to three decimals as 0.063. The total is
  // again that of the rounded pieces: 4 * 7-9/16 + 8 * 21-7/8 = 205-1/4 in, or 17 ft 1-1/4 in.
  const std::string list =
      "What to cut: 4 disc and 8 cone radials of tube 0.063 in across\n"
      "  1 disc hub      1/8 in across, a plate or ring for the 4 disc radials around its rim\n"
      "  4 disc radials  7-9/16 in each, from the hub's rim to the tip\n"
      "  8 cone radials  21-7/8 in each, from the apex ring to the tip\n"
      "  tube in all     17 ft 1-1/4 in (205-1/4 in) for the radials, plus what goes into their "
      "fixings\n"
      "Built so, the cone stands 19-3/16 in from the apex ring down to the plane of its tips.\n";
  const std::vector<std::string> sweep{"--fmin", "146", "--from", "146",
                                       "--to",   "150", "--step", "4"};
  const Folder out;
  // Alone, --cut-list prints its list and runs no engine, so each pass asks for something that
  // needs a run: the rows with --csv, or else a plot.
  for (const bool csv : {false, true}) {
    SCOPED_TRACE(csv ? "--csv" : "the table, with the plot that asks for the run");
    std::vector<std::string> args = sweep;
    if (csv) {
      args.emplace_back("--csv");
    } else {
      args.insert(args.end(), {"--svg", out.path + "/v.svg"});
    }
    // The run without the list is the reference. Comparing the two runs, instead of writing the
    // report out here, keeps the test to what the list adds and lets the report change without
    // touching it.
    const ProgramRun plain = run({args, engine.path(), tmp.path, {}});
    args.emplace_back("--cut-list");
    const ProgramRun listed = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(listed.status, 0) << listed.err;
    // The list comes after the whole report and in one of the two streams: on standard output
    // behind the table, or on standard error where the rows hold standard output. The other stream
    // has to be the same to the byte.
    EXPECT_EQ(listed.out, csv ? plain.out : plain.out + list);
    EXPECT_EQ(listed.err, csv ? plain.err + list : plain.err);
  }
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
  // The reasons are kept without the words in front, since drawing and modelling open the sentence
  // differently and share the rest. The limits on the slant height are met from both sides: 3191 /
  // 1e-160 is far above 1e100 in, and 3191 / 1e160 far below 1e-12 in.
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
    // The unnamed stream is destroyed at the end of this statement, which writes its text out and
    // closes the file. The program therefore starts with a finished file in place, and every case
    // starts from the same one.
    std::ofstream(drawing) << "older";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--drawing", drawing});
    const ProgramRun refused = run({args, nothing.path, tmp.path, {}});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "varnolt-sim: cannot draw the design: " + std::string(c.reason) + "\n");
    // The text is unchanged, so the design was refused before the file was opened for writing;
    // opening it first would have emptied it.
    EXPECT_EQ(read_file(drawing), "older");
    // The arguments start afresh from the case, without --drawing, so that the second run goes
    // through the model alone and its words can be set beside the drawing's.
    args = c.args;
    args.emplace_back("--deck");
    const ProgramRun model = run({args, nothing.path, tmp.path, {}});
    EXPECT_EQ(model.status, 2);
    EXPECT_EQ(model.err,
              "varnolt-sim: cannot model 4 disc / 8 cone radials: " + std::string(c.reason) + "\n")
        << "the model's words";
  }

  // A folder standing where the file should go gives a write that cannot succeed, without
  // depending on permissions, which would not stop a test run as root.
  const std::string folder = out.path + "/folder.svg";
  std::filesystem::create_directory(folder);
  const ProgramRun unwritable =
      run({{"--fmin", "100", "--drawing", folder}, nothing.path, tmp.path, {}});
  // The design is sound and it is the writing that fails, so the status is 1, where a refused
  // design gives 2.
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

namespace {

// A tube the builder gave whose radials sag past --max-sag is warned of, in
// the builder's words, once for each design; a tube the model chose says
// its sag in the Wire: lines instead. Through the stand-in.
TEST(Program, RadialsThatSagInTheBuildersTubeAreWarnedOf) {
  const EngineOnPath engine("tables.sh");
  struct Case {
    std::vector<std::string> args;
    std::string err;
    const char* why;
  };
  // The text starts after the place where a design's name may stand. A single design puts the
  // warning's prefix straight before it; a comparison puts in the name of each design, which is
  // how the same words serve both.
  const std::string sag_2mm =
      "the 31.9 in (810 mm) cone radials of 0.0787 in aluminium rod sag about 1.6 in (40 mm) at "
      "their tips under their own weight, more than --max-sag 0.197 in (5 mm): use a thicker tube "
      "(--tube)\n";
  // Sag under its own weight goes as 1 / D^2 for rod of one metal and length. From about 40 mm for
  // 2 mm rod, 4 mm rod would sag about 10 mm, and a 3 mm bore takes that to 16 / (16 + 9) = 0.64
  // of it, near the 6.3 mm expected. The limit is 5 mm unless --max-sag sets another, so the tube
  // is still warned of.
  const Case cases[] = {
      {{"--tube", "2mm"}, "varnolt-sim: warning: " + sag_2mm, "2 mm rod at 100 MHz sags 40 mm"},
      {{"--tube", "2mm", "--max-sag", "50mm"}, "", "within a limit the builder set"},
      {{"--tube", "2mm", "--metal", "copper", "--units", "metric"},
       "varnolt-sim: warning: the 810 mm cone radials of 2 mm copper rod sag about 77 mm at their "
       "tips under their own weight, more than --max-sag 5 mm: use a thicker tube (--tube)\n",
       "copper, heavier for its stiffness, in millimetres"},
      {{"--tube", "4mm", "--wall", "0.5mm", "--units", "metric"},
       "varnolt-sim: warning: the 810 mm cone radials of 4 mm aluminium tube (wall 0.5 mm) sag "
       "about 6.3 mm at their tips under their own weight, more than --max-sag 5 mm: use a "
       "thicker tube (--tube)\n",
       "a tube with its wall, D^2 / (D^2 + b^2) of rod's sag"},
      {{"--tube", "2mm", "--compare", "8/8"},
       "varnolt-sim: warning: 4 disc / 8 cone radials: " + sag_2mm +
           "varnolt-sim: warning: 8 disc / 8 cone radials: " + sag_2mm,
       "each design of a comparison, named"},
      {{}, "", "the model's own 3/32 in: the Wire: lines say it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1"};
    args.insert(args.end(), at_126.begin(), at_126.end());
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 0);
    // Comparing the whole of standard error also shows that a design is warned of once and that
    // nothing else is said. For the cases without a warning it has to be empty.
    EXPECT_EQ(r.err, c.err);
  }
}

// The lengths a builder gives are the model's, and said so before the
// table: the wire named by its gauge, the lengths as given, and a point
// apex solved by the full model, why said. Through the stand-in, whose
// table is the same whatever the structure.
TEST(Program, TheLengthsGivenAreSaidBeforeTheTable) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  // A --cmin of 0 asks for a point apex. S cannot then follow from 0.3 of Cmin, which would be
  // nothing, and the Design: line shows that it keeps the 0.433 in of a 100 MHz design.
  std::vector<std::string> args{"--fmin", "100",    "--ls",  "30",     "--cmin",
                                "0",      "--wire", "12awg", "--jobs", "2"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  // What comes before the table's heading is compared whole, which fixes the order: the wire, then
  // the lengths with the given ones marked, then the model and the reason for it.
  EXPECT_EQ(r.out.substr(0, r.out.find("       MHz")),
            "Wire: 12 AWG (0.08081 in across, radius 0.0404 in), as --wire gives it\n"
            "Design: Ls 30 in (given), Cmax 31.909 in, D 22.336 in, Cmin 0 (given: a point), S "
            "0.433 in\n"
            "Model: full, since its cone's radials meet at a point (--cmin 0), a hub the "
            "sectors' feeds, each off the axis, have not been measured against\n");
  // The remedy fits what the builder named. A gauge suggests wire that can be strung between
  // cords, so that is offered beside a thicker tube, where the warning for --tube offers the tube
  // alone.
  EXPECT_EQ(
      r.err,
      "varnolt-sim: warning: the 30 in (762 mm) cone radials of 12 AWG aluminium rod sag "
      "about 1.3 in (33 mm) at their tips under their own weight, more than --max-sag 0.197 "
      "in (5 mm): wire to string, its tips held by cord, or a thicker tube (--tube) for radials "
      "that stand on their own\n")
      << "the gauge is the builder's, and sags";
  EXPECT_EQ(r.rule_warnings, "") << "a wire disc-cone of 12 AWG keeps every rule";
  // Works on a copy, so that the plot option is added without changing the arguments of the first
  // run. The plot needs a run of its own to check that its subtitle marks the lengths given as the
  // Design: line does.
  std::vector<std::string> plotted = args;
  const std::string plot = tmp.path + "/given.svg";
  plotted.insert(plotted.end(), {"--svg", plot});
  const ProgramRun with_plot = run({plotted, engine.path(), tmp.path, {}});
  ASSERT_EQ(with_plot.status, 0) << with_plot.err;
  EXPECT_NE(read_file(plot).find("Ls 30 in (given), Cmax 31.909 in, D 22.336 in, Cmin 0 (given: a "
                                 "point), S 0.433 in, wire radius 0.040 in"),
            std::string::npos)
      << "the plot's subtitle too";

  // Here Cmin is given and is not zero, so S follows it: 0.3 * 30 mm = 9 mm, or 0.354 in. A ninth
  // of that is a radius of 1 mm, which 2 mm rod meets exactly, so 2 mm takes the place of the 3/32
  // in that a 100 MHz design has otherwise. Each given length is repeated in its own unit, with
  // inches beside it.
  const ProgramRun metric = run({{"--fmin", "100", "--cmin", "30mm", "--d", "2ft", "--jobs", "2",
                                  "--from", "126", "--to", "126"},
                                 engine.path(),
                                 tmp.path,
                                 {}});
  ASSERT_EQ(metric.status, 0) << metric.err;
  EXPECT_EQ(metric.out.substr(0, metric.out.find("Model: ")),
            "Wire: 2 mm tube or rod (radius 0.03937 in), the thickest common size whose model "
            "passes; --radius sets another\n"
            "  As aluminium rod, its 31.9 in (810 mm) cone radials sag about 1.6 in (40 mm) under "
            "their own weight, more than --max-sag 0.197 in (5 mm): use it as a model, or give the "
            "tube you will build with (--tube)\n"
            "Design: Ls = Cmax 31.909 in, D 2 ft (given, 24 in), Cmin 30 mm (given, 1.1811 "
            "in), S 0.354 in\n")
      << "S follows a given Cmin, as varnolt's rule makes it, and the wire S: S / 9 at most";
}

// A wire the builder gave is said first by every run that takes one, as it
// was given: a design run, with --check or --tolerance, a drawing and a
// search, in the run's units; a search proposes it by the same option.
TEST(Program, EveryRunSaysTheWireGiven) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::string drawing = tmp.path + "/design.svg";
  // Added to the cases that solve a design, so that they work out one frequency instead of the
  // whole sweep. Drawings solve nothing, and a search has its band from --cover.
  const std::vector<std::string> one_frequency{"--from", "126", "--to", "126", "--jobs", "2"};
  struct Case {
    std::vector<std::string> args;
    std::string_view first;
    std::string_view why;
  };
  // The figures follow the option's meaning: --tube gives the diameter and --radius half of it, so
  // 3/32 in as a radius is 0.1875 in across. The option is repeated as it was typed, while a gauge
  // is written in one form whether it came as 12AWG or 12awg. Where another line is known to
  // follow, its opening words are included to show that the wire comes first.
  const Case cases[] = {
      {{"--fmin", "100", "--tube", "6mm"},
       "Wire: 0.2362 in across, radius 0.1181 in, as --tube 6mm gives it\n",
       "a tube"},
      {{"--fmin", "100", "--radius", "3/32in", "--check"},
       "Wire: 0.1875 in across, radius 0.09375 in, as --radius 3/32in gives it\n",
       "a radius, with --check"},
      {{"--fmin", "100", "--tube", "6mm", "--tolerance", "1mm", "--units", "metric"},
       "Wire: 6 mm across, radius 3 mm, as --tube 6mm gives it\n",
       "with --tolerance, in millimetres"},
      {{"--fmin", "100", "--wire", "12AWG", "--tolerance", "1mm"},
       "Wire: 12 AWG (0.08081 in across, radius 0.0404 in), as --wire gives it\n",
       "a gauge"},
      {{"--fmin", "100", "--tube", "6mm", "--drawing", drawing},
       "Wire: 0.2362 in across, radius 0.1181 in, as --tube 6mm gives it\nDrawing written to ",
       "a drawing"},
      {{"--fmin", "100", "--wire", "12awg", "--drawing", drawing},
       "Wire: 12 AWG (0.08081 in across, radius 0.0404 in), as --wire gives it\nDrawing "
       "written to ",
       "a drawing of a gauge"},
      {{"--cover", "144-150", "--radials", "4/8", "--tube", "3mm"},
       "Wire: 0.1181 in across, radius 0.05906 in, as --tube 3mm gives it\nBand: 144 to 150 "
       "MHz",
       "a search"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = c.args;
    // The label does more than describe here. A case whose text contains "drawing" is run without
    // the single frequency, so rewording a label can change the arguments of its run.
    if (args.front() == "--fmin" && c.why.find("drawing") == std::string_view::npos) {
      args.insert(args.end(), one_frequency.begin(), one_frequency.end());
    }
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    // The output is cut to the length of the expected text, so this is a test of how it begins.
    // The rest differs from one kind of run to another and is left open.
    EXPECT_EQ(r.out.substr(0, c.first.size()), c.first) << r.out;
  }
  // The command that the search proposes has to name the wire as the builder did, --tube 3mm, and
  // not as a radius worked out from it. Run as printed, it then models the same wire.
  const ProgramRun search =
      run({{"--cover", "144-150", "--radials", "4/8", "--tube", "3mm", "--jobs", "2"},
           engine.path(),
           tmp.path,
           {}});
  EXPECT_NE(search.out.find("  Simulate it: varnolt-sim --fmin 161.5 --disc 4 --cone 8 --tube "
                            "3mm\n"),
            std::string::npos)
      << search.out;
  // With no wire option there is no Wire: line. Standard output holds just the report of the
  // drawing, compared whole.
  const ProgramRun chosen =
      run({{"--fmin", "100", "--drawing", drawing}, engine.path(), tmp.path, {}});
  EXPECT_EQ(chosen.out, "Drawing written to " + drawing + "\n")
      << "a wire chosen is the drawing's own";
}

// --units metric writes the design's lengths in millimetres: the wire's
// figures (its size keeps the name it is sold by), the lengths calculated,
// and the deck's comments (its GW cards stay in inches); the lengths given
// stay as given. Through the stand-in, whose table is the same whatever
// the structure.
TEST(Program, TheMetricSystemWritesTheDesignInMillimetres) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  // The design is that of the run with --d 2ft in the test above, so the two texts can be set side
  // by side. The calculated lengths change unit, 31.909 in to 810.5 mm, while 2 ft and 30 mm stay
  // as typed, with the inches they come to.
  const ProgramRun sized = run({{"--fmin", "100", "--cmin", "30mm", "--d", "2ft", "--units",
                                 "metric", "--jobs", "2", "--from", "126", "--to", "126"},
                                engine.path(),
                                tmp.path,
                                {}});
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(sized.out.substr(0, sized.out.find("Model: ")),
            "Wire: 2 mm tube or rod (radius 1 mm), the thickest common size whose model passes; "
            "--radius sets another\n"
            "  As aluminium rod, its 810 mm cone radials sag about 40 mm under their own weight, "
            "more than --max-sag 5 mm: use it as a model, or give the tube you will build with "
            "(--tube)\n"
            "Design: Ls = Cmax 810.5 mm, D 2 ft (given, 24 in), Cmin 30 mm (given, 1.1811 in), S "
            "9.0 mm\n");
  // Ls was typed in inches and stays so amid the millimetres, which tells a given length from a
  // calculated one. The gauge keeps its name, and its diameter of 0.08081 in becomes 2.053 mm.
  const ProgramRun gauged =
      run({{"--fmin", "100", "--ls", "30in", "--cmin", "0", "--wire", "12awg", "--units", "metric",
            "--jobs", "2", "--from", "126", "--to", "126"},
           engine.path(),
           tmp.path,
           {}});
  ASSERT_EQ(gauged.status, 0) << gauged.err;
  EXPECT_EQ(gauged.out.substr(0, gauged.out.find("Model: ")),
            "Wire: 12 AWG (2.053 mm across, radius 1.026 mm), as --wire gives it\n"
            "Design: Ls 30 in (given), Cmax 810.5 mm, D 567.3 mm, Cmin 0 (given: a point), S 11.0 "
            "mm\n");

  // With a point apex and Cmax equal to Ls, a cut through the cone is a triangle with three equal
  // sides. Its height is therefore 5789.2 * 0.8660 = 5013.6 mm, the figure expected in the
  // comments below.
  const ProgramRun deck = run({"--fmin", "14", "--cmin", "0", "--disc", "8", "--cone", "8",
                               "--wire", "12awg", "--s", "3in", "--units", "metric", "--deck"});
  ASSERT_EQ(deck.status, 0) << deck.err;
  // The expected text runs over two CM cards because a long comment is broken to keep each card
  // short enough for the solver, and the break falls within the remark on the point. Longer or
  // shorter figures would move it.
  EXPECT_NE(deck.out.find("\nCM the design (the GW cards in inches, scaled to metres by GS): Ls "
                          "5789.2 mm, Cmax 5789.2 mm, D 4052.4 mm, Cmin 0.0 mm (given):\nCM a "
                          "point, S 76.2 mm (given), wire radius 1.0 mm\nCM wire: 12 AWG, 2.053 mm "
                          "across, given by --wire\nCM cone height 5013.6 mm,"),
            std::string::npos)
      << deck.out;
  const ProgramRun inches = run({"--fmin", "14", "--cmin", "0", "--disc", "8", "--cone", "8",
                                 "--wire", "12awg", "--s", "3in", "--deck"});
  ASSERT_EQ(inches.status, 0) << inches.err;
  // Drops the comment cards and keeps the rest in order, so that decks written in different units
  // can be compared card for card.
  auto cards = [](const std::string& text) {  // all but the comments
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      kept += line.rfind("CM ", 0) == 0 ? "" : line + "\n";
    }
    return kept;
  };
  // The solver works from the cards, so equal cards mean that the choice of units cannot change a
  // result; it touches the comments alone.
  EXPECT_EQ(cards(deck.out), cards(inches.out)) << "the wires stay in inches, scaled by GS";
}

// A point apex has no spokes: its slant wires start on the axis, where the
// feed ends; the deck says which lengths were given.
TEST(Program, APointApexIsBuiltAsOne) {
  // Eight radials above and eight below would make eight like sectors, enough for the symmetric
  // model. The point apex is what brings in the full model, which the last check confirms by the
  // absence of a GR card.
  const ProgramRun r = run({"--fmin", "14", "--cmin", "0", "--disc", "8", "--cone", "8", "--wire",
                            "12awg", "--s", "3in", "--deck"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nCM inches, scaled to metres by GS: Ls 227.920, Cmax 227.920, D 159.544, "
                       "Cmin 0.000 (given): a point, S 3.000 (given),\nCM wire radius 0.040\nCM "
                       "wire: 12 AWG, 0.08081 in across, given by --wire\n"),
            std::string::npos)
      << r.out;
  // A deck ends with its EN card, and the bands of a sweep repeat the structure. Reading one deck
  // keeps the count of wires from being multiplied by the number of bands.
  std::istringstream lines(r.out.substr(0, r.out.find("\nEN\n")));  // the first band's deck
  int from_the_point = 0;
  int spokes = 0;
  bool graded = false;  // the GW card before was graded: its GC card gives the radius
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("GC ", 0) == 0) {
      // A GC card belongs to the GW card just before it, so one that follows a wire with a radius
      // of its own would be out of place. The flag is cleared once the card has been used.
      EXPECT_TRUE(graded) << line;
      EXPECT_EQ(line.substr(line.rfind(' ')), " 0.0404040431") << "12 AWG, half its diameter";
      graded = false;
    }
    if (line.rfind("GW ", 0) == 0) {
      const std::string radius = line.substr(line.rfind(' '));
      // In NEC input a GW card with a radius of 0 announces a GC card that gives the radii and the
      // grading. The last figure of such a GW card is therefore not the wire's thickness, which
      // has to be checked on the GC card.
      graded = radius == " 0";
      if (!graded) {
        EXPECT_EQ(radius, " 0.0404040431") << "12 AWG, half its diameter";
      }
      std::istringstream card(line.substr(3));
      int tag = 0;
      int segments = 0;
      double x1 = 0;
      double y1 = 0;
      double z1 = 0;
      double x2 = 0;
      double y2 = 0;
      double z2 = 0;
      card >> tag >> segments >> x1 >> y1 >> z1 >> x2 >> y2 >> z2;
      // A slant wire leaves the origin and goes down. The feed starts there too but goes up to the
      // disc, so its far end has a height above 0 and it is not counted.
      from_the_point += x1 == 0 && y1 == 0 && z1 == 0 && z2 < 0 ? 1 : 0;
      // A spoke would leave the origin and stay in the plane of the apex. Asking that x or y
      // differ from 0 at its far end leaves out a wire of no length.
      spokes += x1 == 0 && y1 == 0 && z1 == 0 && z2 == 0 && (x2 != 0 || y2 != 0) ? 1 : 0;
    }
  }
  EXPECT_EQ(spokes, 0) << "no wire out along the apex's plane";
  // Eight cone radials, so eight wires down from the point. Where a radial is cut into more than
  // one card, the first of them alone starts at the origin, so grading does not change the count.
  EXPECT_EQ(from_the_point, 8) << "every slant wire from the feed's foot";
  EXPECT_EQ(r.out.find("\nGR "), std::string::npos) << "the full model";
}

// Every refusal and warning writes the design's lengths in the units asked
// for: millimetres (metres from 10 m) under --units metric, with the digits
// that tell two figures apart and the most a builder may give as the
// options read it back; inches, as before, by default. The option a message
// names stays as it is.
TEST(Program, RefusalsAndWarningsAreInTheBuildersUnits) {
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string_view imperial;
    std::string_view metric;
    std::string_view why;
  };
  // Some of these rest on a sum. The mast's foot at 17.01 in is the 10 in mast below a cone 7.01
  // in high at 400 MHz. For the range of lengths each end is converted by itself, 1e-12 in to
  // 2.54e-11 mm and 1e100 in to 2.54e98 m. In the search, the given Cmin of 1.50399 in makes S 0.3
  // * 1.50399 = 0.4512 in; a design that cannot be built there is reported and the search still
  // ends with status 0.
  const Case cases[] = {
      {{"--fmin", "100", "--radius", "0.25in", "--deck"},
       2,
       "the disc-to-cone space S (0.4332 in) is not larger than the wire diameter (0.5 in): the "
       "disc and cone wires would intersect. Use a wire radius of at most 0.2165 in (--radius) "
       "or a larger Cmin (--cmin).\n",
       "the disc-to-cone space S (11 mm) is not larger than the wire diameter (12.7 mm): the "
       "disc and cone wires would intersect. Use a wire radius of at most 5.501 mm (--radius) "
       "or a larger Cmin (--cmin).\n",
       "a wire too thick, and the thickest that fits"},
      {{"--fmin", "100", "--radius", "0.2165752in", "--deck"},
       2,
       "the disc-to-cone space S (0.4331503 in) is not larger than the wire diameter (0.4331504 "
       "in): the disc and cone wires would intersect. Use a wire radius of at most 0.2165 in "
       "(--radius) or a larger Cmin (--cmin).\n",
       "the disc-to-cone space S (11.002018 mm) is not larger than the wire diameter (11.00202 "
       "mm): the disc and cone wires would intersect. Use a wire radius of at most 5.501 mm "
       "(--radius) or a larger Cmin (--cmin).\n",
       "11 mm against 11 mm would show nothing"},
      {{"--fmin", "2000", "--deck"},
       2,
       "no common tube or rod size fits: the thinnest, 1 mm, is thicker than this design holds. "
       "Use a wire radius of at most 0.01082 in (--radius).\n",
       "no common tube or rod size fits: the thinnest, 1 mm, is thicker than this design holds. "
       "Use a wire radius of at most 0.275 mm (--radius).\n",
       "0.2748 mm is 0.01082 in, but 0.275 mm still fits"},
      {{"--fmin", "100", "--ls", "10in", "--deck"},
       2,
       "Ls (10 in) is shorter than the cone's rim, (Cmax - Cmin) / 2 (15.23 in): its radials "
       "cannot reach down from the apex to Cmax. Give a longer --ls or a smaller --cmax.\n",
       "Ls (254 mm) is shorter than the cone's rim, (Cmax - Cmin) / 2 (386.9 mm): its radials "
       "cannot reach down from the apex to Cmax. Give a longer --ls or a smaller --cmax.\n",
       "the geometry's refusals"},
      {{"--fmin", "1e-290", "--cmin", "1e300in", "--deck"},
       2,
       "its slant height Ls (3.191e+293 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).\n",
       "its slant height Ls (8.105e+291 m) is outside the lengths nec2c can solve (2.54e-11 mm "
       "to 2.54e+98 m).\n",
       "the range each end in its own unit"},
      {{"--fmin", "146", "--disc", "24", "--cone", "12", "--disc-hub", "10mm", "--deck"},
       2,
       "the 24 disc radials at the rim of the disc hub (0.394 in (10 mm) across) touch: their "
       "centre lines are 0.0514 in (1.31 mm) apart, not more than the tube's diameter (0.0625 "
       "in (1.59 mm)). A larger disc hub (--disc-hub), fewer disc radials or a thinner tube "
       "parts them.\n",
       "the 24 disc radials at the rim of the disc hub (10 mm across) touch: their centre lines "
       "are 1.31 mm apart, not more than the tube's diameter (1.59 mm). A larger disc hub "
       "(--disc-hub), fewer disc radials or a thinner tube parts them.\n",
       "the hub's refusal as the clearance warnings write it"},
      {{"--fmin", "100", "--ground", "perfect", "--height", "0.0468in", "--deck"},
       2,
       "its cone's tips at a height of 0.0468 in would touch the ground: the wire's radius is "
       "0.04688 in. Give a --height above it.\n",
       "its cone's tips at a height of 1.189 mm would touch the ground: the wire's radius is "
       "1.191 mm. Give a --height above it.\n",
       "over a ground"},
      {{"--fmin", "400", "--to", "1000", "--mast", "10in", "--choke", "500", "--choke-at", "50in",
        "--deck"},
       2,
       "a choke 50 in below the apex is below the mast's foot (17.01 in below it)\n",
       "a choke 1270 mm below the apex is below the mast's foot (432 mm below it)\n",
       "the mast's refusals"},
      {{"--fmin", "100", "--model", "full", "--deck", "--radius", "0.125in", "--verbose"},
       0,
       "varnolt-sim: warning: parallel wires closer than 4 radii, whose currents the thin-wire "
       "kernel misplaces: segment 1 of every disc radial (tags 2 to 5) beside segment 1 of 4 of "
       "the 8 cone spokes (tags 6, 12, ..., 24), 4 pairs 0.4332 in apart (3.47 radii). A thinner "
       "wire (--radius), fewer radials or a larger Cmin (--cmin) parts them.\n",
       "varnolt-sim: warning: parallel wires closer than 4 radii, whose currents the thin-wire "
       "kernel misplaces: segment 1 of every disc radial (tags 2 to 5) beside segment 1 of 4 of "
       "the 8 cone spokes (tags 6, 12, ..., 24), 4 pairs 11 mm apart (3.47 radii). A thinner "
       "wire (--radius), fewer radials or a larger Cmin (--cmin) parts them.\n",
       "the rules' warnings"},
      // The Cmin given is held: no larger apex ring mends the space.
      {{"--cover", "144-150", "--radials", "8/8", "--radius", "0.3in", "--cmin", "1.50399in",
        "--deck"},
       0,
       "varnolt-sim: cannot model 8/8 radials at Fmin 96: the disc-to-cone space S (0.4512 in) "
       "is not larger than the wire diameter (0.6 in): the disc and cone wires would intersect. "
       "Use a wire radius of at most 0.2255 in (--radius) or a larger Cmin (--cmin).\n",
       "varnolt-sim: cannot model 8/8 radials at Fmin 96: the disc-to-cone space S (11.46 mm) "
       "is not larger than the wire diameter (15.24 mm): the disc and cone wires would "
       "intersect. Use a wire radius of at most 5.73 mm (--radius) or a larger Cmin (--cmin).\n",
       "the cover's designs are built as the rest"},
      {{"--fmin", "146", "--disc", "24", "--cone", "12", "--disc-hub", "20in", "--drawing",
        drawing},
       2,
       "varnolt-sim: cannot draw the design: the disc hub (20 in across) is not smaller than the "
       "disc, D (15.3 in): its radials would have no length.\n",
       "varnolt-sim: cannot draw the design: the disc hub (508 mm across) is not smaller than "
       "the disc, D (388.6 mm): its radials would have no length.\n",
       "the drawing's refusals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The second run differs from the first by the units alone. Lengths typed with a unit of their
    // own mean the same in both, so one table of arguments serves for both texts.
    std::vector<std::string> metric = c.args;
    metric.insert(metric.end(), {"--units", "metric"});
    const ProgramRun in_inches = run(c.args);
    const ProgramRun in_mm = run(metric);
    EXPECT_EQ(in_inches.status, c.status);
    EXPECT_EQ(in_mm.status, c.status);
    // A refusal is one line on standard error, the model's after the
    // design it names; a warning of the rules one of rule_warnings.
    const auto said = [](const ProgramRun& r, std::string_view want) {
      // Where the rules gave warnings the text is looked for among them, since others may stand
      // around it. If it is found, the text itself is returned and the comparison passes; if not,
      // all that was said is returned, so that the failure shows it.
      if (!r.rule_warnings.empty()) {
        return r.rule_warnings.find(want) != std::string::npos ? std::string(want)
                                                               : r.rule_warnings + r.err;
      }
      // A refusal by the model names its design first, "4 disc / 8 cone radials: ", and the
      // expected text starts behind that. The search's message reads "8/8 radials at Fmin 96: "
      // and does not contain these words, and the drawing's refusal opens differently, so both are
      // compared from their beginning.
      constexpr std::string_view named = " radials: ";
      const std::size_t design = r.err.find(named);
      return r.err.starts_with("varnolt-sim: cannot model ") && design != std::string::npos
                 ? r.err.substr(design + named.size())
                 : r.err;
    };
    EXPECT_EQ(said(in_inches, c.imperial), c.imperial);
    EXPECT_EQ(said(in_mm, c.metric), c.metric);
  }
}

// Lengths that make no antenna are refused as the model's other refusals
// are, with status 2, before anything runs.
TEST(Program, GivenLengthsThatMakeNoAntennaAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string_view err;
  };
  // The remedy names the option that set the length at fault: with --s given it offers a larger S,
  // where the tests above offer a larger Cmin. The radius has to be less than half of S, not equal
  // to it, so for an S of 0.2 in the limit is written 0.09999 and not 0.1. In the first case the
  // rim is (31.909 - 1.444) / 2 = 15.23 in out from the apex ring, beyond the reach of a 10 in
  // radial.
  const Case cases[] = {
      {{"--fmin", "100", "--ls", "10"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: Ls (10 in) is shorter than the cone's "
       "rim, (Cmax - Cmin) / 2 (15.23 in): its radials cannot reach down from the apex to Cmax. "
       "Give a longer --ls or a smaller --cmax.\n"},
      {{"--fmin", "100", "--cmax", "1in", "--deck"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: Cmin (1.444 in) is not smaller than "
       "Cmax (1 in): the cone would not open downwards.\n"},
      {{"--fmin", "100", "--s", "0.2", "--radius", "0.125"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone space S (0.2 in) is "
       "not larger than the wire diameter (0.25 in): the disc and cone wires would intersect. Use "
       "a wire radius of at most 0.09999 in (--radius) or a larger S (--s).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// A design in a wire too thick for the cut that passes NEC's tests breaks
// the rules NEC modellers check, and the builder is told so before the run,
// one line for each thing they mean to the metal; with --verbose, one line a
// rule after them, tags and segments and all, as the deck's comments carry
// them: the 100 MHz 4/8 design in 1/4-inch tube, its S 3.5 tube radii, in
// its full model. In its default wire it breaks none.
TEST(Program, TheRulesAModelBreaksAreSaidFirst) {
  // Two lines in the builder's words: one for the gap at the feed and one that takes the short
  // segments together. The warnings that name tags and segments come with --verbose and have to
  // follow these.
  constexpr std::string_view in_words =
      "varnolt-sim: warning: the tube is thick for the gap S: the model near the feed errs by a "
      "few per cent; the model check (--check) says how much.\n"
      "varnolt-sim: warning: the tube is thick for the short lengths the model cuts the feed, the "
      "disc radials, the apex ring and the cone radials into: the model there errs by more than "
      "1 %; a thinner tube or a larger S (--s) mends it.\n";
  const ProgramRun plain = run({"--fmin", "100", "--model", "full", "--deck", "--radius", "0.125"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The harness hands the rules' warnings back apart from the rest of standard error, so an empty
  // err means that nothing else was said.
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.rule_warnings, in_words);
  // The deck carries the detailed warnings as comments even without --verbose, so a deck that is
  // kept or passed on shows which rules its model breaks.
  for (const std::string_view card :
       {"\nCM warning: segments shorter than 8 wire radii, where the thin-wire kernel errs by more "
        "than 1 %: the feed (tag 1, ",
        "\nCM warning: parallel wires closer than 4 radii, ",
        "\nCM warning: wires that overlap where they meet, "}) {
    EXPECT_NE(plain.out.find(card), std::string::npos) << "the deck's comments keep " << card;
  }
  for (std::size_t at = 0; at < plain.out.size();) {
    // The last line may have no newline after it; the search then gives npos, and taking the
    // smaller value makes the end of the text the end of the line. The length is counted without
    // the newline.
    const std::size_t end = std::min(plain.out.find('\n', at), plain.out.size());
    EXPECT_LE(end - at, 132U) << "past what nec2c reads: " << plain.out.substr(at, end - at);
    at = end + 1;
  }
  const ProgramRun r =
      run({"--fmin", "100", "--model", "full", "--deck", "--radius", "0.125", "--verbose"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, plain.out) << "--verbose changes no deck";
  // The figures can be followed from the tube's radius of 0.125 in. The feed is S in three
  // segments, 0.4332 / 3 = 0.1444 in or 1.16 radii, and the centre of its end segment lies half of
  // that, 0.0722 in, from the wires it meets: inside their radius, hence the overlap. The spokes
  // are 45 degrees apart, so a first segment of 0.933 radii has its centre 0.0583 * sin 45 =
  // 0.0412 in from its neighbour's axis.
  EXPECT_EQ(
      r.rule_warnings,
      std::string(in_words) +
          "varnolt-sim: warning: segments shorter than 8 wire radii, where the thin-wire kernel "
          "errs "
          "by more than 1 %: the feed (tag 1, 1.16 radii), segments 1 to 8 of every disc radial "
          "(tags 2 to 5, 1.2 radii), every cone spoke (tags 6, 9, ..., 27, 0.933 radii), segments "
          "1 "
          "to 4 of every cone slant wire (tags 7, 10, ..., 28, 2.87 radii). A thinner wire "
          "(--radius) or a larger S (--s, --cmin) lengthens them in radii.\n"
          "varnolt-sim: warning: parallel wires closer than 4 radii, whose currents the thin-wire "
          "kernel misplaces: segment 1 of every disc radial (tags 2 to 5) beside segment 1 of 4 of "
          "the 8 cone spokes (tags 6, 12, ..., 24), 4 pairs 0.4332 in apart (3.47 radii). A "
          "thinner "
          "wire (--radius), fewer radials or a larger Cmin (--cmin) parts them.\n"
          "varnolt-sim: warning: wires that overlap where they meet, an end segment's centre "
          "closer "
          "to another's axis than that wire's radius: at the cone's hub, segment 1 of the feed "
          "(tag "
          "1, 0.07219 in from another's axis), segment 1 of every cone spoke (tags 6, 9, ..., 27, "
          "0.04125 in from another's axis); at the disc's hub, segment 3 of the feed (tag 1, "
          "0.07219 "
          "in from another's axis), segment 1 of every disc radial (tags 2 to 5, 0.07513 in from "
          "another's axis). A thinner wire (--radius), fewer radials or a larger S (--s, --cmin) "
          "parts them.\n");
  const ProgramRun by_default = run({"--fmin", "100", "--model", "full", "--deck"});
  EXPECT_EQ(by_default.rule_warnings, "") << "the default wire is cut as measured";
  // A comparison adds a second design, and each warning then names the design that it is about.
  // The newline before the expected text shows that other warnings, the first design's among them,
  // come ahead of it.
  const ProgramRun compare = run({"--fmin", "100", "--model", "full", "--deck", "--radius", "0.125",
                                  "--compare", "16/16", "--verbose"});
  EXPECT_NE(compare.rule_warnings.find("\nvarnolt-sim: warning: 16 disc / 16 cone radials: "
                                       "wires that overlap where they meet"),
            std::string::npos)
      << "each design's named: " << compare.rule_warnings;
  EXPECT_NE(compare.rule_warnings.find("\nvarnolt-sim: warning: 16 disc / 16 cone radials: the "
                                       "tubes crowd one another where the cone radials meet: "),
            std::string::npos)
      << "in the builder's words too: " << compare.rule_warnings;
}

}  // namespace

// The metal is judged by one set of clearance rules: warned of where a
// builder cannot keep it apart, refused where it touches, and the tube
// chosen to leave them where one can.
TEST(Program, TheMetalIsHeldToItsClearances) {
  // This test stands outside the unnamed namespace and still finds the harness's names: the
  // unnamed namespace is open to the rest of the file, and the using directive inside it carries
  // through.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string_view err;
    std::string_view why;
  };
  // At 430 MHz S is 0.1007 in, and under it 1 mm rod leaves 0.0614 in or 1.56 mm: short of the 2
  // mm asked for by default, enough for 1.5 mm. On a 15 mm hub 24 radials lie 15 * sin 7.5 degrees
  // = 1.96 mm apart, which less the 1.59 mm tube leaves 0.37 mm and a warning. On a 10 mm hub they
  // lie 1.31 mm apart, less than the tube, and the design is refused.
  const Case cases[] = {
      {{"--fmin", "430"},
       0,
       "varnolt-sim: warning: 0.0614 in (1.56 mm) of clear space under the disc, above the apex "
       "ring, less than --min-gap 0.0787 in (2 mm): too little to insulate and keep dry. A "
       "larger S (--s, --cmin) or a thinner tube (--tube) widens it.\n",
       "no common size leaves 2 mm under a 430 MHz disc"},
      {{"--fmin", "430", "--min-gap", "1.5mm"}, 0, "", "a builder who insulates 1.5 mm"},
      {{"--fmin", "430", "--min-gap", "0", "--units", "metric"}, 0, "", "no rule at all"},
      {{"--fmin", "146", "--disc", "24", "--cone", "12", "--disc-hub", "15mm", "--units", "metric"},
       0,
       "varnolt-sim: warning: the 24 disc radials at the rim of the disc hub (15 mm across) stand "
       "0.37 mm apart, surface to surface, less than --min-clearance 1 mm. A larger disc hub "
       "(--disc-hub), fewer disc radials or a thinner tube parts them.\n",
       "a hub given too small for its tubes' clearance"},
      {{"--fmin", "146", "--disc", "24", "--cone", "12", "--disc-hub", "10mm"},
       2,
       "varnolt-sim: cannot model 24 disc / 12 cone radials: the 24 disc radials at the rim of "
       "the disc hub (0.394 in (10 mm) across) touch: their centre lines are 0.0514 in (1.31 mm) "
       "apart, not more than the tube's diameter (0.0625 in (1.59 mm)). A larger disc hub "
       "(--disc-hub), fewer disc radials or a thinner tube parts them.\n",
       "on a hub smaller still they overlap"},
      {{"--fmin", "146", "--disc", "24", "--cone", "12", "--disc-hub", "20in"},
       2,
       "varnolt-sim: cannot model 24 disc / 12 cone radials: the disc hub (20 in across) is not "
       "smaller than the disc, D (15.3 in): its radials would have no length. Give a smaller "
       "--disc-hub, a thinner tube or fewer disc radials.\n",
       "a hub as wide as the disc leaves no radial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = c.args;
    args.emplace_back("--deck");
    const ProgramRun r = run(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // Where the tube the model passes with breaks a rule, a thinner one that
  // does not is chosen, and the deck says why.
  const ProgramRun thinner =
      run({"--fmin", "100", "--disc", "16", "--cone", "16", "--min-clearance", "5mm", "--deck"});
  ASSERT_EQ(thinner.status, 0) << thinner.err;
  EXPECT_EQ(thinner.err, "");
  // The sixteen cone radials lie 1.444 * sin 11.25 degrees = 0.282 in, or 7.16 mm, apart at the
  // apex ring. The 3/32 in tube that the model would pass with leaves 4.77 mm between them, short
  // of the 5 mm asked for; 2 mm rod leaves 5.16 mm and is taken instead.
  EXPECT_NE(thinner.out.find("CM wire: 2 mm tube or rod, the thickest common size whose model "
                             "passes and that leaves the clearances\n"),
            std::string::npos);
  // A run that solves the design warns the same, before it starts.
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun solved = run({{"--fmin", "430", "--from", "430", "--to", "440", "--step", "10"},
                                 engine.path(),
                                 tmp.path,
                                 {}});
  ASSERT_EQ(solved.status, 0) << solved.err;
  // The first line alone is compared, with its newline, because a run may say more after it. The
  // expected text is that of the first case in the table, which is the same design, so that case
  // has to stay first.
  EXPECT_EQ(solved.err.substr(0, solved.err.find('\n') + 1), cases[0].err);
  // The hub, in the deck's comments.
  const ProgramRun hub = run({"--fmin", "146", "--disc", "24", "--cone", "12", "--deck"});
  // No hub was given, so it is the smallest that leaves 1 mm between the tubes: (0.0625 + 0.0394)
  // / sin 7.5 degrees = 0.780 in across. A disc radial runs from its rim to the tip, (15.299 -
  // 0.780) / 2 = 7.259 in.
  EXPECT_NE(hub.out.find("CM disc hub 0.780 in across, the disc radials' wires from the axis "
                         "across it; each disc radial cut from its rim: 7.259 in\n"),
            std::string::npos)
      << hub.out.substr(0, 1200);
}
