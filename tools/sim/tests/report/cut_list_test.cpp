// SPDX-License-Identifier: MIT
// The cut list as the workshop reads it: each length rounded to what a
// builder measures, the totals from the rounded cuts, and how exact each
// cut must be from a tolerance run's figures.
#include "report/cut_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

// One millimetre in inches. Tolerances go to judged_cuts in inches whichever system is printed, so
// 2 * mm reads as 2 mm while a bare 0.0625 is 1/16 in.
constexpr double mm = 1.0 / 25.4;

// Takes plain ints so that calls can pass literals, and narrows them here to the 16-bit fields.
// Whatever is not set keeps the default of DesignInputs.
DesignInputs inputs(double fmin, int disc = 4, int cone = 8) {
  DesignInputs in;
  in.fmin = fmin;
  in.disc_radials = static_cast<std::int16_t>(disc);
  in.cone_radials = static_cast<std::int16_t>(cone);
  return in;
}

// EXPECT_EQ records a refusal but does not stop the test, so value_or supplies an empty list
// instead of reading a value that is not there. A refused design therefore shows up twice: here
// with its reason, and again in the caller's text comparison.
CutList list_of(const DesignInputs& in, double tube, const GivenLengths& given = {},
                bool wire = false) {
  CutListOutcome made = cut_list_of(in, tube, given, LengthSystem::imperial, {}, wire);
  EXPECT_EQ(made.refusal, "");
  return made.list.value_or(CutList{});
}

TEST(CutList, ALengthAsABuilderMeasuresIt) {
  struct Case {
    double inches;
    LengthSystem system;
    std::string_view want;
    std::string_view why;
  };
  // In imperial the rounding is to the nearest sixteenth: 23.65625 x 16 is 378.5, which goes up to
  // 379, or 23-11/16, while 23.64 x 16 is 378.24 and falls to 378, or 23-5/8. 24.98 x 16 is
  // 399.68, so 400 sixteenths must come out as 25 in and not as 24-16/16. 1e20 in would be 1.6e21
  // sixteenths, more than a 64-bit integer holds.
  const Case cases[] = {
      {23.625, LengthSystem::imperial, "23-5/8 in", "a fraction in lowest terms after the inches"},
      {23.65625, LengthSystem::imperial, "23-11/16 in", "a tie, 23 and 21/32, goes up"},
      {23.64, LengthSystem::imperial, "23-5/8 in", "below the tie, down"},
      {0.3125, LengthSystem::imperial, "5/16 in", "no whole inches, no leading 0"},
      {24.98, LengthSystem::imperial, "25 in", "sixteenths that make an inch carry"},
      {0.02, LengthSystem::imperial, "0 in", "less than half a sixteenth is nothing"},
      {21.855, LengthSystem::metric, "555 mm", "to the millimetre: 555.117 mm"},
      {0.5, LengthSystem::metric, "13 mm", "12.7 mm up"},
      {100.0, LengthSystem::metric, "2540 mm", "a tape measures in millimetres past a metre"},
      {1e20, LengthSystem::imperial, "100000000000000000000.000 in",
       "past what any tape measures, the report's figure, not a sixteenth that overflows"},
      {1e20, LengthSystem::metric, "2540000000000000000.000 m", "the same in metric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(measured_length_text(c.inches, c.system), c.want);
  }
}

// The whole list, byte for byte: the 146 MHz design in 1/16 in tube, the
// same in metric, and a point apex of one disc radial cut from wire, its
// hub given. The totals are of the rounded cuts: 4 x 7-9/16 + 8 x 21-7/8
// is 205-1/4 in, where the exact lengths make 205.147 in.
TEST(CutList, TheListForTheWorkshop) {
  const CutList vhf = list_of(inputs(146), 0.0625);
  EXPECT_EQ(cut_list_text(vhf, LengthSystem::imperial),
            "What to cut: 4 disc and 8 cone radials of tube 0.063 in across\n"
            "  1 disc hub      1/8 in across, a plate or ring for the 4 disc radials around its "
            "rim\n"
            "  4 disc radials  7-9/16 in each, from the hub's rim to the tip\n"
            "  8 cone radials  21-7/8 in each, from the apex ring to the tip\n"
            "  tube in all     17 ft 1-1/4 in (205-1/4 in) for the radials, plus what goes into "
            "their fixings\n"
            "Built so, the cone stands 19-3/16 in from the apex ring down to the plane of its "
            "tips.\n");
  // The metric list is rounded from the exact lengths, not converted from the imperial text: 4 x
  // 192 + 8 x 555 is 5208 mm, where 205-1/4 in would be 5213 mm.
  EXPECT_EQ(cut_list_text(vhf, LengthSystem::metric),
            "What to cut: 4 disc and 8 cone radials of tube 1.6 mm across\n"
            "  1 disc hub      4 mm across, a plate or ring for the 4 disc radials around its "
            "rim\n"
            "  4 disc radials  192 mm each, from the hub's rim to the tip\n"
            "  8 cone radials  555 mm each, from the apex ring to the tip\n"
            "  tube in all     5.208 m for the radials, plus what goes into their fixings\n"
            "Built so, the cone stands 488 mm from the apex ring down to the plane of its tips.\n");
  // A given cmin of zero turns the apex ring into a point, which changes the wording of both the
  // cone radial line and the closing line. The given hub is marked as such, and a single disc
  // radial needs the singular. The total is 7-1/8 + 3 x 21-7/8 = 72-3/4 in.
  GivenLengths given;
  given.cmin = GivenLength{0.0, ""};
  given.disc_hub = GivenLength{1.0, "in"};
  const CutList point = list_of(inputs(146, 1, 3), 0.064, given, true);
  EXPECT_EQ(cut_list_text(point, LengthSystem::imperial),
            "What to cut: 1 disc and 3 cone radials of wire 0.064 in across\n"
            "  1 disc hub      1 in across (given), a plate or ring for the disc radial around "
            "its rim\n"
            "  1 disc radial   7-1/8 in each, from the hub's rim to the tip\n"
            "  3 cone radials  21-7/8 in each, from the point where they meet to the tip\n"
            "  wire in all     72-3/4 in for the radials, plus what goes into their fixings\n"
            "Built so, the cone stands 18-15/16 in from its point down to the plane of its "
            "tips.\n");
}

// How exact each cut must be: its share of what the cuts at +-L do
// together, never looser than the figure says.
TEST(CutList, EachCutAsExactAsItMustBe) {
  // The order matters: the first argument of sensitivity below is an index into this vector, so 0
  // is the cone radial and 2 is cmin, whose figure sets the hub's tolerance.
  const std::vector<Cut> cuts = {Cut::ls, Cut::disc_radial, Cut::cmin, Cut::s};
  // per_mm carries a sign, and the cases include a negative one because only its magnitude may
  // count towards the mean and the share.
  const auto sensitivity = [](std::size_t cut, double per_mm, bool resolved = true) {
    CutSensitivity s;
    s.cut = cut;
    s.per_mm = per_mm;
    s.resolved = resolved;
    return s;
  };
  struct Case {
    std::vector<CutSensitivity> ranked;
    double tolerance;
    LengthSystem system;
    // Follows the order of cuts, not that of the printed lines, where the hub comes first.
    std::vector<std::string_view> want;  // the cone's, the disc radial's, the hub's
    std::string_view why;
  };
  // Each cut gets L x mean / its own magnitude. In the first case the mean is (0.2 + 0.1 + 0.05 +
  // 0.05) / 4 = 0.1, so 2 mm becomes 1 mm for 0.2 and 4 mm for 0.05. Cut::s has no line of its own
  // but still counts in the mean. In the last case there is no mean to divide by, and the hub gets
  // L although ranked has no entry for it.
  const Case cases[] = {
      {{sensitivity(0, 0.2), sensitivity(1, -0.1), sensitivity(2, 0.05), sensitivity(3, 0.05)},
       2 * mm,
       LengthSystem::metric,
       {"cut to +- 1 mm", "cut to +- 2 mm", "cut to +- 4 mm"},
       "the mean magnitude 0.1 per mm: Ls twice it, the disc radial it, the hub half of it"},
      {{sensitivity(0, 0.2), sensitivity(1, -0.1), sensitivity(2, 0.05), sensitivity(3, 0.05)},
       1 * mm,
       LengthSystem::metric,
       {"cut to +- 0.5 mm", "cut to +- 1 mm", "cut to +- 2 mm"},
       "under a millimetre in tenths, an exact figure kept"},
      {{sensitivity(0, 0.2), sensitivity(1, -0.1), sensitivity(2, 0.05), sensitivity(3, 0.05)},
       0.0625,
       LengthSystem::imperial,
       {"cut to +- 1/32 in", "cut to +- 1/16 in", "cut to +- 1/8 in"},
       "in 64ths under a sixteenth"},
      {{sensitivity(0, 0.2), sensitivity(1, 0.001), sensitivity(2, 0.0, false),
        sensitivity(3, 0.2)},
       1 * mm,
       LengthSystem::metric,
       {"cut to +- 0.6 mm", "cut to +- 10 mm", "cut to +- 10 mm"},
       "a cut that hardly matters at most ten times L; one not resolved counts for nothing in "
       "the mean (0.401 / 3), and L 0.668 mm is 0.6 mm, never looser"},
      {{sensitivity(0, 0.2, false), sensitivity(1, 0.1, false)},
       1 * mm,
       LengthSystem::metric,
       {"cut to +- 1 mm", "cut to +- 1 mm", "cut to +- 1 mm"},
       "nothing resolved: every cut to L"},
  };
  const CutList vhf = list_of(inputs(146), 0.0625);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string text = cut_list_text(judged_cuts(vhf, cuts, c.ranked, c.tolerance), c.system);
    // Must be an ASSERT: if a line were missing, line_of would call substr with npos, which throws
    // std::out_of_range.
    for (const std::string_view line : {"  1 disc hub", "  4 disc radials", "  8 cone radials"}) {
      ASSERT_NE(text.find(line), std::string::npos) << text;
    }
    // Leaves out the newline, so that ends_with can compare the very end of the line.
    const auto line_of = [&text](std::string_view start) {
      const std::size_t from = text.find(start);
      return text.substr(from, text.find('\n', from) - from);
    };
    // Matching from "cut to" through to the end of the line keeps 1 mm from passing for 10 mm, and
    // shows that nothing is printed after the tolerance.
    EXPECT_TRUE(line_of("  8 cone radials").ends_with(c.want[0])) << text;
    EXPECT_TRUE(line_of("  4 disc radials").ends_with(c.want[1])) << text;
    EXPECT_TRUE(line_of("  1 disc hub").ends_with(c.want[2])) << text;
  }
}

}  // namespace
}  // namespace varnolt::sim
