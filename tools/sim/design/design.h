// SPDX-License-Identifier: MIT
// The design that every run takes, whichever face asked for it: the antenna
// as built, where it stands, the line that feeds it, the sweep and the
// bands, with what is to be worked out of it (the analyses) and how long the
// engines may take (the limits). A face turns what the builder typed into
// these once (cli/design_of for the command line), so that no run reads a
// raw option and no option can go unseen by a run it affects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dimension_rules.h"
#include "model/build_fit.h"
#include "model/clearance_rules.h"
#include "model/cover_band.h"
#include "model/feed_line.h"
#include "model/geometry.h"
#include "model/ground.h"
#include "model/mast.h"
#include "model/radial_choice.h"
#include "model/sweep_model.h"
#include "text/length_units.h"

namespace varnolt::sim {

// The antenna as it is cut: the calculator's answers, the lengths the
// builder cut otherwise, the wire and the rules its metal is judged by.
struct Antenna {
  // Fmin (positive and finite), Cmin as the calculator takes it (0 for the
  // calculated one; a given Cmin above 0 sets it, and given.cmin, a point
  // apex leaves it 0) and the radial counts, 1 to 999.
  DesignInputs inputs;
  GivenLengths given;
  // Inches; absent when the wire is chosen from the design. A gauge named
  // the wire by (--wire: "12 AWG") sets it to half the gauge's diameter.
  std::optional<double> radius;
  std::string wire_gauge;
  // The option that gave radius, as typed ("--tube 6mm", "--wire 12awg"),
  // so that what is said of the wire names what the builder gave; empty
  // for a wire chosen from the design.
  std::string wire_given;
  ClearanceRules clearances;
};

// Where the antenna stands: free space, or over a ground with its cone's
// tips height inches above it (height_unit as typed: "", "in", "ft", "m");
// with a mast and the coax on the axis below the cone, or none.
struct Site {
  Ground ground;
  double height = 0.0;
  std::string height_unit;
  std::optional<MastRequest> mast;
};

// The line the VSWR is taken against (z0 ohms), the coax to the radio
// (line_unit as its length was typed), and whether the outputs that an
// analyser on the coax would measure are given at the radio's end.
struct FeedSide {
  double z0 = 50.0;
  std::optional<FeedLine> line;
  std::string line_unit;
  bool at_radio = false;  // needs line
};

// The sweep, MHz: from from to to in steps of step, with the frequencies of
// at (at most 6, each inside it, where the pattern is shown) added where the
// steps miss them.
struct SweepPlan {
  double from = 0.0;
  double to = 0.0;
  double step = 0.0;
  std::vector<double> at;
  // Every frequency solved by the engine (--solve-every); else each sweep
  // solved where its curve needs it and the rest estimated.
  bool solve_every = false;
};

struct Design {
  Antenna antenna;
  // A second pair of radial counts solved on the same design and sweep
  // (never the design's own), or none.
  std::optional<RadialChoice> compare;
  Site site;
  FeedSide feed;
  SweepPlan sweep;
  // Bands marked and judged (each with its VSWR limit); empty for none.
  std::vector<CoverBand> bands;
  // What lengths are written in: the tables', messages' and drawing's.
  LengthSystem units = LengthSystem::imperial;
  ModelRequest model = ModelRequest::symmetric;
  Segmentation segments = Segmentation::graded;
};

// What a run works out besides the impedances.
struct Analyses {
  // The sweep again at twice the segment density, and the largest VSWR
  // difference (--check).
  bool check = false;
  // The pattern solved at every frequency (for the table's columns or for
  // an output that draws it), and shown in the table and summary
  // (pattern_columns, which needs pattern).
  bool pattern = false;
  bool pattern_columns = false;
  // Degrees of elevation where the gain near the horizon is read.
  double low_angle = 0.0;
  // How exact each cut must be: inches, and the unit it was typed in;
  // absent for none.
  std::optional<double> tolerance;
  std::string tolerance_unit;
  // The lengths as built fitted to the measured S11 (--fit), and the two
  // best cuts to the band given rather than the best (--trim); absent for
  // none.
  std::optional<FitKind> fit;
  bool trim = false;
};

// How the engines run: at most jobs processes at once (1 or more), and the
// whole run within timeout_seconds, if given.
struct RunLimits {
  unsigned jobs = 1;
  std::optional<double> timeout_seconds;
};

}  // namespace varnolt::sim
