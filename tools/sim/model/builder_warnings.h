// SPDX-License-Identifier: MIT
// The rules a model breaks (model/geometry_rules) as the builder reads
// them: one line for each thing they mean to the metal, naming its parts,
// never a tag or a segment. The rules' own lines, with their tags and
// segments, stay for --verbose and the decks' comments.
#pragma once

#include <string>
#include <vector>

#include "model/geometry_rules.h"
#include "model/wire_model.h"

namespace varnolt::sim {

// One line for each effect of broken (its rules' effects gathered, their
// parts joined), in the order of MetalEffect, without "warning: ", the
// metal called "wire" for a model whose wire was named by its gauge
// (model.wire_gauge), else "tube":
//   the tube is thick for the gap S: the model near the feed errs by a few
//   per cent; the model check (--check) says how much.
//   the tube is thick for the short lengths the model cuts the feed, the
//   disc radials and the cone radials into: the model there errs by more
//   than 1 %; a thinner tube or a larger S (--s) mends it.
//   the tubes crowd one another where the apex ring and the cone radials
//   meet: ...
std::vector<std::string> builder_warnings(const std::vector<RuleBreak>& broken,
                                          const WireModel& model);

}  // namespace varnolt::sim
