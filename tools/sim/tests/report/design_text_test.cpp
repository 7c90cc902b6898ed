// SPDX-License-Identifier: MIT
#include "report/design_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace varnolt::sim {
namespace {

// The exact bytes the plots' subtitles and the cover report carry.
TEST(DesignText, TheLengthsInOneLine) {
  struct Case {
    double fmin;
    double cmin;
    std::string_view wire;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {100, 0, "", "Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in",
       "the cover report's cut list"},
      {100, 0, "wire radius 0.125 in (1/4 in)",
       "Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in, wire radius 0.125 in (1/4 "
       "in)",
       "the design's VSWR plot"},
      {115, 0, "1/4 in tube",
       "Ls = Cmax 27.747 in, D 19.423 in, Cmin 1.256 in, S 0.377 in, 1/4 in tube",
       "the cover's plot"},
      {100, 1, "", "Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.000 in, S 0.300 in",
       "a Cmin of the builder's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DesignInputs inputs;
    inputs.fmin = c.fmin;
    inputs.cmin_entered = c.cmin;
    EXPECT_EQ(design_lengths_text(compute_design(inputs), c.wire), c.want);
  }
}

// The same line in the metric system: millimetres to a tenth, metres for
// an HF design's long lengths, a given length still as given.
TEST(DesignText, TheLengthsInTheMetricSystem) {
  struct Case {
    double fmin;
    double d_given;  // inches, 0 for none
    std::string_view wire;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {100, 0, "wire radius 1.2 mm",
       "Ls = Cmax 810.5 mm, D 567.3 mm, Cmin 36.7 mm, S 11.0 mm, wire radius 1.2 mm",
       "a VHF design, all in millimetres"},
      {3.5, 0, "", "Ls = Cmax 23.157 m, D 16.210 m, Cmin 1047.8 mm, S 314.3 mm",
       "an HF design: metres from 10 m on"},
      {100, 24, "", "Ls = Cmax 810.5 mm, D 24 in (given), Cmin 36.7 mm, S 11.0 mm",
       "a length given in inches stays in inches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DesignInputs inputs;
    inputs.fmin = c.fmin;
    DesignResult design = compute_design(inputs);
    GivenLengths given;
    if (c.d_given != 0) {
      given.d = GivenLength{c.d_given, ""};
      design.d = c.d_given;
    }
    EXPECT_EQ(design_lengths_text(design, given, c.wire, LengthSystem::metric), c.want);
  }
}

// Which lengths were given, each as given and in its unit, as the design
// run's title, the plots and the drawing carry them.
TEST(DesignText, TheGivenLengthsAreSaid) {
  struct Case {
    GivenLengths given;
    std::string_view want;
    std::string_view why;
  };
  Case cases[4];
  cases[0].given.ls = GivenLength{30.0, ""};
  cases[0].want = "Ls 30 in (given), Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in";
  cases[0].why = "Ls no longer equals Cmax: the two apart";
  cases[1].given.cmin = GivenLength{30.0 / 25.4, "mm"};
  cases[1].want = "Ls = Cmax 31.909 in, D 22.336 in, Cmin 30 mm (given, 1.1811 in), S 0.354 in";
  cases[1].why = "in the unit given, with its inches";
  cases[2].given.cmin = GivenLength{0.0, ""};
  cases[2].want = "Ls = Cmax 31.909 in, D 22.336 in, Cmin 0 (given: a point), S 0.433 in";
  cases[2].why = "a point apex; S stays the calculated design's";
  cases[3].given.s = GivenLength{0.5, "in"};
  cases[3].given.cmax = GivenLength{30.0, "ft"};  // inches, given in feet
  cases[3].want =
      "Ls 31.909 in, Cmax 2.5 ft (given, 30 in), D 22.336 in, Cmin 1.444 in, S 0.5 in (given)";
  cases[3].why = "feet, and inches named";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DesignInputs inputs;
    inputs.fmin = 100;
    if (c.given.cmin && c.given.cmin->inches > 0) {
      inputs.cmin_entered = c.given.cmin->inches;
    }
    const GeometryOutcome built = design_geometry(inputs, c.given);
    ASSERT_TRUE(built.geometry) << built.refusal;
    EXPECT_EQ(design_lengths_text(built.geometry->design, c.given), c.want);
    EXPECT_TRUE(any_given(c.given));
  }
  EXPECT_FALSE(any_given({}));
}

}  // namespace
}  // namespace varnolt::sim
