/*
 * Checks that the parser pairs each frequency line with the impedance table after it, and that
 * text it cannot read gives an error naming a line. One test reads a captured output with two
 * frequencies; the other joins a frequency line, a table header and a row, with parts left out,
 * repeated or garbled. Impedances read before an error stay in the result, so the error string,
 * not their number, tells whether parsing succeeded.
 */
#include "nec_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace varnolt::sim {
namespace {

// A file that cannot be opened gives an empty string, not an exception, so callers have to test
// for that.
std::string fixture(const char* name) {
  std::ifstream in(std::string(VARNOLT_SIM_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// nec2c 1.3's output for the 100 MHz design with 4 disc and 8 cone radials at
// 126 and 555 MHz: its banner and comments, then everything from the data
// cards on (the geometry listing in between is cut).
TEST(NecOutput, ReadsEachFrequencysFeedImpedance) {
  const std::string text = fixture("nec2c-4-8-at-126-and-555.out");
  // Empty text parses without an error, so a missing fixture would otherwise show up only as a
  // wrong number of impedances.
  ASSERT_FALSE(text.empty());
  const ParsedOutput parsed = parse_nec_output(text);
  ASSERT_EQ(parsed.error, "");
  // Stops the test here on a wrong size, since the lines below index both entries.
  ASSERT_EQ(parsed.impedances.size(), 2U);
  // The figures as printed, and not the admittance or current beside them.
  EXPECT_EQ(parsed.impedances[0].mhz, 1.2600E+02);
  EXPECT_EQ(parsed.impedances[0].r, 3.5352E+01);
  EXPECT_EQ(parsed.impedances[0].x, -4.5355E+01);
  EXPECT_EQ(parsed.impedances[1].mhz, 5.5500E+02);
  EXPECT_EQ(parsed.impedances[1].r, 3.7133E+01);
  EXPECT_EQ(parsed.impedances[1].x, -1.0162E+02);
}

TEST(NecOutput, BrokenOutputIsAnError) {
  const std::string header =
      "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
      "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)\n"
      "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY\n";
  const std::string frequency = "                                FREQUENCY : 1.2600E+02 MHz\n";
  // The impedance is the last pair, after tag, segment, voltage and current. The figures agree: 1
  // V over 0.010691 + j0.013715 A is about 35.35 - j45.35 ohms.
  const std::string row =
      "    1     1  1.0000E+00  0.0000E+00  1.0691E-02  1.3715E-02  3.5352E+01 -4.5355E+01\n";
  struct Case {
    std::string text;
    std::size_t impedances;
    std::string_view error;
    std::string_view why;
  };
  const Case cases[] = {
      {"", 0, "", "no frequency at all is not an error here: the runner counts them"},
      {frequency + header + row, 1, "", "the smallest whole table"},
      {header + row, 0, "input parameters with no frequency before them at line 1",
       "a table must belong to a frequency"},
      {frequency + header + row + header + row, 1,
       "input parameters with no frequency before them at line 6", "nor may two tables share one"},
      {frequency + header, 0, "no readable impedance in the input parameters at line 2",
       "output cut off after the header"},
      {frequency + header + "    1     1  1.0000E+00  0.0000E+00  1.0691E-02\n", 0,
       "no readable impedance in the input parameters at line 2", "a row cut short"},
      {frequency + header +
           "    1     1  1.0000E+00  0.0000E+00  1.0691E-02  1.3715E-02  3.5352E+01 -4.53x5E+01\n",
       0, "no readable impedance in the input parameters at line 2", "a garbled figure"},
      {"                                FREQUENCY : fast\n", 0, "unreadable frequency at line 1",
       "a garbled frequency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedOutput parsed = parse_nec_output(c.text);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.impedances.size(), c.impedances);
  }
}

}  // namespace
}  // namespace varnolt::sim
