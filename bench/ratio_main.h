#pragma once
// Every benchmark program states its targets as ratios between two
// benchmarks measured in the same run, so a slow or busy machine slows both
// sides alike. Use ZELOMAR_BENCH_MAIN(...) instead of BENCHMARK_MAIN().

#include <string>
#include <vector>

namespace bench {

// Each side is a benchmark's time per iteration, named as Google Benchmark
// prints it, or one of its counters, named "benchmark:counter".
struct RatioTarget {
  std::string measured;
  std::string baseline;
  double limit;  // measured / baseline must not exceed this
  // Why a target the code does not meet yet cannot be met now, and where
  // that is tracked. Its miss is printed as a miss in every run, with the
  // reason, but does not fail the run; it is no way to loosen a target.
  std::string blocked{};
};

// Runs the registered benchmarks, prints each ratio against its limit, and
// returns non-zero when a ratio is over its limit (unless the target is
// marked blocked) or a benchmark is missing.
int RunWithRatioTargets(int argc, char** argv, const std::vector<RatioTarget>& targets);

}  // namespace bench

#define ZELOMAR_BENCH_MAIN(...)                                 \
  int main(int argc, char** argv) {                             \
    return bench::RunWithRatioTargets(argc, argv, __VA_ARGS__); \
  }
