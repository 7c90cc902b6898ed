// SPDX-License-Identifier: MIT
#include "model/apex_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace varnolt;
using namespace varnolt::sim;

// The rings a trial tries after the calculated Cmin, against the rules'
// figures worked by hand: (tube + min_clearance) / sin(pi / N) at the ring,
// (tube + min_gap) / 0.3 under the disc.
TEST(ApexRing, TheSmallestRingThatHoldsTheTubesAndAFewAbove) {
  constexpr double mm = 1.0 / 25.4;
  const ClearanceRules rules;  // 2 mm under the disc, 1 mm between tubes
  struct Case {
    double fmin;
    int cone_radials;
    double tube;
    bool s_given;
    ClearanceRules rules;
    std::vector<double> want;
    const char* why;
  };
  const Case cases[] = {
      {135.0,
       16,
       6 * mm,
       false,
       rules,
       {1.42, 1.49, 1.56, 1.70, 1.84},
       "16 tubes of 6 mm need 1.4126 in at the ring, more than the gap's 1.0499 and the "
       "calculated 1.0695"},
      {135.0, 4, 6 * mm, false, rules, {}, "4 tubes stand clear on the calculated ring"},
      {160.0,
       4,
       6 * mm,
       false,
       rules,
       {1.05, 1.11, 1.16, 1.26, 1.37},
       "the gap under the disc, S = 0.3 Cmin, needs 1.0499 in where 0.9024 is calculated"},
      {160.0, 4, 6 * mm, true, rules, {}, "a given S is not moved by the ring"},
      {400.0,
       1,
       0.3,
       false,
       {0.06, 0.0, {}},
       {1.2, 1.26, 1.32, 1.44, 1.56},
       "0.36 / 0.3, a hair above 1.2 as a double, stays 1.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DesignInputs inputs;
    inputs.fmin = c.fmin;
    inputs.cone_radials = static_cast<std::int16_t>(c.cone_radials);
    EXPECT_EQ(apex_ring_trials(compute_design(inputs), c.cone_radials, c.tube, c.rules, c.s_given),
              c.want);
  }
}

}  // namespace
