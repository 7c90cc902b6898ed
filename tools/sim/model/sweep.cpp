// SPDX-License-Identifier: MIT
#include "model/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

namespace varnolt::sim {
namespace {

// Whether v is a whole number of 10^-decimals, up to the rounding of the
// double that holds it.
bool written_exactly(double v, int decimals) {
  const double scaled = v * std::pow(10.0, decimals);
  return std::abs(scaled - std::round(scaled)) <= 1e-14 * std::max(1.0, std::abs(scaled));
}

// The place of mhz on the sweep's grid, when it is one of from + k * step.
std::optional<double> grid_place(const Sweep& sweep, double mhz) {
  const double k = std::round((mhz - sweep.from) / sweep.step);
  return std::abs(mhz - (sweep.from + k * sweep.step)) <= 1e-6 * sweep.step ? std::optional(k)
                                                                            : std::nullopt;
}

int decimals_for(double from, double step) {
  for (int decimals = 3; decimals <= 9; ++decimals) {
    if (written_exactly(from, decimals) && written_exactly(step, decimals)) {
      return decimals;
    }
  }
  // Labels a tenth of a step apart at least, so neighbours never share one,
  // and none of the first frequency's digits lost to a 0.
  const int apart = static_cast<int>(std::ceil(-std::log10(step))) + 1;
  const int start = static_cast<int>(std::ceil(-std::log10(from)));
  return std::clamp(std::max(apart, start), 3, 9);
}

// Whether a step is a figure of at most four significant digits.
double four_digits(double step) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", step);
  return std::strtod(buffer, nullptr);
}

// The longest step of a band's full grid: Fmin / 20 is a design's default
// step, a tenth of the band puts ten steps on the narrowest, and 1 MHz
// keeps a wide band's steps shorter than its design's sharpest bumps.
constexpr double full_steps_per_fmin = 20.0;
constexpr double full_steps_per_band = 10.0;
constexpr double longest_full_step_mhz = 1.0;

}  // namespace

Sweep make_sweep(double from, double to, double step) {
  Sweep sweep;
  sweep.from = from;
  sweep.step = step;
  const double span = (to - from) / step;
  const auto last = static_cast<std::size_t>(std::floor(span + 1e-6));
  sweep.frequencies.reserve(last + 1);
  for (std::size_t k = 0; k <= last; ++k) {
    sweep.frequencies.push_back(from + static_cast<double>(k) * step);
  }
  if (std::abs(sweep.frequencies.back() - to) <= 1e-6 * step) {
    sweep.frequencies.back() = to;  // so that the table ends on the figure asked for
  }
  sweep.label_decimals = decimals_for(from, step);
  return sweep;
}

Sweep with_frequencies(Sweep sweep, const std::vector<double>& extra) {
  for (const double f : extra) {
    std::vector<double>& held = sweep.frequencies;
    const auto at = std::lower_bound(held.begin(), held.end(), f * (1.0 - 1e-9));
    if (at != held.end() && *at <= f * (1.0 + 1e-9)) {
      continue;
    }
    held.insert(at, f);
    for (int decimals = sweep.label_decimals; decimals <= 9; ++decimals) {
      if (written_exactly(f, decimals)) {
        sweep.label_decimals = decimals;
        break;
      }
    }
  }
  return sweep;
}

double equal_step(double span, double longest) {
  if (span == 0.0) {
    return longest;
  }
  double fewest = std::ceil(span / longest);
  if (span / fewest > longest) {
    fewest += 1.0;
  }
  // A band's ends are decimals whose difference a double carries only
  // nearly (29.7 - 28 is 1.6999999999999993): a four-digit step whose
  // steps end within a millionth of one of HIGH ends on HIGH itself in the
  // sweep (make_sweep), and reads 0.17 on the command line, not
  // 0.16999999999999993.
  const auto most = static_cast<long long>(2.0 * fewest);
  for (auto count = static_cast<long long>(fewest); count <= most; ++count) {
    const auto steps = static_cast<double>(count);
    const double rounded = four_digits(span / steps);
    if (std::abs(steps * rounded - span) <= 1e-6 * rounded && rounded <= longest * (1.0 + 1e-9)) {
      return rounded;
    }
  }
  return span / fewest;
}

double full_grid_step(double low_mhz, double high_mhz, double fmin) {
  const double span = high_mhz - low_mhz;
  double longest = std::min(fmin / full_steps_per_fmin, longest_full_step_mhz);
  if (span > 0.0) {
    longest = std::min(longest, span / full_steps_per_band);
  }
  return equal_step(span, longest);
}

Sweep band_grid(double low_mhz, double high_mhz, double fmin) {
  return make_sweep(low_mhz, high_mhz, full_grid_step(low_mhz, high_mhz, fmin));
}

std::vector<FrequencyRun> frequency_runs(const Sweep& sweep, std::size_t first, std::size_t count) {
  std::vector<FrequencyRun> runs;
  std::optional<double> place_before;
  for (std::size_t k = first; k < first + count; ++k) {
    const double f = sweep.frequencies.at(k);
    const std::optional<double> place = grid_place(sweep, f);
    if (place && place_before && *place == *place_before + 1.0) {
      ++runs.back().count;
    } else {
      runs.push_back({f, place ? sweep.step : 0.0, 1});
    }
    place_before = place;
  }
  return runs;
}

std::string sweep_label(const Sweep& sweep, std::size_t k) {
  char buffer[400];  // every digit of the largest double, plain
  std::snprintf(buffer, sizeof buffer, "%.*f", sweep.label_decimals, sweep.frequencies.at(k));
  return buffer;
}

std::optional<std::size_t> first_unlabelled(const Sweep& sweep) {
  if (sweep.frequencies.empty()) {
    return std::nullopt;
  }
  std::string before = sweep_label(sweep, 0);
  if (before.find_first_not_of("0.") == std::string::npos) {
    return 0;
  }
  for (std::size_t k = 1; k < sweep.frequencies.size(); ++k) {
    std::string label = sweep_label(sweep, k);
    if (label == before) {
      return k;
    }
    before = std::move(label);
  }
  return std::nullopt;
}

}  // namespace varnolt::sim
