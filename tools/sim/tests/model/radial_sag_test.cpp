// SPDX-License-Identifier: MIT
#include "model/radial_sag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "model/clearance_rules.h"

namespace varnolt::sim {
namespace {

// Inches in one millimetre. Multiplying by it turns millimetres into the inches the sag functions
// take, and dividing a sag by it gives millimetres again.
constexpr double mm = 1.0 / 25.4;

TEST(RadialSag, CantileverSagAgainstHandFigures) {
  // Each figure worked by hand from the simplified form of w L^4 / (8 E I),
  // 2 rho g sin(lean) L^4 / (E (D^2 + b^2)), b the bore (0 for rod), in
  // metres, then in mm.
  struct Case {
    // The lean is in degrees from the vertical, so 90 is a level radial, which bears its whole
    // weight across itself. A wall of 0 means solid rod.
    Metal metal;
    double length;  // inches
    double diameter;
    double lean;
    double wall;
    double want_mm;
    std::string_view why;
  };
  // The formula's sum D^2 + b^2 comes from dividing the tube's area, in D^2 - b^2, by its
  // stiffness, in D^4 - b^4. The 0.035 in wall leaves a bore of 0.25 - 0.07 = 0.18 in, so the tube
  // sags 0.0625 / (0.0625 + 0.0324) = 0.659 of the rod's 19.03 mm, which is 12.54 mm. A wall of
  // 0.125 in leaves no bore, and the rod's figure returns.
  const Case cases[] = {
      {Metal::aluminium, 617 * mm, 0.0625, 90, 0, 44.134532726961055,
       "2 m rod: 2*2700*9.80665*0.617^4 / (69e9*0.0015875^2)"},
      {Metal::copper, 20, 0.0808, 90, 0, 23.748572702961084,
       "copper's E and rho: 2*8960*9.80665*0.508^4 / (117e9*0.00205232^2)"},
      {Metal::brass, 30, 0.1875, 30, 0, 12.390519322137601,
       "a lean of 30 degrees halves the weight across the rod"},
      {Metal::steel, 40, 0.125, 90, 0, 81.37250859401216,
       "steel: 2*7850*9.80665*1.016^4 / (200e9*0.003175^2)"},
      {Metal::stainless, 1000 * mm, 6 * mm, 28.5, 0, 10.775656779044073,
       "stainless at a cone's lean: 2*8000*9.80665*sin(28.5)*1^4 / (193e9*0.006^2)"},
      {Metal::aluminium, 0, 0.25, 90, 0, 0, "a radial of no length does not sag"},
      {Metal::aluminium, 1000 * mm, 0.25, 90, 0.035, 12.535212453024439,
       "a tube of 0.035 in wall, bore 0.18 in: 2*2700*9.80665 / (69e9*(0.00635^2 + 0.004572^2))"},
      {Metal::aluminium, 1000 * mm, 0.25, 90, 0.125, 19.033466588672308,
       "a wall of half the diameter is solid rod"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double got = cantilever_sag(c.length, c.diameter, c.lean, c.metal, c.wall) * 25.4;
    // The tolerance is relative, so for the radial of no length it is 0 and the sag must be
    // exactly 0.
    EXPECT_NEAR(got, c.want_mm, 1e-12 * c.want_mm) << std::hexfloat << got;
  }
}

TEST(RadialSag, MetalsByName) {
  struct Case {
    std::string_view name;
    std::optional<Metal> want;
    std::string_view why;
  };
  const Case cases[] = {
      {"aluminium", Metal::aluminium, "the default, as --help writes it"},
      {"copper", Metal::copper, ""},
      {"brass", Metal::brass, ""},
      {"steel", Metal::steel, ""},
      {"stainless", Metal::stainless, ""},
      {"Steel", std::nullopt, "names are taken as listed"},
      {"iron", std::nullopt, "no constants for it"},
      {"", std::nullopt, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unknown name must give an empty optional, not fall back to the default metal.
    EXPECT_EQ(metal_named(c.name), c.want) << c.why;
  }
  for (const MetalProperties& m : metals()) {
    EXPECT_EQ(metal_properties(m.metal).name, m.name) << "metals() is in the order of Metal";
  }
}

DesignResult design_at(double fmin) {
  DesignInputs in;
  in.fmin = fmin;
  in.disc_radials = 4;
  in.cone_radials = 8;
  return compute_design(in);
}

TEST(RadialSag, TheRadialsThatSagTheMore) {
  // A calculated design: the cone radials, Ls long and leaning at the cone's
  // half-angle, sag some thirty times as far as the disc's, 0.35 Ls long.
  const DesignResult d = design_at(100.0);
  // The arguments after the design are the hub's and the tube's diameters in inches, and the empty
  // rule stands for aluminium rod. Sag grows with the fourth power of length: (1 / 0.35)^4 is
  // about 67, and the cone's lean, with a sine near 0.48, brings the ratio down to about 32.
  const RadialSag cone = worst_radial_sag(d, 0.5, 0.25, {});
  EXPECT_EQ(cone.kind, RadialKind::cone);
  EXPECT_EQ(cone.length, d.ls);
  EXPECT_NEAR(std::sin(cone.lean_degrees * std::numbers::pi / 180.0),
              (d.cmax - d.cmin) / (2.0 * d.ls), 1e-15);
  EXPECT_EQ(cone.sag, cantilever_sag(d.ls, 0.25, cone.lean_degrees, Metal::aluminium));
  EXPECT_NEAR(cone.sag / mm, 3.92, 0.01) << "1/4 in tube holds its shape at 100 MHz";

  // A disc cut larger and a cone hung nearly straight down: the disc's,
  // measured from the hub's rim.
  DesignResult wide = d;
  // Both changes favour the disc. Its radials grow to about 46.8 in against the cone's 31.9 in,
  // and the cone's lean falls to a sine of 0.1 / 2 = 0.05, which takes nearly all the weight off
  // across its radials.
  wide.d = 3.0 * d.ls;
  wide.cmax = d.cmin + 0.1 * d.ls;
  const RadialSag disc = worst_radial_sag(wide, 2.0, 0.25, {});
  EXPECT_EQ(disc.kind, RadialKind::disc);
  EXPECT_EQ(disc.length, (wide.d - 2.0) / 2.0);
  EXPECT_EQ(disc.sag, cantilever_sag((wide.d - 2.0) / 2.0, 0.25, 90.0, Metal::aluminium));
}

TEST(RadialSag, MessagesInBuildersWords) {
  // The length and the sag are stored in inches, and the texts convert them. This sag is 41.2 /
  // 617, about 7 percent of the length, so it is still stated as a figure.
  RadialSag sag{RadialKind::cone, 617 * mm, 28.5, 41.2 * mm};
  const SagRule rule;
  EXPECT_EQ(sag_text(sag, "1/16 in", rule, LengthSystem::metric),
            "the 617 mm cone radials of 1/16 in aluminium rod sag about 41 mm at their tips "
            "under their own weight, more than --max-sag 5 mm: use a thicker tube (--tube)");
  // The finding states the same fact as sag_text but without the advice on a thicker tube.
  // Imperial units put inches first and keep the millimetres in brackets.
  EXPECT_EQ(sag_finding(sag, "12 AWG", {Metal::copper, 10 * mm, 0}, LengthSystem::imperial),
            "the 24.3 in (617 mm) cone radials of 12 AWG copper rod sag about 1.6 in (41 mm) at "
            "their tips under their own weight, more than --max-sag 0.394 in (10 mm)");
  EXPECT_EQ(chosen_wire_sag_text(sag, rule, LengthSystem::metric),
            "As aluminium rod, its 617 mm cone radials sag about 41 mm under their own weight, "
            "more than --max-sag 5 mm: use it as a model, or give the tube you will build with "
            "(--tube)");
  sag = {RadialKind::disc, 200 * mm, 90, 0.52 * mm};
  EXPECT_EQ(chosen_wire_sag_text(sag, rule, LengthSystem::metric),
            "As aluminium rod, its 200 mm disc radials sag about 0.52 mm under their own weight")
      << "within the limit: the figure, and no advice";
  // Two digits would round 5.02 to the limit itself, and the text would say that 5 mm is more than
  // 5 mm.
  sag.sag = 5.02 * mm;
  EXPECT_EQ(sag_finding(sag, "3 mm", rule, LengthSystem::metric),
            "the 200 mm disc radials of 3 mm aluminium rod sag about 5.02 mm at their tips under "
            "their own weight, more than --max-sag 5 mm")
      << "just past the limit: the digits that tell them apart";
  // The beam formula holds for small deflections only. Past a tenth of the length, 578.9 mm here,
  // the text gives that bound in place of the 10206 mm.
  sag = {RadialKind::cone, 5789 * mm, 28.5, 10206 * mm};
  EXPECT_EQ(sag_finding(sag, "1/4 in", rule, LengthSystem::metric),
            "the 5789 mm cone radials of 1/4 in aluminium rod sag more than a tenth of their "
            "length (579 mm) at their tips under their own weight, more than --max-sag 5 mm")
      << "an HF radial of rod: the formula gives more than its length, and no figure is said";
  const SagRule walled{Metal::aluminium, 5 * mm, 0.5 * mm};
  // The bore is 4 - 2 x 0.5 = 3 mm, so the tube sags 16 / (16 + 9) = 0.64 of a rod's 9.8 mm, or
  // 6.3 mm. The wall comes from the rule and must be carried into the result, since the text reads
  // it from there to say tube rather than rod.
  const RadialSag tube = worst_radial_sag(design_at(100.0), 0.5, 4 * mm, walled);
  EXPECT_EQ(tube.wall, 0.5 * mm);
  EXPECT_EQ(sag_text(tube, "4 mm", walled, LengthSystem::metric),
            "the 810 mm cone radials of 4 mm aluminium tube (wall 0.5 mm) sag about 6.3 mm at "
            "their tips under their own weight, more than --max-sag 5 mm: use a thicker tube "
            "(--tube)")
      << "a tube's wall is named; its sag is rod's times D^2 / (D^2 + b^2)";
}

}  // namespace
}  // namespace varnolt::sim
