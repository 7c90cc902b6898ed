// SPDX-License-Identifier: MIT
#include "report/cover_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "model/geometry.h"
#include "model/radial_sag.h"
#include "model/vswr.h"
#include "report/design_text.h"
#include "report/model_check.h"
#include "report/run_text.h"
#include "report/sweep_text.h"
#include "report/vswr_table.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

std::string radials_in_words(const DesignInputs& d) {
  return std::to_string(d.disc_radials) + " disc and " + std::to_string(d.cone_radials) +
         " cone radials";
}

// v with two decimals, or with as many more, up to four, as keep it from
// reading as the limit itself: "2.996" and "3.004", not "3.00".
std::string vswr_text(double v, double limit) {
  if (!std::isfinite(v)) {
    return "inf";
  }
  char text[32];
  char limit_figure[32];
  for (int decimals = 2;; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::snprintf(limit_figure, sizeof limit_figure, "%.*f", decimals, limit);
    if (decimals == 4 || std::string(text) != limit_figure) {
      return text;
    }
  }
}

std::string limit_text(double limit) { return mhz_text(limit, 2) + ":1"; }

std::string tube_text(const TrialOutcome& o, LengthSystem system) {
  const std::string radius = "radius " + message_length_text(o.radius, system);
  return o.wire_size.empty() ? "wire " + radius : o.wire_size + " tube or rod (" + radius + ")";
}

// Runs of consecutive points at or above the limit, as "144 to 150, 300 MHz".
std::string failing_text(const std::vector<SweepPoint>& points, std::size_t first,
                         std::size_t count, double limit, int decimals) {
  std::string text;
  for (std::size_t k = first; k < first + count && k < points.size();) {
    if (points[k].vswr < limit) {
      ++k;
      continue;
    }
    std::size_t last = k;
    while (last + 1 < first + count && last + 1 < points.size() &&
           !(points[last + 1].vswr < limit)) {
      ++last;
    }
    text += (text.empty() ? "" : ", ") + mhz_text(points[k].mhz, decimals);
    if (last > k) {
      text += " to " + mhz_text(points[last].mhz, decimals);
    }
    k = last + 1;
  }
  return text + " MHz";
}

std::string worst_text(const WorstPoint& w, double limit, int decimals) {
  return vswr_text(w.vswr, limit) + " at " + mhz_text(w.mhz, decimals) + " MHz";
}

std::string worst_text(const std::vector<SweepPoint>& points, std::size_t first, std::size_t count,
                       double limit, int decimals) {
  return worst_text(worst_point(points, first, count), limit, decimals);
}

// The worst of the worst points of each band.
WorstPoint worst_of(const std::vector<WorstPoint>& worst) {
  WorstPoint w{-1.0, 0.0};
  for (const WorstPoint& p : worst) {
    w = p.vswr > w.vswr ? p : w;
  }
  return w;
}

// Where o's points on grids (one for each band) are at or above each band's
// limit, band by band.
std::string failing_in_bands(const TrialOutcome& o, const std::vector<CoverBand>& bands,
                             const std::vector<Sweep>& grids, int decimals) {
  const std::vector<std::size_t> starts = grid_starts(grids);
  std::string text;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const std::size_t n = grids[b].frequencies.size();
    if (worst_point(o.points, starts[b], n).vswr < bands[b].max_vswr) {
      continue;
    }
    text += std::string(text.empty() ? "" : "; ") + "at or above " + limit_text(bands[b].max_vswr) +
            " at " + failing_text(o.points, starts[b], n, bands[b].max_vswr, decimals);
  }
  return text;
}

// A trial that was refused: "ruled out at Fmin 400: ..." for its metal's
// clearances, "cannot be modelled at Fmin 400: ..." for the wire model.
std::string refused_text(const TrialOutcome& o) {
  constexpr std::string_view ruled = "ruled out: ";
  const std::string at = " at Fmin " + exact_text(o.trial.fmin) + ": ";
  if (o.refusal.starts_with(ruled)) {
    return "ruled out" + at + o.refusal.substr(ruled.size());
  }
  return "cannot be modelled" + at + o.refusal;
}

// One row of the table of radial choices.
std::string choice_row(const SearchResult& result, const CoverRequest& request, std::size_t i,
                       int decimals) {
  const std::vector<CoverBand> bands = bands_of(request);
  const double limit = bands.front().max_vswr;
  const double low = request.low_mhz;
  const ChoiceResult& c = result.choices[i];
  std::size_t n = 0;
  for (const Sweep& g : result.coarse) {
    n += g.frequencies.size();
  }
  char head[64];
  const std::string fmin = c.best ? exact_text(c.best->trial.fmin) : "-";
  std::snprintf(head, sizeof head, "  %-8s %9s  ", radial_choice_text(c.radials).c_str(),
                fmin.c_str());
  std::string status;
  if (result.chosen == i) {
    status = "proposed, worst " + worst_text(worst_of(c.worst_confirmed), limit, decimals);
  } else if (c.covers && c.failed_margin) {
    status = "below the limit on the full grid, worst " +
             worst_text(worst_of(c.worst_confirmed), limit, decimals) +
             ", but not with the margin of twice the segment density (" +
             figure_text(c.confirmed->denser_percent, 2) + " %)";
  } else if (c.covers && c.failed_confirmation) {
    status = c.confirmed->refusal.empty()
                 ? "covers on the coarse grid, not on the full one: " +
                       worst_text(worst_of(c.worst_confirmed), limit, decimals)
                 : "covers on the coarse grid; on the full one: " + c.confirmed->refusal;
  } else if (c.covers) {
    status = "covers, worst " + worst_text(c.best->points, 0, n, limit, decimals);
    if (result.chosen) {
      const ChoiceResult& chosen = result.choices[*result.chosen];
      const double ratio = c.best->trial.fmin / chosen.best->trial.fmin;
      status += ratio * 1.01 >= 1.0 ? ": as small (its Fmin within 1 % of the proposal's), with "
                                      "more radials"
                                    : ": a larger antenna, its Fmin " +
                                          figure_text((1.0 - ratio) * 100.0, 2) + " % lower";
    }
  } else if (c.best) {
    status = "fails: " + worst_text(c.best->points, 0, n, limit, decimals) + ", " +
             failing_in_bands(*c.best, bands, result.coarse, decimals);
  } else if (c.first && c.first->refusal.empty()) {
    status = "not below " + limit_text(limit) + " at " + mhz_text(low, decimals) +
             " MHz even at Fmin " + exact_text(c.first->trial.fmin) + ": " +
             vswr_text(c.first->points.front().vswr, limit);
  } else if (c.first) {
    status = refused_text(*c.first);
  }
  if (c.best && c.lowest_refused && c.lowest_refused->trial.fmin > c.best->trial.fmin) {
    status += "; a smaller one " + refused_text(*c.lowest_refused);
  }
  return head + status + "\n";
}

std::string ruled_out_row(const CoverRequest::RuledOut& r) {
  char head[64];
  std::snprintf(head, sizeof head, "  %-8s %9s  ", radial_choice_text(r.radials).c_str(), "-");
  return head + r.why + "\n";
}

// The lengths as cut: the outcome's own, or, for one built without them,
// the calculator's for its inputs.
DesignResult cut_design(const TrialOutcome& o) {
  return o.design.ls > 0.0 ? o.design : compute_design(o.inputs);
}

std::string lengths_text(const TrialOutcome& o, LengthSystem system) {
  return design_lengths_text(cut_design(o), "", system);
}

// The proposal's Cmin as varnolt takes it: blank for the calculated one; a
// point apex (--cmin 0) is varnolt-sim's alone, the calculator reading 0
// as blank.
std::string answered_cmin(const TrialOutcome& o) {
  if (o.inputs.cmin_entered != 0.0) {
    return exact_text(o.inputs.cmin_entered);
  }
  return cut_design(o).cmin == 0.0
             ? "0 (a point apex: varnolt-sim --cmin 0; varnolt calculates one)"
             : "blank (calculated)";
}

// Where the search judged its designs, after the model's name, as a design
// run's heading says it: "; over average ground (...), its cone's tips 3 m
// above it; with the mast and the coax on the axis; the VSWR at the radio's
// end of 20 m (787.402 in) of RG-58"; empty in free space at the feed.
std::string site_text(const Design& design) {
  std::string text;
  const Site& site = design.site;
  if (site.ground.kind != GroundKind::free_space) {
    text += "; over " + ground_text(site.ground) + ", its cone's tips " +
            given_length_text(site.height, site.height_unit) + " above it";
  }
  if (site.mast) {
    text += "; with the mast and the coax on the axis";
  }
  if (design.feed.at_radio) {
    text += "; the VSWR at the radio's end of " + feed_line_text(design.feed);
  }
  return text;
}

// The calculator's warning of an apex ring too large for the slant height,
// as a line of the proposal: "  Ls / Cmin is 16.9, not above 22: ...".
std::string ratio_line(const DesignResult& d) {
  if (!d.ratio_too_small) {
    return {};
  }
  return "  Ls / Cmin is " + figure_text(d.ratio, 3) +
         ", not above 22: the calculator warns of so large an apex ring (a narrower band); a "
         "thinner tube stands clear on a smaller one\n";
}

// Over a ground, each band's lobes at its middle, their gains as nec2c gives
// them (a design run's raw columns: the average gain test that adjusts its
// shown gains is its sweep's): "  Pattern at 146 MHz (the band's middle):
// raw peak 4.10 dBi at 7.2 degrees".
std::string lobes_text(const std::vector<BandLobes>& lobes, int decimals) {
  std::string text;
  for (const BandLobes& l : lobes) {
    char peak[96];
    std::snprintf(peak, sizeof peak, "raw peak %.2f dBi at %.1f degrees", l.peak_dbi,
                  l.peak_elevation);
    text += "  Pattern at " + mhz_text(l.mhz, decimals) + " MHz (the band's middle): " + peak;
    if (l.low_lobe_dbi && l.low_lobe_elevation) {
      char low[96];
      std::snprintf(low, sizeof low, "; lowest lobe %.2f dBi at %.1f degrees", *l.low_lobe_dbi,
                    *l.low_lobe_elevation);
      text += low;
    }
    text += "\n";
  }
  return text;
}

// Why the search starts where it does, when the radials' sag raised it:
// " (below it the radials sag more than --max-sag 5 mm)"; else empty.
std::string sag_floor_text(const CoverRequest& request, const SearchResult& result, double max_sag,
                           LengthSystem units) {
  CoverRequest unfloored = request;
  unfloored.least_fmin = 0.0;
  if (!(search_space(unfloored).lowest_fmin < result.lowest_fmin)) {
    return {};
  }
  return " (below it the radials sag more than --max-sag " + clearance_length_text(max_sag, units) +
         ")";
}

// The band, what was searched, and what it cost, with a blank line after.
std::string search_text(const CoverReportInput& in, const SearchResult& result, double seconds) {
  const CoverRequest& request = *in.request;
  const Antenna& antenna = in.design->antenna;
  const LengthSystem units = in.design->units;
  std::string choices_list;
  for (const RadialChoice& c : request.choices) {
    choices_list += (choices_list.empty() ? "" : ", ") + radial_choice_text(c);
  }
  const std::vector<CoverBand> bands = bands_of(request);
  std::string text = given_wire_line(antenna, units);
  if (bands.size() == 1) {
    text += "Band: " + mhz_text(request.low_mhz) + " to " + mhz_text(request.high_mhz) +
            " MHz, VSWR below " + limit_text(bands.front().max_vswr);
  } else {
    text += "Bands:";
    for (const CoverBand& b : bands) {
      text += (&b == &bands.front() ? " " : ", ") + mhz_text(b.low_mhz) + " to " +
              mhz_text(b.high_mhz) + " MHz below " + limit_text(b.max_vswr);
    }
    text += " (anything between them)";
  }
  text += " on a " + mhz_text(in.design->feed.z0) + "-ohm line\n";
  text += "Searched: Fmin from " + exact_text(result.lowest_fmin) + " MHz" +
          sag_floor_text(request, result, antenna.clearances.sag.max_sag, units) + " up to " +
          figure_text(result.highest_fmin) + " MHz (where " + mhz_text(request.low_mhz) +
          " MHz is the cutoff), radials " + choices_list + ", " +
          // The Wire: line above gives the wire as typed; this one, as the
          // proposal's line does.
          (!antenna.radius ? std::string("the tube chosen for each design")
                           : "wire radius " + message_length_text(*antenna.radius, units)) +
          "\n";
  char timing[160];
  std::snprintf(timing, sizeof timing,
                "Simulated %zu designs in %.1f s, up to %u nec2c processes at once\n",
                result.designs_simulated, seconds, in.jobs);
  text += timing;
  text += "\n";
  return text;
}

// The table of band (the points from first on of an outcome whose
// estimates are estimated, none or one for each point) into text, each
// interpolated row marked; how many of them were solved.
SampledCount marked_table(const std::vector<SweepPoint>& band,
                          const std::vector<std::optional<double>>& estimated, std::size_t first,
                          int decimals, std::string& text) {
  SampledCount count{0, band.size(), 0.0};
  const std::string table = table_text(band, decimals);
  std::size_t at = table.find('\n') + 1;
  text += table.substr(0, at);
  for (std::size_t i = 0; i < band.size(); ++i) {
    const std::size_t end = table.find('\n', at);
    text += table.substr(at, end - at);
    const std::size_t k = first + i;
    if (k < estimated.size() && estimated[k]) {
      text += estimated_mark;
      count.largest_error = std::max(count.largest_error, *estimated[k]);
    } else {
      ++count.solved;
    }
    text += "\n";
    at = end + 1;
  }
  text += "\n";
  return count;
}

// The proposal's VSWR band by band: its table (the interpolated rows
// marked), its worst point, how much was solved, and where it is below 2:1.
std::string bands_vswr_text(const CoverRequest& request, const SearchResult& result,
                            const TrialOutcome& o, int decimals, bool at_radio) {
  const std::vector<CoverBand> bands = bands_of(request);
  const std::vector<std::size_t> starts = grid_starts(result.full);
  std::string text;
  std::string below_2;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const Sweep& g = result.full[b];
    const std::vector<SweepPoint> band(
        o.points.begin() + static_cast<std::ptrdiff_t>(starts[b]),
        o.points.begin() + static_cast<std::ptrdiff_t>(starts[b] + g.frequencies.size()));
    const SampledCount sampled = marked_table(band, o.estimated, starts[b], decimals, text);
    text += "VSWR from " + mhz_text(bands[b].low_mhz, decimals) + " to " +
            mhz_text(bands[b].high_mhz, decimals) + " MHz, in steps of " +
            mhz_text(g.step, decimals) + " MHz: below " + limit_text(bands[b].max_vswr) +
            " all through, worst " + worst_text(band, 0, band.size(), bands[b].max_vswr, decimals) +
            "\n";
    if (sampled.solved < sampled.frequencies) {
      text += sampled_text(sampled);
    }
    for (const FrequencyRange& r : summarize(band).below_2) {
      below_2 += (below_2.empty() ? "" : ", ") + mhz_text(r.from_mhz, decimals) +
                 (r.to_mhz > r.from_mhz ? " to " + mhz_text(r.to_mhz, decimals) : "");
    }
    text += b + 1 < bands.size() ? "\n" : "";
  }
  text += std::string(at_radio ? "VSWR at the radio below 2:1: " : "VSWR below 2:1: ") +
          (below_2.empty() ? std::string("nowhere") : below_2 + " MHz") + "\n";
  return text;
}

// "Margin: the worst VSWR, 2.81 at 144 MHz, with that difference 2.84, below
// 3:1": of the band nearest its limit so raised.
std::string margin_text(const ChoiceResult& c, const std::vector<CoverBand>& bands, int decimals) {
  const double raise = 1.0 + c.confirmed->denser_percent / 100.0;
  std::size_t nearest = 0;
  for (std::size_t b = 1; b < bands.size(); ++b) {
    if (c.worst_confirmed[b].vswr * raise / bands[b].max_vswr >
        c.worst_confirmed[nearest].vswr * raise / bands[nearest].max_vswr) {
      nearest = b;
    }
  }
  const WorstPoint& w = c.worst_confirmed[nearest];
  const double limit = bands[nearest].max_vswr;
  return "Margin: the worst VSWR, " + worst_text(w, limit, decimals) + ", with that difference " +
         vswr_text(w.vswr * raise, limit) + ", below " + limit_text(limit) + "\n";
}

// The clear spaces of the proposal's metal, each against its rule: under
// the disc, and its closest neighbouring tubes but those at the disc hub's
// rim, which the hub holds at the clearance.
std::string clearances_line(const CoverReportInput& in, const TrialOutcome& o,
                            const DesignResult& d) {
  const ClearanceRules& rules = in.design->antenna.clearances;
  const BuiltMetal metal{&d, o.inputs.disc_radials, o.inputs.cone_radials, 2.0 * o.radius,
                         o.disc_hub};
  const std::vector<TubeGap> gaps = tube_gaps(metal, rules);
  const TubeGap* closest = nullptr;
  for (const TubeGap& g : gaps) {
    // The hub is the smallest for its tubes, at the clearance by design.
    if (g.place != TubePlace::disc_over_apex_ring && g.place != TubePlace::disc_radials_at_hub &&
        (closest == nullptr || g.clear < closest->clear)) {
      closest = &g;
    }
  }
  const LengthSystem system = in.design->units;
  std::string text = "  Clearances: " + clearance_length_text(gaps.front().clear, system) +
                     " under the disc (--min-gap " + clearance_length_text(rules.min_gap, system) +
                     ")";
  if (closest != nullptr) {
    text += ", the closest neighbouring tubes " + clearance_length_text(closest->clear, system) +
            " apart, " + tube_place_text(closest->place) + " (--min-clearance " +
            clearance_length_text(rules.min_clearance, system) + ")";
  }
  return text + "\n";
}

// A tube the model chose, or wire of a gauge, whose radials sag past the
// limit, warned of rather than ruled out: "  Strength: the 502 mm cone
// radials of 1/16 in ..."; else empty. Wire is strung, its tips held by
// cord, as wire disc-cones are built, so the search does not rule it out.
std::string strength_line(const CoverReportInput& in, const TrialOutcome& o,
                          const DesignResult& d) {
  const Antenna& antenna = in.design->antenna;
  const SagRule& rule = antenna.clearances.sag;
  const RadialSag sag = worst_radial_sag(d, o.disc_hub, 2.0 * o.radius, rule);
  const bool gauge = !antenna.wire_gauge.empty();
  if ((o.wire_size.empty() && !gauge) || !sags_too_far(sag, rule)) {
    return {};
  }
  if (gauge) {
    return "  Strength: " + strung_wire_sag_text(sag, antenna.wire_gauge, rule, in.design->units) +
           ", which the search then keeps to\n";
  }
  return "  Strength: " + sag_finding(sag, o.wire_size, rule, in.design->units) +
         ": a tube to model with; give the tube you will build with (--tube) and the search keeps "
         "to designs that hold their shape\n";
}

// The proposal: the design, what to give varnolt, how to simulate it, what
// to cut, and its VSWR over the band.
std::string proposal_text(const CoverReportInput& in, const SearchResult& result, int decimals,
                          const std::vector<BandLobes>& lobes) {
  const LengthSystem units = in.design->units;
  const ChoiceResult& c = result.choices[*result.chosen];
  const TrialOutcome& o = *c.confirmed;
  const DesignResult d = cut_design(o);
  std::string text = "Proposal: Fmin " + exact_text(o.inputs.fmin) + " MHz with " +
                     radials_in_words(o.inputs) + ", " + tube_text(o, units) + "\n";
  text += "  Answers to give varnolt: minimum frequency " + exact_text(o.inputs.fmin) + ", Cmin " +
          answered_cmin(o) + ", disc radials " + std::to_string(o.inputs.disc_radials) +
          ", cone radials " + std::to_string(o.inputs.cone_radials) + "\n";
  const std::string command = in.command(o);
  text += "  Simulate it: " + command + "\n";
  for (const Sweep& g : result.full) {
    text +=
        (result.full.size() == 1
             ? std::string("  Its band alone")
             : "  " + mhz_text(g.from) + " to " + mhz_text(g.frequencies.back()) + " MHz alone") +
        ", on the grid it was confirmed on: " + command + " --from " + exact_text(g.from) +
        " --to " + exact_text(g.frequencies.back()) + " --step " + figure_text(g.step, 15) + "\n";
  }
  text += "  Model: " + o.model_description + site_text(*in.design) + "\n";
  text += "  " + convergence_text({o.denser_percent, o.denser_mhz}, decimals);
  text += "  " + margin_text(c, bands_of(*in.request), decimals);
  text += "  To cut: " + lengths_text(o, units) + "; a disc hub " +
          cut_length_text(o.disc_hub, units) + " across, each disc radial " +
          cut_length_text((d.d - o.disc_hub) / 2.0, units) + " from its rim, each cone radial Ls " +
          (d.cmin == 0.0 ? "from the point where they meet" : "from the apex ring") + ", all of " +
          (!in.design->antenna.wire_gauge.empty() ? in.design->antenna.wire_gauge + " wire"
           : o.wire_size.empty() ? "wire of radius " + message_length_text(o.radius, units)
                                 : o.wire_size + " tube or rod") +
          "\n";
  text += clearances_line(in, o, d) + strength_line(in, o, d) + ratio_line(d) +
          lobes_text(lobes, decimals) + "\n";
  return text + bands_vswr_text(*in.request, result, o, decimals, in.design->feed.at_radio);
}

// That no design covers the band, why when it is too wide for the search's
// range, and the closest.
std::string none_text(const CoverReportInput& in, const SearchResult& result, int decimals) {
  const CoverRequest& request = *in.request;
  const LengthSystem units = in.design->units;
  const double limit = request.max_vswr;
  std::string text = "No design of the search covers " + bands_list_text(request) +
                     " with VSWR below " + limit_text(limit) + ".\n";
  if (result.lowest_fmin * design_per_mhz().ten_fmin <= request.high_mhz * 1.01) {
    text += "The band is " + figure_text(request.high_mhz / request.low_mhz, 3) +
            ":1: a design is searched over its 10:1 range at most (to Ten Times Fmin), so "
            "the largest antenna of the search, Fmin " +
            exact_text(result.lowest_fmin) + " MHz, puts " + mhz_text(request.low_mhz) +
            " MHz at " + figure_text(request.low_mhz / result.lowest_fmin, 3) +
            " Fmin, where its VSWR is only falling towards its band.\n";
  }
  if (result.closest) {
    const ChoiceResult& c = result.choices[*result.closest];
    const TrialOutcome& o = c.best ? *c.best : *c.first;
    const std::size_t n = o.points.size();
    if (c.failed_margin) {
      // Below the limit on the full grid, but not with the model's error.
      const WorstPoint w = worst_of(c.worst_confirmed);
      text += "Closest: Fmin " + exact_text(o.inputs.fmin) + " MHz with " +
              radials_in_words(o.inputs) + ", " + tube_text(o, units) + ": worst " +
              worst_text(w, limit, decimals) + " on the full grid, " +
              vswr_text(w.vswr * (1.0 + c.confirmed->denser_percent / 100.0), limit) +
              " with the margin of twice the segment density (" +
              figure_text(c.confirmed->denser_percent, 2) + " %)\n";
    } else {
      text += "Closest: Fmin " + exact_text(o.inputs.fmin) + " MHz with " +
              radials_in_words(o.inputs) + ", " + tube_text(o, units) + ": worst " +
              worst_text(o.points, 0, n, limit, decimals) + ", " +
              failing_in_bands(o, bands_of(request), result.coarse, decimals) + " (coarse grid)\n";
    }
    text += "  Simulate it: " + in.command(o) + " --from " + exact_text(request.low_mhz) +
            " --to " + exact_text(request.high_mhz) + "\n";
  }
  return text;
}

// Every radial choice at the highest Fmin it reached, and the smaller
// antenna that just misses.
std::string choices_text(const CoverReportInput& in, const SearchResult& result, int decimals) {
  const CoverRequest& request = *in.request;
  const double limit = bands_of(request).front().max_vswr;
  std::size_t points = 0;
  for (const Sweep& g : result.coarse) {
    points += g.frequencies.size();
  }
  std::string text = "\nEach radial choice at the highest Fmin whose VSWR is below " +
                     limit_text(limit) + " at " + mhz_text(request.low_mhz) +
                     " MHz (on the coarse grid, " + std::to_string(points) + " points from " +
                     bands_list_text(request) + "):\n";
  text += "  radials   Fmin MHz  " + std::string(request.bands.size() > 1 ? "over " : "from ") +
          bands_list_text(request) + "\n";
  for (std::size_t i = 0; i < result.choices.size(); ++i) {
    text += choice_row(result, request, i, decimals);
  }
  for (const CoverRequest::RuledOut& r : request.ruled_out) {
    text += ruled_out_row(r);
  }
  if (result.chosen) {
    const ChoiceResult& c = result.choices[*result.chosen];
    if (c.just_misses) {
      const TrialOutcome& m = *c.just_misses;
      text += "A smaller antenna that just misses: Fmin " + exact_text(m.inputs.fmin) +
              " MHz with " + radial_choice_text(c.radials) + " radials, VSWR " +
              vswr_text(m.points.front().vswr, limit) + " at " + mhz_text(request.low_mhz) +
              " MHz\n";
    }
  }
  return text;
}

}  // namespace

std::string limits_text(const CoverRequest& request) {
  std::string text;
  for (const CoverBand& b : bands_of(request)) {
    text += (text.empty() ? "" : ", ") + figure_text(b.max_vswr, 3);
  }
  return text;
}

std::string worst_builds_text(const std::vector<double>& worst, const std::vector<double>& raised,
                              double denser_percent) {
  std::string text;
  std::string raised_text;
  for (std::size_t b = 0; b < worst.size(); ++b) {
    text += (text.empty() ? "" : ", ") + figure_text(worst[b], 3);
    raised_text += (raised_text.empty() ? "" : ", ") + figure_text(raised[b], 3);
  }
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.1f", denser_percent);
  text.append(" (with the margin of twice the segment density, ").append(percent);
  return text.append(" %: ").append(raised_text).append(")");
}

std::string too_wide_text(const CoverRequest& request, const SearchResult& result) {
  const DesignResult& per_mhz = design_per_mhz();
  return mhz_text(request.low_mhz) + " to " + mhz_text(request.high_mhz) + " MHz is " +
         figure_text(request.high_mhz / request.low_mhz, 3) +
         ":1, wider than any disc-cone design holds: from its cutoff (" +
         figure_text(per_mhz.fc, 6) +
         " Fmin), the lowest frequency its band could start at, to its Ten Times Fmin, a design "
         "spans " +
         figure_text(per_mhz.ten_fmin / per_mhz.fc, 3) + ":1 at most (here Fmin would have to be " +
         "at least " + figure_text(result.lowest_fmin) + " MHz for " + mhz_text(request.high_mhz) +
         " MHz, and below " + figure_text(result.highest_fmin) + " MHz for " +
         mhz_text(request.low_mhz) + " MHz). Cover the band with two antennas.";
}

std::string bands_list_text(const CoverRequest& request) {
  const std::vector<CoverBand> bands = bands_of(request);
  std::string text;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    text += (b == 0                  ? ""
             : b + 1 == bands.size() ? " and "
                                     : ", ") +
            mhz_text(bands[b].low_mhz) + " to " + mhz_text(bands[b].high_mhz);
  }
  return text + " MHz";
}

std::string cover_report(const CoverReportInput& in, const SearchResult& result, double seconds) {
  return cover_report(in, result, seconds, {});
}

std::string cover_report(const CoverReportInput& in, const SearchResult& result, double seconds,
                         const std::vector<BandLobes>& lobes) {
  int decimals = result.plot.label_decimals;
  for (const Sweep& g : result.coarse) {
    decimals = std::max(decimals, g.label_decimals);
  }
  for (const Sweep& g : result.full) {
    decimals = std::max(decimals, g.label_decimals);
  }
  return search_text(in, result, seconds) +
         (result.chosen ? proposal_text(in, result, decimals, lobes)
                        : none_text(in, result, decimals)) +
         choices_text(in, result, decimals);
}

}  // namespace varnolt::sim
