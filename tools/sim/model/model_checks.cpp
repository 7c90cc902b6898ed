// SPDX-License-Identifier: MIT
#include "model/model_checks.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "model/ground.h"
#include "model/mast.h"
#include "model/pattern_grid.h"
#include "model/wire_model.h"

namespace varnolt::sim {
namespace {

PatternGrid average_grid_of(const WireModel& model) {
  return average_gain_grid(std::gcd(model.inputs.disc_radials, model.inputs.cone_radials));
}

// Whether model's deck carries loads (LD cards): its choke, the only one a
// model has.
bool has_loads(const WireModel& model) { return model.mast && model.mast->choke_ohms != 0.0; }

// The test of band at its frequency at, on a deck of its own.
ModelBand test_band(const ModelBand& band, std::size_t at) {
  ModelBand one{at, 1, has_loads(band.model) ? without_choke(band.model) : band.model};
  one.model.ground = Ground{};
  one.model.height = 0.0;
  one.model.pattern = average_grid_of(band.model);
  return one;
}

// Whether band's own deck can solve the test: in free space (over a ground
// the ground takes or gives power), without loads (their loss is real, not
// the model's error), and asking for no pattern of its own (a frequency's
// table is followed by one pattern at most).
bool deck_allows_test(const ModelBand& band) {
  return band.model.ground.kind == GroundKind::free_space && !has_loads(band.model) &&
         !band.model.pattern;
}

}  // namespace

std::vector<std::vector<std::size_t>> average_gain_frequencies(const SweepModel& model) {
  std::vector<std::vector<std::size_t>> at;
  const bool whole_sweep = model.bands.size() == 1;
  for (const ModelBand& band : model.bands) {
    const std::size_t top = band.first + band.count - 1;
    if (whole_sweep && band.count > 1) {
      at.push_back({band.first, top});
    } else {
      at.push_back({top});
    }
  }
  return at;
}

bool test_leaves_out_loads(const SweepModel& model) {
  return std::any_of(model.bands.begin(), model.bands.end(),
                     [](const ModelBand& band) { return has_loads(band.model); });
}

SweepModel average_gain_model(const SweepModel& model) {
  SweepModel check;
  check.description = model.description;
  const std::vector<std::vector<std::size_t>> at = average_gain_frequencies(model);
  for (std::size_t b = 0; b < model.bands.size(); ++b) {
    for (const std::size_t k : at[b]) {
      check.bands.push_back(test_band(model.bands[b], k));
    }
  }
  return check;
}

AverageGainPlan with_average_gain(const SweepModel& model) {
  AverageGainPlan plan;
  plan.model = model;
  plan.separate.description = model.description;
  const std::vector<std::vector<std::size_t>> at = average_gain_frequencies(model);
  for (std::size_t b = 0; b < model.bands.size(); ++b) {
    ModelBand& band = plan.model.bands[b];
    if (deck_allows_test(band)) {
      band.average = BandAverage{at[b], average_grid_of(band.model)};
      continue;
    }
    plan.apart.push_back(b);
    for (const std::size_t k : at[b]) {
      plan.separate.bands.push_back(test_band(band, k));
    }
  }
  return plan;
}

SweepModel twice_the_density(const SweepModel& model) {
  SweepModel denser = model;
  for (ModelBand& band : denser.bands) {
    band.model = twice_the_segments(band.model);
    band.model.pattern.reset();
    band.average.reset();
  }
  return denser;
}

}  // namespace varnolt::sim
