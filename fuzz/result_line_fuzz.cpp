// SPDX-License-Identifier: MIT
// format_result_line on any value, label and unit: the figure equals the C
// library's exact decimal expansion rounded halfway away from zero by hand,
// and the line keeps its layout: the label cut or padded to 53 characters,
// the colon in column 54, the figure from column 57, the unit, a line break.
//
// Input bytes: 8 for the value, 1 for the unit's length, the unit, the label.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "design_report.h"
#include "fuzz_check.h"
#include "support/figure_by_expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = varnolt_fuzz::as_text(data, size);
  std::uint64_t bits = 0;
  std::memcpy(&bits, input.data(), std::min(input.size(), sizeof bits));
  const double value = std::bit_cast<double>(bits);
  std::string_view rest = input.substr(std::min(input.size(), sizeof bits));
  const std::size_t unit_length =
      rest.empty() ? 0 : static_cast<std::size_t>(static_cast<unsigned char>(rest[0]));
  rest.remove_prefix(std::min<std::size_t>(rest.size(), 1));
  const std::string_view unit = rest.substr(0, unit_length);
  const std::string_view label = rest.substr(unit.size());

  const std::string figure = varnolt_test::figure_by_expansion(value);
  varnolt_fuzz::check(varnolt::format_figure(value).view() == figure,
                      "format_figure equals the exact expansion", input);

  std::string want(label.substr(0, varnolt::label_width));
  want.resize(varnolt::label_width, ' ');
  want += ":  ";
  want += figure;
  want += unit.substr(0, varnolt::unit_capacity);
  want += '\n';
  const varnolt::ResultLine line = varnolt::format_result_line(label, value, unit);
  varnolt_fuzz::check(line.view() == want, "the result line has its layout", input);
  return 0;
}
