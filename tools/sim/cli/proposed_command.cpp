// SPDX-License-Identifier: MIT
#include "cli/proposed_command.h"

#include <algorithm>
#include <cctype>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// A value as typed, quoted for a shell where it holds more than letters,
// digits and "./+-" (2" and 1', as a builder may type inches and feet).
std::string shell_word(const std::string& typed) {
  const bool plain = std::all_of(typed.begin(), typed.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '/' || c == '+' ||
           c == '-';
  });
  if (plain && !typed.empty()) {
    return typed;
  }
  std::string quoted = "'";
  for (const char c : typed) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

std::string proposed_command(const RawOptions& options, const TrialOutcome& o) {
  std::string command = "varnolt-sim --fmin " + exact_text(o.inputs.fmin);
  // Inches, said so where a bare figure would be refused as ambiguous.
  const std::string inches = options.units == LengthSystem::metric ? "in" : "";
  if (o.inputs.cmin_entered != 0.0) {
    command += " --cmin " + exact_text(o.inputs.cmin_entered) + inches;
  }
  command += " --disc " + std::to_string(o.inputs.disc_radials) + " --cone " +
             std::to_string(o.inputs.cone_radials);
  if (!options.wire_option.empty()) {
    command += " " + options.wire_option + " " + shell_word(options.wire_typed);
  }
  if (options.z0 != 50.0) {
    command += " --z0 " + exact_text(options.z0);
  }
  // The rules the design was judged by, and so its hub.
  if (!options.min_gap_typed.empty()) {
    command += " --min-gap " + shell_word(options.min_gap_typed);
  }
  if (!options.min_clearance_typed.empty()) {
    command += " --min-clearance " + shell_word(options.min_clearance_typed);
  }
  if (options.units == LengthSystem::metric) {
    command += " --units metric";
  }
  return command;
}

}  // namespace varnolt::sim
