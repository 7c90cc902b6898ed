// SPDX-License-Identifier: MIT
// varnolt-sim's exit statuses, one list for every kind of run: besides
// these, 0 (done) and 128 + N (stopped by signal N).
#pragma once

#include "run/run_steps.h"

namespace varnolt::sim {

inline constexpr int run_failed = 1;    // nec2c failed, a timeout, an output not written
inline constexpr int cannot_model = 2;  // bad options, a design the model cannot hold
inline constexpr int no_engine = 3;     // nec2c is not on the PATH
inline constexpr int no_design = 4;     // --cover: no design of the search covers the band

// The status of a run that ended so: 0 solved; 128 + the signal when
// stopped by one; else run_failed (an engine failure, a timeout, no private
// folder).
constexpr int status_of(const RunEnd& end) {
  switch (end.end) {
    case SimulationEnd::solved:
      return 0;
    case SimulationEnd::stopped:
      return 128 + end.signal;
    case SimulationEnd::engine_failed:
    case SimulationEnd::timed_out:
    case SimulationEnd::no_folder:
      return run_failed;
  }
  return run_failed;
}

}  // namespace varnolt::sim
