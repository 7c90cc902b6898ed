// SPDX-License-Identifier: MIT
#include "cli/line_refusals.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/output_table.h"
#include "io/output_file.h"
#include "model/sweep.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Beyond this a sweep is a typing slip, not a plan: each frequency is a
// full matrix solution.
constexpr double most_frequencies = 100000.0;

// The least start of a sweep whose label does not read 0 at the labels'
// most decimals, 9.
constexpr double least_labelled_mhz = 1e-9;

std::string mhz(double value) { return exact_text(value) + " MHz"; }

// An end of the sweep in a message: as given, or, for a default, to the
// digits that tell it from against.
std::string end_text(double end, bool given, double against) {
  return given ? exact_text(end) : compared_figures(end, against).first;
}

std::string reversed_sweep_refusal(const CommandLine& line) {
  const RawOptions& o = line.options;
  if (line.from && line.to) {
    return "--to (" + mhz(o.to) + ") is below --from (" + mhz(o.from) + ")";
  }
  if (line.from) {
    return "--from (" + mhz(o.from) + ") is above 10 Fmin (" + end_text(o.to, false, o.from) +
           " MHz), the default end of the sweep; give --to as well";
  }
  return "--to (" + mhz(o.to) + ") is below 0.8 Fmin (" + end_text(o.from, false, o.to) +
         " MHz), the default start of the sweep; give --from as well";
}

// The sweep's ends and step, given or by default, as a builder reads them.
std::string sweep_refusal(const CommandLine& line) {
  const RawOptions& o = line.options;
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
    return reversed_sweep_refusal(line);
  }
  if (!((o.to - o.from) / o.step < most_frequencies)) {
    const std::string sweep = "the sweep from " + end_text(o.from, line.from.has_value(), o.to) +
                              " to " + end_text(o.to, line.to.has_value(), o.from) + " MHz";
    if (line.step) {
      return "--step (" + mhz(o.step) + ") is too small: " + sweep +
             " would have more than 100000 frequencies";
    }
    const double least_step = (o.to - o.from) / most_frequencies;
    return sweep + " in steps of Fmin / 20 (" + compared_figures(o.step, least_step).first +
           " MHz) would have more than 100000 frequencies; give a larger --step";
  }
  return {};
}

// The least step of the series 1, 2, 5 times a power of ten above step
// whose sweep has a label for each frequency, each the double nearest its
// decimal ("2e-04", not 2 * 1e-4); the first frequency's label is not 0. A
// step past the whole sweep leaves one frequency, which has.
double least_labelled_step(const RawOptions& o) {
  auto exponent = static_cast<int>(std::floor(std::log10(o.step)));
  for (int k = 0;; ++k) {
    assert(k < 2000);
    const std::string text = std::string(1, "125"[k % 3]) + "e" + std::to_string(exponent);
    exponent += k % 3 == 2 ? 1 : 0;
    double candidate = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), candidate);
    if (candidate > o.step && !first_unlabelled(make_sweep(o.from, o.to, candidate))) {
      return candidate;
    }
  }
}

std::string labels_refusal(const CommandLine& line) {
  const RawOptions& o = line.options;
  const Sweep sweep = make_sweep(o.from, o.to, o.step);
  const auto k = first_unlabelled(sweep);
  if (!k) {
    return {};
  }
  const std::string table = "the table, whose labels carry at most 9 decimals";
  if (*k == 0) {
    const std::string start = line.from ? "--from (" + mhz(o.from) + ")"
                                        : "0.8 Fmin (" +
                                              compared_figures(o.from, least_labelled_mhz).first +
                                              " MHz), the default start of the sweep,";
    return start + " would read 0 in " + table + "; give a --from of " + mhz(least_labelled_mhz) +
           " or more";
  }
  const auto [before, after] = compared_figures(sweep.frequencies[*k - 1], sweep.frequencies[*k]);
  const std::string label = sweep_label(sweep, *k);
  const std::string alike =
      before == after ? "the table: two of its frequencies would both read " + label +
                            ", a double holding no more digits there"
                      : table + ": " + before + " and " + after + " MHz would both read " + label;
  const double least = least_labelled_step(o);
  const std::string step = line.step ? "--step (" + mhz(o.step) + ")"
                                     : "Fmin / 20 (" + compared_figures(o.step, least).first +
                                           " MHz), the default step of the sweep,";
  return step + " is too fine for " + alike + "; give a --step of " + mhz(least) + " or more";
}

// The options of the radiation pattern and the ground, once the sweep is
// known.
std::string pattern_refusal(const CommandLine& line) {
  const RawOptions& o = line.options;
  const bool over_ground = o.ground.kind != GroundKind::free_space;
  if (over_ground && !line.height_given) {
    return "--ground " + (o.ground.name.empty() ? std::string("EPS,SIGMA") : o.ground.name) +
           " needs --height, the height of the cone's tips above the ground (such as 10ft)";
  }
  if (!over_ground && line.height_given) {
    return "--height is the height above a ground: give --ground as well";
  }
  const bool asked = o.pattern || outputs_need_pattern(o);
  if (line.low_angle_given && !asked) {
    return "--low-angle is where the pattern is read: give --pattern or --pattern-svg as well";
  }
  if (line.low_angle_given && o.ground.kind == GroundKind::real && o.low_angle == 0.0) {
    return "--low-angle 0 is the horizon, where over a real ground nec2c's space wave vanishes; "
           "give an angle above 0";
  }
  if (!o.pattern_at.empty() && o.pattern_svg.empty()) {
    return "--at gives the frequencies of the pattern's plot: give --pattern-svg as well";
  }
  for (const double f : o.pattern_at) {
    if (f < o.from * (1.0 - 1e-9) || f > o.to * (1.0 + 1e-9)) {
      return "--at " + mhz(f) + " is outside the sweep, " +
             end_text(o.from, line.from.has_value(), f) + " to " +
             end_text(o.to, line.to.has_value(), f) + " MHz";
    }
  }
  return {};
}

// The files a run reads or writes: each output of output_table, the
// drawing, and the measured S11 it reads.
struct NamedFile {
  std::string_view option;
  const std::string* file;
};
std::vector<NamedFile> files_of(const RawOptions& o) {
  std::vector<NamedFile> files;
  for (const OutputRow& row : output_table()) {
    files.push_back({row.option, &(o.*row.file)});
  }
  files.push_back({"--drawing", &o.drawing});
  files.push_back({"--measured", &o.measured});
  for (const std::string& later : o.later_measured) {
    files.push_back({"--measured", &later});
  }
  return files;
}

std::string outputs_refusal(const RawOptions& o) {
  const std::vector<NamedFile> files = files_of(o);
  std::vector<FileIdentity> identities;
  identities.reserve(files.size());
  for (const NamedFile& f : files) {
    identities.push_back(file_identity(*f.file));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const NamedFile& a = files[i];
      const NamedFile& b = files[j];
      if (!a.file->empty() && !b.file->empty() && same_file(identities[i], identities[j])) {
        return std::string(a.option) + " " + *a.file + " and " + std::string(b.option) + " " +
               *b.file + " name one file; give each output its own";
      }
    }
  }
  return {};
}

// What --drawing cannot go with: every output of a simulation (output_table),
// the table as CSV, the pattern's columns and a measured S11 to compare.
std::string drawing_refusal(const RawOptions& o) {
  if (o.drawing.empty()) {
    return {};
  }
  std::vector<std::string_view> given;
  for (const OutputRow& row : output_table()) {
    if (!(o.*row.file).empty()) {
      given.push_back(row.option);
    }
  }
  for (const auto& [asked, option] :
       {std::pair{o.csv, "--csv"}, {o.pattern, "--pattern"}, {!o.measured.empty(), "--measured"}}) {
    if (asked) {
      given.emplace_back(option);
    }
  }
  if (given.empty()) {
    return {};
  }
  return "--drawing runs no simulation: ask for " + std::string(given.front()) +
         " in a run of its own";
}

std::string compare_refusal(const RawOptions& o) {
  if (o.compare_disc_radials != o.disc_radials || o.compare_cone_radials != o.cone_radials) {
    return {};
  }
  return "--compare " + std::to_string(o.disc_radials) + "/" + std::to_string(o.cone_radials) +
         " is the design itself: it would simulate the same radials twice";
}

// The mast's options without --mast, a choke's place without the choke;
// else the mast, when given, taken into the options.
std::string mast_refusal(CommandLine& line) {
  if (!line.mast_extra.empty() && !line.mast_given) {
    return line.mast_extra + " describes the mast: give --mast LENGTH as well";
  }
  if (line.mast.choke_below_apex && !line.mast.choke_ohms) {
    return "--choke-at places the choke: give --choke OHMS as well";
  }
  if (line.mast_given) {
    line.options.mast = line.mast;
  }
  return {};
}

}  // namespace

std::string tolerance_refusal(const RawOptions& o) {
  if (!o.tolerance) {
    return {};
  }
  if (o.deck || !o.drawing.empty()) {
    return std::string(o.deck ? "--deck" : "--drawing") +
           " runs nothing, and --tolerance solves the design's builds: ask for them in runs of "
           "their own";
  }
  if (o.mast) {
    return "--tolerance moves the cone's wires, not the mast and the coax on the axis: leave out "
           "--mast";
  }
  if (o.compare_disc_radials) {
    return "--tolerance analyses one design: run --compare apart";
  }
  return {};
}

std::string fit_refusal(const RawOptions& o) {
  if (o.trim && !o.fit) {
    return "--trim gives the cuts that bring a fitted antenna onto the band: give --fit as well";
  }
  if (!o.fit) {
    return {};
  }
  if (o.measured.empty()) {
    return "--fit fits the lengths as built to a measured S11: give --measured FILE as well";
  }
  if (o.deck || !o.drawing.empty()) {
    return std::string(o.deck ? "--deck" : "--drawing") +
           " runs nothing, and --fit solves the design's builds: ask for them in runs of their "
           "own";
  }
  if (o.mast) {
    return "--fit moves the cone's wires, not the mast and the coax on the axis: leave out --mast";
  }
  if (o.compare_disc_radials) {
    return "--fit fits one design: leave out --compare";
  }
  if (o.tolerance) {
    return "--fit and --tolerance each solve builds of the design: run them apart";
  }
  for (const OutputRow& row : output_table()) {
    if (!(o.*row.file).empty()) {
      return "--fit gives the fit instead of the sweep's table and files: leave out " +
             std::string(row.option);
    }
  }
  for (const auto& [given, name] : {std::pair{o.csv, "--csv"},
                                    {o.pattern, "--pattern"},
                                    {o.check, "--check"},
                                    {o.cut_list, "--cut-list"}}) {
    if (given) {
      return "--fit gives the fit instead of the sweep's table and files: leave out " +
             std::string(name);
    }
  }
  return {};
}

std::string cover_site_refusal(CommandLine& line) {
  RawOptions& o = line.options;
  const bool over_ground = o.ground.kind != GroundKind::free_space;
  if (over_ground && !line.height_given) {
    return "--ground " + (o.ground.name.empty() ? std::string("EPS,SIGMA") : o.ground.name) +
           " needs --height, the height of the cone's tips above the ground (such as 10ft)";
  }
  if (!over_ground && line.height_given) {
    return "--height is the height above a ground: give --ground as well";
  }
  if (over_ground) {
    o.low_angle = 5.0;
  }
  if (std::string error = mast_refusal(line); !error.empty()) {
    return error;
  }
  if (o.at_radio && !o.feed_line) {
    return "--at-radio refers the VSWR searched to the radio's end of the feed line: give "
           "--feedline as well";
  }
  if (o.at_radio && o.tolerance) {
    // The builds are judged at the antenna's feed, the search at the radio.
    return "--tolerance judges the proposal's builds at the antenna's feed, not at the radio's "
           "end of the line: leave out --at-radio";
  }
  return {};
}

std::string design_line_refusal(CommandLine& line) {
  RawOptions& o = line.options;
  if (std::string error = drawing_refusal(o); !error.empty()) {
    return error;
  }
  o.from = line.from.value_or(0.8 * o.fmin);
  o.to = line.to.value_or(10.0 * o.fmin);
  o.step = line.step.value_or(o.fmin / 20.0);
  if (!line.low_angle_given && o.ground.kind != GroundKind::free_space) {
    o.low_angle = 5.0;
  }
  // Only the table labels the frequencies: a deck or a drawing has none.
  const bool labelled = !o.deck && o.drawing.empty();
  for (const auto check : {sweep_refusal, labelled ? labels_refusal : nullptr, pattern_refusal}) {
    if (std::string error = check == nullptr ? std::string() : check(line); !error.empty()) {
      return error;
    }
  }
  if (std::string error = mast_refusal(line); !error.empty()) {
    return error;
  }
  if (o.at_radio && !o.feed_line) {
    return "--at-radio refers the outputs to the radio's end of the feed line: give --feedline "
           "as well";
  }
  if (std::string error = compare_refusal(o); !error.empty()) {
    return error;
  }
  if (std::string error = tolerance_refusal(o); !error.empty()) {
    return error;
  }
  if (std::string error = fit_refusal(o); !error.empty()) {
    return error;
  }
  return outputs_refusal(o);
}

}  // namespace varnolt::sim
