// SPDX-License-Identifier: MIT
// The impedance over the sweep on a Smith chart, as NEC front ends and
// analyser apps show it, as a stand-alone SVG document.
#pragma once

#include <string>
#include <vector>

#include "model/vswr.h"

namespace varnolt::sim {

// 640 x 700 user units (taller by 13 a subtitle line beyond two): the
// chart of the reflection coefficient of each point's impedance normalised
// to z0, G = (z - 1) / (z + 1), z = (r + jx) / z0, inside the unit circle (a
// point outside, r < 0, on its edge); circles of constant resistance 0, 0.2,
// 0.5, 1, 2 and 5 and arcs of constant reactance +-0.2, 0.5, 1, 2 and 5,
// labelled; dashed circles of VSWR 2 and 3 (|G| = 1/3 and 1/2); the curve
// through the points in order; a dot at the points nearest Fmin, 2, 4 and 10
// Fmin that lie in the sweep, labelled "Fmin", "2 Fmin" and so on, and at
// the sweep's ends, labelled with their frequencies. points rising, at least
// one; every text escaped for XML.
std::string smith_chart(const std::string& title, const std::string& subtitle, double fmin,
                        double z0, const std::vector<SweepPoint>& points);

// A measured curve drawn beside the simulated one: its points (rising, at
// least one) and the name its legend gives it.
struct SmithTrace {
  std::string label;
  std::vector<SweepPoint> points;
};

// As above, with each of measured drawn dashed through its points in a
// colour of its own, and a legend at the top left naming the simulated
// curve "simulated" and each trace by its label; without traces, the chart
// above byte for byte.
std::string smith_chart(const std::string& title, const std::string& subtitle, double fmin,
                        double z0, const std::vector<SweepPoint>& points,
                        const std::vector<SmithTrace>& measured);

}  // namespace varnolt::sim
