// SPDX-License-Identifier: MIT
// What a run tells the face that started it while it lasts: where its
// engines stand, its warnings, notes and engine failures, and, for a design
// run, each design's heading, each row as soon as it and every row before it
// are solved, and each design's summary as soon as its sweep is whole. The
// console is one sink (console/console_sink), a test's recorder another; a
// run writes nothing itself and holds no face's logic, and what it found is
// the record it returns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/progress_bar.h"
#include "model/feed_impedance.h"
#include "model/feed_line.h"
#include "model/sampled_count.h"
#include "model/sweep_model.h"
#include "model/vswr.h"
#include "model/wire_model.h"
#include "report/measured_report.h"
#include "report/model_check.h"
#include "report/pattern_summary.h"

namespace varnolt::sim {

// Where a run's engines stand: what is being solved (empty for a design's
// own sweep; "Worst corners: ", "Search round 3, 12 designs so far: ", as a
// progress line leads with it), each job's progress, the most processes at
// once and the seconds since that engine run began.
struct RunProgress {
  std::string stage;
  std::vector<JobProgress> jobs;
  unsigned slots = 1;
  double seconds = 0.0;
  // For a design run's own sweep (run/table_progress): the rows of its
  // tables, which its line counts instead of the jobs' frequencies
  // (rows_done of them), all of them once settled, the engines then solving
  // beyond the rows (a later round of the sampling, the twice-density
  // sweep); 0 for any other run.
  std::size_t rows = 0;
  bool rows_settled = false;
};

enum class MessageKind {
  note,     // what the run does and why ("solving the sweep again at twice ...")
  warning,  // a rule the model breaks, a clearance, a model not to be believed as it is
  failure,  // an engine process that failed, a run that stopped, what was not solved
  detail,   // a warning's figures as a modeller reads them (a rule's tags and segments)
};

// One line to the builder, without "varnolt-sim: " or "warning: " before it,
// and, under an engine failure, nec2c's own words, a line each.
struct RunMessage {
  MessageKind kind = MessageKind::note;
  std::string text;
  std::vector<std::string> details;
};

// A design of a design run, before its first row: the model as built (the
// wire, the lengths given, the mast) and as solved (the sweep model's
// description).
struct DesignHeading {
  std::size_t design = 0;  // 0, then 1 for --compare's
  std::size_t designs = 1;
  WireModel model;
  std::string description;
};

// One solved frequency of a design.
struct DesignRow {
  std::size_t design = 0;
  std::size_t index = 0;  // of the frequency, in the sweep
  SweepPoint point;       // at the antenna's feed, its VSWR on the design's line
  FeedImpedance z;        // as solved, with the coax's current where there is a mast
  // Estimated from the solved frequencies around it, not solved, and how
  // well: the estimate's likely error in VSWR, as a fraction of it.
  std::optional<double> estimated;
  // With the pattern solved: the frequency's pattern summed up as the engine
  // gave it, and as it is shown (its gains less its band's average gain,
  // where that was solved and is not untrusted: adjusted).
  std::optional<PatternSummary> raw_pattern;
  std::optional<PatternSummary> pattern;
  bool adjusted = false;
  // With a feed line: the radio's end of it, and the VSWR there on the
  // design's line.
  std::optional<RadioEnd> radio;
  double radio_vswr = 0.0;
};

// A design whose whole sweep was solved: its points, the model check's
// figures, and what the summary gives from them.
struct DesignSummary {
  std::size_t design = 0;
  std::vector<SweepPoint> points;  // every frequency of the sweep, at the feed
  // Of points as the outputs compare them (compared_points): at the radio's
  // end with --at-radio, as the plot draws them; denser_summary likewise.
  SweepSummary summary;
  // Where some of points were estimated, not solved: how many were solved,
  // and the estimates' largest likely error.
  std::optional<SampledCount> sampled;
  // The average gain test, where every band of it was solved.
  std::optional<AverageGainCheck> model_check;
  // With the twice-density sweep solved whole: its points and the
  // convergence check; ranges when the band edges are given from both models
  // (the average gain untrusted, or a difference beyond converged_percent).
  std::optional<std::vector<SweepPoint>> denser;
  std::optional<ConvergenceCheck> convergence;
  std::optional<SweepSummary> denser_summary;
  bool ranges = false;
  // For the first design with a measured S11: the points as the outputs
  // compare them (at the radio's end with --at-radio), and the comparison.
  std::vector<SweepPoint> compared;
  SweepSummary compared_summary;
  std::optional<MeasuredComparison> measured;
  std::vector<MeasuredComparison> later_measured;  // of plan.later_measured, in its order
  // With the pattern's columns: each frequency's pattern as shown, and the
  // average gain (dB) of its band that adjusts its gains (adjusted_pattern),
  // none where that was not solved.
  std::vector<PatternAt> patterns;
  std::vector<std::optional<double>> average_db;
  bool gains_adjusted = false;  // the average gain test was solved
};

class RunSink {
 public:
  RunSink() = default;
  RunSink(const RunSink&) = delete;
  RunSink& operator=(const RunSink&) = delete;
  virtual ~RunSink() = default;

  // About every quarter of a second while engines run, and once at the end
  // of each engine run with ended set, after which no frame is shown until
  // the next.
  virtual void progress(const RunProgress& progress) = 0;
  virtual void progress_ended() = 0;
  virtual void message(const RunMessage& message) = 0;
  // A design run's stream, in this order for each design: its heading, its
  // rows in the sweep's order, its summary; the next design's once the one
  // before is whole. A design whose sweep is not whole when the run ends
  // has the rows solved after a gap too, and no summary.
  virtual void heading(const DesignHeading& heading) = 0;
  virtual void row(const DesignRow& row) = 0;
  virtual void summary(const DesignSummary& summary) = 0;
};

// A message of kind, as a run tells its sink.
inline void tell(RunSink& sink, MessageKind kind, std::string text,
                 std::vector<std::string> details = {}) {
  sink.message({kind, std::move(text), std::move(details)});
}

}  // namespace varnolt::sim
