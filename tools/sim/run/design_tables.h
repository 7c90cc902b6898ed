// SPDX-License-Identifier: MIT
// What the design run writes of its sweep while it is solved. On standard
// output: the wire chosen for the design, when the builder gave none, and
// the first design's model, before the run starts; then each design's
// table, each row as soon as it and every row before it are solved, and
// its summary as soon as the whole of that design's sweep is. The next
// design's table follows once the one before it is whole, so that the
// output is the same as if it had all been written when the run ended;
// what is left when the run ends (the rows after one that was not solved,
// and the summary of a design whose average gain test was untrusted, once
// its twice-density model is solved too,
// the designs after it) follows then, without the summary of a design whose
// sweep is not whole. With --csv, one CSV on standard output (a first
// column of radials with --compare), and on standard error the wire, the
// model and the summary of each design once it is whole. With --pattern,
// the pattern's columns and summary too. Each summary ends, before the
// pattern's, with the model check's line (average_gain_text), and with --check the convergence
// check's (convergence_text); where the average gain is untrusted or the
// convergence check finds more than converged_percent, the band edges are
// given from both models (summary_range_text).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/sim_options.h"
#include "engine/simulation.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"
#include "report/touchstone.h"
#include "run/run_steps.h"

namespace varnolt::sim {

// The points as the outputs compare and export them: at the radio's end
// of the feed line with --at-radio, else at the antenna's feed as they are.
std::vector<SweepPoint> compared_points(const SimOptions& options,
                                        const std::vector<SweepPoint>& at_feed);

// "20 m (787.4 in) of RG-58", for options with a feed line.
std::string feed_line_text(const SimOptions& options);

// "4 disc / 8 cone radials".
std::string radials_label(const WireModel& m);

// The run's designs and where their tables stand. The records pointed to
// outlive it; the progress line is erased while a line is written.
struct DesignTables {
  const SimOptions* options = nullptr;
  const std::vector<WireModel>* models = nullptr;
  // One per model, then the checks of each (checked_models): the results
  // given to write_solved and finish_tables are of these.
  const std::vector<SweepModel>* sweep_models = nullptr;
  const Sweep* sweep = nullptr;
  ProgressLine* progress = nullptr;
  StandardOutput out{"the table"};
  std::string wire;            // the wire's line and the design's, until they are written
  std::size_t design = 0;      // the one whose rows are being written
  std::size_t next = 0;        // the index of its next frequency
  bool table_started = false;  // its heading written
  bool csv_started = false;    // the CSV's heading written
  // A measured S11 (--measured), compared in the first design's summary;
  // null for none.
  const MeasuredS11* measured = nullptr;
};

// The models a run solves for models (each design's, in order): they
// themselves, then each one's average gain test (average_gain_model), then
// with denser each one at twice the segment density (twice_the_density).
std::vector<SweepModel> checked_models(const std::vector<SweepModel>& models, bool denser);

// Whether result lacks the twice-density models that a design whose
// average gain is untrusted waits for, to give its band edges from both:
// the run then solves them (twice_the_density of each design's model) and
// gives them to finish_tables joined by with_denser (their failures' model
// numbered after the checks').
bool denser_asked(const DesignTables& tables, const SimulationResult& result);
SimulationResult with_denser(SimulationResult result, const SimulationResult& denser);

// The tables, with what comes before the run written.
DesignTables start_tables(const SimOptions& options, const std::vector<WireModel>& models,
                          const std::vector<SweepModel>& sweep_models, const Sweep& sweep,
                          ProgressLine& progress);

// What can be written of so_far (as simulate's SolvedWatch has it).
void write_solved(DesignTables& tables, const SimulationResult& so_far);

// The rest of what the run solved, once it has ended: 0, or run_failed
// after saying why standard output could not be written.
int finish_tables(DesignTables& tables, const SimulationResult& result);

}  // namespace varnolt::sim
