// SPDX-License-Identifier: MIT
#include "console/console_out.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console/exit_status.h"
#include "engine/process_pool.h"
#include "engine/progress_bar.h"
#include "io/output_file.h"
#include "model/geometry_rules.h"
#include "nec/deck.h"

namespace varnolt::sim {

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
  if (const int error = output_place_error(path); error != 0) {
    say("cannot write " + what + " to " + path + ": " + std::strerror(error));
    return false;
  }
  return true;
}

int write_output_file(const std::string& path, const std::string& what, std::string_view text) {
  if (const int error = write_output(path, text); error != 0) {
    say("cannot write " + what + " to " + path + ": " + std::strerror(error));
    return run_failed;
  }
  return 0;
}

void write_out(StandardOutput& out, std::string_view text) {
  if (out.reader_gone || out.error != 0) {
    return;
  }
  if (out.fd == STDERR_FILENO) {
    std::cerr.flush();
  }
  const int error = write_all(out.fd, text);
  if (error == EPIPE && out.fd == STDOUT_FILENO) {
    out.reader_gone = true;
  } else {
    out.error = error;
  }
}

int output_status(const StandardOutput& out) {
  if (out.error != 0) {
    say("cannot write " + out.what + " to " +
        (out.fd == STDERR_FILENO ? "standard error" : "standard output") + ": " +
        std::strerror(out.error));
    return run_failed;
  }
  return 0;
}

int print_decks(const std::vector<SweepModel>& models, const Sweep& sweep) {
  StandardOutput out{"the decks"};
  for (const SweepModel& m : models) {
    for (const ModelBand& band : m.bands) {
      write_out(out, with_rule_comments(band_deck(band, sweep, band.first, band.count),
                                        broken_rules(band.model)));
    }
  }
  return output_status(out);
}

ProgressLine progress_line_on_stderr() { return {isatty(STDERR_FILENO) == 1, {}}; }

void draw(ProgressLine& line, const std::string& frame) {
  if (line.on_terminal) {
    std::cerr << redrawn(frame) << std::flush;
    line.frame = frame;
  }
}

void erase(ProgressLine& line) {
  if (!line.frame.empty()) {
    std::cerr << redrawn("") << std::flush;
    line.frame.clear();
  }
}

}  // namespace varnolt::sim
