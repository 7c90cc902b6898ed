// SPDX-License-Identifier: MIT
// Every file a design run writes, in one table beside the options': the
// option that names it, what it is (for the messages: "the plot"), whether
// it needs the pattern solved, where its name stands in the options, and
// its writer. The refusals of the command line (two outputs to one file,
// the outputs beside --drawing), the run's early test that each can be
// written, the pattern's solving and the writing once the run has ended all
// go through its rows, so that an output cannot be half-added.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "run/design_plan.h"
#include "run/design_run.h"

namespace varnolt::sim {

// The text of an output of a run whose every design's sweep was solved.
using OutputWriter = std::string (*)(const DesignPlan& plan, const DesignRunResult& result);

struct OutputRow {
  std::string_view option;  // "--svg"
  std::string_view what;    // "the plot"
  bool needs_pattern = false;
  std::string RawOptions::*file = nullptr;
  OutputWriter write = nullptr;
};

// The rows in the order the files are checked and written: the VSWR plot,
// the Smith chart, the gain's plot, the NEC2 deck to exchange, the
// pattern's plot, the S11 file.
std::span<const OutputRow> output_table();

// Whether options ask for an output that needs the pattern solved.
bool outputs_need_pattern(const RawOptions& options);

}  // namespace varnolt::sim
