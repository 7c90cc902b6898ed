// SPDX-License-Identifier: MIT
#include "engine/stop_signals.h"

#include <cstddef>

namespace varnolt::sim {
namespace {

// Volatile sig_atomic_t because the handler writes these while ordinary code reads them; SIGINT
// followed by SIGTERM leaves SIGTERM here and 2 in caught.
volatile sig_atomic_t last_signal = 0;
volatile sig_atomic_t caught = 0;
int depth = 0;
// Written before the handlers are installed, read after fork: no race.
std::array<bool, stop_signal_numbers.size()> ignored_at_start{};

extern "C" void request_stop(int signal) {
  last_signal = signal;
  caught = caught + 1;
}

}  // namespace

StopSignals::StopSignals() : outermost(depth == 0) {
  ++depth;
  if (!outermost) {
    return;
  }
  // Cleared before any handler goes in, so a signal arriving during the loop below is kept.
  last_signal = 0;
  caught = 0;
  for (std::size_t i = 0; i < stop_signal_numbers.size(); ++i) {
    sigaction(stop_signal_numbers[i], nullptr, &found[i]);
    ignored_at_start[i] = found[i].sa_handler == SIG_IGN;
    if (!ignored_at_start[i]) {
      // Zeroed flags leave out SA_RESTART, so a blocking call such as read can return EINTR and
      // let its caller notice the stop.
      struct sigaction action {};
      action.sa_handler = request_stop;
      sigemptyset(&action.sa_mask);
      sigaction(stop_signal_numbers[i], &action, nullptr);
    }
  }
}

StopSignals::~StopSignals() {
  --depth;
  if (!outermost) {
    return;
  }
  for (std::size_t i = 0; i < stop_signal_numbers.size(); ++i) {
    sigaction(stop_signal_numbers[i], &found[i], nullptr);
  }
}

bool stop_signals_installed() { return depth > 0; }

int stop_signal() { return last_signal; }

int stop_signals_caught() { return caught; }

void stop_signals_for_new_program() {
  for (std::size_t i = 0; i < stop_signal_numbers.size(); ++i) {
    struct sigaction action {};
    // ignored_at_start keeps its values after the outermost guard ends, so it counts only while
    // depth is above 0.
    action.sa_handler = depth > 0 && ignored_at_start[i] ? SIG_IGN : SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(stop_signal_numbers[i], &action, nullptr);
  }
}

}  // namespace varnolt::sim
