/*
 * Hands lists of command-line words to parse_command_line and checks the ParsedCommandLine that
 * comes back. Its request is checked first, since it decides whether options or error is worth
 * reading. The parse helper supplies the core count, so the default number of jobs does not depend
 * on the machine that runs the tests. The last test passes the parsed options on to
 * sweep_frequencies, which ties the defaults to the frequencies they produce. Doubles are compared
 * exactly throughout, so a default that is off by a rounding error fails.
 */
#include "sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

// The count of 6 comes back as options.jobs when --jobs is left out. The words are views, so the
// text behind them must outlive the call; string literals do.
ParsedCommandLine parse(const std::vector<std::string_view>& args, unsigned cores = 6) {
  return parse_command_line(args, cores);
}

// The sweep's limits scale with Fmin: 0.8 times 100 gives 80, 10 times gives 1000 and a twentieth
// gives the step of 5. The other defaults here are fixed figures.
TEST(Options, DefaultsFollowFmin) {
  const ParsedCommandLine p = parse({"--fmin", "100"});
  // Stops the test when parsing failed and prints the parser's own message, which a row of wrong
  // options would otherwise bury.
  ASSERT_EQ(p.request, Request::run) << p.error;
  const SimOptions& o = p.options;
  EXPECT_EQ(o.fmin, 100.0);
  // Zero stands for "not given". It cannot be mistaken for a typed value, because --cmin 0 is
  // refused as an error.
  EXPECT_EQ(o.cmin, 0.0);
  EXPECT_EQ(o.disc, 4);
  EXPECT_EQ(o.cone, 8);
  EXPECT_FALSE(o.compare_disc.has_value());
  EXPECT_EQ(o.radius, 0.125);
  EXPECT_EQ(o.from, 80.0);
  EXPECT_EQ(o.to, 1000.0);
  EXPECT_EQ(o.step, 5.0);
  EXPECT_EQ(o.z0, 50.0);
  EXPECT_EQ(o.jobs, 6U);
  EXPECT_FALSE(o.csv);
  EXPECT_FALSE(o.deck);
  EXPECT_TRUE(o.svg.empty());
  // A core count of 0 must still give one job, or the sweep would have nothing to run in.
  EXPECT_EQ(parse({"--fmin", "100"}, 0).options.jobs, 1U) << "a machine that cannot tell";
}

// Mixes the two spellings, --name=value and --name value, and gives values that differ from the
// defaults, so an option that is accepted but ignored shows up. For --from, 6 differs from the
// 5.68 that Fmin 7.1 would give.
TEST(Options, EveryOptionIsRead) {
  const ParsedCommandLine p = parse(
      {"--fmin=7.1", "--cmin", "0.5",       "--disc", "16",     "--cone=12", "--radius", "0.01",
       "--from",     "6",      "--to",      "1e2",    "--step", "0.5",       "--z0",     "75",
       "--jobs",     "3",      "--compare", "4/8",    "--csv",  "--svg",     "out.svg",  "--deck"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  const SimOptions& o = p.options;
  EXPECT_EQ(o.fmin, 7.1);
  EXPECT_EQ(o.cmin, 0.5);
  EXPECT_EQ(o.disc, 16);
  EXPECT_EQ(o.cone, 12);
  // compare_disc is an optional, so this also fails when it was left empty. In 4/8 the disc count
  // stands before the slash.
  EXPECT_EQ(o.compare_disc, 4);
  EXPECT_EQ(o.compare_cone, 8);
  EXPECT_EQ(o.radius, 0.01);
  EXPECT_EQ(o.from, 6.0);
  EXPECT_EQ(o.to, 100.0);
  EXPECT_EQ(o.step, 0.5);
  EXPECT_EQ(o.z0, 75.0);
  EXPECT_EQ(o.jobs, 3U);
  EXPECT_TRUE(o.csv);
  EXPECT_TRUE(o.deck);
  EXPECT_EQ(o.svg, "out.svg");
}

// --deck may accompany --drawing, whereas --svg and --csv may not, as the table of errors below
// shows.
TEST(Options, TheDrawingGoesWithTheDeck) {
  const ParsedCommandLine p = parse({"--fmin", "146", "--drawing", "d.svg", "--deck"});
  ASSERT_EQ(p.request, Request::run) << p.error;
  EXPECT_EQ(p.options.drawing, "d.svg");
  EXPECT_TRUE(p.options.deck);
  EXPECT_TRUE(parse({"--fmin", "146"}).options.drawing.empty());
}

// The parser may not return at its first error: --bogus comes before --help, and help still wins.
// Help also beats version when it is typed later.
TEST(Options, HelpAndVersionWinOverErrors) {
  EXPECT_EQ(parse({"--bogus", "--help"}).request, Request::help);
  EXPECT_EQ(parse({"-h"}).request, Request::help);
  EXPECT_EQ(parse({"--fmin", "x", "--version"}).request, Request::version);
  EXPECT_EQ(parse({"--version", "--help"}).request, Request::help);
}

// Messages are compared whole, so a change of wording in the parser needs the same change here.
TEST(Options, ErrorsNameTheProblem) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view want;
    std::string_view why;
  };
  // Most rows start with a good --fmin so that its absence is not what gets reported. The row with
  // just "100" lacks it too, yet the unknown word is named first. A value that starts with a dash,
  // such as -5, is still read as the value. In the last row, 920 MHz in steps of 0.001 would be
  // 920000 steps, far beyond 100000.
  const Case cases[] = {
      {{}, "--fmin is required", "nothing to design"},
      {{"--disc", "16"}, "--fmin is required", "still nothing to design"},
      {{"--fmin"}, "option --fmin needs a value", "value missing at the end"},
      {{"--fmin", "100MHz"},
       "--fmin takes a positive number, not \"100MHz\"",
       "a number is read whole"},
      {{"--fmin", "0"}, "--fmin takes a positive number, not \"0\"", "zero is no frequency"},
      {{"--fmin", "-5"}, "--fmin takes a positive number, not \"-5\"", "negative"},
      {{"--fmin", "inf"}, "--fmin takes a positive number, not \"inf\"", "infinite"},
      {{"--fmin", "nan"}, "--fmin takes a positive number, not \"nan\"", "not a number"},
      {{"--fmin", "100", "--cmin", "0"},
       "--cmin takes a positive number, not \"0\"",
       "a calculated Cmin is asked for by leaving --cmin out"},
      {{"--fmin", "100", "--disc", "0"},
       "--disc takes a whole number from 1 to 999, not \"0\"",
       "no radials"},
      {{"--fmin", "100", "--cone", "2.5"},
       "--cone takes a whole number from 1 to 999, not \"2.5\"",
       "half a radial"},
      {{"--fmin", "100", "--cone", "1000"},
       "--cone takes a whole number from 1 to 999, not \"1000\"",
       "above the range"},
      {{"--fmin", "100", "--jobs", "0"},
       "--jobs takes a whole number from 1 to 999, not \"0\"",
       "no process at all"},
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
       "--drawing runs no simulation: ask for --svg or --csv in a run of their own",
       "a plot needs the engine, the drawing does not"},
      {{"--fmin", "100", "--csv", "--drawing", "d.svg"},
       "--drawing runs no simulation: ask for --svg or --csv in a run of their own",
       "nor does a table"},
      {{"--fmin", "100", "--csv=yes"}, "unknown option \"--csv=yes\"", "a flag takes no value"},
      {{"--fmin", "100", "--frobnicate"}, "unknown option \"--frobnicate\"", "unknown"},
      {{"100"}, "unknown option \"100\"", "Fmin is not positional"},
      {{"--fmin", "100", "--from", "500", "--to", "400"},
       "--to must not be below --from",
       "a sweep downwards"},
      {{"--fmin", "100", "--step", "0.001"},
       "--step is too small: the sweep would have more than 100000 frequencies",
       "a slip of the finger, not a plan"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the trace tells
  // which row it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.request, Request::usage_error);
    EXPECT_EQ(p.error, c.want);
  }
}

TEST(Options, SweepFrequencies) {
  struct Case {
    std::vector<std::string_view> args;
    std::size_t count;
    double last;
    std::string_view why;
  };
  // The count is the whole steps that fit, plus one for the start: 920 / 5 = 184 steps make 185
  // frequencies, and 99 / 50 = 1.98 leaves one step and two frequencies. In the last row 0.1 + 2 *
  // 0.1 is 0.30000000000000004 as a double, just above --to, and must neither be dropped nor
  // returned as it is.
  const Case cases[] = {
      {{"--fmin", "100"}, 185, 1000.0, "the default sweep: 80 to 1000 by 5"},
      {{"--fmin", "100", "--from", "150", "--to", "250", "--step", "50"},
       3,
       250.0,
       "the end is included when a step lands on it"},
      {{"--fmin", "100", "--from", "150", "--to", "249", "--step", "50"},
       2,
       200.0,
       "and not overshot when none does"},
      {{"--fmin", "100", "--from", "200", "--to", "200"}, 1, 200.0, "a single frequency"},
      {{"--fmin", "7.1"}, 185, 71.0, "a step that is not a whole number still ends on 10 Fmin"},
      {{"--fmin", "100", "--from", "0.1", "--to", "1.15", "--step", "0.1"},
       11,
       0.1 + 10 * 0.1,
       "each frequency is from + k step: a running sum would end on 1.0999999999999999"},
      {{"--fmin", "100", "--from", "0.1", "--to", "0.3", "--step", "0.1"},
       3,
       0.3,
       "a last step that lands on --to within rounding ends on --to itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse(c.args);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const std::vector<double> f = sweep_frequencies(p.options);
    // Must stop the test here, because front and back below are undefined on an empty vector.
    ASSERT_EQ(f.size(), c.count);
    EXPECT_EQ(f.front(), p.options.from);
    EXPECT_EQ(f.back(), c.last);
  }
}

}  // namespace
}  // namespace varnolt::sim
