// SPDX-License-Identifier: MIT
// A sweep's frequencies as messages and reports name them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/sweep.h"

namespace varnolt::sim {

// Frequencies as the table labels them, given by their indices in the
// sweep, rising; consecutive sweep points joined: "126 MHz", "126, 131 MHz",
// "126 to 141 MHz", "80, 85, 300 to 310 MHz".
std::string frequencies_text(const std::vector<std::size_t>& at, const Sweep& sweep);

}  // namespace varnolt::sim
