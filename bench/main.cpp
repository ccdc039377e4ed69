// Runs the registered benchmark pairs in one process and prints their
// ratios, so figures from a noisy machine stay comparable.
#include <cstdio>
#include <map>
#include <vector>

#include "bench/ratios.h"

namespace {
std::vector<std::string>& RatioNames() {
  static std::vector<std::string> names;
  return names;
}
std::vector<std::pair<std::string, std::function<std::string()>>>& Figures() {
  static std::vector<std::pair<std::string, std::function<std::string()>>> figures;
  return figures;
}

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter() : ConsoleReporter(OO_Tabular) {}  // no colours: scripts read the figures
  std::map<std::string, double> cpuTime;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) cpuTime[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
};
}  // namespace

void RegisterRatio(const std::string& name, void (*work)(benchmark::State&), void (*limit)(benchmark::State&)) {
  benchmark::RegisterBenchmark((name + "/work").c_str(), work);
  benchmark::RegisterBenchmark((name + "/limit").c_str(), limit);
  RatioNames().push_back(name);
}

void RegisterFigure(const std::string& name, std::function<std::string()> value) {
  Figures().push_back({name, std::move(value)});
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  for (const std::string& name : RatioNames()) {
    double work = reporter.cpuTime[name + "/work"], limit = reporter.cpuTime[name + "/limit"];
    if (limit > 0) std::printf("%s: %.2f\n", name.c_str(), work / limit);
  }
  for (auto& [name, value] : Figures()) std::printf("%s: %s\n", name.c_str(), value().c_str());
  return 0;
}
