// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/design_of.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "design/design_models.h"

namespace varnolt::sim {
namespace {

// Holds the command line to its contract: which arguments make a run, what the options then
// contain, and the exact words of a refusal. The tests call parse with a list of arguments and
// look at the request first, since the options are complete when it is a run and the error is
// filled when it is a usage error. Most of them are tables whose rows carry their reason, shown by
// SCOPED_TRACE when a row fails. The default of 6 cores stands for the machine, so that the
// default number of jobs is the same wherever the tests run.
ParsedCommandLine parse(const std::vector<std::string_view>& args, unsigned cores = 6) {
  return parse_command_line(args, cores);
}

// With Fmin alone the sweep follows from it: 0.8 * 100 is 80 MHz, 10 * 100 is 1000 MHz, and a step
// of 100 / 20 is 5 MHz. The 6 jobs are the cores that the helper passes.
TEST(Options, DefaultsFollowFmin) {
  const ParsedCommandLine p = parse({"--fmin", "100"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  const RawOptions& o = p.options;
  EXPECT_EQ(o.fmin, 100.0);
  EXPECT_EQ(o.cmin_entered, 0.0);
  EXPECT_EQ(o.disc_radials, 4);
  EXPECT_EQ(o.cone_radials, 8);
  EXPECT_FALSE(o.compare_disc_radials.has_value());
  // An absent radius has to stay distinct from a number, because the wire is then picked later
  // from the design.
  EXPECT_FALSE(o.radius.has_value()) << "chosen from the design";
  EXPECT_EQ(o.from, 80.0);
  EXPECT_EQ(o.to, 1000.0);
  EXPECT_EQ(o.step, 5.0);
  EXPECT_EQ(o.z0, 50.0);
  EXPECT_EQ(o.jobs, 6U);
  EXPECT_FALSE(o.timeout_seconds.has_value());
  EXPECT_FALSE(o.csv);
  EXPECT_FALSE(o.deck);
  EXPECT_TRUE(o.svg.empty());
  // Zero cores must not become zero jobs, or no process would ever be started.
  EXPECT_EQ(parse({"--fmin", "100"}, 0).options.jobs, 1U) << "a machine that cannot tell";
}

// Gives the options values that differ from their defaults, so that one which is read and then
// dropped shows up. With Fmin at 7.1 the default sweep would be 5.68 to 71 MHz, not 6 to 100. Both
// spellings, "--name value" and "--name=value", are mixed on one line. The comparison 4/8 is
// accepted because the design itself is 16/12; beside the default counts it would be refused as
// the same design.
TEST(Options, EveryOptionIsRead) {
  const ParsedCommandLine p =
      parse({"--fmin=7.1", "--cmin", "0.5",       "--disc", "16",         "--cone=12",
             "--radius",   "0.01",   "--from",    "6",      "--to",       "1e2",
             "--step",     "0.5",    "--z0",      "75",     "--jobs",     "3",
             "--timeout",  "90",     "--compare", "4/8",    "--csv",      "--svg",
             "out.svg",    "--deck", "--model",   "full",   "--segments", "equal"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  const RawOptions& o = p.options;
  EXPECT_EQ(o.fmin, 7.1);
  EXPECT_EQ(o.cmin_entered, 0.5);
  EXPECT_EQ(o.disc_radials, 16);
  EXPECT_EQ(o.cone_radials, 12);
  EXPECT_EQ(o.compare_disc_radials, 4);
  EXPECT_EQ(o.compare_cone_radials, 8);
  EXPECT_EQ(o.radius, 0.01);
  EXPECT_EQ(o.from, 6.0);
  EXPECT_EQ(o.to, 100.0);
  EXPECT_EQ(o.step, 0.5);
  EXPECT_EQ(o.z0, 75.0);
  EXPECT_EQ(o.jobs, 3U);
  EXPECT_EQ(o.timeout_seconds, 90.0);
  EXPECT_TRUE(o.csv);
  EXPECT_TRUE(o.deck);
  EXPECT_EQ(o.svg, "out.svg");
  EXPECT_EQ(o.model, ModelRequest::full);
  EXPECT_EQ(o.segments, Segmentation::equal);
  // A second, bare command line shows that full and equal above came from the options and are not
  // what the parser fills in by itself.
  const RawOptions defaults = parse({"--fmin", "100"}).options;
  EXPECT_EQ(defaults.model, ModelRequest::symmetric) << "by symmetry where it can";
  EXPECT_EQ(defaults.segments, Segmentation::graded);
}

// The design's lengths as built, each with a unit as --height takes one
// (inches when none), and the wire by its gauge.
TEST(Options, TheLengthsAsBuiltAndTheWireByGauge) {
  // One line mixes a bare figure, feet, metres, and millimetres after a space. All end up in
  // inches, with the unit kept beside them: 6.5 ft is 6.5 * 12 = 78 inches, and 230 without a unit
  // keeps an empty one.
  const ParsedCommandLine p = parse({"--fmin", "14", "--ls", "230", "--cmax", "6.5ft", "--d", "4m",
                                     "--s", "75 mm", "--cmin", "0", "--wire", "12awg"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  const GivenLengths& g = p.options.given;
  EXPECT_EQ(g.ls->inches, 230.0);
  EXPECT_EQ(g.ls->unit, "");
  EXPECT_EQ(g.cmax->inches, 78.0);
  EXPECT_EQ(g.cmax->unit, "ft");
  // Compared to within a few units in the last place, not exactly, since the division may be
  // rounded along another path.
  EXPECT_DOUBLE_EQ(g.d->inches, 4.0 / 0.0254);
  EXPECT_DOUBLE_EQ(g.s->inches, 75.0 / 25.4);
  EXPECT_EQ(g.s->unit, "mm");
  EXPECT_EQ(g.cmin->inches, 0.0) << "a point apex";
  // An answer of 0 cannot be told from no answer in this field, which is 0 by default as well. The
  // point apex is therefore known by given.cmin being present.
  EXPECT_EQ(p.options.cmin_entered, 0.0) << "which the calculator does not see";
  EXPECT_EQ(p.options.wire_gauge, "12 AWG");
  // The gauge formula gives the diameter 0.005 * 92^((36 - n) / 39) inches. For n = 12 the
  // exponent is 24 / 39 and the diameter about 0.0808 inch, halved here because the option stores
  // a radius.
  EXPECT_DOUBLE_EQ(*p.options.radius, 0.005 * std::pow(92.0, 24.0 / 39.0) / 2.0);

  // A Cmin above 0 is recorded twice: as the number the calculator is answered with, and as a
  // given length with its unit.
  const ParsedCommandLine cmin = parse({"--fmin", "100", "--cmin", "30mm"});
  ASSERT_EQ(cmin.request, Request::run) << cmin.error;
  EXPECT_DOUBLE_EQ(cmin.options.cmin_entered, 30.0 / 25.4) << "the calculator's own answer";
  EXPECT_EQ(cmin.options.given.cmin->unit, "mm");
  EXPECT_FALSE(parse({"--fmin", "100"}).options.given.cmin) << "calculated by default";
}

// The refusals quote the value as typed and name the units that would have been taken. The last
// rows refuse lines whose values are sound one by one: two options that both set the wire, and a
// length of the design beside --cover, which searches for the design itself.
TEST(Options, LengthsAndGaugesThatAreNone) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view want;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--ls", "0"},
       "--ls takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft or ' "
       "(such as 30, 30in or 76.2cm), not \"0\""},
      {{"--fmin", "100", "--d", "2yd"},
       "--d takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft or ' "
       "(such as 30, 30in or 76.2cm), not \"2yd\""},
      {{"--fmin", "100", "--wire", "13.5awg"},
       "--wire takes an AWG gauge from 0000 to 40 (such as 12awg or 14AWG), not \"13.5awg\""},
      {{"--fmin", "100", "--radius", "0.1", "--wire", "12awg"},
       "--wire and --radius both give the wire: give one of them"},
      {{"--fmin", "100", "--wire", "12awg", "--tube", "6mm"},
       "--tube and --wire both give the wire: give one of them"},
      {{"--cover", "2m", "--ls", "20"},
       "--cover searches for Fmin and the radial counts itself, and for Cmin unless --cmin gives "
       "it, on a sweep of its band: it takes no --ls"},
  };
  // These checks are EXPECTs, so a row that fails does not hide the ones after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
}

// Drawing a design and writing its deck both run no simulation, which is why they may share a run.
// An empty file name is how the options say that no drawing was asked for.
TEST(Options, TheDrawingGoesWithTheDeck) {
  const ParsedCommandLine p = parse({"--fmin", "146", "--drawing", "d.svg", "--deck"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  EXPECT_EQ(p.options.drawing, "d.svg");
  EXPECT_TRUE(p.options.deck);
  EXPECT_TRUE(parse({"--fmin", "146"}).options.drawing.empty());
}

// As the calculator reads an answer: white space and a "+" before the
// number are nothing.
TEST(Options, LeadingSpacesAndPlusAreAccepted) {
  // White space and a plus are skipped in both spellings, before whole numbers as well as
  // decimals. In "+4/ 8" the two counts are read separately, so either may have its own plus or
  // space. Spaces after a number are another matter: "100 " is refused for --fmin further down.
  const ParsedCommandLine p = parse({"--fmin", "+100", "--cmin", " 1.5", "--disc", "\t+16",
                                     "--cone= 12", "--compare", "+4/ 8", "--timeout", "+0.5"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  EXPECT_EQ(p.options.fmin, 100.0);
  EXPECT_EQ(p.options.cmin_entered, 1.5);
  EXPECT_EQ(p.options.disc_radials, 16);
  EXPECT_EQ(p.options.cone_radials, 12);
  EXPECT_EQ(p.options.compare_disc_radials, 4);
  EXPECT_EQ(p.options.compare_cone_radials, 8);
  EXPECT_EQ(p.options.timeout_seconds, 0.5);
}

// Help is answered before the errors are, whatever stands before it on the line. When both are
// asked for, --help wins over --version even as the later of the two, so the order of the
// arguments does not decide.
TEST(Options, HelpAndVersionWinOverErrors) {
  EXPECT_EQ(parse({"--bogus", "--help"}).request, Request::help);
  EXPECT_EQ(parse({"-h"}).request, Request::help);
  EXPECT_EQ(parse({"--fmin", "x", "--version"}).request, Request::version);
  EXPECT_EQ(parse({"--version", "--help"}).request, Request::help);
}

// One option serves two kinds of run, so the rows take it with --fmin and with --cover. Zero is
// refused here, although some other lengths take 0 to mean none: leaving the option out is how to
// ask for no analysis.
TEST(Options, ToleranceIsALengthOfEitherRun) {
  struct Case {
    std::vector<std::string_view> args;
    double inches;
    std::string_view unit;
    // Empty for a row that is accepted; otherwise just the quoted value, which the loop appends to
    // the common text above the table.
    std::string_view error;
    const char* why;
  };
  const std::string_view units_refusal =
      "--tolerance takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, "
      "ft or ' (such as 1mm, 0.04 or 1/16in), not ";
  const Case cases[] = {
      {{"--fmin", "100", "--tolerance", "1mm"}, 1.0 / 25.4, "mm", "", "millimetres"},
      {{"--fmin", "100", "--tolerance", "0.04"}, 0.04, "", "", "inches without a unit"},
      {{"--cover", "144-148", "--tolerance", "2 mm"}, 2.0 / 25.4, "mm", "", "with --cover"},
      {{"--fmin", "100", "--tolerance", "0"}, 0.0, "", "\"0\"", "no tolerance is no analysis"},
      {{"--fmin", "100", "--tolerance", "-1mm"}, 0.0, "", "\"-1mm\"", "negative"},
      {{"--fmin", "100", "--tolerance", "1 furlong"}, 0.0, "", "\"1 furlong\"", "no such unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    if (!c.error.empty()) {
      EXPECT_EQ(p.error, std::string(units_refusal) + std::string(c.error));
      // A refused row has no tolerance to look at, and dereferencing the empty optional below
      // would be undefined.
      continue;
    }
    ASSERT_EQ(p.error, "");
    // The bound of 1e-15 inch leaves room for a rounding or two in the conversion, while 1 mm is
    // about 0.039 inch, so a wrong unit cannot slip through.
    EXPECT_NEAR(*p.options.tolerance, c.inches, 1e-15);
    EXPECT_EQ(p.options.tolerance_unit, c.unit);
  }
  // Sound tolerances beside options they cannot go with. The analysis solves many builds of one
  // design, which rules out a second design by --compare as well as --deck and --drawing, which
  // run nothing. The rows with --deck want the same words for a design run and for a search.
  const struct {
    std::vector<std::string_view> args;
    std::string_view error;
  } refused[] = {
      {{"--fmin", "100", "--tolerance", "1mm", "--mast", "2m"},
       "--tolerance moves the cone's wires, not the mast and the coax on the axis: leave out "
       "--mast"},
      {{"--fmin", "100", "--tolerance", "1mm", "--compare", "16/16"},
       "--tolerance analyses one design: run --compare apart"},
      {{"--fmin", "100", "--tolerance", "1mm", "--deck"},
       "--deck runs nothing, and --tolerance solves the design's builds: ask for them in runs of "
       "their own"},
      {{"--fmin", "100", "--tolerance", "1mm", "--drawing", "d.svg"},
       "--drawing runs nothing, and --tolerance solves the design's builds: ask for them in runs "
       "of their own"},
      {{"--cover", "144-148", "--tolerance", "1mm", "--deck"},
       "--deck runs nothing, and --tolerance solves the design's builds: ask for them in runs of "
       "their own"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(parse(r.args).error, r.error);
  }
}

// Checks that a message blames what the builder can change. A limit may be broken by a figure that
// was typed or by a default worked out from Fmin, and the wording differs: "--from 2000" alone is
// set against "10 Fmin (1000 MHz), the default end of the sweep", while with --to typed the two
// options are named. Without that, a builder would look for a --to that is nowhere on the line.
TEST(Options, ErrorsNameTheRealCause) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view want;
    // Shown by SCOPED_TRACE, so that a failure says what the row stands for.
    std::string_view why;
  };
  // The limits on the length of a sweep are easy to trace: from 80 to 1000 MHz in steps of 0.001
  // is 920000 steps, far above 100000, and from 0.8 to 1e6 MHz in steps of 0.05 is about 20
  // million. Fmin at 1e308 can be held by a double, but 10 Fmin cannot, so the default end is at
  // fault and the advice is to give --to. Values too large or too small to read have their own
  // messages, apart from text that is no number.
  const Case cases[] = {
      {{}, "--fmin is required", "nothing to design"},
      {{"--disc", "16"}, "--fmin is required", "still nothing to design"},
      {{"--fmin"}, "option --fmin needs a value", "value missing at the end"},
      {{"--fmin", "100MHz"},
       "--fmin takes a positive number, not \"100MHz\"",
       "a number is read whole"},
      {{"--fmin", "100 "}, "--fmin takes a positive number, not \"100 \"", "spaces only before"},
      {{"--fmin", "+-5"}, "--fmin takes a positive number, not \"+-5\"", "one sign at most"},
      {{"--fmin", "+ 5"}, "--fmin takes a positive number, not \"+ 5\"", "no space after it"},
      {{"--fmin", "0"}, "--fmin takes a positive number, not \"0\"", "zero is no frequency"},
      {{"--fmin", "-5"}, "--fmin takes a positive number, not \"-5\"", "negative"},
      {{"--fmin", "inf"}, "--fmin takes a positive number, not \"inf\"", "infinite"},
      {{"--fmin", "nan"}, "--fmin takes a positive number, not \"nan\"", "not a number"},
      {{"--fmin", "1e999"},
       "--fmin 1e999 is beyond the largest number the program can hold",
       "too large to read"},
      {{"--fmin", "1e-999"}, "--fmin 1e-999 is too close to zero to compute with", "too small"},
      {{"--fmin", "1e308"},
       "--fmin 1e+308 is too large: 10 Fmin, the default end of the sweep, is beyond the "
       "largest number; give --to",
       "Fmin overflowing the default sweep is not a step too small"},
      {{"--fmin", "100", "--cmin", "-0.5in"},
       "--cmin takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft or "
       "' (such as 1.5, 38mm or 3.8cm), not \"-0.5in\"; 0 for a cone whose radials meet at a "
       "point",
       "0 is a point apex; below it, nothing"},
      {{"--fmin", "100", "--disc", "0"},
       "--disc takes a whole number from 1 to 999, not \"0\"",
       "no radials"},
      {{"--fmin", "100", "--cone", "2.5"},
       "--cone takes a whole number from 1 to 999, not \"2.5\"",
       "half a radial"},
      {{"--fmin", "100", "--model", "fast"},
       "--model takes symmetric or full, not \"fast\"",
       "a model the program does not know"},
      {{"--fmin", "100", "--segments=", "--deck"},
       "--segments takes graded or equal, not \"\"",
       "an empty value"},
      {{"--fmin", "100", "--cone", "1000"},
       "--cone takes a whole number from 1 to 999, not \"1000\"",
       "above the range"},
      {{"--fmin", "100", "--jobs", "0"},
       "--jobs takes a whole number from 1 to 999, not \"0\"",
       "no process at all"},
      {{"--fmin", "100", "--timeout", "0"},
       "--timeout takes a positive number of seconds, not \"0\"",
       "no time at all"},
      {{"--fmin", "100", "--compare", "16"},
       "--compare takes DISC/CONE radial counts such as 4/8, not \"16\"",
       "one count only"},
      {{"--fmin", "100", "--compare", "4/0"},
       "--compare takes DISC/CONE radial counts such as 4/8, not \"4/0\"",
       "zero cone radials"},
      {{"--fmin", "100", "--svg", ""}, "--svg needs a file name", "empty file name"},
      {{"--fmin", "100", "--drawing"}, "option --drawing needs a value", "no file to draw to"},
      {{"--fmin", "100", "--drawing="}, "--drawing needs a file name", "an empty one"},
      {{"--fmin", "100", "--drawing", "d.svg", "--svg", "p.svg"},
       "--drawing runs no simulation: ask for --svg in a run of its own",
       "a plot needs the engine, the drawing does not"},
      {{"--fmin", "100", "--csv", "--drawing", "d.svg"},
       "--drawing runs no simulation: ask for --csv in a run of its own",
       "nor does a table"},
      {{"--fmin", "100", "--drawing", "d.svg", "--gain-svg", "g.svg"},
       "--drawing runs no simulation: ask for --gain-svg in a run of its own",
       "nor does any output of the table of outputs"},
      {{"--fmin", "100", "--drawing", "d.svg", "--measured", "m.s1p"},
       "--drawing runs no simulation: ask for --measured in a run of its own",
       "nor the comparison with a measurement"},
      {{"--fmin", "100", "--csv=yes"}, "unknown option \"--csv=yes\"", "a flag takes no value"},
      {{"--fmin", "100", "--frobnicate"}, "unknown option \"--frobnicate\"", "unknown"},
      {{"100"}, "unknown option \"100\"", "Fmin is not positional"},
      {{"--fmin", "100", "--from", "500", "--to", "400"},
       "--to (400 MHz) is below --from (500 MHz)",
       "a sweep downwards"},
      {{"--fmin", "100", "--from", "2000"},
       "--from (2000 MHz) is above 10 Fmin (1000 MHz), the default end of the sweep; give --to "
       "as well",
       "no --to was given: the default is what is below"},
      {{"--fmin", "100", "--to", "50"},
       "--to (50 MHz) is below 0.8 Fmin (80 MHz), the default start of the sweep; give --from "
       "as well",
       "no --from was given"},
      {{"--fmin", "100", "--step", "0.001"},
       "--step (0.001 MHz) is too small: the sweep from 80 to 1000 MHz would have more than "
       "100000 frequencies",
       "a slip of the finger, not a plan"},
      {{"--fmin", "1", "--to", "1e6"},
       "the sweep from 0.8 to 1000000 MHz in steps of Fmin / 20 (0.05 MHz) would have more "
       "than 100000 frequencies; give a larger --step",
       "the default step is what is too small"},
  };
  // The text is compared whole, so a change to a message in the program needs the same change in
  // this table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
}

// Follows the ground, the height and the low angle together, since the default of one depends on
// another: with no angle given, the pattern is read at 0 degrees in free space and at 5 degrees
// over a ground, perfect or real.
TEST(Options, TheGroundAndThePattern) {
  struct Case {
    std::vector<std::string_view> args;
    GroundKind ground;
    // In free space and over a perfect ground the value wanted is 1; a real ground has that of its
    // name, 13 for average, or the first figure of EPS,SIGMA.
    double permittivity;
    double height;
    std::string_view unit;
    double low_angle;
    std::string_view why;
  };
  // Ten feet is 120 inches and three metres is 3 / 0.0254, about 118.1 inches. The unit is kept
  // apart, empty for a bare 120. In the last row "free" is named outright and an angle of 0 is
  // taken, which over a real ground is refused.
  const Case cases[] = {
      {{"--fmin", "14", "--pattern"},
       GroundKind::free_space,
       1.0,
       0.0,
       "",
       0.0,
       "free space: the gain at the horizon"},
      {{"--fmin", "14", "--ground", "average", "--height", "10ft", "--pattern"},
       GroundKind::real,
       13.0,
       120.0,
       "ft",
       5.0,
       "over a ground: at 5 degrees"},
      {{"--fmin", "14", "--ground=perfect", "--height", " 3 m", "--pattern-svg", "p.svg"},
       GroundKind::perfect,
       1.0,
       3.0 / 0.0254,
       "m",
       5.0,
       "metres, a space before the unit"},
      {{"--fmin", "14", "--ground", "10,0.01", "--height", "120", "--pattern", "--low-angle",
        "2.5"},
       GroundKind::real,
       10.0,
       120.0,
       "",
       2.5,
       "constants of one's own, inches, an angle"},
      {{"--fmin", "14", "--ground", "free", "--pattern", "--low-angle", "0"},
       GroundKind::free_space,
       1.0,
       0.0,
       "",
       0.0,
       "free named, the horizon asked for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    // Nothing below is worth comparing unless the line was accepted; the parser's own message is
    // printed when it was not.
    ASSERT_EQ(p.request, Request::run) << p.error;
    EXPECT_EQ(p.options.ground.kind, c.ground);
    EXPECT_EQ(p.options.ground.permittivity, c.permittivity);
    // Compared exactly, unlike the lengths checked with a tolerance elsewhere: 3 m has to come out
    // as the very double that 3.0 / 0.0254 gives.
    EXPECT_EQ(p.options.height, c.height);
    EXPECT_EQ(p.options.height_unit, c.unit);
    EXPECT_EQ(p.options.low_angle, c.low_angle);
  }
  // The items of --at follow the rules of single numbers, with a space or a plus before them. The
  // last, 1000 MHz, is just the end of the default sweep of 10 Fmin, which counts as inside; 1001
  // is refused in the table of errors.
  const ParsedCommandLine at =
      parse({"--fmin", "100", "--pattern-svg", "p.svg", "--at", "100, 250,+1000"});
  ASSERT_EQ(at.request, Request::run) << at.error;
  EXPECT_EQ(at.options.pattern_at, (std::vector<double>{100, 250, 1000}));
  // A file for the plot does not switch on the printed pattern; the two are asked for separately.
  EXPECT_FALSE(at.options.pattern);
  EXPECT_EQ(at.options.pattern_svg, "p.svg");
}

// Every length in any of the units a builder may type, --tube by the
// diameter tube is sold by; an unknown unit is refused with the list, and
// the wire is given once, by --radius or by --tube.
TEST(Options, LengthsInEveryUnit) {
  struct Case {
    std::vector<std::string_view> args;
    // 0 marks the row that is to be refused, since the accepted ones all give a --cmin above 0.
    double cmin;
    double radius;
    double height;
  };
  const double mm = 1.0 / 25.4;
  // --tube gives a diameter and the options hold a radius, so 6mm must come out as 3 mm and a
  // quarter inch as 0.125. The feet of 10' become 120 inches. The last row has a number that reads
  // well and a unit, km, that is not on the list.
  const Case cases[] = {
      {{"--cmin", "1.5", "--radius", "0.125"}, 1.5, 0.125, 0.0},
      {{"--cmin", "38mm", "--radius", "3 mm"}, 38 * mm, 3 * mm, 0.0},
      {{"--cmin", "3.8cm", "--tube", "6mm"}, 38 * mm, 3 * mm, 0.0},
      {{"--cmin", "1.5in", "--tube", "0.25\""}, 1.5, 0.125, 0.0},
      {{"--cmin", "1.5\"", "--tube", "0.25in", "--ground", "average", "--height", "10'"},
       1.5,
       0.125,
       120.0},
      {{"--ground", "average", "--height", "0.003km"}, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // The rows leave out --fmin, which a design run cannot do without, so it is put in front here.
    std::vector<std::string_view> args{"--fmin", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ParsedCommandLine p = parse(args);
    SCOPED_TRACE(std::string(c.args.back()));
    if (c.cmin == 0.0) {
      EXPECT_EQ(p.error,
                "--height takes a length above 0 in inches, or with its unit, one of in, \", mm, "
                "cm, m, ft or ' (such as 120, 10ft or 3m), not \"0.003km\"");
      continue;
    }
    ASSERT_EQ(p.error, "");
    // 3.8cm and 38mm are one length reached by different divisions, which may differ in the last
    // bit; hence a tolerance where the inches of other tests are exact.
    EXPECT_NEAR(p.options.cmin_entered, c.cmin, 1e-12);
    // With value_or a radius that is missing fails the comparison against the row's figure,
    // instead of dereferencing an empty optional.
    EXPECT_NEAR(p.options.radius.value_or(0.0), c.radius, 1e-12);
    EXPECT_NEAR(p.options.height, c.height, 1e-12);
  }
  EXPECT_EQ(parse({"--fmin", "100", "--radius", "3mm", "--tube", "6mm"}).error,
            "--tube and --radius both give the wire: give one of them");
}

// The sag rule: --max-sag a length above 0 in any unit, kept as typed for
// the command lines --cover proposes; --metal one of the metals by name.
TEST(Options, TheMetalAndItsSag) {
  const double mm = 1.0 / 25.4;
  // The sag is limited to 1 cm, which is 10 / 25.4 or about 0.394 inch, for tubes with a wall of
  // 0.035 inch. The wall has no unit and so is in inches.
  const ParsedCommandLine p =
      parse({"--fmin", "146", "--max-sag", "1cm", "--metal", "brass", "--wall", "0.035"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.clearances.sag.wall, 0.035);
  EXPECT_EQ(p.options.wall_typed, "0.035");
  EXPECT_NEAR(p.options.clearances.sag.max_sag, 10 * mm, 1e-12);
  // The text is held beside the number because writing 0.3937 back in place of "1cm" would not
  // give the builder's own figure again.
  EXPECT_EQ(p.options.max_sag_typed, "1cm");
  EXPECT_EQ(p.options.clearances.sag.metal, Metal::brass);
  // Left alone, the rule allows 5 mm of sag in aluminium. A wall of 0 stands for no wall at all, a
  // solid rod, and not for a tube of no thickness.
  const ParsedCommandLine defaults = parse({"--fmin", "146"});
  EXPECT_EQ(defaults.options.clearances.sag.max_sag, 5.0 / 25.4);
  EXPECT_EQ(defaults.options.clearances.sag.metal, Metal::aluminium);
  EXPECT_EQ(defaults.options.clearances.sag.wall, 0.0) << "solid rod";
  struct Case {
    std::vector<std::string_view> args;
    std::string_view error;
    std::string_view why;
  };
  // Metals are taken by name from a short list, and the refusal spells that list out in full. A
  // limit of 0 is refused here, whereas the gap and the clearance of the next test take 0 to
  // switch their rule off.
  const Case refused[] = {
      {{"--fmin", "146", "--max-sag", "0"},
       "--max-sag takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, "
       "ft or ' (such as 5mm or 0.2), not \"0\"",
       "a limit of nothing would refuse every radial"},
      {{"--fmin", "146", "--metal", "iron"},
       "--metal takes one of aluminium, copper, brass, steel, stainless, not \"iron\"",
       "no constants for it"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(parse(c.args).error, c.error);
  }
}

// The hub and the clearance rules: lengths in any unit, the rules 0 for
// none; --max-radials keeps the choices within it and says which it rules
// out.
TEST(Options, TheHubTheClearancesAndTheMostRadials) {
  const double mm = 1.0 / 25.4;
  // --min-clearance 0 turns that rule off, while 3mm replaces the default gap of 2 mm. The hub
  // goes with the given lengths and keeps its unit, whereas the two rules are kept as plain inches
  // among the clearances.
  const ParsedCommandLine p =
      parse({"--fmin", "146", "--disc-hub", "5cm", "--min-gap", "3mm", "--min-clearance", "0"});
  ASSERT_EQ(p.error, "");
  // Checked before the two lines that reach into the optional.
  ASSERT_TRUE(p.options.given.disc_hub.has_value());
  EXPECT_NEAR(p.options.given.disc_hub->inches, 50 * mm, 1e-12);
  EXPECT_EQ(p.options.given.disc_hub->unit, "cm");
  EXPECT_NEAR(p.options.clearances.min_gap, 3 * mm, 1e-12);
  EXPECT_EQ(p.options.clearances.min_clearance, 0.0);
  const ParsedCommandLine defaults = parse({"--fmin", "146"});
  // The defaults are 2 mm for the gap and 1 mm for the clearance, so a 0 that was typed can be
  // told from an option left out.
  EXPECT_EQ(defaults.options.clearances.min_gap, 2.0 / 25.4);
  EXPECT_EQ(defaults.options.clearances.min_clearance, 1.0 / 25.4);
  // This message ends in "0 for none", which the one for the hub below does not: the ending
  // belongs to the options whose 0 has a meaning of its own.
  EXPECT_EQ(parse({"--fmin", "146", "--min-gap", "-1mm"}).error,
            "--min-gap takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, "
            "m, ft or ' (such as 2mm or 0.08), not \"-1mm\"; 0 for none");
  EXPECT_EQ(parse({"--fmin", "146", "--disc-hub", "2furlongs"}).error,
            "--disc-hub takes a length above 0 in inches, or with its unit, one of in, \", mm, "
            "cm, m, ft or ' (such as 30, 30in or 76.2cm), not \"2furlongs\"");

  // The limit takes in its own figure: with 12, both 6/12 and 12/12 stay. It applies to the disc
  // and the cone alike, so one count above it is enough to rule a choice out.
  const ParsedCommandLine limited = parse({"--cover", "144-148", "--max-radials", "12"});
  ASSERT_EQ(limited.error, "");
  std::vector<std::string> kept;
  // The choices are written as DISC/CONE text, so that a failure prints them readably and their
  // order is checked as well.
  for (const RadialChoice& c : limited.options.cover->choices) {
    kept.push_back(std::to_string(c.disc_radials) + "/" + std::to_string(c.cone_radials));
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"4/4", "4/8", "6/6", "8/8", "6/12", "12/12"}));
  // The reasons are gathered one for each choice ruled out, which is why the line about 24 disc
  // radials is wanted twice.
  std::vector<std::string> out;
  for (const CoverRequest::RuledOut& r : limited.options.cover->ruled_out) {
    out.push_back(r.why);
  }
  EXPECT_EQ(out,
            (std::vector<std::string>{"ruled out: 16 cone radials, more than --max-radials 12",
                                      "ruled out: 16 disc radials, more than --max-radials 12",
                                      "ruled out: 24 disc radials, more than --max-radials 12",
                                      "ruled out: 24 disc radials, more than --max-radials 12"}));
  // A limit that leaves nothing would make a search with no candidates, so it is refused instead
  // of run: 8/8 and 16/16 both exceed 6.
  EXPECT_EQ(parse({"--cover", "144-148", "--radials", "8/8,16/16", "--max-radials", "6"}).error,
            "--max-radials 6 leaves none of the radial choices to search: each has more disc or "
            "cone radials");
  // The first 13 characters are the length of "--max-radials": the test wants the refusal to name
  // the option and leaves the rest of the sentence free.
  EXPECT_EQ(parse({"--fmin", "146", "--max-radials", "6"}).error.substr(0, 13), "--max-radials");
}

// Besides values that cannot be read, these rows refuse options that lack the partner they
// describe: a ground without a height, a height without a ground, an angle or a list of
// frequencies without a pattern to use them. The messages name the option to add.
TEST(Options, TheGroundAndThePatternsErrors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view want;
  };
  // A conductivity of 0 is within the range: "5,0" gets past the reading of the ground and stops
  // at the missing --height, while "0.5,0.01" is refused for a permittivity below 1. An angle of 0
  // is likewise in range and is refused just over a real ground, where the space wave vanishes at
  // the horizon. In --at, an empty item and a seventh frequency break the rule of one to six.
  const Case cases[] = {
      {{"--fmin", "14", "--ground", "average"},
       "--ground average needs --height, the height of the cone's tips above the ground (such as "
       "10ft)"},
      {{"--fmin", "14", "--ground", "5,0"},
       "--ground EPS,SIGMA needs --height, the height of the cone's tips above the ground (such "
       "as 10ft)"},
      {{"--fmin", "14", "--height", "10ft"},
       "--height is the height above a ground: give --ground as well"},
      {{"--fmin", "14", "--ground", "free", "--height", "10ft"},
       "--height is the height above a ground: give --ground as well"},
      {{"--fmin", "14", "--ground", "swamp"},
       "--ground takes free, perfect, sea, fresh, very-good, average, poor or city, or "
       "EPS,SIGMA (a relative permittivity of at least 1 and a conductivity in S/m of at least "
       "0, such as 13,0.005), not \"swamp\""},
      {{"--fmin", "14", "--ground", "0.5,0.01"},
       "--ground takes free, perfect, sea, fresh, very-good, average, poor or city, or "
       "EPS,SIGMA (a relative permittivity of at least 1 and a conductivity in S/m of at least "
       "0, such as 13,0.005), not \"0.5,0.01\""},
      {{"--fmin", "14", "--ground", "average", "--height", "10yd"},
       "--height takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft "
       "or ' (such as 120, "
       "10ft or 3m), not \"10yd\""},
      {{"--fmin", "14", "--ground", "average", "--height", "0ft"},
       "--height takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft "
       "or ' (such as 120, "
       "10ft or 3m), not \"0ft\""},
      {{"--fmin", "14", "--ground", "average", "--height", "ft"},
       "--height takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft "
       "or ' (such as 120, "
       "10ft or 3m), not \"ft\""},
      {{"--fmin", "14", "--pattern", "--low-angle", "90"},
       "--low-angle takes degrees above the horizon, from 0 to below 90, not \"90\""},
      {{"--fmin", "14", "--pattern", "--low-angle", "-1"},
       "--low-angle takes degrees above the horizon, from 0 to below 90, not \"-1\""},
      {{"--fmin", "14", "--low-angle", "5"},
       "--low-angle is where the pattern is read: give --pattern or --pattern-svg as well"},
      {{"--fmin", "14", "--ground", "poor", "--height", "3m", "--pattern", "--low-angle", "0"},
       "--low-angle 0 is the horizon, where over a real ground nec2c's space wave vanishes; give "
       "an angle above 0"},
      {{"--fmin", "100", "--at", "100"},
       "--at gives the frequencies of the pattern's plot: give --pattern-svg as well"},
      {{"--fmin", "100", "--pattern-svg", "p.svg", "--at", "1001"},
       "--at 1001 MHz is outside the sweep, 80 to 1000 MHz"},
      {{"--fmin", "100", "--pattern-svg", "p.svg", "--at", "100,,200"},
       "--at takes one to six frequencies in MHz, separated by commas (such as 100,400), not "
       "\"100,,200\""},
      {{"--fmin", "100", "--pattern-svg", "p.svg", "--at", "1,2,3,4,5,6,7"},
       "--at takes one to six frequencies in MHz, separated by commas (such as 100,400), not "
       "\"1,2,3,4,5,6,7\""},
      {{"--fmin", "100", "--pattern-svg", ""}, "--pattern-svg needs a file name"},
      {{"--fmin", "100", "--pattern=yes"}, "unknown option \"--pattern=yes\""},
      {{"--fmin", "100", "--drawing", "d.svg", "--pattern"},
       "--drawing runs no simulation: ask for --pattern in a run of its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
}

// A search names a band where a design run names Fmin, so the two are exclusive: what the search
// works out for itself, such as Fmin, the step or the radial counts, may not be given, and
// --max-vswr and --radials may not be given without it. What describes the wire, the line and the
// run is shared by both.
TEST(Options, CoverTakesABandInsteadOfADesign) {
  const ParsedCommandLine p =
      parse({"--cover", "144-440", "--max-vswr=2.5", "--radials", "8/8,16/16", "--radius", "0.1",
             "--z0", "75", "--jobs", "4", "--timeout", "60", "--svg", "c.svg", "--deck"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  const RawOptions& o = p.options;
  // The cover request is present for a search alone, so the run is told apart by it. It is
  // asserted before it is dereferenced below.
  ASSERT_TRUE(o.cover);
  EXPECT_EQ(o.cover->low_mhz, 144.0);
  EXPECT_EQ(o.cover->high_mhz, 440.0);
  EXPECT_EQ(o.cover->max_vswr, 2.5);
  // Both choices are needed before the second is looked at by its index.
  ASSERT_EQ(o.cover->choices.size(), 2U);
  EXPECT_EQ(o.cover->choices[1].disc_radials, 16);
  EXPECT_EQ(o.cover->choices[1].cone_radials, 16);
  EXPECT_EQ(o.radius, 0.1);
  EXPECT_EQ(o.z0, 75.0);
  EXPECT_EQ(o.jobs, 4U);
  EXPECT_EQ(o.svg, "c.svg");
  EXPECT_TRUE(o.deck);

  // The text has three signs in it. The plus and the space belong to the first number, the minus
  // ends the band's bottom at 1e2, and what follows is the top of 1.5e2, giving 100 to 150 MHz.
  const ParsedCommandLine defaults = parse({"--cover", " +1e2-1.5e2"});
  ASSERT_EQ(defaults.request, Request::run) << defaults.error;
  EXPECT_EQ(defaults.options.cover->low_mhz, 100.0) << "numbers as the calculator reads them";
  EXPECT_EQ(defaults.options.cover->high_mhz, 150.0)
      << "a minus after an exponent mark is its sign";
  EXPECT_EQ(defaults.options.cover->max_vswr, 3.0);
  // Without --radials the search is given the builder's whole list of choices; it is compared by
  // size, so a longer list does not break this test.
  EXPECT_EQ(defaults.options.cover->choices.size(), builder_radial_choices().size());
  EXPECT_EQ(parse({"--cover", "146-146"}).request, Request::run) << "a single frequency";
  EXPECT_FALSE(parse({"--fmin", "100"}).options.cover);

  struct Case {
    std::vector<std::string_view> args;
    std::string_view want;
    std::string_view why;
  };
  // The rows fall into three groups: bands, limits and choices that cannot be read; options that a
  // search does not take; and options of the site or the line that lack what they refer to. The
  // row with --csv first shows that the refusal does not depend on which of the two comes first.
  // The last two rows turn it round, with options of a search on a design run.
  const Case cases[] = {
      {{"--cover", "144"},
       "--cover takes bands LOW-HIGH in MHz or by name (see varnolt-sim --bands), such as "
       "144-148,70cm, not \"144\"",
       "no top"},
      {{"--cover", "0-440"},
       "--cover takes bands LOW-HIGH in MHz or by name (see varnolt-sim --bands), such as "
       "144-148,70cm, not \"0-440\"",
       "no frequency of zero"},
      {{"--cover", "-144-440"},
       "--cover takes bands LOW-HIGH in MHz or by name (see varnolt-sim --bands), such as "
       "144-148,70cm, not \"-144-440\"",
       "nor a negative one"},
      {{"--cover", "440-144"},
       "--cover 440-144: its top (144 MHz) is below its bottom (440 MHz)",
       "a band upside down"},
      {{"--cover", "144-440", "--max-vswr", "1"},
       "--max-vswr takes a VSWR above 1, such as 2 or 3, not \"1\"",
       "a perfect match is not a limit to stay below"},
      {{"--cover", "144-440", "--radials", "8/8,16"},
       "--radials takes radial choices DISC/CONE separated by commas, such as 8/8,16/16, not "
       "\"8/8,16\"",
       "one count only in the second choice"},
      {{"--cover", "144-440", "--radials", "8/8,"},
       "--radials takes radial choices DISC/CONE separated by commas, such as 8/8,16/16, not "
       "\"8/8,\"",
       "an empty choice"},
      {{"--cover", "144-440", "--fmin", "100"},
       "--cover searches for Fmin and the radial counts itself, and for Cmin unless --cmin gives "
       "it, on a sweep of its band: it takes no --fmin",
       "the search chooses Fmin"},
      {{"--cover", "144-440", "--step", "1"},
       "--cover searches for Fmin and the radial counts itself, and for Cmin unless --cmin gives "
       "it, on a sweep of its band: it takes no --step",
       "and the sweep"},
      {{"--csv", "--cover", "144-440"},
       "--cover searches for Fmin and the radial counts itself, and for Cmin unless --cmin gives "
       "it, on a sweep of its band: it takes no --csv",
       "whichever comes first"},
      {{"--cover", "144-440", "--height", "3m"},
       "--height is the height above a ground: give --ground as well",
       "the search stands where a design run does"},
      {{"--cover", "144-440", "--ground", "average"},
       "--ground average needs --height, the height of the cone's tips above the ground (such as "
       "10ft)",
       "a ground needs a height with --cover too"},
      {{"--cover", "144-440", "--choke", "500"},
       "--choke describes the mast: give --mast LENGTH as well",
       "the mast's options need the mast"},
      {{"--cover", "144-440", "--mast", "2m", "--choke-at", "1m"},
       "--choke-at places the choke: give --choke OHMS as well",
       "and the choke's place the choke"},
      {{"--cover", "144-440", "--at-radio"},
       "--at-radio refers the VSWR searched to the radio's end of the feed line: give --feedline "
       "as well",
       "the radio's end needs a line"},
      {{"--cover", "144-440", "--feedline", "RG-58:10m", "--at-radio", "--tolerance", "1mm"},
       "--tolerance judges the proposal's builds at the antenna's feed, not at the radio's end of "
       "the line: leave out --at-radio",
       "the builds and the search would be judged at two ends of the line"},
      {{"--cover", "144-440", "--mast", "2m", "--tolerance", "1mm"},
       "--tolerance moves the cone's wires, not the mast and the coax on the axis: leave out "
       "--mast",
       "the mast taken with --cover meets --tolerance's refusal"},
      {{"--fmin", "100", "--max-vswr", "2"}, "--max-vswr goes with --cover BANDS", "alone"},
      {{"--fmin", "100", "--radials", "8/8"}, "--radials goes with --cover BANDS", "alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine bad = parse(c.args);
    EXPECT_EQ(bad.request, Request::usage_error);
    EXPECT_EQ(bad.error, c.want);
  }
}

// --cover holds the design's site, its feed line, --cmin and --s: each
// taken as a design run takes it, and carried as typed, in order, for the
// command lines it proposes.
TEST(Options, CoverHoldsTheSiteTheLineAndTheApex) {
  // Nine options of the site, the line and the apex on one search, among them flags that have no
  // value. None of them may trip the refusal that --fmin or --step meets beside --cover.
  const ParsedCommandLine p =
      parse({"--cover", "2m", "--cmin", "0", "--s", "8mm", "--ground", "average", "--height", "3m",
             "--mast", "2m", "--mast-insulated", "--choke", "500", "--feedline", "RG-58:10m",
             "--at-radio"});
  ASSERT_EQ(p.error, "");
  const RawOptions& o = p.options;
  EXPECT_TRUE(o.given.cmin && o.given.cmin->inches == 0.0) << "a point apex";
  // The line asks for no pattern, and the angle is still set to the 5 degrees that go with a
  // ground.
  EXPECT_EQ(o.low_angle, 5.0) << "over a ground, as a design run";
  ASSERT_TRUE(o.mast);
  EXPECT_TRUE(o.mast->insulated);
  EXPECT_EQ(o.mast->choke_ohms, 500.0);
  // Pairs of an option and its value, in the order of the line, with an empty text for a flag. The
  // values are the builder's own, "3m" and not 118.11, so that a proposed command line repeats
  // them. --cover itself is not among them.
  const std::vector<std::pair<std::string, std::string>> carried{
      {"--cmin", "0"},         {"--s", "8mm"},
      {"--ground", "average"}, {"--height", "3m"},
      {"--mast", "2m"},        {"--mast-insulated", ""},
      {"--choke", "500"},      {"--feedline", "RG-58:10m"},
      {"--at-radio", ""}};
  EXPECT_EQ(o.carried, carried);
  // The same ground and height on a design run leave the list empty, so it is the search that
  // fills it and not the options themselves.
  EXPECT_TRUE(
      parse({"--fmin", "100", "--ground", "average", "--height", "3m"}).options.carried.empty())
      << "a design run proposes nothing";
}

// Follows one command line on to the inputs of the calculation. --compare adds a second design
// that differs from the first in its radial counts and in nothing else checked here.
TEST(Options, DesignsOfARun) {
  const ParsedCommandLine p =
      parse({"--fmin", "146", "--cmin", "0.8", "--disc", "6", "--compare", "16/12"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  const std::vector<DesignInputs> designs = designs_of(design_of(p.options));
  // Asserted because both designs are indexed below.
  ASSERT_EQ(designs.size(), 2U);
  for (const DesignInputs& d : designs) {
    EXPECT_EQ(d.fmin, 146.0);
    // Cmin is shared along with Fmin. If the second design fell back to a calculated Cmin, one
    // plot would compare two antennas that differ in more than their radials.
    EXPECT_EQ(d.cmin_entered, 0.8);
  }
  EXPECT_EQ(designs[0].disc_radials, 6);
  // --cone was left out, so the design has the default 8, while the comparison brings both of its
  // counts, 16 and 12.
  EXPECT_EQ(designs[0].cone_radials, 8);
  EXPECT_EQ(designs[1].disc_radials, 16);
  EXPECT_EQ(designs[1].cone_radials, 12);
  // Without --compare there is one design and not a second that is empty or a copy.
  EXPECT_EQ(designs_of(design_of(parse({"--fmin", "100"}).options)).size(), 1U);
}

// Each table's rows are refused with exactly the line given.
struct Refusal {
  // Views, not copies: text that a test puts together at run time has to live in a variable that
  // outlasts its table.
  std::vector<std::string_view> args;
  std::string_view want;
  std::string_view why;
};

// A span takes the tables whatever their length, so a test passes its array as it is. The rows are
// checked with EXPECTs, and one that fails leaves the others to be tried.
void expect_refused(std::span<const Refusal> cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
}

// A line or a cable no one has built is a slip of the keyboard, whose
// figures would overflow to inf: refused by the range that holds every
// real one (model/feed_line.h), each end taken.
TEST(Options, LinesAndCablesOutsideWhatIsBuiltAreRefused) {
  // The rows sit just outside the limits or absurdly far from them. In inches the limit of 10000 m
  // is about 393700.8, so 393701in is over it by 5 mm, which shows that the length is compared
  // after its unit is applied. "1e999m" does not fit a double and still gets the message about a
  // line too long. The cable's own impedance is held to the range of --z0, 1 to 1000 ohms.
  const Refusal cases[] = {
      {{"--fmin", "146", "--z0", "1e300"},
       "--z0 takes the feed line's impedance in ohms, from 1 to 1000 (such as 50 or 75), not "
       "\"1e300\"",
       "a VSWR against it would be inf"},
      {{"--fmin", "146", "--z0", "0.5"},
       "--z0 takes the feed line's impedance in ohms, from 1 to 1000 (such as 50 or 75), not "
       "\"0.5\"",
       "below the lowest"},
      {{"--cover", "144-148", "--z0", "1000.5"},
       "--z0 takes the feed line's impedance in ohms, from 1 to 1000 (such as 50 or 75), not "
       "\"1000.5\"",
       "a search takes --z0 as well"},
      {{"--fmin", "146", "--feedline", "RG-58:1e300m"},
       "--feedline takes a LENGTH of at most 10000 m (such as RG-58:20m), not \"RG-58:1e300m\"",
       "its loss would be inf"},
      {{"--fmin", "146", "--feedline", "RG-58:1e999m"},
       "--feedline takes a LENGTH of at most 10000 m (such as RG-58:20m), not \"RG-58:1e999m\"",
       "beyond the doubles, still a length too long"},
      {{"--fmin", "146", "--feedline", "RG-58:393701in"},
       "--feedline takes a LENGTH of at most 10000 m (such as RG-58:20m), not "
       "\"RG-58:393701in\"",
       "10000.0054 m, in inches"},
      {{"--fmin", "146", "--feedline", "1e-300,0.66,5:10m"},
       "--feedline takes a cable's impedance Z0 in ohms, from 1 to 1000 (such as 50,0.66,16:20m), "
       "not \"1e-300,0.66,5:10m\"",
       "its loss and VSWR at the radio would be inf"},
      {{"--fmin", "146", "--feedline", "1001,0.66,5:10m"},
       "--feedline takes a cable's impedance Z0 in ohms, from 1 to 1000 (such as 50,0.66,16:20m), "
       "not \"1001,0.66,5:10m\"",
       "above the highest"},
      {{"--fmin", "146", "--feedline", "50,0.66,100.5:10m"},
       "--feedline takes a cable's loss DB100 in dB per 100 m at 100 MHz, from 0 to 100 (such as "
       "50,0.66,16:20m), not \"50,0.66,100.5:10m\"",
       "lossier than any coax"},
  };
  expect_refused(cases);
  struct Taken {
    std::vector<std::string_view> args;
    double z0;
    double cable_z0;
    double inches;
    std::string_view why;
  };
  // The limits themselves are taken: 1 and 1000 ohms, a loss of 100 and of 0, and a length of
  // 10000 m. A length has no lower limit but 0, so 1e-300 m is accepted.
  const Taken taken[] = {
      {{"--fmin", "146", "--z0", "1", "--feedline", "1,1,100:10000m"},
       1,
       1,
       10000 / 0.0254,
       "the lowest impedances, the lossiest cable, the longest line"},
      {{"--fmin", "146", "--z0", "1000", "--feedline", "1000,0.66,0:1e-300m"},
       1000,
       1000,
       1e-300 / 0.0254,
       "the highest, a lossless cable, a line of next to no length"},
  };
  for (const Taken& t : taken) {
    SCOPED_TRACE(t.why);
    const ParsedCommandLine p = parse(t.args);
    ASSERT_EQ(p.request, Request::run) << p.error;
    EXPECT_EQ(p.options.z0, t.z0);
    ASSERT_TRUE(p.options.feed_line);
    EXPECT_EQ(p.options.feed_line->cable.z0, t.cable_z0);
    // The comparison is relative, a few units in the last place. A fixed tolerance would let any
    // tiny number pass for the length of 1e-300 m.
    EXPECT_DOUBLE_EQ(p.options.feed_line->length_inches, t.inches);
  }
}

// Under --units metric a bare figure could be metres or millimetres as well
// as the inches it stands for: every length option refuses one, wherever
// --units stands, naming the option, the figure and the two units it may
// have meant. A bare 0 reads the same in every unit; a unit, or imperial
// (given or by default), leaves the figure as it is.
TEST(Options, ABareLengthUnderMetricUnitsIsAskedAbout) {
  // Builds the wanted refusal from the option, the figure and two suggestions. The parameters mm
  // and in stand for the metric and the imperial one, which for a height, a mast or a feed line
  // are metres and feet.
  const auto asked = [](std::string_view option, std::string_view value, std::string_view mm,
                        std::string_view in) {
    return std::string(option) + " " + std::string(value) +
           " has no unit, and --units metric is given: give a unit: " + std::string(mm) + " or " +
           std::string(in);
  };
  struct Case {
    std::vector<std::string_view> args;
    // A string and not a view, since the text is made at run time by the function above and a view
    // would outlive it.
    std::string want;
    std::string_view why;
  };
  // The pair of units follows the size of the thing: a mast of 2 is asked about as 2m or 2ft, a
  // tube of 6 as 6mm or 6in. The figure is repeated as typed, "23-5/8" included, but without the
  // spaces around it. As --units may come last, the check has to wait for the end of the line;
  // when several lengths are bare, the first on the line is the one named.
  const Case cases[] = {
      {{"--fmin", "100", "--units", "metric", "--ground", "average", "--height", "10"},
       asked("--height", "10", "10m", "10ft"),
       "a site's length, metres or feet"},
      {{"--fmin", "100", "--ground", "average", "--height", "10", "--units", "metric"},
       asked("--height", "10", "10m", "10ft"),
       "--units after the length"},
      {{"--fmin", "100", "--feedline", "RG-58:15", "--units", "metric"},
       asked("--feedline", "RG-58:15", "RG-58:15m", "RG-58:15ft"),
       "the feed line's length, echoed with its type"},
      {{"--fmin", "100", "--units", "metric", "--mast", "2"},
       asked("--mast", "2", "2m", "2ft"),
       "the mast"},
      {{"--fmin", "400", "--units", "metric", "--mast", "2m", "--choke", "500", "--choke-at", "1"},
       asked("--choke-at", "1", "1m", "1ft"),
       "the choke's place"},
      {{"--fmin", "400", "--units", "metric", "--mast", "2m", "--mast-diameter", "25"},
       asked("--mast-diameter", "25", "25mm", "25in"),
       "a diameter, millimetres or inches"},
      {{"--fmin", "100", "--units", "metric", "--ls", "810"},
       asked("--ls", "810", "810mm", "810in"),
       "--ls"},
      {{"--fmin", "100", "--units", "metric", "--cmax", "810"},
       asked("--cmax", "810", "810mm", "810in"),
       "--cmax"},
      {{"--fmin", "100", "--units", "metric", "--d", "560"},
       asked("--d", "560", "560mm", "560in"),
       "--d"},
      {{"--fmin", "100", "--units", "metric", "--cmin", "36"},
       asked("--cmin", "36", "36mm", "36in"),
       "--cmin"},
      {{"--fmin", "100", "--units", "metric", "--s", "11"},
       asked("--s", "11", "11mm", "11in"),
       "--s"},
      {{"--fmin", "100", "--units", "metric", "--disc-hub", "20"},
       asked("--disc-hub", "20", "20mm", "20in"),
       "--disc-hub"},
      {{"--fmin", "100", "--tube", "6", "--units", "metric"},
       asked("--tube", "6", "6mm", "6in"),
       "--tube"},
      {{"--fmin", "100", "--radius", "0.125", "--units", "metric"},
       asked("--radius", "0.125", "0.125mm", "0.125in"),
       "--radius"},
      {{"--fmin", "100", "--tolerance", "1", "--units", "metric"},
       asked("--tolerance", "1", "1mm", "1in"),
       "--tolerance of a design run"},
      {{"--cover", "2m", "--tolerance", "1", "--units", "metric"},
       asked("--tolerance", "1", "1mm", "1in"),
       "--tolerance of a search"},
      {{"--cover", "2m", "--min-gap", "2", "--units", "metric"},
       asked("--min-gap", "2", "2mm", "2in"),
       "--min-gap"},
      {{"--fmin", "100", "--min-clearance", "1", "--units", "metric"},
       asked("--min-clearance", "1", "1mm", "1in"),
       "--min-clearance"},
      {{"--fmin", "100", "--ls", "23-5/8", "--units", "metric"},
       asked("--ls", "23-5/8", "23-5/8mm", "23-5/8in"),
       "a bare fraction, as typed"},
      {{"--fmin", "100", "--s", " 11 ", "--units", "metric"},
       asked("--s", "11", "11mm", "11in"),
       "the figure without the spaces around it"},
      {{"--fmin", "100", "--ls", "810", "--s", "11", "--units", "metric"},
       asked("--ls", "810", "810mm", "810in"),
       "the first of several, in the line's order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
  // Shows the first row as the builder sees it, with the program's name before it and the pointer
  // to the help after it, in one line.
  EXPECT_EQ(refusal_text(cases[0].want),
            "varnolt-sim: --height 10 has no unit, and --units metric is given: give a unit: 10m "
            "or 10ft; see varnolt-sim --help\n");

  struct Taken {
    std::vector<std::string_view> args;
    std::string_view why;
  };
  // The other side of the rule: a length in inches is welcome under metric units as long as it
  // says so, as 31in does. A VSWR of 2 and an impedance of 75 are no lengths and need no unit.
  const Taken taken[] = {
      {{"--fmin", "100", "--units", "metric", "--cmin", "0", "--min-gap", "0", "--min-clearance",
        "0"},
       "a bare 0 is 0 in every unit"},
      {{"--fmin", "100", "--units", "metric", "--ground", "average", "--height", "10m", "--tube",
        "6mm", "--feedline", "RG-58:15m", "--ls", "31in"},
       "each with its unit"},
      {{"--fmin", "100", "--units", "imperial", "--height", "120", "--ground", "average"},
       "inches under imperial units"},
      {{"--fmin", "100", "--height", "120", "--ground", "average", "--feedline", "RG-58:15"},
       "inches by default"},
      {{"--cover", "2m", "--units", "metric", "--max-vswr", "2", "--z0", "75"},
       "figures that are not lengths"},
  };
  for (const Taken& t : taken) {
    SCOPED_TRACE(t.why);
    const ParsedCommandLine p = parse(t.args);
    EXPECT_EQ(p.request, Request::run) << p.error;
  }
}

// Fractions as builders and the program's own tables write them, read as
// one division so that each is the double nearest its value, in any unit
// or bare for inches; anything else with a slash is refused as a length
// the options do not read.
TEST(Options, LengthsAsFractions) {
  struct Case {
    std::vector<std::string_view> args;
    // 0 in this column means that the row is about the wire's radius instead; no row expects a
    // length of 0.
    double ls;
    double radius;
    std::string_view why;
  };
  // The whole number and the fraction make one numerator: 23-5/8 is (23 * 8 + 5) / 8 = 189 / 8 =
  // 23.625. A fraction on its own may exceed 1, so 5/4ft is 1.25 * 12 = 15 inches. For --tube the
  // value is halved: 1/16 in gives a radius of 1/32.
  const Case cases[] = {
      {{"--ls", "23-5/8in"}, 23.625, 0.0, "a whole number, a hyphen, a fraction"},
      {{"--ls", "23 5/8in"}, 23.625, 0.0, "the same with a space"},
      {{"--ls", "23-5/8"}, 23.625, 0.0, "bare, in inches"},
      {{"--ls", "23-5/8 \""}, 23.625, 0.0, "the inch's symbol"},
      {{"--ls", "1-2/3"}, 5.0 / 3.0, 0.0, "one rounding: 1 + 2.0 / 3 ends one bit lower"},
      {{"--ls", "5/4ft"}, 15.0, 0.0, "a fraction above 1, alone, in feet"},
      {{"--tube", "1/4in"}, 0.0, 0.125, "the tube's diameter"},
      {{"--tube", "1/16 in"}, 0.0, 1.0 / 32.0, "as the tables print a size: \"1/16 in tube\""},
      {{"--radius", "3/32in"}, 0.0, 0.09375, "a radius"},
      {{"--radius", "+1/4\""}, 0.0, 0.25, "a plus, as numbers take one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string_view> args{"--fmin", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ParsedCommandLine p = parse(args);
    ASSERT_EQ(p.request, Request::run) << p.error;
    if (c.ls != 0.0) {
      // Compared exactly, as the point is the last bit; a failure prints the value in hexadecimal,
      // where a difference of one bit can be seen.
      EXPECT_EQ(p.options.given.ls->inches, c.ls) << std::hexfloat << p.options.given.ls->inches;
    } else {
      EXPECT_EQ(p.options.radius.value_or(0.0), c.radius) << std::hexfloat << *p.options.radius;
    }
  }
  // Guards the row for 1-2/3. Were the two sums equal, that row would pass for a reader that
  // divides first and adds afterwards.
  EXPECT_NE(5.0 / 3.0, 1.0 + 2.0 / 3.0) << "the row above tells the two ways apart";

  // The wording is common to the lengths, and just the examples differ from option to option, so
  // they are passed in.
  const auto refused = [](std::string_view option, std::string_view typed,
                          std::string_view such_as) {
    return std::string(option) +
           " takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft or ' "
           "(such as " +
           std::string(such_as) + "), not \"" + std::string(typed) + "\"";
  };
  struct Nonsense {
    std::vector<std::string_view> args;
    std::string want;
    std::string_view why;
  };
  // After a whole number the fraction must be below 1, so 23-9/8in is refused although 5/4ft alone
  // is taken. The whole number may not be a decimal, and signs inside the fraction are refused. At
  // 2^53 = 9007199254740992 the numerator reaches the end of the range in which a double holds
  // every integer, and the single rounding could no longer be relied on.
  const Nonsense nonsense[] = {
      {{"--fmin", "100", "--tube", "1/0in"},
       refused("--tube", "1/0in", "6mm or 0.25in"),
       "a zero denominator"},
      {{"--fmin", "100", "--tube", "1//4in"},
       refused("--tube", "1//4in", "6mm or 0.25in"),
       "two slashes"},
      {{"--fmin", "100", "--tube", "-1/4in"},
       refused("--tube", "-1/4in", "6mm or 0.25in"),
       "a negative fraction"},
      {{"--fmin", "100", "--tube", "1/-4in"},
       refused("--tube", "1/-4in", "6mm or 0.25in"),
       "a sign in the denominator"},
      {{"--fmin", "100", "--tube", "1/4/8in"},
       refused("--tube", "1/4/8in", "6mm or 0.25in"),
       "a fraction of a fraction"},
      {{"--fmin", "100", "--ls", "23-9/8in"},
       refused("--ls", "23-9/8in", "30, 30in or 76.2cm"),
       "a whole number before a fraction above 1"},
      {{"--fmin", "100", "--ls", "23.5-1/2in"},
       refused("--ls", "23.5-1/2in", "30, 30in or 76.2cm"),
       "a decimal before a fraction"},
      {{"--fmin", "100", "--ls", "0/4"},
       refused("--ls", "0/4", "30, 30in or 76.2cm"),
       "a fraction of nothing"},
      {{"--fmin", "100", "--ls", "9007199254740992/2"},
       refused("--ls", "9007199254740992/2", "30, 30in or 76.2cm"),
       "a numerator of 2^53, where the division would round twice"},
      {{"--fmin", "100", "--tolerance", "1/0"},
       refused("--tolerance", "1/0", "1mm, 0.04 or 1/16in"),
       "the tolerance names a fraction among its examples"},
  };
  for (const Nonsense& c : nonsense) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
  // 0/4 is refused for --ls, which has to be above 0, but --cmin takes 0, and a fraction equal to
  // it must mean the same.
  EXPECT_EQ(parse({"--fmin", "100", "--cmin", "0/8in"}).options.given.cmin->inches, 0.0)
      << "a fraction of 0 is the point apex 0 is";
}

// Each fraction is the double nearest its value, whatever its figures: by
// an independent test of nearness, the exact remainder v * D - (W * D + N)
// (one fma, exact here) no larger than either neighbour's of v. A failure
// names the fraction and the seed.
TEST(Options, AFractionIsTheNearestDouble) {
  // The seed is fixed and the sequence of mt19937_64 is laid down by the C++ standard, so a
  // failure comes back on the next run.
  constexpr unsigned seed = 20270103;
  std::mt19937_64 random(seed);
  for (int i = 0; i < 20000; ++i) {
    // Even turns take denominators from 2 to 65, such as builders use, and odd ones go up to
    // 1000001. Starting at 2 leaves a numerator below the denominator, and keeps the remainder on
    // the next line from dividing by 0.
    const std::uint64_t denominator = 2 + random() % (i % 2 == 0 ? 64 : 1000000);
    // From 1 to denominator - 1, because a fraction after a whole number has to be above 0 and
    // below 1.
    const std::uint64_t numerator = 1 + random() % (denominator - 1);
    // Every third turn stays below 100; the others go up to 999999999. A whole number of 0 can
    // occur, and "0-3/7" has to be read as well.
    const std::uint64_t whole = random() % (i % 3 == 0 ? 100 : 1000000000);
    const std::string text =
        std::to_string(whole) + "-" + std::to_string(numerator) + "/" + std::to_string(denominator);
    SCOPED_TRACE(text + ", seed " + std::to_string(seed));
    const NumberRead read = read_length_number(text);
    ASSERT_EQ(read.reading, Reading::number);
    const auto d = static_cast<double>(denominator);
    // Exact, because the largest numerator is near 999999999 * 1000001, about 1.0e15, which is
    // below 2^53 or about 9.0e15. Wider ranges above would have to keep within that, or the test
    // would measure against a rounded number.
    const auto top = static_cast<double>(whole * denominator + numerator);
    // Multiplying the error of v by the denominator leaves the order of the errors as it is and
    // avoids a division, whose rounding is the very thing under test. For 1-2/3 it is |3v - 5|:
    // about 2.2e-16 for the nearest double and 4.4e-16 for the one below.
    const auto off = [&](double v) { return std::abs(std::fma(v, d, -top)); };
    const double v = read.value;
    // If v were not the nearest double, one of its two neighbours would be closer and one of these
    // checks would fail. Equality is allowed, for a value that lies halfway between two doubles.
    EXPECT_LE(off(v), off(std::nextafter(v, 0.0))) << std::hexfloat << v;
    EXPECT_LE(off(v), off(std::nextafter(v, INFINITY))) << std::hexfloat << v;
  }
}

// Words are the program's own in any case a builder types them: the lists'
// names, the choices, the units and the gauges; messages keep their spelling.
TEST(Options, WordsInAnyCase) {
  // Capitals are tried in names, choices and units, and even in the last letter of "rg-58:20M",
  // which is still metres. What is stored is the program's own spelling, "average" and "RG-58", so
  // later output does not depend on how the word was typed.
  const ParsedCommandLine p =
      parse({"--fmin", "100", "--ground", "Average", "--height", "10FT", "--units", "Metric",
             "--model", "FULL", "--segments", "Equal", "--tube", "6MM", "--feedline", "rg-58:20M"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  EXPECT_EQ(p.options.ground.name, "average");
  EXPECT_EQ(p.options.height, 120.0);
  EXPECT_EQ(p.options.units, LengthSystem::metric);
  EXPECT_EQ(p.options.model, ModelRequest::full);
  EXPECT_EQ(p.options.segments, Segmentation::equal);
  // Compared with the same option in small letters, not with a figure, as the case of the unit
  // must change nothing at all.
  EXPECT_EQ(p.options.radius, parse({"--fmin", "100", "--tube", "6mm"}).options.radius);
  EXPECT_EQ(p.options.feed_line->cable.name, "RG-58");
  EXPECT_EQ(p.options.feed_line->length_inches,
            parse({"--fmin", "100", "--feedline", "RG-58:20m"}).options.feed_line->length_inches);
  const ParsedCommandLine gauge =
      parse({"--fmin", "100", "--wire", "12AWG", "--units", "IMPERIAL"});
  ASSERT_EQ(gauge.request, Request::run) << gauge.error;
  EXPECT_EQ(gauge.options.wire_gauge, "12 AWG");
  EXPECT_EQ(gauge.options.units, LengthSystem::imperial);
  // Ignoring case does not stretch to a word that is merely close, and the message repeats it with
  // the capital that was typed.
  EXPECT_EQ(parse({"--fmin", "100", "--units", "Metrics"}).error,
            "--units takes metric or imperial, not \"Metrics\"");
}

// The parser's error is one sentence without a line end. refusal_text puts the program's name
// before it and "; see varnolt-sim --help" with a newline after it.
TEST(Options, ARefusalIsOneLineThatPointsToTheHelp) {
  EXPECT_EQ(refusal_text("--cone takes a whole number from 1 to 999, not \"none\""),
            "varnolt-sim: --cone takes a whole number from 1 to 999, not \"none\"; see "
            "varnolt-sim --help\n");
  EXPECT_EQ(refusal_text("unknown option \"--fmni\"; did you mean --fmin?"),
            "varnolt-sim: unknown option \"--fmni\"; did you mean --fmin? see varnolt-sim --help\n")
      << "no \"?;\" after a question";
}

// A suggestion is made for a slip in the name and the line is refused all the same: the parser
// does not act on its guess.
TEST(Options, AnOptionNearlyNamedIsTheOneMeant) {
  // The name is compared without what follows "=", so a long file name does not make --pattern-sgv
  // look far from --pattern-svg. For --fmin100 the suggestion puts the missing space in. A flag
  // that exists but was given a value, --csv=yes, gets no suggestion, because it would be told to
  // use the name it already used.
  const Refusal cases[] = {
      {{"--fmni", "100"}, "unknown option \"--fmni\"; did you mean --fmin?", "a transposition"},
      {{"-fmin", "100"}, "unknown option \"-fmin\"; did you mean --fmin?", "one dash"},
      {{"-fmin=100"}, "unknown option \"-fmin=100\"; did you mean --fmin?", "one dash, a value"},
      {{"--fmin", "100", "--dsic", "8"},
       "unknown option \"--dsic\"; did you mean --disc?",
       "a transposition inside"},
      {{"--fmin100"}, "unknown option \"--fmin100\"; did you mean --fmin 100?", "no space"},
      {{"--fmin", "100", "--pattern-sgv=p.svg"},
       "unknown option \"--pattern-sgv=p.svg\"; did you mean --pattern-svg?",
       "the value after = is no part of the name"},
      {{"--fmin", "100", "--max-vsrw", "2"},
       "unknown option \"--max-vsrw\"; did you mean --max-vswr?",
       "two letters swapped in a long name"},
      {{"--fmin", "100", "--segmets", "equal"},
       "unknown option \"--segmets\"; did you mean --segments?",
       "a letter left out"},
      {{"--fmin", "100", "--frobnicate"}, "unknown option \"--frobnicate\"", "nothing near"},
      {{"--fmin", "100", "--csv=yes"},
       "unknown option \"--csv=yes\"",
       "an option that is one, given a value it does not take, is no near miss"},
      {{"100"}, "unknown option \"100\"", "a bare figure suggests nothing"},
  };
  expect_refused(cases);
}

// Taking the last of two values would silently drop the first, so the second is refused, even when
// it is equal. The spelling makes no difference: "--fmin 100" and "--fmin=100" count as two. A
// list such as --at or --radials grows by commas inside its one value, not by repeating the
// option.
TEST(Options, AnOptionWithAValueIsGivenOnce) {
  const Refusal cases[] = {
      {{"--fmin", "1", "--fmin", "2"},
       "--fmin is given twice (\"1\", then \"2\"): give it once",
       "the first would be lost without a word"},
      {{"--fmin", "100", "--fmin=100"},
       "--fmin is given twice (\"100\", then \"100\"): give it once",
       "even alike"},
      {{"--cover", "144-148", "--cover", "430-440"},
       "--cover is given twice (\"144-148\", then \"430-440\"): give it once",
       "two bands are two searches"},
      {{"--fmin", "100", "--pattern-svg", "p.svg", "--at", "100", "--at", "200"},
       "--at is given twice (\"100\", then \"200\"): give it once",
       "a list is one value"},
      {{"--cover", "144-148", "--radials", "8/8", "--radials", "16/16"},
       "--radials is given twice (\"8/8\", then \"16/16\"): give it once",
       "so is this one"},
      {{"--fmin", "100", "--svg", "a.svg", "--svg", "b.svg"},
       "--svg is given twice (\"a.svg\", then \"b.svg\"): give it once",
       "one plot"},
  };
  expect_refused(cases);
  // A flag has no value to lose, so giving it again changes nothing and the line still runs.
  const ParsedCommandLine flags = parse({"--fmin", "100", "--csv", "--csv", "--deck", "--deck"});
  EXPECT_EQ(flags.request, Request::run) << "a flag twice asks for the same thing" << flags.error;
}

// Before and after a trim: --measured given again adds a file to compare,
// each named as the first is.
TEST(Options, MeasuredMayBeGivenAgain) {
  // The exception to an option being given once. The first file has its own field and the later
  // ones follow in a list, in the order of the line, so before and after stay in place. The ending
  // is accepted in capitals.
  const ParsedCommandLine p = parse({"--fmin", "100", "--measured", "before.s1p", "--measured",
                                     "after.csv", "--measured=mast.S1P"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  EXPECT_EQ(p.options.measured, "before.s1p");
  EXPECT_EQ(p.options.later_measured, (std::vector<std::string>{"after.csv", "mast.S1P"}));
  // Files named later are checked like the first, for their ending and against the files the run
  // writes. In the second row the clash is with the second --measured; missing it would let the
  // run write over a measurement.
  const Refusal cases[] = {
      {{"--fmin", "100", "--measured", "a.s1p", "--measured", "b.txt"},
       "--measured takes a file name that ends in .s1p (Touchstone) or .csv (frequency, real, "
       "imaginary), not \"b.txt\"",
       "a later file is held to the same endings"},
      {{"--fmin", "100", "--measured", "a.s1p", "--s1p", "sim.s1p", "--measured", "sim.s1p"},
       "--s1p sim.s1p and --measured sim.s1p name one file; give each output its own",
       "a later file is never written over"},
  };
  expect_refused(cases);
}

// --fit's value may be left out, before the next option or at the end: the
// complex S11 is fitted, as an analyser that gives the phase is read.
TEST(Options, TheFitsValueMayBeLeftOut) {
  // A value that can be left out makes the next argument ambiguous. "--trim" after --fit is an
  // option and must not be swallowed as the value; "magnitude" is the value. The trim column shows
  // that the option after --fit is still read.
  const struct {
    std::vector<std::string_view> fit;
    FitKind kind;
    bool trim;
    const char* why;
  } cases[] = {
      {{"--fit"}, FitKind::complex, false, "alone at the end"},
      {{"--fit", "--trim"}, FitKind::complex, true, "alone before another option"},
      {{"--fit", "magnitude", "--trim"}, FitKind::magnitude, true, "with its value"},
      {{"--fit=complex"}, FitKind::complex, false, "with its value after ="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string_view> args{"--fmin", "100", "--measured", "m.s1p"};
    // The row goes at the end, so a lone --fit is the last argument and has nothing after it to
    // look at.
    args.insert(args.end(), c.fit.begin(), c.fit.end());
    const ParsedCommandLine p = parse(args);
    ASSERT_EQ(p.request, Request::run) << p.error;
    ASSERT_TRUE(p.options.fit.has_value());
    EXPECT_EQ(*p.options.fit, c.kind);
    EXPECT_EQ(p.options.trim, c.trim);
  }
  // A next argument that is not an option is taken for the value, so "phase" is refused as a wrong
  // value and not as a stray word. --measured shows that other options still insist on theirs.
  const Refusal cases_refused[] = {
      {{"--fmin", "100", "--measured", "m.s1p", "--fit", "phase"},
       "--fit takes complex (S11 with its phase) or magnitude (|S11| alone), not \"phase\"",
       "a value that is neither is refused"},
      {{"--fmin", "100", "--measured"},
       "option --measured needs a value",
       "a value that may not be left out is still asked for"},
  };
  expect_refused(cases_refused);
}

// Whether a message holds a figure of more than 17 significant digits: only
// binary noise has them.
bool noisy(std::string_view message) {
  // Counts over one figure at a time and starts again at a character that is neither a digit nor a
  // point. In "116.8 to 1460" the two figures are counted apart, as are the digits before and
  // after an exponent's "e+".
  std::size_t significant = 0;
  for (const char c : message) {
    if (c >= '1' && c <= '9') {
      ++significant;
    } else if (c == '0') {
      // A zero counts once a digit from 1 to 9 has come before it: none of the zeros in "0.001"
      // do, while those inside 116.80000000000001 do, which makes 17 digits and just passes.
      significant += significant > 0 ? 1 : 0;
    } else if (c != '.') {
      significant = 0;
    }
    // Seventeen significant digits are enough to tell any two doubles apart, so an eighteenth says
    // nothing about the number.
    if (significant > 17) {
      return true;
    }
  }
  return false;
}

// A value computed from Fmin is written with few digits, though its double is slightly off: 0.8 *
// 146 is to read 116.8. A figure that was typed keeps its digits, even 116.80000000000001, because
// the builder must recognise it. Figures of hundreds of digits are shortened to what was read.
TEST(Options, FiguresInMessagesCarryNoBinaryNoise) {
  // The long figures are held in variables because the table refers to them by view. 309 nines are
  // just below 1e309 and beyond the largest double, about 1.8e308; after "0." the same nines round
  // to 1.
  const std::string nines(309, '9');
  const std::string point_nines = "0." + nines;
  const std::string huge = "1" + std::string(400, '0');
  const std::string long_half = "0.5" + std::string(300, '0') + "1";
  const std::string wide_band = "440-" + nines;
  // The first three rows differ in one point: a computed start of the sweep, the same start beside
  // a figure close to it, and a start that was typed. In the second the default stays 116.8, which
  // is enough to tell it from 116.79999. The others do the same for the step, the end of the sweep
  // and a band's edge.
  const Refusal cases[] = {
      {{"--fmin", "146", "--pattern-svg", "p.svg", "--at", "100"},
       "--at 100 MHz is outside the sweep, 116.8 to 1460 MHz",
       "0.8 * 146 is 116.80000000000001"},
      {{"--fmin", "146", "--pattern-svg", "p.svg", "--at", "116.79999"},
       "--at 116.79999 MHz is outside the sweep, 116.8 to 1460 MHz",
       "the default start to the digits that tell it from the figure given"},
      {{"--fmin", "146", "--from", "116.80000000000001", "--pattern-svg", "p.svg", "--at", "100"},
       "--at 100 MHz is outside the sweep, 116.80000000000001 to 1460 MHz",
       "a figure given is written as given"},
      {{"--fmin", "100.4", "--to", "1e6"},
       "the sweep from 80.32 to 1000000 MHz in steps of Fmin / 20 (5.02 MHz) would have more "
       "than 100000 frequencies; give a larger --step",
       "100.4 / 20 is 5.0200000000000005"},
      {{"--fmin", "0.7", "--from", "8"},
       "--from (8 MHz) is above 10 Fmin (7 MHz), the default end of the sweep; give --to as well",
       "10 * 0.7 is 7.000000000000001"},
      {{"--fmin", "146", "--to", "100"},
       "--to (100 MHz) is below 0.8 Fmin (116.8 MHz), the default start of the sweep; give "
       "--from as well",
       "the default start again"},
      {{"--fmin", "100", "--z0", huge},
       "--z0 1e+400 is beyond the largest number the program can hold",
       "401 digits typed"},
      {{"--cover", "144-148", "--max-vswr", point_nines},
       "--max-vswr takes a VSWR above 1, such as 2 or 3, not \"1\"",
       "309 nines read as 1, and are shown so"},
      {{"--fmin", "100", "--cone", long_half},
       "--cone takes a whole number from 1 to 999, not \"0.5\"",
       "a half with 300 zeros after it"},
      {{"--cover", wide_band},
       "--cover takes bands LOW-HIGH in MHz or by name (see varnolt-sim --bands), such as "
       "144-148,70cm, not \"440-9.9999999999999999e+308\"",
       "a band's figure beyond a double, cut to 17 digits"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
    // Asked of the wanted texts as well, in effect, since the line above has compared them: a new
    // row with a noisy figure in it fails here.
    EXPECT_FALSE(noisy(p.error)) << p.error;
  }
}

// The labels of the table have at most 9 decimals, and rows that read alike would be useless. The
// refusal names the two frequencies that collide and the smallest step that would do, and says
// whether the step was typed or is the default.
TEST(Options, SweepsWhoseLabelsCannotTellTheFrequenciesApart) {
  // In the first row 1e-9 and 1.1e-9 both round to 0.000000001. In the third, decimals are not the
  // limit: near 1e12 neighbouring doubles are 2^-13, about 0.00012, apart, so steps of 1e-5 cannot
  // be held and 0.0002 is advised. The last two rows have a start so small that its label would be
  // 0.
  const Refusal cases[] = {
      {{"--fmin", "1e-9", "--from", "1e-9", "--to", "2e-9", "--step", "1e-10"},
       "--step (1e-10 MHz) is too fine for the table, whose labels carry at most 9 decimals: "
       "1e-09 and 1.1e-09 MHz would both read 0.000000001; give a --step of 1e-09 MHz or more",
       "five rows all labelled 0.000000001"},
      {{"--fmin", "1e-8"},
       "Fmin / 20 (5e-10 MHz), the default step of the sweep, is too fine for the table, whose "
       "labels carry at most 9 decimals: 8.5e-09 and 9e-09 MHz would both read 0.000000009; "
       "give a --step of 1e-09 MHz or more",
       "the default step"},
      {{"--fmin", "1e12", "--from", "1e12", "--to", "1000000000000.001", "--step", "1e-5"},
       "--step (1e-05 MHz) is too fine for the table: two of its frequencies would both read "
       "1000000000000.00000, a double holding no more digits there; give a --step of 0.0002 MHz "
       "or more",
       "decimals enough, but a double has no more digits at 1e12"},
      {{"--fmin", "1", "--from", "1e-308", "--to", "1", "--step", "0.1"},
       "--from (1e-308 MHz) would read 0 in the table, whose labels carry at most 9 decimals; "
       "give a --from of 1e-09 MHz or more",
       "it failed \"at 0 MHz\""},
      {{"--fmin", "1e-10", "--to", "1", "--step", "0.1"},
       "0.8 Fmin (8e-11 MHz), the default start of the sweep, would read 0 in the table, whose "
       "labels carry at most 9 decimals; give a --from of 1e-09 MHz or more",
       "the default start"},
  };
  expect_refused(cases);
  struct Case {
    std::vector<std::string_view> args;
    std::string_view why;
  };
  // A step equal to the limit of 1e-9 passes. The last two rows are finer than that and run all
  // the same, since a deck and a drawing print no labels that could collide.
  const Case taken[] = {
      {{"--fmin", "1e-9", "--from", "1e-9", "--to", "2e-9", "--step", "1e-9"}, "at the limit"},
      {{"--fmin", "100", "--from", "0.00001", "--to", "1", "--step", "0.33333333"},
       "a start of 1e-05 needs 5 decimals, which the labels take"},
      {{"--fmin", "1e-9", "--from", "1e-9", "--to", "2e-9", "--step", "1e-10", "--deck"},
       "a deck has no table"},
      {{"--fmin", "1e-12", "--drawing", "d.svg"}, "nor has a drawing"},
  };
  for (const Case& c : taken) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::run) << p.error;
  }
}

// These lines can be read without fault and would still waste a run or lose a file: the same
// radials simulated twice, SVG written under another format's name, or two outputs in one file.
TEST(Options, RequestsThatAskForNothingOrTheWrongThing) {
  // Counts are compared as numbers, so "+4/ 8" is recognised as the default design 4/8 and is
  // written that way in the message. Files are compared after "." and ".." are resolved, so
  // plots/../p.svg and ./p.svg are one file, while the message shows the paths as typed.
  const Refusal cases[] = {
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--compare", "16/16"},
       "--compare 16/16 is the design itself: it would simulate the same radials twice",
       "the same design twice"},
      {{"--fmin", "100", "--compare", "+4/ 8"},
       "--compare 4/8 is the design itself: it would simulate the same radials twice",
       "the default counts, written otherwise"},
      {{"--cover", "144-148", "--radials", "8/8,16/16,8/8"},
       "--radials lists 8/8 twice",
       "the same choice twice"},
      {{"--fmin", "100", "--drawing", "x.png"},
       "--drawing takes a file name that ends in .svg (it writes SVG), not \"x.png\"",
       "SVG under a PNG name"},
      {{"--fmin", "100", "--svg", "plot"},
       "--svg takes a file name that ends in .svg (it writes SVG), not \"plot\"",
       "no extension at all"},
      {{"--fmin", "100", "--svg", "run-202612242104000000001.png"},
       "--svg takes a file name that ends in .svg (it writes SVG), not "
       "\"run-202612242104000000001.png\"",
       "a name's digits are no figure to cut"},
      {{"--fmin", "100", "--pattern-svg", "p.svg.png"},
       "--pattern-svg takes a file name that ends in .svg (it writes SVG), not \"p.svg.png\"",
       "at the end"},
      {{"--fmin", "100", "--svg", "p.svg", "--pattern-svg", "p.svg"},
       "--svg p.svg and --pattern-svg p.svg name one file; give each output its own",
       "one plot would overwrite the other"},
      {{"--fmin", "100", "--svg", "./p.svg", "--pattern-svg", "p.svg"},
       "--svg ./p.svg and --pattern-svg p.svg name one file; give each output its own",
       "./ is the same folder"},
      {{"--fmin", "100", "--svg", "plots/../p.svg", "--pattern-svg", "./p.svg"},
       "--svg plots/../p.svg and --pattern-svg ./p.svg name one file; give each output its own",
       "a path that resolves to the same"},
  };
  expect_refused(cases);
  // Besides the capitals of the extension, this shows that 16/16 is a fair comparison when the
  // design has the default counts, where it was refused beside a 16/16 design.
  const ParsedCommandLine upper = parse({"--fmin", "100", "--svg", "A.SVG", "--compare", "16/16"});
  EXPECT_EQ(upper.request, Request::run) << "the extension in any case" << upper.error;
  // Choices count as different when one of their two counts differs, as the cone's does here.
  EXPECT_EQ(parse({"--cover", "1-2", "--radials", "8/8,8/16"}).request, Request::run);
}

// The usage is the table's: each option it lists is one the parser knows,
// and each belongs to the runs whose synopsis names it.
TEST(Options, TheUsageIsMadeFromTheTableOfOptions) {
  // The text is read back like a builder would read it, and set against the table row by row, so
  // an option cannot be added to one and forgotten in the other.
  const std::string usage = usage_text();
  std::vector<std::string> listed;
  std::istringstream lines(usage);
  std::size_t line_number = 0;
  for (std::string line; std::getline(lines, line); ++line_number) {
    // Keeps the lines within a terminal of 80 columns.
    EXPECT_LE(line.size(), 79U) << line;
    if (line.rfind("  -", 0) == 0) {
      // The name runs from the third character to the first space or comma. In "  --fmin F" the
      // space is at index 8, and 8 - 2 leaves the six characters of --fmin. A line with neither
      // gives a huge length, which substr cuts at the end of the line.
      listed.push_back(line.substr(2, line.find_first_of(" ,", 2) - 2));
    }
  }
  // With equal counts here and each row found in the list below, the usage has no entry that the
  // table lacks, as long as no name occurs twice.
  ASSERT_EQ(listed.size(), option_table().size());
  // The usage is cut at its synopses, which relies on their order: the design run first, then
  // --cover, then --help. Putting them in another order would give the wrong slice for the
  // searches below.
  const std::string design = usage.substr(0, usage.find("varnolt-sim --cover"));
  const std::string cover =
      usage.substr(design.size(), usage.find("varnolt-sim --help") - design.size());
  for (const OptionRow& row : option_table()) {
    SCOPED_TRACE(row.name);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
    std::string in_synopsis(1, row.required ? ' ' : '[');
    in_synopsis += row.name;
    in_synopsis += row.value.empty() ? ']' : ' ';
    EXPECT_NE(std::find(listed.begin(), listed.end(), row.name), listed.end());
    if (row.runs == Runs::neither) {
      // Options that belong to neither kind of run make a request by themselves, so they are tried
      // alone and need no place in a synopsis.
      EXPECT_NE(parse({row.name}).request, Request::usage_error);
      continue;
    }
    std::vector<std::string_view> args;
    // A row that belongs to both runs passes this test and the next one, so its name is looked for
    // in both synopses.
    if (row.runs != Runs::cover) {
      EXPECT_NE(design.find(in_synopsis), std::string::npos);
    }
    if (row.runs != Runs::design) {
      EXPECT_NE(cover.find(in_synopsis), std::string::npos);
    }
    // An option of both runs is tried with --fmin; just those of the search need --cover on their
    // line.
    const std::string_view run = row.runs == Runs::cover ? "--cover" : "--fmin";
    args = {run, run == "--cover" ? "144-148" : "100"};
    // --fmin and --cover are already on the line, and a second one would be refused as given
    // twice.
    if (row.name != run) {
      args.push_back(row.name);
      if (!row.value.empty()) {
        // The value need not be a good one: "x" may well be refused, as it is for a number. What
        // matters is that the option is known and allowed in this run.
        args.push_back("x");
      }
    }
    const ParsedCommandLine p = parse(args);
    // These three phrases are how the parser turns down an unknown name, an option that a search
    // does not take, and one that goes with --cover alone. Other errors are expected here, so the
    // request itself is not checked.
    EXPECT_EQ(p.error.find("unknown option"), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find("takes no"), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find("goes with"), std::string::npos) << p.error;
  }
}

}  // namespace
}  // namespace varnolt::sim
