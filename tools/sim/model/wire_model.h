// SPDX-License-Identifier: MIT
// The wire model of a disc-cone design: its wires and their segments, as
// nec/deck writes them for the engine. The design's own geometry (the cone's
// height, the radials' azimuths, the lengths that can be represented) is
// model/geometry's.
//
// Lengths are in inches, as the calculator reports them.
//
// The model, with z up:
//   - the feed: a wire on the axis from the cone's hub at z = 0 to the
//     disc's hub at z = S, cut as model/feed's feed_segments (three
//     equal middle segments, the voltage source on the centre one, segments
//     growing towards them from two wire radii at both hubs);
//   - disc radials of length D/2 from the axis at z = S, equally spaced in
//     azimuth (the first along +x);
//   - cone radials, equally spaced in azimuth (the first along +x), each a
//     spoke of length Cmin/2 from the axis at z = 0, then a slant wire of
//     length Ls from the apex ring (diameter Cmin, z = 0) down and out to the
//     base ring (diameter Cmax, z = -cone_height);
// the cone's height and half-angle and the radials' azimuths are
// model/geometry's, as the drawing's are;
//   - free space, or over a ground (place_over_ground): the structure lifted
//     by a GM card so that the cone's tips stand at a height above the
//     ground plane z = 0 of NEC2 (the deck's GW cards keep the model's own
//     coordinates); the thin-wire kernel (no EK card), all wires of one
//     radius.
//
// Segments: every radial is graded from its hub out, its first segment the
// feed's end segment, each next 1.3 times the one before up to the longest
// (a fifteenth of a wavelength at the frequency the model is made for,
// segment_grading's radial_segments_per_wavelength), as segment_grading's
// radial_segments; a cone spoke's slant wire goes on from the
// spoke's last segment. The feed segment S itself must be at most a
// twentieth of a wavelength at the top of the sweep.
//
// The symmetric model: a design whose disc and cone radial counts share a
// factor k of 4 or more is k like sectors, and nec2c solves it as k small
// blocks instead of one large matrix when the deck builds one sector and
// turns it k times about the axis (GR). An axial feed wire cannot stand in a
// sector, so each sector has a feed wire of its own, parallel to the axis at
// a small distance r0 from it (a twentieth of the wire radius), of the
// wire's radius, cut as the full model's, with a source on its centre
// segment; the sector's disc radials start at its top, its cone spokes at
// its bottom, cut as the full model's. The input admittance is the sum of
// the sources' admittances. Its VSWR is within 0.1 % of the full model's
// for 4/8 to 24/12 radials, VHF and HF, where S is at least 9 wire radii
// (tools/sim/bench/study/RESULTS.md).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dimension_rules.h"
#include "model/clearance_rules.h"
#include "model/feed.h"
#include "model/geometry.h"
#include "model/ground.h"
#include "model/pattern_grid.h"
#include "text/length_units.h"

namespace varnolt::sim {

struct Point {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

enum class WirePart { feed, disc_radial, cone_spoke, cone_slant, coax_shield, mast };

struct Wire {
  WirePart part = WirePart::feed;
  int segments = 1;
  Point start;
  Point end;
  // Each segment's length over the one before it, from start: 1 for equal
  // segments, above 1 for a radial growing out from its hub, below 1 for the
  // feed's run that shrinks towards the disc's hub. A radial graded part of
  // the way is two wires, the graded piece and the rest.
  double ratio = 1.0;
  // Inches; 0 for the model's own radius (every wire but a mast's).
  double radius = 0.0;
};

// What model/mast put on a full model besides the mast's and the coax's
// wires (its WirePart::mast and WirePart::coax_shield): the choke, by its
// place on the axis, not by a tag or a segment, so that a model cut again
// (twice_the_segments) puts it on its own wires. model/mast's choke_segment
// and coax_current_segment find the segments a deck names.
struct MastPlace {
  std::string text;               // "a 2 m (78.74 in) mast of 1 in, joined to the cone; ..."
  double choke_ohms = 0.0;        // 0 for no choke
  double choke_below_apex = 0.0;  // inches, with a choke: where it is on the axis
};

struct WireModel {
  DesignInputs inputs;
  // design_geometry's: compute_design(inputs) with the given lengths in
  // their places, never recomputed here.
  DesignResult design;
  GivenLengths given;
  double radius = 0.0;  // inches
  // The common tube or rod size the radius was chosen as ("1/4 in") and why
  // ("the default", or "the thickest common size this design holds"); both
  // empty when the builder gave the radius.
  std::string wire_size;
  std::string wire_reason;
  // The gauge the builder named the wire by ("12 AWG", --wire), if any.
  std::string wire_gauge;
  // What the deck's comments and the messages about the model (its
  // refusals over a ground and with a mast, the rules it breaks) write the
  // design's lengths in (--units); the GW cards are in inches either way.
  LengthSystem units = LengthSystem::imperial;
  // The disc hub's diameter, inches: given (given.disc_hub), else the
  // smallest that holds the disc's tubes with clearances.min_clearance
  // between them. The model's disc radials run from the axis across it, as
  // its cone spokes run across the apex ring: a hub of metal between the
  // radials' roots is what their spokes there stand for.
  double disc_hub = 0.0;
  ClearanceRules clearances;     // the rules the design is judged by
  double cone_height = 0.0;      // design_geometry's, inches
  double half_angle = 0.0;       // design_geometry's, degrees
  double top_mhz = 0.0;          // the frequency the segmentation is made for
  double longest_segment = 0.0;  // the longest a radial's segment grows to, inches
  int total_segments = 0;        // of the whole structure, every sector
  // 1 for the full model; k for the symmetric one, whose wires are one
  // sector's, turned k - 1 times more about the axis by the deck's GR card.
  int sectors = 1;
  double feed_offset = 0.0;  // symmetric: r0, each feed wire's distance from the axis, inches
  Ground ground;             // free space unless placed over a ground
  double height = 0.0;       // over a ground: the cone's tips above it, inches
  // The cut that the deck asks nec2c for at each frequency, if any; the deck
  // then solves by its RP card instead of XQ.
  std::optional<PatternGrid> pattern;
  // The mast and the coax's shield on the axis (model/mast), after the cone's
  // wires; absent for none.
  std::optional<MastPlace> mast;
  // The feed's wires first (one for each run of its segments: 1 or 3), then
  // the disc radials, then for each cone radial its spoke (none for a point
  // apex) and its slant wire (each a graded wire and, where it reaches the
  // longest segment, a wire of equal ones); of one sector in the symmetric
  // model. A wire's NEC2 tag is its index plus one (in sector j, plus j
  // times the wires of a sector).
  std::vector<Wire> wires;
  // Where each sector's feed has its source (feed.wire an index into
  // wires), in how many pieces, and its segment at the hubs.
  Feed feed;
};

struct ModelsOutcome {
  std::vector<WireModel> models;  // one per design, in order; empty when one is refused
  std::size_t refused = 0;        // the design refused, when models is empty
  std::string refusal;            // why, naming the figures and what to change
};

// The common sizes a wire is chosen from when the builder gives none, by
// diameter from the thickest down: 1/4 in, 6 mm, 5 mm, 3/16 in, 4 mm,
// 1/8 in, 3 mm, 3/32 in, 2 mm, 1/16 in, 1.5 mm, 1 mm. 1/4-inch tubing heads
// it as the size most disc-cones are built from: a builder of a larger
// antenna in thicker tube says so with --radius.
//
// The model passes the average gain test (within +-0.2 dB) and converges
// (2 % at twice the segment density) only where S is at least this many
// wire radii: the hub segments must be a few radii long for NEC2's thin-wire
// kernel, and a gap of fewer radii has no room for them. At 3.5 radii (1/4
// in at 100 MHz) no cut tried passes (+0.3 dB, 5 % off at twice the
// density); at 6.9 (1/8 in) +0.23 dB and 3.7 %; at 9.2 (3/32 in) +0.12 dB
// and 1.8 % (tools/sim/bench/study/RESULTS.md). The wire chosen is the
// thickest common size within it.
inline constexpr double passing_gap_in_radii = 9.0;
// The most segments of one matrix nec2c is given: one of this many fills a
// quarter of a gigabyte in each nec2c process, one per core, and takes tens
// of seconds per frequency to solve.
inline constexpr int most_segments = 4000;

struct WireSize {
  const char* name;  // "1/4 in", "6 mm"
  double diameter;   // inches
};
const std::vector<WireSize>& common_wire_sizes();

// The full models of a run's designs, segmented for top_mhz, all of one
// wire: radius as given, or, when absent, the thickest common size that
// every design holds whose radius is at most S / passing_gap_in_radii for
// every design (wire_reason "the default" for 1/4 in, else "the thickest
// common size whose model passes", or "the thickest common size this design
// holds" where the wires would touch first), or, where no common size is
// that thin, the thinnest that fits ("the thinnest common size: none is thin
// enough for a model that passes"). A given radius thicker than that is
// modelled as it is. Each design has the lengths given in the place of the
// calculator's. A point apex (Cmin 0) has no spokes: its cone's slant wires
// start on the axis, at the feed's bottom end, and its neighbouring cone
// radials meet there by design rather than touch. A design is refused,
// with a message that names the figures and what to change, when
//   - design_geometry refuses it (a length not finite or not representable,
//     Cmin not below Cmax), with design_geometry's message; or the wire
//     radius is not representable (radius_refusal's message): the deck
//     writes every length as it is, down to its ninth significant digit,
//     and nothing as 0 that is not;
//   - the disc-to-cone space S, the feed segment, is longer than a
//     twentieth of a wavelength at top_mhz;
//   - the model would have more than 4000 segments (4000 in each like
//     sector, when the counts share a factor of 4 or more: the symmetric
//     model solves a sector's; solved_size_refusal refuses the full
//     model of more);
//   - the wire does not fit: S not larger than the wire diameter (the disc
//     and cone wires would intersect), neighbouring cone radials at the apex
//     ring or disc radials at their tips no more than a wire diameter apart
//     (they touch), or no common size thin enough. Each of these names the
//     largest radius the design holds;
//   - the disc hub (given, or the smallest for the tube) is not smaller
//     than D, or the disc radials touch at its rim.
// A common size is chosen, where one can be, that also leaves every
// clearance of rules (model/clearance_rules), with the wire_reason "the
// thickest common size whose model passes and that leaves the clearances";
// where none does, the choice above, whose clearances the outputs warn of.
// The refusals write their lengths in units (message_length_text,
// compared_lengths, length_at_most: "Use a wire radius of at most 5.501 mm
// (--radius)"), and so will each model's messages (WireModel::units).
ModelsOutcome build_wire_models(const std::vector<DesignInputs>& designs,
                                std::optional<double> radius, double top_mhz,
                                const GivenLengths& given = {}, const ClearanceRules& rules = {},
                                LengthSystem units = LengthSystem::imperial);

// The metal of model's design as built, for the clearance rules: its
// lengths, counts, wire diameter and disc hub.
BuiltMetal built_metal(const WireModel& model);

// model over ground, its cone's tips height inches above it; in free space
// (where height is not looked at) model as it is. Refused, with a message
// naming the figures in model.units, when the tube at the tips would touch
// the ground (height not above the wire radius) or the lifted structure
// would reach beyond the lengths nec2c solves.
struct PlacedOutcome {
  std::optional<WireModel> model;
  std::string refusal;
};
PlacedOutcome place_over_ground(const WireModel& model, const Ground& ground, double height);

// Over a ground, how far the deck lifts the model's own coordinates so that
// the cone's tips (z = -cone_height) stand at model.height above the plane
// z = 0; 0 in free space.
double ground_lift(const WireModel& model);

// A wavelength in inches at a frequency in MHz, in free space.
double wavelength_inches(double mhz);

// The fewest like sectors the symmetric model takes: three are a coarse
// picture of the hub, 3-5 % off the full model.
inline constexpr int symmetric_fewest_sectors = 4;
// The symmetric model's feed wires stand this many wire radii from the axis:
// 0.02 to 0.1 give the same figures within 0.2 %, 0.3 moves them by 1.5 %,
// and a few junction tolerances (the feeds all but joined) break the model
// down once the hub segments are short.
inline constexpr double symmetric_feed_offset_in_radii = 0.05;
// The farthest they stand from it, where their neighbours would otherwise
// be too near: 0.3 radii move the impedance by 0.35 to 0.41 % for 25/25
// and 32/32 radials at 7 MHz in 12 AWG, 0.5 by 0.74 to 0.87 %, a whole
// radius by 1.9 to 2.2 %, against the full model's one axial feed.
inline constexpr double symmetric_feed_offset_most_in_radii = 0.5;

// nec2c joins the end of a wire (its first or last segment) to any
// segment's end that lies within a thousandth of that end segment's own
// length of it, measured as |dx| + |dy| + |dz|: found on nec2c's
// segmentation table, where a metre-long end segment joins an end 0.9 mm
// away and not one 1.1 mm away, joins one at dx 0.6 mm, dy 0.3 mm and not
// one at dx 0.6 mm, dy 0.5 mm, and a centimetre-long one does not join an
// end 0.9 mm away that a metre-long segment there joins to it. A long
// segment thus joins ends that a short one beside it would leave apart.
inline constexpr double nec_junction_tolerance = 1e-3;
// The symmetric model keeps the wire ends of each sector at least this many
// of nec2c's junction tolerances from the neighbouring sectors' segment
// ends: a feed joined to its neighbours is wrong by up to 930 %, and one a
// few tolerances from them breaks down once the hub segments are short.
inline constexpr double symmetric_feeds_apart = 5.0;

// Where one sector of a symmetric model comes nearest to being joined to its
// neighbours by nec2c: over every wire end of a sector and every segment end
// of the sectors either side of it (the GR card's turns of it), the pair
// whose distance is the fewest junction tolerances of the wire end's segment
// (margin, distance over nec_junction_tolerance times segment). The
// distance is the straight one, never more than nec2c's |dx| + |dy| + |dz|,
// so that a margin above 1 is one nec2c does not join whichever way the
// sectors are turned. A model of one sector has no neighbours: margin
// infinite, distance and segment 0.
struct SectorJunction {
  double margin = 0.0;
  double distance = 0.0;  // inches
  double segment = 0.0;   // the wire end's segment, inches
};
SectorJunction sector_junction(const WireModel& model);

struct SymmetricOutcome {
  std::optional<WireModel> model;  // the symmetric model, segments as the full model's
  std::string refusal;             // when there is none: why, as a builder reads it
};

// The symmetric model of full (a model of build_wire_models or
// model_for_band), or why it cannot stand for it: the counts share no
// factor k of 4 or more ("3 disc radials and 6 cone radials make only 3 like
// sectors, and it takes 4 or more to picture the hub"), or its cone's
// radials meet at a point (Cmin 0), where the sectors' feeds, each off the
// axis, have not been measured against that hub, or its sectors cannot be
// kept symmetric_feeds_apart junction tolerances apart (sector_junction)
// with the feeds at most symmetric_feed_offset_most_in_radii from the axis
// ("the feeds of its 25 sectors would stand 0.005064 in apart even half a
// wire radius from the axis, 3.8 of nec2c's junction tolerances (a
// thousandth of the 1.331 in segments that end there), fewer than the 5
// that keep nec2c from joining them"; lengths in full.units). r0 is
// symmetric_feed_offset_in_radii wire radii, or more where that is needed
// to keep the sectors so far apart: the tolerance is the longest segment's
// that ends on a feed (the feed's middle segments on a long feed), not the
// shortest's. Its twice-density model (twice_the_segments), whose segments
// are halves, stands twice as many tolerances apart.
SymmetricOutcome symmetric_model(const WireModel& full);

// model (full or symmetric) with its radials cut for top_mhz: their
// segments growing up to a fifteenth of a wavelength at top_mhz, which is
// at most the top model was made for; the feed and its source as model's,
// the symmetric model's feeds as far from the axis as model's, or farther
// where its own hub segments, a few per cent longer where they fill a
// radial exactly, need it to keep symmetric_feeds_apart (up to
// symmetric_feed_offset_most_in_radii).
WireModel model_for_band(const WireModel& model, double top_mhz);

// The segments of model (every sector) were its radials cut up to longest
// (the sectors' feeds, the radials from the full model's lengths), as a
// double: a count beyond an int's range is compared, never converted.
double segments_cut_up_to(const WireModel& model, double longest);

// model with its radials' segments no longer than the feed gap S (still
// growing from the hub up to it), as every segment was before the feed was
// graded: the reference that grading to a fifteenth of a wavelength is
// measured against; its feeds as model_for_band places them. Requires
// segments_cut_up_to(model, S) of at most
// most_segments a sector.
WireModel model_of_equal_segments(const WireModel& model);

// Where a deck of model puts its sources, in the order nec2c reports them:
// for the feed wire of each sector, each piece of its source (model's
// feed.pieces, consecutive), its tag, its segment numbered over the whole
// structure, its segment numbered within its tag (as the EX card gives it)
// and its voltage (1 / feed.pieces).
struct FeedSource {
  int tag = 0;
  int segment = 0;
  int tag_segment = 1;
  double volts = 1.0;
};
std::vector<FeedSource> feed_sources(const WireModel& model);

// model at twice the segment density, the convergence check's model: every
// segment of every wire cut into two equal halves of the same radius (a
// wire of equal segments twice as many; a graded wire one wire of two
// equal halves for each of its segments, so the halves are exactly halves),
// the source's segment too, into two pieces of half the voltage each, in
// series, so that the source's gap keeps its length. A wire's tag there is
// not its tag in model: the source is found again on its own wire, and a
// mast's choke, kept by its place on the axis, lies on the mast's or the
// shield's half-segment there (model/mast's choke_segment). Everything else
// (the design, the wire, the sectors, the feeds' offset, the ground, the
// pattern asked for, the mast) as model's; total_segments twice model's.
WireModel twice_the_segments(const WireModel& model);

// nec2c's time for one frequency of model, and to start on a deck of it
// (the program's own work on the process included), in seconds as measured
// on a 15-core AMD EPYC, one process at a time, for sharing a sweep out by
// cost and telling how long a run will take: filling the matrix takes about
// N^2 / k segment pairs for N segments in k sectors (1.3 times as long over
// a perfect ground, with its image, and 3.2 times over a real one, plus its
// table of Sommerfeld integrals), and factorising it about N^3 / k^2 (k
// blocks of N / k), up to 1.6 times as long for a matrix beyond the
// processor's last cache; a pattern's cut about N times its directions;
// the start a few milliseconds, growing with about N^2 (0.009 s for 1,648
// segments). For one process at a time: with one on every core, each runs
// up to a tenth slower (measured), which the costs leave out.
double frequency_seconds(const WireModel& model);
double setup_seconds(const WireModel& model);

}  // namespace varnolt::sim
