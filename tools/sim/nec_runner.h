// Running nec2c: each deck by its own process, started from an argument
// vector (never through a shell), in a private temporary folder that is
// removed afterwards, with a bounded number of processes at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "nec_output.h"

namespace varnolt::sim {

// The first executable regular file named program in the ':'-separated
// folders of path (an empty folder is the current one); empty when none is.
std::string find_on_path(std::string_view program, std::string_view path);

struct Chunk {
  std::size_t first = 0;  // index of the chunk's first frequency in the sweep
  std::size_t count = 0;
};

// count frequencies in min(jobs, count) runs of consecutive frequencies whose
// sizes differ by at most one, the larger first; jobs >= 1. None for count 0.
std::vector<Chunk> split_sweep(std::size_t count, unsigned jobs);

enum class RunStatus { ok, engine_failed, interrupted };

struct RunResult {
  RunStatus status = RunStatus::ok;
  // One list per deck, in the order of the decks, each as long as expected.
  std::vector<std::vector<FeedImpedance>> impedances;
  // For engine_failed: what went wrong and nec2c's own message.
  std::string message;
};

struct DeckRun {
  std::string deck;
  std::size_t frequencies = 0;  // how many input-parameter tables it must produce
};

// Runs engine (a path, as find_on_path gives it) as "engine -i DECK -o OUT"
// for each deck, at most jobs at a time, standard input from /dev/null and
// its standard output and error kept for the failure message. progress is
// called about every quarter second, and once at the end, with the number of
// frequencies finished over all decks. A process that ends with a nonzero
// status or a signal, or output that lacks a frequency, stops the others and
// fails the run. SIGINT and SIGTERM stop the processes, remove the folder and
// give interrupted.
RunResult run_decks(const std::string& engine, const std::vector<DeckRun>& decks, unsigned jobs,
                    const std::function<void(std::size_t done)>& progress);

// One line of the progress bar for a terminal, without line break: a bar of
// width characters, "done/total frequencies" and the time left, estimated
// from the time taken so far ("estimating" before the first is done).
std::string progress_line(std::size_t done, std::size_t total, double elapsed_seconds, int width);

}  // namespace varnolt::sim
