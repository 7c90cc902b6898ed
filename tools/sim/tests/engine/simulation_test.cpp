// SPDX-License-Identifier: MIT
// A simulation run judged and merged from hand-built engine outcomes: a
// stand-in runner plays each process's end and writes the output it is
// given into the place it reports, as run_jobs would have had the engine
// write it.
#include "engine/simulation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"
#include "model/model_checks.h"
#include "run/stand_in.h"
#include "temporary_folder.h"

namespace varnolt::sim {
namespace {

std::string formatted(const char* format, auto... figures) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, figures...);
  return buffer;
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) {
    words.push_back(w);
  }
  return words;
}

// What nec2c would write for a deck of the full model in free space and
// unloaded, laid out as nec2c lays it out: the echo of its GW cards, then
// for each frequency of its FR card the echoes of the loading and the
// ground and the table, one row for each EX card with R = 50 + MHz / 10 and
// X = MHz / 100 - 5 at 1 V, and where it has an RP card the cut with a gain
// of 2 dBi, then the closing line.
std::string engine_output(const std::string& deck) {
  std::string echo =
      "  WIRE                                                                SEG FIRST  LAST  TAG\n"
      "   No:        X1         Y1         Z1         X2         Y2         Z2       RADIUS   "
      "No:\n";
  std::string sources;
  std::map<int, int> before;  // each tag's segments before it
  int segments = 0;
  int count = 0;
  double first = 0.0;
  double step = 0.0;
  int directions = 0;
  double theta0 = 0.0;
  double dtheta = 0.0;
  std::istringstream lines(deck);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> w = words_of(line);
    if (w.size() == 10 && w[0] == "GW") {
      const int n = std::stoi(w[2]);
      echo += formatted("%6d %11.5f %10.5f %10.5f %10.5f %10.5f %10.5f %10.5f %5d %5d %5d %4d\n",
                        std::stoi(w[1]), std::stod(w[3]), std::stod(w[4]), std::stod(w[5]),
                        std::stod(w[6]), std::stod(w[7]), std::stod(w[8]), std::stod(w[9]), n,
                        segments + 1, segments + n, std::stoi(w[1]));
      before[std::stoi(w[1])] = segments;
      segments += n;
    } else if (w.size() > 3 && w[0] == "EX") {
      sources += w[2] + " " + std::to_string(before[std::stoi(w[2])] + std::stoi(w[3])) + "\n";
    } else if (w.size() == 7 && w[0] == "FR") {
      count = std::stoi(w[2]);
      first = std::stod(w[5]);
      step = std::stod(w[6]);
    } else if (w.size() == 9 && w[0] == "RP") {
      directions = std::stoi(w[2]);
      theta0 = std::stod(w[5]);
      dtheta = std::stod(w[7]);
    }
  }
  std::string out = echo + formatted("\n     TOTAL SEGMENTS USED: %d\n", segments);
  for (int k = 0; k < count; ++k) {
    const double mhz = first + k * step;
    out += formatted("\n                                FREQUENCY : %.4E MHz\n\n", mhz);
    out +=
        "                          ------ STRUCTURE IMPEDANCE LOADING ------\n"
        "                                 THIS STRUCTURE IS NOT LOADED\n\n\n"
        "                            -------- ANTENNA ENVIRONMENT --------\n"
        "                            FREE SPACE\n\n\n"
        "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
        "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)\n"
        "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY\n";
    std::istringstream rows(sources);
    for (int tag = 0, segment = 0; rows >> tag >> segment;) {
      const double r = 50 + mhz / 10;
      const double x = mhz / 100 - 5;
      const double g = r / (r * r + x * x);
      const double b = -x / (r * r + x * x);
      out += formatted(
          "%5d %5d  1.0000E+00  0.0000E+00 %11.4E %11.4E  %.4E %.4E %11.4E %11.4E %11.4E\n", tag,
          segment, g, b, r, x, g, b, g / 2);
    }
    out += "\n";
    if (directions > 0) {
      out +=
          "\n                             ---------- RADIATION PATTERNS -----------\n\n"
          " ---- ANGLES -----     ----- POWER GAINS -----\n"
          "  THETA      PHI       VERTC    HORIZ    TOTAL\n"
          " DEGREES   DEGREES        DB       DB       DB\n";
      for (int d = 0; d < directions; ++d) {
        out += formatted(
            "%8.2f  %8.2f  %8.2f  -999.99  %8.2f      0.0000      0.00 LINEAR  1.0000E-01      "
            "0.00  0.0000E+00      0.00\n",
            theta0 + d * dtheta, 0.0, 2.0, 2.0);
      }
      out += "\n";
    }
  }
  return out + "\n  TOTAL RUN TIME: 10 msec";
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" in the output";
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// How the stand-in ends one process.
struct Played {
  JobOutcome outcome{JobEnd::exited, 0, "ended with status 0"};
  // The output it leaves, from what the engine would have written.
  std::function<std::string(const std::string&)> output = [](const std::string& good) {
    return good;
  };
  bool fifo = false;  // a FIFO where the output should be, and nothing written
};

// A runner that ends the processes in the order given (each index once;
// those not listed never start), then returns end.
struct StandIn {
  std::vector<std::size_t> order;
  std::vector<Played> played;  // by process; missing ones as Played{}
  PoolEnd end = PoolEnd::finished;
  int signal = 0;
  Folder folder;
  std::vector<std::string> decks;  // what each process was given

  PoolResult operator()(const std::vector<ProcessJob>& jobs, const PoolLimits& /*limits*/,
                        const PoolWatch& watch) {
    PoolResult result;
    result.end = end;
    result.signal = signal;
    result.jobs.resize(jobs.size());
    for (const ProcessJob& job : jobs) {
      decks.push_back(job.inputs.at(0).text);
    }
    for (const std::size_t i : order) {
      const Played p = i < played.size() ? played[i] : Played{};
      const JobPlace place{folder.path + "/" + std::to_string(i),
                           folder.path + "/" + std::to_string(i) + ".console"};
      std::filesystem::create_directory(place.folder);
      std::ofstream(place.console) << "";
      watch.started(i, place);
      const std::string out = place.folder + "/deck.out";
      if (p.fifo) {
        mkfifo(out.c_str(), 0600);
      } else {
        std::ofstream(out, std::ios::binary) << p.output(engine_output(job_deck(jobs[i])));
      }
      watch.tick(0.0);
      result.jobs[i] = p.outcome;
      watch.ended(i, p.outcome, place);
    }
    return result;
  }
  static const std::string& job_deck(const ProcessJob& job) { return job.inputs.at(0).text; }
};

struct Design {
  Sweep sweep;
  std::vector<SweepModel> models;
};

// The 100 MHz design's full model (one band: its segments equal, one
// source) over a sweep, with a three-direction cut where pattern is asked.
Design design(const std::vector<std::string_view>& sweep_args, bool pattern = false) {
  std::vector<std::string_view> args{"--fmin", "100", "--model", "full", "--segments", "equal"};
  args.insert(args.end(), sweep_args.begin(), sweep_args.end());
  const ParsedCommandLine p = parse_command_line(args, 1);
  EXPECT_EQ(p.request, Request::run) << p.error;
  const RawOptions& o = p.options;
  const ModelsOutcome built = build_wire_models(designs_of(design_of(o)), o.radius, o.to);
  EXPECT_FALSE(built.models.empty()) << built.refusal;
  Design d{make_sweep(o.from, o.to, o.step), {}};
  d.models.push_back(sweep_model(built.models.front(), d.sweep, o.model, o.segments));
  if (pattern) {
    for (ModelBand& band : d.models.front().bands) {
      band.model.pattern = PatternGrid{0.0, 45.0, 3, 0.0};
    }
  }
  return d;
}

const std::vector<std::string_view> at_126_and_131{"--from", "126", "--to", "131", "--step", "5"};

SimulationResult simulated(StandIn& stand_in, const Design& d, unsigned processes = 1,
                           const SolvedWatch& solved = {}) {
  SimulationLimits limits;
  limits.processes = processes;
  return simulate_through(std::ref(stand_in), "nec2c", d.models, d.sweep, limits, {}, solved);
}

std::string failures_text(const SimulationResult& r) {
  std::string text;
  for (const EngineFailure& f : r.failures) {
    text += "model ";
    text += std::to_string(f.model);
    text += " at";
    for (const std::size_t at : f.at) {
      text += ' ';
      text += std::to_string(at);
    }
    text += ": ";
    text += f.what;
    text += '\n';
  }
  return text;
}

// Outputs and ends of one process, and what is believed of them.
struct JudgedCase {
  Played played;
  bool pattern;
  std::string_view failures;  // "" when both frequencies are solved
  std::string_view why;
};

std::vector<JudgedCase> judged_cases() {
  const auto spoil = [](const std::string& from, const std::string& to) {
    Played p;
    p.output = [from, to](const std::string& good) { return replaced(good, from, to); };
    return p;
  };
  const auto ended = [](JobOutcome outcome) {
    Played p;
    p.outcome = std::move(outcome);
    return p;
  };
  Played fifo;
  fifo.fifo = true;
  return {
      {{}, false, "", "a whole and sane output"},
      {{}, true, "", "with the cut asked for"},
      {ended({JobEnd::exited, 8, "ended with status 8"}), false,
       "model 0 at 0 1: it ended with status 8\n",
       "an engine that failed is believed for none of its frequencies"},
      {ended({JobEnd::signalled, 11, "was ended by signal 11"}), false,
       "model 0 at 0 1: it was ended by signal 11\n", "nor one that crashed"},
      {{spoil("1.2600E+02 MHz", "1.2700E+02 MHz")},
       false,
       "model 0 at 0: the table in its place is for 1.2700E+02 MHz\n",
       "a table labelled with another frequency"},
      {{spoil("    2     3  1.0", "    3     5  1.0")},
       false,
       "model 0 at 0: its table's source is on tag 3, segment 5, not on the feed wire (tag 2, "
       "segment 3)\n",
       "a source that is not the deck's"},
      {{spoil("TOTAL RUN TIME", "TOTAL RUN")},
       false,
       "model 0 at 0 1: its output stops before nec2c's closing run-time line\n",
       "no closing line: the whole output is in doubt"},
      {{spoil("\n                                FREQUENCY : 1.3100E+02", "\nCUT")},
       false,
       "model 0 at 1: it has an input-parameter table with no frequency before it\n",
       "the second frequency's label lost"},
      {{spoil("FREE SPACE", "PERFECT GROUND")},
       false,
       "model 0 at 0 1: its echo of the deck's ground is perfect ground, not free space\n",
       "an output over a ground the deck has not: the deck's ground is every frequency's"},
      {{spoil("  1.5794E-02  9.2360E-04  6.3100E+01", "  1.5794E-02  9.2360E-04  8.2030E+01")},
       false,
       "model 0 at 1: its source impedance 82.03 - j3.69 ohms is not its voltage over its "
       "current, 63.099 - j3.6899 ohms\n",
       "a row at odds with itself is its own frequency's fault"},
      {{spoil("TOTAL SEGMENTS USED: 757", "TOTAL SEGMENTS USED: 1514")},
       false,
       "model 0 at 0 1: its echo of the structure has 1514 segments, not the deck's 757\n",
       "an output of another deck"},
      {{spoil("   23    13    35    5", "   46    13    35    5")},
       false,
       "model 0 at 0 1: its echo of the deck's wire 5 has 46 segments, not 23\n",
       "a wire cut otherwise than the deck's"},
      {fifo, false, "model 0 at 0 1: its output deck.out is not a regular file\n",
       "a FIFO in the output's place, read without waiting for a writer"},
      {{}, false, "", "and the FIFO's run did not spoil the next"},
      {{spoil("   90.00      0.00      2.00", "   90.00      0.00      nan")},
       true,
       "model 0 at 0: its radiation pattern has a figure that is not a finite number, nan\n",
       "a fault in the first frequency's cut is the first frequency's"},
      {{spoil("   90.00      0.00      2.00", "   90.00      0.00  2.0E17")},
       true,
       "model 0 at 0: its radiation pattern has a gain of 2.0E17 dBi at theta 90.00, more than "
       "this antenna can have (40 dBi at most)\n",
       "an absurd gain"},
      {{spoil("   90.00      0.00      2.00  -999.99      2.00      0.0000      0.00 LINEAR  "
              "1.0000E-01      0.00  0.0000E+00      0.00\n",
              "")},
       true,
       "model 0 at 0: its radiation pattern has 2 directions, not 3\n",
       "a cut with a direction missing"},
      {{spoil("\n                             ---------- RADIATION PATTERNS", "\nX")},
       true,
       "model 0 at 0: its output has no radiation pattern for it\n",
       "a cut missing"},
      {{}, true, "", "a pattern asked for"},
  };
}

// What is believed of one process's output, and what is an engine failure,
// and where.
TEST(Simulation, JudgesEachOutput) {
  for (const JudgedCase& c : judged_cases()) {
    SCOPED_TRACE(c.why);
    const Design d = design(at_126_and_131, c.pattern);
    StandIn stand_in;
    stand_in.order = {0};
    stand_in.played = {c.played};
    const SimulationResult r = simulated(stand_in, d);
    ASSERT_EQ(stand_in.decks.size(), 1U) << "one process for both frequencies";
    EXPECT_EQ(failures_text(r), c.failures);
    EXPECT_EQ(r.end, c.failures.empty() ? SimulationEnd::solved : SimulationEnd::engine_failed);
    ASSERT_EQ(r.impedances.size(), 1U);
    ASSERT_EQ(r.impedances[0].size(), 2U);
    for (const std::size_t k : {0U, 1U}) {
      EXPECT_EQ(r.impedances[0][k].has_value(), c.failures.empty());
      EXPECT_EQ(r.patterns[0][k].has_value(), c.failures.empty() && c.pattern);
    }
    if (c.failures.empty()) {
      EXPECT_EQ(r.impedances[0][0]->r, 62.6);
      EXPECT_EQ(r.impedances[0][1]->x, -3.69);
    }
  }
}

// Processes end in any order; what each solved goes back to its frequency,
// failures in the order of the frequencies, and the watch sees each
// process's frequencies as soon as it has been merged.
TEST(Simulation, MergesByFrequencyAndStreamsWhatIsSolved) {
  const Design d = design({"--from", "126", "--to", "146", "--step", "5"});
  StandIn stand_in;
  stand_in.order = {2, 0, 1};
  stand_in.played.resize(3);
  stand_in.played[1].outcome = {JobEnd::exited, 8, "ended with status 8"};
  std::vector<std::string> seen;
  const SolvedWatch watch = [&seen](const SimulationResult& so_far) {
    std::string solved;
    for (const auto& z : so_far.impedances.at(0)) {
      solved += z ? "+" : ".";
    }
    seen.push_back(solved + " " + std::to_string(so_far.failures.size()));
  };
  const SimulationResult r = simulated(stand_in, d, 3, watch);
  ASSERT_EQ(stand_in.decks.size(), 3U) << "three processes for five frequencies";
  EXPECT_EQ(seen, (std::vector<std::string>{"....+ 0", "++..+ 0", "++..+ 1"}))
      << "the processes took two, two and one frequencies, the last first";
  EXPECT_EQ(failures_text(r), "model 0 at 2 3: it ended with status 8\n");
  EXPECT_EQ(r.end, SimulationEnd::engine_failed);
  ASSERT_TRUE(r.impedances[0][1] && r.impedances[0][4]);
  EXPECT_EQ(r.impedances[0][1]->r, 63.1);
  EXPECT_EQ(r.impedances[0][4]->r, 64.6);
}

// A run stopped by a signal or by its timeout keeps every frequency solved
// before it stopped.
TEST(Simulation, AStoppedRunKeepsWhatWasSolved) {
  struct Case {
    PoolEnd end;
    int signal;
    SimulationEnd want;
    std::string_view why;
  };
  const Case cases[] = {
      {PoolEnd::interrupted, SIGTERM, SimulationEnd::stopped, "stopped by SIGTERM"},
      {PoolEnd::timed_out, 0, SimulationEnd::timed_out, "out of time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Design d = design({"--from", "126", "--to", "146", "--step", "5"});
    StandIn stand_in;
    stand_in.order = {0};
    stand_in.end = c.end;
    stand_in.signal = c.signal;
    const SimulationResult r = simulated(stand_in, d, 3);
    EXPECT_EQ(r.end, c.want);
    EXPECT_EQ(r.signal, c.signal);
    EXPECT_TRUE(r.failures.empty()) << failures_text(r);
    std::string solved;
    for (const auto& z : r.impedances.at(0)) {
      solved += z ? "+" : ".";
    }
    EXPECT_EQ(solved, "++...") << "the one process that ended solved the first two";
  }
}

// Every engine may have exited when the timeout comes while an output is
// still being read (a huge one, on a loaded machine): the run timed out, and
// says so; it did not solve the sweep.
TEST(Simulation, ATimeoutWhileReadingIsATimeout) {
  const Design d = design(at_126_and_131);
  StandIn stand_in;
  stand_in.order = {0};
  SimulationLimits limits;
  limits.processes = 1;
  limits.timeout_seconds = 0.0;  // already passed when the output is read
  const SimulationResult r =
      simulate_through(std::ref(stand_in), "nec2c", d.models, d.sweep, limits, {}, {});
  EXPECT_EQ(r.end, SimulationEnd::timed_out);
  EXPECT_TRUE(r.failures.empty()) << failures_text(r);
  EXPECT_FALSE(r.impedances.at(0).at(0).has_value());
}

// The 110 MHz design with 16/16 radials over 100, 125 and 150 MHz, in two
// bands (100 to 125, and 150), each asking for its average gain test at its
// top on its own deck.
struct TestedDesign {
  Sweep sweep = make_sweep(100, 150, 25);
  SweepModel plain;
  SweepModel tested;
};
TestedDesign tested_design() {
  TestedDesign d;
  const ModelsOutcome built =
      build_wire_models({DesignInputs{110.0, 0.0, 16, 16}}, std::nullopt, 150.0);
  EXPECT_EQ(built.models.size(), 1U) << built.refusal;
  d.plain =
      sweep_model(built.models.front(), d.sweep, ModelRequest::symmetric, Segmentation::graded);
  d.tested = with_average_gain(d.plain).model;
  EXPECT_EQ(d.tested.bands.size(), 2U);
  return d;
}

// The stand-in engine (engines/tables.sh) run by the real process pool.
SimulationResult simulated_by(const Engine& engine, const std::vector<SweepModel>& models,
                              const Sweep& sweep) {
  SimulationLimits limits;
  limits.processes = 2;
  return simulate(engine, models, sweep, limits, {});
}

// A band's deck that solves its average gain test gives that average at its
// top, as the separate test's deck of that frequency does, beside the
// band's impedances; it keeps no pattern of the test's directions, which
// are not the design's.
TEST(Simulation, ABandsDeckGivesItsAverageGainAtItsTop) {
  const TestedDesign d = tested_design();
  const Setting average("AVERAGE_DB", "0.25");
  const SimulationResult r =
      simulated_by(stand_in, {d.tested, average_gain_model(d.plain)}, d.sweep);
  ASSERT_EQ(r.end, SimulationEnd::solved) << failures_text(r);
  ASSERT_EQ(r.averages.size(), 2U);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(r.impedances[0][k]);
    EXPECT_FALSE(r.patterns[0][k]);
    EXPECT_EQ(r.averages[0][k].has_value(), k > 0) << "at each band's top";
    EXPECT_EQ(r.averages[1][k].has_value(), k > 0) << "the separate test's";
  }
  ASSERT_TRUE(r.averages[0][1] && r.averages[0][2]);
  // 0.25 - MHz / 10000 dB, as the stand-in prints it.
  EXPECT_EQ(r.averages[0][1]->gain, 1.0562);
  EXPECT_EQ(r.averages[0][2]->gain, 1.0556);
  EXPECT_EQ(r.averages[0][2]->solid_angle, 0.125);
  for (const std::size_t k : {1U, 2U}) {
    EXPECT_EQ(r.averages[0][k]->gain, r.averages[1][k]->gain);
    EXPECT_EQ(r.averages[0][k]->solid_angle, r.averages[1][k]->solid_angle);
  }
}

// The test's average is believed only when it is whole and sane where the
// deck asks for it; anything else is an engine failure of its process, with
// nec2c's words, and none of that process's frequencies is solved: the two
// bands are two processes, 100 and 125 MHz on one, 150 on the other.
TEST(Simulation, ABandsAverageGainMissingOrSpoiledFailsItsProcess) {
  struct Case {
    const char* spoil;  // sed's script for each output
    std::string_view failures;
    std::string_view solved;  // '+' for a frequency whose impedance is kept
    std::string_view why;
  };
  const Case cases[] = {
      {"/AVERAGE POWER GAIN/d",
       "model 0 at 1: its output has no average power gain after its radiation pattern\n"
       "model 0 at 2: its output has no average power gain after its radiation pattern\n",
       "...", "the average missing after the pattern"},
      {"/AVERAGE POWER GAIN:  1.0556E+00/d",
       "model 0 at 2: its output has no average power gain after its radiation pattern\n", "++.",
       "one process's average missing: the other's frequencies are solved"},
      {"/RADIATION PATTERNS/,/AVERAGE POWER GAIN/d",
       "model 0 at 1: its output has no radiation pattern for it\n"
       "model 0 at 2: its output has no radiation pattern for it\n",
       "...", "the test's pattern missing, and its average with it"},
      {"s/(+0.1250)/(+4.0000)/",
       "model 0 at 1: its average power gain is over 4 pi steradians, not the 0.125 of its "
       "pattern\n"
       "model 0 at 2: its average power gain is over 4 pi steradians, not the 0.125 of its "
       "pattern\n",
       "...", "an average over another solid angle"},
      {"s/GAIN: *[-+.0-9E]*/GAIN:  nan/",
       "model 0 at 1: its average power gain line \"AVERAGE POWER GAIN:  nan - SOLID ANGLE USED "
       "IN AVERAGING: (+0.1250)*PI STERADIANS\" cannot be read as a gain and a solid angle above "
       "zero\n"
       "model 0 at 2: its average power gain line \"AVERAGE POWER GAIN:  nan - SOLID ANGLE USED "
       "IN AVERAGING: (+0.1250)*PI STERADIANS\" cannot be read as a gain and a solid angle above "
       "zero\n",
       "...", "an average that is no figure"},
  };
  const TestedDesign d = tested_design();
  const Engine spoiled{std::string(VARNOLT_SIM_STAND_INS) + "/spoil.sh", run_jobs};
  const Setting stand_ins("STAND_INS", VARNOLT_SIM_STAND_INS);
  const Setting says("SPOIL_SAYS", "nec2c: the average went astray");
  const Setting average("AVERAGE_DB", "0.25");  // 1.0556 at 150 MHz
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Setting spoil("SPOIL", c.spoil);
    const SimulationResult r = simulated_by(spoiled, {d.tested}, d.sweep);
    EXPECT_EQ(failures_text(r), c.failures);
    EXPECT_EQ(r.end, SimulationEnd::engine_failed);
    for (const EngineFailure& f : r.failures) {
      EXPECT_NE(
          std::find(f.diagnostics.begin(), f.diagnostics.end(), "nec2c: the average went astray"),
          f.diagnostics.end())
          << "nec2c's own words";
    }
    std::string solved;
    for (std::size_t k = 0; k < 3; ++k) {
      solved += r.impedances[0][k] ? '+' : '.';
      EXPECT_EQ(r.averages[0][k].has_value(), k > 0 && r.impedances[0][k].has_value()) << k;
    }
    EXPECT_EQ(solved, c.solved);
  }
}

}  // namespace
}  // namespace varnolt::sim
