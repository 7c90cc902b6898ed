// SPDX-License-Identifier: MIT
#include "cli/proposed_command.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace varnolt::sim {
namespace {

// The command a search proposes is the one the builder would type: the
// wire's option as it was given, every figure the shortest that reads
// back as itself, and a length the program worked out in inches marked so
// where a bare figure would be refused; read back, it is taken.
TEST(ProposedCommand, IsTheBuildersOwnAndReadsBack) {
  struct Case {
    std::vector<std::string_view> args;
    double cmin_entered;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--cover", "2m", "--tube", "6mm"},
       0.0,
       "varnolt-sim --fmin 161.5 --disc 4 --cone 8 --tube 6mm",
       "a tube by its diameter, not the radius's 17 digits"},
      {{"--cover", "2m", "--wire", "12awg"},
       0.0,
       "varnolt-sim --fmin 161.5 --disc 4 --cone 8 --wire 12awg",
       "a gauge by its name"},
      {{"--cover", "2m", "--radius", "3/32in"},
       0.0,
       "varnolt-sim --fmin 161.5 --disc 4 --cone 8 --radius 3/32in",
       "a fraction as typed"},
      {{"--cover", "2m", "--tube", "1/4\""},
       0.0,
       "varnolt-sim --fmin 161.5 --disc 4 --cone 8 --tube '1/4\"'",
       "quoted for a shell"},
      {{"--cover", "2m", "--radius", "0.1"},
       0.1,
       "varnolt-sim --fmin 161.5 --cmin 0.1 --disc 4 --cone 8 --radius 0.1",
       "a Cmin of the search, bare in inches"},
      {{"--cover", "2m", "--tube", "6mm", "--units", "metric"},
       0.1,
       "varnolt-sim --fmin 161.5 --cmin 0.1in --disc 4 --cone 8 --tube 6mm --units metric",
       "the search's Cmin in inches said so beside --units metric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine parsed = parse_command_line(c.args, 2);
    ASSERT_EQ(parsed.request, Request::run) << parsed.error;
    TrialOutcome o;
    o.inputs.fmin = 161.5;
    o.inputs.cmin_entered = c.cmin_entered;
    o.inputs.disc_radials = 4;
    o.inputs.cone_radials = 8;
    o.radius = parsed.options.radius.value_or(0.0);
    const std::string command = proposed_command(parsed.options, o);
    EXPECT_EQ(command, c.want);

    // Without the program's name and the shell's quotes, as a shell would
    // hand the words over.
    std::vector<std::string> words;
    for (std::size_t at = command.find(' ') + 1; at != 0;) {
      const std::size_t space = command.find(' ', at);
      std::string word = command.substr(at, space - at);
      if (word.size() > 1 && word.front() == '\'' && word.back() == '\'') {
        word = word.substr(1, word.size() - 2);
      }
      words.push_back(word);
      at = space + 1;
    }
    const std::vector<std::string_view> again(words.begin(), words.end());
    const ParsedCommandLine read = parse_command_line(again, 2);
    ASSERT_EQ(read.request, Request::run) << read.error;
    EXPECT_EQ(read.options.radius, parsed.options.radius);
    EXPECT_EQ(read.options.cmin_entered, c.cmin_entered);
  }
}

}  // namespace
}  // namespace varnolt::sim
