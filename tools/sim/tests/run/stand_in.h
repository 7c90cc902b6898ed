// SPDX-License-Identifier: MIT
// What the runs' tests drive them with: a command line's design planned,
// the well-behaved stand-in engine (engines/tables.sh) run by the real
// process pool, and the environment it reads set for a test's length.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "engine/process_pool.h"
#include "engine/simulation.h"
#include "run/design_plan.h"

namespace varnolt::sim {

inline const Engine stand_in{std::string(VARNOLT_SIM_STAND_INS) + "/tables.sh", run_jobs};

// The design of a command line, planned, its warnings told to sink.
inline DesignPlan planned(const std::vector<std::string_view>& args, RunSink& sink) {
  const ParsedCommandLine p = parse_command_line(args, 1);
  EXPECT_EQ(p.request, Request::run) << p.error;
  PlannedRun run = plan_design_run(design_of(p.options), analyses_of(p.options), sink);
  EXPECT_TRUE(run.plan) << run.refusal;
  return run.plan ? std::move(*run.plan) : DesignPlan{};
}

// An environment variable set while it lives (the stand-in reads it).
struct Setting {
  std::string name;
  Setting(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;
  ~Setting() { unsetenv(name.c_str()); }
};

}  // namespace varnolt::sim
