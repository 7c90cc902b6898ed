// SPDX-License-Identifier: MIT
// The console's streams as varnolt-sim writes them: its messages on
// standard error, standard output with every write checked, the progress
// line on a terminal, and the files of the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/sweep.h"
#include "model/sweep_model.h"

namespace varnolt::sim {

// "varnolt-sim: message" and a line break, on standard error.
void say(const std::string& message);

// The nec2c on the PATH, or empty after telling the builder how to install
// it.
std::string engine_or_explain();

// Whether an output of the run (what: "the plot") can be written at path
// (output_place_error), after saying why not, with the path and the system's
// reason, when it cannot: "cannot write the plot to plots: Is a directory";
// true for an empty path, which asks for no file.
bool output_place_writable(const std::string& path, const std::string& what);

// text written to the output file at path (write_output): 0, or run_failed
// after saying "cannot write WHAT to PATH: " and the system's reason.
int write_output_file(const std::string& path, const std::string& what, std::string_view text);

// A standard stream that a report is written to. A reader of standard
// output that has gone (EPIPE, as with "| head -1") ends what is written
// there, silently: the run goes on, its files are still written, and its
// status is what it would have been. Any other failed write ends it too and
// is the run's failure; on standard error, where the report's lines go with
// --csv, so is every failed write.
struct StandardOutput {
  std::string what;  // what goes there, for the message: "the table"
  int fd = 1;
  bool reader_gone = false;
  int error = 0;  // of the write that failed, but EPIPE on standard output
};
void write_out(StandardOutput& out, std::string_view text);
// 0, or run_failed after saying "cannot write WHAT to standard output: "
// (or "standard error") and the reason.
int output_status(const StandardOutput& out);

// The decks of every band of every model, in order, to standard output
// (as "the decks"): output_status's 0 or run_failed.
int print_decks(const std::vector<SweepModel>& models, const Sweep& sweep);

// The progress line, on standard error when it is a terminal, else
// nowhere: a frame redrawn in place, erased when the run ends or while
// something else is written to the screen.
struct ProgressLine {
  bool on_terminal = false;
  std::string frame;  // on the screen now; empty when none is
};
ProgressLine progress_line_on_stderr();
void draw(ProgressLine& line, const std::string& frame);
void erase(ProgressLine& line);

}  // namespace varnolt::sim
