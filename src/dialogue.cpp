// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include "design_report.h"
#include "dimension_rules.h"
#include "varnolt_version.h"

namespace varnolt {
namespace {

// Runs one session on a pair of streams: a prompt out, one line in, its conversion, then the
// calculation and the report. ask_real and ask_count share the Console's single answer buffer, so
// each answer is turned into a number before the next question overwrites it. The minimum
// frequency is settled first, and it alone is asked for again.
constexpr std::string_view banner =
    "\n\nVARNOLT v" VARNOLT_VERSION "  -  Disc-Cone Antenna Dimension Calculator\n\n";
constexpr std::string_view fmin_prompt =
    "Enter the desired Minimum Frequency (MHz) ............. :  ";
constexpr std::string_view cmin_prompt =
    "Enter the desired Cmin diameter (inches),\n"
    "  or leave blank to calculate the largest allowable Cmin:  ";
// The prompts name the defaults that ask_count keeps.
static_assert(default_disc_radials == 4 && default_cone_radials == 8);
constexpr std::string_view disc_prompt =
    "Enter the desired number of Disc Radials (Defaults to 4):  ";
constexpr std::string_view cone_prompt =
    "Enter the desired number of Cone Radials (Defaults to 8):  ";

void show_prompt(Console& console, std::string_view prompt) {
  std::fwrite(prompt.data(), 1, prompt.size(), console.screen);
  // The prompts end without a line break, so a buffered screen could hold them back while the
  // program waits for the answer.
  std::fflush(console.screen);
}

}  // namespace

bool read_answer_line(Console& console) {
  AnswerBuffer& answer = console.answer;
  answer.length = 0;
  bool any = false;
  for (int c = std::getc(console.answers); c != EOF; c = std::getc(console.answers)) {
    // Set before the line break is tested, so that an empty line still counts as a line.
    any = true;
    if (c == '\n') {
      break;
    }
    // Characters past the capacity are read and dropped; left unread, they would turn up as the
    // next answer.
    if (answer.length < answer_capacity) {
      answer.chars[answer.length++] = static_cast<char>(c);
    }
  }
  answer.chars[answer.length] = '\0';
  return any;
}

bool input_has_ended(const Console& console) {
  return std::feof(console.answers) != 0 || std::ferror(console.answers) != 0;
}

double ask_real(Console& console, std::string_view prompt) {
  show_prompt(console, prompt);
  read_answer_line(console);  // no answer leaves the buffer blank
  return answer_to_real(console.answer.view());
}

std::int16_t ask_count(Console& console, std::string_view prompt, std::int16_t default_count) {
  show_prompt(console, prompt);
  read_answer_line(console);
  const std::int16_t count = answer_to_count(console.answer.view());
  return count != 0 ? count : default_count;
}

void run_design(Console& console) {
  std::fwrite(banner.data(), 1, banner.size(), console.screen);

  DesignInputs inputs{};

  // Asked again while zero or below; a value that is not a number would not
  // be, and ends the asking like any positive one.
  inputs.fmin = ask_real(console, fmin_prompt);
  while (inputs.fmin <= 0.0) {
    // Tested after the conversion, so a last line without a line break still counts: a final 5 is
    // accepted, a final 0 ends the run. Without this test, ended input would be asked again for
    // ever.
    if (input_has_ended(console)) {
      std::fputc('\n', console.screen);
      std::fflush(console.screen);
      return;
    }
    inputs.fmin = ask_real(console, fmin_prompt);
  }

  inputs.cmin_entered = ask_real(console, cmin_prompt);
  inputs.disc_radials = ask_count(console, disc_prompt, default_disc_radials);
  inputs.cone_radials = ask_count(console, cone_prompt, default_cone_radials);

  print_design_report(compute_design(inputs), console.screen);
  std::fflush(console.screen);
}

void run_design() {
  Console console;
  run_design(console);
}

}  // namespace varnolt
