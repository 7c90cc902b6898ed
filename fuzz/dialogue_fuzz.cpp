// SPDX-License-Identifier: MIT
// The whole dialogue, fed any bytes as its input: it ends (libFuzzer reports
// a hang), its output is bounded by the lines it was given, the first
// question is never asked again once the input has ended, and the output
// closes either with the report or, when no minimum frequency was accepted,
// with the first question and a line break.
#include <stdio.h>  // fmemopen and open_memstream

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "dialogue.h"
#include "fuzz_check.h"
#include "support/occurrences.h"
#include "varnolt_version.h"

namespace {

constexpr std::string_view banner =
    "\n\nVARNOLT v" VARNOLT_VERSION "  -  Disc-Cone Antenna Dimension Calculator\n\n";
constexpr std::string_view first_question =
    "Enter the desired Minimum Frequency (MHz) ............. :  ";
constexpr std::string_view report_end = "Ten Times Fmin (Highest freq. within 10:1 bandwidth) :  ";
// The three later prompts and the longest report: 20 lines, each at most a
// 53-character label, ":  ", a 314-character figure and a unit.
constexpr std::size_t most_after_first_question = 3 * 120 + 20 * (53 + 3 + 314 + 8 + 1);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = varnolt_fuzz::as_text(data, size);
  // fmemopen takes a buffer it may write to, and POSIX lets it refuse one
  // of no bytes: no input is read from /dev/null instead.
  std::vector<char> bytes(input.begin(), input.end());
  std::FILE* answers = size == 0 ? std::fopen("/dev/null", "r") : fmemopen(bytes.data(), size, "r");
  char* written = nullptr;
  std::size_t written_size = 0;
  std::FILE* screen = open_memstream(&written, &written_size);
  if (answers == nullptr || screen == nullptr) {
    std::abort();
  }
  varnolt::Console console{answers, screen, {}};
  varnolt::run_design(console);
  std::fclose(answers);
  std::fclose(screen);
  const std::string_view output(written, written_size);

  const auto line_breaks = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
  const std::size_t asked = varnolt_test::occurrences(output, first_question);
  varnolt_fuzz::check(output.substr(0, banner.size()) == banner, "the banner opens the run", input);
  varnolt_fuzz::check(asked >= 1, "the first question is asked", input);
  varnolt_fuzz::check(asked <= line_breaks + 1,
                      "the first question is asked at most once more than there are lines", input);
  varnolt_fuzz::check(
      output.size() <= banner.size() + asked * first_question.size() + most_after_first_question,
      "the output is bounded by the answers given", input);
  const bool reported = output.find(report_end) != std::string_view::npos;
  if (reported) {
    const std::size_t last_line = output.rfind('\n', output.size() - 2) + 1;
    varnolt_fuzz::check(
        output.back() == '\n' && output.substr(last_line, report_end.size()) == report_end,
        "the report's last line ends the output", input);
  } else {
    varnolt_fuzz::check(
        output.back() == '\n' && output.substr(output.size() - 1 - first_question.size(),
                                               first_question.size()) == first_question,
        "with no report, the first question and a line break end the output", input);
  }
  std::free(written);
  return 0;
}
