// SPDX-License-Identifier: MIT
#include "report/sweep_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/message_figures.h"

namespace varnolt::sim {

std::string frequencies_text(const std::vector<std::size_t>& at, const Sweep& sweep) {
  auto label = [&](std::size_t i) {
    return mhz_text(sweep.frequencies[at[i]], sweep.label_decimals);
  };
  std::string text;
  for (std::size_t i = 0; i < at.size();) {
    std::size_t j = i;
    while (j + 1 < at.size() && at[j + 1] == at[j] + 1) {
      ++j;
    }
    text += (text.empty() ? "" : ", ") + label(i);
    if (j == i + 1) {
      text += ", " + label(j);
    } else if (j > i + 1) {
      text += " to " + label(j);
    }
    i = j + 1;
  }
  return text + " MHz";
}

namespace {

// count's line, with marked_as between "the others" and "interpolated".
std::string sampled_line(const SampledCount& count, const std::string& marked_as) {
  // Rounded up, so that "at most" holds of the figure as written.
  const double percent = std::max(0.0, std::ceil(count.largest_error * 1e4 - 1e-9) / 100.0);
  char error[32];
  std::snprintf(error, sizeof error, "%.2f", percent);
  return "solved at " + std::to_string(count.solved) + " of " + std::to_string(count.frequencies) +
         " frequencies; the others" + marked_as + " interpolated, their estimated error at most " +
         error + " % in VSWR";
}

}  // namespace

std::string sampled_text(const SampledCount& count) {
  return "Sampling: " + sampled_line(count, std::string(" (marked") + estimated_mark + ")") + "\n";
}

std::string sampled_note(const SampledCount& count) { return sampled_line(count, ""); }

}  // namespace varnolt::sim
