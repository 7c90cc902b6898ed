/*
 * Turns the arguments into checked options or a one-line refusal, and expands the checked sweep
 * into its frequencies. parse_command_line looks through the whole list for help, then for the
 * version, and then reads the options from left to right, with a Parser taking values off the same
 * list. The readers return empty on bad text, the Parser words the error, and the first error ends
 * the reading. Defaults that follow from Fmin are filled in last, and sweep_frequencies relies on
 * the range checks made after them.
 */
#include "sim_options.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace varnolt::sim {
namespace {

// Beyond this a sweep is a typing slip, not a plan: each frequency is a
// full matrix solution.
constexpr double most_frequencies = 100000.0;

// The end pointer must be reached, so "100MHz" is refused at its M. from_chars also accepts "inf"
// and "nan", which the finite check turns away, and reports a figure too large for a double
// through ec.
std::optional<double> read_number(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "4.5" stops at the point and is refused as not read to its end; "0", "-1" and "1000" read well
// but fall outside the range, and a figure too large for an int fails through ec.
std::optional<int> read_count(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > 999) {
    return std::nullopt;
  }
  return value;
}

// Refers to the caller's list without copying it, so the list must outlive the parser. next is the
// index of the first argument not yet taken, shared by the option loop and value().
struct Parser {
  const std::vector<std::string_view>& args;
  std::size_t next = 0;
  std::string error;

  // The value of option name, given either inline after '=' or as the next
  // argument; empty optional (and error set) when missing.
  std::optional<std::string_view> value(std::string_view name,
                                        std::optional<std::string_view> inline_value) {
    // An inline value leaves next alone, and may be empty: "--svg=" counts as given, and it is for
    // the option to refuse it.
    if (inline_value) {
      return inline_value;
    }
    if (next >= args.size()) {
      error = "option " + std::string(name) + " needs a value";
      return std::nullopt;
    }
    // Taken whatever it looks like: in "--fmin --csv" the text "--csv" becomes the value, which
    // positive() then refuses as no number.
    return args[next++];
  }

  // Writes out on success alone, so a refused value leaves the option as it was. A missing value
  // keeps the error that value() has set.
  bool positive(std::string_view name, std::optional<std::string_view> inline_value, double& out) {
    const auto text = value(name, inline_value);
    if (!text) {
      return false;
    }
    const auto number = read_number(*text);
    if (!number || *number <= 0.0) {
      error = std::string(name) + " takes a positive number, not \"" + std::string(*text) + "\"";
      return false;
    }
    out = *number;
    return true;
  }

  bool count(std::string_view name, std::optional<std::string_view> inline_value, int& out) {
    const auto text = value(name, inline_value);
    if (!text) {
      return false;
    }
    const auto number = read_count(*text);
    if (!number) {
      error = std::string(name) + " takes a whole number from 1 to 999, not \"" +
              std::string(*text) + "\"";
      return false;
    }
    out = *number;
    return true;
  }
};

}  // namespace

// The defaults stand here as plain text; a change to one in SimOptions or parse_command_line has
// to be made here as well.
std::string usage_text() {
  return "usage: varnolt-sim --fmin MHZ [--cmin IN] [--disc N] [--cone N] [--radius IN]\n"
         "                   [--from MHZ] [--to MHZ] [--step MHZ] [--z0 OHMS] [--jobs N]\n"
         "                   [--compare DISC/CONE] [--csv] [--svg FILE] [--deck]\n"
         "                   [--drawing FILE]\n"
         "       varnolt-sim --help | --version\n"
         "\n"
         "Simulates with nec2c the VSWR of the disc-cone antenna that varnolt designs\n"
         "for FMIN, as a wire model in free space.\n"
         "\n"
         "  --fmin MHZ       lowest frequency of the design (required)\n"
         "  --cmin IN        apex diameter of the cone (default: calculated, Ls / 22.1)\n"
         "  --disc N         disc radials (default 4)\n"
         "  --cone N         cone radials (default 8)\n"
         "  --radius IN      wire radius (default 0.125, for 1/4-inch tubing)\n"
         "  --from MHZ       start of the sweep (default 0.8 * FMIN)\n"
         "  --to MHZ         end of the sweep (default 10 * FMIN)\n"
         "  --step MHZ       step of the sweep (default FMIN / 20)\n"
         "  --z0 OHMS        impedance of the feed line (default 50)\n"
         "  --jobs N         nec2c processes at once (default: one per core)\n"
         "  --compare D/C    also simulate D disc and C cone radials, same design\n"
         "  --csv            write the table as CSV (the summary then goes to stderr)\n"
         "  --svg FILE       write a plot of VSWR against frequency to FILE\n"
         "  --deck           print the NEC2 deck and run nothing\n"
         "  --drawing FILE   draw the design with every length to FILE, and run nothing\n"
         "\n"
         "Exit status: 0 done, 1 nec2c failed, 2 bad options or a design the model\n"
         "cannot hold, 3 nec2c not found.\n";
}

// The request starts as usage_error and becomes run on the last step, so each early return with an
// error need set the text alone.
ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args, unsigned cores) {
  ParsedCommandLine parsed;
  // A pass of its own, before the one for --version, so that help wins whichever comes first. It
  // looks at values too: "--svg --help" shows the usage.
  for (const auto arg : args) {
    if (arg == "--help" || arg == "-h") {
      parsed.request = Request::help;
      return parsed;
    }
  }
  for (const auto arg : args) {
    if (arg == "--version") {
      parsed.request = Request::version;
      return parsed;
    }
  }

  SimOptions& o = parsed.options;
  o.jobs = cores == 0 ? 1 : cores;
  bool have_fmin = false;
  // Kept apart from the options until the loop is over, because their defaults need Fmin, which
  // may come later, as in "--from 80 --fmin 100".
  std::optional<double> from;
  std::optional<double> to;
  std::optional<double> step;
  Parser p{args, 0, {}};
  bool ok = true;
  while (ok && p.next < args.size()) {
    const std::string_view arg = args[p.next++];
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    // Split at the first '=', so "--svg=a=b.svg" names the file a=b.svg. An argument without the
    // leading dashes is left whole.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    // Stays 0 when the value is refused, and from, to or step then takes that 0; it goes no
    // further, as the error return comes before the defaults.
    double number = 0.0;
    if (name == "--fmin") {
      ok = p.positive(name, inline_value, o.fmin);
      have_fmin = ok;
    } else if (name == "--cmin") {
      ok = p.positive(name, inline_value, o.cmin);
    } else if (name == "--disc") {
      ok = p.count(name, inline_value, o.disc);
    } else if (name == "--cone") {
      ok = p.count(name, inline_value, o.cone);
    } else if (name == "--radius") {
      ok = p.positive(name, inline_value, o.radius);
    } else if (name == "--from") {
      ok = p.positive(name, inline_value, number);
      from = number;
    } else if (name == "--to") {
      ok = p.positive(name, inline_value, number);
      to = number;
    } else if (name == "--step") {
      ok = p.positive(name, inline_value, number);
      step = number;
    } else if (name == "--z0") {
      ok = p.positive(name, inline_value, o.z0);
    } else if (name == "--jobs") {
      int jobs = 0;
      ok = p.count(name, inline_value, jobs);
      o.jobs = static_cast<unsigned>(jobs);
    } else if (name == "--compare") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      if (ok) {
        // "4/8" gives "4" and "8". "4/8/2" leaves "8/2" for the cone, which read_count refuses at
        // its slash, and "/8" fails on the empty disc count.
        const auto slash = text->find('/');
        const auto disc =
            slash == std::string_view::npos ? std::nullopt : read_count(text->substr(0, slash));
        const auto cone =
            slash == std::string_view::npos ? std::nullopt : read_count(text->substr(slash + 1));
        ok = disc && cone;
        if (ok) {
          o.compare_disc = disc;
          o.compare_cone = cone;
        } else {
          p.error = "--compare takes DISC/CONE radial counts such as 4/8, not \"" +
                    std::string(*text) + "\"";
        }
      }
    } else if ((name == "--csv" || name == "--deck") && !inline_value) {
      (name == "--csv" ? o.csv : o.deck) = true;
    } else if (name == "--svg" || name == "--drawing") {
      const auto text = p.value(name, inline_value);
      // An empty name is refused because an empty string in the options means no file. When the
      // value is missing altogether, value() has already set the error, which is kept below.
      ok = text && !text->empty();
      if (ok) {
        (name == "--svg" ? o.svg : o.drawing) = std::string(*text);
      } else if (p.error.empty()) {
        p.error = std::string(name) + " needs a file name";
      }
    } else {
      // Reached by "--csv=yes" and "--deck=yes" too, since those two match without a value alone.
      ok = false;
      p.error = "unknown option \"" + std::string(arg) + "\"";
    }
  }
  if (!ok) {
    parsed.error = p.error;
    return parsed;
  }
  if (!have_fmin) {
    parsed.error = "--fmin is required";
    return parsed;
  }
  // Checked after the loop, so that the order of the options makes no difference.
  if (!o.drawing.empty() && (!o.svg.empty() || o.csv)) {
    parsed.error = "--drawing runs no simulation: ask for --svg or --csv in a run of their own";
    return parsed;
  }
  // For Fmin 100 the defaults are 80 to 1000 MHz in steps of 5.
  o.from = from.value_or(0.8 * o.fmin);
  o.to = to.value_or(10.0 * o.fmin);
  o.step = step.value_or(o.fmin / 20.0);
  // Equal ends pass and give one frequency. A default end counts as well: --fmin 100 with --from
  // 2000 is refused, as the sweep would end at 1000.
  if (o.to < o.from) {
    parsed.error = "--to must not be below --from";
    return parsed;
  }
  // A span of n steps has n + 1 frequencies, hence >=: 99999 steps make 100000 and pass. The bound
  // also keeps the conversion to an integer in sweep_frequencies within range.
  if ((o.to - o.from) / o.step >= most_frequencies) {
    parsed.error = "--step is too small: the sweep would have more than 100000 frequencies";
    return parsed;
  }
  parsed.request = Request::run;
  return parsed;
}

// Needs a positive step and to not below from, as parse_command_line leaves them; the list then
// holds at least from, and back() is valid.
std::vector<double> sweep_frequencies(const SimOptions& options) {
  std::vector<double> frequencies;
  const double span = (options.to - options.from) / options.step;
  // Without the small addition, a quotient rounded to 2.9999999999999996 would floor to 2 and lose
  // the last frequency. A step that does not fit stops short: 80 to 100 in steps of 15 gives 80
  // and 95.
  const auto last = static_cast<std::size_t>(std::floor(span + 1e-6));
  frequencies.reserve(last + 1);
  for (std::size_t k = 0; k <= last; ++k) {
    frequencies.push_back(options.from + static_cast<double>(k) * options.step);
  }
  if (std::abs(frequencies.back() - options.to) <= 1e-6 * options.step) {
    frequencies.back() = options.to;  // so that the table ends on the figure asked for
  }
  return frequencies;
}

}  // namespace varnolt::sim
