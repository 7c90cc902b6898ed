// SPDX-License-Identifier: MIT
// The progress line of a run on a terminal: a bar, the frequencies solved,
// and the time left, estimated from how long the frequencies solved so far
// took, weighted by what each costs to solve, over all jobs of the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace varnolt::sim {

// Where one engine job stands, in seconds since the run began.
struct JobProgress {
  std::size_t frequencies = 0;    // asked of it
  std::size_t solved = 0;         // its tables read so far, at most frequencies
  double cost = 1.0;              // of each of its frequencies, against the other jobs' (> 0)
  std::optional<double> started;  // empty while it waits for its turn
  double last_solved = 0.0;       // when its latest table came, or when it started
  bool ended = false;             // whether it succeeded or not
};

// The seconds until every job has ended, with at most processes at
// once (>= 1). The seconds per unit of cost are those the jobs have taken
// so far: the time from each one's start to its latest table, summed, over
// the cost of those tables. From there, each running job has the rest of
// its frequencies to go, less what it has spent on the one it is solving;
// each waiting job, in order, takes the first process that frees. Empty until a
// frequency has been solved; never below 0.
std::optional<double> seconds_left(const std::vector<JobProgress>& jobs, unsigned processes,
                                   double now);

// How many of rows (a design run's tables') to show as done while jobs
// solve them and more besides (the twice-density check's, the tolerance
// builds'): the jobs' share done, weighted by cost, of rows, rounded down,
// so that the count never passes rows and reaches it only once every job
// has solved all it was asked. rows for jobs with nothing to solve.
std::size_t rows_done(const std::vector<JobProgress>& jobs, std::size_t rows);

// One line without line break: a bar of width characters, "solved/total
// frequencies" and the time left, whole seconds, "1 min 5 s left", or
// "estimating time left" while it is unknown.
std::string progress_bar_text(std::size_t solved, std::size_t total,
                              std::optional<double> seconds_left, int width);

// What redraws a line on a terminal: a carriage return, the line, and
// ESC [ K, which erases whatever a longer line before left beyond it.
std::string redrawn(const std::string& line);

}  // namespace varnolt::sim
