// SPDX-License-Identifier: MIT
// The design dialogue: the banner, the four questions on the console, and the
// run that ties the answers to the rules and the report.
//
// No answer is ever refused with a message. Each converts by a fixed rule
// (answer_conversion.h): a minimum frequency of zero or below is asked for
// again, a blank apex diameter means Cmin is calculated, a blank or zero
// radial count keeps its default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "answer_conversion.h"

namespace varnolt {

// The one answer buffer, reused for every question.
struct AnswerBuffer {
  std::array<char, answer_capacity + 1> chars{};  // NUL-terminated
  std::size_t length = 0;
  [[nodiscard]] std::string_view view() const { return {chars.data(), length}; }
};

// Where the answers come from and where the questions go.
struct Console {
  std::FILE* answers = stdin;
  std::FILE* screen = stdout;
  AnswerBuffer answer;
};

// Reads one line from console.answers into console.answer, up to and without
// its line break, keeping its first answer_capacity characters. Characters
// that end with the input and no line break are a line too. Returns false
// only when the input has ended (or failed) before any character of the line.
bool read_answer_line(Console& console);

// True once reading has met the end of the input or a read error: every
// later read gives no answer at once.
bool input_has_ended(const Console& console);

// Writes the prompt, makes it visible, reads one answer and converts it with
// answer_to_real. No answer (the input has ended) reads as a blank one.
double ask_real(Console& console, std::string_view prompt);

// As ask_real, for a count (answer_to_count): an answer that converts to 0,
// or gives none, keeps default_count.
std::int16_t ask_count(Console& console, std::string_view prompt, std::int16_t default_count);

// The whole run: banner, questions, report. The minimum frequency is asked
// for again as long as it is zero or below. When the input ends before a
// minimum frequency is accepted, the run ends without a report (after a line
// break, so that whatever comes next starts on a line of its own); when it
// ends later, the missing answers are taken as blank and the report follows.
void run_design(Console& console);
void run_design();

}  // namespace varnolt
