// SPDX-License-Identifier: MIT
#include "nec/output_faults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pattern_grid.h"
#include "nec_outputs.h"
#include "pattern_grids.h"

namespace varnolt::sim {
namespace {

TEST(OutputFaults, ADirectionNotAskedForIsAFault) {
  const PatternGrid cut = pattern_grid(GroundKind::real);
  std::vector<PatternPoint> points = pattern_of(cut, [](double) { return 0.0; });
  EXPECT_EQ(pattern_fault(points, cut), "");
  points[3].theta = 1.496;  // within 0.005 of 1.5, as two decimals print it
  EXPECT_EQ(pattern_fault(points, cut), "");
  points[3].theta = 2.0;
  EXPECT_EQ(pattern_fault(points, cut),
            "its radiation pattern's direction 4 is theta 2, phi 0, not theta 1.5, phi 0");
  points[3].theta = 1.5;
  points[7].phi = 90.0;
  EXPECT_EQ(pattern_fault(points, cut),
            "its radiation pattern's direction 8 is theta 3.5, phi 90, not theta 3.5, phi 0");
  points.pop_back();
  EXPECT_EQ(pattern_fault(points, cut), "its radiation pattern has 180 directions, not 181");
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
TEST(OutputFaults, TheEchoOfTheStructureIsTheDecks) {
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
TEST(OutputFaults, TheEchoOfTheGroundIsTheDecks) {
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
TEST(OutputFaults, TheEchoOfTheLoadingIsTheDecks) {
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

// A source row with the impedance z at voltage v, its current v / z (or
// the current given).
SourceRow source_row(std::complex<double> z, std::complex<double> v = 1.0,
                     std::optional<std::complex<double>> current = std::nullopt) {
  const std::complex<double> i = current.value_or(v / z);
  return {1, 1, z.real(), z.imag(), v.real(), v.imag(), i.real(), i.imag()};
}

// The source rows of a table of nec2c's: rows as it prints them, the
// admittance and power left off.
std::vector<SourceRow> rows_of(const std::string& rows) {
  const NecOutput out = read_whole(
      "  FREQUENCY : 4.3070E+02 MHz\n"
      "  --------- ANTENNA INPUT PARAMETERS ---------\n"
      "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)\n"
      "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY\n" +
      [&rows] {
        std::string whole;
        for (std::size_t at = 0; at < rows.size();) {
          const std::size_t end = rows.find('\n', at);
          whole += rows.substr(at, end - at) + "  1.0000E-03  0.0000E+00  1.0000E-03\n";
          at = end + 1;
        }
        return whole;
      }() +
      "\n  TOTAL RUN TIME: 10 msec");
  EXPECT_FALSE(out.fault) << out.fault->what;
  return out.tables.empty() ? std::vector<SourceRow>{} : out.tables.front().sources;
}

// Rows of like sectors, each as row; then the row of sector (from 1) as
// other.
std::vector<SourceRow> sectors_of(int sectors, const std::vector<SourceRow>& row, int sector = 0,
                                  const SourceRow& other = {}) {
  std::vector<SourceRow> rows;
  for (int k = 1; k <= sectors; ++k) {
    for (const SourceRow& piece : row) {
      rows.push_back(piece);
    }
  }
  if (sector > 0) {
    rows[static_cast<std::size_t>(sector - 1) * row.size()] = other;
  }
  return rows;
}

TEST(OutputFaults, SourceRowsAgreeAsASaneSolvesDo) {
  // nec2c's own rows over average ground (the fixture's first table), and
  // the furthest apart of its sectors seen: the 146 MHz design with 6 disc
  // and 12 cone radials in free space at 425.72 MHz, its odd sectors apart
  // from its even ones by 1.2e-3 of the impedance.
  const SourceRow fixture_row{1, 1, 1.4353E+02, -1.8330E+02, 1.0, 0.0, 2.6482E-03, 3.3818E-03};
  const SourceRow odd{2, 3, 2.6601E+02, 5.9468E+01, 1.0, 0.0, 3.5803E-03, -8.0038E-04};
  const SourceRow even{13, 75, 2.6614E+02, 5.9180E+01, 1.0, 0.0, 3.5804E-03, -7.9616E-04};
  const std::complex<double> z(143.53, -183.30);
  // Sectors apart by up to amplitude of z in no pattern of the modes, and
  // the sector (from 1) at factor times z.
  const auto spread = [&z](int sectors, double amplitude, int sector = 0, double factor = 1.0) {
    std::vector<SourceRow> rows;
    rows.reserve(static_cast<std::size_t>(sectors));
    for (int k = 0; k < sectors; ++k) {
      rows.push_back(source_row(z * (1.0 + amplitude * std::sin(2.4 * k * k + 0.7))));
    }
    if (sector > 0) {
      rows[static_cast<std::size_t>(sector - 1)] = source_row(z * factor);
    }
    return rows;
  };
  struct Case {
    std::vector<SourceRow> rows;
    int sectors;
    int pieces;
    std::string_view fault;
    std::string_view why;
  };
  const Case cases[] = {
      {{fixture_row}, 1, 1, "", "nec2c's row, its figures rounded to five digits"},
      {{odd, even, odd, even, odd, even},
       6,
       1,
       "",
       "nec2c's sectors, apart by more than its print where a mode the feeds do not excite is near "
       "resonance"},
      {{source_row(z * 1.3, 1.0, std::complex<double>(2.6482E-03, 3.3818E-03))},
       1,
       1,
       "its source impedance 186.59 - j238.29 ohms is not its voltage over its current, 143.54 - "
       "j183.3 ohms",
       "an impedance made 1.3 times itself alone"},
      {sectors_of(4, {fixture_row}, 3,
                  source_row({1e30, -183.30}, 1.0, std::complex<double>(2.6482E-03, 3.3818E-03))),
       4, 1,
       "its sector 3's source impedance 1e+30 - j183.3 ohms is not its voltage over its current, "
       "143.54 - j183.3 ohms",
       "an absurd resistance in one sector's row"},
      {sectors_of(4, {source_row(z)}, 3, source_row(z * 1.3)), 4, 1,
       "its sector 3's source impedance 186.59 - j238.29 ohms differs from sector 1's 143.53 - "
       "j183.3 ohms: the sectors are alike by symmetry",
       "one sector 1.3 times the others, its current with it"},
      {sectors_of(4, {source_row(z)}, 2, source_row(z * 1.012)), 4, 1, "",
       "one of 4 sectors 1.012 times the others: 2.97e-3 of the uniform mode outside the largest "
       "pair"},
      {sectors_of(4, {source_row(z)}, 4, source_row(z * 1.0125)), 4, 1,
       "its sector 4's source impedance 145.32 - j185.59 ohms differs from sector 1's 143.53 - "
       "j183.3 ohms: the sectors are alike by symmetry",
       "1.0125 times: 3.1e-3 of it, and alone, a fault"},
      {sectors_of(4, {source_row(z)}, 1, source_row(z * 1.3)), 4, 1,
       "its sector 1's source impedance 186.59 - j238.29 ohms differs from sector 2's 143.53 - "
       "j183.3 ohms: the sectors are alike by symmetry",
       "the sector that departs is named against one that does not"},
      {{source_row(z), source_row(z * 1.5), source_row(z), source_row(z * 1.5)},
       4,
       1,
       "",
       "the mode of alternate sectors alone, however large, is the symmetric solve's"},
      {{source_row(z), source_row(z * 1.01), source_row(z * 1.3), source_row(z * 1.01)},
       4,
       1,
       "its sector 3's source impedance 186.59 - j238.29 ohms differs from sector 2's 144.97 - "
       "j185.13 ohms: the sectors are alike by symmetry",
       "but a sector that departs alone beside it is a fault"},
      {{source_row(z), source_row(z * 1.5), source_row(z * 1.3), source_row(z * 1.5)},
       4,
       1,
       "",
       "where that mode holds the sectors half as far apart again, one that departs less is not "
       "told from it"},
      {{source_row(z * 1.05), source_row(z), source_row(z * 0.95), source_row(z)},
       4,
       1,
       "",
       "a standing wave of the next mode pair alone, two sectors still and two apart"},
      {spread(24, 0.03), 24, 1, "",
       "every sector some hundredths apart in every mode, as an ill-conditioned solve leaves them"},
      {spread(24, 0.01, 8, 1.25), 24, 1, "",
       "one of them a fifth apart, as nec2c's 48 sectors at twice the segment density stand, is "
       "not told from them"},
      {spread(24, 0.001, 8, 1.5), 24, 1,
       "its sector 8's source impedance 215.3 - j274.95 ohms differs from sector 18's 143.53 - "
       "j183.3 ohms: the sectors are alike by symmetry",
       "but one far beyond sectors that stand near one another is a fault"},
      {rows_of(
           "    2     3  1.0000E+00  0.0000E+00  1.7029E-03 -4.3262E-04  5.5163E+02  1.4014E+02\n"
           "   10    50  1.0000E+00  0.0000E+00  1.7302E-03 -3.6693E-04  5.5310E+02  1.1730E+02\n"
           "   18    97  1.0000E+00  0.0000E+00  1.7028E-03 -4.3269E-04  5.5166E+02  1.4018E+02\n"
           "   26   144  1.0000E+00  0.0000E+00  1.7301E-03 -3.6688E-04  5.5314E+02  1.1730E+02\n"
           "   34   191  1.0000E+00  0.0000E+00  1.7029E-03 -4.3263E-04  5.5164E+02  1.4015E+02\n"
           "   42   238  1.0000E+00  0.0000E+00  1.7302E-03 -3.6692E-04  5.5310E+02  1.1730E+02\n"
           "   50   285  1.0000E+00  0.0000E+00  1.7027E-03 -4.3269E-04  5.5166E+02  1.4018E+02\n"
           "   58   332  1.0000E+00  0.0000E+00  1.7301E-03 -3.6687E-04  5.5314E+02  1.1730E+02\n"
           "   66   379  1.0000E+00  0.0000E+00  1.7029E-03 -4.3263E-04  5.5164E+02  1.4015E+02\n"
           "   74   426  1.0000E+00  0.0000E+00  1.7302E-03 -3.6692E-04  5.5310E+02  1.1730E+02\n"
           "   82   473  1.0000E+00  0.0000E+00  1.7028E-03 -4.3270E-04  5.5166E+02  1.4019E+02\n"
           "   90   520  1.0000E+00  0.0000E+00  1.7300E-03 -3.6687E-04  5.5315E+02  1.1730E+02\n"),
       12, 1, "",
       "nec2c's 12 sectors of the 146 MHz design with 12 disc and 12 cone radials at 430.70 MHz, "
       "4 % apart by the mode of alternate sectors"},
      {{source_row(50.0075, 1.0, 0.02)}, 1, 1, "", "1.5e-4 of the voltage: three roundings"},
      {{source_row(50.015, 1.0, 0.02)},
       1,
       1,
       "its source impedance 50.015 ohms is not its voltage over its current, 50 ohms",
       "3e-4 of it: more than nec2c's print"},
      {{source_row(50.0, 1.0, 0.0)},
       1,
       1,
       "its source impedance 50 ohms is not its voltage over its current: it has no current",
       "a source without a current has no finite impedance"},
      {{source_row({1e30, 0.0})},
       1,
       1,
       "",
       "a current near zero is judged by the same measure (no bound on the impedance is "
       "justified: it is the source's, seen through the whole structure)"},
      {sectors_of(4, {source_row({742.67, -197.83}, 0.5), source_row({743.53, -196.19}, 0.5)}), 4,
       2, "", "the pieces of one source are not alike: each is its own half of the gap"},
      {sectors_of(4, {source_row({742.67, -197.83}, 0.5), source_row({743.53, -196.19}, 0.5)}), 1,
       8, "", "nor are the pieces of the full model's one source"},
      {[&] {
         std::vector<SourceRow> rows = sectors_of(
             4, {source_row({742.67, -197.83}, 0.5), source_row({743.53, -196.19}, 0.5)});
         rows[3] = source_row(std::complex<double>(743.53, -196.19) * 1.3, 0.5);
         return rows;
       }(),
       4, 2,
       "its sector 2's source (piece 2) impedance 966.59 - j255.05 ohms differs from sector 1's "
       "743.53 - j196.19 ohms: the sectors are alike by symmetry",
       "but each piece is the same piece of every sector's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(source_rows_fault(c.rows, c.sectors, c.pieces), c.fault);
  }
}

}  // namespace
}  // namespace varnolt::sim
