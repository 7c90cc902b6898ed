// SPDX-License-Identifier: MIT
#include "engine/simulation.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <complex>
#include <cstdio>
#include <tuple>
#include <utility>

#include "engine/process_pool.h"
#include "engine/schedule.h"
#include "nec/deck.h"
#include "nec/nec_output.h"
#include "nec/output_checks.h"

namespace varnolt::sim {
namespace {

constexpr const char* deck_name = "deck.nec";
constexpr const char* output_name = "deck.out";
constexpr std::size_t console_tail_bytes = 4096;
constexpr std::size_t console_tail_lines = 10;

struct Job {
  std::size_t model = 0;
  const ModelBand* band = nullptr;
  SweepPart part;
  NecOutput output;
  int fd = -1;  // the output file, read on from where the last read stopped
  JobProgress progress;

  Job() = default;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  Job(Job&& other) noexcept
      : model(other.model),
        band(other.band),
        part(other.part),
        output(std::move(other.output)),
        fd(std::exchange(other.fd, -1)),
        progress(other.progress) {}
  Job& operator=(Job&&) = delete;
  ~Job() {
    if (fd >= 0) {
      close(fd);
    }
  }
};

// Reads what the job's engine has added to its output since the last time.
void read_on(Job& job, const JobPlace& place) {
  if (job.fd < 0) {
    job.fd = open((place.folder + "/" + output_name).c_str(), O_RDONLY);
    if (job.fd < 0) {
      return;  // not written yet
    }
  }
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = read(job.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    read_nec_output(job.output, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

void note_tables(Job& job, double seconds) {
  const std::size_t solved = std::min(job.output.tables.size(), job.part.count);
  if (solved > job.progress.solved) {
    job.progress.solved = solved;
    job.progress.last_solved = seconds;
  }
}

// The last lines of what the engine wrote to its console.
std::vector<std::string> console_tail(const std::string& path) {
  std::vector<std::string> lines;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return lines;
  }
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  const long from = std::max(0L, size - static_cast<long>(console_tail_bytes));
  std::fseek(file, from, SEEK_SET);
  std::string text(static_cast<std::size_t>(size - from), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  std::size_t start = 0;
  if (from > 0) {
    start = text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1;
  }
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end;
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
      line.pop_back();
    }
    if (!line.empty()) {
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  if (lines.size() > console_tail_lines) {
    lines.erase(lines.begin(), lines.end() - console_tail_lines);
  }
  return lines;
}

std::vector<std::size_t> every_frequency_of(const SweepPart& part) {
  std::vector<std::size_t> all(part.count);
  for (std::size_t k = 0; k < part.count; ++k) {
    all[k] = part.first + k;
  }
  return all;
}

std::string label_text(double mhz) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4E", mhz);
  return buffer;
}

// What is wrong with a job whose process exited with status 0: its fault
// and where, or an empty what when its output is to be believed.
std::pair<std::vector<std::size_t>, std::string> judge(const Job& job, const Sweep& sweep) {
  const NecOutput& out = job.output;
  const auto asked = [&](std::size_t k) { return sweep.frequencies[job.part.first + k]; };
  const auto at = [&](std::size_t k) { return std::vector<std::size_t>{job.part.first + k}; };
  const std::vector<std::size_t> whole = every_frequency_of(job.part);
  const std::size_t count = job.part.count;
  const std::vector<FeedSource> feeds = feed_sources(job.band->model);
  for (std::size_t k = 0; k < out.tables.size(); ++k) {
    if (k >= count) {
      return {whole, "its output has " + std::to_string(out.tables.size()) + " tables for " +
                         std::to_string(count) + (count == 1 ? " frequency" : " frequencies")};
    }
    if (!labels_frequency(out.tables[k].mhz, asked(k))) {
      return {at(k), "the table in its place is for " + label_text(out.tables[k].mhz) + " MHz"};
    }
    const std::vector<SourceRow>& rows = out.tables[k].sources;
    if (rows.size() != feeds.size()) {
      return {at(k), "its table has " + std::to_string(rows.size()) + " source rows, not " +
                         (feeds.size() == 1 ? std::string("the one on the feed wire")
                                            : "one on each of the " + std::to_string(feeds.size()) +
                                                  " sectors' feed wires")};
    }
    for (std::size_t j = 0; j < feeds.size(); ++j) {
      if (rows[j].tag != feeds[j].tag || rows[j].segment != feeds[j].segment) {
        return {at(k), "its table's source is on tag " + std::to_string(rows[j].tag) +
                           ", segment " + std::to_string(rows[j].segment) + ", not on the " +
                           (feeds.size() == 1 ? std::string("feed wire")
                                              : "feed wire of sector " + std::to_string(j + 1)) +
                           " (tag " + std::to_string(feeds[j].tag) + ", segment " +
                           std::to_string(feeds[j].segment) + ")"};
      }
    }
  }
  const std::optional<PatternCut>& cut = job.band->model.pattern;
  for (std::size_t k = 0; k < std::min(out.tables.size(), count); ++k) {
    const std::vector<PatternPoint>& pattern = out.tables[k].pattern;
    // The last table's pattern may be the one nec2c was writing when the
    // output stopped: that is the fault's, or the closing line's, to tell.
    const bool last = k + 1 == out.tables.size();
    if (cut && pattern.empty() && !(last && (out.fault || !out.complete))) {
      return {at(k), "its output has no radiation pattern for it"};
    }
    if (cut && !pattern.empty()) {
      if (const std::string fault = cut_fault(pattern, *cut); !fault.empty()) {
        return {at(k), fault};
      }
    }
    if (!cut && !pattern.empty()) {
      return {at(k), "its output has a radiation pattern that was not asked for"};
    }
  }
  if (out.fault) {
    const std::size_t k = out.tables.size();
    return {k < count ? at(k) : whole, out.fault->what};
  }
  if (out.tables.size() < count) {
    return {at(out.tables.size()),
            out.complete ? "its output has no table for it" : "its output stops before its table"};
  }
  if (!out.complete) {
    return {whole, "its output stops before nec2c's closing run-time line"};
  }
  return {{}, {}};
}

// The sources of a table in parallel: the sum of their admittances. One
// source is taken as nec2c printed it.
FeedImpedance in_parallel(const std::vector<SourceRow>& rows) {
  if (rows.size() == 1) {
    return {rows.front().r, rows.front().x};
  }
  std::complex<double> admittance = 0.0;
  for (const SourceRow& row : rows) {
    admittance += 1.0 / std::complex<double>(row.r, row.x);
  }
  const std::complex<double> z = 1.0 / admittance;
  return {z.real(), z.imag()};
}

}  // namespace

SimulationResult simulate(const std::string& engine, const std::vector<SweepModel>& models,
                          const Sweep& sweep, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved_watch) {
  SimulationResult result;
  std::vector<CostedRun> runs;
  std::vector<std::pair<std::size_t, const ModelBand*>> run_bands;
  for (std::size_t m = 0; m < models.size(); ++m) {
    for (const ModelBand& band : models[m].bands) {
      runs.push_back(
          {{band.first, band.count}, frequency_seconds(band.model), setup_seconds(band.model)});
      run_bands.emplace_back(m, &band);
    }
  }
  std::vector<Job> jobs;
  std::vector<ProcessJob> processes;
  for (const EnginePart& part : share_by_cost(runs, limits.jobs)) {
    Job job;
    job.model = run_bands[part.run].first;
    job.band = run_bands[part.run].second;
    job.part = part.part;
    job.progress.frequencies = part.part.count;
    job.progress.cost = runs[part.run].frequency_cost;
    processes.push_back(
        {{engine, "-i", deck_name, "-o", output_name},
         {{deck_name, band_deck(*job.band, sweep, part.part.first, part.part.count)}}});
    jobs.push_back(std::move(job));
  }

  std::vector<std::vector<std::pair<std::size_t, FeedImpedance>>> solved(models.size());
  std::vector<std::vector<std::pair<std::size_t, std::vector<PatternPoint>>>> solved_patterns(
      models.size());
  std::vector<EngineFailure> failures;
  std::vector<std::optional<JobPlace>> places(jobs.size());
  std::vector<JobProgress> standing(jobs.size());
  const auto began = std::chrono::steady_clock::now();
  double now = 0.0;
  auto elapsed = [&began] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  auto report = [&] {
    if (progress) {
      for (std::size_t i = 0; i < jobs.size(); ++i) {
        standing[i] = jobs[i].progress;
      }
      progress(standing, std::max(limits.jobs, 1U), now);
    }
  };

  PoolWatch watch;
  watch.started = [&](std::size_t i, const JobPlace& place) {
    now = elapsed();
    places[i] = place;
    jobs[i].progress.started = now;
    jobs[i].progress.last_solved = now;
  };
  watch.tick = [&](double /*seconds*/) {
    now = elapsed();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (places[i] && !jobs[i].progress.ended) {
        read_on(jobs[i], *places[i]);
        note_tables(jobs[i], now);
      }
    }
    report();
  };
  watch.ended = [&](std::size_t i, const JobOutcome& outcome, const JobPlace& place) {
    now = elapsed();
    Job& job = jobs[i];
    read_on(job, place);
    end_nec_output(job.output);
    note_tables(job, now);
    job.progress.ended = true;
    EngineFailure failure;
    failure.model = job.model;
    if (outcome.end != JobEnd::exited || outcome.code != 0) {
      failure.at = every_frequency_of(job.part);
      failure.what = "it " + outcome.description;
    } else {
      std::tie(failure.at, failure.what) = judge(job, sweep);
    }
    if (failure.what.empty()) {
      for (std::size_t k = 0; k < job.part.count; ++k) {
        solved[job.model].emplace_back(job.part.first + k,
                                       in_parallel(job.output.tables[k].sources));
        if (job.band->model.pattern) {
          solved_patterns[job.model].emplace_back(job.part.first + k,
                                                  std::move(job.output.tables[k].pattern));
        }
      }
      return;
    }
    failure.diagnostics = console_tail(place.console);
    const NecOutput& out = job.output;
    failure.diagnostics.insert(failure.diagnostics.end(), out.error_lines.begin(),
                               out.error_lines.end());
    const bool process_failed = outcome.end != JobEnd::exited || outcome.code != 0;
    if (out.error_lines.empty() && process_failed && !out.last_line.empty()) {
      failure.diagnostics.push_back(out.last_line);
    }
    failures.push_back(std::move(failure));
  };
  const auto watch_solved = [&] {
    if (solved_watch) {
      SimulationResult so_far;
      for (std::size_t m = 0; m < models.size(); ++m) {
        so_far.impedances.push_back(join_by_frequency(sweep.frequencies.size(), solved[m]));
        so_far.patterns.push_back(join_by_frequency(sweep.frequencies.size(), solved_patterns[m]));
      }
      so_far.failures = failures;
      solved_watch(so_far);
    }
  };
  const auto judge_and_merge = std::move(watch.ended);
  watch.ended = [&](std::size_t i, const JobOutcome& outcome, const JobPlace& place) {
    judge_and_merge(i, outcome, place);
    watch_solved();
  };

  PoolLimits pool;
  pool.processes = limits.jobs;
  pool.timeout_seconds = limits.timeout_seconds;
  pool.grace_seconds = limits.grace_seconds;
  pool.folder_prefix = "varnolt-sim-";
  const PoolResult ran = run_jobs(processes, pool, watch);
  for (Job& job : jobs) {
    job.progress.ended = true;  // stopped or not, none runs now
  }
  now = elapsed();
  report();

  for (std::size_t m = 0; m < models.size(); ++m) {
    result.impedances.push_back(join_by_frequency(sweep.frequencies.size(), solved[m]));
    result.patterns.push_back(join_by_frequency(sweep.frequencies.size(), solved_patterns[m]));
  }
  std::sort(failures.begin(), failures.end(), [](const EngineFailure& a, const EngineFailure& b) {
    return std::tie(a.model, a.at) < std::tie(b.model, b.at);
  });
  result.failures = std::move(failures);
  switch (ran.end) {
    case PoolEnd::finished:
      result.end = result.failures.empty() ? SimulationEnd::solved : SimulationEnd::engine_failed;
      break;
    case PoolEnd::interrupted:
      result.end = SimulationEnd::stopped;
      result.signal = ran.signal;
      break;
    case PoolEnd::timed_out:
      result.end = SimulationEnd::timed_out;
      break;
    case PoolEnd::no_folder:
      result.end = SimulationEnd::no_folder;
      result.error = ran.error;
      break;
  }
  return result;
}

}  // namespace varnolt::sim
