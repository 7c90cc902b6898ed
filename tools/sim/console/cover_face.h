// SPDX-License-Identifier: MIT
// The console's face of varnolt-sim --cover: the search run (run/cover_run)
// and its report (report/cover_report) on standard output, the proposal's
// plot, or with --deck the decks of its first round.
#pragma once

#include "cli/command_line.h"

namespace varnolt::sim {

// Runs the search of options.cover with nec2c and writes its report to
// standard output, and the proposal's plot to options.svg when asked; with
// options.deck it prints the decks of the first round instead and runs
// nothing. A reader of standard output that has gone ends the report or the
// decks, and nothing else. Exit status: 0 a design covers the band; 1 nec2c
// failed, the search took longer than --timeout, or an output could not be
// written; 2 the proposal does not hold --tolerance's builds; 3 nec2c is not
// on the PATH; 4 no design covers the band; 128 + the signal's number when
// stopped by one.
int run_cover_face(const RawOptions& options);

}  // namespace varnolt::sim
