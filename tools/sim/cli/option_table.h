// SPDX-License-Identifier: MIT
// Every option of varnolt-sim in one table: the parser reads each option
// through its row, and the usage text, the options a design run and a
// --cover run take, and (through --help) the manual page's test all come
// from the same rows, so that no option is known to one and not the others.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/band_list.h"
#include "cli/raw_options.h"
#include "search/design_search.h"

namespace varnolt::sim {

// A command line as it is being read: the options so far, and what the
// refusals of the whole line need to know of how they were given.
struct CommandLine {
  RawOptions options;
  CoverRequest cover{0.0, 0.0, 3.0, builder_radial_choices(), {}, {}};
  // The sweep as given; each end and the step by default when absent.
  std::optional<double> from;
  std::optional<double> to;
  std::optional<double> step;
  bool height_given = false;
  // "--radius" or "--tube", whichever gave the wire: the two are one choice.
  std::string_view wire_option;
  // The mast's options, gathered into options.mast once the line is read:
  // those that need --mast are refused without it.
  MastRequest mast;
  bool mast_given = false;
  std::string mast_extra;  // the first option given that needs --mast, if any
  bool low_angle_given = false;
  // --cover's list as typed, read once the whole line is (its names need
  // --region, its limits --max-vswr); the region of --region.
  std::string_view cover_text;
  std::string_view bands_text;  // --bands LIST on a design run, read as --cover's is
  int region = default_region;
  // --max-radials: the most disc and the most cone radials a --cover choice
  // may have; 0 for no limit.
  std::int16_t max_radials = 0;
};

// The runs an option belongs to: a design run (--fmin), a --cover run, both,
// or neither (--help and --version, which run nothing).
enum class Runs { design, cover, both, neither };

// Reads the value of option name into line: empty when it is taken, else
// why it is refused (one line, as ParsedCommandLine::error). A flag's reader
// gets an empty value.
using OptionReader = std::string (*)(std::string_view name, std::string_view value,
                                     CommandLine& line);

struct OptionRow {
  std::string_view name;   // "--fmin"
  std::string_view alias;  // another name for it ("-h"), or empty
  // The value as the usage names it ("MHZ", "symmetric|full"); empty for a
  // flag, which takes none.
  std::string_view value;
  Runs runs = Runs::design;
  // The one option a run cannot go without (--fmin for a design run, --cover
  // for a search), written first in the run's usage and unbracketed.
  bool required = false;
  OptionReader read = nullptr;  // null for --help and --version
  std::string_view help;        // one paragraph, wrapped by the usage text
  // It may be given more than once, each value read in turn; otherwise a
  // second is refused.
  bool repeats = false;
  // Its value may be left out: the option then stands alone, before the
  // next option or at the end, and its reader is given an empty value.
  bool value_optional = false;
};

// The rows in the order of the usage.
std::span<const OptionRow> option_table();

// The row of name or of an alias; null for an option that is not one.
const OptionRow* option_named(std::string_view name);

}  // namespace varnolt::sim
