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
// F --disc D --cone C` with the design's other options (its --radius, its
// --cmin and --s, its site and mast: models_of's path) builds it: the
// symmetric model stands for every design whose counts share a factor of 4
// or more, so no trial needs another tube than the design's own. A design
// whose metal breaks a clearance of the antenna's rules is refused too
// ("ruled out: " and the first rule it breaks, as clearance_finding says it
// in units), so that no proposal is one the drawing warns of, and so is one
// whose radials, in a tube the builder gave (the antenna's radius), sag past
// its rules' limit ("ruled out: " and sag_finding); every refusal writes its
// lengths in units.
//
// Without a --cmin, the apex ring is searched before the trial is refused:
// the calculated Cmin, then (model/apex_ring) the smallest that holds the
// cone's tubes apart at the apex ring and S's gap under the disc, and a few
// steps above it; the first whose metal keeps every rule is the trial's,
// its Cmin in model.inputs.cmin_entered. A larger apex ring only narrows
// the band, so none larger than the first that is kept is tried. Refused,
// the calculated Cmin's reason is given. The pattern is asked for when
// pattern holds (over a ground, for the proposal's lobes).
struct CoverDesign {
  std::string refusal;  // why it cannot be proposed; empty when it can
  WireModel model;
};
CoverDesign cover_design(const Trial& trial, const Design& design, double top_mhz,
                         bool pattern = false);

// The lowest Fmin, of those from lowest to highest MHz, at which the
// calculated design of every one of choices, in the antenna's tube with its
// smallest disc hub, sags no further than the antenna's rules allow
// (model/radial_sag; the sag falls as Fmin rises), to a part in a million
// above it; lowest when it holds there, highest when it does not hold even
// there, and 0 when the antenna has no tube given: a tube the model chooses
// is not ruled out for its sag, nor wire of a gauge (--wire), which is
// strung.
double least_fmin_within_sag(const Antenna& antenna, const std::vector<RadialChoice>& choices,
                             double lowest, double highest);

// request with its least_fmin the least_fmin_within_sag of its choices
// between the lowest and highest Fmin it would search otherwise: the
// request a search with the antenna starts from. A request floored once is
// floored alike again.
CoverRequest floored_for_sag(const CoverRequest& request, const Antenna& antenna);

// The points as the outputs compare and export them: at the radio's end of
// the feed line with at_radio, else at the antenna's feed as they are.
std::vector<SweepPoint> compared_points(const FeedSide& feed,
                                        const std::vector<SweepPoint>& at_feed);

// The tube the drawing shows: the radius given, else the size chosen for
// the design as the simulation would choose it, else (for a design the wire
// model refuses) 1/4-inch tubing; its diameter, inches.
double drawn_tube_diameter(const Design& design);

}  // namespace varnolt::sim
