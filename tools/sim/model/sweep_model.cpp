// SPDX-License-Identifier: MIT
#include "model/sweep_model.h"

#include <algorithm>
#include <string>
#include <utility>

namespace varnolt::sim {
namespace {

// Graded segments grow by 1.1 from 1.2 Fmin up, and keep the VSWR within
// 1.5 % of equal segments there. Below, where the antenna is not yet in its
// band and its VSWR is 5 to 20, a growth of 1.1 is up to 2.1 % off, and 1.05
// keeps it within 1.1 % (measured on 4/4 to 16/16 and 12/24 radials, from
// 30 to 430 MHz).
constexpr double in_band_from_fmin = 1.2;
// With fewer disc and cone radials than this, the VSWR is the sharper for
// each wire's segments, and graded ones are up to 2.7 % off (4/4 radials at
// 465 MHz for Fmin 100 and Cmin 0.8; 5/5: 1.5 %, 6/6: 1.1 %).
constexpr int fewest_radials_graded = 6;
constexpr double in_band_ratio = 1.1;
constexpr double below_band_ratio = 1.05;
// Each graded band reaches down to its top over this: a frequency costs
// about the square of its band's segments, which grow with the band's top,
// so narrow bands near the top of the sweep, where most of the time goes,
// save the most (16/16 at 100 MHz on 12 processes: 0.37 s; 0.44 s with
// bands of 1.25, and no faster with 1.1, whose more engine starts eat what
// their fewer segments save).
constexpr double band_ratio = 1.15;

// The bands of frequencies [begin, end) of the sweep, graded by ratio, from
// the top down; neighbours with as many segments are one band.
void add_graded_bands(std::vector<ModelBand>& bands, const WireModel& equal, const Sweep& sweep,
                      std::size_t begin, std::size_t end, double ratio) {
  const std::size_t above_these = bands.size();
  for (std::size_t top = end; top > begin;) {
    const double top_mhz = sweep.frequencies[top - 1];
    std::size_t first = top - 1;
    while (first > begin && sweep.frequencies[first - 1] > top_mhz / band_ratio) {
      --first;
    }
    WireModel model = graded_model(equal, top_mhz, ratio);
    if (!model.graded || model.total_segments >= equal.total_segments) {
      model = equal;
    }
    ModelBand* above = bands.size() > above_these ? &bands.back() : nullptr;
    if (above != nullptr && above->model.graded == model.graded &&
        above->model.total_segments <= model.total_segments) {
      above->first = first;
      above->count += top - first;
    } else {
      bands.push_back({first, top - first, std::move(model)});
    }
    top = first;
  }
}

}  // namespace

SweepModel sweep_model(const WireModel& full, const Sweep& sweep, ModelRequest request,
                       Segmentation segmentation) {
  SweepModel result;
  const std::size_t count = sweep.frequencies.size();
  if (full.mast) {
    result.bands.push_back({0, count, full});
    result.description = std::string("full") + (request == ModelRequest::full
                                                    ? " (--model full)"
                                                    : ", since the mast and the coax stand on "
                                                      "the axis, which the symmetric model's "
                                                      "sectors cannot hold");
    return result;
  }
  if (request == ModelRequest::full) {
    result.bands.push_back({0, count, full});
    result.description = "full (--model full)";
    return result;
  }
  SymmetricOutcome symmetric = symmetric_model(full);
  if (!symmetric.model) {
    result.bands.push_back({0, count, full});
    result.description = "full, since " + symmetric.why_not;
    return result;
  }
  const WireModel& equal = *symmetric.model;
  const std::string symmetric_text = std::to_string(equal.sectors) + "-fold symmetric";
  if (segmentation == Segmentation::equal) {
    result.bands.push_back({0, count, equal});
    result.description = symmetric_text + ", equal segments (--segments equal)";
    return result;
  }
  if (full.inputs.disc_radials < fewest_radials_graded &&
      full.inputs.cone_radials < fewest_radials_graded) {
    result.bands.push_back({0, count, equal});
    result.description = symmetric_text + ", equal segments: with fewer than " +
                         std::to_string(fewest_radials_graded) +
                         " disc and cone radials graded ones would be up to 2.7 % off";
    return result;
  }
  std::size_t in_band = 0;
  while (in_band < count && sweep.frequencies[in_band] < in_band_from_fmin * full.inputs.fmin) {
    ++in_band;
  }
  std::vector<ModelBand> bands;  // from the top down
  add_graded_bands(bands, equal, sweep, in_band, count, in_band_ratio);
  add_graded_bands(bands, equal, sweep, 0, in_band, below_band_ratio);
  result.bands.assign(std::make_move_iterator(bands.rbegin()),
                      std::make_move_iterator(bands.rend()));

  std::size_t graded = 0;
  for (const ModelBand& band : result.bands) {
    graded += band.model.graded ? band.count : 0;
  }
  result.description = symmetric_text + ", " +
                       (graded == 0       ? "equal segments: graded ones would save none"
                        : graded == count ? "graded segments"
                                          : "graded segments where they save any");
  return result;
}

std::string solved_size_rejection(const SweepModel& model) {
  for (const ModelBand& band : model.bands) {
    const int matrix = band.model.total_segments / band.model.sectors;
    if (matrix > most_segments) {
      return std::string(band.model.sectors == 1 ? "its full model" : "a sector of its model") +
             " would have " + std::to_string(matrix) + " segments in one matrix, more than " +
             std::to_string(most_segments) +
             " that a run can solve in reasonable time and memory. Use fewer radials or a larger "
             "Cmin.";
    }
  }
  return {};
}

}  // namespace varnolt::sim
