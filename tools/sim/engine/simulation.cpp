// SPDX-License-Identifier: MIT
#include "engine/simulation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <tuple>
#include <utility>

#include "engine/process_pool.h"
#include "engine/schedule.h"
#include "engine/stop_signals.h"
#include "model/mast.h"
#include "nec/deck.h"
#include "nec/nec_output.h"
#include "nec/output_faults.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr const char* deck_name = "deck.nec";
constexpr const char* output_name = "deck.out";
constexpr std::size_t console_tail_bytes = 4096;
constexpr std::size_t console_tail_lines = 10;

// Read at most this much of a running engine's output at each tick, and
// this much at a time at its end, between looks at the clock and the stop
// signals.
constexpr std::size_t most_read_per_tick = std::size_t{16} << 20;
constexpr std::size_t read_piece = 65536;

struct Job {
  std::size_t model = 0;
  const ModelBand* band = nullptr;
  SweepPart part;
  std::string deck;
  NecOutput output;
  int fd = -1;               // the output file, read on from where the last read stopped
  bool not_regular = false;  // what stands at the output's name is no regular file
  JobProgress progress;

  Job() = default;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  Job(Job&& other) noexcept
      : model(other.model),
        band(other.band),
        part(other.part),
        deck(std::move(other.deck)),
        output(std::move(other.output)),
        fd(std::exchange(other.fd, -1)),
        not_regular(other.not_regular),
        progress(other.progress) {}
  Job& operator=(Job&&) = delete;
  ~Job() { close_output(); }
  void close_output() {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }
};

// Opens the job's output once it is there, without waiting on it: a FIFO
// opened for reading waits for a writer, unless opened non-blocking.
bool open_output(Job& job, const JobPlace& place) {
  if (job.fd >= 0) {
    return true;
  }
  if (job.not_regular) {
    return false;
  }
  job.fd = open((place.folder + "/" + output_name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (job.fd < 0) {
    return false;  // not written yet
  }
  struct stat info {};
  if (fstat(job.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    job.not_regular = true;
    job.close_output();
    return false;
  }
  return true;
}

// Reads at most most bytes of what the job's engine has added to its output
// since the last time, or, with go_on, up to its end while go_on() holds;
// whether it got to the end.
bool read_on(Job& job, const JobPlace& place, std::size_t most,
             const std::function<bool()>& go_on = {}) {
  if (!open_output(job, place)) {
    return true;
  }
  std::array<char, read_piece> buffer{};
  for (std::size_t got = 0; go_on ? go_on() : got < most;) {
    const ssize_t n = read(job.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return true;
    }
    got += static_cast<std::size_t>(n);
    read_nec_output(job.output, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  return false;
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
  std::FILE* file = std::fopen(path.c_str(), "rbe");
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

using Judged = std::pair<std::vector<std::size_t>, std::string>;

// What is wrong with a table's source rows: empty when they are the deck's
// sources, in order, pieces of them on each feed wire.
std::string sources_fault(const std::vector<SourceRow>& rows, const std::vector<FeedSource>& feeds,
                          int pieces) {
  const std::size_t sectors = feeds.size() / static_cast<std::size_t>(pieces);
  if (rows.size() != feeds.size()) {
    const std::string each = pieces == 1 ? std::string("one") : std::to_string(pieces);
    return "its table has " + std::to_string(rows.size()) + " source rows, not " +
           (sectors == 1
                ? (pieces == 1 ? std::string("the one") : each) + " on the feed wire"
                : each + " on each of the " + std::to_string(sectors) + " sectors' feed wires");
  }
  for (std::size_t j = 0; j < feeds.size(); ++j) {
    if (rows[j].tag != feeds[j].tag || rows[j].segment != feeds[j].segment) {
      return "its table's source is on tag " + std::to_string(rows[j].tag) + ", segment " +
             std::to_string(rows[j].segment) + ", not on the " +
             (sectors == 1 ? std::string("feed wire")
                           : "feed wire of sector " +
                                 std::to_string(j / static_cast<std::size_t>(pieces) + 1)) +
             " (tag " + std::to_string(feeds[j].tag) + ", segment " +
             std::to_string(feeds[j].segment) + ")";
    }
  }
  return {};
}

// What is wrong with a table's average power gain against its grid: it is
// there, over the grid's solid angle, exactly when the grid is averaged (the
// last table of an output that stopped may have lost it).
std::string average_fault(const FrequencyTable& table, const std::optional<PatternGrid>& grid,
                          bool may_have_stopped) {
  const bool asked = grid && grid->averaged;
  if (!asked) {
    return table.average ? "its output has an average power gain that was not asked for" : "";
  }
  if (!table.average) {
    return may_have_stopped || table.pattern.empty()
               ? ""
               : "its output has no average power gain after its radiation pattern";
  }
  const double angle = averaged_solid_angle(*grid);
  if (std::abs(table.average->solid_angle - angle) > 0.5e-4 * (1.0 + 1e-9)) {
    return "its average power gain is over " + figure_text(table.average->solid_angle, 6) +
           " pi steradians, not the " + figure_text(angle, 6) + " of its pattern";
  }
  return {};
}

// Whether the band's deck asks for its average gain test at frequency k of
// the sweep.
bool tests_average_at(const ModelBand& band, std::size_t k) {
  return band.average &&
         std::find(band.average->at.begin(), band.average->at.end(), k) != band.average->at.end();
}

// The pattern the band's deck asks for at frequency k of the sweep: the
// model's own, or the average gain test's; none for neither.
std::optional<PatternGrid> grid_at(const ModelBand& band, std::size_t k) {
  if (band.model.pattern) {
    return band.model.pattern;
  }
  if (tests_average_at(band, k)) {
    return band.average->grid;
  }
  return std::nullopt;
}

// What is wrong with the tables read, each against its frequency and the
// deck's sources and grid; an empty what when none is.
Judged tables_fault(const Job& job, const Sweep& sweep) {
  const NecOutput& out = job.output;
  const auto at = [&](std::size_t k) { return std::vector<std::size_t>{job.part.first + k}; };
  const std::size_t count = job.part.count;
  const std::vector<FeedSource> feeds = feed_sources(job.band->model);
  if (out.tables.size() > count) {
    return {every_frequency_of(job.part), "its output has " + std::to_string(out.tables.size()) +
                                              " tables for " + std::to_string(count) +
                                              (count == 1 ? " frequency" : " frequencies")};
  }
  for (std::size_t k = 0; k < out.tables.size(); ++k) {
    const FrequencyTable& table = out.tables[k];
    const std::optional<PatternGrid> grid = grid_at(*job.band, job.part.first + k);
    if (!labels_frequency(table.mhz, sweep.frequencies[job.part.first + k])) {
      return {at(k), "the table in its place is for " + label_text(table.mhz) + " MHz"};
    }
    if (std::string fault = sources_fault(table.sources, feeds, job.band->model.feed.pieces);
        !fault.empty()) {
      return {at(k), fault};
    }
    if (std::string fault =
            source_rows_fault(table.sources, job.band->model.sectors, job.band->model.feed.pieces);
        !fault.empty()) {
      return {at(k), fault};
    }
    // The last table's pattern may be the one nec2c was writing when the
    // output stopped: that is the fault's, or the closing line's, to tell.
    const bool last = k + 1 == out.tables.size();
    if (grid && table.pattern.empty() && !(last && (out.fault || !out.complete))) {
      return {at(k), "its output has no radiation pattern for it"};
    }
    // The coax's current comes after the table, as its pattern does.
    const WireModel& model = job.band->model;
    if (model.mast && !(last && (out.fault || !out.complete)) &&
        std::none_of(table.currents.begin(), table.currents.end(),
                     [coax_tag = coax_current_segment(model).tag](const SegmentCurrent& c) {
                       return c.tag == coax_tag;
                     })) {
      return {at(k), "its output has no current for the coax's segment below the cone"};
    }
    if (grid && !table.pattern.empty()) {
      if (std::string fault = pattern_fault(table.pattern, *grid); !fault.empty()) {
        return {at(k), fault};
      }
    }
    if (!grid && !table.pattern.empty()) {
      return {at(k), "its output has a radiation pattern that was not asked for"};
    }
    if (std::string fault = average_fault(table, grid, last && (out.fault || !out.complete));
        !fault.empty()) {
      return {at(k), fault};
    }
  }
  return {{}, {}};
}

// What is wrong with a job whose process exited with status 0: its fault
// and where, or an empty what when its output is to be believed. A fault of
// the whole output (not the deck's structure, ground or loading, not a
// regular file, no closing line) is every frequency's.
Judged judge(const Job& job, const Sweep& sweep) {
  const NecOutput& out = job.output;
  const std::vector<std::size_t> whole = every_frequency_of(job.part);
  if (job.not_regular) {
    return {whole, std::string("its output ") + output_name + " is not a regular file"};
  }
  if (Judged judged = tables_fault(job, sweep); !judged.second.empty()) {
    return judged;
  }
  const std::size_t count = job.part.count;
  if (out.fault) {
    const std::size_t k = out.tables.size();
    return {k < count ? std::vector<std::size_t>{job.part.first + k} : whole, out.fault->what};
  }
  // The deck's structure, ground and loading are every frequency's.
  for (const auto& fault_of : {geometry_fault, ground_fault, loading_fault}) {
    if (std::string fault = fault_of(out, job.deck); !fault.empty()) {
      return {whole, fault};
    }
  }
  if (out.tables.size() < count) {
    return {{job.part.first + out.tables.size()},
            out.complete ? "its output has no table for it" : "its output stops before its table"};
  }
  if (!out.complete) {
    return {whole, "its output stops before nec2c's closing run-time line"};
  }
  return {{}, {}};
}

// The feed impedance from a table's source rows: the pieces of each feed's
// source (pieces consecutive rows) in series, the sum of their impedances,
// and the feeds in parallel, the sum of their admittances. One source is
// taken as nec2c printed it.
FeedImpedance feed_impedance(const std::vector<SourceRow>& rows, int pieces) {
  if (rows.size() == 1) {
    return {rows.front().r, rows.front().x, std::nullopt};
  }
  const auto step = static_cast<std::size_t>(pieces);
  std::complex<double> admittance = 0.0;
  for (std::size_t feed = 0; feed + step <= rows.size(); feed += step) {
    std::complex<double> z = 0.0;
    for (std::size_t p = feed; p < feed + step; ++p) {
      z += std::complex<double>(rows[p].r, rows[p].x);
    }
    admittance += 1.0 / z;
  }
  const std::complex<double> z = 1.0 / admittance;
  return {z.real(), z.imag(), std::nullopt};
}

// A run of the engine processes as far as it has got.
struct Simulation {
  const std::vector<SweepModel>& models;
  const std::vector<Sweep>& sweeps;  // each model's
  const SimulationLimits& limits;
  std::vector<Job> jobs;
  std::vector<ProcessJob> processes;
  std::vector<std::optional<JobPlace>> places;
  SimulationResult result;
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  double now = 0.0;
  // Set when an output's reading was cut short because the run was to end:
  // the pool may have seen every process end, but the run did not finish.
  bool cut_short = false;
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  // Whether to go on reading an output: not once the run is to end.
  bool may_go_on() const {
    return stop_signal() == 0 && !(limits.timeout_seconds && elapsed() >= *limits.timeout_seconds);
  }
};

// Each band of each model cut into engine processes by cost, each with its
// deck.
void plan(Simulation& run, const std::string& engine) {
  std::vector<CostedRun> costed;
  std::vector<std::pair<std::size_t, const ModelBand*>> bands;
  for (std::size_t m = 0; m < run.models.size(); ++m) {
    for (const ModelBand& band : run.models[m].bands) {
      costed.push_back(
          {{band.first, band.count}, frequency_seconds(band.model), setup_seconds(band.model)});
      bands.emplace_back(m, &band);
    }
  }
  for (const EnginePart& part : share_by_cost(costed, run.limits.processes)) {
    Job job;
    job.model = bands[part.run].first;
    job.band = bands[part.run].second;
    job.part = part.part;
    job.progress.frequencies = part.part.count;
    job.progress.cost = costed[part.run].frequency_cost;
    job.deck = band_deck(*job.band, run.sweeps[job.model], part.part.first, part.part.count);
    run.processes.push_back(
        {{engine, "-i", deck_name, "-o", output_name}, {{deck_name, job.deck}}});
    run.jobs.push_back(std::move(job));
  }
  run.places.resize(run.jobs.size());
  for (const Sweep& sweep : run.sweeps) {
    const std::size_t count = sweep.frequencies.size();
    run.result.impedances.emplace_back(count);
    run.result.patterns.emplace_back(count);
    run.result.averages.emplace_back(count);
  }
}

void report(Simulation& run, const ProgressWatch& progress) {
  if (progress) {
    std::vector<JobProgress> standing(run.jobs.size());
    for (std::size_t i = 0; i < run.jobs.size(); ++i) {
      standing[i] = run.jobs[i].progress;
    }
    progress(standing, std::max(run.limits.processes, 1U), run.now);
  }
}

void add_failure(SimulationResult& result, EngineFailure failure) {
  const auto later = [](const EngineFailure& a, const EngineFailure& b) {
    return std::tie(a.model, a.at) < std::tie(b.model, b.at);
  };
  result.failures.insert(
      std::upper_bound(result.failures.begin(), result.failures.end(), failure, later),
      std::move(failure));
}

// A job's tables into the result, by frequency.
void merge(SimulationResult& result, Job& job) {
  for (std::size_t k = 0; k < job.part.count; ++k) {
    const std::size_t at = job.part.first + k;
    const FrequencyTable& table = job.output.tables[k];
    FeedImpedance z = feed_impedance(table.sources, job.band->model.feed.pieces);
    if (job.band->model.mast) {
      const int coax_tag = coax_current_segment(job.band->model).tag;
      for (const SegmentCurrent& c : table.currents) {
        if (c.tag == coax_tag) {
          // The source is 1 V: the feed's current is 1 / |Z|.
          z.coax_current = std::abs(std::complex<double>(c.re, c.im)) * std::hypot(z.r, z.x);
        }
      }
    }
    result.impedances[job.model][at] = z;
    if (job.band->model.pattern || tests_average_at(*job.band, at)) {
      result.averages[job.model][at] = job.output.tables[k].average;
    }
    if (job.band->model.pattern) {
      result.patterns[job.model][at] = std::move(job.output.tables[k].pattern);
    }
  }
}

// A job whose process has ended, judged, and merged or failed.
void end_job(Simulation& run, std::size_t i, const JobOutcome& outcome, const JobPlace& place) {
  run.now = run.elapsed();
  Job& job = run.jobs[i];
  const bool whole = read_on(job, place, 0, [&run] { return run.may_go_on(); });
  job.close_output();
  job.progress.ended = true;
  if (!whole) {
    run.cut_short = true;
    return;  // the run ends now; its frequencies are left unsolved
  }
  end_nec_output(job.output);
  note_tables(job, run.now);
  EngineFailure failure;
  failure.model = job.model;
  const bool process_failed = outcome.end != JobEnd::exited || outcome.code != 0;
  if (process_failed) {
    failure.at = every_frequency_of(job.part);
    failure.what = "it " + outcome.description;
  } else {
    std::tie(failure.at, failure.what) = judge(job, run.sweeps[job.model]);
  }
  if (failure.what.empty()) {
    merge(run.result, job);
    return;
  }
  failure.diagnostics = console_tail(place.console);
  const NecOutput& out = job.output;
  failure.diagnostics.insert(failure.diagnostics.end(), out.error_lines.begin(),
                             out.error_lines.end());
  if (out.error_lines.empty() && process_failed && !out.last_line.empty()) {
    failure.diagnostics.push_back(out.last_line);
  }
  add_failure(run.result, std::move(failure));
}

PoolWatch watch_of(Simulation& run, const ProgressWatch& progress, const SolvedWatch& solved) {
  PoolWatch watch;
  watch.started = [&run](std::size_t i, const JobPlace& place) {
    run.now = run.elapsed();
    run.places[i] = place;
    run.jobs[i].progress.started = run.now;
    run.jobs[i].progress.last_solved = run.now;
  };
  watch.tick = [&run, &progress](double /*seconds*/) {
    run.now = run.elapsed();
    for (std::size_t i = 0; i < run.jobs.size(); ++i) {
      if (run.places[i] && !run.jobs[i].progress.ended) {
        read_on(run.jobs[i], *run.places[i], most_read_per_tick);
        note_tables(run.jobs[i], run.now);
      }
    }
    report(run, progress);
  };
  watch.ended = [&run, &solved](std::size_t i, const JobOutcome& outcome, const JobPlace& place) {
    end_job(run, i, outcome, place);
    if (solved) {
      solved(run.result);
    }
  };
  return watch;
}

SimulationEnd end_of(const PoolResult& ran, const Simulation& run) {
  switch (ran.end) {
    case PoolEnd::finished:
      if (run.cut_short) {
        // The last engine had exited, but its output was still being read
        // when the timeout came or a signal asked the run to stop.
        return stop_signal() != 0 ? SimulationEnd::stopped : SimulationEnd::timed_out;
      }
      return run.result.failures.empty() ? SimulationEnd::solved : SimulationEnd::engine_failed;
    case PoolEnd::interrupted:
      return SimulationEnd::stopped;
    case PoolEnd::timed_out:
      return SimulationEnd::timed_out;
    case PoolEnd::no_folder:
      return SimulationEnd::no_folder;
  }
  return SimulationEnd::no_folder;
}

}  // namespace

SimulationResult simulate_through(const EngineRunner& runner, const std::string& engine,
                                  const std::vector<SweepModel>& models, const Sweep& sweep,
                                  const SimulationLimits& limits, const ProgressWatch& progress,
                                  const SolvedWatch& solved) {
  return simulate_through(runner, engine, models, std::vector<Sweep>(models.size(), sweep), limits,
                          progress, solved);
}

SimulationResult simulate_through(const EngineRunner& runner, const std::string& engine,
                                  const std::vector<SweepModel>& models,
                                  const std::vector<Sweep>& sweeps, const SimulationLimits& limits,
                                  const ProgressWatch& progress, const SolvedWatch& solved) {
  assert(sweeps.size() == models.size());
  Simulation run{models, sweeps, limits, {}, {}, {}, {}};
  plan(run, engine);
  PoolLimits pool;
  pool.processes = limits.processes;
  pool.timeout_seconds = limits.timeout_seconds;
  pool.grace_seconds = limits.grace_seconds;
  pool.folder_prefix = "varnolt-sim-";
  const PoolResult ran = runner(run.processes, pool, watch_of(run, progress, solved));
  for (Job& job : run.jobs) {
    job.progress.ended = true;  // stopped or not, none runs now
    job.close_output();
  }
  run.now = run.elapsed();
  report(run, progress);
  run.result.end = end_of(ran, run);
  run.result.signal = ran.end == PoolEnd::interrupted            ? ran.signal
                      : run.result.end == SimulationEnd::stopped ? stop_signal()
                                                                 : 0;
  run.result.error = ran.end == PoolEnd::no_folder ? ran.error : std::string();
  return std::move(run.result);
}

SimulationResult simulate(const std::string& engine, const std::vector<SweepModel>& models,
                          const Sweep& sweep, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved) {
  return simulate_through(run_jobs, engine, models, sweep, limits, progress, solved);
}

SimulationResult simulate(const Engine& engine, const std::vector<SweepModel>& models,
                          const Sweep& sweep, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved) {
  return simulate_through(engine.runner, engine.program, models, sweep, limits, progress, solved);
}

SimulationResult simulate(const Engine& engine, const std::vector<SweepModel>& models,
                          const std::vector<Sweep>& sweeps, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved) {
  return simulate_through(engine.runner, engine.program, models, sweeps, limits, progress, solved);
}

double averaged_solid_angle(const PatternGrid& grid) {
  const double degree = std::numbers::pi / 180.0;
  const double theta_last = grid.theta_first + (grid.count - 1) * grid.theta_step;
  const double phi_span = (grid.phi_count - 1) * grid.phi_step;
  return (std::cos(grid.theta_first * degree) - std::cos(theta_last * degree)) * phi_span * degree /
         std::numbers::pi;
}

double planned_seconds(const std::vector<SweepModel>& models, unsigned processes) {
  std::vector<CostedRun> costed;
  for (const SweepModel& m : models) {
    for (const ModelBand& band : m.bands) {
      costed.push_back(
          {{band.first, band.count}, frequency_seconds(band.model), setup_seconds(band.model)});
    }
  }
  return pool_end(share_by_cost(costed, processes), processes);
}

}  // namespace varnolt::sim
