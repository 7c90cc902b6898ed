// SPDX-License-Identifier: MIT
#include "report/sweep_text.h"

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

std::string sampled_text(const SampledCount& count) {
  // Rounded up, so that "within" holds of the figure as written.
  const double percent = std::ceil(count.largest_error * 1e4 - 1e-9) / 100.0;
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "Sampling: solved at %zu of %zu frequencies; the others (marked%s) interpolated, "
                "their estimated error at most %.2f %% in VSWR\n",
                count.solved, count.frequencies, estimated_mark, percent);
  return buffer;
}

}  // namespace varnolt::sim
