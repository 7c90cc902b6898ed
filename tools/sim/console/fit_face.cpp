// SPDX-License-Identifier: MIT
#include "console/fit_face.h"

#include "console/console_out.h"
#include "console/exit_status.h"
#include "report/fit_report.h"
#include "run/fit_run.h"
#include "run/trim_run.h"

namespace varnolt::sim {

int run_fit_face(const DesignPlan& plan, const Engine& engine, const RunLimits& limits,
                 ConsoleSink& sink) {
  FitRequest request;
  request.kind = *plan.analyses.fit;
  const FitOutcome outcome =
      run_fit(plan, engine, {limits.jobs, limits.timeout_seconds, 2.0}, request, sink);
  if (!outcome.refusal.empty()) {
    say(outcome.refusal);
    return cannot_model;
  }
  // A run cut short fitted nothing a builder should read.
  if (outcome.end.end != SimulationEnd::solved && outcome.end.end != SimulationEnd::engine_failed) {
    return status_of(outcome.end);
  }
  sink.write_report(
      fit_text(outcome.lengths, outcome.fit, outcome.sweep, request.kind, plan.measured_name,
               plan.measured->reference_ohms, outcome.models, plan.design.units),
      false);
  RunEnd end = outcome.end;
  if (end.end == SimulationEnd::solved &&
      fit_explains(outcome.fit, outcome.sweep.frequencies.size())) {
    const TrimOutcome trim =
        run_trim(plan, outcome, engine, {limits.jobs, limits.timeout_seconds, 2.0}, sink);
    end = trim.end;
    if (end.end == SimulationEnd::solved || end.end == SimulationEnd::engine_failed) {
      sink.write_report(trim_text(trim.target, trim.choices, plan.analyses.trim ? 2 : 1,
                                  plan.sweep.label_decimals, plan.design.units),
                        false);
    }
  }
  const int written = sink.status();
  return written != 0 ? written : status_of(end);
}

}  // namespace varnolt::sim
