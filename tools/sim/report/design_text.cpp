// SPDX-License-Identifier: MIT
#include "report/design_text.h"

#include "text/message_figures.h"

namespace varnolt::sim {

std::string design_lengths_text(const DesignResult& design, std::string_view wire) {
  std::string text = "Ls = Cmax " + report_figure(design.ls) + " in, D " + report_figure(design.d) +
                     " in, Cmin " + report_figure(design.cmin) + " in, S " +
                     report_figure(design.s) + " in";
  if (!wire.empty()) {
    text += ", ";
    text += wire;
  }
  return text;
}

}  // namespace varnolt::sim
