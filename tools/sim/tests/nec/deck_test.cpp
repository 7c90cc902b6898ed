// SPDX-License-Identifier: MIT
// The deck is read back as nec2c reads it, and its wires are checked against
// the design's geometry, not against a stored deck.
#include "nec/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"
#include "model/ground.h"
#include "model/mast.h"
#include "model/model_checks.h"
#include "model/pattern_grid.h"
#include "model/segment_grading.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {
namespace {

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
    if (card.name != "CM") {
      for (double v = 0; words >> v;) {
        card.fields.push_back(v);
      }
    }
    cards.push_back(card);
  }
  return cards;
}

// A wire of the design as the deck's GW cards give it: the cards that go on
// from one another in one direction, of one radius, are one wire, as the
// feed's runs and a radial's graded and equal parts are.
struct DeckWire {
  int tag = 0;  // its first card's
  int segments = 0;
  Point a;
  Point b;
  double radius = 0.0;
  std::vector<double> lengths;                // each segment's, from a
  std::vector<std::pair<int, int>> numbered;  // each segment's tag and number within it
  double length() const { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }
};

double radial_distance(const Point& p) { return std::hypot(p.x, p.y); }
double azimuth(const Point& p) { return std::atan2(p.y, p.x); }
double distance(const Point& p, const Point& q) {
  return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
}

// The comment value after label, e.g. "cone height " -> 28.038.
double comment_figure(const std::string& deck, const std::string& label) {
  const auto at = deck.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  return at == std::string::npos ? 0.0 : std::stod(deck.substr(at + label.size()));
}

// Azimuths of the wires' outer ends, each expected at 2 pi k / n in order.
void expect_equally_spaced(const std::vector<DeckWire>& wires, const char* what) {
  SCOPED_TRACE(what);
  const auto n = static_cast<double>(wires.size());
  for (std::size_t k = 0; k < wires.size(); ++k) {
    double want = 2.0 * std::numbers::pi * static_cast<double>(k) / n;
    if (want > std::numbers::pi) {
      want -= 2.0 * std::numbers::pi;
    }
    EXPECT_NEAR(azimuth(wires[k].b), want, 1e-7) << "radial " << k;
  }
}

struct Design {
  std::vector<std::string_view> args;
  std::string_view why;
};

const Design designs[] = {
    {{"--fmin", "100", "--disc", "16", "--cone", "16"}, "the 16/16 build of the 100 MHz design"},
    {{"--fmin", "100"}, "the default radials"},
    {{"--fmin", "7.1"}, "a 40-metre design, figures far from round"},
    {{"--fmin", "100", "--cmin", "1", "--radius", "0.1", "--disc", "6", "--cone", "12"},
     "a specified Cmin, thin wire"},
    {{"--fmin", "100", "--to", "300", "--disc", "16", "--cone", "16"},
     "a lower top frequency: the radials grow up to a fifteenth of a wavelength at 300 MHz"},
    {{"--fmin", "1000", "--radius", "0.01", "--disc", "1", "--cone", "1"},
     "one radial each, a UHF design"},
    {{"--fmin", "146", "--disc", "3", "--cone", "5"}, "odd counts, a 2 m design in 1/16-inch rod"},
    {{"--fmin", "1e11", "--radius", "1e-10", "--min-clearance", "0"},
     "lengths far below a billionth of an inch, none written as zero"},
};

// The deck's GW cards (with their GC cards) as wires, in order; a card
// without its nine fields is a failure, and left out.
std::vector<DeckWire> wires_of(const std::vector<Card>& cards) {
  std::vector<DeckWire> wires;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cards[i].name != "GW") {
      continue;
    }
    const auto& f = cards[i].fields;
    EXPECT_EQ(f.size(), 9U);
    if (f.size() != 9U) {
      continue;
    }
    DeckWire card{static_cast<int>(f[0]),
                  static_cast<int>(f[1]),
                  {f[2], f[3], f[4]},
                  {f[5], f[6], f[7]},
                  f[8],
                  {},
                  {}};
    double ratio = 1.0;
    if (i + 1 < cards.size() && cards[i + 1].name == "GC") {
      EXPECT_EQ(card.radius, 0.0) << "a graded card's radii are its GC card's";
      ratio = cards[i + 1].fields.at(2);
      card.radius = cards[i + 1].fields.at(3);
      EXPECT_EQ(cards[i + 1].fields.at(4), card.radius) << "one radius along it";
    }
    const double n = card.segments;
    double segment = ratio == 1.0 ? card.length() / n
                                  : card.length() * (ratio - 1.0) / (std::pow(ratio, n) - 1.0);
    for (int k = 1; k <= card.segments; ++k, segment *= ratio) {
      card.lengths.push_back(segment);
      card.numbered.emplace_back(card.tag, k);
    }
    if (!wires.empty()) {
      DeckWire& last = wires.back();
      const double l = last.length();
      const double c = card.length();
      const Point u{(last.b.x - last.a.x) / l, (last.b.y - last.a.y) / l,
                    (last.b.z - last.a.z) / l};
      const Point v{(card.b.x - card.a.x) / c, (card.b.y - card.a.y) / c,
                    (card.b.z - card.a.z) / c};
      // Nine significant digits place a short card's direction within a
      // few millionths.
      if (distance(last.b, card.a) <= 1e-8 * l && distance(u, v) < 1e-6 &&
          last.radius == card.radius) {
        last.b = card.b;
        last.segments += card.segments;
        last.lengths.insert(last.lengths.end(), card.lengths.begin(), card.lengths.end());
        last.numbered.insert(last.numbered.end(), card.numbered.begin(), card.numbered.end());
        continue;
      }
    }
    wires.push_back(card);
  }
  return wires;
}

// The feed as feed_segments makes it: three equal middle segments, the growing
// ones below them the shrinking ones above in mirror, each 1.3 times its
// neighbour towards the hub; the deck's sources (fields of its EX cards,
// one for each sector) on the centre segment of the sector's feed.
void expect_the_feed(const DeckWire& feed, const std::vector<std::vector<double>>& ex) {
  const std::vector<double>& l = feed.lengths;
  ASSERT_EQ(l.size() % 2, 1U);
  const std::size_t centre = l.size() / 2;
  ASSERT_GE(centre, 1U);
  EXPECT_NEAR(l[centre - 1], l[centre], 1e-8 * l[centre]) << "three equal in the middle";
  EXPECT_NEAR(l[centre + 1], l[centre], 1e-8 * l[centre]);
  for (std::size_t k = 0; k + 1 < centre; ++k) {
    EXPECT_NEAR(l[k + 1], 1.3 * l[k], 1e-8 * l[k]) << "segment " << k;
    EXPECT_NEAR(l[l.size() - 1 - k], l[k], 1e-8 * l[k]) << "in mirror";
  }
  const auto [tag, segment] = feed.numbered[centre];
  bool found = false;
  for (const std::vector<double>& card : ex) {
    found = found || (card.at(1) == tag && card.at(2) == segment);
    EXPECT_EQ(card.at(4), 1.0) << "one volt";
  }
  EXPECT_TRUE(found) << "a source on the centre segment, tag " << tag << " segment " << segment;
}

// Along a radial from its hub: each segment at most 1.3 times the one
// before and no shorter, none longer than longest (give or take the common
// scale that fills the wire).
void expect_graded_out(const DeckWire& w, double longest) {
  for (std::size_t k = 0; k < w.lengths.size(); ++k) {
    EXPECT_LE(w.lengths[k], 1.12 * longest) << "tag " << w.tag << " segment " << k;
    if (k > 0) {
      EXPECT_LE(w.lengths[k], 1.3 * w.lengths[k - 1] * (1 + 1e-9)) << "tag " << w.tag;
      EXPECT_GE(w.lengths[k], w.lengths[k - 1] * (1 - 1e-9)) << "tag " << w.tag;
    }
  }
}

// Like lengths where wires meet: neither segment twice the other.
bool similar(double a, double b) { return std::max(a, b) / std::min(a, b) <= 2.0; }

// Structure, source and run cards of a full model in free space, each
// exactly once; no ground and no extended kernel.
void expect_free_space_run_cards(const std::vector<Card>& cards, const RawOptions& o,
                                 std::size_t count) {
  std::map<std::string, int> seen;
  for (const Card& card : cards) {
    ++seen[card.name];
  }
  for (const char* name : {"CE", "GS", "GE", "EX", "PT", "FR", "XQ", "EN"}) {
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
    } else if (card.name == "FR") {
      EXPECT_EQ(card.fields,
                (std::vector<double>{0, static_cast<double>(count), 0, 0, o.from, o.step}));
    }
  }
}

// The full model's wires by part.
struct FullWires {
  DeckWire feed;
  std::vector<DeckWire> disc;
  std::vector<DeckWire> spokes;
  std::vector<DeckWire> slants;
};

// The wires of a full model (1 + disc + 2 cone of them) against the
// design's own lengths: the feed S up the axis, the disc radials D/2 flat
// at z = S, each cone radial a spoke Cmin/2 and a slant wire Ls down to
// Cmax, all equally spaced in azimuth.
FullWires expect_the_design(const std::vector<DeckWire>& wires, const DesignResult& d,
                            int disc_radials, int cone_radials) {
  const double tolerance = 1e-7 * d.ls;
  FullWires parts{wires[0], {}, {}, {}};
  EXPECT_NEAR(distance(parts.feed.a, {0, 0, 0}), 0.0, tolerance);
  EXPECT_NEAR(distance(parts.feed.b, {0, 0, d.s}), 0.0, tolerance);
  parts.disc.assign(wires.begin() + 1, wires.begin() + 1 + disc_radials);
  for (const DeckWire& w : parts.disc) {
    EXPECT_NEAR(distance(w.a, {0, 0, d.s}), 0.0, tolerance) << "from the disc's hub";
    EXPECT_NEAR(w.b.z, d.s, tolerance) << "flat at z = S";
    EXPECT_NEAR(w.length(), d.d / 2, tolerance) << "D/2 long";
  }
  expect_equally_spaced(parts.disc, "disc");
  const std::size_t first_cone = 1 + static_cast<std::size_t>(disc_radials);
  for (std::size_t k = 0; k < static_cast<std::size_t>(cone_radials); ++k) {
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
    parts.spokes.push_back(spoke);
    parts.slants.push_back(slant);
  }
  expect_equally_spaced(parts.spokes, "spokes");
  expect_equally_spaced(parts.slants, "slants");
  return parts;
}

TEST(Deck, MatchesTheDesignGeometry) {
  for (const Design& c : designs) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const RawOptions& o = p.options;
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design_of(o)), o.radius, o.to, o.given, o.clearances);
    ASSERT_EQ(outcome.models.size(), 1U) << outcome.refusal;
    const WireModel& model = outcome.models.front();
    const double radius = model.radius;
    const DesignResult d = compute_design(designs_of(design_of(o)).front());
    const std::size_t count = make_sweep(o.from, o.to, o.step).frequencies.size();
    const std::string deck = nec_deck(model, o.from, o.step, count);
    const std::vector<Card> cards = cards_of(deck);
    expect_free_space_run_cards(cards, o, count);

    const std::vector<DeckWire> wires = wires_of(cards);
    ASSERT_EQ(wires.size(), static_cast<std::size_t>(1 + o.disc_radials + 2 * o.cone_radials));
    for (std::size_t i = 0; i < wires.size(); ++i) {
      EXPECT_EQ(wires[i].tag, i == 0 ? 1 : wires[i - 1].numbered.back().first + 1)
          << "tags in order, from 1";
      EXPECT_NEAR(wires[i].radius, radius, 5e-9 * radius) << "nine significant digits";
    }
    const FullWires parts = expect_the_design(wires, d, o.disc_radials, o.cone_radials);

    const double rim = (d.cmax - d.cmin) / 2;
    const double height = -parts.slants[0].b.z;
    EXPECT_NEAR(height * height + rim * rim, d.ls * d.ls, 1e-6 * d.ls * d.ls);
    EXPECT_NEAR(comment_figure(deck, "cone height "), height, std::max(0.0005, 1e-6 * height));
    EXPECT_NEAR(comment_figure(deck, "cone half-angle "),
                std::asin(rim / d.ls) * 180 / std::numbers::pi, 0.005);

    // Segments: about radial_segments_per_wavelength or more per wavelength
    // at the top of the sweep,
    // the feed cut as feed_segments makes it, the source on its centre segment,
    // every radial graded out from its hub and like lengths where wires
    // meet.
    std::vector<std::vector<double>> ex;
    for (const Card& card : cards) {
      if (card.name == "EX") {
        ex.push_back(card.fields);
      }
    }
    expect_the_feed(parts.feed, ex);
    const double longest = wavelength_inches(o.to) / radial_segments_per_wavelength;
    int total = 0;
    for (const DeckWire& w : wires) {
      if (w.tag > 1) {
        expect_graded_out(w, longest);
      }
      total += w.segments;
    }
    const auto count_line = deck.rfind("CM ", deck.find(" segments, each radial's"));
    EXPECT_EQ(std::stoi(deck.substr(count_line + 3)), total) << "the count in the comments";
    const double hub = parts.feed.lengths.front();
    EXPECT_TRUE(similar(hub, parts.feed.lengths.back())) << "both hubs alike";
    EXPECT_TRUE(similar(hub, parts.disc[0].lengths.front())) << "disc hub";
    EXPECT_TRUE(similar(hub, parts.spokes[0].lengths.front())) << "cone hub";
    EXPECT_TRUE(similar(parts.spokes[0].lengths.back(), parts.slants[0].lengths.front()))
        << "apex ring";
  }
}

// One sector's wires (1 + disc + 2 cone of them, a sector's share of the
// design's radials) against the design's own lengths: its feed S long and
// parallel to the axis close to it, its radials from the feed's ends out to
// D/2 and Cmin/2, its slant wires Ls down to Cmax, at the design's azimuths.
void expect_one_sector(const std::vector<DeckWire>& wires, const DesignResult& d,
                       const DesignInputs& design, int k, double radius, double shortest) {
  const int disc_radials = design.disc_radials / k;
  const int cone_radials = design.cone_radials / k;
  const double tolerance = 1e-7 * d.ls;
  const DeckWire& feed = wires[0];
  const double r0 = feed.a.x;
  EXPECT_NEAR(distance(feed.a, {r0, 0, 0}), 0.0, tolerance);
  EXPECT_NEAR(distance(feed.b, {r0, 0, d.s}), 0.0, tolerance) << "parallel to the axis, S long";
  EXPECT_EQ(r0, radius / 20) << "a twentieth of a radius from the axis";
  EXPECT_NEAR(feed.radius, radius, 5e-9 * radius) << "the wire's radius";
  const double apart = 2 * r0 * std::sin(std::numbers::pi / k);
  EXPECT_GE(apart, 5 * 1e-3 * shortest * (1 - 1e-6))
      << "neighbouring feeds five junction tolerances apart";

  for (int i = 0; i < disc_radials; ++i) {
    const DeckWire& w = wires[1 + static_cast<std::size_t>(i)];
    EXPECT_NEAR(distance(w.a, feed.b), 0.0, tolerance) << "from the feed's top";
    EXPECT_NEAR(w.b.z, d.s, tolerance);
    EXPECT_NEAR(radial_distance(w.b), d.d / 2, tolerance) << "out to D/2";
    EXPECT_NEAR(azimuth(w.b), 2 * std::numbers::pi * i / design.disc_radials, 1e-7);
  }
  for (int i = 0; i < cone_radials; ++i) {
    const DeckWire& spoke =
        wires[1 + static_cast<std::size_t>(disc_radials) + 2 * static_cast<std::size_t>(i)];
    const DeckWire& slant =
        wires[2 + static_cast<std::size_t>(disc_radials) + 2 * static_cast<std::size_t>(i)];
    EXPECT_NEAR(distance(spoke.a, feed.a), 0.0, tolerance) << "from the feed's bottom";
    EXPECT_NEAR(radial_distance(spoke.b), d.cmin / 2, tolerance) << "to the apex ring";
    EXPECT_NEAR(spoke.b.z, 0.0, tolerance);
    EXPECT_NEAR(azimuth(spoke.b), 2 * std::numbers::pi * i / design.cone_radials, 1e-7);
    EXPECT_NEAR(distance(slant.a, spoke.b), 0.0, tolerance);
    EXPECT_NEAR(slant.length(), d.ls, tolerance);
    EXPECT_NEAR(radial_distance(slant.b), d.cmax / 2, tolerance);
  }
}

// The symmetric model's deck: one sector's wires, the GR card that turns
// them about the axis, and a source on each sector's feed wire. Checked
// against the design's geometry and against nec2c's rules read from the
// deck itself: the feeds of neighbouring sectors stay well apart from where
// nec2c would join their ends.
TEST(Deck, TheSymmetricDeckIsOneSectorTurnedAboutTheAxis) {
  const Design symmetric_designs[] = {
      {{"--fmin", "100", "--disc", "16", "--cone", "16"}, "16 sectors of one radial each"},
      {{"--fmin", "100", "--disc", "6", "--cone", "12"}, "6 sectors, two cone radials in each"},
      {{"--fmin", "100"}, "the default 4/8 radials: 4 sectors"},
      {{"--fmin", "146", "--disc", "8", "--cone", "12"}, "2 disc and 3 cone radials a sector"},
  };
  for (const Design& c : symmetric_designs) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const RawOptions& o = p.options;
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design_of(o)), o.radius, o.to, o.given, o.clearances);
    ASSERT_EQ(outcome.models.size(), 1U) << outcome.refusal;
    const SymmetricOutcome symmetric = symmetric_model(outcome.models.front());
    ASSERT_TRUE(symmetric.model) << symmetric.refusal;
    const WireModel& model = *symmetric.model;
    const DesignResult d = compute_design(designs_of(design_of(o)).front());
    const int k = std::gcd(static_cast<int>(o.disc_radials), static_cast<int>(o.cone_radials));
    EXPECT_EQ(model.sectors, k);
    const int disc_radials = o.disc_radials / k;
    const int cone_radials = o.cone_radials / k;

    const std::string deck = nec_deck(model, 80, 5, 3);
    const std::vector<Card> cards = cards_of(deck);
    const std::vector<DeckWire> wires = wires_of(cards);
    std::vector<std::vector<double>> gr;
    std::vector<std::vector<double>> ex;
    for (const Card& card : cards) {
      if (card.name == "GR") {
        gr.push_back(card.fields);
      } else if (card.name == "EX") {
        ex.push_back(card.fields);
      }
    }
    const std::size_t wire_count =
        1 + static_cast<std::size_t>(disc_radials) + 2 * static_cast<std::size_t>(cone_radials);
    ASSERT_EQ(wires.size(), wire_count) << "one sector's wires";
    const auto card_count = static_cast<double>(std::count_if(
        cards.begin(), cards.end(), [](const Card& card) { return card.name == "GW"; }));
    EXPECT_EQ(card_count, static_cast<double>(model.wires.size()));
    ASSERT_EQ(gr.size(), 1U);
    EXPECT_EQ(gr[0], (std::vector<double>{card_count, static_cast<double>(k)}))
        << "tags go up by a sector's cards in each copy";
    EXPECT_LT(deck.find("\nGR "), deck.find("\nGS ")) << "nothing is built after GR";

    int segments = 0;
    double shortest = HUGE_VAL;
    for (const DeckWire& w : wires) {
      segments += w.segments;
      shortest = std::min(shortest, *std::min_element(w.lengths.begin(), w.lengths.end()));
      if (w.tag > 1) {
        expect_graded_out(w, model.longest_segment);
      }
    }
    ASSERT_EQ(ex.size(), static_cast<std::size_t>(k)) << "a source in each sector";
    expect_the_feed(wires[0], {ex[0]});
    const std::vector<FeedSource> sources = feed_sources(model);
    ASSERT_EQ(sources.size(), ex.size());
    const auto [source_tag, source_segment] = wires[0].numbered[wires[0].lengths.size() / 2];
    int before = 0;  // the sector's segments before the source's card
    for (const Card& card : cards) {
      if (card.name == "GW" && card.fields[0] < source_tag) {
        before += static_cast<int>(card.fields[1]);
      }
    }
    for (int j = 0; j < k; ++j) {
      const double tag = source_tag + j * card_count;
      EXPECT_EQ(ex[static_cast<std::size_t>(j)],
                (std::vector<double>{0, tag, static_cast<double>(source_segment), 0, 1, 0}));
      EXPECT_EQ(sources[static_cast<std::size_t>(j)].tag, static_cast<int>(tag));
      EXPECT_EQ(sources[static_cast<std::size_t>(j)].segment,
                j * segments + before + source_segment)
          << "as nec2c numbers the segments of the copies";
    }
    EXPECT_EQ(model.total_segments, k * segments);
    EXPECT_NE(deck.find("\nCM " + std::to_string(k * segments) + " segments"), std::string::npos);

    expect_one_sector(wires, d, designs_of(design_of(o)).front(), k, model.radius, shortest);
  }
}

// A band's model: its radials graded from the hub up to a wavelength at the
// band's top over radial_segments_per_wavelength, each graded card a GC card of ratio 1.3
// behind it, the feed as the sweep's model has it.
TEST(Deck, GradedSegmentsGrowOutwards) {
  const ParsedCommandLine p =
      parse_command_line({"--fmin", "100", "--disc", "16", "--cone", "16"}, 1);
  const ModelsOutcome outcome =
      build_wire_models(designs_of(design_of(p.options)), p.options.radius, p.options.to);
  ASSERT_FALSE(outcome.models.empty());
  const SymmetricOutcome symmetric = symmetric_model(outcome.models.front());
  ASSERT_TRUE(symmetric.model);
  int above = symmetric.model->total_segments + 1;
  for (const double top : {1000.0, 400.0, 120.0}) {
    SCOPED_TRACE(top);
    const WireModel band = model_for_band(*symmetric.model, top);
    EXPECT_LT(band.total_segments, above) << "fewer segments for a lower top";
    above = band.total_segments;
    const std::vector<Card> cards = cards_of(nec_deck(band, top, 1, 1));
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
      if (cards[i].name == "GW" && cards[i + 1].name == "GC") {
        const double r = band.radius;
        const double ratio = cards[i + 1].fields[2];
        EXPECT_TRUE(ratio == 1.3 || (cards[i].fields[0] <= 3 && std::abs(ratio * 1.3 - 1) < 1e-8))
            << "tag " << cards[i].fields[0] << ": radials grow outwards, the feed's top shrinks";
        EXPECT_EQ(cards[i + 1].fields, (std::vector<double>{0, 0, ratio, r, r}));
      }
    }
    const std::vector<DeckWire> wires = wires_of(cards);
    ASSERT_EQ(wires.size(), 4U) << "a sector's feed, disc radial, spoke and slant wire";
    EXPECT_EQ(wires[0].lengths,
              wires_of(cards_of(nec_deck(*symmetric.model, top, 1, 1)))[0].lengths)
        << "the feed as the sweep's top has it";
    for (std::size_t k = 1; k < wires.size(); ++k) {
      expect_graded_out(wires[k], wavelength_inches(top) / radial_segments_per_wavelength);
    }
  }
}

// Over a ground the deck keeps the model's own coordinates and lifts the
// whole by GM before GR turns it, so that the tips, the lowest points,
// stand at the height asked; GE 1, the ground's GN card and the pattern's
// RP card follow, RP in XQ's place since it solves as well.
TEST(Deck, OverGroundTheTipsStandAtTheHeight) {
  const ParsedCommandLine p =
      parse_command_line({"--fmin", "100", "--disc", "16", "--cone", "16"}, 1);
  ASSERT_EQ(p.request, Request::run) << p.error;
  const ModelsOutcome built =
      build_wire_models(designs_of(design_of(p.options)), std::nullopt, p.options.to);
  ASSERT_EQ(built.models.size(), 1U);
  const SymmetricOutcome symmetric = symmetric_model(built.models.front());
  ASSERT_TRUE(symmetric.model);
  const PlacedOutcome placed = place_over_ground(*symmetric.model, *ground_named("average"), 120.0);
  ASSERT_TRUE(placed.model) << placed.refusal;
  WireModel model = *placed.model;
  model.pattern = pattern_grid(GroundKind::real);
  const std::string deck = nec_deck(model, 100, 5, 2);
  std::vector<std::string> order;
  double lift = 0.0;
  double lowest = HUGE_VAL;
  for (const Card& card : cards_of(deck)) {
    if (card.name == "GW") {
      lowest = std::min({lowest, card.fields[4], card.fields[7]});
    } else if (card.name == "GM") {
      ASSERT_EQ(card.fields.size(), 8U);
      EXPECT_EQ(std::vector<double>(card.fields.begin(), card.fields.end() - 1),
                std::vector<double>(7, 0.0))
          << "no copy, no turn, no shift sideways";
      lift = card.fields.back();
    }
    if (card.name != "CM" && card.name != "GW" && card.name != "GC" && card.name != "EX") {
      order.push_back(card.name);
    }
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"CE", "GM", "GR", "GS", "GE", "GN", "PT", "FR", "RP", "EN"}));
  EXPECT_NEAR(lowest + lift, 120.0, 1e-6) << "the tips at the height";
  EXPECT_NEAR(lowest, -model.cone_height, 1e-6);
  EXPECT_NE(deck.find("\nGE 1\nGN 2 0 0 0 13 0.005\n"), std::string::npos);
  EXPECT_NE(deck.find("\nRP 0 181 1 1000 0 0 0.5 0\nEN\n"), std::string::npos);
  EXPECT_EQ(deck.find("XQ"), std::string::npos) << "RP solves; XQ would solve twice";
  EXPECT_NE(deck.find("over average ground (permittivity 13, conductivity 0.005 S/m)"),
            std::string::npos);

  const PlacedOutcome perfect = place_over_ground(*symmetric.model, *ground_named("perfect"), 12.0);
  ASSERT_TRUE(perfect.model);
  const std::string perfect_deck = nec_deck(*perfect.model, 100, 5, 2);
  EXPECT_NE(perfect_deck.find("\nGE 1\nGN 1\n"), std::string::npos);
  EXPECT_NE(perfect_deck.find("\nXQ 0\n"), std::string::npos) << "no pattern asked: XQ";
  EXPECT_NE(nec_deck(*perfect.model, {{100, 5, 2}, {107.5, 0, 1}})
                .find("\nFR 0 2 0 0 100 5\nXQ 0\nFR 0 1 0 0 107.5 0\nXQ 0\nEN\n"),
            std::string::npos)
      << "each run its FR card, each solved";
  EXPECT_NE(nec_deck(model, {{100, 5, 2}, {107.5, 0, 1}})
                .find("\nFR 0 1 0 0 107.5 0\nRP 0 181 1 1000 0 0 0.5 0\nEN\n"),
            std::string::npos)
      << "each run with the pattern's RP card";

  const PlacedOutcome free = place_over_ground(*symmetric.model, Ground{}, 0.0);
  ASSERT_TRUE(free.model);
  EXPECT_EQ(nec_deck(*free.model, 100, 5, 2), nec_deck(*symmetric.model, 100, 5, 2))
      << "free space is the deck as it was";
  EXPECT_GT(frequency_seconds(model), 2.0 * frequency_seconds(*symmetric.model))
      << "a real ground and a pattern cost more than free space";
}

// nec2c reads cards of at most 132 characters: comments of a design far
// larger than any built are split, and every card fits.
TEST(Deck, EveryCardFitsNec2csReader) {
  for (const char* fmin : {"100", "1e-96", "3e-5"}) {
    SCOPED_TRACE(fmin);
    const ParsedCommandLine p =
        parse_command_line({"--fmin", fmin, "--radius", "1e-6", "--disc", "16", "--deck"}, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design_of(p.options)), p.options.radius, p.options.to);
    ASSERT_FALSE(outcome.models.empty()) << outcome.refusal;
    std::istringstream deck(nec_deck(outcome.models[0], p.options.from, p.options.step, 185));
    std::size_t comments = 0;
    for (std::string line; std::getline(deck, line);) {
      EXPECT_LE(line.size(), 132U) << line;
      comments += line.rfind("CM ", 0) == 0 ? 1U : 0U;
    }
    EXPECT_GE(comments, 4U);
  }
}

// The ground's card follows GE, its figures as they were given.
TEST(Deck, GroundCards) {
  struct Case {
    Ground ground;
    std::string_view card;
    std::string_view why;
  };
  const Case cases[] = {
      {Ground{}, "", "free space has none"},
      {*ground_named("perfect"), "GN 1\n", "a perfect ground"},
      {*ground_named("sea"), "GN 2 0 0 0 80 5\n", "a named ground's constants"},
      {*ground_named("very-good"), "GN 2 0 0 0 20 0.0303\n", "a conductivity of three digits"},
      {*ground_named("average"), "GN 2 0 0 0 13 0.005\n", "the usual ground"},
      {*ground_named("city"), "GN 2 0 0 0 3 0.001\n", "city and industrial ground"},
      {Ground{GroundKind::real, "", 10.0, 0.0125}, "GN 2 0 0 0 10 0.0125\n",
       "the builder's own constants"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ground_card(c.ground), c.card);
  }
}

TEST(Deck, TheCutAndItsCard) {
  const PatternGrid free = pattern_grid(GroundKind::free_space);
  EXPECT_EQ(pattern_card(free), "RP 0 181 1 1000 0 0 1 0\n") << "zenith to nadir, 1 degree";
  const PatternGrid ground = pattern_grid(GroundKind::real, 11.25);
  EXPECT_EQ(pattern_card(ground), "RP 0 181 1 1000 0 11.25 0.5 0\n")
      << "zenith to horizon, half a degree, at the azimuth asked";
  EXPECT_EQ(ground.theta_first + (ground.count - 1) * ground.theta_step, 90.0);
  EXPECT_EQ(free.theta_first + (free.count - 1) * free.theta_step, 180.0);
}

// The average gain test's directions: theta over the whole circle, phi
// over the slice of the sphere that the radials' symmetry repeats, in steps
// of at most 15 degrees, averaged (XNDA 1001).
TEST(Deck, TheAverageGainTestsCard) {
  struct Case {
    int symmetry;
    const char* card;
    const char* why;
  };
  const Case cases[] = {
      {16, "RP 0 13 2 1001 0 0 15 11.25\n", "a slice narrower than a step: its two edges"},
      {4, "RP 0 13 4 1001 0 0 15 15\n", "45 degrees in three steps"},
      {7, "RP 0 13 3 1001 0 0 15 12.857142857142858\n", "25.7 degrees in two equal steps"},
      {1, "RP 0 13 13 1001 0 0 15 15\n", "no turn: the half sphere of the mirror alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PatternGrid cut = average_gain_grid(c.symmetry);
    EXPECT_EQ(pattern_card(cut), c.card);
    EXPECT_NEAR((cut.phi_count - 1) * cut.phi_step, 180.0 / c.symmetry, 1e-12);
  }
}

// A band's deck solves its own frequencies of the sweep: from the one asked
// for, on the sweep's step.
TEST(Deck, ABandsDeckSolvesItsPartOfTheSweep) {
  const ParsedCommandLine p = parse_command_line({"--fmin", "100", "--disc", "8", "--cone", "8",
                                                  "--from", "300", "--to", "400", "--step", "1"},
                                                 1);
  ASSERT_EQ(p.request, Request::run) << p.error;
  const RawOptions& o = p.options;
  const ModelsOutcome built = build_wire_models(designs_of(design_of(o)), o.radius, o.to);
  ASSERT_FALSE(built.models.empty()) << built.refusal;
  const Sweep sweep = make_sweep(o.from, o.to, o.step);
  const SweepModel model = sweep_model(built.models.front(), sweep, o.model, o.segments);
  ASSERT_EQ(model.bands.size(), 3U);
  const std::string deck = band_deck(model.bands[1], sweep, 10, 3);
  EXPECT_NE(deck.find("\nFR 0 3 0 0 310 1\n"), std::string::npos) << deck;
  EXPECT_EQ(deck, nec_deck(model.bands[1].model, 310, 1, 3)) << "the band's own model";
}

// A band that solves its average gain test too: the test's frequency on an
// FR card of its own (the card of the test's own deck), solved by XQ, then
// the test's RP card, which nec2c works out from those currents; the rest
// of the deck as the band's without the test. A part of the band without
// the test's frequency asks for no test.
TEST(Deck, ABandsDeckSolvesItsAverageGainTestAfterItsFrequency) {
  const ModelsOutcome built =
      build_wire_models({DesignInputs{100.0, 0.0, 16, 16}}, std::nullopt, 125.0);
  ASSERT_EQ(built.models.size(), 1U) << built.refusal;
  const Sweep sweep = make_sweep(80, 125, 5);
  const Sweep off_grid = with_frequencies(make_sweep(80, 120, 5), {123.0});
  const WireModel model =
      sweep_model(built.models.front(), sweep, ModelRequest::symmetric, Segmentation::graded)
          .bands.back()
          .model;
  const PatternGrid grid = average_gain_grid(16);
  const std::string rp = "RP 0 13 2 1001 0 0 15 11.25\n";
  struct Case {
    const Sweep& sweep;
    std::vector<std::size_t> at;
    std::size_t first;
    std::size_t count;
    std::string runs;  // the cards from the first FR on
    std::string_view why;
  };
  const Case cases[] = {
      {sweep,
       {9},
       0,
       10,
       "FR 0 9 0 0 80 5\nXQ 0\nFR 0 1 0 0 125 5\nXQ 0\n" + rp + "EN\n",
       "the band's top, after the rest"},
      {sweep,
       {9},
       6,
       4,
       "FR 0 3 0 0 110 5\nXQ 0\nFR 0 1 0 0 125 5\nXQ 0\n" + rp + "EN\n",
       "the part of the band that holds it"},
      {sweep, {9}, 9, 1, "FR 0 1 0 0 125 5\nXQ 0\n" + rp + "EN\n", "the top alone"},
      {sweep, {9}, 0, 4, "FR 0 4 0 0 80 5\nXQ 0\nEN\n", "a part without it: no test"},
      {sweep,
       {0, 9},
       0,
       10,
       "FR 0 1 0 0 80 5\nXQ 0\n" + rp + "FR 0 8 0 0 85 5\nXQ 0\nFR 0 1 0 0 125 5\nXQ 0\n" + rp +
           "EN\n",
       "the whole sweep's band: both its ends, in the sweep's order"},
      {off_grid,
       {9},
       0,
       10,
       "FR 0 9 0 0 80 5\nXQ 0\nFR 0 1 0 0 123 0\nXQ 0\n" + rp + "EN\n",
       "a top off the sweep's steps: its card of one frequency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ModelBand plain{0, 10, model};
    const ModelBand tested{0, 10, model, BandAverage{c.at, grid}};
    const std::string with_test = band_deck(tested, c.sweep, c.first, c.count);
    const std::string without = band_deck(plain, c.sweep, c.first, c.count);
    const std::size_t runs = with_test.find("\nFR ") + 1;
    EXPECT_EQ(with_test.substr(runs), c.runs);
    EXPECT_EQ(with_test.substr(0, runs), without.substr(0, without.find("\nFR ") + 1))
        << "the same comments, wires and sources";
  }
  // The test's frequency as the separate test's own deck gives it.
  const std::string own = band_deck({9, 1, model}, sweep, 9, 1);
  EXPECT_NE(own.find("\nFR 0 1 0 0 125 5\n"), std::string::npos) << own;
}

// The deck of a model at twice the segment density: each sector's source in
// two pieces of half a volt on consecutive segments of one card, which
// nec2c reports as two rows (the engine adds their impedances in series).
TEST(Deck, TwiceTheSegmentsFeedsEachGapInTwoPieces) {
  const ModelsOutcome built =
      build_wire_models({DesignInputs{100.0, 0.0, 8, 8}}, std::nullopt, 1000.0);
  ASSERT_EQ(built.models.size(), 1U) << built.refusal;
  const SymmetricOutcome symmetric = symmetric_model(built.models.front());
  ASSERT_TRUE(symmetric.model);
  const WireModel twice = twice_the_segments(*symmetric.model);
  std::vector<std::vector<double>> ex;
  for (const Card& card : cards_of(nec_deck(twice, 1000, 1, 1))) {
    if (card.name == "EX") {
      ex.push_back(card.fields);
    }
  }
  ASSERT_EQ(ex.size(), 16U) << "two for each of the 8 sectors";
  for (std::size_t j = 0; j < ex.size(); j += 2) {
    EXPECT_EQ(ex[j + 1][1], ex[j][1]) << "one card";
    EXPECT_EQ(ex[j + 1][2], ex[j][2] + 1) << "consecutive segments";
    EXPECT_EQ(ex[j][4], 0.5);
    EXPECT_EQ(ex[j + 1][4], 0.5);
  }
  EXPECT_EQ(ex[0][2], 3) << "the halves of the centre one of six middle segments";
}

}  // namespace
}  // namespace varnolt::sim

namespace varnolt::sim {
namespace {

// With a mast, the deck prints the current of the coax's one segment below
// the cone (a PT card of that segment instead of none), loads the choke's
// segment with its series resistance, and gives the mast its own radius.
TEST(Deck, AMastsDeckLoadsTheChokeAndPrintsOneCurrent) {
  DesignInputs inputs;
  inputs.fmin = 100;
  const WireModel bare = build_wire_models({inputs}, std::nullopt, 400).models.front();
  MastRequest request;
  request.length = 2.0 / 0.0254;  // 2 m
  request.choke_ohms = 500;
  const WireModel m = *with_mast(bare, request, 400).model;
  const std::string deck = nec_deck(m, 100, 100, 4);
  const std::string mast_tag = std::to_string(m.wires.size());
  EXPECT_NE(deck.find("\nLD 4 " + mast_tag + " 1 1 500 0\nPT 0 " + mast_tag + " 2 2\nFR "),
            std::string::npos)
      << deck;
  EXPECT_EQ(deck.find("PT -1"), std::string::npos);
  EXPECT_NE(deck.find("\nGW " + mast_tag + " 78 0 0 -28.0381895 0 0 -106.778347 0.5\n"),
            std::string::npos)
      << "from the tips to 2 m below them, of the mast's radius, in segments of 1 in";
  EXPECT_EQ(nec_deck(bare, 100, 100, 4).find("LD "), std::string::npos);
}

// A GW card as nec2c reads it, by its tag.
struct TaggedWire {
  int segments = 0;
  Point a;
  Point b;
  bool graded = false;
  bool on_axis() const { return a.x == 0 && a.y == 0 && b.x == 0 && b.y == 0; }
  // Where segment i (from 1) starts and ends along z, a wire of equal ones.
  double z_at(double i) const { return a.z + (b.z - a.z) * i / segments; }
};

std::map<int, TaggedWire> tagged_wires(const std::vector<Card>& cards) {
  std::map<int, TaggedWire> wires;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cards[i].name == "GW" && cards[i].fields.size() == 9) {
      const auto& f = cards[i].fields;
      wires[static_cast<int>(f[0])] = {static_cast<int>(f[1]),
                                       {f[2], f[3], f[4]},
                                       {f[5], f[6], f[7]},
                                       i + 1 < cards.size() && cards[i + 1].name == "GC"};
    }
  }
  return wires;
}

// The tag and segment of the deck's axial wire, running down, whose span
// holds z (from its top, within a millionth of an inch, down to its
// bottom, not including it); where none does, as in an insulated mast's
// gap, the first segment of the wire below. {0, 0} for none.
std::pair<int, int> axial_segment_at(const std::map<int, TaggedWire>& wires, double z) {
  constexpr double near = 1e-6;
  std::pair<int, int> below{0, 0};
  double below_top = -HUGE_VAL;
  for (const auto& [tag, w] : wires) {
    if (!w.on_axis() || w.graded || !(w.a.z > w.b.z)) {
      continue;
    }
    if (w.a.z + near >= z && z > w.b.z + near) {
      const double each = (w.a.z - w.b.z) / w.segments;
      return {tag, std::clamp(static_cast<int>(std::floor((w.a.z - z) / each)) + 1, 1, w.segments)};
    }
    if (w.a.z < z && w.a.z > below_top) {
      below_top = w.a.z;
      below = {tag, 1};
    }
  }
  return below;
}

// Every model made from a design with a mast and a choke (the bands of the
// sweep, the average gain test's, the convergence check's at twice the
// segment density, where every graded radial becomes many wires and the
// tags after them move) loads the segment at the choke's place on its own
// wires, prints the coax's current just below it, and feeds its own feed
// wire at the middle of the gap: each card checked against the deck's own
// GW cards, not against the model's numbers.
TEST(Deck, EveryModelOfAMastPutsItsCardsOnItsOwnWires) {
  DesignInputs inputs;
  inputs.fmin = 146;
  const WireModel bare = build_wire_models({inputs}, std::nullopt, 160).models.front();
  const double tips = bare.cone_height;  // 19.2 in below the apex
  struct Case {
    bool insulated;
    std::optional<double> choke_at;
    std::string_view why;
  };
  const Case cases[] = {
      {false, std::nullopt, "at the cone's tips: the mast's first segment, just below them"},
      {false, 1.0, "--choke-at 1in: on the coax's shield inside the cone"},
      {false, 30.0, "on the mast, 10.8 in below its top"},
      {true, std::nullopt,
       "an insulated mast's choke at the tips: in the insulator's gap, on the mast's first "
       "segment below it"},
  };
  const Sweep sweep = make_sweep(140, 160, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MastRequest request;
    request.length = 2.0 / 0.0254;
    request.insulated = c.insulated;
    request.choke_ohms = 500;
    request.choke_below_apex = c.choke_at;
    const MastOutcome masted = with_mast(bare, request, 160);
    ASSERT_TRUE(masted.model) << masted.refusal;
    const SweepModel swept =
        sweep_model(*masted.model, sweep, ModelRequest::symmetric, Segmentation::graded);
    // The average gain test's decks are of the lossless structure: the
    // choke's loss is not the model's error.
    const struct {
      std::string_view name;
      SweepModel model;
      bool lossless;
    } derived[] = {
        {"the sweep's", swept, false},
        {"the average gain test's", average_gain_model(swept), true},
        {"at twice the segment density", twice_the_density(swept), false},
        {"the average gain test's at twice the density",
         average_gain_model(twice_the_density(swept)), true},
        {"the test's where the bands' own decks would solve it", with_average_gain(swept).separate,
         true},
    };
    const double choke_z = -c.choke_at.value_or(tips);
    for (const auto& [name, model, lossless] : derived) {
      SCOPED_TRACE(name);
      ASSERT_FALSE(model.bands.empty());
      for (const ModelBand& band : model.bands) {
        const std::string deck = band_deck(band, sweep, band.first, band.count);
        const std::vector<Card> cards = cards_of(deck);
        const std::map<int, TaggedWire> wires = tagged_wires(cards);
        std::vector<std::vector<double>> ld;
        std::vector<std::vector<double>> pt;
        std::vector<std::vector<double>> ex;
        for (const Card& card : cards) {
          if (card.name == "LD") {
            ld.push_back(card.fields);
          } else if (card.name == "PT") {
            pt.push_back(card.fields);
          } else if (card.name == "EX") {
            ex.push_back(card.fields);
          }
        }
        ASSERT_EQ(ld.size(), lossless ? 0U : 1U) << deck;
        EXPECT_EQ(deck.find("lossless") != std::string::npos, lossless)
            << "the deck's comments say the choke is left out:\n"
            << deck;
        ASSERT_EQ(pt.size(), 1U) << deck;
        const auto choke = axial_segment_at(wires, choke_z);
        ASSERT_NE(choke.first, 0) << deck;
        if (!lossless) {
          EXPECT_EQ(ld[0], (std::vector<double>{4, static_cast<double>(choke.first),
                                                static_cast<double>(choke.second),
                                                static_cast<double>(choke.second), 500, 0}))
              << "the segment at the choke's place, " << -choke_z << " in below the apex";
        }
        // The coax below the cone: the mast, the axial wire whose top is at
        // or below the tips; just below the choke when the choke is on it.
        const auto mast = axial_segment_at(wires, -tips - 1e-3);
        const bool choke_on_mast = !lossless && choke.first == mast.first;
        const int below_choke = std::min(choke.second + 1, wires.at(choke.first).segments);
        const double current_tag = mast.first;
        const double current_segment = choke_on_mast ? below_choke : 1;
        EXPECT_EQ(pt[0], (std::vector<double>{0, current_tag, current_segment, current_segment}))
            << deck;
        // The feed's source pieces: on the axial feed, consecutive, their
        // gap centred on the middle of S.
        ASSERT_FALSE(ex.empty());
        const TaggedWire& feed = wires.at(static_cast<int>(ex.front()[1]));
        EXPECT_TRUE(feed.on_axis() && !feed.graded && feed.a.z < feed.b.z);
        for (std::size_t j = 1; j < ex.size(); ++j) {
          EXPECT_EQ(ex[j][1], ex[0][1]);
          EXPECT_EQ(ex[j][2], ex[0][2] + static_cast<double>(j));
        }
        const double gap_middle = (feed.z_at(ex.front()[2] - 1) + feed.z_at(ex.back()[2])) / 2.0;
        EXPECT_NEAR(gap_middle, bare.design.s / 2.0, 1e-7);
      }
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
