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

}  // namespace
}  // namespace varnolt::sim
