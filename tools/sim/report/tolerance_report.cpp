// SPDX-License-Identifier: MIT
#include "report/tolerance_report.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "report/sweep_text.h"
#include "report/vswr_table.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// A change per mm to two significant digits, with its sign: the builds
// differ from the design by a millimetre's worth, which the model resolves
// to a few per cent of itself.
std::string per_mm_text(double v) {
  if (v == 0.0) {
    return "0";
  }
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
  std::string text(1, v < 0.0 ? '-' : '+');
  text += figure_text(std::abs(v), 2);
  return text;
}

// "VSWR 12.613 at 80 MHz with Ls +1 mm, ... (as designed: 12.300 there,
// at worst 12.300 at 80 MHz)", the nominal's worst over [first, last].
std::string worst_text(const ToleranceFigures& f, const SolvedBuild& worst, const Sweep& sweep,
                       std::size_t first, std::size_t last, LengthSystem units) {
  std::size_t at = first;
  std::size_t nominal_worst = first;
  for (std::size_t k = first; k <= last; ++k) {
    if (f.nominal_at[k] &&
        (!f.nominal_at[nominal_worst] || *f.nominal_at[k] > *f.nominal_at[nominal_worst])) {
      nominal_worst = k;
    }
    at = sweep.frequencies[k] == worst.mhz ? k : at;
  }
  return "VSWR " + vswr_figure(worst.vswr) + " at " + mhz_text(worst.mhz, sweep.label_decimals) +
         " MHz with " + signs_text(f.cuts, worst.signs, f.tolerance, units) +
         " (as designed: " + vswr_figure(*f.nominal_at[at]) + " there, at worst " +
         vswr_figure(*f.nominal_at[nominal_worst]) + " at " +
         mhz_text(sweep.frequencies[nominal_worst], sweep.label_decimals) + " MHz)";
}

// The worst line over frequencies [first, last], headed by where.
std::string worst_line(const ToleranceFigures& f, const Sweep& sweep, std::size_t first,
                       std::size_t last, const std::string& where, LengthSystem units) {
  const std::optional<SolvedBuild> worst = worst_between(f, first, last);
  if (!worst) {
    return "Worst build " + where + ": none solved\n";
  }
  return "Worst build " + where + ": " + worst_text(f, *worst, sweep, first, last, units) + "\n";
}

std::string worst_lines(const ToleranceFigures& f, const Sweep& sweep,
                        const std::vector<CoverBand>& bands, const std::vector<SweepPoint>& nominal,
                        LengthSystem units) {
  const std::size_t count = sweep.frequencies.size();
  if (bands.empty()) {
    std::string text = worst_line(f, sweep, 0, count - 1, "over the sweep", units);
    if (nominal.size() == count) {
      if (const std::optional<BandStart> start = band_start(nominal); start && start->past_fall) {
        text +=
            worst_line(f, sweep, *start->past_fall, count - 1,
                       "inside the band, past the fall from its lower edge (" +
                           mhz_text(sweep.frequencies[start->edge], sweep.label_decimals) + " MHz)",
                       units);
      }
    }
    return text;
  }
  std::string text;
  for (const CoverBand& b : bands) {
    std::size_t first = count;
    std::size_t last = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (sweep.frequencies[k] >= b.low_mhz && sweep.frequencies[k] <= b.high_mhz) {
        first = std::min(first, k);
        last = k;
      }
    }
    const std::string where = "in " + mhz_text(b.low_mhz) + " to " + mhz_text(b.high_mhz) + " MHz";
    text += first == count ? "Worst build " + where + ": no frequency of the sweep inside it\n"
                           : worst_line(f, sweep, first, last, where, units);
  }
  return text;
}

std::string sensitivity_lines(const ToleranceFigures& f, const Sweep& sweep,
                              const std::vector<CutSensitivity>& ranked, const std::string& where,
                              LengthSystem units) {
  if (ranked.empty()) {
    return {};
  }
  std::string text = "VSWR change per mm of each cut made longer, the largest " + where +
                     ", most exacting first:\n";
  const auto line = [&](const std::string& name, const CutSensitivity& s, double per_mm) {
    std::string row = "  " + name;
    row.resize(std::max<std::size_t>(row.size() + 1, 19), ' ');
    if (!s.resolved) {
      return row + "not resolved: at +-" + message_length_text(f.tolerance, units) +
             " nec2c's five printed digits do not tell its builds apart; give a larger "
             "--tolerance";
    }
    return row + per_mm_text(per_mm) + " per mm at " + mhz_text(s.mhz, sweep.label_decimals) +
           " MHz";
  };
  const CutSensitivity* disc = nullptr;
  for (const CutSensitivity& s : ranked) {
    text += line(cut_name(f.cuts[s.cut]), s, s.per_mm) + "\n";
    disc = f.cuts[s.cut] == Cut::disc_radial ? &s : disc;
  }
  if (disc != nullptr) {
    text += line("the disc hub", *disc, disc->per_mm / 2.0) +
            (disc->resolved ? " (from D's: a hub 1 mm wider moves D by 1 mm, where a disc radial "
                              "1 mm longer moves it by 2 mm)\n"
                            : "\n");
  }
  return text;
}

// The sensitivities over the frequencies the report ranks them over, and
// where those are.
struct RankedWhere {
  std::vector<CutSensitivity> ranked;
  std::string where;
};
RankedWhere ranked_where(const ToleranceFigures& f, const Sweep& sweep, bool bands,
                         const std::vector<SweepPoint>& nominal) {
  const std::size_t last = sweep.frequencies.size() - 1;
  if (bands) {
    return {sensitivities_between(f, sweep, 0, last), "over the bands"};
  }
  if (nominal.size() == sweep.frequencies.size()) {
    if (const std::optional<BandStart> start = band_start(nominal); start && start->past_fall) {
      return {sensitivities_between(f, sweep, *start->past_fall, last),
              "inside the band past its fall"};
    }
  }
  return {sensitivities_between(f, sweep, 0, last), "over the sweep"};
}

// The sensitivities' lines over the bands, or the band past the fall, or
// the sweep.
std::string sensitivity_part(const ToleranceFigures& f, const Sweep& sweep, bool bands,
                             const std::vector<SweepPoint>& nominal, LengthSystem units) {
  const RankedWhere r = ranked_where(f, sweep, bands, nominal);
  return sensitivity_lines(f, sweep, r.ranked, r.where, units);
}

}  // namespace

std::vector<CutSensitivity> reported_sensitivities(const ToleranceFigures& figures,
                                                   const Sweep& sweep, bool bands,
                                                   const std::vector<SweepPoint>& nominal) {
  return ranked_where(figures, sweep, bands, nominal).ranked;
}

std::string signs_text(const std::vector<Cut>& cuts, const Signs& signs, double tolerance,
                       LengthSystem units) {
  if (std::all_of(signs.begin(), signs.end(), [](int s) { return s == 0; })) {
    return "every cut as designed";
  }
  const std::string by = message_length_text(tolerance, units);
  std::string text;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    text += (i == 0 ? "" : ", ") + cut_name(cuts[i]) + " " +
            (signs[i] == 0 ? std::string("as designed") : (signs[i] > 0 ? "+" : "-") + by);
  }
  return text;
}

std::string tolerance_text(const ToleranceFigures& f, const Sweep& sweep,
                           const std::vector<CoverBand>& bands,
                           const std::vector<SweepPoint>& nominal, LengthSystem units) {
  std::string names;
  for (std::size_t i = 0; i < f.cuts.size(); ++i) {
    names += (i == 0 ? "" : ", ") + cut_name(f.cuts[i]);
  }
  std::string text;
  if (!f.unsolved.empty()) {
    text += "Tolerance figures partial: not every build was solved at " +
            frequencies_text(f.unsolved, sweep) + "\n";
  }
  const LengthSystem other =
      units == LengthSystem::metric ? LengthSystem::imperial : LengthSystem::metric;
  text += "Tolerance: each cut off by up to +-" + message_length_text(f.tolerance, units) + " (" +
          message_length_text(f.tolerance, other) + "; " + names +
          "): " + std::to_string(f.builds) + " builds and " + std::to_string(f.corners) +
          (f.corners == 1 ? " worst corner" : " worst corners") + " solved\n";
  return text + worst_lines(f, sweep, bands, nominal, units) +
         sensitivity_part(f, sweep, !bands.empty(), nominal, units);
}

std::vector<std::string> build_names(const TolerancePlan& plan, LengthSystem units) {
  std::vector<std::string> names;
  for (std::size_t b = 0; b < plan.builds.size(); ++b) {
    Signs signs(plan.cuts.size(), 0);
    signs[b / 2] = b % 2 == 0 ? 1 : -1;
    names.push_back(signs_text(plan.cuts, signs, plan.tolerance, units));
  }
  return names;
}

}  // namespace varnolt::sim
