// SPDX-License-Identifier: MIT
// The wire models a design stands for, built once for every run and every
// output that needs them: the design's own (and --compare's) where it
// stands, with its mast and the pattern asked for, the design a trial of the
// band search stands for, and the sweep the design is solved over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/design.h"
#include "model/sweep.h"
#include "model/vswr.h"
#include "model/wire_model.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The designs as the calculator takes them: the antenna's, then the one of
// --compare, if any, with the same Fmin and Cmin.
std::vector<DesignInputs> designs_of(const Design& design);

// The sweep of the design: its steps, with its frequencies of at added and
// the full grid of each of its bands (band_grid, for the design's Fmin)
// where it lies inside the steps' from and to, so that each band is judged
// at its edges and a dozen points or more between, whatever the step.
Sweep sweep_of(const Design& design);

// The models of the design's designs (designs_of), segmented for the top of
// the sweep, placed over the site's ground, with its mast, and asking for
// the pattern when pattern holds; or, when one cannot be made, no models
// and why: "cannot model 4 disc / 8 cone radials: " and the wire model's,
// the ground's or the mast's reason.
struct DesignModels {
  std::vector<WireModel> models;
  std::string refusal;
};
DesignModels models_of(const Design& design, bool pattern);

// The design a trial of the band search stands for, as `varnolt-sim --fmin
// F --disc D --cone C` (with the antenna's --radius when given) builds it:
// the symmetric model stands for every design whose counts share a factor
// of 4 or more, so no trial needs another Cmin or tube than the design's
// own. A design whose metal breaks a clearance of the antenna's rules is
// refused too ("ruled out: " and the first rule it breaks, as
// clearance_finding says it in units), so that no proposal is one the
// drawing warns of; every refusal writes its lengths in units.
struct CoverDesign {
  std::string refusal;  // why it cannot be proposed; empty when it can
  WireModel model;
};
CoverDesign cover_design(const Trial& trial, const Antenna& antenna, double top_mhz,
                         LengthSystem units);

// The points as the outputs compare and export them: at the radio's end of
// the feed line with at_radio, else at the antenna's feed as they are.
std::vector<SweepPoint> compared_points(const FeedSide& feed,
                                        const std::vector<SweepPoint>& at_feed);

// The tube the drawing shows: the radius given, else the size chosen for
// the design as the simulation would choose it, else (for a design the wire
// model refuses) 1/4-inch tubing; its diameter, inches.
double drawn_tube_diameter(const Design& design);

}  // namespace varnolt::sim
