// The command line of varnolt-sim: what a builder asks for, checked and with
// every default filled in, or the reason the request cannot be run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {

struct SimOptions {
  double fmin = 0.0;  // MHz, positive and finite; the only option without a default
  // Inches; 0 means that compute_design calculates Cmin, as the calculator does.
  double cmin = 0.0;
  int disc = 4;  // 1 to 999
  int cone = 8;  // 1 to 999
  // A second pair of radial counts simulated on the same design and sweep, so
  // that one plot shows both (--compare DISC/CONE); absent unless asked for.
  std::optional<int> compare_disc;
  std::optional<int> compare_cone;
  double radius = 0.125;  // wire radius, inches: 1/4-inch tubing
  double from = 0.0;      // MHz; default 0.8 Fmin
  double to = 0.0;        // MHz; default 10 Fmin; never below from
  double step = 0.0;      // MHz; default Fmin / 20
  double z0 = 50.0;       // ohms, the feed line the VSWR is taken against
  unsigned jobs = 1;      // nec2c processes at once; default: as many as cores
  bool csv = false;
  bool deck = false;
  std::string svg;  // file to write the plot to; empty for none
  // File to draw the design to, running no simulation; empty for none.
  std::string drawing;
};

enum class Request { run, help, version, usage_error };

struct ParsedCommandLine {
  Request request = Request::usage_error;
  SimOptions options;  // complete only when request is run
  std::string error;   // one line, without the usage, when request is usage_error
};

// args excludes the program name. Numbers are read whole ("100MHz" is an
// error), in plain or exponent notation; "--name value" and "--name=value"
// are both accepted. --help and --version win over every other option, even
// erroneous ones, so that a builder can always reach the usage.
// cores is what the machine reports (0 when it cannot tell, taken as 1).
ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args, unsigned cores);

// The usage text printed by --help and, after the error, on a usage error.
std::string usage_text();

// The frequencies of the sweep, MHz: from, from + step, ... up to to, with
// each one computed as from + k * step (not by adding steps). When the last
// lands within a millionth of a step of to, it is to itself.
std::vector<double> sweep_frequencies(const SimOptions& options);

}  // namespace varnolt::sim
