// SPDX-License-Identifier: MIT
#include "engine/schedule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace varnolt::sim {
namespace {

// The parts of runs with each run cut in as many parts as keep each part's
// cost at most most (a part of a single frequency where nothing does).
std::vector<EnginePart> parts_within(const std::vector<CostedRun>& runs, double most) {
  std::vector<EnginePart> parts;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const CostedRun& run = runs[r];
    const std::size_t count = run.frequencies.count;
    if (count == 0) {
      continue;
    }
    const double fit = std::floor((most - run.start_cost) / run.frequency_cost * (1.0 + 1e-12));
    const std::size_t per_part =
        fit < 1.0 ? 1 : static_cast<std::size_t>(std::min(fit, static_cast<double>(count)));
    const std::size_t pieces = (count + per_part - 1) / per_part;
    for (const SweepPart& p : split_sweep(count, static_cast<unsigned>(pieces))) {
      parts.push_back({r,
                       {run.frequencies.first + p.first, p.count},
                       run.start_cost + static_cast<double>(p.count) * run.frequency_cost});
    }
  }
  std::stable_sort(parts.begin(), parts.end(),
                   [](const EnginePart& a, const EnginePart& b) { return a.cost > b.cost; });
  return parts;
}

// The parts that fill one process after another up to most each, the
// costliest run first, what does not fit in a process going on in the next
// (McNaughton's wrap-around rule), in the order of their planned starts;
// empty when that many processes are not enough.
std::vector<EnginePart> wrapped_within(const std::vector<CostedRun>& runs, unsigned processes,
                                       double most) {
  std::vector<std::size_t> order;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].frequencies.count > 0) {
      order.push_back(r);
    }
  }
  auto whole = [&runs](std::size_t r) {
    return runs[r].start_cost +
           static_cast<double>(runs[r].frequencies.count) * runs[r].frequency_cost;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&whole](std::size_t a, std::size_t b) { return whole(a) > whole(b); });
  std::vector<std::pair<double, EnginePart>> planned;
  unsigned process = 0;
  double used = 0.0;
  for (const std::size_t r : order) {
    const CostedRun& run = runs[r];
    std::size_t next = run.frequencies.first;
    std::size_t left = run.frequencies.count;
    while (left > 0) {
      if (process >= processes) {
        return {};
      }
      const double fit =
          std::floor((most - used - run.start_cost) / run.frequency_cost * (1.0 + 1e-12));
      if (fit < 1.0 && used > 0.0) {
        ++process;
        used = 0.0;
        continue;
      }
      const std::size_t count =
          fit < 1.0 ? 1 : std::min(left, static_cast<std::size_t>(std::min(fit, 1e15)));
      const double cost = run.start_cost + static_cast<double>(count) * run.frequency_cost;
      planned.push_back({used, {r, {next, count}, cost}});
      used += cost;
      next += count;
      left -= count;
      if (left > 0) {
        ++process;
        used = 0.0;
      }
    }
  }
  std::stable_sort(planned.begin(), planned.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<EnginePart> parts;
  parts.reserve(planned.size());
  for (auto& [start, part] : planned) {
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::vector<SweepPart> split_sweep(std::size_t count, unsigned processes) {
  std::vector<SweepPart> parts;
  const std::size_t n = std::min<std::size_t>(std::max(processes, 1U), count);
  std::size_t first = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t size = count / n + (i < count % n ? 1 : 0);
    parts.push_back({first, size});
    first += size;
  }
  return parts;
}

double pool_end(const std::vector<EnginePart>& parts, unsigned processes) {
  std::priority_queue<double, std::vector<double>, std::greater<>> free_at;
  for (unsigned i = 0; i < std::max(processes, 1U); ++i) {
    free_at.push(0.0);
  }
  double end = 0.0;
  for (const EnginePart& p : parts) {
    const double done = free_at.top() + p.cost;
    free_at.pop();
    free_at.push(done);
    end = std::max(end, done);
  }
  return end;
}

std::vector<EnginePart> share_by_cost(const std::vector<CostedRun>& runs, unsigned processes) {
  processes = std::max(processes, 1U);
  // The most a part may cost: each run's possible part sizes give the
  // candidates, from the least that could keep every process busy up.
  double total = 0.0;
  double least = 0.0;
  for (const CostedRun& run : runs) {
    if (run.frequencies.count > 0) {
      total += run.start_cost + static_cast<double>(run.frequencies.count) * run.frequency_cost;
      least = std::max(least, run.start_cost + run.frequency_cost);
    }
  }
  least = std::max(least, total / processes);
  std::vector<double> candidates{least};
  for (const CostedRun& run : runs) {
    for (std::size_t size = 1; size <= run.frequencies.count; ++size) {
      const double cost = run.start_cost + static_cast<double>(size) * run.frequency_cost;
      if (cost > least) {
        candidates.push_back(cost);
      }
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  struct Tried {
    std::vector<EnginePart> parts;
    double end = 0.0;
  };
  std::vector<Tried> tried;
  double soonest = HUGE_VAL;
  for (std::size_t i = 0; i < candidates.size() && i < 400; ++i) {
    if (candidates[i] > 2.0 * soonest) {
      break;  // parts that large only end later
    }
    Tried t{parts_within(runs, candidates[i]), 0.0};
    t.end = pool_end(t.parts, processes);
    soonest = std::min(soonest, t.end);
    tried.push_back(std::move(t));
  }
  const Tried* chosen = nullptr;
  for (const Tried& t : tried) {
    if (t.end <= soonest * 1.01 && (chosen == nullptr || t.parts.size() < chosen->parts.size())) {
      chosen = &t;
    }
  }
  if (chosen == nullptr) {
    return {};
  }
  // Equal parts of each run cannot fill the processes when runs differ much
  // in cost; parts that fill process after process can, at the least length
  // of a process's work that the processes hold.
  double low = least;
  double high = chosen->end;
  for (int halving = 0; halving < 50 && high - low > 1e-6 * high; ++halving) {
    const double middle = (low + high) / 2.0;
    (wrapped_within(runs, processes, middle).empty() ? low : high) = middle;
  }
  std::vector<EnginePart> wrapped = wrapped_within(runs, processes, high);
  if (!wrapped.empty() && pool_end(wrapped, processes) < chosen->end * 0.99) {
    return wrapped;
  }
  return chosen->parts;
}

}  // namespace varnolt::sim
