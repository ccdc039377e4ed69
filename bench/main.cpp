// Runs the registered benchmark pairs in one process, their repetitions
// interleaved, and prints each pair's ratio of the fastest repetitions, so
// that figures from a loaded machine stay comparable, with both sides'
// times beside it.
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratios.h"

namespace {
constexpr int Repetitions = 7;
constexpr double SecondsPerRepetition = 0.2;

std::vector<std::string>& RatioNames() {
  static std::vector<std::string> names;
  return names;
}
std::vector<std::string>& TimingNames() {
  static std::vector<std::string> names;
  return names;
}
std::vector<std::pair<std::string, std::function<std::string()>>>& Figures() {
  static std::vector<std::pair<std::string, std::function<std::string()>>> figures;
  return figures;
}

// Keeps the least CPU time per iteration of each benchmark, in
// microseconds; prints nothing.
class FastestRunReporter : public benchmark::BenchmarkReporter {
 public:
  std::map<std::string, double> fastest;
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      double time = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      auto [entry, added] = fastest.emplace(run.run_name.function_name, time);
      if (!added && time < entry->second) entry->second = time;
    }
  }
};
}  // namespace

void RegisterRatio(const std::string& name, void (*work)(benchmark::State&),
                   void (*limit)(benchmark::State&)) {
  for (auto [side, function] : {std::pair{"/work", work}, std::pair{"/limit", limit}})
    benchmark::RegisterBenchmark((name + side).c_str(), function)
        ->Repetitions(Repetitions)
        ->MinTime(SecondsPerRepetition);
  RatioNames().push_back(name);
}

void RegisterTiming(const std::string& name, void (*work)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name.c_str(), work)->Repetitions(Repetitions)->MinTime(SecondsPerRepetition);
  TimingNames().push_back(name);
}

void RegisterFigure(const std::string& name, std::function<std::string()> value) {
  Figures().push_back({name, std::move(value)});
}

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  char when[32];
  std::time_t now = std::time(nullptr);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::printf("bench_run: %s, %u cores\n", when, std::thread::hardware_concurrency());
  // Both sides of every ratio; only the floor scalar_store_vs_store turns
  // vectorising off, for its one loop (library_bench.cpp).
  std::printf("bench_flags: %s\n", BENCH_FLAGS_TEXT);
  std::fflush(stdout);
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const std::string& name : RatioNames()) {
    double work = reporter.fastest[name + "/work"], limit = reporter.fastest[name + "/limit"];
    if (work <= 0 || limit <= 0) continue;
    std::printf("%s: %.2f\n", name.c_str(), work / limit);
    std::printf("%s_work_us: %.3f\n%s_limit_us: %.3f\n", name.c_str(), work, name.c_str(), limit);
  }
  for (const std::string& name : TimingNames())
    if (reporter.fastest[name] > 0) std::printf("%s_us: %.3f\n", name.c_str(), reporter.fastest[name]);
  for (auto& [name, value] : Figures()) std::printf("%s: %s\n", name.c_str(), value().c_str());
  return 0;
}
