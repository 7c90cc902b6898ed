// SPDX-License-Identifier: MIT
// The apex rings a trial of the band search tries when the calculated Cmin
// leaves the cone's tubes too close: a thick tube on a small design needs a
// larger ring, and a larger ring costs less of the design than a lower Fmin
// (the whole antenna larger).
#pragma once

#include <vector>

#include "dimension_rules.h"
#include "model/clearance_rules.h"

namespace varnolt::sim {

// The apex rings, inches, a trial tries after the calculated Cmin (calculated
// of its design, tubes tube_diameter thick): the smallest Cmin whose
// cone_radials stand rules.min_clearance apart at the ring (Cmin sin(pi / N)
// less one diameter) and, with S following Cmin (s_given false: S = 0.3
// Cmin), whose disc clears the apex ring by rules.min_gap, rounded up to a
// hundredth of an inch; then that 5, 10, 20 and 30 % larger, each rounded up
// the same. Empty when the smallest is not above the calculated one: the
// calculated Cmin's refusal is not the apex ring's to mend.
std::vector<double> apex_ring_trials(const DesignResult& calculated, int cone_radials,
                                     double tube_diameter, const ClearanceRules& rules,
                                     bool s_given);

}  // namespace varnolt::sim
