// SPDX-License-Identifier: MIT
// The progress of a design run's own sweep told as its tables' rows, not
// as the solves it takes: the twice-density check's, the tolerance builds'
// and a later sampling round's solves make no row, so a line that counted
// them would show more frequencies than the table has.
#pragma once

#include <cstddef>

#include "run/run_sink.h"

namespace varnolt::sim {

// A sink that passes everything on to to, each progress frame with rows
// (RunProgress::rows), settled from the end of the first engine run it
// sees on: what the engines solve after it (a later round of the sampling,
// the twice-density sweep an untrusted design asks for) adds no row.
class TableProgressSink final : public RunSink {
 public:
  TableProgressSink(RunSink& to, std::size_t rows) : to_(to), rows_(rows) {}

  void progress(const RunProgress& progress) override;
  void progress_ended() override;
  void message(const RunMessage& message) override { to_.message(message); }
  void heading(const DesignHeading& heading) override { to_.heading(heading); }
  void row(const DesignRow& row) override { to_.row(row); }
  void summary(const DesignSummary& summary) override { to_.summary(summary); }

 private:
  RunSink& to_;
  std::size_t rows_;
  bool settled_ = false;
};

}  // namespace varnolt::sim
