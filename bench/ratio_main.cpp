#include "bench/ratio_main.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>

namespace bench {
namespace {

// Nine repetitions of at least 50 ms each: a median that one disturbed
// repetition cannot move, in a run of a few seconds per program.
const char* const kDefaultFlags[] = {
    "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
    "--benchmark_min_time=0.05", "--benchmark_display_aggregates_only=true"};

// Prints as usual and remembers each benchmark's median time per iteration
// over its repetitions (processor or clock time, below), and the median of each of its counters as
// "name:counter". A benchmark run once has no aggregates; its one run counts.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so logs and pipes stay plain text.
  RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const std::string name = run.run_name.str();
      // A benchmark whose work is all on its own thread is timed by the
      // processor time it took, which the other programs on a busy machine
      // do not stretch; one that waits for other threads or processes says
      // so (UseRealTime, UseManualTime) and is timed by the clock.
      const bool clock = name.find("/real_time") != std::string::npos ||
                         name.find("/manual_time") != std::string::npos;
      figures_[name] = clock ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      for (const auto& [counter, value] : run.counters) figures_[name + ":" + counter] = value;
    }
  }
  const std::map<std::string, double>& Figures() const { return figures_; }

 private:
  std::map<std::string, double> figures_;
};

}  // namespace

int RunWithRatioTargets(int argc, char** argv, const std::vector<RatioTarget>& targets) {
  // The defaults first: a flag given later on the command line wins.
  std::vector<char*> args{argv[0]};
  for (const char* flag : kDefaultFlags) args.push_back(const_cast<char*>(flag));
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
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
