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

}  // namespace
}  // namespace varnolt::sim
