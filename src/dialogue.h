// The design dialogue: the banner, the four questions, the conversion of each
// answer to a value, and the run that ties them to the rules and the report.
//
// No answer is ever refused with a message. Each converts by a fixed rule:
// a minimum frequency of zero or below is asked for again, a blank apex
// diameter means Cmin is calculated, a blank or zero radial count keeps its
// default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace varnolt {

// An answer is at most this many characters; the rest of a longer line is
// read and dropped, so that it is never taken as the next answer.
inline constexpr std::size_t answer_capacity = 19;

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

// The value of an answer, read from its first answer_capacity characters:
// white space (space, \t, \n, \v, \f, \r), an optional sign, then digits with
// at most one decimal point and at least one digit (".5" and "5." are
// numbers), then an optional exponent ("e" or "E", an optional sign, digits).
// Reading stops at the first character that cannot continue the number, so
// "12.5 MHz" is 12.5; an exponent mark with no digit after it is not part of
// the number ("5e" and "5e+" are 5). The result is the double nearest the
// decimal value, ties to even; too large gives an infinite value, too close
// to zero a zero, both with the answer's sign. An answer with no number
// (blank, letters, a hexadecimal number, "inf", "nan") is 0.
double answer_to_real(std::string_view answer);

// The count in an answer, read from its first answer_capacity characters:
// white space, an optional sign, then decimal digits up to the first other
// character ("6.7" is 6; a space after the sign ends the number). No digits
// give 0. A count beyond a signed 16-bit integer saturates at 32767 or -32768.
std::int16_t answer_to_count(std::string_view answer);

// Writes the prompt, makes it visible, reads one answer and converts it. No
// answer (the input has ended) reads as a blank one.
double ask_real(Console& console, std::string_view prompt);

// As ask_real, for a count: an answer that converts to 0, or gives none,
// keeps default_count.
std::int16_t ask_count(Console& console, std::string_view prompt, std::int16_t default_count);

// The whole run: banner, questions, report. The minimum frequency is asked
// for again as long as it is zero or below. When the input ends before a
// minimum frequency is accepted, the run ends without a report (after a line
// break, so that whatever comes next starts on a line of its own); when it
// ends later, the missing answers are taken as blank and the report follows.
void run_design(Console& console);
void run_design();

}  // namespace varnolt
