// SPDX-License-Identifier: MIT
// varnolt-sim's exit statuses, one list for every kind of run: besides
// these, 0 (done) and 128 + N (stopped by signal N).
#pragma once

namespace varnolt::sim {

inline constexpr int run_failed = 1;    // nec2c failed, a timeout, an output not written
inline constexpr int cannot_model = 2;  // bad options, a design the model cannot hold
inline constexpr int no_engine = 3;     // nec2c is not on the PATH
inline constexpr int no_design = 4;     // --cover: no design of the search covers the band

}  // namespace varnolt::sim
