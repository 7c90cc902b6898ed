// SPDX-License-Identifier: MIT
#include "run/program_run.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/process_pool.h"
#include "io/output_file.h"

namespace varnolt::sim {

// Speaks to the builder on standard error and answers two questions before a run starts: whether
// nec2c can be found, and whether an output path can be written.
void say(const std::string& message) { std::cerr << "varnolt-sim: " << message << "\n"; }

std::string engine_or_explain() {
  const char* path = std::getenv("PATH");
  std::string engine = find_on_path("nec2c", path != nullptr ? path : "");
  if (engine.empty()) {
    std::cerr << "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
                 "  apt-get install nec2c\n";
  }
  return engine;
}

bool output_place_writable(const std::string& path, const std::string& what) {
  if (path.empty()) {
    return true;
  }
  // An error of 0 lets the run go on; any other value is handed to strerror as an errno number for
  // the message.
  if (const int error = check_replaceable(path); error != 0) {
    say("cannot write " + what + " to " + path + ": " + std::strerror(error));
    return false;
  }
  return true;
}

}  // namespace varnolt::sim
