// SPDX-License-Identifier: MIT
// What every kind of varnolt-sim run shares with the others: its exit
// statuses, its one way of speaking to the builder, and the checks made
// before any engine starts.
#pragma once

#include <string>

namespace varnolt::sim {

// Exit statuses besides 0 (done) and 128 + N (stopped by signal N).
inline constexpr int run_failed = 1;    // nec2c failed, a timeout, an output not written
inline constexpr int cannot_model = 2;  // bad options, a design the model cannot hold
inline constexpr int no_engine = 3;     // nec2c is not on the PATH
inline constexpr int no_design = 4;     // --cover: no design of the search covers the band

// "varnolt-sim: message" and a line break, on standard error.
void say(const std::string& message);

// The nec2c on the PATH, or empty after telling the builder how to install
// it.
std::string engine_or_explain();

// Whether an output of the run (what: "the plot") can be written at path,
// after saying why not, with the path and the system's reason, when it
// cannot; true for an empty path, which asks for no file.
bool output_place_writable(const std::string& path, const std::string& what);

}  // namespace varnolt::sim
