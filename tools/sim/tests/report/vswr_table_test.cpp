// SPDX-License-Identifier: MIT
#include "report/vswr_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

std::vector<SweepPoint> table(const std::vector<std::pair<double, double>>& mhz_vswr) {
  std::vector<SweepPoint> points;
  points.reserve(mhz_vswr.size());
  for (const auto& [mhz, v] : mhz_vswr) {
    points.push_back({mhz, 0, 0, v});
  }
  return points;
}

struct SummaryCase {
  std::vector<std::pair<double, double>> points;
  std::string_view want;
  std::string_view why;
};
constexpr double inf = std::numeric_limits<double>::infinity();
const SummaryCase summary_cases[] = {
    {{{80, 5.2}, {100, 3.2}, {102.5, 2.9}, {120, 1.9}, {140, 1.6}, {200, 1.7}},
     "VSWR stays below 2:1 from 120 MHz to the end of the sweep\n"
     "VSWR stays below 3:1 from 102.5 MHz to the end of the sweep\n"
     "VSWR below 2:1: 120 to 200 MHz\n"
     "VSWR below 3:1: 102.5 to 200 MHz\n"
     "Worst VSWR inside the band, past the fall from its lower edge (102.5 MHz): 1.70 at 200 "
     "MHz\n",
     "the edge's 2.9 is the fall into the band, not a bump inside it"},
    {{{80, 4.1}, {102, 2.54}, {105, 2.1}, {120, 1.5}, {300, 2.3}, {400, 2.2}, {1000, 1.9}},
     "VSWR stays below 2:1 from 1000 MHz to the end of the sweep\n"
     "VSWR stays below 3:1 from 102 MHz to the end of the sweep\n"
     "VSWR below 2:1: 120 MHz, 1000 MHz\n"
     "VSWR below 3:1: 102 to 1000 MHz\n"
     "Worst VSWR inside the band, past the fall from its lower edge (102 MHz): 2.30 at 300 "
     "MHz\n",
     "the bumps of 2.2 and 2.3 inside the band, not the 2.54 at its edge"},
    {{{100, 2.9}, {110, 2.5}, {120, 2.6}, {130, 2.0}},
     "VSWR never stays below 2:1 to the end of the sweep\n"
     "VSWR stays below 3:1 from 100 MHz to the end of the sweep\n"
     "VSWR below 2:1: nowhere\n"
     "VSWR below 3:1: 100 to 130 MHz\n"
     "Worst VSWR inside the band, past the fall from its lower edge (100 MHz): 2.60 at 120 "
     "MHz\n",
     "the fall ends at the first rise, however small"},
    {{{90, 3.5}, {100, 2.5}, {110, 2.5}, {120, 2.0}},
     "VSWR never stays below 2:1 to the end of the sweep\n"
     "VSWR stays below 3:1 from 100 MHz to the end of the sweep\n"
     "VSWR below 2:1: nowhere\n"
     "VSWR below 3:1: 100 to 120 MHz\n"
     "Worst VSWR inside the band: 2.50 at its lower edge (100 MHz), falling from there to the "
     "end of the sweep\n",
     "a level step is part of the fall; with no rise after it, the edge is the worst"},
    {{{80, 12.7},
      {126, 2.95},
      {200, 2.4},
      {300, 1.8},
      {555, 7.52},
      {600, 3.0},
      {800, 2.9},
      {1000, 2.1}},
     "VSWR never stays below 2:1 to the end of the sweep\n"
     "VSWR stays below 3:1 from 800 MHz to the end of the sweep\n"
     "VSWR below 2:1: 300 MHz\n"
     "VSWR below 3:1: 126 to 300 MHz, 800 to 1000 MHz\n"
     "Worst VSWR inside the band, past the fall from its lower edge (126 MHz): 7.52 at 555 "
     "MHz\n",
     "a peak between the runs below 3:1; exactly 3.0 is not below 3:1"},
    {{{80, 9.0}, {90, inf}, {100, 4.0}},
     "VSWR never stays below 2:1 to the end of the sweep\n"
     "VSWR never stays below 3:1 to the end of the sweep\n"
     "VSWR below 2:1: nowhere\n"
     "VSWR below 3:1: nowhere\n"
     "Worst VSWR (never below 3:1): inf at 90 MHz\n",
     "no lower edge: the worst is over the whole sweep"},
    {{{100, 1.5}, {110, 2.5}, {120, 2.5}},
     "VSWR never stays below 2:1 to the end of the sweep\n"
     "VSWR stays below 3:1 from 100 MHz to the end of the sweep\n"
     "VSWR below 2:1: 100 MHz\n"
     "VSWR below 3:1: 100 to 120 MHz\n"
     "Worst VSWR inside the band, past the fall from its lower edge (100 MHz): 2.50 at 110 "
     "MHz\n",
     "a rise at once after the edge; a tie for worst goes to the lower frequency"},
    {{{7.1, 1.2}},
     "VSWR stays below 2:1 from 7.1 MHz to the end of the sweep\n"
     "VSWR stays below 3:1 from 7.1 MHz to the end of the sweep\n"
     "VSWR below 2:1: 7.1 MHz\n"
     "VSWR below 3:1: 7.1 MHz\n"
     "Worst VSWR inside the band: 1.20 at its lower edge (7.1 MHz), falling from there to the "
     "end of the sweep\n",
     "a single frequency"},
};
TEST(VswrTable, SummaryOfASweep) {
  for (const SummaryCase& c : summary_cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(summary_text(summarize(table(c.points))), c.want);
  }
}

// The text with each line's first "VSWR" followed by " at the radio".
std::string said_at_the_radio(std::string_view text) {
  std::string said;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at) + 1;
    std::string line(text.substr(at, end - at));
    line.insert(line.find("VSWR") + 4, " at the radio");
    said += line;
    at = end;
  }
  return said;
}

TEST(VswrTable, SummaryAtTheRadioSaysSoOnEachLine) {
  for (const SummaryCase& c : summary_cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(summary_text(summarize(table(c.points)), 3, VswrEnd::radio),
              said_at_the_radio(c.want));
  }
}

TEST(VswrTable, FrequencyFigures) {
  struct Case {
    double mhz;
    std::string_view want;
  };
  const Case cases[] = {{100, "100"},     {102.5, "102.5"},    {5.68, "5.68"},
                        {0.355, "0.355"}, {1000.0004, "1000"}, {1000.0006, "1000.001"},
                        {0.0001, "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(mhz_text(c.mhz), c.want) << c.mhz;
  }
  EXPECT_EQ(mhz_text(100.0005, 4), "100.0005") << "as many decimals as the sweep's labels need";
  EXPECT_EQ(mhz_text(100.001, 4), "100.001");
  EXPECT_EQ(mhz_text(1e300), "1e+300") << "no 301 digits of binary noise";
}

TEST(VswrTable, TableAndCsv) {
  const std::vector<SweepPoint> points{{150, 63.27, -10.25, 1.3504},
                                       {1000, 0, 12.5, std::numeric_limits<double>::infinity()}};
  EXPECT_EQ(table_text(points),
            "       MHz         R ohms         X ohms      VSWR\n"
            "   150.000          63.27         -10.25      1.35\n"
            "  1000.000           0.00          12.50       inf\n");
  EXPECT_EQ(table_text({{100.0005, 50, 0, 1}}, 4),
            "       MHz         R ohms         X ohms      VSWR\n"
            "  100.0005          50.00           0.00      1.00\n");
  EXPECT_EQ(summary_text(summarize({{100.0005, 50, 0, 1.5}, {100.001, 50, 0, 2.5}}), 4),
            "VSWR never stays below 2:1 to the end of the sweep\n"
            "VSWR stays below 3:1 from 100.0005 MHz to the end of the sweep\n"
            "VSWR below 2:1: 100.0005 MHz\n"
            "VSWR below 3:1: 100.0005 to 100.001 MHz\n"
            "Worst VSWR inside the band, past the fall from its lower edge (100.0005 MHz): 2.50 at "
            "100.001 MHz\n");
  EXPECT_EQ(csv_text(points, true, std::nullopt),
            "mhz,r_ohms,x_ohms,vswr\n"
            "150,63.27,-10.25,1.3504\n"
            "1000,0,12.5,inf\n");
  EXPECT_EQ(csv_text(points, false, std::string("16/16")),
            "16/16,150,63.27,-10.25,1.3504\n"
            "16/16,1000,0,12.5,inf\n");
  EXPECT_EQ(csv_text(points, true, std::string("4/8")).substr(0, 31),
            "radials,mhz,r_ohms,x_ohms,vswr\n");
}

// Each band's worst point over the sweep's frequencies inside it, its edges
// included.
TEST(VswrTable, BandsSummary) {
  const std::vector<SweepPoint> points{{140, 50, 0, 3.5}, {144, 50, 0, 2.5}, {146, 50, 0, 1.9},
                                       {148, 50, 0, 2.0}, {430, 50, 0, 1.5}, {440, 50, 0, 1.2}};
  EXPECT_EQ(bands_summary_text(points, {{144, 146, 3}, {147, 147.5, 3}, {430, 440, 3}}, 3),
            "Band 144 to 146 MHz: worst VSWR 2.50 at 144 MHz over 2 points, below 3:1, not below "
            "2:1\n"
            "Band 147 to 147.5 MHz: no frequency of the sweep inside it\n"
            "Band 430 to 440 MHz: worst VSWR 1.50 at 430 MHz over 2 points, below 3:1, below "
            "2:1\n");
  EXPECT_EQ(bands_summary_text(points, {{139, 141, 3}}, 3),
            "Band 139 to 141 MHz: worst VSWR 3.50 at 140 MHz over 1 point, not below 3:1, not "
            "below 2:1\n");
  EXPECT_EQ(bands_summary_text(points, {}, 3), "");
}

// At the radio, each band's worst over its points as the line turns them,
// the line's losses at that point beside it. On 20 m of a cable of 5 dB/100
// m at 100 MHz (0.5 sqrt(f)), a load whose reflection is |G| at the antenna
// is |G| 10^(-A / 10) at the radio, A the matched loss in dB, whatever the
// line's phase; the loss is 10 log10((1 - |G_radio|^2) / (10^(-A / 10) (1 -
// |G|^2))): 1.68:1 and 1.43 dB for 100 ohms at 146 MHz (A = 1.208 dB).
TEST(VswrTable, BandsSummaryAtTheRadio) {
  const FeedLine line{custom_cable(50, 0.66, 5), 20 / 0.0254};
  const std::vector<SweepPoint> points{{140, 300, 0, 6.0}, {144, 50, 0, 1.0},  {146, 100, 0, 2.0},
                                       {148, 75, 0, 1.5},  {430, 150, 0, 3.0}, {438, 500, 0, 10.0},
                                       {440, 50, 0, 1.0}};
  EXPECT_EQ(bands_at_radio_text(points, line, 50, {{144, 148, 3}, {430, 440, 3}, {600, 700, 3}}),
            "Band 144 to 148 MHz: worst VSWR at the radio 1.68 at 146 MHz over 3 points, below "
            "3:1, below 2:1; the line loses 1.43 dB there, 1.21 dB of it matched\n"
            "Band 430 to 440 MHz: worst VSWR at the radio 3.04 at 438 MHz over 3 points, not "
            "below 3:1, not below 2:1; the line loses 5.62 dB there, 2.09 dB of it matched\n"
            "Band 600 to 700 MHz: no frequency of the sweep inside it\n");
  EXPECT_EQ(bands_at_radio_text({{144, 50, 0, 1.0}}, line, 50, {{144, 144, 3}}),
            "Band 144 to 144 MHz: worst VSWR at the radio 1.00 at 144 MHz over 1 point, below 3:1, "
            "below 2:1; the line loses 1.20 dB there, 1.20 dB of it matched\n")
      << "a load of the line's Z0 loses the matched loss alone";
}

}  // namespace
}  // namespace varnolt::sim
