// SPDX-License-Identifier: MIT
// What the runs' tests drive them with: the well-behaved stand-in engine
// (engines/tables.sh) run by the real process pool, and the environment it
// reads set for a test's length.
#pragma once

#include <stdlib.h>

#include <string>

#include "engine/process_pool.h"
#include "engine/simulation.h"

namespace varnolt::sim {

inline const Engine stand_in{std::string(VARNOLT_SIM_STAND_INS) + "/tables.sh", run_jobs};

// An environment variable set while it lives (the stand-in reads it).
struct Setting {
  std::string name;
  Setting(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;
  ~Setting() { unsetenv(name.c_str()); }
};

}  // namespace varnolt::sim
