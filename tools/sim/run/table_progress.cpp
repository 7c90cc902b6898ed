// SPDX-License-Identifier: MIT
#include "run/table_progress.h"

namespace varnolt::sim {

void TableProgressSink::progress(const RunProgress& progress) {
  RunProgress told = progress;
  told.rows = rows_;
  told.rows_settled = settled_;
  to_.progress(told);
}

void TableProgressSink::progress_ended() {
  // Set before the call is passed on and not cleared again, so every later frame reads as settled.
  settled_ = true;
  to_.progress_ended();
}

}  // namespace varnolt::sim
