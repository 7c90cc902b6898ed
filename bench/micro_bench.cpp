// SPDX-License-Identifier: MIT
// Each conversion of the program beside the C library call a user would
// reach for, on the same inputs: the report's exact figures against
// snprintf's, the answers' exact conversions against strtod and strtol. At
// the end, each pair's ratio of times (below 1: the program's is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "answer_conversion.h"
#include "design_report.h"
#include "dimension_rules.h"

namespace {

constexpr std::string_view label = "Ls (Slant Height of Cone = 1/4 wavelength at Fcutoff)";
constexpr std::string_view unit = " inches";

// Ordinary figures, exact halfway cases, values up to 10^13, negatives: a
// quarter of each, in a fixed shuffled order.
std::vector<double> report_values() {
  std::mt19937_64 random(4);
  std::uniform_real_distribution<double> ordinary(0.0, 2000.0);
  std::uniform_real_distribution<double> large(1e6, 1e13);
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i) {
    switch (i % 4) {
      case 0:
        values.push_back(ordinary(random));
        break;
      case 1:  // an odd number of sixteen-thousandths: a tie at three decimals
        values.push_back(static_cast<double>(random() % 1000000 * 2 + 1) / 16000.0);
        break;
      case 2:
        values.push_back(large(random));
        break;
      default:
        values.push_back(-ordinary(random));
    }
  }
  std::shuffle(values.begin(), values.end(), random);
  return values;
}

// Answers as people type them: plain and decimal frequencies, with units,
// with exponents, long ones cut at 19 characters.
std::vector<std::string> real_answers() {
  std::mt19937_64 random(7);
  std::vector<std::string> answers;
  const char* const kinds[] = {"%.0f", "%.1f", "%.3f MHz", "%.6e", "%.15f"};
  std::uniform_real_distribution<double> frequency(1.0, 3000.0);
  for (int i = 0; i < 1024; ++i) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), kinds[i % 5], frequency(random));
    answers.emplace_back(std::string_view(text.data()).substr(0, varnolt::answer_capacity));
  }
  return answers;
}

std::vector<std::string> count_answers() {
  std::mt19937_64 random(9);
  std::vector<std::string> answers;
  for (int i = 0; i < 1024; ++i) {
    answers.push_back(std::to_string(random() % (i % 2 == 0 ? 64 : 40000)));
  }
  return answers;
}

const std::vector<double> values = report_values();
const std::vector<std::string> reals = real_answers();
const std::vector<std::string> counts = count_answers();

void format_result_line_exact(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    varnolt::ResultLine line =
        varnolt::format_result_line(label, values[i++ % values.size()], unit);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(format_result_line_exact);

void format_result_line_snprintf(benchmark::State& state) {
  std::size_t i = 0;
  const std::string label_text(label);
  const std::string unit_text(unit);
  std::array<char, varnolt::result_line_capacity> line{};
  for (auto _ : state) {
    const int n = std::snprintf(line.data(), line.size(), "%-53s:  %.3f%s\n", label_text.c_str(),
                                values[i++ % values.size()], unit_text.c_str());
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(format_result_line_snprintf);

void answer_to_real_exact(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(varnolt::answer_to_real(reals[i++ % reals.size()]));
  }
}
BENCHMARK(answer_to_real_exact);

void answer_to_real_strtod(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtod(reals[i++ % reals.size()].c_str(), nullptr));
  }
}
BENCHMARK(answer_to_real_strtod);

void answer_to_count_exact(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(varnolt::answer_to_count(counts[i++ % counts.size()]));
  }
}
BENCHMARK(answer_to_count_exact);

void answer_to_count_strtol(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtol(counts[i++ % counts.size()].c_str(), nullptr, 10));
  }
}
BENCHMARK(answer_to_count_strtol);

void compute_design_alone(benchmark::State& state) {
  varnolt::DesignInputs inputs{};
  inputs.fmin = 100.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(inputs);
    benchmark::DoNotOptimize(varnolt::compute_design(inputs));
  }
}
BENCHMARK(compute_design_alone);

// The console report as usual, and each run's time kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}  // plain text, for logs too
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void print_ratios() const {
    const struct {
      const char* program;
      const char* library;
    } pairs[] = {{"format_result_line_exact", "format_result_line_snprintf"},
                 {"answer_to_real_exact", "answer_to_real_strtod"},
                 {"answer_to_count_exact", "answer_to_count_strtol"}};
    std::printf("\nratio of times, the program's to the C library's (goal: at most 1.0)\n");
    for (const auto& pair : pairs) {
      const auto program = times_.find(pair.program);
      const auto library = times_.find(pair.library);
      if (program != times_.end() && library != times_.end() && library->second > 0.0) {
        std::printf("  %-26s / %-28s %.2f\n", pair.program, pair.library,
                    program->second / library->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
