// SPDX-License-Identifier: MIT
// Lists of bands as --cover takes them, and the named bands of each ITU
// region.
#include "cli/band_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace varnolt::sim {
namespace {

// Pins down how a list of bands is read from text, first by read_band_list itself and then through
// parse_command_line. The tables pair a text and an ITU region with either the bands wanted,
// sorted by frequency and with a VSWR limit apiece, or the exact refusal. The named bands of the
// three regions go through the same reader, so the names, their edges and the reading of a list
// are held to one answer. The last test adds what the rest of the command line brings to a list:
// its region, its default limit and the options it cannot stand beside.
TEST(BandList, ReadsNumbersNamesAndLimits) {
  // A band with no limit after its colon takes the 3.0 that the loop passes in:
  // "144-148,430-440:2.5" is wanted with the limits 3 and 2.5. The want column is in rising order
  // of frequency, whatever the order of the text.
  const struct {
    const char* text;
    int region;
    std::vector<CoverBand> want;
    const char* why;
  } cases[] = {
      {"144-148", 1, {{144, 148, 3}}, "one band, the default limit"},
      {"144-148,430-440:2.5", 1, {{144, 148, 3}, {430, 440, 2.5}}, "a limit of its own"},
      {"430-440,144-148", 1, {{144, 148, 3}, {430, 440, 3}}, "given in any order, sorted"},
      {"2m,430-440", 1, {{144, 146, 3}, {430, 440, 3}}, "names and figures mix"},
      {"2M:2,70CM", 2, {{144, 148, 2}, {420, 450, 3}}, "a name in any case, with a limit"},
      {"146-146", 1, {{146, 146, 3}}, "a single frequency"},
      {"1e2-1.5e2", 1, {{100, 150, 3}}, "exponents: the dash after an e is not the band's"},
      {"airband,2m", 3, {{108, 137, 3}, {144, 148, 3}}, "apart by 7 MHz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const BandListRead r = read_band_list("--cover", c.text, c.region, 3.0);
    ASSERT_EQ(r.error, "");
    // The sizes must agree before the bands are indexed, or a short result would be read past its
    // end. A failed ASSERT leaves the whole test, so the rows after it are not tried.
    ASSERT_EQ(r.bands.size(), c.want.size());
    for (std::size_t b = 0; b < c.want.size(); ++b) {
      EXPECT_EQ(r.bands[b].low_mhz, c.want[b].low_mhz);
      EXPECT_EQ(r.bands[b].high_mhz, c.want[b].high_mhz);
      EXPECT_EQ(r.bands[b].max_vswr, c.want[b].max_vswr);
    }
  }
}

TEST(BandList, RefusesWhatIsNoListOfBands) {
  // The common start of the refusals for a text that is no band at all; a row appends what was
  // typed, in quotes, hence the space at the end.
  const std::string usage =
      "--cover takes bands LOW-HIGH in MHz or by name (see varnolt-sim --bands), such as "
      "144-148,70cm, not ";
  const struct {
    const char* text;
    int region;
    std::string want;
    const char* why;
  } cases[] = {
      {"144-148,,430-440", 1, "--cover \"144-148,,430-440\": its 2nd band is empty", "empty"},
      {"144-148,", 1, "--cover \"144-148,\": its 2nd band is empty", "a trailing comma"},
      {"", 1, "--cover \"\": its 1st band is empty", "nothing at all"},
      {"148-144", 1, "--cover 148-144: its top (144 MHz) is below its bottom (148 MHz)",
       "reversed"},
      {"144-148,146-150", 1,
       "--cover: 144 to 148 MHz and 146 to 150 MHz overlap: give them as one band", "overlap"},
      {"146-150,144-148", 1,
       "--cover: 144 to 148 MHz and 146 to 150 MHz overlap: give them as one band",
       "overlap, given in the other order"},
      {"144-148,148-150", 1,
       "--cover: 144 to 148 MHz and 148 to 150 MHz overlap: give them as one band",
       "bands that touch are one band"},
      {"2m,144-145", 1, "--cover: 144 to 145 MHz and 144 to 146 MHz overlap: give them as one band",
       "a name overlaps a figure"},
      {"144-148:1", 1,
       "--cover \"144-148:1\": a band's limit after the colon is a VSWR above 1, such as 2.5, "
       "not \"1\"",
       "a limit of 1"},
      {"2m:", 1,
       "--cover \"2m:\": a band's limit after the colon is a VSWR above 1, such as 2.5, not \"\"",
       "an empty limit"},
      {"2m:x", 1,
       "--cover \"2m:x\": a band's limit after the colon is a VSWR above 1, such as 2.5, not "
       "\"x\"",
       "a limit that is no number"},
      {"4m", 2, "--cover: 4m is no band of ITU region 2 (--region)", "4 m is region 1's"},
      {"33cm", 1, "--cover: 33cm is no band of ITU region 1 (--region)", "33 cm is region 2's"},
      {"3m", 1, usage + "\"3m\"", "no such name"},
      {"0-440", 1, usage + "\"0-440\"", "no frequency of zero"},
      {"144", 1, usage + "\"144\"", "no top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const BandListRead r = read_band_list("--cover", c.text, c.region, 3.0);
    EXPECT_EQ(r.error, c.want);
    // A refusal hands back no bands, not even those read before the error: in "2m,144-145" both
    // entries are sound alone, and their overlap still leaves the list empty.
    EXPECT_TRUE(r.bands.empty());
  }
}

// The edges where the regions differ, and a few where they do not.
TEST(BandList, NamedBandsOfEachRegion) {
  const struct {
    // The edges are compared exactly, so a row must hold the very figures of the named band.
    // Regions count from 1 and the array from 0, hence region - 1 below.
    const char* name;
    double edges[3][2];  // regions 1, 2, 3; 0 to 0 for none
  } cases[] = {
      {"160m", {{1.81, 2.0}, {1.8, 2.0}, {1.8, 2.0}}},
      {"80m", {{3.5, 3.8}, {3.5, 4.0}, {3.5, 3.9}}},
      {"40m", {{7.0, 7.2}, {7.0, 7.3}, {7.0, 7.2}}},
      {"10m", {{28.0, 29.7}, {28.0, 29.7}, {28.0, 29.7}}},
      {"cb", {{26.965, 27.405}, {26.965, 27.405}, {26.965, 27.405}}},
      {"6m", {{50.0, 52.0}, {50.0, 54.0}, {50.0, 54.0}}},
      {"4m", {{70.0, 70.5}, {0, 0}, {0, 0}}},
      {"fm", {{87.5, 108.0}, {87.5, 108.0}, {87.5, 108.0}}},
      {"airband", {{108.0, 137.0}, {108.0, 137.0}, {108.0, 137.0}}},
      {"2m", {{144.0, 146.0}, {144.0, 148.0}, {144.0, 148.0}}},
      {"marine", {{156.0, 162.025}, {156.0, 162.025}, {156.0, 162.025}}},
      {"dab", {{174.0, 240.0}, {174.0, 240.0}, {174.0, 240.0}}},
      {"1.25m", {{0, 0}, {220.0, 225.0}, {0, 0}}},
      {"70cm", {{430.0, 440.0}, {420.0, 450.0}, {430.0, 440.0}}},
      {"33cm", {{0, 0}, {902.0, 928.0}, {0, 0}}},
      {"23cm", {{1240.0, 1300.0}, {1240.0, 1300.0}, {1240.0, 1300.0}}},
  };
  for (int region = 1; region <= 3; ++region) {
    const std::vector<NamedBand> bands = named_bands(region);
    // Starts at 1 because each band is compared with the one before it. The lower edges must rise
    // strictly; bands may still meet, as fm and airband do at 108 MHz.
    for (std::size_t b = 1; b < bands.size(); ++b) {
      EXPECT_LT(bands[b - 1].low_mhz, bands[b].low_mhz) << "rising: " << bands[b].name;
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in region " + std::to_string(region));
      const auto& want = c.edges[region - 1];
      const BandListRead r = read_band_list("--cover", c.name, region, 3.0);
      // The top edge tells a missing band from a real one, whose top is above 0. Here it is enough
      // that an error comes back; the wording is checked in the table of refusals.
      if (want[1] == 0.0) {
        EXPECT_NE(r.error, "");
        continue;
      }
      // Stops before front() when the name was refused, since front() of an empty vector is
      // undefined.
      ASSERT_EQ(r.error, "");
      EXPECT_EQ(r.bands.front().low_mhz, want[0]);
      EXPECT_EQ(r.bands.front().high_mhz, want[1]);
    }
  }
}

TEST(BandList, TheCommandLineReadsTheListWithItsRegionAndLimit) {
  // The first row puts --region after --cover and wants 2m to end at 148 MHz, not at region 1's
  // 146. So a name cannot be turned into edges until the whole line has been read, and the same
  // goes for --max-vswr in the last row.
  const struct {
    std::vector<std::string_view> args;
    std::vector<CoverBand> want;
    const char* why;
  } cases[] = {
      {{"--cover", "2m,70cm", "--region", "2"},
       {{144, 148, 3}, {420, 450, 3}},
       "--region after --cover"},
      {{"--max-vswr", "2", "--cover", "2m,70cm:2.5"},
       {{144, 146, 2}, {430, 440, 2.5}},
       "--max-vswr for the band without a limit of its own"},
      {{"--cover", "2m,70cm:2.5", "--max-vswr", "2"},
       {{144, 146, 2}, {430, 440, 2.5}},
       "--max-vswr after --cover"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 4);
    ASSERT_EQ(p.error, "");
    ASSERT_TRUE(p.options.cover);
    const CoverRequest& r = *p.options.cover;
    ASSERT_EQ(r.bands.size(), c.want.size());
    // The request spans from the lowest band's bottom to the highest band's top, gaps included: 2m
    // and 70cm in region 2 give 144 to 450 MHz.
    EXPECT_EQ(r.low_mhz, c.want.front().low_mhz);
    EXPECT_EQ(r.high_mhz, c.want.back().high_mhz);
    for (std::size_t b = 0; b < c.want.size(); ++b) {
      EXPECT_EQ(r.bands[b].low_mhz, c.want[b].low_mhz);
      EXPECT_EQ(r.bands[b].high_mhz, c.want[b].high_mhz);
      EXPECT_EQ(r.bands[b].max_vswr, c.want[b].max_vswr);
    }
  }
  EXPECT_EQ(parse_command_line({"--cover", "144-148", "--cover", "430-440"}, 4).error,
            "--cover is given twice (\"144-148\", then \"430-440\"): give it once");
  EXPECT_EQ(parse_command_line({"--cover", "2m", "--region", "4"}, 4).error,
            "--region takes an ITU region, 1, 2 or 3, not \"4\"");
  // The list is typed with 70cm first, and 2m is still wanted at index 0: --bands sorts as --cover
  // does.
  const ParsedCommandLine design =
      parse_command_line({"--fmin", "100", "--bands", "70cm,2m", "--region", "2"}, 4);
  ASSERT_EQ(design.error, "") << "--bands LIST marks bands on a design run";
  ASSERT_EQ(design.options.bands.size(), 2U);
  EXPECT_EQ(design.options.bands[0].high_mhz, 148.0);
  EXPECT_EQ(design.options.bands[1].low_mhz, 420.0);
  EXPECT_EQ(parse_command_line({"--fmin", "100", "--bands", "2m,,70cm"}, 4).error,
            "--bands \"2m,,70cm\": its 2nd band is empty");
  EXPECT_EQ(parse_command_line({"--cover", "2m", "--bands", "70cm"}, 4).error,
            "--cover searches for Fmin and the radial counts itself, and for Cmin unless --cmin "
            "gives it, on a sweep of its band: it takes no --bands");
  // With another option right after it, --bands has no list to read and becomes a request of its
  // own, which prints the named bands of the region.
  const ParsedCommandLine list = parse_command_line({"--bands", "--region", "2"}, 4);
  EXPECT_EQ(list.request, Request::bands);
  EXPECT_EQ(list.band_list, named_bands_text(2));
  EXPECT_NE(list.band_list.find("  2m             144 to 148       MHz  amateur\n"),
            std::string::npos)
      << list.band_list;
  EXPECT_EQ(parse_command_line({"--bands", "--fmin", "100"}, 4).error,
            "--bands lists the named bands, with --region at most, not with \"--fmin\"");
}

}  // namespace
}  // namespace varnolt::sim
