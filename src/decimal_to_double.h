// SPDX-License-Identifier: MIT
// A decimal number as the nearest double, exactly: the engine behind the
// reading of a real answer, apart from the grammar that finds the number.
#pragma once

#include <cstdint>

namespace varnolt {

// The reach of q below: far beyond any exponent that leaves a double finite
// and non-zero, and far inside an int, so that sums with q cannot overflow.
inline constexpr int decimal_exponent_reach = 1'000'000;

// The double nearest to w * 10^q, with the sign of negative.
//
// Requires -decimal_exponent_reach <= q <= decimal_exponent_reach (asserted);
// w may be any 64-bit value, the 19 digits an answer holds and beyond.
//  - Correctly rounded: of the two doubles around the exact value, the nearer
//    one; an exact tie goes to the one whose last mantissa bit is 0
//    (9007199254740993 -> 2^53, 9007199254740995 -> 2^53 + 4).
//  - Subnormals are rounded the same way, at their own last place: a value
//    above half the least subnormal (2^-1075) gives at least 2^-1074, and a
//    value just below 2^-1022 may round up to that least normal.
//  - Overflow: a value that rounds beyond the largest double, that is one at
//    or above (2^53 - 1/2) * 2^971, is infinite.
//  - Underflow: a value at or below 2^-1075 is zero (2^-1075 itself is a tie
//    that goes to the even zero).
//  - w = 0 is zero whatever q. Every zero and infinity carries the sign of
//    negative, so -0 is -0.0.
double decimal_to_double(std::uint64_t w, int q, bool negative);

}  // namespace varnolt
