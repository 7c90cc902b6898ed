// SPDX-License-Identifier: MIT
// Where the antenna stands: in free space, or over a ground at a height.
//
// NEC2's ground is the plane z = 0 under the structure, so it keeps the
// model's rotational symmetry about its axis. A perfect ground is its own
// image; a real ground is solved by the Sommerfeld/Norton method (GN 2),
// exact for wires near the ground, at the cost of a table of its integrals
// made at each frequency.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {

enum class GroundKind { free_space, perfect, real };

struct Ground {
  GroundKind kind = GroundKind::free_space;
  // For a real ground: its name in the table ("average"), empty when the
  // builder gave its constants; its relative permittivity (at least 1) and
  // conductivity (S/m, at least 0), both finite.
  std::string name;
  double permittivity = 1.0;
  double conductivity = 0.0;
};

// The grounds a builder names, as --ground takes them: "free", "perfect",
// then the real ones with the constants of NEC2's usual table: "sea" (80,
// 5 S/m), "fresh" (80, 0.001), "very-good" (20, 0.0303), "average" (13,
// 0.005), "poor" (5, 0.001), "city" (city and industrial ground, 3,
// 0.001); no two of them alike.
const std::vector<Ground>& named_grounds();

// The ground of that name in named_grounds, in any case ("Average"), or none.
std::optional<Ground> ground_named(std::string_view name);

// The ground as a builder reads it: "free space", "perfect ground",
// "average ground (permittivity 13, conductivity 0.005 S/m)", "a ground of
// permittivity 10 and conductivity 0.01 S/m".
std::string ground_text(const Ground& ground);

}  // namespace varnolt::sim
