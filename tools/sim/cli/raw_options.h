// SPDX-License-Identifier: MIT
// The command line as it was read: every option of varnolt-sim, each as the
// builder gave it (with the unit it was typed in where a message shows it
// again) and every default filled in. It is what the options' table reads
// into, what the refusals of the whole line judge, and what cli/design_of
// turns, once, into the design that the runs take; no run reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dimension_rules.h"
#include "model/build_fit.h"
#include "model/clearance_rules.h"
#include "model/feed_line.h"
#include "model/geometry.h"
#include "model/ground.h"
#include "model/mast.h"
#include "model/sweep_model.h"
#include "search/design_search.h"
#include "text/length_units.h"

namespace varnolt::sim {

struct RawOptions {
  double fmin = 0.0;  // MHz, positive and finite; the only option without a default
  // Inches; 0 means that compute_design calculates Cmin, as the calculator
  // does. --cmin above 0 sets it (and given.cmin); --cmin 0 leaves it 0.
  double cmin_entered = 0.0;
  // The lengths given in the place of the calculator's: --ls, --cmax, --d,
  // --cmin, --s, each positive (--cmin 0 too: a point apex), and the disc
  // hub (--disc-hub), in inches and the unit given.
  GivenLengths given;
  // What the metal is judged by (--min-gap, --min-clearance: lengths of 0
  // or more; --metal, --max-sag, --wall: how far its radials sag): in the
  // drawing, the run's warnings and --cover's proposals.
  ClearanceRules clearances;
  // Each as typed, for the command lines the run proposes; empty for the
  // default.
  std::string min_gap_typed;
  std::string min_clearance_typed;
  // With --cover: its design's options as typed (--cmin, --s, the site's and
  // the feed line's), name and value (empty for a flag), in the order given,
  // which the command lines it proposes carry again.
  std::vector<std::pair<std::string, std::string>> carried;
  // --max-sag and --wall as typed; --metal is clearances.sag.metal.
  std::string max_sag_typed;
  std::string wall_typed;
  std::int16_t disc_radials = default_disc_radials;  // 1 to 999
  std::int16_t cone_radials = default_cone_radials;  // 1 to 999
  // A second pair of radial counts simulated on the same design and sweep, so
  // that one plot shows both (--compare DISC/CONE), never the design's own;
  // absent unless asked for.
  std::optional<std::int16_t> compare_disc_radials;
  std::optional<std::int16_t> compare_cone_radials;
  // Wire radius, inches; absent when the wire is to be chosen from the design.
  // --wire sets it from a gauge (half its diameter) and names the gauge
  // ("12 AWG"); never with --radius.
  std::optional<double> radius;
  std::string wire_gauge;
  // The option that gave the wire (--radius, --tube or --wire) and its value
  // as typed ("--tube", "6mm"), for the lines that show the wire and the
  // command lines a run proposes; empty when the wire is to be chosen.
  std::string wire_option;
  std::string wire_typed;
  double from = 0.0;  // MHz; default 0.8 Fmin
  double to = 0.0;    // MHz; default 10 Fmin; never below from
  // MHz; default Fmin / 20; at most 100000 frequencies from from to to, and
  // in a run that writes the table, each with a label of its own that does
  // not read 0 (model/sweep.h)
  double step = 0.0;
  double z0 = 50.0;  // ohms, the feed line the VSWR is taken against
  // nec2c processes at once: --jobs, else one per core as parse_command_line
  // is told (1 here only until it has read the command line).
  unsigned jobs = 1;
  // The longest the whole run may take, seconds; absent for no limit.
  std::optional<double> timeout_seconds;
  // The symmetric model where the design allows it, or the full one.
  ModelRequest model = ModelRequest::symmetric;
  Segmentation segments = Segmentation::graded;  // of the symmetric model
  bool csv = false;
  bool deck = false;
  // --check: the sweep solved again at twice the segment density, and the
  // largest VSWR difference said (a --cover proposal keeps it as a margin).
  bool check = false;
  // --solve-every: every frequency of every sweep solved by the engine, none
  // estimated from solved neighbours.
  bool solve_every = false;
  // --verbose: the geometry rules' own lines, tags and segments, after the
  // builder's warnings.
  bool verbose = false;
  // --cut-list: what to cut, on standard output.
  bool cut_list = false;
  // The outputs, each a file whose name ends in .svg (in any case), no two
  // of them one file; empty for none. svg: the plot of the VSWR; drawing:
  // the design drawn, running no simulation.
  std::string svg;
  std::string drawing;
  // The simulated S11 over the sweep as a Touchstone file (--s1p, a name
  // ending in .s1p), and a measured S11 to compare with (--measured, a
  // Touchstone .s1p or a CSV file, read before the run); empty for none.
  std::string s1p;
  std::string measured;
  // --measured given again: each later file, in the order given, compared
  // beside the first.
  std::vector<std::string> later_measured;
  // The whole structure as one NEC2 deck for other programs (--nec, a name
  // ending in .nec): the full model, one source, the sweep's FR card.
  std::string nec;
  // Pictures as NEC front ends show them, each a name ending in .svg: the
  // impedance on a Smith chart (--smith), and the pattern's peak gain,
  // low-angle gain and peak elevation against frequency (--gain-svg, which
  // solves the pattern as --pattern does); empty for none.
  std::string smith;
  std::string gain_svg;
  // The coax from the feed to the radio (--feedline TYPE:LENGTH), with the
  // unit its length was given in ("", "in", "ft" or "m"); absent for none.
  // at_radio (--at-radio, which needs it): --s1p, --measured and the plot
  // refer to the radio's end of the line instead of the antenna's feed.
  std::optional<FeedLine> feed_line;
  std::string feed_line_unit;
  bool at_radio = false;
  // A mast and the coax on the axis (model/mast): --mast LENGTH, with
  // --mast-diameter, --mast-insulated, --choke OHMS and --choke-at LENGTH
  // (below the apex), which need it; absent for none.
  std::optional<MastRequest> mast;
  // Where the antenna stands: free space, or over a ground with its cone's
  // tips height inches above it (--height, given with height_unit: "", "in",
  // "ft" or "m"); a height is given exactly when the ground is not free.
  Ground ground;
  double height = 0.0;
  std::string height_unit;
  // What the design's lengths are written in (--units): the tables' and
  // messages' lengths, the drawing's first unit, the deck's comments; the
  // calculator's inches unless metric is asked for.
  LengthSystem units = LengthSystem::imperial;
  // The radiation pattern: its columns and summary in the output
  // (--pattern), its plot (--pattern-svg FILE, empty for none) at the
  // frequencies of --at, each inside the sweep (at most 6; empty for the
  // default), and the elevation, degrees, where the gain near the horizon
  // is read: --low-angle, from 0 (above 0 over a real ground) to below 90,
  // else 0 in free space and 5 over a ground.
  bool pattern = false;
  std::string pattern_svg;
  std::vector<double> pattern_at;
  double low_angle = 0.0;
  // --cover LOW-HIGH, with --max-vswr and --radials: search for the design
  // that covers the band instead of simulating one (fmin, cmin_entered, the
  // radial counts and the sweep are then unused); absent unless asked for.
  std::optional<CoverRequest> cover;
  // How exact each cut must be (--tolerance LENGTH, above 0): the design,
  // or with --cover the proposal, solved with each cut off by up to as
  // much (run/tolerance_run), in inches and the unit given; absent for
  // none. Never with --compare, --mast, --deck or --drawing.
  std::optional<double> tolerance;
  std::string tolerance_unit;
  // The lengths as built fitted to measured (--fit complex|magnitude), and
  // the cuts that bring the fitted antenna onto the band (--trim, which
  // needs it); absent and false for none.
  std::optional<FitKind> fit;
  bool trim = false;
  // --bands LIST on a design run: bands shaded on the plot, each with its
  // worst VSWR in the summary (max_vswr unused); empty for none.
  std::vector<CoverBand> bands;
};

}  // namespace varnolt::sim
