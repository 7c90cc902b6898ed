// SPDX-License-Identifier: MIT
#include "model/radial_choice.h"

namespace varnolt::sim {

std::string radial_choice_text(const RadialChoice& choice) {
  return std::to_string(choice.disc_radials) + "/" + std::to_string(choice.cone_radials);
}

}  // namespace varnolt::sim
