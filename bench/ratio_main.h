#pragma once
// Every benchmark program states its targets as ratios between two
// benchmarks measured in the same run, so a slow or busy machine slows both
// sides alike. Use ZELOMAR_BENCH_MAIN(...) instead of BENCHMARK_MAIN().
//
// Each benchmark is measured in several repetitions, the repetitions of all
// benchmarks taken in a random interleaved order, and each side of a ratio
// is the median of its repetitions: a change of the processor's clock, a
// neighbour's burst of work or a cache's mood during one stretch of the run
// touches both sides alike instead of one whole side.

#include <string>
#include <vector>

namespace bench {

// Each side is a benchmark's time per iteration, named as Google Benchmark
// prints it, or one of its counters, named "benchmark:counter". The time is
// the processor time the benchmark's thread took, or the clock's time for a
// benchmark that waits on other threads or processes and says so with
// UseRealTime() or UseManualTime() ("/real_time", "/manual_time" in its name).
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
// marked blocked) or a benchmark is missing. Repetitions, their interleaving
// and the time of each have defaults here that command-line flags override.
int RunWithRatioTargets(int argc, char** argv, const std::vector<RatioTarget>& targets);

}  // namespace bench

#define ZELOMAR_BENCH_MAIN(...)                                 \
  int main(int argc, char** argv) {                             \
    return bench::RunWithRatioTargets(argc, argv, __VA_ARGS__); \
  }
