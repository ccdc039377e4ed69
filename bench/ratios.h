// Benchmarks in pairs: a measured path and the physical limit of the same
// work. The main prints one "name: value" line per pair (their time ratio)
// and per extra figure.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// Registers "<name>/work" and "<name>/limit"; prints name: work / limit.
void RegisterRatio(const std::string& name, void (*work)(benchmark::State&),
                   void (*limit)(benchmark::State&));
// One measured path on its own, printed as "name_us: <fastest time>".
void RegisterTiming(const std::string& name, void (*work)(benchmark::State&));
// An extra figure printed as "name: value" after the ratios.
void RegisterFigure(const std::string& name, std::function<std::string()> value);
