// SPDX-License-Identifier: MIT
// Captured engine outputs for the tests of what reads and checks them.
#pragma once

#include <string>
#include <string_view>

#include "nec/nec_output.h"
#include "support/read_file.h"

namespace varnolt::sim {

// A file of tests/fixtures, whole. The outputs there are nec2c 1.3's, as it
// wrote them for the deck beside each, but for the title line above the
// structure's echo, which the reader does not look at (it knows the echo
// by its wire table's heading); the real-engine tests read that line as
// nec2c prints it.
inline std::string fixture(const char* name) {
  return varnolt_test::read_file(std::string(VARNOLT_SIM_FIXTURES) + "/" + name);
}

// text read in one piece, and its end.
inline NecOutput read_whole(std::string_view text) {
  NecOutput out;
  read_nec_output(out, text);
  end_nec_output(out);
  return out;
}

}  // namespace varnolt::sim
