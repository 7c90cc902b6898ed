// SPDX-License-Identifier: MIT
#include "model/model_checks.h"

#include <numeric>

#include "model/pattern_grid.h"
#include "model/wire_model.h"

namespace varnolt::sim {

SweepModel average_gain_model(const SweepModel& model) {
  SweepModel check;
  check.description = model.description;
  const auto add = [&check](const ModelBand& band, std::size_t at) {
    ModelBand one{at, 1, band.model};
    one.model.ground = Ground{};
    one.model.height = 0.0;
    one.model.pattern =
        average_gain_grid(std::gcd(band.model.inputs.disc_radials, band.model.inputs.cone_radials));
    check.bands.push_back(std::move(one));
  };
  const bool whole_sweep = model.bands.size() == 1;
  for (const ModelBand& band : model.bands) {
    if (whole_sweep && band.count > 1) {
      add(band, band.first);
    }
    add(band, band.first + band.count - 1);
  }
  return check;
}

SweepModel twice_the_density(const SweepModel& model) {
  SweepModel denser = model;
  for (ModelBand& band : denser.bands) {
    band.model = twice_the_segments(band.model);
    band.model.pattern.reset();
  }
  return denser;
}

}  // namespace varnolt::sim
