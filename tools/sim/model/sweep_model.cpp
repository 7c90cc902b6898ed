// SPDX-License-Identifier: MIT
#include "model/sweep_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Each band reaches down to its top over this: a frequency costs about the
// square of its band's segments, which grow with the band's top, so narrow
// bands near the top of the sweep, where most of the time goes, save the
// most (16/16 at 100 MHz on 12 processes: 0.37 s; 0.44 s with bands of
// 1.25, and no faster with 1.1, whose more engine starts eat what their
// fewer segments save).
constexpr double band_ratio = 1.15;

// The bands of the sweep, each cut for its top, from the top down;
// neighbours with as many segments are one band.
std::vector<ModelBand> bands_for(const WireModel& model, const Sweep& sweep) {
  std::vector<ModelBand> bands;
  for (std::size_t top = sweep.frequencies.size(); top > 0;) {
    const double top_mhz = sweep.frequencies[top - 1];
    std::size_t first = top - 1;
    while (first > 0 && sweep.frequencies[first - 1] > top_mhz / band_ratio) {
      --first;
    }
    WireModel band = model_for_band(model, top_mhz);
    if (!bands.empty() && bands.back().model.total_segments <= band.total_segments) {
      bands.back().first = first;
      bands.back().count += top - first;
    } else {
      bands.push_back({first, top - first, std::move(band)});
    }
    top = first;
  }
  return {std::make_move_iterator(bands.rbegin()), std::make_move_iterator(bands.rend())};
}

// band's average gain test as a band cut from it keeps it: each of the
// test's frequencies k that the cut holds, at place(k), its place there
// (none where the cut does not hold k); no test where it holds none.
template <class Place>
std::optional<BandAverage> test_kept(const ModelBand& band, const Place& place) {
  if (!band.average) {
    return std::nullopt;
  }
  BandAverage kept{{}, band.average->grid};
  for (const std::size_t k : band.average->at) {
    if (const std::optional<std::size_t> at = place(k)) {
      kept.at.push_back(*at);
    }
  }
  return kept.at.empty() ? std::nullopt : std::optional(std::move(kept));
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
  std::optional<WireModel> symmetric;
  if (request == ModelRequest::full) {
    result.description = "full (--model full)";
  } else {
    SymmetricOutcome outcome = symmetric_model(full);
    if (outcome.model) {
      symmetric = std::move(outcome.model);
      result.description = std::to_string(symmetric->sectors) + "-fold symmetric";
    } else {
      result.description = "full, since " + outcome.refusal;
    }
  }
  const WireModel& model = symmetric ? *symmetric : full;
  if (segmentation == Segmentation::equal) {
    const double per_sector = segments_cut_up_to(model, model.design.s) / model.sectors;
    if (per_sector > most_segments) {
      // Refused by solved_size_refusal; the bands keep the model as it is.
      result.too_large = per_sector;
      result.bands.push_back({0, count, model});
      result.description += ", equal segments (--segments equal)";
      return result;
    }
    result.bands.push_back({0, count, model_of_equal_segments(model)});
    result.description += ", equal segments (--segments equal)";
    return result;
  }
  result.bands = bands_for(model, sweep);
  if (symmetric) {
    result.description += ", graded segments";
  }
  return result;
}

SweepModel only_at(const SweepModel& model, const std::vector<bool>& at) {
  SweepModel only;
  only.description = model.description;
  only.too_large = model.too_large;
  for (const ModelBand& band : model.bands) {
    const std::size_t end = band.first + band.count;
    for (std::size_t k = band.first; k < end;) {
      if (!at[k]) {
        ++k;
        continue;
      }
      std::size_t next = k;
      while (next < end && at[next]) {
        ++next;
      }
      const auto in_run = [k, next](std::size_t a) {
        return a >= k && a < next ? std::optional(a) : std::nullopt;
      };
      only.bands.push_back({k, next - k, band.model, test_kept(band, in_run)});
      k = next;
    }
  }
  return only;
}

SweepModel gathered_at(const SweepModel& model, const std::vector<std::size_t>& at) {
  SweepModel gathered;
  gathered.description = model.description;
  gathered.too_large = model.too_large;
  std::size_t i = 0;
  for (const ModelBand& band : model.bands) {
    while (i < at.size() && at[i] < band.first) {
      ++i;  // between the bands: no band's
    }
    const std::size_t first = i;
    while (i < at.size() && at[i] < band.first + band.count) {
      ++i;
    }
    if (i == first) {
      continue;
    }
    const auto from = at.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = at.begin() + static_cast<std::ptrdiff_t>(i);
    const auto place = [&](std::size_t k) -> std::optional<std::size_t> {
      const auto found = std::lower_bound(from, to, k);
      if (found == to || *found != k) {
        return std::nullopt;
      }
      return static_cast<std::size_t>(found - at.begin());
    };
    gathered.bands.push_back({first, i - first, band.model, test_kept(band, place)});
  }
  return gathered;
}

std::string solved_size_refusal(const SweepModel& model) {
  if (model.too_large > 0.0) {
    return std::string(model.bands.front().model.sectors == 1 ? "its full model"
                                                              : "a sector of its model") +
           " would have " + figure_text(std::ceil(model.too_large), 15) +
           " segments in one matrix with --segments equal, more than " +
           std::to_string(most_segments) +
           " that a run can solve in reasonable time and memory. Leave out --segments equal.";
  }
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
