// The deck is read back as nec2c reads it, and its wires are checked against
// the design's geometry, not against a stored deck.
#include "wire_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt::sim {
namespace {

// Builds wire models from command-line options, writes them as NEC decks and reads the text back
// into cards and wires. The first test works out the expected dimensions separately, by giving the
// same options to compute_design, and then checks the wires by position: the feed, the disc
// radials, then a spoke and a slant for each cone radial. Because everything after that relies on
// this order, the wire count and tags are checked before the geometry. The second test gives
// designs that must yield no model and compares the whole rejection text.
struct Card {
  std::string name;
  std::vector<double> fields;
};

std::vector<Card> cards_of(const std::string& deck) {
  std::vector<Card> cards;
  std::istringstream in(deck);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Card card;
    words >> card.name;
    // The text of a comment card is free words and figures, so it gets no fields; comment_figure
    // searches the raw deck for those instead.
    if (card.name != "CM") {
      // Reading stops at the first word that is not a number, so a malformed field leaves the list
      // short and fails the size or equality checks later.
      for (double v = 0; words >> v;) {
        card.fields.push_back(v);
      }
    }
    cards.push_back(card);
  }
  return cards;
}

struct DeckWire {
  int tag = 0;
  int segments = 0;
  Point a;
  Point b;
  double radius = 0.0;
  // In inches, because the coordinates are read as written, before the scaling to metres that the
  // GS card asks for.
  double length() const { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }
  double segment() const { return length() / segments; }
};

double radial_distance(const Point& p) { return std::hypot(p.x, p.y); }
// In radians from -pi to pi, negative where y is negative; expect_equally_spaced folds its
// expected angles into the same range.
double azimuth(const Point& p) { return std::atan2(p.y, p.x); }
double distance(const Point& p, const Point& q) {
  return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
}

// The comment value after label, e.g. "cone height " -> 28.038.
double comment_figure(const std::string& deck, const std::string& label) {
  const auto at = deck.find(label);
  // An ASSERT cannot be used in a function that returns a value, so a missing label is recorded
  // here and 0.0 goes back to the caller.
  EXPECT_NE(at, std::string::npos) << label;
  return at == std::string::npos ? 0.0 : std::stod(deck.substr(at + label.size()));
}

// Azimuths of the wires' outer ends, each expected at 2 pi k / n in order.
void expect_equally_spaced(const std::vector<DeckWire>& wires, const char* what) {
  SCOPED_TRACE(what);
  const auto n = static_cast<double>(wires.size());
  for (std::size_t k = 0; k < wires.size(); ++k) {
    double want = 2.0 * std::numbers::pi * static_cast<double>(k) / n;
    // atan2 gives no angle above pi, so the second half of the circle is compared as negative
    // angles. With n = 4, k = 2 stays at pi and k = 3 goes from 3 pi / 2 to -pi / 2.
    if (want > std::numbers::pi) {
      want -= 2.0 * std::numbers::pi;
    }
    EXPECT_NEAR(azimuth(wires[k].b), want, 1e-7) << "radial " << k;
  }
}

struct Design {
  std::vector<std::string_view> args;
  int disc;
  int cone;
  std::string_view why;
};

// Unequal counts would reveal the disc and cone swapped: 4 and 8 need 1 + 4 + 16 = 21 wires, but 8
// and 4 would give 17.
const Design designs[] = {
    {{"--fmin", "100"}, 16, 16, "the 16/16 build of the 100 MHz design"},
    {{"--fmin", "100"}, 4, 8, "the default radials"},
    {{"--fmin", "7.1"}, 4, 8, "a 40-metre design, figures far from round"},
    {{"--fmin", "100", "--cmin", "1", "--radius", "0.1"}, 6, 12, "a specified Cmin, thin wire"},
    {{"--fmin", "100", "--to", "300"}, 16, 16, "a lower top frequency keeps segments at S"},
    {{"--fmin", "1000", "--radius", "0.01"}, 1, 1, "one radial each, a UHF design"},
};

TEST(WireModel, DeckMatchesTheDesignGeometry) {
  for (const Design& c : designs) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    // A failed ASSERT leaves the whole test, not just this pass of the loop, so the designs after
    // it are not checked.
    ASSERT_EQ(p.request, Request::run) << p.error;
    const SimOptions& o = p.options;
    const ModelOutcome outcome = build_wire_model(o, c.disc, c.cone);
    ASSERT_TRUE(outcome.model) << outcome.rejection;

    DesignInputs inputs;
    inputs.fmin = o.fmin;
    inputs.cmin_entered = o.cmin;
    inputs.disc_radials = static_cast<std::int16_t>(c.disc);
    inputs.cone_radials = static_cast<std::int16_t>(c.cone);
    const DesignResult d = compute_design(inputs);

    // The deck is given only the number of frequencies, with the start and step; the FR card is
    // checked below against these same three values.
    const std::size_t count = sweep_frequencies(o).size();
    const std::string deck = nec_deck(*outcome.model, o.from, o.step, count);
    const std::vector<Card> cards = cards_of(deck);

    std::vector<DeckWire> wires;
    std::map<std::string, int> seen;
    for (const Card& card : cards) {
      ++seen[card.name];
      if (card.name == "GW") {
        // Tag, segment count, three coordinates for each end, and radius. This must hold before
        // f[0] to f[8] are read.
        ASSERT_EQ(card.fields.size(), 9U);
        const auto& f = card.fields;
        wires.push_back({static_cast<int>(f[0]),
                         static_cast<int>(f[1]),
                         {f[2], f[3], f[4]},
                         {f[5], f[6], f[7]},
                         f[8]});
      }
    }
    // Structure, source and run cards, each exactly once; no ground and no
    // extended kernel.
    for (const char* name : {"CE", "GS", "GE", "EX", "PT", "FR", "XQ", "EN"}) {
      // Looking up a card that never occurred inserts a count of 0, so a missing card fails here
      // just as a repeated one does.
      EXPECT_EQ(seen[name], 1) << name;
    }
    EXPECT_EQ(seen["GN"], 0);
    EXPECT_EQ(seen["EK"], 0);
    EXPECT_EQ(cards.back().name, "EN");
    for (const Card& card : cards) {
      if (card.name == "GS") {
        EXPECT_EQ(card.fields, (std::vector<double>{0, 0, 0.0254})) << "inches to metres";
      } else if (card.name == "GE") {
        EXPECT_EQ(card.fields, std::vector<double>{0}) << "free space";
      } else if (card.name == "EX") {
        EXPECT_EQ(card.fields, (std::vector<double>{0, 1, 1, 0, 1, 0}))
            << "a voltage source on tag 1, segment 1";
      } else if (card.name == "FR") {
        EXPECT_EQ(card.fields,
                  (std::vector<double>{0, static_cast<double>(count), 0, 0, o.from, o.step}));
      }
    }

    // One feed, one wire per disc radial and two per cone radial: 16 and 16 make 1 + 16 + 32 = 49.
    // The indexing and slicing below depend on this count.
    ASSERT_EQ(wires.size(), static_cast<std::size_t>(1 + c.disc + 2 * c.cone));
    for (std::size_t i = 0; i < wires.size(); ++i) {
      EXPECT_EQ(wires[i].tag, static_cast<int>(i + 1));
      // Compared exactly, so the deck has to write the radius with enough digits to read back as
      // the same double.
      EXPECT_EQ(wires[i].radius, o.radius);
    }
    // Scaled by the cone's slant length, so that the 7.1 MHz and 1000 MHz designs are held to the
    // same relative precision.
    const double tolerance = 1e-7 * d.ls;

    const DeckWire& feed = wires[0];
    // With a single segment, the source that the EX card puts on tag 1, segment 1 drives the whole
    // feed between the two hubs.
    EXPECT_EQ(feed.segments, 1);
    EXPECT_NEAR(distance(feed.a, {0, 0, 0}), 0.0, tolerance);
    EXPECT_NEAR(distance(feed.b, {0, 0, d.s}), 0.0, tolerance);

    const std::vector<DeckWire> disc(wires.begin() + 1, wires.begin() + 1 + c.disc);
    for (const DeckWire& w : disc) {
      EXPECT_NEAR(distance(w.a, {0, 0, d.s}), 0.0, tolerance) << "from the disc's hub";
      EXPECT_NEAR(w.b.z, d.s, tolerance) << "flat at z = S";
      EXPECT_NEAR(w.length(), d.d / 2, tolerance) << "D/2 long";
    }
    expect_equally_spaced(disc, "disc");

    std::vector<DeckWire> spokes;
    std::vector<DeckWire> slants;
    const std::size_t first_cone = 1 + static_cast<std::size_t>(c.disc);
    for (std::size_t k = 0; k < static_cast<std::size_t>(c.cone); ++k) {
      // The two wires of a cone radial are neighbours in the deck. With 4 disc radials first_cone
      // is 5, so cone radial k = 1 is wires 7 and 8, which carry tags 8 and 9.
      const DeckWire& spoke = wires[first_cone + 2 * k];
      const DeckWire& slant = wires[first_cone + 2 * k + 1];
      EXPECT_NEAR(distance(spoke.a, {0, 0, 0}), 0.0, tolerance) << "from the cone's hub";
      EXPECT_NEAR(spoke.b.z, 0.0, tolerance);
      EXPECT_NEAR(spoke.length(), d.cmin / 2, tolerance) << "Cmin/2 long";
      EXPECT_NEAR(distance(slant.a, spoke.b), 0.0, tolerance) << "joined at the apex ring";
      EXPECT_NEAR(slant.length(), d.ls, tolerance) << "each cone radial is Ls long";
      EXPECT_NEAR(radial_distance(slant.b), d.cmax / 2, tolerance) << "ends on Cmax";
      EXPECT_LT(slant.b.z, 0.0) << "down from the apex";
      EXPECT_NEAR(azimuth(slant.b), azimuth(spoke.b), 1e-7) << "in the spoke's plane";
      spokes.push_back(spoke);
      slants.push_back(slant);
    }
    expect_equally_spaced(spokes, "spokes");
    expect_equally_spaced(slants, "slants");

    // The slant is the hypotenuse of a right triangle: rim is its horizontal run from the apex
    // ring to the base, height its drop. This ties the wire's end to Ls without using the model's
    // own angle.
    const double rim = (d.cmax - d.cmin) / 2;
    const double height = -slants[0].b.z;
    EXPECT_NEAR(height * height + rim * rim, d.ls * d.ls, 1e-6 * d.ls * d.ls);
    // The comments hold rounded figures, so the height may be off by half a unit in the third
    // decimal and the angle by half a unit in the second.
    EXPECT_NEAR(comment_figure(deck, "cone height "), height, 0.0005);
    EXPECT_NEAR(comment_figure(deck, "cone half-angle "),
                std::asin(rim / d.ls) * 180 / std::numbers::pi, 0.005);

    // Segments: 20 or more per wavelength at the top of the sweep, none
    // shorter than two radii, and similar lengths where wires meet.
    const double twentieth = wavelength_inches(o.to) / 20;
    int total = 0;
    for (const DeckWire& w : wires) {
      // The tiny relative allowance lets a segment that is exactly a twentieth of a wavelength
      // pass despite rounding.
      EXPECT_LE(w.segment(), twentieth * (1 + 1e-9)) << "tag " << w.tag;
      EXPECT_GE(w.segment(), 2 * o.radius) << "tag " << w.tag;
      total += w.segments;
    }
    // Steps back from the phrase to the start of its comment line and skips "CM ", so the total
    // must be the first thing in that comment.
    const auto count_line = deck.rfind("CM ", deck.find(" segments, each"));
    EXPECT_EQ(std::stoi(deck.substr(count_line + 3)), total) << "the count in the comments";
    // Dividing the longer by the shorter makes the order of the arguments irrelevant; a ratio of
    // exactly 2 still passes.
    auto similar = [](double a, double b) { return std::max(a, b) / std::min(a, b) <= 2.0; };
    EXPECT_TRUE(similar(feed.segment(), disc[0].segment())) << "disc hub";
    EXPECT_TRUE(similar(feed.segment(), spokes[0].segment())) << "cone hub";
    EXPECT_TRUE(similar(spokes[0].segment(), slants[0].segment())) << "apex ring";
  }
}

TEST(WireModel, RejectsWhatNec2CannotModel) {
  struct Case {
    std::vector<std::string_view> args;
    int disc;
    int cone;
    std::string_view want;
    std::string_view why;
  };
  // The figures in the texts can be followed by hand. With --cmin 1 a spoke is 0.5 in long, so
  // segments of 0.250 in mean two of them, while two radii of 0.14 in make 0.280 in. At 1000 MHz a
  // wavelength is about 11.80 in, and a twentieth of it 0.590 in.
  const Case cases[] = {
      {{"--fmin", "100", "--radius", "0.25"},
       4,
       8,
       "the disc-to-cone space S (0.433 in) is not larger than the wire diameter (0.500 in): "
       "the disc and cone wires would intersect. Use thinner wire (--radius) or a larger Cmin "
       "(--cmin).",
       "S smaller than the wire's diameter"},
      {{"--fmin", "100"},
       4,
       32,
       "the 32 cone radials touch at the apex ring: their centres are 0.142 in apart, not more "
       "than the wire diameter (0.250 in). Use fewer cone radials, thinner wire or a larger "
       "Cmin.",
       "radials crowded on the apex ring"},
      {{"--fmin", "100", "--cmin", "40"},
       4,
       8,
       "Cmin (40.000 in) is not smaller than Cmax (31.909 in): the cone would not open "
       "downwards.",
       "an apex wider than the base"},
      {{"--fmin", "100", "--cmin", "3"},
       4,
       8,
       "the one-segment feed (S = 0.900 in) is longer than a twentieth of a wavelength at "
       "1000.000 MHz (0.590 in). Lower --to or use a smaller Cmin.",
       "a feed too long for the top of the sweep"},
      {{"--fmin", "100", "--cmin", "1", "--radius", "0.14"},
       4,
       8,
       "the cone spokes would have segments of 0.250 in, shorter than two wire radii "
       "(0.280 in). Use thinner wire (--radius).",
       "a spoke in segments too short for the wire"},
      {{"--fmin", "100"},
       120,
       16,
       "the model would have 4337 segments, more than 4000 that a run can solve in reasonable "
       "time and memory. Use fewer radials or a larger Cmin.",
       "a matrix too large to solve on one core per process"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const ModelOutcome outcome = build_wire_model(p.options, c.disc, c.cone);
    EXPECT_FALSE(outcome.model);
    // The full sentence is compared, so a change to its wording, its rounding or the design
    // formulas behind its figures needs a matching change here.
    EXPECT_EQ(outcome.rejection, c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim
