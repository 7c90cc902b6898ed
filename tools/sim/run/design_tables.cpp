// SPDX-License-Identifier: MIT
#include "run/design_tables.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

#include "model/feed_line.h"
#include "model/ground.h"
#include "model/model_checks.h"
#include "model/vswr.h"
#include "report/design_text.h"
#include "report/measured_report.h"
#include "report/model_check.h"
#include "report/pattern_summary.h"
#include "report/vswr_table.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The wire, when the builder did not give its radius: the size chosen, or
// the gauge named; empty for a radius given. Its figures in system, the
// size's name as it is sold.
std::string wire_line(const WireModel& m, LengthSystem system) {
  if (!m.wire_gauge.empty()) {
    return "Wire: " + m.wire_gauge + " (" + message_length_text(2.0 * m.radius, system) +
           " across, radius " + message_length_text(m.radius, system) + "), as --wire gives it\n";
  }
  if (m.wire_size.empty()) {
    return {};
  }
  return "Wire: " + m.wire_size + " tube or rod (radius " + message_length_text(m.radius, system) +
         "), " + m.wire_reason + "; --radius sets another\n";
}

// The design's lengths, when the builder gave any of them: "Design: Ls 30
// in (given), Cmax 31.909 in, ...".
std::string design_line(const WireModel& m, LengthSystem system) {
  return any_given(m.given) ? "Design: " + design_lengths_text(m.design, m.given, "", system) + "\n"
                            : "";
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

std::size_t designs(const DesignTables& t) { return t.models->size(); }

// The average gain (dB) that qualifies the current design's frequency k:
// its band's, solved at the band's top; for a sweep of one band, between
// its two ends in proportion to the frequency. None where it was not
// solved.
std::optional<double> average_gain_db_at(const DesignTables& t, const SimulationResult& r,
                                         std::size_t k) {
  const std::size_t at = designs(t) + t.design;
  if (r.averages.size() <= at) {
    return std::nullopt;
  }
  const SweepModel& model = (*t.sweep_models)[t.design];
  const SweepModel& check = (*t.sweep_models)[at];
  const auto db = [&](const ModelBand& band) -> std::optional<double> {
    const std::optional<AverageGain>& a = r.averages[at][band.first];
    return a ? std::optional(10.0 * std::log10(a->gain)) : std::nullopt;
  };
  if (model.bands.size() == 1) {
    const std::optional<double> low = db(check.bands.front());
    const std::optional<double> high = db(check.bands.back());
    if (!low || !high) {
      return std::nullopt;
    }
    const std::vector<double>& f = t.sweep->frequencies;
    const double f0 = f[check.bands.front().first];
    const double f1 = f[check.bands.back().first];
    return f1 > f0 ? *low + (*high - *low) * (f[k] - f0) / (f1 - f0) : *low;
  }
  for (std::size_t b = 0; b < model.bands.size(); ++b) {
    if (k >= model.bands[b].first && k < model.bands[b].first + model.bands[b].count) {
      return db(check.bands[b]);
    }
  }
  return std::nullopt;
}

// The current design's cut at frequency k summed up, its gains adjusted
// for the model's average gain where that was solved (and is not
// untrusted: adjusted_cut).
CutSummary cut_at(const DesignTables& t, const SimulationResult& r, std::size_t k) {
  const CutSummary raw = summarize_cut(*r.patterns[t.design][k], t.options->low_angle);
  const std::optional<double> agt = average_gain_db_at(t, r, k);
  return agt ? adjusted_cut(raw, *agt) : raw;
}

// Whether the current design's row at frequency k is there to be written:
// its impedance, and its pattern when the table shows it, with the average
// gain that adjusts its gains (not once the run has ended: final).
bool row_solved(const DesignTables& t, const SimulationResult& r, std::size_t k,
                bool final = false) {
  const auto there = [&](const auto& of_models) {
    return t.design < of_models.size() && k < of_models[t.design].size() &&
           of_models[t.design][k].has_value();
  };
  return there(r.impedances) &&
         (!t.options->pattern ||
          (there(r.patterns) && (final || average_gain_db_at(t, r, k).has_value())));
}

// The row of the current design at frequency k, which was solved, with
// the table's heading (and the design's label) before the first.
std::string row_text(DesignTables& t, const SimulationResult& r, std::size_t k) {
  const SimOptions& o = *t.options;
  const FeedImpedance& z = *r.impedances[t.design][k];
  const std::vector<SweepPoint> point{solved_point(t.sweep->frequencies[k], z, o.z0)};
  MoreColumns more;
  if (o.pattern) {
    // The gains adjusted for the average gain, the raw ones beside them.
    const CutSummary raw = summarize_cut(*r.patterns[t.design][k], o.low_angle);
    const CutSummary cut = cut_at(t, r, k);
    more = o.csv ? MoreColumns{pattern_csv_heading() + raw_gains_csv_heading(),
                               {pattern_csv_row(cut, o.low_angle) + raw_gains_csv_row(raw)}}
                 : MoreColumns{pattern_heading(o.low_angle) + raw_gains_heading(o.low_angle),
                               {pattern_row(cut) + raw_gains_row(raw)}};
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

bool has_denser(const DesignTables& t, const SimulationResult& r) {
  return r.impedances.size() >= 3 * designs(t);
}

// The average gain test of the current design, where every band of it was
// solved.
std::optional<AverageGainCheck> average_gain_of(const DesignTables& t, const SimulationResult& r,
                                                std::size_t design) {
  const std::size_t at = designs(t) + design;
  if (r.averages.size() <= at) {
    return std::nullopt;
  }
  std::vector<double> gains;
  const SweepModel& check = (*t.sweep_models)[at];
  for (const ModelBand& band : check.bands) {
    if (!r.averages[at][band.first]) {
      return std::nullopt;
    }
    gains.push_back(r.averages[at][band.first]->gain);
  }
  const std::size_t bands = (*t.sweep_models)[design].bands.size();
  return check_average_gains(gains, bands, t.options->ground.kind != GroundKind::free_space);
}

// The current design's sweep at twice the segment density, where the run
// has it whole.
std::optional<std::vector<SweepPoint>> denser_points(const DesignTables& t,
                                                     const SimulationResult& r) {
  if (!has_denser(t, r)) {
    return std::nullopt;
  }
  const auto& solved = r.impedances[2 * designs(t) + t.design];
  if (std::any_of(solved.begin(), solved.end(), [](const auto& z) { return !z.has_value(); })) {
    return std::nullopt;
  }
  return solved_points(solved, *t.sweep, t.options->z0);
}

// Whether the checks of the current design are in: its average gain test,
// and its twice-density sweep where the run has one.
bool checks_in(const DesignTables& t, const SimulationResult& r) {
  return average_gain_of(t, r, t.design) && (!has_denser(t, r) || denser_points(t, r));
}

// The summary of the current design, whose whole sweep was solved, after
// the lines of its checks; false, writing nothing, where the design's
// average gain is untrusted and its twice-density sweep is still to come
// (not once the run has ended: final).
bool write_summary(DesignTables& t, const SimulationResult& r, bool final) {
  const SimOptions& o = *t.options;
  const int decimals = t.sweep->label_decimals;
  const std::vector<SweepPoint> points = solved_points(r.impedances[t.design], *t.sweep, o.z0);
  const std::optional<AverageGainCheck> agt = average_gain_of(t, r, t.design);
  const std::optional<std::vector<SweepPoint>> denser = denser_points(t, r);
  const bool untrusted = agt && agt->grade == ModelGrade::untrusted;
  if (untrusted && !denser && !has_denser(t, r) && !final) {
    return false;
  }
  std::string checks = agt ? average_gain_text(*agt)
                           : std::string("Model check: its average gain test was not solved\n");
  bool ranges = untrusted;
  if (denser) {
    const ConvergenceCheck convergence = check_convergence(points, *denser);
    checks += convergence_text(convergence, decimals);
    ranges = ranges || convergence.largest_percent > converged_percent;
  }
  std::string summary = ranges && denser
                            ? summary_range_text(summarize(points), summarize(*denser), decimals)
                            : summary_text(summarize(points), decimals);
  summary += bands_summary_text(points, o.bands, decimals);
  if (t.measured != nullptr && t.design == 0) {
    const std::vector<SweepPoint> compared = compared_points(o, points);
    summary += comparison_text(compare_measured(*t.measured, compared, o.z0), summarize(compared),
                               o.measured, decimals);
  }
  summary += checks;
  if (o.pattern) {
    std::vector<PatternAt> patterns;
    std::vector<std::optional<double>> averages;
    for (std::size_t k = 0; k < t.sweep->frequencies.size(); ++k) {
      patterns.push_back({t.sweep->frequencies[k], cut_at(t, r, k)});
      averages.push_back(average_gain_db_at(t, r, k));
    }
    summary += gains_basis_text(agt.has_value(), averages) +
               pattern_summary_text(patterns, o.fmin, o.low_angle, decimals);
  }
  if (o.csv) {
    write(t, std::exchange(t.wire, "") + label_of(t, t.design) + summary, true);
  } else {
    write(t, "\n" + summary, false);
  }
  return true;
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

std::vector<SweepModel> checked_models(const std::vector<SweepModel>& models, bool denser) {
  std::vector<SweepModel> all = models;
  for (const SweepModel& m : models) {
    all.push_back(average_gain_model(m));
  }
  if (denser) {
    for (const SweepModel& m : models) {
      all.push_back(twice_the_density(m));
    }
  }
  return all;
}

bool denser_asked(const DesignTables& t, const SimulationResult& result) {
  if (has_denser(t, result)) {
    return false;
  }
  for (std::size_t d = 0; d < designs(t); ++d) {
    const std::optional<AverageGainCheck> agt = average_gain_of(t, result, d);
    if (agt && agt->grade == ModelGrade::untrusted) {
      return true;
    }
  }
  return false;
}

SimulationResult with_denser(SimulationResult result, const SimulationResult& denser) {
  const std::size_t before = result.impedances.size();
  result.impedances.insert(result.impedances.end(), denser.impedances.begin(),
                           denser.impedances.end());
  result.patterns.insert(result.patterns.end(), denser.patterns.begin(), denser.patterns.end());
  result.averages.insert(result.averages.end(), denser.averages.begin(), denser.averages.end());
  for (EngineFailure f : denser.failures) {
    f.model += before;
    result.failures.push_back(std::move(f));
  }
  if (result.end == SimulationEnd::solved) {
    result.end = denser.end;
    result.signal = denser.signal;
    result.error = denser.error;
  }
  return result;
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
  t.wire = wire_line(models.front(), options.units) + design_line(models.front(), options.units);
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
    if (t.next < count || !checks_in(t, so_far) || !write_summary(t, so_far, false)) {
      return;
    }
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
      if (row_solved(t, result, t.next, true)) {
        rows += row_text(t, result, t.next);
      } else {
        whole = false;
      }
    }
    if (!rows.empty()) {
      write(t, rows, false);
    }
    if (whole) {
      write_summary(t, result, true);
    }
  }
  return output_status(t.out);
}

}  // namespace varnolt::sim
