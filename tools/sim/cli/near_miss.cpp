// SPDX-License-Identifier: MIT
#include "cli/near_miss.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace varnolt::sim {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The optimal string alignment distance: insertions, deletions,
// substitutions and transpositions of neighbours, each one edit.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    d[i][0] = i;
  }
  for (std::size_t j = 0; j <= b.size(); ++j) {
    d[0][j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

struct Word {
  std::string core;  // without its dashes, in lower case
  bool dashed = false;
};

// The argument without the dashes before it: two, one, or an en or em dash
// that a word processor put in place of two.
Word word_of(std::string_view arg) {
  for (const std::string_view dash : {"--", "\u2014", "\u2013", "-"}) {
    if (arg.starts_with(dash)) {
      return {lower(arg.substr(dash.size())), true};
    }
  }
  return {lower(arg), false};
}

bool starts_a_number(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '+' || c == '-';
}

}  // namespace

std::optional<std::string> near_miss(std::string_view arg, std::span<const KnownOption> known) {
  const Word word = word_of(arg);
  if (word.core.empty()) {
    return std::nullopt;
  }
  const KnownOption* glued = nullptr;
  const KnownOption* nearest = nullptr;
  std::size_t nearest_distance = 0;
  for (const KnownOption& option : known) {
    const std::string_view name = option.name.substr(2);
    if (word.core == name) {
      return std::string(option.name);
    }
    if (option.takes_value && word.core.size() > name.size() && word.core.starts_with(name) &&
        starts_a_number(word.core[name.size()]) &&
        (glued == nullptr || name.size() > glued->name.size() - 2)) {
      glued = &option;
    }
    const std::size_t distance = edit_distance(word.core, name);
    if (nearest == nullptr || distance < nearest_distance) {
      nearest = &option;
      nearest_distance = distance;
    }
  }
  if (!word.dashed) {
    return std::nullopt;
  }
  if (glued != nullptr) {
    const std::size_t length = glued->name.size() - 2;
    return std::string(glued->name) + " " +
           std::string(arg.substr(arg.size() - (word.core.size() - length)));
  }
  const std::size_t most = word.core.size() >= 5 ? 2 : 1;
  if (nearest != nullptr && nearest_distance <= most) {
    return std::string(nearest->name);
  }
  return std::nullopt;
}

}  // namespace varnolt::sim
