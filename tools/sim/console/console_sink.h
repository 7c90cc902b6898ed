// SPDX-License-Identifier: MIT
// The console as a run's sink: the progress line on standard error while
// it is a terminal, every message on standard error ("varnolt-sim: ",
// "warning: " before a warning, nec2c's words indented under a failure), and
// a design run's stream as the table and summaries on standard output.
//
// The table: before it, the wire chosen for the design (when the builder
// gave none) and the lengths given, then the first design's model (its
// heading); each row as it comes, the table's heading before a design's
// first; another design's heading before its first row; each summary after
// its design's rows. With --csv, one CSV on standard output (a first column
// of radials with --compare), and on standard error the wire, each design's
// heading and its summary once it is whole. With --pattern, the pattern's
// columns and summary too. Each summary ends, before the pattern's, with the
// model check's line (average_gain_text), and with a twice-density sweep
// the convergence check's (convergence_text); where the band edges are
// given from both models, summary_range_text's lines.
#pragma once

#include <string>
#include <vector>

#include "console/console_out.h"
#include "run/design_plan.h"
#include "run/run_sink.h"

namespace varnolt::sim {

class ConsoleSink final : public RunSink {
 public:
  // what: what standard output carries, for the message when it cannot be
  // written ("the table", "the report").
  explicit ConsoleSink(std::string what = "the table");

  // A design run's table from here on: of plan (which outlives the sink),
  // as CSV with csv.
  void show_tables(const DesignPlan& plan, bool csv);

  // text written as the run's report is: to standard output, or with
  // to_stderr to standard error (checked, as --csv puts the report there),
  // the progress line erased while it is written.
  void write_report(const std::string& text, bool to_stderr);

  // Whether the messages of kind detail are shown (--verbose), as warnings;
  // by default they are not.
  void show_details(bool shown) { details_shown_ = shown; }

  // 0, or run_failed after saying why standard output (or, for the report's
  // lines, standard error) could not be written; each failure is said once,
  // the first time it is found.
  int status();

  void progress(const RunProgress& progress) override;
  void progress_ended() override;
  void message(const RunMessage& message) override;
  void heading(const DesignHeading& heading) override;
  void row(const DesignRow& row) override;
  void summary(const DesignSummary& summary) override;

 private:
  void write(const std::string& text, bool to_stderr);

  ProgressLine line_;
  bool details_shown_ = false;
  StandardOutput out_{"the table"};
  StandardOutput err_{"the summary", 2};
  const DesignPlan* plan_ = nullptr;
  bool csv_ = false;
  // For each design, whether its run may estimate rows: its CSV then says
  // of each row whether it was solved.
  std::vector<bool> may_estimate_;
  std::string wire_;            // the wire's line and the design's, until they are written
  std::string heading_;         // the current design's, until it is written
  bool table_started_ = false;  // the current design's table heading written
  bool csv_started_ = false;    // the CSV's heading written
  bool failure_said_ = false;
};

}  // namespace varnolt::sim
