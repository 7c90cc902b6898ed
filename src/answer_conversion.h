// SPDX-License-Identifier: MIT
// The values of the dialogue's answers: the grammar of a number in an answer,
// and the fixed rule that turns every answer, even one with no number, into a
// value. Nothing here reads or writes; the dialogue hands in the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnolt {

// An answer is at most this many characters; the rest of a longer line is
// read and dropped, so that it is never taken as the next answer.
inline constexpr std::size_t answer_capacity = 19;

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

}  // namespace varnolt
