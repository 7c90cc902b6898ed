// SPDX-License-Identifier: MIT
// read_nec_output and end_nec_output on any bytes, as an engine's output is
// untrusted text: the bytes read in pieces of any sizes read as they do in
// one piece, and what is kept is sane: each table has a source row, every
// resistance finite and at least zero, every reactance finite, every
// pattern's gains finite, from -999.99 to 40 dBi, with one direction that
// radiates; an average power gain only after a pattern, it and its solid
// angle finite and above zero; no more than 10,000 echoed wires; every
// source's voltage and current finite; every echo of a finite ground with
// its two figures finite, and of no other ground with none; no more than
// 10,000 echoed loads, each of a type nec2c writes, its figures finite.
//
// Input bytes: the first gives the number of piece sizes (0 to 15), each
// next byte one size (1 to 256, in turn, the last repeated), the rest the
// output.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "nec/nec_output.h"

namespace {

using varnolt::sim::NecOutput;

bool same_figure(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same_optional(std::optional<double> a, std::optional<double> b) {
  return a.has_value() == b.has_value() && (!a || same_figure(*a, *b));
}

bool same_ground(const std::optional<varnolt::sim::EchoedGround>& a,
                 const std::optional<varnolt::sim::EchoedGround>& b) {
  return a.has_value() == b.has_value() && (!a || (a->kind == b->kind && a->screen == b->screen &&
                                                   same_figure(a->permittivity, b->permittivity) &&
                                                   same_figure(a->conductivity, b->conductivity)));
}

bool same_loads(const std::optional<std::vector<varnolt::sim::EchoedLoad>>& a,
                const std::optional<std::vector<varnolt::sim::EchoedLoad>>& b) {
  if (a.has_value() != b.has_value() || (a && a->size() != b->size())) {
    return false;
  }
  for (std::size_t i = 0; a && i < a->size(); ++i) {
    const auto& s = (*a)[i];
    const auto& t = (*b)[i];
    if (s.type != t.type || s.tag != t.tag || s.first != t.first || s.last != t.last ||
        !std::equal(s.figures.begin(), s.figures.end(), t.figures.begin(), same_figure)) {
      return false;
    }
  }
  return true;
}

bool same(const NecOutput& a, const NecOutput& b) {
  if (a.tables.size() != b.tables.size() || a.complete != b.complete ||
      a.error_lines != b.error_lines || a.last_line != b.last_line ||
      a.fault.has_value() != b.fault.has_value() || a.wires.size() != b.wires.size() ||
      a.total_segments != b.total_segments) {
    return false;
  }
  if (a.fault && (a.fault->what != b.fault->what || !same_optional(a.fault->mhz, b.fault->mhz))) {
    return false;
  }
  for (std::size_t i = 0; i < a.wires.size(); ++i) {
    if (a.wires[i].tag != b.wires[i].tag || a.wires[i].segments != b.wires[i].segments ||
        !std::equal(a.wires[i].figures.begin(), a.wires[i].figures.end(),
                    b.wires[i].figures.begin(), same_figure)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.tables.size(); ++i) {
    const auto& s = a.tables[i];
    const auto& t = b.tables[i];
    if (!same_figure(s.mhz, t.mhz) || s.sources.size() != t.sources.size() ||
        s.pattern.size() != t.pattern.size() || s.average.has_value() != t.average.has_value() ||
        !same_ground(s.ground, t.ground) || !same_loads(s.loads, t.loads)) {
      return false;
    }
    if (s.average && (!same_figure(s.average->gain, t.average->gain) ||
                      !same_figure(s.average->solid_angle, t.average->solid_angle))) {
      return false;
    }
    for (std::size_t j = 0; j < s.sources.size(); ++j) {
      if (s.sources[j].tag != t.sources[j].tag || s.sources[j].segment != t.sources[j].segment ||
          !same_figure(s.sources[j].r, t.sources[j].r) ||
          !same_figure(s.sources[j].x, t.sources[j].x) ||
          !same_figure(s.sources[j].v_re, t.sources[j].v_re) ||
          !same_figure(s.sources[j].v_im, t.sources[j].v_im) ||
          !same_figure(s.sources[j].i_re, t.sources[j].i_re) ||
          !same_figure(s.sources[j].i_im, t.sources[j].i_im)) {
        return false;
      }
    }
    for (std::size_t j = 0; j < s.pattern.size(); ++j) {
      if (!same_figure(s.pattern[j].theta, t.pattern[j].theta) ||
          !same_figure(s.pattern[j].phi, t.pattern[j].phi) ||
          !same_figure(s.pattern[j].gain_dbi, t.pattern[j].gain_dbi)) {
        return false;
      }
    }
  }
  return true;
}

bool sane(const NecOutput& out) {
  if (out.wires.size() > 10000) {
    return false;
  }
  for (const auto& table : out.tables) {
    if (table.sources.empty()) {
      return false;
    }
    for (const auto& row : table.sources) {
      if (!std::isfinite(row.r) || !(row.r >= 0.0) || !std::isfinite(row.x) ||
          !std::isfinite(row.v_re) || !std::isfinite(row.v_im) || !std::isfinite(row.i_re) ||
          !std::isfinite(row.i_im)) {
        return false;
      }
    }
    if (table.ground) {
      using varnolt::sim::EchoedGroundKind;
      const bool finite = table.ground->kind == EchoedGroundKind::reflection ||
                          table.ground->kind == EchoedGroundKind::sommerfeld;
      const double e = table.ground->permittivity;
      const double c = table.ground->conductivity;
      if (finite ? !std::isfinite(e) || !std::isfinite(c) : e != 0.0 || c != 0.0) {
        return false;
      }
    }
    if (table.loads && table.loads->size() > 10000) {
      return false;
    }
    for (std::size_t i = 0; table.loads && i < table.loads->size(); ++i) {
      const auto& load = (*table.loads)[i];
      if (load.type < 0 || load.type > 5 ||
          !std::all_of(load.figures.begin(), load.figures.end(),
                       [](double f) { return std::isfinite(f); })) {
        return false;
      }
    }
    bool radiates = table.pattern.empty();
    for (const auto& point : table.pattern) {
      if (!std::isfinite(point.theta) || !std::isfinite(point.phi) ||
          !(point.gain_dbi >= varnolt::sim::no_radiation_dbi) ||
          !(point.gain_dbi <= varnolt::sim::most_gain_dbi)) {
        return false;
      }
      radiates = radiates || point.gain_dbi > varnolt::sim::no_radiation_dbi;
    }
    if (!radiates) {
      return false;
    }
    if (table.average &&
        (table.pattern.empty() || !std::isfinite(table.average->gain) ||
         !(table.average->gain > 0.0) || !std::isfinite(table.average->solid_angle) ||
         !(table.average->solid_angle > 0.0))) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = varnolt_fuzz::as_text(data, size);
  std::string_view text = input;
  const std::size_t count = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 16;
  text.remove_prefix(std::min<std::size_t>(text.size(), 1));
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < count && !text.empty(); ++i) {
    sizes.push_back(std::size_t{static_cast<unsigned char>(text[0])} + 1);
    text.remove_prefix(1);
  }
  if (sizes.empty()) {
    sizes.push_back(1);
  }

  NecOutput whole;
  read_nec_output(whole, text);
  end_nec_output(whole);

  NecOutput pieces;
  std::string_view rest = text;
  for (std::size_t i = 0; !rest.empty(); ++i) {
    const std::size_t n = std::min(rest.size(), sizes[std::min(i, sizes.size() - 1)]);
    read_nec_output(pieces, rest.substr(0, n));
    rest.remove_prefix(n);
  }
  end_nec_output(pieces);

  varnolt_fuzz::check(same(whole, pieces), "pieces of any size read as the whole", input);
  varnolt_fuzz::check(sane(whole), "every table kept is whole and sane", input);
  return 0;
}
