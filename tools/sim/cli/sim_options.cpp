// SPDX-License-Identifier: MIT
#include "cli/sim_options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Beyond this a sweep is a typing slip, not a plan: each frequency is a
// full matrix solution.
constexpr double most_frequencies = 100000.0;

bool white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text of a number without what the calculator also skips before one:
// white space, then a "+" (a "-" stays, to be refused as not positive).
std::string_view without_lead(std::string_view text) {
  while (!text.empty() && white(text.front())) {
    text.remove_prefix(1);
  }
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

enum class Reading { number, not_a_number, too_large, too_small };

struct NumberRead {
  Reading reading = Reading::not_a_number;
  double value = 0.0;
};

NumberRead read_number(std::string_view text) {
  text = without_lead(text);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    return {};
  }
  if (ec == std::errc::result_out_of_range) {
    // Out of range either way; a negative exponent is the way to zero.
    const auto mark = text.find_first_of("eE");
    const bool small =
        mark != std::string_view::npos && mark + 1 < text.size() && text[mark + 1] == '-';
    return {small ? Reading::too_small : Reading::too_large, 0.0};
  }
  if (!std::isfinite(value)) {
    return {};
  }
  return {Reading::number, value};
}

std::optional<int> read_count(std::string_view text) {
  text = without_lead(text);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > 999) {
    return std::nullopt;
  }
  return value;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

struct Parser {
  const std::vector<std::string_view>& args;
  std::size_t next = 0;
  std::string error;

  // The value of option name, given either inline after '=' or as the next
  // argument; empty optional (and error set) when missing.
  std::optional<std::string_view> value(std::string_view name,
                                        std::optional<std::string_view> inline_value) {
    if (inline_value) {
      return inline_value;
    }
    if (next >= args.size()) {
      error = "option " + std::string(name) + " needs a value";
      return std::nullopt;
    }
    return args[next++];
  }

  bool positive(std::string_view name, std::optional<std::string_view> inline_value, double& out,
                const char* what = "a positive number") {
    const auto text = value(name, inline_value);
    if (!text) {
      return false;
    }
    const NumberRead number = read_number(*text);
    switch (number.reading) {
      case Reading::too_large:
        error = std::string(name) + " " + std::string(*text) +
                " is beyond the largest number the program can hold";
        return false;
      case Reading::too_small:
        error =
            std::string(name) + " " + std::string(*text) + " is too close to zero to compute with";
        return false;
      case Reading::not_a_number:
        break;
      case Reading::number:
        if (number.value > 0.0) {
          out = number.value;
          return true;
        }
        break;
    }
    error = std::string(name) + " takes " + what + ", not " + quoted(*text);
    return false;
  }

  bool count(std::string_view name, std::optional<std::string_view> inline_value,
             std::int16_t& out) {
    const auto text = value(name, inline_value);
    if (!text) {
      return false;
    }
    const auto number = read_count(*text);
    if (!number) {
      error = std::string(name) + " takes a whole number from 1 to 999, not " + quoted(*text);
      return false;
    }
    out = static_cast<std::int16_t>(*number);
    return true;
  }
};

std::string mhz(double value) { return exact_text(value) + " MHz"; }

// "10ft", "10 ft", "3m", "120": the number and its unit, white space
// between them allowed.
std::pair<std::string_view, std::string_view> number_and_unit(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && std::isalpha(static_cast<unsigned char>(text[end - 1])) != 0) {
    --end;
  }
  std::string_view number = text.substr(0, end);
  while (!number.empty() && white(number.back())) {
    number.remove_suffix(1);
  }
  return {number, text.substr(end)};
}

// The options of the radiation pattern and the ground, once the sweep is
// known; empty when they make a run, else what is wrong with them.
std::string pattern_error(const SimOptions& o, bool height_given, bool low_angle_given) {
  const bool over_ground = o.ground.kind != GroundKind::free_space;
  if (over_ground && !height_given) {
    return "--ground " + (o.ground.name.empty() ? std::string("EPS,SIGMA") : o.ground.name) +
           " needs --height, the height of the cone's tips above the ground (such as 10ft)";
  }
  if (!over_ground && height_given) {
    return "--height is the height above a ground: give --ground as well";
  }
  const bool asked = o.pattern || !o.pattern_svg.empty();
  if (!o.drawing.empty() && asked) {
    return "--drawing runs no simulation: ask for --pattern or --pattern-svg in a run of their "
           "own";
  }
  if (low_angle_given && !asked) {
    return "--low-angle is where the pattern is read: give --pattern or --pattern-svg as well";
  }
  if (low_angle_given && o.ground.kind == GroundKind::real && o.low_angle == 0.0) {
    return "--low-angle 0 is the horizon, where over a real ground nec2c's space wave vanishes; "
           "give an angle above 0";
  }
  if (!o.pattern_at.empty() && o.pattern_svg.empty()) {
    return "--at gives the frequencies of the pattern's plot: give --pattern-svg as well";
  }
  for (const double f : o.pattern_at) {
    if (f < o.from * (1.0 - 1e-9) || f > o.to * (1.0 + 1e-9)) {
      return "--at " + mhz(f) + " is outside the sweep, " + exact_text(o.from) + " to " + mhz(o.to);
    }
  }
  return {};
}

// "LOW-HIGH", both in MHz, LOW > 0 and HIGH not below it: the band, or the
// error.
std::string read_band(std::string_view text, CoverRequest& cover) {
  std::string usage = "--cover takes a band LOW-HIGH in MHz, such as 144-440, not " + quoted(text);
  std::size_t dash = std::string_view::npos;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '-' && text[i - 1] != 'e' && text[i - 1] != 'E') {
      dash = i;
      break;
    }
  }
  if (dash == std::string_view::npos) {
    return usage;
  }
  const NumberRead low = read_number(text.substr(0, dash));
  const NumberRead high = read_number(text.substr(dash + 1));
  if (low.reading != Reading::number || high.reading != Reading::number || !(low.value > 0.0) ||
      !(high.value > 0.0)) {
    return usage;
  }
  if (high.value < low.value) {
    return "--cover " + std::string(text) + ": its top (" + mhz(high.value) +
           ") is below its bottom (" + mhz(low.value) + ")";
  }
  cover.low_mhz = low.value;
  cover.high_mhz = high.value;
  return {};
}

// "DISC/CONE,DISC/CONE,...", each count 1 to 999.
bool read_radial_choices(std::string_view text, std::vector<RadialChoice>& choices) {
  choices.clear();
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view one = text.substr(0, comma);
    const std::size_t slash = one.find('/');
    if (slash == std::string_view::npos) {
      return false;
    }
    const auto disc = read_count(one.substr(0, slash));
    const auto cone = read_count(one.substr(slash + 1));
    if (!disc || !cone) {
      return false;
    }
    choices.push_back({static_cast<std::int16_t>(*disc), static_cast<std::int16_t>(*cone)});
    if (comma == std::string_view::npos) {
      return true;
    }
    text.remove_prefix(comma + 1);
  }
}

// The sweep's ends and step, given or by default, as a builder reads them;
// empty when they make a sweep, else what is wrong with them.
std::string sweep_error(const SimOptions& o, bool from_given, bool to_given, bool step_given) {
  if (!std::isfinite(o.to)) {
    return "--fmin " + exact_text(o.fmin) +
           " is too large: 10 Fmin, the default end of the sweep, is beyond the largest "
           "number; give --to";
  }
  if (o.step == 0.0) {
    return "--fmin " + exact_text(o.fmin) +
           " is too small: Fmin / 20, the default step of the sweep, is zero; give --step";
  }
  if (o.to < o.from) {
    if (from_given && to_given) {
      return "--to (" + mhz(o.to) + ") is below --from (" + mhz(o.from) + ")";
    }
    if (from_given) {
      return "--from (" + mhz(o.from) + ") is above 10 Fmin (" + mhz(o.to) +
             "), the default end of the sweep; give --to as well";
    }
    return "--to (" + mhz(o.to) + ") is below 0.8 Fmin (" + mhz(o.from) +
           "), the default start of the sweep; give --from as well";
  }
  if (!((o.to - o.from) / o.step < most_frequencies)) {
    const std::string sweep = "the sweep from " + exact_text(o.from) + " to " + mhz(o.to);
    if (step_given) {
      return "--step (" + mhz(o.step) + ") is too small: " + sweep +
             " would have more than 100000 frequencies";
    }
    return sweep + " in steps of Fmin / 20 (" + mhz(o.step) +
           ") would have more than 100000 frequencies; give a larger --step";
  }
  return {};
}

// Options of a run with --cover as well as of one without.
bool for_both(std::string_view name) {
  return name == "--radius" || name == "--z0" || name == "--jobs" || name == "--timeout" ||
         name == "--svg" || name == "--deck";
}

bool cover_option(std::string_view name) {
  return name == "--cover" || name == "--max-vswr" || name == "--radials";
}

}  // namespace

std::string usage_text() {
  return "usage: varnolt-sim --fmin MHZ [--cmin IN] [--disc N] [--cone N] [--radius IN]\n"
         "                   [--from MHZ] [--to MHZ] [--step MHZ] [--z0 OHMS] [--jobs N]\n"
         "                   [--timeout SECONDS] [--model symmetric|full]\n"
         "                   [--segments graded|equal] [--compare DISC/CONE] [--csv]\n"
         "                   [--svg FILE] [--deck] [--drawing FILE]\n"
         "                   [--ground KIND --height LENGTH] [--pattern]\n"
         "                   [--pattern-svg FILE] [--at MHZ,...] [--low-angle DEG]\n"
         "       varnolt-sim --cover LOW-HIGH [--max-vswr V] [--radials D/C,...]\n"
         "                   [--radius IN] [--z0 OHMS] [--jobs N] [--timeout SECONDS]\n"
         "                   [--svg FILE] [--deck]\n"
         "       varnolt-sim --help | --version\n"
         "\n"
         "Simulates with nec2c the VSWR and the radiation pattern of the disc-cone\n"
         "antenna that varnolt designs for FMIN, as a wire model in free space or over\n"
         "a ground; or, with --cover, searches for the design that covers a band.\n"
         "\n"
         "  --fmin MHZ         lowest frequency of the design (required)\n"
         "  --cmin IN          apex diameter of the cone (default: calculated, Ls / 22.1)\n"
         "  --disc N           disc radials (default 4)\n"
         "  --cone N           cone radials (default 8)\n"
         "  --radius IN        wire radius (default: 1/4-inch tubing, or the thickest\n"
         "                     common tube or rod size that the design holds)\n"
         "  --from MHZ         start of the sweep (default 0.8 * FMIN)\n"
         "  --to MHZ           end of the sweep (default 10 * FMIN)\n"
         "  --step MHZ         step of the sweep (default FMIN / 20)\n"
         "  --z0 OHMS          impedance of the feed line (default 50)\n"
         "  --jobs N           nec2c processes at once (default: one per core)\n"
         "  --timeout SECONDS  stop the run if it takes longer (default: no limit)\n"
         "  --model M          symmetric: solve the design by its rotational symmetry\n"
         "                     where it allows (the default); full: as one structure\n"
         "  --segments S       graded: the symmetric model's radials in segments that\n"
         "                     grow outwards (the default); equal: no longer than S\n"
         "  --compare D/C      also simulate D disc and C cone radials, same design\n"
         "  --csv              write the table as CSV (the summary then goes to stderr)\n"
         "  --svg FILE         write a plot of VSWR against frequency to FILE\n"
         "  --deck             print the NEC2 decks of the run, and run nothing\n"
         "  --drawing FILE     draw the design with every length to FILE, and run nothing\n"
         "  --ground KIND      free (the default), perfect, sea, fresh, very-good,\n"
         "                     average, poor, city, or EPS,SIGMA (permittivity, S/m)\n"
         "  --height LENGTH    the cone's tips above the ground, in inches or with a\n"
         "                     unit: 120, 10ft, 3m (needed with a ground)\n"
         "  --pattern          add each frequency's peak gain, its elevation and the\n"
         "                     gain at a low angle to the table, and a summary\n"
         "  --pattern-svg FILE write elevation patterns at Fmin, 2, 4 and 10 Fmin to FILE\n"
         "  --at MHZ,...       the frequencies of --pattern-svg instead (up to six)\n"
         "  --low-angle DEG    where the low-angle gain is read (default: the horizon in\n"
         "                     free space, 5 degrees over a ground)\n"
         "  --cover LOW-HIGH   search for the smallest design, then the one with the\n"
         "                     fewest radials, whose VSWR stays below --max-vswr from\n"
         "                     LOW to HIGH MHz, and give the answers for varnolt\n"
         "  --max-vswr V       the VSWR the band must stay below (default 3)\n"
         "  --radials LIST     the radial choices searched, as DISC/CONE,... (default\n"
         "                     4/4,4/8,6/6,8/8,6/12,8/16,12/12,16/16,24/12,24/16)\n"
         "\n"
         "Exit status: 0 done, 1 nec2c failed or timed out or an output could not be\n"
         "written, 2 bad options or a design the model cannot hold, 3 nec2c not found,\n"
         "4 no design covers the band of --cover, 128 + the signal's number when\n"
         "stopped by a signal (130 for Ctrl-C).\n";
}

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args, unsigned cores) {
  ParsedCommandLine parsed;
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
  bool height_given = false;
  bool low_angle_given = false;
  std::optional<double> from;
  std::optional<double> to;
  std::optional<double> step;
  Parser p{args, 0, {}};
  bool ok = true;
  CoverRequest cover{0.0, 0.0, 3.0, builder_radial_choices()};
  bool have_cover = false;
  // What --cover refuses, and what goes only with it, as given.
  std::string one_design;
  std::string cover_only;
  while (ok && p.next < args.size()) {
    const std::string_view arg = args[p.next++];
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    double number = 0.0;
    if (name == "--fmin") {
      ok = p.positive(name, inline_value, o.fmin);
      have_fmin = ok;
    } else if (name == "--cmin") {
      ok = p.positive(name, inline_value, o.cmin_entered);
    } else if (name == "--disc") {
      ok = p.count(name, inline_value, o.disc_radials);
    } else if (name == "--cone") {
      ok = p.count(name, inline_value, o.cone_radials);
    } else if (name == "--radius") {
      ok = p.positive(name, inline_value, number);
      o.radius = number;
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
    } else if (name == "--timeout") {
      ok = p.positive(name, inline_value, number, "a positive number of seconds");
      o.timeout_seconds = number;
    } else if (name == "--jobs") {
      std::int16_t jobs = 0;
      ok = p.count(name, inline_value, jobs);
      o.jobs = static_cast<unsigned>(jobs);
    } else if (name == "--model") {
      const auto text = p.value(name, inline_value);
      ok = text && (*text == "symmetric" || *text == "full");
      if (ok) {
        o.model = *text == "full" ? ModelRequest::full : ModelRequest::symmetric;
      } else if (text) {
        p.error = "--model takes symmetric or full, not " + quoted(*text);
      }
    } else if (name == "--segments") {
      const auto text = p.value(name, inline_value);
      ok = text && (*text == "graded" || *text == "equal");
      if (ok) {
        o.segments = *text == "equal" ? Segmentation::equal : Segmentation::graded;
      } else if (text) {
        p.error = "--segments takes graded or equal, not " + quoted(*text);
      }
    } else if (name == "--compare") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      if (ok) {
        const auto slash = text->find('/');
        const auto disc =
            slash == std::string_view::npos ? std::nullopt : read_count(text->substr(0, slash));
        const auto cone =
            slash == std::string_view::npos ? std::nullopt : read_count(text->substr(slash + 1));
        ok = disc && cone;
        if (ok) {
          o.compare_disc_radials = static_cast<std::int16_t>(*disc);
          o.compare_cone_radials = static_cast<std::int16_t>(*cone);
        } else {
          p.error = "--compare takes DISC/CONE radial counts such as 4/8, not " + quoted(*text);
        }
      }
    } else if (name == "--ground") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      if (ok) {
        const auto comma = text->find(',');
        if (const auto named = ground_named(*text)) {
          o.ground = *named;
        } else if (comma != std::string_view::npos) {
          const NumberRead eps = read_number(text->substr(0, comma));
          const NumberRead sigma = read_number(text->substr(comma + 1));
          ok = eps.reading == Reading::number && eps.value >= 1.0 &&
               sigma.reading == Reading::number && sigma.value >= 0.0;
          o.ground = {GroundKind::real, "", eps.value, sigma.value};
        } else {
          ok = false;
        }
        if (!ok) {
          p.error =
              "--ground takes free, perfect, sea, fresh, very-good, average, poor or city, or "
              "EPS,SIGMA (a relative permittivity of at least 1 and a conductivity in S/m of at "
              "least 0, such as 13,0.005), not " +
              quoted(*text);
        }
      }
    } else if (name == "--height") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      if (ok) {
        const auto [length_text, unit] = number_and_unit(*text);
        const std::optional<double> scale = inches_per(unit);
        const NumberRead length = read_number(length_text);
        ok = scale && length.reading == Reading::number && length.value > 0.0 &&
             std::isfinite(length.value * *scale);
        if (ok) {
          o.height = length.value * *scale;
          o.height_unit = std::string(unit);
          height_given = true;
        } else {
          p.error =
              "--height takes a length above 0 in inches, or with its unit in, ft or m (such as "
              "120, 10ft or 3m), not " +
              quoted(*text);
        }
      }
    } else if (name == "--low-angle") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      if (ok) {
        const NumberRead angle = read_number(*text);
        ok = angle.reading == Reading::number && angle.value >= 0.0 && angle.value < 90.0;
        if (ok) {
          o.low_angle = angle.value == 0.0 ? 0.0 : angle.value;  // never -0
          low_angle_given = true;
        } else {
          p.error = "--low-angle takes degrees above the horizon, from 0 to below 90, not " +
                    quoted(*text);
        }
      }
    } else if (name == "--at") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      o.pattern_at.clear();
      for (std::string_view rest = ok ? *text : std::string_view(); ok;) {
        const auto comma = rest.find(',');
        const NumberRead f = read_number(rest.substr(0, comma));
        ok = f.reading == Reading::number && f.value > 0.0 && o.pattern_at.size() < 6;
        o.pattern_at.push_back(f.value);
        if (comma == std::string_view::npos) {
          break;
        }
        rest.remove_prefix(comma + 1);
      }
      if (!ok && text) {
        p.error =
            "--at takes one to six frequencies in MHz, separated by commas (such as 100,400), "
            "not " +
            quoted(*text);
      }
    } else if (name == "--cover") {
      const auto text = p.value(name, inline_value);
      ok = text.has_value();
      if (ok) {
        p.error = read_band(*text, cover);
        ok = p.error.empty();
        have_cover = ok;
      }
    } else if (name == "--max-vswr") {
      const auto text = p.value(name, inline_value);
      const NumberRead limit = text ? read_number(*text) : NumberRead{};
      ok = limit.reading == Reading::number && limit.value > 1.0;
      if (ok) {
        cover.max_vswr = limit.value;
      } else if (text) {
        p.error = "--max-vswr takes a VSWR above 1, such as 2 or 3, not " + quoted(*text);
      }
      cover_only = std::string(name);
    } else if (name == "--radials") {
      const auto text = p.value(name, inline_value);
      ok = text && read_radial_choices(*text, cover.choices);
      if (text && !ok) {
        p.error =
            "--radials takes radial choices DISC/CONE separated by commas, such as "
            "8/8,16/16, not " +
            quoted(*text);
      }
      cover_only = std::string(name);
    } else if ((name == "--csv" || name == "--deck" || name == "--pattern") && !inline_value) {
      (name == "--csv" ? o.csv : name == "--deck" ? o.deck : o.pattern) = true;
    } else if (name == "--svg" || name == "--drawing" || name == "--pattern-svg") {
      const auto text = p.value(name, inline_value);
      ok = text && !text->empty();
      if (ok) {
        (name == "--svg"       ? o.svg
         : name == "--drawing" ? o.drawing
                               : o.pattern_svg) = std::string(*text);
      } else if (p.error.empty()) {
        p.error = std::string(name) + " needs a file name";
      }
    } else {
      ok = false;
      p.error = "unknown option " + quoted(arg);
    }
    if (ok && !for_both(name) && !cover_option(name) && one_design.empty()) {
      one_design = std::string(name);
    }
  }
  if (!ok) {
    parsed.error = p.error;
    return parsed;
  }
  if (have_cover) {
    if (!one_design.empty()) {
      parsed.error =
          "--cover searches for Fmin, Cmin and the radial counts itself, on a sweep "
          "of its band: it takes no " +
          one_design;
      return parsed;
    }
    o.cover = cover;
    parsed.request = Request::run;
    return parsed;
  }
  if (!cover_only.empty()) {
    parsed.error = cover_only + " goes with --cover LOW-HIGH";
    return parsed;
  }
  if (!have_fmin) {
    parsed.error = "--fmin is required";
    return parsed;
  }
  if (!o.drawing.empty() && (!o.svg.empty() || o.csv)) {
    parsed.error = "--drawing runs no simulation: ask for --svg or --csv in a run of their own";
    return parsed;
  }
  o.from = from.value_or(0.8 * o.fmin);
  o.to = to.value_or(10.0 * o.fmin);
  o.step = step.value_or(o.fmin / 20.0);
  parsed.error = sweep_error(o, from.has_value(), to.has_value(), step.has_value());
  if (!low_angle_given && o.ground.kind != GroundKind::free_space) {
    o.low_angle = 5.0;
  }
  if (parsed.error.empty()) {
    parsed.error = pattern_error(o, height_given, low_angle_given);
  }
  if (parsed.error.empty()) {
    parsed.request = Request::run;
  }
  return parsed;
}

// Gives the design asked for first and, for a comparison, a second one after it; the list is never
// empty.
std::vector<DesignInputs> designs_of(const SimOptions& options) {
  DesignInputs design;
  design.fmin = options.fmin;
  design.cmin_entered = options.cmin_entered;
  design.disc_radials = options.disc_radials;
  design.cone_radials = options.cone_radials;
  std::vector<DesignInputs> designs{design};
  // Both counts are needed for a comparison. The first design is already copied into the list, so
  // changing the radials here leaves it alone, and the second keeps the same fmin and
  // cmin_entered.
  if (options.compare_disc_radials && options.compare_cone_radials) {
    design.disc_radials = *options.compare_disc_radials;
    design.cone_radials = *options.compare_cone_radials;
    designs.push_back(design);
  }
  return designs;
}

}  // namespace varnolt::sim
