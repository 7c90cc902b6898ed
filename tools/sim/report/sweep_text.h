// SPDX-License-Identifier: MIT
// A sweep's frequencies as messages and reports name them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/sampled_count.h"
#include "model/sweep.h"

namespace varnolt::sim {

// What the table writes at the end of a row that was estimated from the
// solved frequencies around it, not solved.
inline constexpr const char* estimated_mark = " *";

// The line that says how much of a sweep was solved, the estimates' error
// in per cent rounded up to two decimals: "Sampling: solved at 42 of 185
// frequencies; the others (marked *) interpolated, their estimated error at
// most 0.15 % in VSWR". An estimate, not a bound: the true errors of real
// sweeps run up to somewhat more now and then.
std::string sampled_text(const SampledCount& count);

// The same for a file that marks no rows, without its line break: "solved
// at 42 of 185 frequencies; the others interpolated, their estimated error
// at most 0.15 % in VSWR".
std::string sampled_note(const SampledCount& count);

// Frequencies as the table labels them, given by their indices in the
// sweep, rising; consecutive sweep points joined: "126 MHz", "126, 131 MHz",
// "126 to 141 MHz", "80, 85, 300 to 310 MHz".
std::string frequencies_text(const std::vector<std::size_t>& at, const Sweep& sweep);

}  // namespace varnolt::sim
