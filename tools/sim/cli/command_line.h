// SPDX-License-Identifier: MIT
// The command line of varnolt-sim read: what a builder asks for, checked and
// with every default filled in (cli/raw_options), or the reason the request
// cannot be run; the usage text and the refusal's line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/raw_options.h"

namespace varnolt::sim {

enum class Request { run, help, version, bands, usage_error };

struct ParsedCommandLine {
  Request request = Request::usage_error;
  RawOptions options;  // complete only when request is run
  // One line, when request is usage_error: what is refused and why, naming
  // the option ("--cone takes a whole number from 1 to 999, not \"none\""),
  // an option meant by one that is not ("unknown option \"--fmni\"; did you
  // mean --fmin?"), or one given twice.
  std::string error;
  // bands: the list of named bands to print (--bands, in the region of
  // --region).
  std::string band_list;
};

// args excludes the program name. Numbers are read whole ("100MHz" is an
// error), in plain or exponent notation, after white space and a "+" if any,
// as the calculator reads its answers; "--name value" and "--name=value" are
// both accepted. Every option that takes a value takes one only: given
// twice, it is refused. --help and --version win over every other option, even
// erroneous ones, so that a builder can always reach the usage. An error
// names the option and the figure that is wrong, and the default when a
// default is what does not fit; a figure given is written as given (its
// shortest round-trip decimal, a typed figure of more than 17 significant
// digits cut as text/message_figures.h's typed_text cuts it), a default or a
// figure computed with the digits that tell it from the one it is compared
// with (0.8 * 146 as 116.8), never more than 17 significant digits. --cover takes the place of
// --fmin and of every option that describes one design or its sweep, and refuses them. cores is
// what the machine reports (0 when it cannot tell, taken as 1).
ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args, unsigned cores);

// The usage text printed by --help, made from the table of options
// (cli/option_table.h): the synopsis of each run, then every option with its
// value and its help, in lines of at most 79 characters.
std::string usage_text();

// The line written to standard error for a usage error: "varnolt-sim: ",
// the error, then "; see varnolt-sim --help" (" see ..." after a question
// such as "did you mean --fmin?"), and a newline. The usage itself is left
// to --help, so that the reason stays on the screen.
std::string refusal_text(std::string_view error);

}  // namespace varnolt::sim
