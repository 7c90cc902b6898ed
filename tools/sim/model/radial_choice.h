// SPDX-License-Identifier: MIT
// A choice of radial counts, disc and cone, as a builder writes it: "8/16".
#pragma once

#include <cstdint>
#include <string>

namespace varnolt::sim {

struct RadialChoice {
  std::int16_t disc_radials = 0;  // 1 to 999
  std::int16_t cone_radials = 0;  // 1 to 999
};

// The choice as the command line gives it: "8/16".
std::string radial_choice_text(const RadialChoice& choice);

}  // namespace varnolt::sim
