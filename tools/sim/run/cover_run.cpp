// SPDX-License-Identifier: MIT
#include "run/cover_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <numeric>
#include <utility>

#include "engine/process_pool.h"
#include "engine/progress_bar.h"
#include "engine/simulation.h"
#include "io/output_file.h"
#include "model/sweep_model.h"
#include "nec/deck.h"
#include "report/svg/svg_plot.h"
#include "report/vswr_table.h"
#include "run/program_run.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

std::string radials_text(const RadialChoice& c) {
  return std::to_string(c.disc_radials) + "/" + std::to_string(c.cone_radials);
}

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

std::string tube_text(const TrialOutcome& o) {
  const std::string radius = "radius " + figure_text(o.radius) + " in";
  return o.wire_size.empty() ? "wire " + radius : o.wire_size + " tube or rod (" + radius + ")";
}

// The command line that simulates the outcome's design as the program
// builds it: the tube is the one chosen again without --radius, or the one
// the builder gave.
std::string command_of(const SimOptions& options, const TrialOutcome& o) {
  std::string command = "varnolt-sim --fmin " + exact_text(o.inputs.fmin);
  if (o.inputs.cmin_entered != 0.0) {
    command += " --cmin " + exact_text(o.inputs.cmin_entered);
  }
  command += " --disc " + std::to_string(o.inputs.disc_radials) + " --cone " +
             std::to_string(o.inputs.cone_radials);
  if (options.radius || !o.tube_chosen_alike) {
    command += " --radius " + exact_text(o.radius);
  }
  if (options.z0 != 50.0) {
    command += " --z0 " + exact_text(options.z0);
  }
  return command;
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

// One row of the table of radial choices.
std::string choice_row(const SearchResult& result, std::size_t i, double limit, double low,
                       int decimals) {
  const ChoiceResult& c = result.choices[i];
  const std::size_t n = result.coarse.frequencies.size();
  char head[64];
  const std::string fmin = c.best ? exact_text(c.best->trial.fmin) : "-";
  std::snprintf(head, sizeof head, "  %-8s %9s  ", radials_text(c.radials).c_str(), fmin.c_str());
  std::string status;
  if (result.chosen == i) {
    status = "proposed, worst " + worst_text(c.worst_confirmed, limit, decimals);
  } else if (c.covers && c.failed_confirmation) {
    status = c.confirmed->refusal.empty()
                 ? "covers on the coarse grid, not on the full one: " +
                       worst_text(c.worst_confirmed, limit, decimals)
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
    status = "fails: " + worst_text(c.best->points, 0, n, limit, decimals) + ", at or above " +
             limit_text(limit) + " at " + failing_text(c.best->points, 0, n, limit, decimals);
  } else if (c.first && c.first->refusal.empty()) {
    status = "not below " + limit_text(limit) + " at " + mhz_text(low, decimals) +
             " MHz even at Fmin " + exact_text(c.first->trial.fmin) + ": " +
             vswr_text(c.first->points.front().vswr, limit);
  } else if (c.first) {
    status =
        "cannot be modelled at Fmin " + exact_text(c.first->trial.fmin) + ": " + c.first->refusal;
  }
  return head + status + "\n";
}

std::string lengths_text(const TrialOutcome& o) {
  const DesignResult d = compute_design(o.inputs);
  return "Ls = Cmax " + report_figure(d.ls) + " in, D " + report_figure(d.d) + " in, Cmin " +
         report_figure(d.cmin) + " in, S " + report_figure(d.s) + " in";
}

}  // namespace

CoverDesign cover_design(const Trial& trial, std::optional<double> radius, double top_mhz) {
  DesignInputs inputs;
  inputs.fmin = trial.fmin;
  inputs.disc_radials = trial.radials.disc_radials;
  inputs.cone_radials = trial.radials.cone_radials;
  ModelsOutcome built = build_wire_models({inputs}, radius, top_mhz);
  if (built.models.empty()) {
    return {built.rejection, {}, true};
  }
  CoverDesign design{{}, std::move(built.models.front()), true};
  WireModel& m = design.model;
  if (std::gcd(inputs.disc_radials, inputs.cone_radials) < symmetric_fewest_sectors ||
      symmetric_model(m).model) {
    return design;
  }
  const double longest_gap = symmetric_longest_gap_in_radii * m.radius;
  if (m.design.s > longest_gap) {
    // S is the calculator's fixed part of Cmin; Cmin in thousandths of an
    // inch, as the report writes it, rounded down to keep S within.
    inputs.cmin_entered = std::floor(longest_gap * (m.design.cmin / m.design.s) * 1000.0) / 1000.0;
    ModelsOutcome smaller = build_wire_models({inputs}, m.radius, top_mhz);
    if (!smaller.models.empty() && symmetric_model(smaller.models.front()).model) {
      smaller.models.front().wire_size = m.wire_size;
      smaller.models.front().wire_reason = m.wire_reason;
      m = std::move(smaller.models.front());
    }
    return design;
  }
  if (radius) {
    return design;
  }
  for (const WireSize& size : common_wire_sizes()) {
    if (size.diameter / 2.0 >= m.radius) {
      continue;
    }
    ModelsOutcome thinner = build_wire_models({inputs}, size.diameter / 2.0, top_mhz);
    if (!thinner.models.empty() && symmetric_model(thinner.models.front()).model) {
      thinner.models.front().wire_size = size.name;
      thinner.models.front().wire_reason =
          "the thickest common size the symmetric model holds for this design";
      m = std::move(thinner.models.front());
      design.tube_chosen_alike = false;
      break;
    }
  }
  return design;
}

std::string too_wide_text(const CoverRequest& request, const SearchResult& result) {
  DesignInputs unit;
  unit.fmin = 1.0;
  const DesignResult per_mhz = compute_design(unit);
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

std::string cover_report(const SimOptions& options, const SearchResult& result, double seconds) {
  const CoverRequest& request = *options.cover;
  const double limit = request.max_vswr;
  const int decimals = std::max(result.coarse.label_decimals, result.full.label_decimals);
  std::string choices_list;
  for (const RadialChoice& c : request.choices) {
    choices_list += (choices_list.empty() ? "" : ", ") + radials_text(c);
  }
  std::string text = "Band: " + mhz_text(request.low_mhz) + " to " + mhz_text(request.high_mhz) +
                     " MHz, VSWR below " + limit_text(limit) + " on a " + mhz_text(options.z0) +
                     "-ohm line\n";
  text += "Searched: Fmin from " + exact_text(result.lowest_fmin) + " MHz up to " +
          figure_text(result.highest_fmin) + " MHz (where " + mhz_text(request.low_mhz) +
          " MHz is the cutoff), radials " + choices_list + ", " +
          (options.radius ? "wire radius " + exact_text(*options.radius) + " in"
                          : std::string("the tube chosen for each design")) +
          "\n";
  char timing[160];
  std::snprintf(timing, sizeof timing,
                "Simulated %zu designs in %.1f s, up to %u nec2c processes at once\n",
                result.designs_simulated, seconds, options.jobs);
  text += timing;
  text += "\n";

  if (result.chosen) {
    const ChoiceResult& c = result.choices[*result.chosen];
    const TrialOutcome& o = *c.confirmed;
    const DesignResult d = compute_design(o.inputs);
    text += "Proposal: Fmin " + exact_text(o.inputs.fmin) + " MHz with " +
            radials_in_words(o.inputs) + ", " + tube_text(o) + "\n";
    text += "  Answers to give varnolt: minimum frequency " + exact_text(o.inputs.fmin) +
            ", Cmin " +
            (o.inputs.cmin_entered == 0.0 ? std::string("blank (calculated)")
                                          : exact_text(o.inputs.cmin_entered)) +
            ", disc radials " + std::to_string(o.inputs.disc_radials) + ", cone radials " +
            std::to_string(o.inputs.cone_radials) + "\n";
    if (o.inputs.cmin_entered != 0.0) {
      DesignInputs calculated = o.inputs;
      calculated.cmin_entered = 0.0;
      text += "  (Cmin smaller than the calculated " +
              report_figure(compute_design(calculated).cmin) +
              " in, so that S is at most 4 tube radii, where the symmetric model holds)\n";
    }
    if (!o.tube_chosen_alike) {
      text += "  (" + o.wire_size +
              " tube, thinner than the one varnolt-sim chooses for this design by itself, "
              "where only the full model holds it: hence --radius below)\n";
    }
    const std::string command = command_of(options, o);
    text += "  Simulate it: " + command + "\n";
    text += "  Its band alone, on the grid it was confirmed on: " + command + " --from " +
            exact_text(request.low_mhz) + " --to " + exact_text(request.high_mhz) + " --step " +
            exact_text(result.full.step) + "\n";
    text += "  Model: " + o.model_description + "\n";
    text += "  To cut: " + lengths_text(o) + "; each disc radial " + report_figure(d.d / 2.0) +
            " in from the disc's centre, each cone radial Ls from the apex ring, all of " +
            (o.wire_size.empty() ? "wire of radius " + figure_text(o.radius) + " in"
                                 : o.wire_size + " tube or rod") +
            "\n\n";
    const std::vector<SweepPoint> band(
        o.points.begin() + static_cast<std::ptrdiff_t>(result.band_first),
        o.points.begin() + static_cast<std::ptrdiff_t>(result.band_first + result.band_count));
    text += table_text(band, decimals) + "\n";
    text += "VSWR from " + mhz_text(request.low_mhz) + " to " + mhz_text(request.high_mhz) +
            " MHz, in steps of " + mhz_text(result.full.step, decimals) + " MHz: below " +
            limit_text(limit) + " all through, worst " +
            worst_text(band, 0, band.size(), limit, decimals) + "\n";
    const SweepSummary summary = summarize(band);
    std::string below_2;
    for (const FrequencyRange& r : summary.below_2) {
      below_2 += (below_2.empty() ? "" : ", ") + mhz_text(r.from_mhz, decimals) +
                 (r.to_mhz > r.from_mhz ? " to " + mhz_text(r.to_mhz, decimals) : "");
    }
    text +=
        "VSWR below 2:1: " + (below_2.empty() ? std::string("nowhere") : below_2 + " MHz") + "\n";
  } else {
    text += "No design of the search covers " + mhz_text(request.low_mhz) + " to " +
            mhz_text(request.high_mhz) + " MHz with VSWR below " + limit_text(limit) + ".\n";
    DesignInputs unit;
    unit.fmin = 1.0;
    if (result.lowest_fmin * compute_design(unit).ten_fmin <= request.high_mhz * 1.01) {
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
      const std::size_t n = result.coarse.frequencies.size();
      text += "Closest: Fmin " + exact_text(o.inputs.fmin) + " MHz with " +
              radials_in_words(o.inputs) + ", " + tube_text(o) + ": worst " +
              worst_text(o.points, 0, n, limit, decimals) + ", at or above " + limit_text(limit) +
              " at " + failing_text(o.points, 0, n, limit, decimals) + " (coarse grid)\n";
      text += "  Simulate it: " + command_of(options, o) + " --from " +
              exact_text(request.low_mhz) + " --to " + exact_text(request.high_mhz) + "\n";
    }
  }

  text += "\nEach radial choice at the highest Fmin whose VSWR is below " + limit_text(limit) +
          " at " + mhz_text(request.low_mhz) + " MHz (on the coarse grid, " +
          std::to_string(result.coarse.frequencies.size()) + " points from " +
          mhz_text(request.low_mhz) + " to " + mhz_text(request.high_mhz) + " MHz):\n";
  text += "  radials   Fmin MHz  from " + mhz_text(request.low_mhz) + " to " +
          mhz_text(request.high_mhz) + " MHz\n";
  for (std::size_t i = 0; i < result.choices.size(); ++i) {
    text += choice_row(result, i, limit, request.low_mhz, decimals);
  }
  if (result.chosen) {
    const ChoiceResult& c = result.choices[*result.chosen];
    if (c.just_misses) {
      const TrialOutcome& m = *c.just_misses;
      text += "A smaller antenna that just misses: Fmin " + exact_text(m.inputs.fmin) +
              " MHz with " + radials_text(c.radials) + " radials, VSWR " +
              vswr_text(m.points.front().vswr, limit) + " at " + mhz_text(request.low_mhz) +
              " MHz\n";
    }
  }
  return text;
}

int run_cover(const SimOptions& options) {
  const CoverRequest& request = *options.cover;
  const SearchSpace space = search_space(request);
  if (space.coarse.frequencies.empty()) {
    SearchResult result;
    result.lowest_fmin = space.lowest_fmin;
    result.highest_fmin = space.highest_fmin;
    say(too_wide_text(request, result));
    return no_design;
  }
  if (options.deck) {
    std::string decks;
    for (const RadialChoice& c : request.choices) {
      const CoverDesign design =
          cover_design({space.lowest_fmin, c}, options.radius, space.coarse.frequencies.back());
      if (!design.refusal.empty()) {
        say("cannot model " + radials_text(c) + " radials at Fmin " +
            exact_text(space.lowest_fmin) + ": " + design.refusal);
        continue;
      }
      const SweepModel m =
          sweep_model(design.model, space.coarse, ModelRequest::symmetric, Segmentation::graded);
      for (const ModelBand& band : m.bands) {
        decks += band_deck(band, space.coarse, band.first, band.count);
      }
    }
    if (const int error = write_all(STDOUT_FILENO, decks); error != 0) {
      say(std::string("cannot write the decks to standard output: ") + std::strerror(error));
      return run_failed;
    }
    return 0;
  }

  const std::string engine = engine_or_explain();
  if (engine.empty()) {
    return no_engine;
  }
  if (!output_place_writable(options.svg, "the plot")) {
    return run_failed;
  }
  const bool on_terminal = isatty(STDERR_FILENO) == 1;
  const auto began = std::chrono::steady_clock::now();
  const auto elapsed = [&began] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };

  // Why the search stopped, when it did.
  int stop_status = 0;
  std::size_t round = 0;
  std::size_t designs = 0;
  const Evaluate evaluate = [&](const std::vector<Trial>& trials,
                                const Sweep& grid) -> std::optional<std::vector<TrialOutcome>> {
    ++round;
    std::vector<TrialOutcome> outcomes(trials.size());
    std::vector<SweepModel> models;
    std::vector<std::size_t> of;
    for (std::size_t i = 0; i < trials.size(); ++i) {
      TrialOutcome& o = outcomes[i];
      o.trial = trials[i];
      o.inputs.fmin = trials[i].fmin;
      o.inputs.disc_radials = trials[i].radials.disc_radials;
      o.inputs.cone_radials = trials[i].radials.cone_radials;
      CoverDesign design = cover_design(trials[i], options.radius, grid.frequencies.back());
      if (!design.refusal.empty()) {
        o.refusal = design.refusal;
        continue;
      }
      o.inputs = design.model.inputs;
      o.radius = design.model.radius;
      o.wire_size = design.model.wire_size;
      o.tube_chosen_alike = design.tube_chosen_alike;
      models.push_back(
          sweep_model(design.model, grid, ModelRequest::symmetric, Segmentation::graded));
      o.model_description = models.back().description;
      of.push_back(i);
    }
    if (models.empty()) {
      return outcomes;
    }
    std::optional<double> left;
    if (options.timeout_seconds) {
      left = std::max(*options.timeout_seconds - elapsed(), 1e-3);
    }
    const ProgressWatch watch = [&](const std::vector<JobProgress>& jobs, unsigned slots,
                                    double seconds) {
      std::size_t solved = 0;
      std::size_t total = 0;
      for (const JobProgress& j : jobs) {
        solved += j.solved;
        total += j.frequencies;
      }
      const bool confirming = grid.from < request.low_mhz;
      std::cerr << redrawn((confirming ? "Confirming on the full grid, "
                                       : "Search round " + std::to_string(round) + ", ") +
                           std::to_string(designs) + " designs so far: " +
                           progress_line(solved, total, seconds_left(jobs, slots, seconds), 20))
                << std::flush;
    };
    const SimulationResult ran = simulate(engine, models, grid, {options.jobs, left, 2.0},
                                          on_terminal ? watch : ProgressWatch());
    if (ran.end != SimulationEnd::solved) {
      if (on_terminal) {
        std::cerr << "\n";
      }
      for (const EngineFailure& f : ran.failures) {
        const TrialOutcome& o = outcomes[of[f.model]];
        std::string at;
        for (std::size_t k = 0; k < f.at.size() && k < 3; ++k) {
          at += (k == 0 ? "" : ", ") + mhz_text(grid.frequencies[f.at[k]], grid.label_decimals);
        }
        if (f.at.size() > 3) {
          at += " and " + std::to_string(f.at.size() - 3) + " more";
        }
        say("nec2c failed at " + at + " MHz" + " (Fmin " + exact_text(o.inputs.fmin) + " MHz, " +
            radials_text(o.trial.radials) + " radials): " + f.what);
        for (const std::string& line : f.diagnostics) {
          std::cerr << "  " << line << "\n";
        }
      }
      switch (ran.end) {
        case SimulationEnd::timed_out:
          say("stopped: the search took longer than --timeout " +
              exact_text(*options.timeout_seconds) + " s");
          stop_status = run_failed;
          break;
        case SimulationEnd::stopped:
          say("stopped");
          stop_status = 128 + ran.signal;
          break;
        case SimulationEnd::no_folder:
          say(ran.error);
          stop_status = run_failed;
          break;
        case SimulationEnd::engine_failed:
        case SimulationEnd::solved:
          stop_status = run_failed;
          break;
      }
      return std::nullopt;
    }
    for (std::size_t j = 0; j < models.size(); ++j) {
      TrialOutcome& o = outcomes[of[j]];
      for (std::size_t k = 0; k < grid.frequencies.size(); ++k) {
        const FeedImpedance& z = *ran.impedances[j][k];
        o.points.push_back({grid.frequencies[k], z.r, z.x, vswr(z.r, z.x, options.z0)});
      }
      ++designs;
    }
    return outcomes;
  };

  const SearchResult result = search_designs(request, evaluate);
  const double seconds = elapsed();
  if (on_terminal && round > 0 && result.end != SearchEnd::stopped) {
    std::cerr << "\n";
  }
  switch (result.end) {
    case SearchEnd::stopped:
      return stop_status;
    case SearchEnd::too_wide:
      say(too_wide_text(request, result));
      return no_design;
    case SearchEnd::found:
    case SearchEnd::none:
      break;
  }
  int status = 0;
  if (const int error = write_all(STDOUT_FILENO, cover_report(options, result, seconds));
      error != 0 && error != EPIPE) {
    say(std::string("cannot write the report to standard output: ") + std::strerror(error));
    status = run_failed;
  }
  if (result.end == SearchEnd::none) {
    return status != 0 ? status : no_design;
  }
  if (!options.svg.empty()) {
    const TrialOutcome& o = *result.choices[*result.chosen].confirmed;
    const DesignResult d = compute_design(o.inputs);
    const std::string title = "VSWR of the disc-cone proposed for " + mhz_text(request.low_mhz) +
                              " to " + mhz_text(request.high_mhz) + " MHz";
    const std::string tube = o.wire_size.empty() ? "wire radius " + figure_text(o.radius) + " in"
                                                 : o.wire_size + " tube";
    const std::string subtitle =
        "Fmin " + exact_text(o.inputs.fmin) + " MHz: Ls = Cmax " + report_figure(d.ls) + " in, D " +
        report_figure(d.d) + " in, Cmin " + report_figure(d.cmin) + " in, S " + report_figure(d.s) +
        " in, " + tube + "; free space, " + mhz_text(options.z0) + "-ohm line";
    const PlotSeries series{std::to_string(o.inputs.disc_radials) + " disc / " +
                                std::to_string(o.inputs.cone_radials) + " cone radials",
                            o.points};
    if (const int error = replace_file(
            options.svg, svg_plot(title, subtitle, o.inputs.fmin, {series},
                                  PlotBand{request.low_mhz, request.high_mhz, request.max_vswr}));
        error != 0) {
      say("cannot write the plot to " + options.svg + ": " + std::strerror(error));
      return run_failed;
    }
  }
  return status;
}

}  // namespace varnolt::sim
