// SPDX-License-Identifier: MIT
#include "console/console_sink.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>

#include "console/exit_status.h"
#include "engine/progress_bar.h"
#include "report/measured_report.h"
#include "report/model_check.h"
#include "report/pattern_summary.h"
#include "report/run_text.h"
#include "report/sweep_text.h"
#include "report/vswr_table.h"
#include "run/design_sampling.h"

namespace varnolt::sim {
namespace {

// The bar of width characters, the frequencies solved (a design run's, its
// tables' rows) and the time left.
std::string progress_text(const RunProgress& p, int width) {
  std::size_t solved = 0;
  std::size_t total = 0;
  for (const JobProgress& j : p.jobs) {
    solved += j.solved;
    total += j.frequencies;
  }
  if (p.rows > 0) {
    solved = p.rows_settled ? p.rows : rows_done(p.jobs, p.rows);
    total = p.rows;
  }
  return progress_bar_text(solved, total, seconds_left(p.jobs, p.slots, p.seconds), width);
}

// The feed line's columns at the right of a row: the VSWR at the radio's
// end and the line's loss there.
MoreColumns feed_line_columns(const DesignRow& row, bool csv) {
  const double v = row.radio_vswr;
  const double loss = row.radio->loss_db;
  char buffer[64];
  if (csv) {
    std::snprintf(buffer, sizeof buffer, std::isinf(v) ? ",inf,%.4f" : ",%.4f,%.4f",
                  std::isinf(v) ? loss : v, loss);
    return {",vswr_at_radio,line_loss_db", {buffer}};
  }
  if (std::isinf(v)) {
    std::snprintf(buffer, sizeof buffer, "%12s %9.2f", "inf", loss);
  } else {
    std::snprintf(buffer, sizeof buffer, "%12.2f %9.2f", v, loss);
  }
  return {"  VSWR radio   loss dB", {buffer}};
}

// The coax's column: its common-mode current over the feed's, which every
// solved frequency of a model with a mast has (the engine's output is
// refused without it).
MoreColumns coax_column(const FeedImpedance& z, bool csv) {
  assert(z.coax_current);
  char buffer[64];
  if (csv) {
    std::snprintf(buffer, sizeof buffer, ",%.4f", *z.coax_current);
    return {",coax_current_ratio", {buffer}};
  }
  std::snprintf(buffer, sizeof buffer, "%12.3f", *z.coax_current);
  return {"  Icoax/Ifeed", {buffer}};
}

// more with another's columns after its own.
void append_columns(MoreColumns& more, const MoreColumns& after) {
  more.heading += after.heading;
  more.rows = {(more.rows.empty() ? "" : more.rows.front()) + after.rows.front()};
}

// The summary's text of a design whose whole sweep was solved.
std::string summary_text_of(const DesignPlan& plan, const DesignSummary& s) {
  const int decimals = plan.sweep.label_decimals;
  std::string checks = s.model_check
                           ? average_gain_text(*s.model_check)
                           : std::string("Model check: its average gain test was not solved\n");
  if (s.convergence) {
    checks += convergence_text(*s.convergence, decimals);
  }
  const FeedSide& feed = plan.design.feed;
  const VswrEnd end = feed.at_radio ? VswrEnd::radio : VswrEnd::antenna;
  std::string text = s.ranges && s.denser_summary
                         ? summary_range_text(s.summary, *s.denser_summary, decimals, end)
                         : summary_text(s.summary, decimals, end);
  text += feed.at_radio
              ? bands_at_radio_text(s.points, *feed.line, feed.z0, plan.design.bands, decimals)
              : bands_summary_text(s.points, plan.design.bands, decimals);
  if (s.measured) {
    text += comparison_text(*s.measured, s.compared_summary, plan.measured_name, decimals);
    text += measured_bands_text(*s.measured, s.compared, plan.design.bands, decimals);
    for (std::size_t i = 0; i < s.later_measured.size(); ++i) {
      text += comparison_text(s.later_measured[i], s.compared_summary, plan.later_measured[i].name,
                              decimals) +
              measured_bands_text(s.later_measured[i], s.compared, plan.design.bands, decimals);
    }
  }
  text += checks;
  if (s.sampled) {
    text += sampled_text(*s.sampled);
  }
  if (plan.analyses.pattern_columns) {
    text += gains_basis_text(s.gains_adjusted, s.average_db) +
            pattern_summary_text(s.patterns, plan.design.antenna.inputs.fmin,
                                 plan.analyses.low_angle, decimals);
  }
  return text;
}

}  // namespace

ConsoleSink::ConsoleSink(std::string what)
    : line_(progress_line_on_stderr()), out_{std::move(what)} {}

void ConsoleSink::show_tables(const DesignPlan& plan, bool csv) {
  plan_ = &plan;
  csv_ = csv;
  may_estimate_.clear();
  for (const SweepModel& m : plan.sweep_models) {
    may_estimate_.push_back(may_estimate(plan.design, plan.analyses, m, plan.sweep));
  }
}

void ConsoleSink::write(const std::string& text, bool to_stderr) {
  const std::string frame = line_.frame;
  erase(line_);
  write_out(to_stderr ? err_ : out_, text);
  if (!frame.empty()) {
    draw(line_, frame);
  }
}

void ConsoleSink::write_report(const std::string& text, bool to_stderr) { write(text, to_stderr); }

int ConsoleSink::status() {
  if (out_.error == 0 && err_.error == 0) {
    return 0;
  }
  if (!std::exchange(failure_said_, true)) {
    output_status(out_.error != 0 ? out_ : err_);
  }
  return run_failed;
}

void ConsoleSink::progress(const RunProgress& progress) {
  if (line_.on_terminal) {
    draw(line_, progress.stage + progress_text(progress, progress.stage.empty() ? 30 : 20));
  }
}

void ConsoleSink::progress_ended() { erase(line_); }

void ConsoleSink::message(const RunMessage& message) {
  if (message.kind == MessageKind::detail && !details_shown_) {
    return;
  }
  const std::string frame = line_.frame;
  erase(line_);
  std::string text = "varnolt-sim: ";
  if (message.kind == MessageKind::warning || message.kind == MessageKind::detail) {
    text += "warning: ";
  }
  text += message.text + "\n";
  for (const std::string& line : message.details) {
    text += "  " + line + "\n";
  }
  std::cerr << text;
  if (!frame.empty()) {
    draw(line_, frame);
  }
}

void ConsoleSink::heading(const DesignHeading& h) {
  assert(plan_ != nullptr);
  const LengthSystem units = plan_->design.units;
  heading_ = design_heading_text(plan_->design, h.model, h.description, h.design, h.designs);
  table_started_ = false;
  if (h.design == 0) {
    wire_ = wire_line(h.model, units);
    wire_ = (wire_.empty() ? given_wire_line(plan_->design.antenna, units) : wire_) +
            design_line(h.model, units);
    if (!csv_) {
      write(std::exchange(wire_, "") + std::exchange(heading_, ""), false);
    }
  }
}

void ConsoleSink::row(const DesignRow& r) {
  assert(plan_ != nullptr);
  const DesignPlan& plan = *plan_;
  const Analyses& a = plan.analyses;
  MoreColumns more;
  if (a.pattern_columns) {
    // The gains adjusted for the average gain, the raw ones beside them.
    more = csv_ ? MoreColumns{pattern_csv_heading() + raw_gains_csv_heading(),
                              {pattern_csv_row(*r.pattern, a.low_angle) +
                               raw_gains_csv_row(*r.raw_pattern)}}
                : MoreColumns{pattern_heading(a.low_angle) + low_lobe_heading(*r.pattern) +
                                  raw_gains_heading(a.low_angle),
                              {pattern_row(*r.pattern) + low_lobe_row(*r.pattern) +
                               raw_gains_row(*r.raw_pattern)}};
  }
  if (r.radio) {
    append_columns(more, feed_line_columns(r, csv_));
  }
  if (plan.design.site.mast) {
    append_columns(more, coax_column(r.z, csv_));
  }
  if (csv_ && may_estimate_[r.design]) {
    append_columns(more, {",solved", {r.estimated ? ",no" : ",yes"}});
  }
  if (csv_ && a.pattern_columns) {
    // Last, after the columns a reader of older tables knows.
    append_columns(more, {low_lobe_csv_heading(*r.pattern), {low_lobe_csv_row(*r.pattern)}});
  }
  const std::vector<SweepPoint> point{r.point};
  if (csv_) {
    const WireModel& m = plan.models[r.design];
    const std::optional<std::string> radials =
        plan.models.size() > 1 ? std::optional(std::to_string(m.inputs.disc_radials) + "/" +
                                               std::to_string(m.inputs.cone_radials))
                               : std::nullopt;
    write(csv_text(point, !std::exchange(csv_started_, true), radials, more), false);
    return;
  }
  std::string table = table_text(point, plan.sweep.label_decimals, more);
  if (r.estimated) {
    table.insert(table.size() - 1, estimated_mark);
  }
  if (!std::exchange(table_started_, true)) {
    // The first design's heading came before the run; another's comes here.
    write((heading_.empty() ? "" : "\n" + std::exchange(heading_, "")) + table, false);
    return;
  }
  write(table.substr(table.find('\n') + 1), false);
}

void ConsoleSink::summary(const DesignSummary& s) {
  assert(plan_ != nullptr);
  const std::string text = summary_text_of(*plan_, s);
  if (csv_) {
    write(std::exchange(wire_, "") + std::exchange(heading_, "") + text, true);
  } else {
    write("\n" + text, false);
  }
}

}  // namespace varnolt::sim
