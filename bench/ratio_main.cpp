#include "bench/ratio_main.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>

namespace bench {
namespace {

// Prints as usual and remembers each benchmark's time per iteration, and
// each of its counters as "name:counter".
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so logs and pipes stay plain text.
  RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) {
        figures_[run.benchmark_name()] = run.GetAdjustedRealTime();
        for (const auto& [counter, value] : run.counters)
          figures_[run.benchmark_name() + ":" + counter] = value;
      }
  }
  const std::map<std::string, double>& Figures() const { return figures_; }

 private:
  std::map<std::string, double> figures_;
};

}  // namespace

int RunWithRatioTargets(int argc, char** argv, const std::vector<RatioTarget>& targets) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  int failures = 0;
  const auto& figures = reporter.Figures();
  for (const RatioTarget& t : targets) {
    auto m = figures.find(t.measured);
    auto b = figures.find(t.baseline);
    if (m == figures.end() || b == figures.end() || b->second <= 0) {
      std::printf("ratio %s / %s: not measured\n", t.measured.c_str(), t.baseline.c_str());
      ++failures;
      continue;
    }
    const double ratio = m->second / b->second;
    const bool met = ratio <= t.limit;
    std::printf("ratio %s / %s = %.2f (target <= %.2f) %s%s\n", t.measured.c_str(),
                t.baseline.c_str(), ratio, t.limit, met ? "ok" : "OVER TARGET",
                !met && !t.blocked.empty() ? (", blocked: " + t.blocked).c_str() : "");
    if (!met && t.blocked.empty()) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace bench
