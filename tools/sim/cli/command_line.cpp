// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "cli/bare_lengths.h"
#include "cli/line_refusals.h"
#include "cli/near_miss.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Lines of the usage are at most this long.
constexpr std::size_t usage_width = 79;
// Where the help of an option starts in the usage's list.
constexpr std::size_t help_column = 21;

// An option given, with its value as typed (empty for a flag).
struct Given {
  const OptionRow* row = nullptr;
  std::string_view value;
};

std::optional<Request> information_request(const std::vector<std::string_view>& args) {
  bool version = false;
  bool bands = false;
  for (const auto arg : args) {
    const OptionRow* row = option_named(arg);
    if (row != nullptr && row->name == "--help") {
      return Request::help;
    }
    version = version || (row != nullptr && row->name == "--version");
  }
  // --bands with no list after it (nothing, or another option) lists them.
  for (std::size_t k = 0; k < args.size(); ++k) {
    bands =
        bands || (args[k] == "--bands" && (k + 1 == args.size() || args[k + 1].starts_with('-')));
  }
  if (version) {
    return Request::version;
  }
  return bands ? std::optional(Request::bands) : std::nullopt;
}

// The list of --bands, in the region of --region if it is given (and nothing
// else but --bands); else why not.
std::string band_list_request(const std::vector<std::string_view>& args,
                              ParsedCommandLine& parsed) {
  CommandLine line;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const OptionRow* row = option_named(args[k].substr(0, args[k].find('=')));
    if (row != nullptr && row->name == "--bands" && args[k] == "--bands") {
      continue;
    }
    if (row == nullptr || row->name != "--region") {
      return "--bands lists the named bands, with --region at most, not with " + quoted(args[k]);
    }
    const bool inline_value = args[k].find('=') != std::string_view::npos;
    if (!inline_value && k + 1 == args.size()) {
      return "option --region needs a value";
    }
    const std::string_view value = inline_value ? args[k].substr(args[k].find('=') + 1) : args[++k];
    if (std::string error = row->read(row->name, value, line); !error.empty()) {
      return error;
    }
  }
  parsed.band_list = named_bands_text(line.region);
  return {};
}

// The choices of --cover that --max-radials leaves, the others ruled out;
// why none is left, when none is.
std::string limit_radials(CommandLine& line) {
  const int most = line.max_radials;
  if (most == 0) {
    return {};
  }
  std::vector<RadialChoice> kept;
  for (const RadialChoice& c : line.cover.choices) {
    const int over = std::max(c.disc_radials, c.cone_radials);
    if (over <= most) {
      kept.push_back(c);
      continue;
    }
    const bool disc = c.disc_radials > most;
    line.cover.ruled_out.push_back(
        {c, "ruled out: " +
                radials_text(disc ? c.disc_radials : c.cone_radials, disc ? "disc" : "cone") +
                ", more than --max-radials " + std::to_string(most)});
  }
  if (kept.empty()) {
    return "--max-radials " + std::to_string(most) +
           " leaves none of the radial choices to search: each has more disc or cone radials";
  }
  line.cover.choices = kept;
  return {};
}

// --cover's list read whole, in the line's region and with its limit.
std::string read_cover(CommandLine& line) {
  const BandListRead read =
      read_band_list("--cover", line.cover_text, line.region, line.cover.max_vswr);
  if (!read.error.empty()) {
    return read.error;
  }
  line.cover.bands = read.bands;
  line.cover.low_mhz = read.bands.front().low_mhz;
  line.cover.high_mhz = read.bands.back().high_mhz;
  if (std::string limited = limit_radials(line); !limited.empty()) {
    return limited;
  }
  line.options.cover = line.cover;
  return {};
}

std::string unknown_option(std::string_view arg) {
  static const std::vector<KnownOption> known = [] {
    std::vector<KnownOption> all;
    for (const OptionRow& row : option_table()) {
      all.push_back({row.name, !row.value.empty()});
    }
    return all;
  }();
  std::string error = "unknown option " + quoted(arg);
  const std::string_view name = arg.starts_with('-') ? arg.substr(0, arg.find('=')) : arg;
  if (option_named(name) == nullptr) {
    if (const auto meant = near_miss(name, known)) {
      error += "; did you mean " + *meant + "?";
    }
  }
  return error;
}

const Given* given_before(const std::vector<Given>& given, const OptionRow* row) {
  for (const Given& g : given) {
    if (g.row == row) {
      return &g;
    }
  }
  return nullptr;
}

// Reads every argument through its option's row, in order; empty when each
// is taken, else why the first that is not is refused.
std::string read_arguments(const std::vector<std::string_view>& args, CommandLine& line,
                           std::vector<Given>& given) {
  for (std::size_t next = 0; next < args.size();) {
    const std::string_view arg = args[next++];
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    const OptionRow* row = option_named(name);
    if (row == nullptr || row->read == nullptr || (row->value.empty() && inline_value)) {
      return unknown_option(arg);
    }
    std::string_view value;
    if (!row->value.empty()) {
      const bool optional = row->value_optional;
      const bool left_out =
          !inline_value && (next == args.size() || (optional && args[next].starts_with('-')));
      if (left_out && !optional) {
        return "option " + std::string(name) + " needs a value";
      }
      value = inline_value ? *inline_value : left_out ? std::string_view() : args[next++];
      if (const Given* before = row->repeats ? nullptr : given_before(given, row)) {
        return std::string(row->name) + " is given twice (" + quoted(before->value) + ", then " +
               quoted(value) + "): give it once";
      }
    }
    given.push_back({row, value});
    if (std::string error = row->read(row->name, value, line); !error.empty()) {
      return error;
    }
  }
  return {};
}

// The options of the design that --cover holds through its search (its
// site, its feed line, --cmin and --s), as typed, for the command lines it
// proposes.
void carry_design_options(const std::vector<Given>& given, RawOptions& options) {
  constexpr std::string_view carried[] = {
      "--cmin",           "--s",     "--ground",   "--height",   "--mast",    "--mast-diameter",
      "--mast-insulated", "--choke", "--choke-at", "--feedline", "--at-radio"};
  for (const Given& g : given) {
    if (std::find(std::begin(carried), std::end(carried), g.row->name) != std::end(carried)) {
      options.carried.emplace_back(std::string(g.row->name), std::string(g.value));
    }
  }
}

// Under --units metric, wherever it stands on the line, the first length
// given without a unit; empty when there is none, or no --units metric.
std::string bare_lengths_error(const std::vector<Given>& given, const RawOptions& options) {
  if (options.units != LengthSystem::metric) {
    return {};
  }
  for (const Given& g : given) {
    if (takes_length(g.row->value)) {
      if (std::string error = bare_length_refusal(g.row->name, g.value); !error.empty()) {
        return error;
      }
    }
  }
  return {};
}

const OptionRow& required_of(Runs runs) {
  for (const OptionRow& row : option_table()) {
    if (row.runs == runs && row.required) {
      return row;
    }
  }
  assert(false && "each run has one required option");
  return option_table().front();
}

// Whether the options given belong to the run they make: the cover run's
// option makes a search, which takes none of a design run's, and its own
// go with it alone; a design run needs its required one.
std::string runs_error(const std::vector<Given>& given) {
  const OptionRow& search = required_of(Runs::cover);
  const Given* design_only = nullptr;
  const Given* cover_only = nullptr;
  for (const Given& g : given) {
    if (g.row->runs == Runs::design && design_only == nullptr) {
      design_only = &g;
    }
    if (g.row->runs == Runs::cover && g.row != &search && cover_only == nullptr) {
      cover_only = &g;
    }
  }
  if (given_before(given, &search) != nullptr) {
    return design_only == nullptr ? std::string()
                                  : std::string(search.name) +
                                        " searches for Fmin and the radial counts itself, and "
                                        "for Cmin unless --cmin gives it, on a sweep of its "
                                        "band: it takes no " +
                                        std::string(design_only->row->name);
  }
  if (cover_only != nullptr) {
    return std::string(cover_only->row->name) + " goes with " + std::string(search.name) + " " +
           std::string(search.value);
  }
  const OptionRow& design = required_of(Runs::design);
  return given_before(given, &design) == nullptr ? std::string(design.name) + " is required"
                                                 : std::string();
}

// words joined by spaces in lines of the usage's width, the first after
// first, the others after indent spaces.
std::string wrapped(const std::vector<std::string>& words, std::string first, std::size_t indent) {
  std::string text = std::move(first);
  std::size_t line_start = 0;
  bool line_empty = true;
  for (const std::string& word : words) {
    if (!line_empty && text.size() - line_start + 1 + word.size() > usage_width) {
      text += "\n";
      line_start = text.size();
      text += std::string(indent, ' ');
      line_empty = true;
    }
    text += (line_empty ? "" : " ") + word;
    line_empty = false;
  }
  return text + "\n";
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) {
      words.emplace_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return words;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
std::string with_value(const OptionRow& row) {
  std::string text(row.name);
  if (!row.value.empty()) {
    text += ' ';
    text += row.value;
  }
  return text;
}

// A run's synopsis: its required option, then the others it takes, in the
// table's order.
std::string synopsis(Runs runs, std::string_view lead) {
  const OptionRow& required = required_of(runs);
  std::vector<std::string> words{with_value(required)};
  for (const OptionRow& row : option_table()) {
    if ((row.runs == runs || row.runs == Runs::both) && &row != &required) {
      std::string word(1, '[');
      word += with_value(row);
      word += ']';
      words.push_back(std::move(word));
    }
  }
  return wrapped(words, std::string(lead), lead.size());
}

std::string option_list() {
  std::string text;
  for (const OptionRow& row : option_table()) {
    std::string tag(2, ' ');
    tag += row.name;
    if (!row.alias.empty()) {
      tag += ", ";
      tag += row.alias;
    }
    if (!row.value.empty()) {
      tag += ' ';
      tag += row.value;
    }
    if (tag.size() + 1 > help_column) {
      text += tag + "\n";
      tag.clear();
    }
    tag.resize(help_column, ' ');
    text += wrapped(words_of(row.help), tag, help_column);
  }
  return text;
}

}  // namespace

std::string usage_text() {
  std::string information = "       varnolt-sim";
  for (const OptionRow& row : option_table()) {
    if (row.runs == Runs::neither) {
      information += (information.ends_with("sim") ? " " : " | ") + std::string(row.name);
    }
  }
  information += " | --bands [--region 1|2|3]";
  return synopsis(Runs::design, "usage: varnolt-sim ") +
         synopsis(Runs::cover, "       varnolt-sim ") + information +
         "\n"
         "\n"
         "Simulates with nec2c the VSWR and the radiation pattern of the disc-cone\n"
         "antenna that varnolt designs for FMIN, as a wire model in free space or over\n"
         "a ground; or, with --cover, searches for the design that covers a band.\n"
         "\n" +
         option_list() +
         "\n"
         "Exit status: 0 done, 1 nec2c failed or timed out or an output could not be\n"
         "written, 2 bad options or a design the model cannot hold, 3 nec2c not found,\n"
         "4 no design covers the band of --cover, 128 + the signal's number when\n"
         "stopped by a signal (130 for Ctrl-C).\n";
}

std::string refusal_text(std::string_view error) {
  return "varnolt-sim: " + std::string(error) + (error.ends_with('?') ? " " : "; ") +
         "see varnolt-sim --help\n";
}

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args, unsigned cores) {
  ParsedCommandLine parsed;
  if (const auto request = information_request(args)) {
    parsed.request = *request;
    if (*request == Request::bands) {
      parsed.error = band_list_request(args, parsed);
      parsed.request = parsed.error.empty() ? Request::bands : Request::usage_error;
    }
    return parsed;
  }
  CommandLine line;
  line.options.jobs = cores == 0 ? 1 : cores;
  std::vector<Given> given;
  parsed.error = read_arguments(args, line, given);
  if (parsed.error.empty()) {
    parsed.error = bare_lengths_error(given, line.options);
  }
  if (parsed.error.empty()) {
    parsed.error = runs_error(given);
  }
  if (parsed.error.empty()) {
    if (given_before(given, &required_of(Runs::cover)) != nullptr) {
      parsed.error = read_cover(line);
      if (parsed.error.empty()) {
        parsed.error = cover_site_refusal(line);
      }
      if (parsed.error.empty()) {
        parsed.error = tolerance_refusal(line.options);
      }
      carry_design_options(given, line.options);
    } else {
      parsed.error = design_line_refusal(line);
      if (parsed.error.empty() && !line.bands_text.empty()) {
        const BandListRead read = read_band_list("--bands", line.bands_text, line.region, 3.0);
        parsed.error = read.error;
        line.options.bands = read.bands;
      }
    }
  }
  parsed.options = std::move(line.options);
  parsed.request = parsed.error.empty() ? Request::run : Request::usage_error;
  return parsed;
}

}  // namespace varnolt::sim
