// SPDX-License-Identifier: MIT
#include "nec/output_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pattern_cut.h"
#include "nec_outputs.h"
#include "pattern_cuts.h"

namespace varnolt::sim {
namespace {

TEST(OutputChecks, ADirectionNotAskedForIsAFault) {
  const PatternCut cut = pattern_cut(GroundKind::real);
  std::vector<PatternPoint> points = cut_of(cut, [](double) { return 0.0; });
  EXPECT_EQ(cut_fault(points, cut), "");
  points[3].theta = 1.496;  // within 0.005 of 1.5, as two decimals print it
  EXPECT_EQ(cut_fault(points, cut), "");
  points[3].theta = 2.0;
  EXPECT_EQ(cut_fault(points, cut),
            "its radiation pattern's direction 4 is theta 2, phi 0, not theta 1.5, phi 0");
  points[3].theta = 1.5;
  points[7].phi = 90.0;
  EXPECT_EQ(cut_fault(points, cut),
            "its radiation pattern's direction 8 is theta 3.5, phi 90, not theta 3.5, phi 0");
  points.pop_back();
  EXPECT_EQ(cut_fault(points, cut), "its radiation pattern has 180 directions, not 181");
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// nec2c 1.3's output for the deck beside it (the 100 MHz design, 4/8
// radials, equal segments, 2 m over average ground: GM lifts it, GR turns
// one sector of six wires four times), checked against that deck and
// against decks that differ from it.
TEST(OutputChecks, TheEchoOfTheStructureIsTheDecks) {
  const std::string deck = fixture("nec2c-4-8-pattern-over-average-ground.nec");
  const NecOutput out = read_whole(fixture("nec2c-4-8-pattern-over-average-ground.out"));
  ASSERT_FALSE(deck.empty());
  ASSERT_FALSE(out.fault) << out.fault->what;
  EXPECT_EQ(geometry_fault(out, deck), "");

  struct Case {
    std::string deck;
    std::string_view fault;
    std::string_view why;
  };
  const Case cases[] = {
      {replaced(deck, "GW 4 74 0.721917195 0 0 15.95437 0 -28.0381895",
                "GW 4 74 0.721917195 0 0 31.90874 0 -56.076379"),
       "its echo of the deck's wire 4 has x2 = 15.95437, not 31.90874",
       "a deck whose slant wire is twice as long: the output is another deck's"},
      {replaced(deck, "GW 2 26 ", "GW 2 52 "),
       "its echo of the deck's wire 2 has 26 segments, not 52", "another segment count"},
      {replaced(deck, "GW 6 74 0.510472544 0.510472544 0 11.2814432 11.2814432 -28.0381895 0.125",
                "GW 6 74 0.510472544 0.510472544 0 11.2814432 11.2814432 -28.0381895 0.0625"),
       "its echo of the deck's wire 6 has radius = 0.125, not 0.0625", "another wire"},
      {replaced(deck, "GW 6 74 ", "GW 7 74 "), "its echo of the deck's wire 6 has tag 6, not 7",
       "another tag"},
      {replaced(deck, "GR 6 4", "GR 6 8"),
       "its echo of the structure has 716 segments, not the deck's 1432", "more sectors"},
      {replaced(deck, "GW 6 74 0.510472544 0.510472544 0 11.2814432 11.2814432 -28.0381895 0.125\n",
                ""),
       "its echo of the structure has 6 wires, not the deck's 5", "a wire fewer"},
      {replaced(deck, "GW 1 1 0.00127618136 0 0 0.00127618136 0 0.433150317",
                "GW 1 1 0.00127618136 0 0 0.00127618136 0 0.433160317"),
       "its echo of the deck's wire 1 has z2 = 0.43315, not 0.433160317",
       "a hundred-thousandth of an inch shows in the echo's five decimals"},
      {replaced(deck, "GW 1 1 0.00127618136 0 0 0.00127618136 0 0.433150317",
                "GW 1 1 0.00127618136 0 0 0.00127618136 0 0.433154999"),
       "", "within half the echo's last decimal is the same figure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(geometry_fault(out, c.deck), c.fault);
  }
  EXPECT_EQ(geometry_fault(read_whole(fixture("nec2c-4-8-at-126-and-555.out")), deck),
            "its output has no echo of the deck's structure")
      << "an output without the echo is believed for no deck";
}

// text with the last from in it replaced by to.
std::string replaced_last(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.rfind(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The fixture over average ground (GN 2, by the Sommerfeld/Norton method),
// checked against its deck and against decks and outputs that differ.
TEST(OutputChecks, TheEchoOfTheGroundIsTheDecks) {
  const std::string deck = fixture("nec2c-4-8-pattern-over-average-ground.nec");
  const std::string output = fixture("nec2c-4-8-pattern-over-average-ground.out");
  const std::string gn = "GN 2 0 0 0 13 0.005\n";
  const std::string average = "average ground (permittivity 13, conductivity 0.005 S/m)";
  struct Case {
    std::string deck;
    std::string output;
    std::string fault;
    std::string_view why;
  };
  const Case cases[] = {
      {deck, output, "", "the deck's ground, echoed"},
      {replaced(deck, gn, ""), output,
       "its echo of the deck's ground is " + average + ", not free space",
       "a deck in free space, an output over a ground"},
      {deck, fixture("nec2c-4-8-at-126-and-555.out"),
       "its echo of the deck's ground is free space, not " + average,
       "an engine that dropped the GN card solved in free space"},
      {replaced(deck, gn, "GN 1\n"), output,
       "its echo of the deck's ground is " + average + ", not perfect ground", "another kind"},
      {replaced(deck, gn, "GN 0 0 0 0 13 0.005\n"), output,
       "its echo of the deck's ground solves " + average +
           " by the Sommerfeld/Norton method, not by the reflection-coefficient approximation",
       "the same ground by another method"},
      {replaced(deck, gn, "GN 2 0 0 0 5 0.001\n"), output,
       "its echo of the deck's ground is " + average +
           ", not poor ground (permittivity 5, conductivity 0.001 S/m)",
       "another named ground"},
      {replaced(deck, gn, "GN 2 0 0 0 13.0005 0.005\n"), output, "",
       "within half the echo's third decimal is the same constant"},
      {replaced(deck, gn, "GN 2 0 0 0 13.0006 0.005\n"), output,
       "its echo of the deck's ground is " + average +
           ", not a ground of permittivity 13.0006 and conductivity 0.005 S/m",
       "beyond it, another"},
      {replaced(deck, gn, "GN 2 0 0 0 13 0.0050025\n"), output, "",
       "within half the echo's fourth significant digit is the same conductivity"},
      {replaced(deck, gn, "GN 2 0 0 0 13 0.00501\n"), output,
       "its echo of the deck's ground is " + average +
           ", not a ground of permittivity 13 and conductivity 0.00501 S/m",
       "beyond it, another"},
      {replaced(deck, gn, "GN 2 4 0 0 13 0.005\n"), output,
       "its echo of the deck's ground has no radial-wire ground screen, which the deck's has",
       "a screen of radials asked for"},
      {deck,
       replaced_last(output, "FINITE GROUND - SOMMERFELD SOLUTION",
                     "FINITE GROUND - REFLECTION COEFFICIENT APPROXIMATION"),
       "its echo of the deck's ground solves " + average +
           " by the reflection-coefficient approximation, not by the Sommerfeld/Norton method",
       "every table's echo is held against the deck, the last one too"},
      {deck, replaced(output, "-------- ANTENNA ENVIRONMENT --------", "--------"),
       "its output has no echo of the deck's ground", "a table without its echo has none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NecOutput out = read_whole(c.output);
    ASSERT_FALSE(out.fault) << out.fault->what;
    EXPECT_EQ(ground_fault(out, c.deck), c.fault);
  }
}

// The fixture of a dipole loaded in each way that nec2c echoes (a fixed
// impedance, a conductivity of every segment and of one tag, a series
// circuit), checked against its deck and against decks and outputs that
// differ.
TEST(OutputChecks, TheEchoOfTheLoadingIsTheDecks) {
  const std::string deck = fixture("nec2c-dipole-loaded-over-reflecting-ground.nec");
  const std::string output = fixture("nec2c-dipole-loaded-over-reflecting-ground.out");
  const std::string impedance = "LD 4 2 3 3 500 -25.5\n";
  const std::string fixed = "a fixed impedance of 500 - j25.5 ohms on tag 2, segment 3";
  const std::string series = "LD 0 1 1 1 10 1e-6 1e-12\n";
  struct Case {
    std::string deck;
    std::string output;
    std::string fault;
    std::string_view why;
  };
  const Case cases[] = {
      {deck, output, "", "the deck's loads, echoed"},
      {deck, fixture("nec2c-4-8-at-126-and-555.out"),
       "its echo of the deck's loading lacks the deck's load 1, " + fixed,
       "an engine that dropped the LD cards solved the structure unloaded"},
      {replaced(deck, impedance, ""), output,
       "its echo of the deck's loading has a load that the deck has not, " + fixed,
       "a load that the deck has not"},
      {replaced(deck, "LD 5 2 0 0 3.5e7\n", "LD 5 2 0 0 3.5e7\nLD 5 1 0 0 5.8e7\n"), output,
       "its echo of the deck's loading lacks the deck's load 4, a wire conductivity of 58000000 "
       "S/m on every segment of tag 1",
       "the deck's one load more, among the others"},
      {replaced(deck, impedance, "LD 4 2 3 3 250 -25.5\n"), output,
       "its echo of the deck's load 1 is " + fixed +
           ", not a fixed impedance of 250 - j25.5 ohms on tag 2, segment 3",
       "a choke of another impedance"},
      {replaced(deck, impedance, "LD 4 2 3 3 500.025 -25.5\n"), output, "",
       "within half the echo's fifth significant digit is the same figure"},
      {replaced(deck, impedance, "LD 4 2 3 3 500.03 -25.5\n"), output,
       "its echo of the deck's load 1 is " + fixed +
           ", not a fixed impedance of 500.03 - j25.5 ohms on tag 2, segment 3",
       "beyond it, another"},
      {replaced(deck, impedance, "LD 4 2 4 4 500 -25.5\n"), output,
       "its echo of the deck's load 1 is " + fixed +
           ", not a fixed impedance of 500 - j25.5 ohms on tag 2, segment 4",
       "a load on another segment"},
      {replaced(deck, "LD 5 0 0 0 5.8e7", "LD 5 0 0 0 3.5e7"), output,
       "its echo of the deck's load 2 is a wire conductivity of 58000000 S/m on every segment, "
       "not a wire conductivity of 35000000 S/m on every segment",
       "wires of another metal"},
      {replaced(deck, series, "LD 1 1 1 1 10 1e-6 1e-12\n"), output,
       "its echo of the deck's load 4 is a series load of R 10 ohms, L 1e-06 H, C 1e-12 F on tag "
       "1, segment 1, not a parallel load of R 10 ohms, L 1e-06 H, C 1e-12 F on tag 1, segment 1",
       "another kind of circuit"},
      {replaced(deck, series, "LD 0 1 1 1 10 1e-6 1e-21\n"),
       replaced_last(replaced(output, "1.0000E-06  1.0000E-12", "1.0000E-06            "),
                     "1.0000E-06  1.0000E-12", "1.0000E-06            "),
       "", "a figure below 1e-20, which nec2c leaves blank"},
      {deck, replaced(output, "------ STRUCTURE IMPEDANCE LOADING ------", "------"),
       "its output has no echo of the deck's loading", "a table without its echo has none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NecOutput out = read_whole(c.output);
    ASSERT_FALSE(out.fault) << out.fault->what;
    EXPECT_EQ(loading_fault(out, c.deck), c.fault);
  }
}

}  // namespace
}  // namespace varnolt::sim
