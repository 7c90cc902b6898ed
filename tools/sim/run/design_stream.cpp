// SPDX-License-Identifier: MIT
#include "run/design_stream.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "design/design_models.h"
#include "model/feed_line.h"
#include "model/ground.h"
#include "model/model_checks.h"
#include "model/vswr.h"
#include "report/measured_report.h"
#include "report/model_check.h"
#include "report/pattern_summary.h"
#include "run/run_steps.h"
#include "run/sampled_run.h"

namespace varnolt::sim {
namespace {

std::size_t designs(const DesignStream& s) { return s.plan->models.size(); }

// The design's average gain test at the sweep's frequency k, where it was
// solved: on the band's own deck (the design's model in the run), or on the
// test's own (its separate model, after the designs').
const std::optional<AverageGain>* average_at(const DesignStream& s, const SimulationResult& r,
                                             std::size_t design, std::size_t k) {
  for (const std::size_t m : {design, designs(s) + design}) {
    if (m < r.averages.size() && k < r.averages[m].size() && r.averages[m][k]) {
      return &r.averages[m][k];
    }
  }
  return nullptr;
}

// The average gain (dB) that qualifies the current design's frequency k:
// its band's, solved at the band's top; for a sweep of one band, between
// its two ends in proportion to the frequency. None where it was not
// solved.
std::optional<double> average_gain_db_at(const DesignStream& s, const SimulationResult& r,
                                         std::size_t k) {
  const SweepModel& model = s.plan->sweep_models[s.design];
  const std::vector<std::vector<std::size_t>> tops = average_gain_frequencies(model);
  const auto db = [&](std::size_t at) -> std::optional<double> {
    const std::optional<AverageGain>* a = average_at(s, r, s.design, at);
    return a != nullptr ? std::optional(10.0 * std::log10((*a)->gain)) : std::nullopt;
  };
  if (model.bands.size() == 1) {
    const std::optional<double> low = db(tops.front().front());
    const std::optional<double> high = db(tops.front().back());
    if (!low || !high) {
      return std::nullopt;
    }
    const std::vector<double>& f = s.plan->sweep.frequencies;
    const double f0 = f[tops.front().front()];
    const double f1 = f[tops.front().back()];
    return f1 > f0 ? *low + (*high - *low) * (f[k] - f0) / (f1 - f0) : *low;
  }
  for (std::size_t b = 0; b < model.bands.size(); ++b) {
    if (k >= model.bands[b].first && k < model.bands[b].first + model.bands[b].count) {
      return db(tops[b].front());
    }
  }
  return std::nullopt;
}

// The current design's pattern at frequency k summed up, its gains adjusted
// for the model's average gain where that was solved (and is not
// untrusted: adjusted_pattern).
PatternSummary pattern_shown_at(const DesignStream& s, const SimulationResult& r, std::size_t k) {
  const PatternSummary raw =
      summarize_pattern(*r.patterns[s.design][k], s.plan->analyses.low_angle);
  const std::optional<double> agt = average_gain_db_at(s, r, k);
  return agt ? adjusted_pattern(raw, *agt) : raw;
}

// Whether the current design's row at frequency k is there to be told: its
// impedance, and its pattern when the table shows it, with the average gain
// that adjusts its gains (not once the run has ended: final).
bool row_solved(const DesignStream& s, const SimulationResult& r, std::size_t k,
                bool final = false) {
  const auto there = [&](const auto& of_models) {
    return s.design < of_models.size() && k < of_models[s.design].size() &&
           of_models[s.design][k].has_value();
  };
  return there(r.impedances) &&
         (!s.plan->analyses.pattern_columns ||
          (there(r.patterns) && (final || average_gain_db_at(s, r, k).has_value())));
}

// The row of the current design at frequency k, which was solved.
DesignRow row_at(const DesignStream& s, const SimulationResult& r, std::size_t k) {
  const Design& d = s.plan->design;
  DesignRow row;
  row.design = s.design;
  row.index = k;
  row.z = *r.impedances[s.design][k];
  if (s.design < r.estimated.size() && !r.estimated[s.design].empty()) {
    row.estimated = r.estimated[s.design][k];
  }
  row.point = solved_point(s.plan->sweep.frequencies[k], row.z, d.feed.z0);
  const bool pattern_there = s.design < r.patterns.size() && k < r.patterns[s.design].size() &&
                             r.patterns[s.design][k].has_value();
  if (s.plan->analyses.pattern && pattern_there) {
    row.raw_pattern = summarize_pattern(*r.patterns[s.design][k], s.plan->analyses.low_angle);
    const std::optional<double> agt = average_gain_db_at(s, r, k);
    row.adjusted = agt && adjusts_gains(*agt);
    row.pattern = pattern_shown_at(s, r, k);
  }
  if (d.feed.line) {
    row.radio = at_radio_end(*d.feed.line, row.point.mhz, row.point.r, row.point.x);
    row.radio_vswr = vswr(row.radio->r, row.radio->x, d.feed.z0);
  }
  return row;
}

void tell_row(DesignStream& s, const DesignRow& row) {
  if (!std::exchange(s.heading_told, true)) {
    const WireModel& m = s.plan->models[s.design];
    s.sink->heading({s.design, designs(s), m, s.plan->sweep_models[s.design].description});
  }
  s.sink->row(row);
  s.rows.push_back(row);
}

bool has_denser(const DesignStream& s, const SimulationResult& r) {
  return r.impedances.size() >= 3 * designs(s);
}

// The average gain test of the design, where every band of it was solved.
std::optional<AverageGainCheck> average_gain_of(const DesignStream& s, const SimulationResult& r,
                                                std::size_t design) {
  std::vector<double> gains;
  const SweepModel& model = s.plan->sweep_models[design];
  for (const std::vector<std::size_t>& band : average_gain_frequencies(model)) {
    for (const std::size_t k : band) {
      const std::optional<AverageGain>* a = average_at(s, r, design, k);
      if (a == nullptr) {
        return std::nullopt;
      }
      gains.push_back((*a)->gain);
    }
  }
  return check_average_gains(gains, model.bands.size(),
                             s.plan->design.site.ground.kind != GroundKind::free_space,
                             test_leaves_out_loads(model));
}

// The current design's sweep at twice the segment density, where the run
// has it whole.
std::optional<std::vector<SweepPoint>> denser_points(const DesignStream& s,
                                                     const SimulationResult& r) {
  if (!has_denser(s, r)) {
    return std::nullopt;
  }
  const auto& solved = r.impedances[2 * designs(s) + s.design];
  if (std::any_of(solved.begin(), solved.end(), [](const auto& z) { return !z.has_value(); })) {
    return std::nullopt;
  }
  return solved_points(solved, s.plan->sweep, s.plan->design.feed.z0);
}

// Whether the checks of the current design are in: its average gain test,
// and its twice-density sweep where the run has one.
bool checks_in(const DesignStream& s, const SimulationResult& r) {
  return average_gain_of(s, r, s.design) && (!has_denser(s, r) || denser_points(s, r));
}

// The summary of the current design, whose whole sweep was solved, told;
// false, telling nothing, where the design's average gain is untrusted and
// its twice-density sweep is still to come (not once the run has ended:
// final).
bool tell_summary(DesignStream& s, const SimulationResult& r, bool final) {
  const DesignPlan& plan = *s.plan;
  DesignSummary summary;
  summary.design = s.design;
  summary.points = solved_points(r.impedances[s.design], plan.sweep, plan.design.feed.z0);
  summary.model_check = average_gain_of(s, r, s.design);
  if (summary.model_check && s.design < s.sectors_off.size() && s.sectors_off[s.design]) {
    summary.model_check = with_sectors_off(*summary.model_check);
  }
  summary.denser = denser_points(s, r);
  const bool untrusted = summary.model_check && summary.model_check->grade == ModelGrade::untrusted;
  if (untrusted && !summary.denser && !has_denser(s, r) && !final) {
    return false;
  }
  const FeedSide& feed = plan.design.feed;
  summary.summary = summarize(compared_points(feed, summary.points));
  if (const SampledCount c = sampled_count(r, s.design); c.solved < c.frequencies) {
    summary.sampled = c;
  }
  if (summary.denser) {
    summary.convergence = check_convergence(summary.points, *summary.denser);
    summary.ranges = untrusted || summary.convergence->largest_percent > converged_percent;
    summary.denser_summary = summarize(compared_points(feed, *summary.denser));
  }
  if (plan.measured && s.design == 0) {
    summary.compared = compared_points(plan.design.feed, summary.points);
    summary.compared_summary = summarize(summary.compared);
    summary.measured = compare_measured(*plan.measured, summary.compared, plan.design.feed.z0);
    for (const DesignPlan::NamedMeasured& m : plan.later_measured) {
      summary.later_measured.push_back(
          compare_measured(m.s11, summary.compared, plan.design.feed.z0));
    }
  }
  if (plan.analyses.pattern_columns) {
    summary.gains_adjusted = summary.model_check.has_value();
    for (std::size_t k = 0; k < plan.sweep.frequencies.size(); ++k) {
      summary.patterns.push_back({plan.sweep.frequencies[k], pattern_shown_at(s, r, k)});
      summary.average_db.push_back(average_gain_db_at(s, r, k));
    }
  }
  s.sink->summary(summary);
  s.summaries.push_back(std::move(summary));
  return true;
}

void next_design(DesignStream& s) {
  ++s.design;
  s.next = 0;
  s.heading_told = false;
}

}  // namespace

std::vector<SweepModel> checked_models(const std::vector<SweepModel>& models, bool denser) {
  std::vector<SweepModel> all;
  std::vector<SweepModel> separate;
  for (const SweepModel& m : models) {
    // Each band's test on its own deck where that deck allows it, the
    // others' on decks of their own.
    AverageGainPlan plan = with_average_gain(m);
    all.push_back(std::move(plan.model));
    separate.push_back(std::move(plan.separate));
  }
  all.insert(all.end(), separate.begin(), separate.end());
  if (denser) {
    for (const SweepModel& m : models) {
      all.push_back(twice_the_density(m));
    }
  }
  return all;
}

DesignStream start_stream(const DesignPlan& plan, const std::vector<SweepModel>& run_models,
                          RunSink& sink) {
  DesignStream s;
  s.plan = &plan;
  s.run_models = &run_models;
  s.sink = &sink;
  s.heading_told = true;
  sink.heading({0, plan.models.size(), plan.models.front(), plan.sweep_models.front().description});
  return s;
}

void stream_solved(DesignStream& s, const SimulationResult& so_far) {
  const std::size_t count = s.plan->sweep.frequencies.size();
  while (s.design < designs(s)) {
    for (; s.next < count && row_solved(s, so_far, s.next); ++s.next) {
      tell_row(s, row_at(s, so_far, s.next));
    }
    if (s.next < count || !checks_in(s, so_far) || !tell_summary(s, so_far, false)) {
      return;
    }
    next_design(s);
  }
}

void finish_stream(DesignStream& s, const SimulationResult& result) {
  const std::size_t count = s.plan->sweep.frequencies.size();
  for (; s.design < designs(s); next_design(s)) {
    // Every row before next was told: the design is whole when every row
    // from there is solved.
    bool whole = true;
    for (; s.next < count; ++s.next) {
      if (row_solved(s, result, s.next, true)) {
        tell_row(s, row_at(s, result, s.next));
      } else {
        whole = false;
      }
    }
    if (whole) {
      tell_summary(s, result, true);
    }
  }
}

bool denser_asked(const DesignStream& s, const SimulationResult& result) {
  if (has_denser(s, result)) {
    return false;
  }
  for (std::size_t d = 0; d < designs(s); ++d) {
    const std::optional<AverageGainCheck> agt = average_gain_of(s, result, d);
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
  if (!result.estimated.empty() || !denser.estimated.empty()) {
    result.estimated.resize(before);
    result.estimated.insert(result.estimated.end(), denser.estimated.begin(),
                            denser.estimated.end());
  }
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

}  // namespace varnolt::sim
