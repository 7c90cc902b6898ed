// SPDX-License-Identifier: MIT
#include "run/design_sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

// The highest of points inside each band, and over all of them.
void add_highest(const std::vector<SweepPoint>& points, const std::vector<std::size_t>& at,
                 const std::vector<CoverBand>& bands, bool whole, std::vector<std::size_t>& worst) {
  std::vector<CoverBand> over = bands;
  if (whole || bands.empty()) {
    over.push_back({0.0, std::numeric_limits<double>::infinity(), 0.0});
  }
  for (const CoverBand& band : over) {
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

// The worst of points' summary, of each band among them and of all.
void add_worst(const std::vector<SweepPoint>& points, const std::vector<std::size_t>& at,
               const std::vector<CoverBand>& bands, std::vector<std::size_t>& worst) {
  if (points.empty()) {
    return;
  }
  worst.push_back(index_of(points, at, summarize(points).worst_mhz));
  add_highest(points, at, bands, true, worst);
}

// The points of z that are there, and their indices.
std::pair<std::vector<SweepPoint>, std::vector<std::size_t>> points_of(
    const std::vector<std::optional<FeedImpedance>>& z, const Sweep& sweep, double z0) {
  std::vector<SweepPoint> points;
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k < z.size(); ++k) {
    if (z[k]) {
      points.push_back(solved_point(sweep.frequencies[k], *z[k], z0));
      at.push_back(k);
    }
  }
  return {points, at};
}

void sort_unique(std::vector<std::size_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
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
  plan.always = always_solved(design, sweep);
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

std::vector<std::size_t> always_solved(const Design& design, const Sweep& sweep) {
  std::vector<std::size_t> always = at_frequencies(design, sweep);
  for (const CoverBand& b : design.bands) {
    for (const double edge : {b.low_mhz, b.high_mhz}) {
      for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
        if (std::abs(sweep.frequencies[k] - edge) <= 1e-9 * edge) {
          always.push_back(k);
          break;
        }
      }
    }
  }
  sort_unique(always);
  return always;
}

std::vector<std::size_t> worst_frequencies(const Design& design,
                                           const std::vector<std::optional<FeedImpedance>>& z,
                                           const Sweep& sweep) {
  const auto [points, at] = points_of(z, sweep, design.feed.z0);
  std::vector<std::size_t> worst;
  add_worst(points, at, design.bands, worst);
  if (design.feed.line) {
    add_worst(compared_points(design.feed, points), at, design.bands, worst);
  }
  sort_unique(worst);
  return worst;
}

std::vector<std::size_t> highest_in_bands(const std::vector<CoverBand>& bands,
                                          const std::vector<std::optional<FeedImpedance>>& z,
                                          const Sweep& sweep, double z0) {
  const auto [points, at] = points_of(z, sweep, z0);
  std::vector<std::size_t> highest;
  add_highest(points, at, bands, false, highest);
  sort_unique(highest);
  return highest;
}

SamplingRequest sampling_of(std::size_t models, bool solve_every, bool follow_first,
                            const std::vector<CoverBand>& bands, const Sweep& sweep, double z0) {
  SamplingRequest request;
  request.z0 = z0;
  if (solve_every) {
    return request;
  }
  request.sampled.assign(models, true);
  request.follows.assign(models, follow_first ? std::optional<std::size_t>(0) : std::nullopt);
  if (models > 0) {
    request.follows.front() = std::nullopt;
  }
  request.reported = [bands, &sweep, z0](const SimulationResult& so_far) {
    std::vector<ModelFrequency> worst;
    for (std::size_t m = 0; m < so_far.impedances.size(); ++m) {
      for (const std::size_t k : highest_in_bands(bands, so_far.impedances[m], sweep, z0)) {
        worst.emplace_back(m, k);
      }
    }
    return worst;
  };
  return request;
}

std::optional<std::size_t> largest_difference_at(const std::vector<std::optional<FeedImpedance>>& a,
                                                 const std::vector<std::optional<FeedImpedance>>& b,
                                                 const Sweep& sweep, double z0) {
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
