// SPDX-License-Identifier: MIT
#include "run/design_tables.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

#include "model/feed_line.h"
#include "model/ground.h"
#include "model/vswr.h"
#include "report/design_text.h"
#include "report/measured_report.h"
#include "report/pattern_summary.h"
#include "report/vswr_table.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The wire, when the builder did not give its radius: the size chosen, or
// the gauge named; empty for a radius given.
std::string wire_line(const WireModel& m) {
  if (!m.wire_gauge.empty()) {
    return "Wire: " + m.wire_gauge + " (" + figure_text(2.0 * m.radius) + " in across, radius " +
           figure_text(m.radius) + " in), as --wire gives it\n";
  }
  if (m.wire_size.empty()) {
    return {};
  }
  return "Wire: " + m.wire_size + " tube or rod (radius " + figure_text(m.radius) + " in), " +
         m.wire_reason + "; --radius sets another\n";
}

// The design's lengths, when the builder gave any of them: "Design: Ls 30
// in (given), Cmax 31.909 in, ...".
std::string design_line(const WireModel& m) {
  return any_given(m.given) ? "Design: " + design_lengths_text(m.design, m.given) + "\n" : "";
}

// After the model's name: where it stands, when not in free space (", over
// average ground (...), its cone's tips 10 ft (120 in) above it"), and the
// line's break.
std::string where_line(const SimOptions& options) {
  if (options.ground.kind == GroundKind::free_space) {
    return "\n";
  }
  return "; over " + ground_text(options.ground) + ", its cone's tips " +
         length_text(options.height, options.height_unit) + " above it\n";
}

// What heads a design's table: its radials, when there are several, and
// its model.
std::string label_of(const DesignTables& t, std::size_t design) {
  const SimOptions& o = *t.options;
  std::string line;
  if (o.feed_line && design == 0) {
    const Cable& c = o.feed_line->cable;
    line = "Feed line: " + feed_line_text(o) + " (" + figure_text(c.z0, 6) + " ohms, VF " +
           figure_text(c.velocity_factor, 6) + ", matched loss " +
           figure_text(matched_loss_db_per_100m(c, o.fmin), 3) + " dB/100 m at Fmin)\n";
  }
  const WireModel& m = (*t.models)[design];
  if (m.mast) {
    line += "Mast: " + m.mast->text +
            "; Icoax/Ifeed is the coax's common-mode current below the cone over the feed's\n";
  }
  return (t.models->size() > 1 ? radials_label(m) + ":\n" : "") +
         "Model: " + (*t.sweep_models)[design].description + where_line(o) + line;
}

void write(DesignTables& t, const std::string& text, bool to_stderr) {
  write_beside(*t.progress, [&] {
    if (to_stderr) {
      std::cerr << text << std::flush;
    } else {
      write_out(t.out, text);
    }
  });
}

// The feed line's columns at the right of a row: the VSWR at the radio's
// end and the line's loss there.
MoreColumns feed_line_columns(const SimOptions& o, const SweepPoint& p) {
  const RadioEnd end = at_radio_end(*o.feed_line, p.mhz, p.r, p.x);
  const double v = vswr(end.r, end.x, o.z0);
  char buffer[64];
  if (o.csv) {
    std::snprintf(buffer, sizeof buffer, std::isinf(v) ? ",inf,%.4f" : ",%.4f,%.4f",
                  std::isinf(v) ? end.loss_db : v, end.loss_db);
    return {",vswr_at_radio,line_loss_db", {buffer}};
  }
  if (std::isinf(v)) {
    std::snprintf(buffer, sizeof buffer, "%12s %9.2f", "inf", end.loss_db);
  } else {
    std::snprintf(buffer, sizeof buffer, "%12.2f %9.2f", v, end.loss_db);
  }
  return {"  VSWR radio   loss dB", {buffer}};
}

// The coax's column: its common-mode current over the feed's, which every
// solved frequency of a model with a mast has (the engine's output is
// refused without it).
MoreColumns coax_column(const SimOptions& o, const FeedImpedance& z) {
  assert(z.coax_current);
  char buffer[64];
  if (o.csv) {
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

// Whether the current design's row at frequency k is there to be written:
// its impedance, and its pattern when the table shows it.
bool row_solved(const DesignTables& t, const SimulationResult& r, std::size_t k) {
  const auto there = [&](const auto& of_models) {
    return t.design < of_models.size() && k < of_models[t.design].size() &&
           of_models[t.design][k].has_value();
  };
  return there(r.impedances) && (!t.options->pattern || there(r.patterns));
}

// The row of the current design at frequency k, which was solved, with
// the table's heading (and the design's label) before the first.
std::string row_text(DesignTables& t, const SimulationResult& r, std::size_t k) {
  const SimOptions& o = *t.options;
  const FeedImpedance& z = *r.impedances[t.design][k];
  const std::vector<SweepPoint> point{solved_point(t.sweep->frequencies[k], z, o.z0)};
  MoreColumns more;
  if (o.pattern) {
    const CutSummary cut = summarize_cut(*r.patterns[t.design][k], o.low_angle);
    more = o.csv ? MoreColumns{pattern_csv_heading(), {pattern_csv_row(cut, o.low_angle)}}
                 : MoreColumns{pattern_heading(o.low_angle), {pattern_row(cut)}};
  }
  if (o.feed_line) {
    append_columns(more, feed_line_columns(o, point.front()));
  }
  if (o.mast) {
    append_columns(more, coax_column(o, z));
  }
  if (o.csv) {
    const WireModel& m = (*t.models)[t.design];
    const std::optional<std::string> radials =
        t.models->size() > 1 ? std::optional(std::to_string(m.inputs.disc_radials) + "/" +
                                             std::to_string(m.inputs.cone_radials))
                             : std::nullopt;
    return csv_text(point, !std::exchange(t.csv_started, true), radials, more);
  }
  const std::string table = table_text(point, t.sweep->label_decimals, more);
  if (!std::exchange(t.table_started, true)) {
    // The first design's label came before the run; another's comes here.
    std::string heading;
    if (t.design != 0) {
      heading.append("\n").append(label_of(t, t.design));
    }
    return heading + table;
  }
  return table.substr(table.find('\n') + 1);
}

// The summary of the current design, whose whole sweep was solved.
void write_summary(DesignTables& t, const SimulationResult& r) {
  const SimOptions& o = *t.options;
  const int decimals = t.sweep->label_decimals;
  const std::vector<SweepPoint> points = solved_points(r.impedances[t.design], *t.sweep, o.z0);
  std::string summary =
      summary_text(summarize(points), decimals) + bands_summary_text(points, o.bands, decimals);
  if (t.measured != nullptr && t.design == 0) {
    const std::vector<SweepPoint> compared = compared_points(o, points);
    summary += comparison_text(compare_measured(*t.measured, compared, o.z0), summarize(compared),
                               o.measured, decimals);
  }
  if (o.pattern) {
    std::vector<PatternAt> patterns;
    for (std::size_t k = 0; k < t.sweep->frequencies.size(); ++k) {
      patterns.push_back(
          {t.sweep->frequencies[k], summarize_cut(*r.patterns[t.design][k], o.low_angle)});
    }
    summary += pattern_summary_text(patterns, o.fmin, o.low_angle, decimals);
  }
  if (o.csv) {
    write(t, std::exchange(t.wire, "") + label_of(t, t.design) + summary, true);
  } else {
    write(t, "\n" + summary, false);
  }
}

void next_design(DesignTables& t) {
  ++t.design;
  t.next = 0;
  t.table_started = false;
}

}  // namespace

std::string feed_line_text(const SimOptions& options) {
  return length_text(options.feed_line->length_inches, options.feed_line_unit) + " of " +
         options.feed_line->cable.name;
}

std::vector<SweepPoint> compared_points(const SimOptions& options,
                                        const std::vector<SweepPoint>& at_feed) {
  return options.at_radio ? at_radio_end(*options.feed_line, at_feed, options.z0) : at_feed;
}

std::string radials_label(const WireModel& m) {
  return std::to_string(m.inputs.disc_radials) + " disc / " +
         std::to_string(m.inputs.cone_radials) + " cone radials";
}

DesignTables start_tables(const SimOptions& options, const std::vector<WireModel>& models,
                          const std::vector<SweepModel>& sweep_models, const Sweep& sweep,
                          ProgressLine& progress) {
  DesignTables t;
  t.options = &options;
  t.models = &models;
  t.sweep_models = &sweep_models;
  t.sweep = &sweep;
  t.progress = &progress;
  t.wire = wire_line(models.front()) + design_line(models.front());
  if (!options.csv) {
    write(t, std::exchange(t.wire, "") + label_of(t, 0), false);
  }
  return t;
}

void write_solved(DesignTables& t, const SimulationResult& so_far) {
  const std::size_t count = t.sweep->frequencies.size();
  while (t.design < t.models->size()) {
    std::string rows;
    for (; t.next < count && row_solved(t, so_far, t.next); ++t.next) {
      rows += row_text(t, so_far, t.next);
    }
    if (!rows.empty()) {
      write(t, rows, false);
    }
    if (t.next < count) {
      return;
    }
    write_summary(t, so_far);
    next_design(t);
  }
}

int finish_tables(DesignTables& t, const SimulationResult& result) {
  const std::size_t count = t.sweep->frequencies.size();
  for (; t.design < t.models->size(); next_design(t)) {
    // Every row before next was solved: the design is whole when every row
    // from there is.
    bool whole = true;
    std::string rows;
    for (; t.next < count; ++t.next) {
      if (row_solved(t, result, t.next)) {
        rows += row_text(t, result, t.next);
      } else {
        whole = false;
      }
    }
    if (!rows.empty()) {
      write(t, rows, false);
    }
    if (whole) {
      write_summary(t, result);
    }
  }
  return output_status(t.out);
}

}  // namespace varnolt::sim
