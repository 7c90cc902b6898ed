// SPDX-License-Identifier: MIT
#include "nec/nec_output.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nec_outputs.h"

namespace varnolt::sim {
namespace {

// The whole of text, read in pieces of the given sizes (the last one
// repeated to the end).
NecOutput read_in_pieces(std::string_view text, const std::vector<std::size_t>& sizes) {
  NecOutput out;
  for (std::size_t i = 0; !text.empty(); ++i) {
    const std::size_t n = std::min(text.size(), sizes[std::min(i, sizes.size() - 1)]);
    read_nec_output(out, text.substr(0, n));
    text.remove_prefix(n);
  }
  end_nec_output(out);
  return out;
}

// nec2c 1.3's output for the 100 MHz design with 4 disc and 8 cone radials at
// 126 and 555 MHz: its banner and comments, then everything from the data
// cards on (the geometry listing in between is cut). It ends, as nec2c's
// outputs do, with the closing line and no line break after it.
TEST(NecOutput, ReadsEachFrequencysTable) {
  const std::string text = fixture("nec2c-4-8-at-126-and-555.out");
  ASSERT_FALSE(text.empty());
  ASSERT_NE(text.back(), '\n');
  const NecOutput out = read_whole(text);
  ASSERT_FALSE(out.fault) << out.fault->what;
  EXPECT_TRUE(out.complete);
  EXPECT_TRUE(out.error_lines.empty());
  ASSERT_EQ(out.tables.size(), 2U);
  // The figures as printed, and not the admittance or current beside them.
  EXPECT_EQ(out.tables[0].mhz, 1.2600E+02);
  ASSERT_EQ(out.tables[0].sources.size(), 1U);
  EXPECT_EQ(out.tables[0].sources[0].tag, 1);
  EXPECT_EQ(out.tables[0].sources[0].segment, 1);
  EXPECT_EQ(out.tables[0].sources[0].r, 3.5352E+01);
  EXPECT_EQ(out.tables[0].sources[0].x, -4.5355E+01);
  EXPECT_EQ(out.tables[0].sources[0].v_re, 1.0);
  EXPECT_EQ(out.tables[0].sources[0].v_im, 0.0);
  EXPECT_EQ(out.tables[0].sources[0].i_re, 1.0691E-02);
  EXPECT_EQ(out.tables[0].sources[0].i_im, 1.3715E-02);
  EXPECT_EQ(out.tables[1].mhz, 5.5500E+02);
  EXPECT_EQ(out.tables[1].sources[0].r, 3.7133E+01);
  EXPECT_EQ(out.tables[1].sources[0].x, -1.0162E+02);
  EXPECT_EQ(out.last_line, "TOTAL RUN TIME: 690 msec");
}

// A stream is cut anywhere: every split into two pieces, and the output a
// byte at a time, read as the whole does.
TEST(NecOutput, PiecesReadAsTheWhole) {
  const std::string text = fixture("nec2c-4-8-at-126-and-555.out");
  const NecOutput whole = read_whole(text);
  auto same = [&whole](const NecOutput& out) {
    if (out.tables.size() != whole.tables.size() || out.complete != whole.complete ||
        out.fault.has_value()) {
      return false;
    }
    for (std::size_t i = 0; i < out.tables.size(); ++i) {
      if (out.tables[i].mhz != whole.tables[i].mhz ||
          out.tables[i].sources[0].r != whole.tables[i].sources[0].r ||
          out.tables[i].sources[0].x != whole.tables[i].sources[0].x) {
        return false;
      }
    }
    return true;
  };
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    ASSERT_TRUE(same(read_in_pieces(text, {cut, text.size()}))) << "cut after byte " << cut;
  }
  EXPECT_TRUE(same(read_in_pieces(text, {1})));
}

const std::string header =
    "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
    "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        "
    "ADMITTANCE (MHOS)     POWER\n"
    "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY    REAL "
    "      IMAGINARY   (WATTS)\n";
const std::string frequency = "                                FREQUENCY : 1.2600E+02 MHz\n";
const std::string row_start = "    1     1  1.0000E+00  0.0000E+00  1.0691E-02  1.3715E-02  ";
const std::string row_end = "  1.0691E-02  1.3715E-02  5.3453E-03\n";
std::string row(const std::string& r, const std::string& x) {
  return row_start + r + " " + x + row_end;
}
const std::string good_row = row("3.5352E+01", "-4.5355E+01");
const std::string closing = "\n  TOTAL RUN TIME: 690 msec";

TEST(NecOutput, WhatIsWrongIsAFault) {
  struct Case {
    std::string text;
    std::size_t tables;
    std::optional<double> at;
    std::string_view what;
    std::string_view why;
  };
  const Case cases[] = {
      {frequency + header + row("nan", "-4.5355E+01") + closing, 0, 126.0,
       "its resistance R = nan is not a finite number", "nan"},
      {frequency + header + row("-nan", "-4.5355E+01") + closing, 0, 126.0,
       "its resistance R = -nan is not a finite number", "as glibc prints a negative nan"},
      {frequency + header + row("inf", "-4.5355E+01") + closing, 0, 126.0,
       "its resistance R = inf is not a finite number", "infinite"},
      {frequency + header + row("-3.5352E+01", "-4.5355E+01") + closing, 0, 126.0,
       "its resistance R = -3.5352E+01 is below zero", "a negative resistance"},
      {frequency + header + row("3.5352E+01", "inf") + closing, 0, 126.0,
       "its reactance X = inf is not a finite number", "an infinite reactance"},
      {frequency + header + row_start + "3.5352E+01 -4.5355E+01  nan  1.3715E-02  5.3453E-03\n" +
           closing,
       0, 126.0, "its input-parameter table has a figure that is not a finite number, nan",
       "any figure of the row"},
      {frequency + header + row_start + "3.5352E+01 -4.5" + closing, 0, 126.0,
       "the row of its input-parameter table is cut short (8 of 11 fields)",
       "cut inside the reactance by a full disk"},
      {frequency + header + row_start + "3.5352E+01 -4.5", 0, 126.0,
       "the row of its input-parameter table is cut short (8 of 11 fields)",
       "the same as the output's very end"},
      {frequency + header + row("3.5352E+01", "-4.53x5E+01") + closing, 0, 126.0,
       "the row of its input-parameter table has an unreadable figure, \"-4.53x5E+01\"",
       "a garbled figure"},
      {frequency + header + "    1.5   1" + row_start.substr(11) + "3.5352E+01 -4.5355E+01" +
           row_end + closing,
       0, 126.0,
       "the row of its input-parameter table has a tag or segment that is not a whole number, "
       "\"1.5\"",
       "half a tag"},
      {frequency + header + row("3.5352E+01", "-4.5355E+01 1") + closing, 0, 126.0,
       "the row of its input-parameter table has 12 fields, not 11", "a figure too many"},
      {frequency + header + "\n" + closing, 0, 126.0, "its input-parameter table has no rows",
       "a table without a row"},
      {frequency + header.substr(0, header.find('\n') + 1) + "  TAG SEG RESISTANCE\n" + good_row +
           closing,
       0, 126.0, "its input-parameter table's header is not nec2c's", "other columns than nec2c's"},
      {header + good_row + closing, 0, std::nullopt,
       "it has an input-parameter table with no frequency before it",
       "a table must belong to a frequency"},
      {frequency + header + good_row + header + good_row + closing, 1, std::nullopt,
       "it has an input-parameter table with no frequency before it",
       "nor may two tables share one"},
      {"                                FREQUENCY : fast\n" + header + good_row + closing, 0,
       std::nullopt, "its frequency line \"FREQUENCY : fast\" cannot be read",
       "a garbled frequency"},
      {frequency + header + row_start + std::string(5000, '1') + "\n" + closing, 0, 126.0,
       "a row of its input-parameter table is too long to be nec2c's",
       "a row beyond any of nec2c's"},
      {frequency + header.substr(0, header.find('\n') + 1), 0, 126.0,
       "its output ends inside the header of its input-parameter table", "cut after the title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NecOutput out = read_whole(c.text);
    EXPECT_EQ(out.tables.size(), c.tables);
    ASSERT_TRUE(out.fault);
    EXPECT_EQ(out.fault->mhz, c.at);
    EXPECT_EQ(out.fault->what, c.what);
  }
}

// nec2c 1.3's output for the 100 MHz design with 4 disc and 8 cone radials,
// its tips 2 m above average ground, at 126 and 555 MHz, with an elevation
// cut every 15 degrees, for the deck beside it (whole: the structure's echo
// too, which output_faults_test holds against the deck). Its
// zenith row has the sense RIGHT, its horizon row none at all, as nec2c
// leaves it where the space wave vanishes over a real ground.
TEST(NecOutput, ReadsEachFrequencysPatternWithItsTable) {
  const std::string text = fixture("nec2c-4-8-pattern-over-average-ground.out");
  ASSERT_FALSE(text.empty());
  const NecOutput out = read_whole(text);
  ASSERT_FALSE(out.fault) << out.fault->what;
  EXPECT_TRUE(out.complete);
  ASSERT_EQ(out.tables.size(), 2U);
  EXPECT_EQ(out.tables[0].sources.size(), 4U);
  for (const FrequencyTable& t : out.tables) {
    ASSERT_EQ(t.pattern.size(), 7U);
    for (std::size_t i = 0; i < t.pattern.size(); ++i) {
      EXPECT_EQ(t.pattern[i].theta, 15.0 * static_cast<double>(i));
      EXPECT_EQ(t.pattern[i].phi, 0.0);
    }
  }
  // The total gain, not the vertical or horizontal one beside it.
  EXPECT_EQ(out.tables[0].pattern[0].gain_dbi, -147.21);
  EXPECT_EQ(out.tables[0].pattern[4].gain_dbi, 1.99);
  EXPECT_EQ(out.tables[0].pattern[6].gain_dbi, -999.99);
  // Every split into two pieces reads as the whole.
  for (std::size_t cut = 1; cut < text.size(); cut += 7) {
    const NecOutput pieces = read_in_pieces(text, {cut, text.size()});
    ASSERT_EQ(pieces.tables.size(), 2U) << "cut after byte " << cut;
    ASSERT_EQ(pieces.tables[1].pattern.size(), 7U) << "cut after byte " << cut;
    ASSERT_EQ(pieces.tables[1].pattern[5].gain_dbi, out.tables[1].pattern[5].gain_dbi);
  }
}

const std::string pattern_title =
    "\n                             ---------- RADIATION PATTERNS -----------\n\n"
    " ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----   ---- E(THETA) "
    "----    ----- E(PHI) ------\n"
    "  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE   MAGNITUDE    "
    "PHASE    MAGNITUDE     PHASE\n"
    " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            VOLTS/M   "
    "DEGREES     VOLTS/M   DEGREES\n";
std::string pattern_row(const std::string& total, const std::string& sense = "LINEAR") {
  return "   90.00      0.00      1.22  -999.99  " + total + "      0.0000      0.00 " + sense +
         "  1.0000E-01      0.00  0.0000E+00      0.00\n";
}
const std::string table = frequency + header + good_row + "\n";

std::string pattern_row_of(const std::string& theta, const std::string& total) {
  return "   " + theta + "      0.00      1.22  -999.99  " + total +
         "      0.0000      0.00 LINEAR  1.0000E-01      0.00  0.0000E+00      0.00\n";
}

// A fault in a frequency's pattern is that frequency's: its table is not
// kept, so the fault is not taken for the next frequency's.
TEST(NecOutput, WhatIsWrongWithAPatternIsAFault) {
  struct Case {
    std::string text;
    std::optional<double> at;
    std::string_view what;
    std::string_view why;
  };
  const std::string horizon_dead =
      "   90.00      0.00   -999.99  -999.99  -999.99      0.0000"
      "      0.00         4.8382E-11      0.33  4.9483E-17   -150.69\n";
  const Case cases[] = {
      {pattern_title + pattern_row("1.22") + closing, std::nullopt,
       "it has a radiation pattern with no input-parameter table of its own before it",
       "a pattern must follow its frequency's table"},
      {table + pattern_title + pattern_row("1.22") + "\n" + pattern_title + pattern_row("1.22") +
           closing,
       126.0, "it has a radiation pattern with no input-parameter table of its own before it",
       "nor may a table have two"},
      {table + pattern_title + pattern_row("nan") + closing, 126.0,
       "its radiation pattern has a figure that is not a finite number, nan", "a nan gain"},
      {table + pattern_title + pattern_row("1.2x") + closing, 126.0,
       "a row of its radiation pattern has an unreadable figure, \"1.2x\"", "a garbled gain"},
      {table + pattern_title + pattern_row("1.22", "SIDEWAYS") + closing, 126.0,
       "a row of its radiation pattern has \"SIDEWAYS\" where nec2c writes the polarization's "
       "sense",
       "a word that nec2c does not write"},
      {table + pattern_title + "   90.00      0.00      1.22  -999.99    1.2" + closing, 126.0,
       "a row of its radiation pattern is cut short (5 of 12 fields)", "cut by a full disk"},
      {table + pattern_title + pattern_row("1.22 7") + closing, 126.0,
       "a row of its radiation pattern has 13 fields, not 12", "a field too many"},
      {table + pattern_title.substr(0, pattern_title.find("THETA")) + "  WHAT IS THIS\n" +
           " DEGREES\n" + pattern_row("1.22") + closing,
       126.0, "its radiation pattern's header is not nec2c's", "other columns than nec2c's"},
      {table + pattern_title + "\n" + closing, 126.0, "its radiation pattern has no rows",
       "a pattern without a row"},
      {table + pattern_title.substr(0, pattern_title.find(" DEGREES")), 126.0,
       "its output ends inside the header of its radiation pattern", "cut in the header"},
      {table + pattern_title + pattern_row_of("0.00", "1.22") + pattern_row_of("90.00", "2.0E17") +
           closing,
       126.0,
       "its radiation pattern has a gain of 2.0E17 dBi at theta 90.00, more than this antenna "
       "can have (40 dBi at most)",
       "an absurd gain, which drew rings without end"},
      {table + pattern_title + pattern_row("5000.00") + closing, 126.0,
       "its radiation pattern has a gain of 5000.00 dBi at theta 90.00, more than this antenna "
       "can have (40 dBi at most)",
       "a gain no antenna of this size has"},
      {table + pattern_title + pattern_row("1e300") + closing, 126.0,
       "its radiation pattern has a gain of 1e300 dBi at theta 90.00, more than this antenna can "
       "have (40 dBi at most)",
       "finite, but absurd"},
      {table + pattern_title + pattern_row("40.01") + closing, 126.0,
       "its radiation pattern has a gain of 40.01 dBi at theta 90.00, more than this antenna can "
       "have (40 dBi at most)",
       "just past the bound"},
      {table + pattern_title + pattern_row("-1000.00") + closing, 126.0,
       "its radiation pattern has a gain of -1000.00 dBi at theta 90.00, below nec2c's least, "
       "-999.99 dB",
       "below what nec2c prints for no radiation"},
      {table + pattern_title + horizon_dead + horizon_dead + closing, 126.0,
       "its radiation pattern radiates in no direction (every gain -999.99 dB)",
       "a cut with no direction that radiates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NecOutput out = read_whole(c.text);
    ASSERT_TRUE(out.fault);
    EXPECT_EQ(out.fault->mhz, c.at);
    EXPECT_EQ(out.fault->what, c.what);
    EXPECT_TRUE(out.tables.empty()) << "the frequency of a faulty pattern keeps no table";
  }
  // The bound itself, and a cut where some directions radiate, are figures.
  const NecOutput out =
      read_whole(table + pattern_title + pattern_row("40.00") + horizon_dead + "\n" + closing);
  ASSERT_FALSE(out.fault) << out.fault->what;
  ASSERT_EQ(out.tables.size(), 1U);
  EXPECT_EQ(out.tables[0].pattern.size(), 2U);
}

// A fault in the pattern of the first of two frequencies leaves none of the
// tables kept, so the one at fault is the first: not the next.
TEST(NecOutput, APatternsFaultIsItsOwnFrequencys) {
  const std::string second = "                                FREQUENCY : 1.3100E+02 MHz\n";
  const NecOutput out =
      read_whole(table + pattern_title + pattern_row("nan") + "\n" + second + header + good_row +
                 "\n" + pattern_title + pattern_row("1.22") + closing);
  ASSERT_TRUE(out.fault);
  EXPECT_EQ(out.fault->mhz, 126.0);
  EXPECT_TRUE(out.tables.empty());
}

const std::string wire_heading =
    "  WIRE                                                                                 SEG "
    "FIRST  LAST  TAG\n"
    "   No:        X1         Y1         Z1         X2         Y2         Z2       RADIUS   No:   "
    "SEG   SEG  No:\n";
const std::string wire_one =
    "     1     0.00128    0.00000    0.00000    0.00128    0.00000    0.43315    0.12500     1"
    "     1     1    1\n";
const std::string wire_two =
    "     2     0.00128    0.00000    0.43315   10.62330    0.00000    0.43315    0.00000    13"
    "     2    14    2\n"
    "  ABOVE WIRE IS TAPERED.  SEGMENT LENGTH RATIO:   1.10000\n"
    "                                 RADIUS FROM:   0.12500 TO:   0.12500\n";
const std::string moved =
    "     THE STRUCTURE HAS BEEN MOVED, MOVE DATA CARD IS:\n"
    "     0     0    0.00000    0.00000    0.00000    0.00000    0.00000  106.77819    0.00000\n";
const std::string total = "\n     TOTAL SEGMENTS USED: 56   SEGMENTS IN A SYMMETRIC CELL: 14\n";

TEST(NecOutput, ReadsTheEchoOfTheStructure) {
  const NecOutput out =
      read_whole(wire_heading + wire_one + wire_two + moved + total + table + closing);
  ASSERT_FALSE(out.fault) << out.fault->what;
  ASSERT_EQ(out.wires.size(), 2U) << "GC's notes and GM's move are no wires";
  EXPECT_EQ(out.wires[0].tag, 1);
  EXPECT_EQ(out.wires[0].segments, 1);
  EXPECT_EQ(out.wires[0].figures,
            (std::array<double, 7>{0.00128, 0, 0, 0.00128, 0, 0.43315, 0.125}));
  EXPECT_EQ(out.wires[1].tag, 2);
  EXPECT_EQ(out.wires[1].segments, 13);
  EXPECT_EQ(out.wires[1].figures[3], 10.6233);
  EXPECT_EQ(out.total_segments, 56);
  EXPECT_EQ(out.tables.size(), 1U);

  struct Case {
    std::string text;
    std::string_view what;
    std::string_view why;
  };
  const Case cases[] = {
      {wire_heading + "     1     0.00128    0.00000    0.00000    0.00128\n" + total + table +
           closing,
       "a row of its structure's wire table has 5 fields, not 12", "a row cut short"},
      {wire_heading +
           "     1     0.00128    0.00000    0.00000    0.00128    0.00000    nan    "
           "0.12500     1     1     1    1\n" +
           total + table + closing,
       "a row of its structure's wire table has an unreadable figure, \"nan\"",
       "no figure of the structure may be other than finite"},
      {wire_heading +
           "     1     0.00128    0.00000    0.00000    0.00128    0.00000    0.43315 "
           "   0.12500   1.5     1     1    1\n" +
           total + table + closing,
       "a row of its structure's wire table has a count that is not a whole number, \"1.5\"",
       "half a segment"},
      {wire_heading.substr(0, wire_heading.find('\n') + 1) + "  WHAT IS THIS\n" + wire_one + total +
           table + closing,
       "its structure's wire table's header is not nec2c's", "other columns than nec2c's"},
      {"\n     TOTAL SEGMENTS USED: many\n" + table + closing,
       "its segment total \"TOTAL SEGMENTS USED: many\" cannot be read", "a garbled total"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NecOutput faulty = read_whole(c.text);
    ASSERT_TRUE(faulty.fault);
    EXPECT_EQ(faulty.fault->mhz, std::nullopt);
    EXPECT_EQ(faulty.fault->what, c.what);
    EXPECT_TRUE(faulty.tables.empty());
  }
  std::string flood = wire_heading;
  for (int i = 0; i < 10001; ++i) {
    flood += wire_one;
  }
  const NecOutput flooded = read_whole(flood);
  ASSERT_TRUE(flooded.fault);
  EXPECT_EQ(flooded.fault->what, "its structure's wire table has more than 10000 wires");
  EXPECT_EQ(flooded.wires.size(), 10000U) << "memory stays bounded";
}

// nec2c 1.3's echoes, before each frequency's table, of the ground and the
// loading: in free space unloaded (the 4/8 design), over average ground by
// the Sommerfeld/Norton method, and a dipole over average ground by the
// reflection-coefficient approximation, loaded in each way that nec2c
// echoes in its own columns: a fixed impedance, a conductivity of every
// segment (ALL) and of one tag (its segments blank), a series circuit, and
// nec2c's note on segments loaded twice.
TEST(NecOutput, ReadsTheEchoesOfTheGroundAndTheLoading) {
  const auto same_ground = [](const FrequencyTable& t, EchoedGroundKind kind, double permittivity,
                              double conductivity) {
    return t.ground && t.ground->kind == kind && !t.ground->screen &&
           t.ground->permittivity == permittivity && t.ground->conductivity == conductivity;
  };
  const NecOutput free = read_whole(fixture("nec2c-4-8-at-126-and-555.out"));
  const NecOutput over = read_whole(fixture("nec2c-4-8-pattern-over-average-ground.out"));
  const NecOutput loaded = read_whole(fixture("nec2c-dipole-loaded-over-reflecting-ground.out"));
  for (const NecOutput* out : {&free, &over, &loaded}) {
    ASSERT_FALSE(out->fault) << out->fault->what;
    ASSERT_EQ(out->tables.size(), 2U);
  }
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("table " + std::to_string(k + 1));
    EXPECT_TRUE(same_ground(free.tables[k], EchoedGroundKind::free_space, 0.0, 0.0));
    EXPECT_EQ(free.tables[k].loads, std::vector<EchoedLoad>{}) << "THIS STRUCTURE IS NOT LOADED";
    EXPECT_TRUE(same_ground(over.tables[k], EchoedGroundKind::sommerfeld, 13.0, 5.0e-03));
    EXPECT_TRUE(same_ground(loaded.tables[k], EchoedGroundKind::reflection, 13.0, 5.0e-03));
    ASSERT_TRUE(loaded.tables[k].loads);
    const std::vector<EchoedLoad>& loads = *loaded.tables[k].loads;
    ASSERT_EQ(loads.size(), 4U);
    EXPECT_EQ(loads[0], (EchoedLoad{4, 2, 3, 3, {0, 0, 0, 5.0000E+02, -2.5500E+01, 0}}));
    EXPECT_EQ(loads[1], (EchoedLoad{5, 0, 0, 0, {0, 0, 0, 0, 0, 5.8000E+07}}));
    EXPECT_EQ(loads[2], (EchoedLoad{5, 2, 0, 0, {0, 0, 0, 0, 0, 3.5000E+07}}));
    EXPECT_EQ(loads[3], (EchoedLoad{0, 1, 1, 1, {1.0000E+01, 1.0000E-06, 1.0000E-12, 0, 0, 0}}));
  }
}

const std::string loading_title =
    "                          ------ STRUCTURE IMPEDANCE LOADING ------\n";
const std::string loading_header =
    "  LOCATION        RESISTANCE  INDUCTANCE  CAPACITANCE     IMPEDANCE (OHMS)   CONDUCTIVITY  "
    "CIRCUIT\n"
    "  ITAG FROM THRU     OHMS       HENRYS      FARADS       REAL     IMAGINARY   MHOS/METER      "
    "TYPE\n";
const std::string choke_row =
    "    37    1    1                                      5.0000E+02                           "
    "FIXED IMPEDANCE \n";
const std::string environment_title =
    "\n                            -------- ANTENNA ENVIRONMENT --------\n";
const std::string sommerfeld = "                            FINITE GROUND - SOMMERFELD SOLUTION\n";
const std::string permittivity = "                            RELATIVE DIELECTRIC CONST: 13.000\n";
const std::string conductivity =
    "                            CONDUCTIVITY:  5.000E-03 MHOS/METER\n";

// An echo of the ground or the loading that is not nec2c's is a fault of
// the frequency whose label it follows; one that is, the table's.
TEST(NecOutput, WhatIsWrongWithAnEchoIsAFault) {
  const NecOutput good =
      read_whole(frequency + loading_title + loading_header + choke_row + "\n" + environment_title +
                 sommerfeld + permittivity + conductivity + "\n" + header + good_row + closing);
  ASSERT_FALSE(good.fault) << good.fault->what;
  ASSERT_EQ(good.tables.size(), 1U);
  EXPECT_EQ(good.tables[0].loads, (std::vector<EchoedLoad>{{4, 37, 1, 1, {0, 0, 0, 500.0, 0, 0}}}));
  ASSERT_TRUE(good.tables[0].ground);
  EXPECT_EQ(good.tables[0].ground->kind, EchoedGroundKind::sommerfeld);
  EXPECT_EQ(good.tables[0].ground->conductivity, 0.005);

  const NecOutput before_label = read_whole(environment_title + sommerfeld + permittivity +
                                            conductivity + "\n" + table + closing);
  ASSERT_FALSE(before_label.fault) << before_label.fault->what;
  EXPECT_FALSE(before_label.tables.at(0).ground) << "an echo before the label is no table's";
  EXPECT_FALSE(before_label.tables.at(0).loads);

  const NecOutput with_error =
      read_whole(frequency + environment_title + sommerfeld +
                 " ERROR IN GROUND PARAMETERS -\n COMPLEX DIELECTRIC CONSTANT FROM FILE IS: 1\n");
  EXPECT_EQ(with_error.error_lines, std::vector<std::string>{"ERROR IN GROUND PARAMETERS -"})
      << "nec2c's error in the echo is its diagnostic";

  struct Case {
    std::string echo;
    std::string_view what;
    std::string_view why;
  };
  const Case cases[] = {
      {environment_title + permittivity + conductivity + "\n",
       "its echo of the antenna's environment names no ground", "the kind of ground lost"},
      {environment_title + sommerfeld + "                            FREE SPACE\n\n",
       "its echo of the antenna's environment names two grounds", "two kinds"},
      {environment_title + sommerfeld + permittivity + "\n",
       "its echo of the finite ground lacks its relative dielectric constant or its conductivity",
       "a finite ground's conductivity lost"},
      {environment_title + sommerfeld + permittivity +
           "                            CONDUCTIVITY:  5.0x0E-03 MHOS/METER\n\n",
       "its echo of the ground \"CONDUCTIVITY:  5.0x0E-03 MHOS/METER\" cannot be read",
       "a garbled conductivity"},
      {environment_title + sommerfeld +
           "                            RELATIVE DIELECTRIC CONST: inf\n" + conductivity + "\n",
       "its echo of the ground \"RELATIVE DIELECTRIC CONST: inf\" cannot be read",
       "a constant that is no finite number"},
      {environment_title + "                            FREE SPACE\n\n" + environment_title +
           "                            FREE SPACE\n\n",
       "it echoes the antenna's environment twice for one frequency", "two echoes for one table"},
      {loading_title + loading_header + "    37    1    1         5.0000E+02\n\n",
       "a row of its echo of the structure's loading is not in nec2c's columns", "a row cut short"},
      {loading_title + loading_header + choke_row.substr(0, choke_row.find("FIXED")) + "TRAP\n\n",
       "a row of its echo of the structure's loading has a load of a type nec2c does not write, "
       "\"TRAP\"",
       "a type that nec2c does not write"},
      {loading_title + loading_header +
           "    37    1    1                                      5.00x0E+02                       "
           "   "
           " FIXED IMPEDANCE \n\n",
       "a row of its echo of the structure's loading has an unreadable figure, \"5.00x0E+02\"",
       "a garbled figure"},
      {loading_title + loading_header + "   3.5    1    1" + choke_row.substr(16) + "\n",
       "a row of its echo of the structure's loading has a tag or segment that is not a whole "
       "number, \"3.5    1    1\"",
       "half a tag"},
      {loading_title + "                                 THIS STRUCTURE IS NOT LOADED\n\n" +
           loading_title + "                                 THIS STRUCTURE IS NOT LOADED\n\n",
       "it echoes the structure's loading twice for one frequency", "two echoes of the loading"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string text = frequency;
    text += c.echo;
    text += header;
    text += good_row;
    text += closing;
    const NecOutput out = read_whole(text);
    ASSERT_TRUE(out.fault);
    EXPECT_EQ(out.fault->mhz, 126.0);
    EXPECT_EQ(out.fault->what, c.what);
    EXPECT_TRUE(out.tables.empty());
  }
  std::string flood = frequency + loading_title + loading_header;
  for (int i = 0; i < 10001; ++i) {
    flood += choke_row;
  }
  const NecOutput flooded = read_whole(flood);
  ASSERT_TRUE(flooded.fault);
  EXPECT_EQ(flooded.fault->what, "its echo of the structure's loading has more than 10000 loads");
}

TEST(NecOutput, ATableWithoutAPatternKeepsNone) {
  const NecOutput out = read_whole(table + frequency + header + good_row + "\n" + pattern_title +
                                   pattern_row("1.22") + "\n" + closing);
  ASSERT_FALSE(out.fault);
  ASSERT_EQ(out.tables.size(), 2U);
  EXPECT_TRUE(out.tables[0].pattern.empty());
  ASSERT_EQ(out.tables[1].pattern.size(), 1U);
  EXPECT_EQ(out.tables[1].pattern[0].gain_dbi, 1.22);
}

TEST(NecOutput, CompleteOnlyWhenItEndsAsNec2cEndsARun) {
  struct Case {
    std::string text;
    bool complete;
    std::string_view why;
  };
  const Case cases[] = {
      {frequency + header + good_row + closing, true, "the closing line, no line break"},
      {frequency + header + good_row + closing + "\n\n", true, "blank lines after it"},
      {frequency + header + good_row, false, "no closing line"},
      {frequency + header + good_row + closing + "\n" + frequency + header + good_row, false,
       "more after the closing line"},
      {"", false, "nothing at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NecOutput out = read_whole(c.text);
    EXPECT_FALSE(out.fault);
    EXPECT_EQ(out.complete, c.complete);
  }
}

TEST(NecOutput, KeepsNec2csOwnDiagnostics) {
  const NecOutput out = read_whole(
      "  DATA CARD No:   1 EX   0     5     1     0  1.00000E+00\n"
      "  GEOMETRY DATA CARD \"GX\" ERROR:\n"
      "  SEGMENT DATA ERROR\n"
      "    1     1  2.0000E+00  **ERROR** COUPLING IS NOT BETWEEN 0 AND 1. (= 1.2E+00)\n"
      "\n  NO SEGMENT HAS AN ITAG OF 5");
  EXPECT_EQ(out.error_lines,
            (std::vector<std::string>{"GEOMETRY DATA CARD \"GX\" ERROR:", "SEGMENT DATA ERROR"}))
      << "a line of figures is no diagnostic";
  EXPECT_EQ(out.last_line, "NO SEGMENT HAS AN ITAG OF 5");
  EXPECT_FALSE(out.complete);
}

TEST(NecOutput, SeveralSourcesInATable) {
  const NecOutput out = read_whole(frequency + header + good_row +
                                   "    7     3  1.0000E+00  0.0000E+00  1.0691E-02  1.3715E-02  "
                                   "5.0000E+01  1.0000E+00" +
                                   row_end + "\n" + closing);
  ASSERT_FALSE(out.fault);
  ASSERT_EQ(out.tables.size(), 1U);
  ASSERT_EQ(out.tables[0].sources.size(), 2U);
  EXPECT_EQ(out.tables[0].sources[1].tag, 7);
  EXPECT_EQ(out.tables[0].sources[1].segment, 3);
  EXPECT_EQ(out.tables[0].sources[1].r, 50.0);
}

TEST(NecOutput, LabelsOfFrequencies) {
  struct Case {
    double label;
    double mhz;
    bool labels;
    std::string_view why;
  };
  const Case cases[] = {
      {1.26e2, 126.0, true, "the frequency itself"},
      {1.0e2, 100.0005, true, "five significant digits"},
      {1.0e2, 99.9996, true, "rounded up across a power of ten"},
      {9.9999e1, 99.99949, true, "or left below it"},
      {1.27e2, 126.0, false, "another frequency"},
      {1.26e2, 126.006, false, "more than half a unit away"},
      {1.0e-148, 1.00004e-148, true, "three-digit exponents, as nec2c prints them"},
      {0.0, 0.0, false, "no frequency is zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(labels_frequency(c.label, c.mhz), c.labels);
  }
}

}  // namespace
}  // namespace varnolt::sim

namespace varnolt::sim {
namespace {

// nec2c 1.3 on a dipole with a loaded wire below it, at 100 and 110 MHz,
// its PT card asking for the current of the wire's fifth segment only
// (segment 16 over the structure).
TEST(NecOutput, ReadsTheCurrentsThatItsPtCardPrints) {
  const NecOutput out = read_whole(fixture("nec2c-dipole-current-of-one-segment.out"));
  ASSERT_FALSE(out.fault) << out.fault->what;
  ASSERT_EQ(out.tables.size(), 2U);
  for (const FrequencyTable& solved : out.tables) {
    ASSERT_EQ(solved.currents.size(), 1U);
    EXPECT_EQ(solved.currents.front().tag, 2);
    EXPECT_EQ(solved.currents.front().segment, 16);
  }
  EXPECT_EQ(out.tables.front().currents.front().re, 9.6925E-05);
  EXPECT_EQ(out.tables.front().currents.front().im, -5.4015E-04);
  EXPECT_EQ(out.tables.back().currents.front().re, -9.8749E-05);
  EXPECT_EQ(out.tables.front().sources.size(), 1U) << "the input table is read as before";
}

TEST(NecOutput, WhatIsWrongWithACurrentIsItsFrequencysFault) {
  const std::string text = fixture("nec2c-dipole-current-of-one-segment.out");
  const std::string row =
      "    16    2    0.0000    0.0000   -0.3069   0.08005  9.6925E-05 -5.4015E-04  5.4878E-04  "
      "-79.827";
  ASSERT_NE(text.find(row), std::string::npos);
  struct Case {
    std::string row;
    std::string_view why;
  };
  const Case cases[] = {
      {"    16    2    0.0000    0.0000   -0.3069   0.08005  9.6925E-05 -5.4015E-04  5.4878E-04",
       "a row cut short"},
      {"    16    2    0.0000    0.0000   -0.3069   0.08005  nan -5.4015E-04  5.4878E-04  -79.827",
       "a current that is no number"},
      {"  16.5    2    0.0000    0.0000   -0.3069   0.08005  9.6925E-05 -5.4015E-04  5.4878E-04  "
       "-79.827",
       "a segment that is not whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string broken = text;
    broken.replace(broken.find(row), row.size(), c.row);
    const NecOutput out = read_whole(broken);
    ASSERT_TRUE(out.fault);
    EXPECT_EQ(out.fault->what, "a row of its currents is not 10 finite figures");
    ASSERT_TRUE(out.fault->mhz);
    EXPECT_EQ(*out.fault->mhz, 100.0);
    EXPECT_TRUE(out.tables.empty()) << "the frequency's table is not kept";
  }
}

// A captured nec2c output of the 4/8 design's symmetric deck, graded for
// 126 MHz, with a full-sphere pattern every 45 degrees and averaging (XNDA
// 1001) at 126 and 555 MHz: the average power gain follows each pattern,
// over 4 pi steradians. At 555 MHz the deck's segments are far too long,
// and the average gain shows it (-4.5 dB).
TEST(NecOutput, ReadsTheAverageGainAfterItsPattern) {
  const NecOutput out = read_whole(fixture("nec2c-4-8-average-gain.out"));
  ASSERT_FALSE(out.fault) << out.fault->what;
  ASSERT_EQ(out.tables.size(), 2U);
  for (const auto& [solved, gain] :
       {std::pair{&out.tables[0], 8.4196E-01}, std::pair{&out.tables[1], 3.5632E-01}}) {
    SCOPED_TRACE(solved->mhz);
    EXPECT_EQ(solved->pattern.size(), 45U) << "5 directions of theta at 9 azimuths";
    ASSERT_TRUE(solved->average);
    EXPECT_EQ(solved->average->gain, gain);
    EXPECT_EQ(solved->average->solid_angle, 4.0);
  }
}

// An average gain line the reader cannot believe is its table's fault.
TEST(NecOutput, AnAverageGainThatCannotBeBelievedIsAFault) {
  const std::string text = fixture("nec2c-4-8-average-gain.out");
  const std::string line =
      "  AVERAGE POWER GAIN:  8.4196E-01 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI STERADIANS";
  ASSERT_NE(text.find(line), std::string::npos);
  struct Case {
    std::string replacement;
    std::string fault;
    std::string why;
  };
  const std::string unreadable = "cannot be read as a gain and a solid angle above zero";
  const Case cases[] = {
      {"  AVERAGE POWER GAIN:  0.0000E+00 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI STERADIANS",
       unreadable, "no power radiated is no figure of a solved model"},
      {"  AVERAGE POWER GAIN:        NAN - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI STERADIANS",
       unreadable, "not a finite number"},
      {"  AVERAGE POWER GAIN:  8.4196E-01 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI",
       unreadable, "cut short"},
      {"  AVERAGE POWER GAIN:  8.4196E-01 - SOLID ANGLE USED IN AVERAGING: (-4.0000)*PI STERADIANS",
       unreadable, "a solid angle below zero"},
      {line + "\n" + line, "with no radiation pattern of its own", "two for one pattern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string spoiled = text;
    spoiled.replace(spoiled.find(line), line.size(), c.replacement);
    const NecOutput out = read_whole(spoiled);
    ASSERT_TRUE(out.fault);
    EXPECT_NE(out.fault->what.find(c.fault), std::string::npos) << out.fault->what;
    EXPECT_EQ(out.fault->mhz, 1.26E+02);
  }
}

}  // namespace
}  // namespace varnolt::sim
