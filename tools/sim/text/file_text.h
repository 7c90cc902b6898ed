// SPDX-License-Identifier: MIT
// Bytes from a file the builder gave, echoed in a message: a terminal shown
// them as they are would act on them (an escape sequence sets its title or
// clears the screen, a bidirectional override turns the line around), and
// a NUL or a byte that is no UTF-8 would not show at all.
#pragma once

#include <string>
#include <string_view>

namespace varnolt::sim {

// bytes with every byte a terminal would not show as itself written as an
// escape: printable ASCII and well-formed UTF-8 as they are; NUL "\0", tab
// "\t", carriage return "\r", line feed "\n"; any other control byte, DEL,
// each byte of a C1 control (U+0080 to U+009F) or of a bidirectional
// embedding, override or isolate (U+202A to U+202E, U+2066 to U+2069), and
// every byte that does not begin or continue a well-formed UTF-8 character
// (an overlong form, a surrogate, past U+10FFFF) as "\x" and two lower-case
// hex digits ("\x1b", "\xff"); the backslash itself "\\" and the quote
// "\"", so that what is shown reads back as exactly those bytes.
std::string visible_text(std::string_view bytes);

// visible_text(bytes) between double quotes: "\"12\\x1b[2J\"" for the
// bytes 1 2 ESC [ 2 J.
std::string quoted_text(std::string_view bytes);

}  // namespace varnolt::sim
