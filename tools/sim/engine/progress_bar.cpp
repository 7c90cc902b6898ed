// SPDX-License-Identifier: MIT
#include "engine/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace varnolt::sim {

// Estimates the time left in a run and formats it as a terminal progress line. No state is kept
// between calls: the figures come from the jobs' standing passed in. The time estimate turns past
// solving into seconds per unit of cost, then plays the remaining work through the processes; the
// row count uses the same cost weights. The text functions only format numbers their caller
// supplies.
std::optional<double> seconds_left(const std::vector<JobProgress>& jobs, unsigned processes,
                                   double now) {
  double busy = 0.0;
  double cost_solved = 0.0;
  for (const JobProgress& j : jobs) {
    if (j.started && j.solved > 0) {
      busy += j.last_solved - *j.started;
      cost_solved += static_cast<double>(j.solved) * j.cost;
    }
  }
  if (cost_solved <= 0.0) {
    return std::nullopt;
  }
  const double per_cost = busy / cost_solved;
  std::vector<double> free_at;
  for (const JobProgress& j : jobs) {
    if (j.started && !j.ended) {
      const double each = j.cost * per_cost;
      double left = 0.0;
      if (j.solved < j.frequencies) {
        // With 5 s each, 2 of 4 solved and 2 s since the last table, this gives 3 + 5 = 8 s. An
        // overdue frequency counts as 0, not negative.
        left = std::max(0.0, each - (now - j.last_solved)) +
               static_cast<double>(j.frequencies - j.solved - 1) * each;
      }
      free_at.push_back(now + left);
    }
  }
  // Idle processes are free from now on. The size never shrinks below the running jobs and is at
  // least 1, so the searches below always find an element.
  free_at.resize(std::max<std::size_t>(free_at.size(), std::max(processes, 1U)), now);
  for (const JobProgress& j : jobs) {
    if (!j.started && !j.ended) {
      const auto first_free = std::min_element(free_at.begin(), free_at.end());
      *first_free += static_cast<double>(j.frequencies) * j.cost * per_cost;
    }
  }
  return *std::max_element(free_at.begin(), free_at.end()) - now;
}

std::size_t rows_done(const std::vector<JobProgress>& jobs, std::size_t rows) {
  double asked = 0.0;
  double solved = 0.0;
  for (const JobProgress& j : jobs) {
    asked += static_cast<double>(j.frequencies) * j.cost;
    solved += static_cast<double>(std::min(j.solved, j.frequencies)) * j.cost;
  }
  if (!(asked > 0.0) || solved >= asked) {
    return rows;
  }
  const auto share =
      static_cast<std::size_t>(std::floor(solved / asked * static_cast<double>(rows)));
  // Short of the whole while some job is, whatever the rounding.
  return rows == 0 ? 0 : std::min(share, rows - 1);
}

std::string progress_bar_text(std::size_t solved, std::size_t total,
                              std::optional<double> seconds_left, int width) {
  // Capping at total keeps filled within width; otherwise the unsigned subtraction for the dots
  // would wrap.
  const std::size_t shown = std::min(solved, total);
  const double fraction =
      total == 0 ? 1.0 : static_cast<double>(shown) / static_cast<double>(total);
  const auto filled = static_cast<std::size_t>(std::floor(fraction * width));
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of +.
  std::string line = "[";
  line.append(filled, '#');
  line.append(static_cast<std::size_t>(width) - filled, '.');
  line += "] ";
  line += std::to_string(solved);
  line += '/';
  line += std::to_string(total);
  line += " frequencies, ";
  if (!seconds_left) {
    line += "estimating time left";
    return line;
  }
  // Rounding before the split makes 59.6 s read "1 min 0 s", not "60 s".
  const long left = std::lround(std::max(0.0, *seconds_left));
  if (left >= 60) {
    line += std::to_string(left / 60);
    line += " min ";
  }
  line += std::to_string(left % 60);
  line += " s left";
  return line;
}

std::string redrawn(const std::string& line) { return "\r" + line + "\x1b[K"; }

}  // namespace varnolt::sim
