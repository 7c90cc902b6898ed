// SPDX-License-Identifier: MIT
// The dialogue's reading of answer lines and its questions, on in-memory
// input: the end of input, over-long lines and the defaults.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "support/occurrences.h"
#include "support/read_file.h"

namespace {

// A console whose answers are the given bytes and whose screen is discarded.
struct FakeConsole {
  varnolt::Console console;
  // Leaves the answers positioned at their first byte. Writing by length lets the input contain
  // NUL bytes, and the rewind is also what C requires between writing a stream and reading it.
  explicit FakeConsole(std::string_view input) {
    console.answers = std::tmpfile();
    console.screen = std::tmpfile();
    EXPECT_NE(console.answers, nullptr);
    EXPECT_NE(console.screen, nullptr);
    std::fwrite(input.data(), 1, input.size(), console.answers);
    std::rewind(console.answers);
  }
  // Closing the streams also removes the temporary files behind them.
  ~FakeConsole() {
    std::fclose(console.answers);
    std::fclose(console.screen);
  }
  // A copy would hold the same two streams, and both destructors would close them.
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  std::string screen() const { return varnolt_test::stream_text(console.screen); }
};

TEST(ReadAnswerLine, SplitsTheInputIntoLinesOfAtMost19Characters) {
  using namespace std::string_view_literals;
  const std::string long_line = std::string(100000, '7') + "\n";
  // The sv suffix keeps the bytes after the NUL, which a string made from a plain literal would
  // lose. The literal is broken before the 2 because "\02" would be a single octal escape.
  FakeConsole fake(std::string("12.5\n\n1\0"
                               "2\n"sv) +
                   long_line + "8\r\nlast");
  auto& console = fake.console;
  const std::string_view want[] = {"12.5",
                                   "",
                                   "1\0"
                                   "2"sv,
                                   "7777777777777777777",
                                   "8\r",
                                   "last"};
  // The 100000 sevens yield one answer of 19, and the next read gives "8\r": the rest of an
  // over-long line is dropped, not handed out as further answers. The CR stays in the answer, as
  // only the line feed ends a line.
  for (const auto line : want) {
    ASSERT_TRUE(varnolt::read_answer_line(console));
    EXPECT_EQ(console.answer.view(), line);
    // The characters are followed by a NUL that length does not count, even when the answer has
    // its full 19.
    EXPECT_EQ(console.answer.chars[console.answer.length], '\0');
  }
  EXPECT_TRUE(varnolt::input_has_ended(console)) << "the last line ended with the input";
  EXPECT_FALSE(varnolt::read_answer_line(console));
  EXPECT_FALSE(varnolt::read_answer_line(console)) << "and stays ended";
}

TEST(AskCount, KeepsTheDefaultForZeroBlankAndNoAnswer) {
  FakeConsole fake("0\n\nabc\n-4\n");
  auto& console = fake.console;
  // Five results for four lines: the last call meets the end of input and still gives the default.
  // The -4 is kept, since it is zero that stands for no answer.
  const std::int16_t want[] = {8, 8, 8, -4, 8};
  for (const auto count : want) {
    EXPECT_EQ(varnolt::ask_count(console, "N:  ", 8), count);
  }
  EXPECT_EQ(fake.screen(), "N:  N:  N:  N:  N:  ");
}

TEST(RunDesign, NeverAsksAgainOnceTheInputHasEnded) {
  // "0" and "0\n" differ by one prompt. Without a line break, reading the answer already meets the
  // end, but after one the end shows only when the next answer is read. "5" still brings a report,
  // because the questions after the frequency can go unanswered.
  const struct {
    std::string_view input;
    std::size_t fmin_prompts;
    bool report;
  } cases[] = {
      {"", 1, false},         {"0", 1, false}, {"0\n", 2, false},
      {"0\n-1\nx", 3, false}, {"5", 1, true},  {"0\n5\n1\n", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    FakeConsole fake(c.input);
    varnolt::run_design(fake.console);
    const std::string screen = fake.screen();
    EXPECT_EQ(varnolt_test::occurrences(screen, "Minimum Frequency"), c.fmin_prompts);
    EXPECT_EQ(screen.find("Ten Times Fmin") != std::string::npos, c.report);
    EXPECT_EQ(screen.back(), '\n') << "the run ends on a line of its own";
  }
}

}  // namespace
