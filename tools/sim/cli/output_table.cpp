// SPDX-License-Identifier: MIT
#include "cli/output_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "design/design_models.h"
#include "model/geometry_rules.h"
#include "model/ground.h"
#include "nec/deck.h"
#include "report/captions.h"
#include "report/measured_report.h"
#include "report/pattern_summary.h"
#include "report/run_text.h"
#include "report/svg/gain_plot.h"
#include "report/svg/pattern_plot.h"
#include "report/svg/smith_chart.h"
#include "report/svg/svg_plot.h"
#include "report/sweep_text.h"
#include "report/touchstone.h"
#include "run/run_steps.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The first design's points as the outputs compare them.
std::vector<SweepPoint> compared_of(const DesignPlan& plan, const DesignRunResult& result) {
  return compared_points(plan.design.feed, solved_points(result.solved.impedances.front(),
                                                         plan.sweep, plan.design.feed.z0));
}

// Each measured S11's points inside the sweep of compared, labelled
// "measured" when there is one, by their files' names when there are
// several.
std::vector<SmithTrace> measured_traces(const DesignPlan& plan,
                                        const std::vector<SweepPoint>& compared) {
  std::vector<SmithTrace> traces;
  if (!plan.measured) {
    return traces;
  }
  const double z0 = plan.design.feed.z0;
  const bool several = !plan.later_measured.empty();
  traces.push_back({several ? plan.measured_name : "measured",
                    compare_measured(*plan.measured, compared, z0).inside});
  for (const DesignPlan::NamedMeasured& m : plan.later_measured) {
    traces.push_back({m.name, compare_measured(m.s11, compared, z0).inside});
  }
  return traces;
}

// What each model's sweep gave: its solved frequencies, with their VSWR;
// then the measured points inside the sweep, dashed, their own band edges
// marked, when there are any.
std::string vswr_plot(const DesignPlan& plan, const DesignRunResult& result) {
  const double z0 = plan.design.feed.z0;
  std::vector<PlotSeries> series;
  for (std::size_t i = 0; i < plan.models.size(); ++i) {
    series.push_back({radials_label(plan.models[i]),
                      compared_points(plan.design.feed,
                                      solved_points(result.solved.impedances[i], plan.sweep, z0))});
  }
  for (const SmithTrace& m : measured_traces(plan, series.front().points)) {
    series.push_back({m.label, m.points, true, true});
  }
  std::vector<PlotBand> bands;
  for (const CoverBand& b : plan.design.bands) {
    bands.push_back({b.low_mhz, b.high_mhz, 3.0});
  }
  const Caption c = vswr_caption(plan.design, plan.models.front());
  return svg_plot_bands(c.title, c.subtitle, plan.design.antenna.inputs.fmin, series, bands);
}

// The sweep's frequency nearest to mhz, by index.
std::size_t nearest_frequency(const Sweep& sweep, double mhz) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < sweep.frequencies.size(); ++k) {
    if (std::abs(sweep.frequencies[k] - mhz) < std::abs(sweep.frequencies[best] - mhz)) {
      best = k;
    }
  }
  return best;
}

// The frequencies the pattern plot shows: those of --at (which the sweep
// holds), or Fmin, 2, 4 and 10 Fmin where they lie in the sweep (else its
// first frequency), each at the sweep's nearest frequency; with the pattern
// of each.
std::vector<std::pair<double, const std::vector<PatternPoint>*>> pattern_frequencies(
    const DesignPlan& plan, const SimulationResult& result) {
  const Sweep& sweep = plan.sweep;
  const double fmin = plan.design.antenna.inputs.fmin;
  std::vector<double> asked = plan.design.sweep.at;
  if (asked.empty()) {
    for (const double multiple : {1.0, 2.0, 4.0, 10.0}) {
      const double f = multiple * fmin;
      if (f >= sweep.frequencies.front() * (1.0 - 1e-9) &&
          f <= sweep.frequencies.back() * (1.0 + 1e-9)) {
        asked.push_back(f);
      }
    }
    if (asked.empty()) {
      asked.push_back(sweep.frequencies.front());
    }
  }
  std::vector<std::pair<double, const std::vector<PatternPoint>*>> at;
  for (const double f : asked) {
    const std::size_t k = nearest_frequency(sweep, f);
    if (std::none_of(at.begin(), at.end(),
                     [&](const auto& a) { return a.first == sweep.frequencies[k]; })) {
      at.emplace_back(sweep.frequencies[k], &*result.patterns.front()[k]);
    }
  }
  return at;
}

// The elevation patterns of the first model at pattern_frequencies.
std::string pattern_svg(const DesignPlan& plan, const DesignRunResult& result) {
  const double fmin = plan.design.antenna.inputs.fmin;
  std::vector<PatternCurve> curves;
  for (const auto& [mhz, pattern] : pattern_frequencies(plan, result.solved)) {
    const PatternSummary summary = summarize_pattern(*pattern, plan.analyses.low_angle);
    char peak[96];
    std::snprintf(peak, sizeof peak, ": peak %.1f dBi at %.1f deg", summary.peak_dbi,
                  summary.peak_elevation + 0.0);
    char low[96] = "";
    if (summary.low_lobe) {
      std::snprintf(low, sizeof low, "; lowest lobe %.1f dBi at %.1f deg", summary.low_lobe->dbi,
                    summary.low_lobe->elevation + 0.0);
    }
    curves.push_back({mhz_text(mhz, plan.sweep.label_decimals) + " MHz (" +
                          figure_text(mhz / fmin, 3) + " Fmin)" + peak + low,
                      *pattern});
  }
  const Caption c = pattern_caption(plan.design, plan.models.front());
  return pattern_plot(c.title, c.subtitle, plan.design.site.ground.kind != GroundKind::free_space,
                      curves);
}

// The simulated S11 of the first design, as a Touchstone file.
std::string s1p_file(const DesignPlan& plan, const DesignRunResult& result) {
  std::vector<std::string> comments = s1p_comments(plan.design, plan.models.front());
  if (!result.summaries.empty() && result.summaries.front().sampled) {
    comments.push_back(sampled_note(*result.summaries.front().sampled));
  }
  return touchstone_text(compared_of(plan, result), plan.design.feed.z0, comments,
                         plan.sweep.label_decimals);
}

// The full model as it is, whatever model the run solved: one source on
// the axial feed, the structure whole, so that any NEC2 program solves it
// as it stands.
std::string nec_file(const DesignPlan& plan, const DesignRunResult& /*result*/) {
  return with_rule_comments(
      nec_deck(plan.models.front(), frequency_runs(plan.sweep, 0, plan.sweep.frequencies.size())),
      broken_rules(plan.models.front()));
}

// The first design's impedance on a Smith chart.
std::string smith_svg(const DesignPlan& plan, const DesignRunResult& result) {
  const Caption c = smith_caption(plan.design, plan.models.front());
  const std::vector<SweepPoint> compared = compared_of(plan, result);
  return smith_chart(c.title, c.subtitle, plan.design.antenna.inputs.fmin, plan.design.feed.z0,
                     compared, measured_traces(plan, compared));
}

// The first design's pattern figures against frequency.
std::string gain_svg(const DesignPlan& plan, const DesignRunResult& result) {
  std::vector<PatternAt> patterns;
  for (std::size_t k = 0; k < plan.sweep.frequencies.size(); ++k) {
    patterns.push_back(
        {plan.sweep.frequencies[k],
         summarize_pattern(*result.solved.patterns.front()[k], plan.analyses.low_angle)});
  }
  const Caption c = gain_caption(plan.design, plan.models.front());
  return gain_plot(c.title, c.subtitle, plan.design.antenna.inputs.fmin, plan.analyses.low_angle,
                   plan.design.site.ground.kind != GroundKind::free_space, patterns);
}

constexpr std::array<OutputRow, 6> outputs{{
    {"--svg", "the plot", false, &RawOptions::svg, vswr_plot},
    {"--smith", "the Smith chart", false, &RawOptions::smith, smith_svg},
    {"--gain-svg", "the gain's plot", true, &RawOptions::gain_svg, gain_svg},
    {"--nec", "the NEC2 deck", false, &RawOptions::nec, nec_file},
    {"--pattern-svg", "the pattern's plot", true, &RawOptions::pattern_svg, pattern_svg},
    {"--s1p", "the S11 file", false, &RawOptions::s1p, s1p_file},
}};

}  // namespace

std::span<const OutputRow> output_table() { return outputs; }

bool outputs_need_pattern(const RawOptions& options) {
  return std::any_of(outputs.begin(), outputs.end(), [&](const OutputRow& row) {
    return row.needs_pattern && !(options.*row.file).empty();
  });
}

}  // namespace varnolt::sim
