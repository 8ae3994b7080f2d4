// The ditch-depth search is the heaviest shared routine: every depth it
// tries is a handful of formula evaluations, and a deep ditch takes about
// a thousand depths.
#include "core/display/diagnostics.h"
#include "core/hydraulics/ditch_flow.h"
#include "core/hydraulics/hazen_williams.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using hydrova::DitchSection;

const DitchSection kTrapezoid{"0.6", "0.014", "2", "1", "1"};

// Flow at a depth off the millimetre grid, so the search runs to 1 mm.
std::string flowAt(const std::string& depth) {
  return hydrova::ditchFlowForDepth(kTrapezoid, depth)["OUT_Q_m3s"].get<std::string>();
}

void silenceDiagnostics() {
  hydrova::setDiagnosticSink([](std::string_view) {});
}

void DitchDepthForFlow(benchmark::State& state, const std::string& depth) {
  silenceDiagnostics();
  std::string flow = flowAt(depth);
  for (auto _ : state) {
    hydrova::Record answer = hydrova::ditchDepthForFlow(flow, kTrapezoid);
    benchmark::DoNotOptimize(answer);
  }
}

// A usual ditch (0.4235 m): about 30 depths tried.
BENCHMARK_CAPTURE(DitchDepthForFlow, shallow_0_4235m, std::string("0.4235"))->Unit(benchmark::kMillisecond);
// The worst case (999.9995 m): 1000 depths at the 1 m step, then the finer steps.
BENCHMARK_CAPTURE(DitchDepthForFlow, deep_999_9995m, std::string("999.9995"))->Unit(benchmark::kMillisecond);

void DitchFlowForDepth(benchmark::State& state) {
  for (auto _ : state) {
    hydrova::Record flow = hydrova::ditchFlowForDepth(kTrapezoid, "0.4235");
    benchmark::DoNotOptimize(flow);
  }
}
BENCHMARK(DitchFlowForDepth)->Unit(benchmark::kMicrosecond);

void HazenWilliamsLoss(benchmark::State& state) {
  for (auto _ : state) {
    auto loss = hydrova::hazenWilliamsLoss("120", "0.002", "40", "40.5", "100", "20", true);
    benchmark::DoNotOptimize(loss);
  }
}
BENCHMARK(HazenWilliamsLoss)->Unit(benchmark::kMicrosecond);

}  // namespace
