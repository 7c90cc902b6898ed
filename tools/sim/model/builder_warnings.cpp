// SPDX-License-Identifier: MIT
#include "model/builder_warnings.h"

#include <algorithm>
#include <map>
#include <set>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

const char* part_name(WirePart part) {
  switch (part) {
    case WirePart::feed:
      return "the feed";
    case WirePart::disc_radial:
      return "the disc radials";
    case WirePart::cone_spoke:
      return "the apex ring";  // the spokes stand for its plate
    case WirePart::cone_slant:
      return "the cone radials";
    case WirePart::coax_shield:
      return "the coax";
    case WirePart::mast:
      return "the mast";
  }
  return "";
}

// "the feed", "the feed and the disc radials", "the feed, the disc radials
// and the cone radials"; otherwise when there is none.
std::string parts_text(const std::set<WirePart>& parts, const std::string& otherwise) {
  std::string text;
  std::size_t i = 0;
  for (const WirePart part : parts) {
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + std::string(part_name(part));
    ++i;
  }
  return text.empty() ? otherwise : text;
}

std::string effect_text(const RuleEffect& e, const std::string& metal) {
  switch (e.effect) {
    case MetalEffect::coarse_at_top:
      return "the model is cut coarsely for " + mhz_text(e.mhz) +
             " MHz, the top of the sweep: its figures there are the less exact; a lower --to "
             "mends it.";
    case MetalEffect::thick_for_gap:
      return "the " + metal +
             " is thick for the gap S: the model near the feed errs by a few per cent; the model "
             "check (--check) says how much.";
    case MetalEffect::thick_for_segments:
      return "the " + metal + " is thick for the short lengths the model cuts " +
             parts_text(e.parts, "it") +
             " into: the model there errs by more than 1 %; a thinner " + metal +
             " or a larger S (--s) mends it.";
    case MetalEffect::radials_crowd:
      return "the " + metal + "s crowd one another where " + parts_text(e.parts, "the radials") +
             " meet: the model there errs by a few per cent; fewer radials or a thinner " + metal +
             " mends it.";
    case MetalEffect::feed_cut: {
      std::set<WirePart> beside = e.parts;
      beside.erase(WirePart::feed);
      return "the model's feed is cut unlike " + parts_text(beside, "the metal") +
             " beside it: the feed impedance is the less exact for it.";
    }
    case MetalEffect::mast_thick: {
      std::set<WirePart> near = e.parts;
      near.erase(WirePart::mast);
      return "the mast is thick for the model's cut of " + parts_text(near, "it") +
             ": the model there errs by more than 1 %; a thinner --mast-diameter mends it.";
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> builder_warnings(const std::vector<RuleBreak>& broken,
                                          const WireModel& model) {
  std::map<MetalEffect, RuleEffect> gathered;
  for (const RuleBreak& b : broken) {
    for (const RuleEffect& e : b.effects) {
      auto [at, first] = gathered.try_emplace(e.effect, e);
      if (!first) {
        at->second.parts.insert(e.parts.begin(), e.parts.end());
        at->second.mhz = std::max(at->second.mhz, e.mhz);
      }
    }
  }
  const std::string metal = model.wire_gauge.empty() ? "tube" : "wire";
  std::vector<std::string> lines;
  lines.reserve(gathered.size());
  for (const auto& [effect, e] : gathered) {
    lines.push_back(effect_text(e, metal));
  }
  return lines;
}

}  // namespace varnolt::sim
