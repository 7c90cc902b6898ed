// SPDX-License-Identifier: MIT
// varnolt-sim --bands as a builder runs it, on the stand-in engine (R = 50 +
// MHz / 10, X = MHz / 100 - 5 ohms): each band judged on a grid of its own,
// whatever the sweep's step, and with --at-radio the summary given at the
// radio's end of the feed line, as the plot draws it.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

const std::vector<std::string> sweep_140_to_160{"--fmin", "140",    "--from", "140",    "--to",
                                                "160",    "--step", "10",     "--jobs", "2"};

// The text of out from the table's heading (or, with no table, from the
// summary) to the end of its last band line.
std::string table_to_bands(const std::string& out, const std::string& from) {
  const std::size_t start = out.find(from);
  const std::size_t end = out.find("Model check: ");
  return start == std::string::npos || end == std::string::npos ? out
                                                                : out.substr(start, end - start);
}

// The band's edges and a grid of a tenth of it (1 MHz at most) are rows
// of the table, each band's edges solved, and its line judges it over them:
// the sweep's own steps of 10 MHz miss 144 to 148 MHz altogether.
TEST(Bands, EachBandIsJudgedOnAGridOfItsOwn) {
  struct Case {
    std::string bands;
    std::string want;
    const char* why;
  };
  const Case cases[] = {
      {"144-148",
       "       MHz         R ohms         X ohms      VSWR\n"
       "   140.000          64.00          -3.60      1.29\n"
       "   144.000          64.40          -3.56      1.30\n"
       "   144.400          64.44          -3.56      1.30 *\n"
       "   144.800          64.48          -3.55      1.30\n"
       "   145.200          64.52          -3.55      1.30 *\n"
       "   145.600          64.56          -3.54      1.30 *\n"
       "   146.000          64.60          -3.54      1.30 *\n"
       "   146.400          64.64          -3.54      1.30 *\n"
       "   146.800          64.68          -3.53      1.30 *\n"
       "   147.200          64.72          -3.53      1.30 *\n"
       "   147.600          64.76          -3.52      1.30 *\n"
       "   148.000          64.80          -3.52      1.31\n"
       "   150.000          65.00          -3.50      1.31\n"
       "   160.000          66.00          -3.40      1.33\n"
       "\n"
       "VSWR stays below 2:1 from 140 MHz to the end of the sweep\n"
       "VSWR stays below 3:1 from 140 MHz to the end of the sweep\n"
       "VSWR below 2:1: 140 to 160 MHz\n"
       "VSWR below 3:1: 140 to 160 MHz\n"
       "Worst VSWR inside the band, past the fall from its lower edge (140 MHz): 1.33 at 160 "
       "MHz\n"
       "Band 144 to 148 MHz: worst VSWR 1.31 at 148 MHz over 11 points, below 3:1, below 2:1\n",
       "a band between two steps, in steps of 0.4 MHz, its edges solved"},
      {"144-148,155-165",
       "   150.000          65.00          -3.50      1.31\n"
       "   155.000          65.50          -3.45      1.32\n"
       "   156.000          65.60          -3.44      1.32 *\n"
       "   157.000          65.70          -3.43      1.32 *\n"
       "   158.000          65.80          -3.42      1.32 *\n"
       "   159.000          65.90          -3.41      1.33 *\n"
       "   160.000          66.00          -3.40      1.33\n"
       "\n"
       "VSWR stays below 2:1 from 140 MHz to the end of the sweep\n"
       "VSWR stays below 3:1 from 140 MHz to the end of the sweep\n"
       "VSWR below 2:1: 140 to 160 MHz\n"
       "VSWR below 3:1: 140 to 160 MHz\n"
       "Worst VSWR inside the band, past the fall from its lower edge (140 MHz): 1.33 at 160 "
       "MHz\n"
       "Band 144 to 148 MHz: worst VSWR 1.31 at 148 MHz over 11 points, below 3:1, below 2:1\n"
       "Band 155 to 165 MHz: worst VSWR 1.33 at 160 MHz over 6 points, below 3:1, below 2:1\n",
       "a band past the sweep's top in 1 MHz steps as far as the sweep reaches, whose models are "
       "cut for its top"},
  };
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = sweep_140_to_160;
    args.insert(args.end(), {"--bands", c.bands});
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(table_to_bands(r.out, c.want.substr(0, c.want.find('\n'))), c.want);
  }
}

// With --at-radio every VSWR of the summary is the radio's, and says so,
// each band's line with the line's loss at its worst point; without it the
// summary stays the antenna's, whatever the table's columns.
TEST(Bands, AtTheRadioTheSummaryIsTheRadios) {
  struct Case {
    std::vector<std::string> more;
    std::string want;
    const char* why;
  };
  const Case cases[] = {
      {{"--feedline", "RG-58:20m", "--at-radio"},
       "VSWR at the radio stays below 2:1 from 140 MHz to the end of the sweep\n"
       "VSWR at the radio stays below 3:1 from 140 MHz to the end of the sweep\n"
       "VSWR at the radio below 2:1: 140 to 160 MHz\n"
       "VSWR at the radio below 3:1: 140 to 160 MHz\n"
       "Worst VSWR at the radio inside the band, past the fall from its lower edge (140 MHz): "
       "1.11 at 160 MHz\n"
       "Band 144 to 148 MHz: worst VSWR at the radio 1.11 at 148 MHz over 11 points, below 3:1, "
       "below 2:1; the line loses 4.10 dB there, 4.03 dB of it matched\n",
       "the table's VSWR radio column, 1.11 where the antenna's is 1.31 to 1.33, and its loss "
       "column, 4.10 dB at 148 MHz"},
      {{"--feedline", "RG-58:20m"},
       "VSWR stays below 2:1 from 140 MHz to the end of the sweep\n"
       "VSWR stays below 3:1 from 140 MHz to the end of the sweep\n"
       "VSWR below 2:1: 140 to 160 MHz\n"
       "VSWR below 3:1: 140 to 160 MHz\n"
       "Worst VSWR inside the band, past the fall from its lower edge (140 MHz): 1.33 at 160 "
       "MHz\n"
       "Band 144 to 148 MHz: worst VSWR 1.31 at 148 MHz over 11 points, below 3:1, below 2:1\n",
       "a feed line without --at-radio: the antenna's, as with none"},
  };
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = sweep_140_to_160;
    args.insert(args.end(), {"--bands", "144-148"});
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(table_to_bands(r.out, c.want.substr(0, c.want.find('\n'))), c.want);
  }
}

}  // namespace
