// SPDX-License-Identifier: MIT
// varnolt-sim: the VSWR of a varnolt design, simulated with nec2c before any
// metal is cut. Exit status: 0 done; 1 nec2c failed, the run took longer
// than --timeout, an output could not be written, or memory ran out; 2 bad
// options or a design the wire model cannot hold; 3 nec2c is not on the
// PATH; 4 no design covers the band of --cover; 128 + the signal's number
// when stopped by SIGINT, SIGTERM, SIGHUP or SIGQUIT.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "console/console_out.h"
#include "console/cover_face.h"
#include "console/design_face.h"
#include "console/exit_status.h"
#include "engine/stop_signals.h"
#include "io/output_file.h"

namespace {

using namespace varnolt::sim;

// --help and --version to standard output; a reader that has gone is no
// failure, any other failed write is.
int print(const std::string& text) {
  const int error = write_all(STDOUT_FILENO, text);
  if (error != 0 && error != EPIPE) {
    say(std::string("cannot write to standard output: ") + std::strerror(error));
    return run_failed;
  }
  return 0;
}

int run_program(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parse_command_line(args, std::thread::hardware_concurrency());
  switch (parsed.request) {
    case Request::help:
      return print(usage_text());
    case Request::version:
      return print(std::string("varnolt-sim ") + VARNOLT_SIM_VERSION + "\n");
    case Request::bands:
      return print(parsed.band_list);
    case Request::usage_error:
      std::cerr << refusal_text(parsed.error);
      return cannot_model;
    case Request::run:
      break;
  }
  return parsed.options.cover ? run_cover_face(parsed.options) : run_design_face(parsed.options);
}

// Memory set aside at the start and given back when an allocation fails,
// so that the bad_alloc that says so can itself be made (each exception is
// allocated): without it, memory that runs out right at the limit aborts
// the program instead of ending it with its one line.
// Taken with malloc, which throws nothing itself.
void* reserve = nullptr;

void give_back_and_throw() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);  // a failure after this one throws at once
  throw std::bad_alloc();
}

// Nothing that allocates: the message is written as it stands.
void say_out_of_memory() {
  constexpr std::string_view message = "varnolt-sim: out of memory\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
}

}  // namespace

int main(int argc, char** argv) {
  reserve = std::malloc(std::size_t{64} << 10);
  if (reserve == nullptr) {
    say_out_of_memory();
    return run_failed;
  }
  std::set_new_handler(give_back_and_throw);
  occupy_closed_standard_streams();
  // A reader of the table that goes away ends the table (EPIPE), not the
  // run, so that the plot is still written.
  signal(SIGPIPE, SIG_IGN);
  // For the whole program: a stop signal between two runs of the engines
  // stops the next one, and no signal ignored at the start is caught.
  const StopSignals stop_signals;
  try {
    const int status = run_program(argc, argv);
    // A stop signal that came after the last run of the engines, which no
    // run was left to act on, still ends the program as stopped.
    return stop_signal() != 0 && status < 128 ? 128 + stop_signal() : status;
  } catch (const std::bad_alloc&) {
    say_out_of_memory();
    return run_failed;
  }
}
