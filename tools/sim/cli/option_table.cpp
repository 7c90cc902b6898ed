// SPDX-License-Identifier: MIT
#include "cli/option_table.h"

#include <cmath>
#include <cstdint>

#include "cli/option_values.h"
#include "model/ground.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

std::string positive(std::string_view name, std::string_view text, double& out,
                     std::string_view what = "a positive number") {
  const NumberRead number = read_number(text);
  switch (number.reading) {
    case Reading::too_large:
      return std::string(name) + " " + typed_text(text) +
             " is beyond the largest number the program can hold";
    case Reading::too_small:
      return std::string(name) + " " + typed_text(text) + " is too close to zero to compute with";
    case Reading::not_a_number:
      break;
    case Reading::number:
      if (number.value > 0.0) {
        out = number.value;
        return {};
      }
      break;
  }
  return std::string(name) + " takes " + std::string(what) + ", not " + quoted(text);
}

std::string positive_or_absent(std::string_view name, std::string_view text,
                               std::optional<double>& out,
                               std::string_view what = "a positive number") {
  double value = 0.0;
  std::string error = positive(name, text, value, what);
  out = value;
  return error;
}

std::string count(std::string_view name, std::string_view text, std::int16_t& out) {
  const auto number = read_count(text);
  if (!number) {
    return std::string(name) + " takes a whole number from 1 to 999, not " + quoted(text);
  }
  out = static_cast<std::int16_t>(*number);
  return {};
}

// --model and --segments: one of two words.
template <class Choice>
std::string one_of(std::string_view name, std::string_view text, std::string_view first,
                   std::string_view second, Choice first_choice, Choice second_choice,
                   Choice& out) {
  if (text != first && text != second) {
    return std::string(name) + " takes " + std::string(first) + " or " + std::string(second) +
           ", not " + quoted(text);
  }
  out = text == first ? first_choice : second_choice;
  return {};
}

std::string file(std::string_view name, std::string_view text, std::string& out) {
  if (text.empty()) {
    return std::string(name) + " needs a file name";
  }
  if (!names_svg(text)) {
    return std::string(name) + " takes a file name that ends in .svg (it writes SVG), not " +
           quoted_name(text);
  }
  out = std::string(text);
  return {};
}

std::string read_compare(std::string_view name, std::string_view text, CommandLine& line) {
  const auto choice = read_radial_choice(text);
  if (!choice) {
    return std::string(name) + " takes DISC/CONE radial counts such as 4/8, not " + quoted(text);
  }
  line.options.compare_disc_radials = choice->disc_radials;
  line.options.compare_cone_radials = choice->cone_radials;
  return {};
}

std::string read_ground(std::string_view name, std::string_view text, CommandLine& line) {
  const auto comma = text.find(',');
  if (const auto named = ground_named(text)) {
    line.options.ground = *named;
    return {};
  }
  if (comma != std::string_view::npos) {
    const NumberRead eps = read_number(text.substr(0, comma));
    const NumberRead sigma = read_number(text.substr(comma + 1));
    if (eps.reading == Reading::number && eps.value >= 1.0 && sigma.reading == Reading::number &&
        sigma.value >= 0.0) {
      line.options.ground = {GroundKind::real, "", eps.value, sigma.value};
      return {};
    }
  }
  return std::string(name) +
         " takes free, perfect, sea, fresh, very-good, average, poor or city, or EPS,SIGMA (a "
         "relative permittivity of at least 1 and a conductivity in S/m of at least 0, such as "
         "13,0.005), not " +
         quoted(text);
}

std::string read_height(std::string_view name, std::string_view text, CommandLine& line) {
  const auto [length_text, unit] = number_and_unit(text);
  const std::optional<double> scale = inches_per(unit);
  const NumberRead length = read_number(length_text);
  if (!scale || length.reading != Reading::number || !(length.value > 0.0) ||
      !std::isfinite(length.value * *scale)) {
    return std::string(name) +
           " takes a length above 0 in inches, or with its unit in, ft or m (such as 120, 10ft "
           "or 3m), not " +
           quoted(text);
  }
  line.options.height = length.value * *scale;
  line.options.height_unit = std::string(unit);
  line.height_given = true;
  return {};
}

std::string read_low_angle(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead angle = read_number(text);
  if (angle.reading != Reading::number || !(angle.value >= 0.0 && angle.value < 90.0)) {
    return std::string(name) + " takes degrees above the horizon, from 0 to below 90, not " +
           quoted(text);
  }
  line.options.low_angle = angle.value == 0.0 ? 0.0 : angle.value;  // never -0
  line.low_angle_given = true;
  return {};
}

std::string read_at(std::string_view name, std::string_view text, CommandLine& line) {
  std::vector<double>& at = line.options.pattern_at;
  for (std::string_view rest = text;;) {
    const auto comma = rest.find(',');
    const NumberRead f = read_number(rest.substr(0, comma));
    if (f.reading != Reading::number || !(f.value > 0.0) || at.size() == 6) {
      at.clear();
      return std::string(name) +
             " takes one to six frequencies in MHz, separated by commas (such as 100,400), not " +
             quoted(text);
    }
    at.push_back(f.value);
    if (comma == std::string_view::npos) {
      return {};
    }
    rest.remove_prefix(comma + 1);
  }
}

// A list of bands, read whole by read_band_list once the line is: here only
// kept.
std::string read_band(std::string_view, std::string_view text, CommandLine& line) {
  line.cover_text = text;
  return {};
}

std::string read_region(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead region = read_number(text);
  if (region.reading != Reading::number ||
      (region.value != 1.0 && region.value != 2.0 && region.value != 3.0)) {
    return std::string(name) + " takes an ITU region, 1, 2 or 3, not " + quoted(text);
  }
  line.region = static_cast<int>(region.value);
  return {};
}

std::string read_max_vswr(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead limit = read_number(text);
  if (limit.reading != Reading::number || !(limit.value > 1.0)) {
    return std::string(name) + " takes a VSWR above 1, such as 2 or 3, not " + quoted(text);
  }
  line.cover.max_vswr = limit.value;
  return {};
}

// "DISC/CONE,DISC/CONE,...", each choice once.
std::string read_radials(std::string_view name, std::string_view text, CommandLine& line) {
  std::vector<RadialChoice> choices;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    const auto choice = read_radial_choice(rest.substr(0, comma));
    if (!choice) {
      return std::string(name) +
             " takes radial choices DISC/CONE separated by commas, such as 8/8,16/16, not " +
             quoted(text);
    }
    for (const RadialChoice& before : choices) {
      if (before.disc_radials == choice->disc_radials &&
          before.cone_radials == choice->cone_radials) {
        return std::string(name) + " lists " + std::to_string(before.disc_radials) + "/" +
               std::to_string(before.cone_radials) + " twice";
      }
    }
    choices.push_back(*choice);
    if (comma == std::string_view::npos) {
      line.cover.choices = choices;
      return {};
    }
    rest.remove_prefix(comma + 1);
  }
}

template <bool SimOptions::*flag>
std::string set_flag(std::string_view, std::string_view, CommandLine& line) {
  line.options.*flag = true;
  return {};
}

using L = CommandLine;
using V = std::string_view;

constexpr OptionRow rows[] = {
    {"--fmin", "", "MHZ", Runs::design, true,
     [](V n, V v, L& l) { return positive(n, v, l.options.fmin); },
     "lowest frequency of the design (required)"},
    {"--cmin", "", "IN", Runs::design, false,
     [](V n, V v, L& l) { return positive(n, v, l.options.cmin_entered); },
     "apex diameter of the cone (default: calculated, Ls / 22.1)"},
    {"--disc", "", "N", Runs::design, false,
     [](V n, V v, L& l) { return count(n, v, l.options.disc_radials); },
     "disc radials (default 4)"},
    {"--cone", "", "N", Runs::design, false,
     [](V n, V v, L& l) { return count(n, v, l.options.cone_radials); },
     "cone radials (default 8)"},
    {"--radius", "", "IN", Runs::both, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.options.radius); },
     "wire radius (default: 1/4-inch tubing, or the thickest common tube or rod size that the "
     "design holds)"},
    {"--from", "", "MHZ", Runs::design, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.from); },
     "start of the sweep (default 0.8 * FMIN)"},
    {"--to", "", "MHZ", Runs::design, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.to); },
     "end of the sweep (default 10 * FMIN)"},
    {"--step", "", "MHZ", Runs::design, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.step); },
     "step of the sweep (default FMIN / 20)"},
    {"--z0", "", "OHMS", Runs::both, false,
     [](V n, V v, L& l) { return positive(n, v, l.options.z0); },
     "impedance of the feed line (default 50)"},
    {"--jobs", "", "N", Runs::both, false,
     [](V n, V v, L& l) {
       std::int16_t jobs = 0;
       std::string error = count(n, v, jobs);
       l.options.jobs = static_cast<unsigned>(jobs);
       return error;
     },
     "nec2c processes at once (default: one per core)"},
    {"--timeout", "", "SECONDS", Runs::both, false,
     [](V n, V v, L& l) {
       return positive_or_absent(n, v, l.options.timeout_seconds, "a positive number of seconds");
     },
     "stop the run if it takes longer (default: no limit)"},
    {"--model", "", "symmetric|full", Runs::design, false,
     [](V n, V v, L& l) {
       return one_of(n, v, "symmetric", "full", ModelRequest::symmetric, ModelRequest::full,
                     l.options.model);
     },
     "symmetric: solve the design by its rotational symmetry where it allows (the default); "
     "full: as one structure"},
    {"--segments", "", "graded|equal", Runs::design, false,
     [](V n, V v, L& l) {
       return one_of(n, v, "graded", "equal", Segmentation::graded, Segmentation::equal,
                     l.options.segments);
     },
     "graded: the radials' segments grow from the hub up to a twentieth of a wavelength at each "
     "band's top (the default); equal: up to S, one deck"},
    {"--compare", "", "DISC/CONE", Runs::design, false, read_compare,
     "also simulate DISC disc and CONE cone radials on the same design and sweep"},
    {"--check", "", "", Runs::design, false, set_flag<&SimOptions::check>,
     "solve the sweep again at twice the segment density and give the largest VSWR difference "
     "from the model's"},
    {"--csv", "", "", Runs::design, false, set_flag<&SimOptions::csv>,
     "write the table as CSV (the summary then goes to stderr)"},
    {"--svg", "", "FILE", Runs::both, false,
     [](V n, V v, L& l) { return file(n, v, l.options.svg); },
     "write a plot of VSWR against frequency to FILE (a name ending in .svg)"},
    {"--deck", "", "", Runs::both, false, set_flag<&SimOptions::deck>,
     "print the NEC2 decks of the run, and run nothing"},
    {"--drawing", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) { return file(n, v, l.options.drawing); },
     "draw the design with every length to FILE (a name ending in .svg), and run nothing"},
    {"--ground", "", "KIND", Runs::design, false, read_ground,
     "free (the default), perfect, sea, fresh, very-good, average, poor, city, or EPS,SIGMA "
     "(permittivity, S/m)"},
    {"--height", "", "LENGTH", Runs::design, false, read_height,
     "the cone's tips above the ground, in inches or with a unit: 120, 10ft, 3m (needed with a "
     "ground)"},
    {"--pattern", "", "", Runs::design, false, set_flag<&SimOptions::pattern>,
     "add each frequency's peak gain, its elevation and the gain at a low angle to the table, "
     "and a summary"},
    {"--pattern-svg", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) { return file(n, v, l.options.pattern_svg); },
     "write elevation patterns at Fmin, 2, 4 and 10 Fmin to FILE (a name ending in .svg)"},
    {"--at", "", "MHZ,...", Runs::design, false, read_at,
     "the frequencies of --pattern-svg instead (up to six)"},
    {"--low-angle", "", "DEG", Runs::design, false, read_low_angle,
     "where the low-angle gain is read (default: the horizon in free space, 5 degrees over a "
     "ground)"},
    {"--cover", "", "BANDS", Runs::cover, true, read_band,
     "search for the smallest design, then the one with the fewest radials, whose VSWR stays "
     "below --max-vswr all through each of BANDS, and give the answers for varnolt; BANDS is "
     "a list such as 144-148,430-440:2.5 or 2m,70cm, each band LOW-HIGH in MHz or a name of "
     "--bands, with its own limit after a colon if wanted"},
    {"--max-vswr", "", "V", Runs::cover, false, read_max_vswr,
     "the VSWR a band must stay below when it gives no limit of its own (default 3)"},
    {"--bands", "", "LIST", Runs::design, false,
     [](V, V v, L& l) {
       l.bands_text = v;
       return std::string();
     },
     "mark bands (a list as --cover takes, such as 2m,70cm) on the plot, and give each one's "
     "worst VSWR in the summary; alone, list the bands known by name and exit"},
    {"--region", "", "1|2|3", Runs::both, false, read_region,
     "the ITU region whose edges the bands' names stand for (default 1: 2m is 144-146; 144-148 "
     "in 2 and 3)"},
    {"--radials", "", "DISC/CONE,...", Runs::cover, false, read_radials,
     "the radial choices searched, each once (default "
     "4/4,4/8,6/6,8/8,6/12,8/16,12/12,16/16,24/12,24/16)"},
    {"--help", "-h", "", Runs::neither, false, nullptr, "write this usage and exit"},
    {"--version", "", "", Runs::neither, false, nullptr, "write the version and exit"},

};

}  // namespace

std::span<const OptionRow> option_table() { return rows; }

const OptionRow* option_named(std::string_view name) {
  for (const OptionRow& row : rows) {
    if (row.name == name || (!row.alias.empty() && row.alias == name)) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace varnolt::sim
