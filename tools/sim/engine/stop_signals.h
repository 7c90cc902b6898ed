// SPDX-License-Identifier: MIT
// The signals that stop a run, SIGINT, SIGTERM, SIGHUP and SIGQUIT, caught
// as requests to stop instead of ending the program where it stands, so
// that its engines are ended and its private folders removed first.
//
// A program installs one StopSignals for the whole of its life: a signal
// that comes between two runs of the pool (two rounds of a search) is kept
// and stops the next run at once, and no signal falls back to the
// disposition the program inherited in between. run_jobs installs its own
// for the length of a run when none is installed. A stop signal that was
// ignored when the first guard was installed (nohup's SIGHUP) stays
// ignored, in the program and in every process it starts.
#pragma once

#include <signal.h>

#include <array>

namespace varnolt::sim {

inline constexpr std::array<int, 4> stop_signal_numbers{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Installs the handlers, counting stop signals from none; the outermost
// guard's end puts back the dispositions it found. Guards nest; only the
// outermost one installs anything.
struct StopSignals {
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  bool outermost = false;
  std::array<struct sigaction, stop_signal_numbers.size()> found{};
};

// Whether a guard is installed.
bool stop_signals_installed();

// The last stop signal caught since the outermost guard was installed; 0
// when none was.
int stop_signal();

// How many stop signals have been caught since then.
int stop_signals_caught();

// In a new process between fork and exec (only async-signal-safe calls): the
// stop signals as a program expects to find them, the default disposition,
// except those ignored when the guard was installed, which stay ignored.
void stop_signals_for_new_program();

}  // namespace varnolt::sim
