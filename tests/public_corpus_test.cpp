// SPDX-License-Identifier: MIT
// Every decimal of the public parsing corpus that fits in an answer converts
// to exactly the double the corpus gives for it. The corpus lives beside the
// project (../shared/corpus) and is read at test time, never copied in; the
// environment variable VARNOLT_CORPUS_DIR names another place for it. Without
// it the test is skipped on a developer's machine and fails under CI.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iostream>
#include <sstream>
#include <string>

#include "answer_conversion.h"

namespace {

std::filesystem::path corpus_dir() {
  if (const char* named = std::getenv("VARNOLT_CORPUS_DIR"); named != nullptr && *named != '\0') {
    return named;
  }
  return VARNOLT_DEFAULT_CORPUS_DIR;
}

TEST(PublicCorpus, EveryDecimalThatFitsAnAnswerConvertsToItsExactDouble) {
  const std::filesystem::path dir = corpus_dir();
  if (!std::filesystem::is_directory(dir)) {
    // CI lays the corpus out on purpose, so there a missing one is a fault
    // and not a reason to skip.
    if (std::getenv("CI") != nullptr) {
      FAIL() << "no corpus at " << dir << ", and CI must run this test (set VARNOLT_CORPUS_DIR)";
    }
    GTEST_SKIP() << "no corpus at " << dir << " (set VARNOLT_CORPUS_DIR)";
  }
  std::size_t files = 0;
  std::size_t checked = 0;
  std::size_t matched = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") {
      continue;
    }
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
      // half-precision bits, single-precision bits, double bits, decimal
      std::istringstream fields(line);
      std::string half;
      std::string single;
      std::string bits;
      std::string decimal;
      if (!(fields >> half >> single >> bits >> decimal) ||
          decimal.size() > varnolt::answer_capacity) {
        continue;
      }
      ++checked;
      const std::uint64_t want = std::stoull(bits, nullptr, 16);
      const std::uint64_t got = std::bit_cast<std::uint64_t>(varnolt::answer_to_real(decimal));
      if (got == want) {
        ++matched;
      } else {
        ADD_FAILURE() << entry.path().filename() << ":" << number << " \"" << decimal << "\" gives "
                      << std::hex << got << ", the corpus " << want;
      }
    }
  }
  EXPECT_GT(files, 0U) << "no .txt file in " << dir;
  EXPECT_GT(checked, 0U);
  std::cout << checked << " corpus decimals of at most " << varnolt::answer_capacity
            << " characters checked in " << files << " files, " << matched << " exact\n";
  RecordProperty("checked", static_cast<int>(checked));
  RecordProperty("matched", static_cast<int>(matched));
}

}  // namespace
