// SPDX-License-Identifier: MIT
#include "cli/bare_lengths.h"

#include <algorithm>
#include <array>

#include "cli/option_values.h"
#include "text/message_figures.h"

namespace varnolt::sim {

bool takes_length(std::string_view value_name) { return value_name.ends_with("LENGTH"); }

std::string bare_length_refusal(std::string_view option, std::string_view value) {
  const std::size_t colon = option == "--feedline" ? value.rfind(':') : std::string_view::npos;
  const std::string_view length = colon == std::string_view::npos ? value : value.substr(colon + 1);
  const auto [number, unit] = number_and_unit(length);
  const NumberRead figure = read_length_number(number);
  if (!unit.empty() || (figure.reading == Reading::number && figure.value == 0.0)) {
    return {};
  }
  constexpr std::array<std::string_view, 4> site_lengths{"--height", "--feedline", "--mast",
                                                         "--choke-at"};
  const bool site = std::ranges::find(site_lengths, option) != site_lengths.end();
  std::string typed = typed_text(value);
  typed.erase(0, std::min(typed.find_first_not_of(" \t"), typed.size()));
  typed.erase(std::min(typed.find_last_not_of(" \t") + 1, typed.size()));
  return std::string(option) + " " + typed +
         " has no unit, and --units metric is given: give a unit: " + typed +
         (site ? "m or " : "mm or ") + typed + (site ? "ft" : "in");
}

}  // namespace varnolt::sim
