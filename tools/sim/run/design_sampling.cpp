// SPDX-License-Identifier: MIT
#include "run/design_sampling.h"

#include <algorithm>
#include <cmath>

#include "design/design_models.h"
#include "model/adaptive_sweep.h"
#include "model/vswr.h"
#include "report/model_check.h"
#include "run/run_steps.h"

namespace varnolt::sim {
namespace {

// The index of frequency mhz among points (which hold it).
std::size_t index_of(const std::vector<SweepPoint>& points, const std::vector<std::size_t>& at,
                     double mhz) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].mhz == mhz) {
      return at[i];
    }
  }
  return at.front();
}

// The worst of points' summary and of each band among them.
void add_worst(const std::vector<SweepPoint>& points, const std::vector<std::size_t>& at,
               const std::vector<CoverBand>& bands, std::vector<std::size_t>& worst) {
  if (points.empty()) {
    return;
  }
  worst.push_back(index_of(points, at, summarize(points).worst_mhz));
  for (const CoverBand& band : bands) {
    std::optional<std::size_t> highest;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (points[i].mhz >= band.low_mhz && points[i].mhz <= band.high_mhz &&
          (!highest || points[i].vswr > points[*highest].vswr)) {
        highest = i;
      }
    }
    if (highest) {
      worst.push_back(at[*highest]);
    }
  }
}

}  // namespace

bool solves_every_frequency(const Design& design, const Analyses& analyses) {
  return design.sweep.solve_every || analyses.pattern || design.site.mast.has_value();
}

bool may_estimate(const Design& design, const Analyses& analyses, const SweepModel& model,
                  const Sweep& sweep) {
  if (solves_every_frequency(design, analyses) || model.bands.empty()) {
    return false;
  }
  SamplingPlan plan;
  plan.mhz = sweep.frequencies;
  plan.bands = sampled_bands(model);
  plan.always = at_frequencies(design, sweep);
  return first_frequencies(plan).size() < sweep.frequencies.size();
}

std::vector<std::size_t> at_frequencies(const Design& design, const Sweep& sweep) {
  std::vector<std::size_t> at;
  for (const double f : design.sweep.at) {
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (std::abs(sweep.frequencies[k] - f) <= 1e-9 * f) {
        at.push_back(k);
        break;
      }
    }
  }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  return at;
}

std::vector<std::size_t> worst_frequencies(const Design& design,
                                           const std::vector<std::optional<FeedImpedance>>& z,
                                           const Sweep& sweep) {
  std::vector<SweepPoint> points;
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k < z.size(); ++k) {
    if (z[k]) {
      points.push_back(solved_point(sweep.frequencies[k], *z[k], design.feed.z0));
      at.push_back(k);
    }
  }
  std::vector<std::size_t> worst;
  add_worst(points, at, design.bands, worst);
  if (design.feed.line) {
    add_worst(compared_points(design.feed, points), at, design.bands, worst);
  }
  std::sort(worst.begin(), worst.end());
  worst.erase(std::unique(worst.begin(), worst.end()), worst.end());
  return worst;
}

std::optional<std::size_t> largest_difference_at(
    const std::vector<std::optional<FeedImpedance>>& a,
    const std::vector<std::optional<FeedImpedance>>& b, const Sweep& sweep, double z0) {
  const auto whole = [](const auto& z) {
    return !z.empty() && std::all_of(z.begin(), z.end(), [](const auto& p) { return p; });
  };
  if (!whole(a) || !whole(b) || a.size() != b.size()) {
    return std::nullopt;
  }
  const ConvergenceCheck check =
      check_convergence(solved_points(a, sweep, z0), solved_points(b, sweep, z0));
  for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
    if (sweep.frequencies[k] == check.at_mhz) {
      return k;
    }
  }
  return std::nullopt;
}

}  // namespace varnolt::sim
