// SPDX-License-Identifier: MIT
// A run's sink for its tests: everything it is told, kept in order, and
// the stream of a design run as short words ("heading 0", "row 0 3",
// "summary 0", and each message's kind and text).
#pragma once

#include <string>
#include <vector>

#include "run/run_sink.h"

namespace varnolt::sim {

class RecordingSink final : public RunSink {
 public:
  std::vector<std::string> events;
  std::vector<RunProgress> progresses;
  std::vector<RunMessage> messages;
  std::vector<DesignHeading> headings;
  std::vector<DesignRow> rows;
  std::vector<DesignSummary> summaries;

  // The events but progress, in order.
  std::vector<std::string> stream() const { return events; }

  // The texts of the messages of kind, in order.
  std::vector<std::string> messages_of(MessageKind kind) const {
    std::vector<std::string> texts;
    for (const RunMessage& m : messages) {
      if (m.kind == kind) {
        texts.push_back(m.text);
      }
    }
    return texts;
  }

  void progress(const RunProgress& p) override { progresses.push_back(p); }
  void progress_ended() override {}
  void message(const RunMessage& m) override {
    static constexpr const char* kinds[] = {"note", "warning", "failure", "detail"};
    events.push_back(std::string(kinds[static_cast<int>(m.kind)]) + " " + m.text);
    messages.push_back(m);
  }
  void heading(const DesignHeading& h) override {
    events.push_back("heading " + std::to_string(h.design));
    headings.push_back(h);
  }
  void row(const DesignRow& r) override {
    events.push_back("row " + std::to_string(r.design) + " " + std::to_string(r.index));
    rows.push_back(r);
  }
  void summary(const DesignSummary& s) override {
    events.push_back("summary " + std::to_string(s.design));
    summaries.push_back(s);
  }
};

}  // namespace varnolt::sim
