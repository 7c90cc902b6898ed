// SPDX-License-Identifier: MIT
// How a run's frequencies are shared out among engine processes, and how
// what the processes solved is put back together by frequency.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace varnolt::sim {

// A run of consecutive frequencies of the sweep that one engine process
// solves.
struct SweepPart {
  std::size_t first = 0;  // index of its first frequency in the sweep
  std::size_t count = 0;
};

// count frequencies in min(processes, count) parts whose sizes differ by at most
// one, the larger first; processes >= 1. None for count 0.
std::vector<SweepPart> split_sweep(std::size_t count, unsigned processes);

// Frequencies that one deck solves, consecutive in the sweep, with what they
// cost, in seconds or any unit: each frequency, and the start of each
// engine process on the deck.
struct CostedRun {
  SweepPart frequencies;
  double frequency_cost = 1.0;  // > 0
  double start_cost = 0.0;      // >= 0
};

// One engine process: part of the frequencies of runs[run].
struct EnginePart {
  std::size_t run = 0;
  SweepPart part;
  double cost = 0.0;  // its start and its frequencies
};

// The runs cut into parts for a pool that runs at most processes (>= 1) at
// once and starts the parts in the order given, each when a process ends, so that the last
// ends soonest by the costs given. Either each run in equal parts
// (split_sweep), the costliest part first, as many as make the whole end
// soonest and of those the fewest within 1 % of it; or, where that ends 1 %
// later or more, one process after another filled with the runs in turn, the
// costliest first, what does not fit going on in the next (a run in parts
// of any size), in the order the parts are to start. Every frequency of
// every run is in exactly one part; a part holds one frequency at least.
std::vector<EnginePart> share_by_cost(const std::vector<CostedRun>& runs, unsigned processes);

// When the last of parts ends in such a pool of at most processes at once.
double pool_end(const std::vector<EnginePart>& parts, unsigned processes);

// What the parts solved, each record with the index of its frequency in the
// sweep, joined in the sweep's order: result[k] is the record for frequency k,
// empty where none was solved. The parts may have ended in any order, and
// come in any order; each index is at most once in solved and below count.
template <class Record>
std::vector<std::optional<Record>> join_by_frequency(
    std::size_t count, const std::vector<std::pair<std::size_t, Record>>& solved) {
  std::vector<std::optional<Record>> joined(count);
  for (const auto& [index, record] : solved) {
    joined.at(index) = record;
  }
  return joined;
}

}  // namespace varnolt::sim
