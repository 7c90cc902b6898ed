// SPDX-License-Identifier: MIT
#include "cli/near_miss.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace varnolt::sim {
namespace {

// A few options of the program, with neighbours close enough to choose
// between: --to and --z0 are two edits apart, --cone and --disc one from
// nothing the builder would type for the other.
constexpr KnownOption known[] = {
    {"--fmin", true},     {"--disc", true}, {"--cone", true},     {"--to", true},
    {"--z0", true},       {"--csv", false}, {"--pattern", false}, {"--pattern-svg", true},
    {"--max-vswr", true}, {"--at", true},   {"--segments", true},
};

// Each row runs near_miss against the table above and compares the suggestion, or its absence. The
// distance allowed grows with the name: --segmnst is two edits from --segments and still finds it,
// while --fnim, two edits from --fmin, finds nothing.
TEST(NearMiss, TheOptionMeant) {
  struct Case {
    std::string_view arg;
    std::optional<std::string> want;
    std::string_view why;
  };
  // A swap of neighbours is one edit, so --dsic is one from --disc. A figure stuck to a name is
  // split off only where the option takes a value: --to1e3 gives "--to 1e3", but --pattern2 gives
  // --pattern alone.
  const Case cases[] = {
      {"--fmni", "--fmin", "two neighbours swapped: one edit"},
      {"--dsic", "--disc", "swapped inside"},
      {"-fmin", "--fmin", "one dash"},
      {"-fmni", "--fmin", "one dash and a slip"},
      {"\u2014fmin", "--fmin", "a word processor's em dash"},
      {"\u2013disc", "--disc", "or its en dash"},
      {"--FMIN", "--fmin", "shouted"},
      {"fmin", "--fmin", "no dash, the name exactly"},
      {"--fmin100", "--fmin 100", "a figure stuck to the name"},
      {"--disc16", "--disc 16", "a count"},
      {"--to1e3", "--to 1e3", "the value as typed"},
      {"--pattern2", "--pattern", "a flag takes no value: the nearest name"},
      {"--pattern-sv", "--pattern-svg", "a letter short"},
      {"--max-vsrw", "--max-vswr", "a long name: swapped near the end"},
      {"--segmnts", "--segments", "a letter short"},
      {"--segmnst", "--segments", "two edits in a name of five letters or more"},
      {"--fnim", std::nullopt, "two edits are too many for a name of four letters"},
      {"--t", "--to", "one edit: the first in the table that near"},
      {"--frobnicate", std::nullopt, "nothing near"},
      {"100", std::nullopt, "a figure, no option"},
      {"fmni", std::nullopt, "no dash: a slip would be too much of a guess"},
      {"--", std::nullopt, "nothing after the dashes"},
      {"-", std::nullopt, "a lone dash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Both sides may be empty: a std::nullopt row fails when a name is suggested, and a row with a
    // name fails when none is.
    EXPECT_EQ(near_miss(c.arg, known), c.want) << c.arg;
  }
}

}  // namespace
}  // namespace varnolt::sim
