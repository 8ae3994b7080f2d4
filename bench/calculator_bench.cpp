// One press of tool 1001's calculate button (input checks, flow conversion,
// Hazen-Williams loss, pressure conversions, economic-velocity verdict and
// display) and its report, on the shipped pipe table and template.
#include "calculators/framework/calculator.h"
#include "calculators/framework/registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using hydrova::Record;

std::string readFile(const std::string& name) {
  std::ifstream in(std::string(HYDROVA_DATA_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The template as the service sends it: every byte percent-escaped.
std::string percentEncoded(const std::string& text) {
  std::string out;
  char escape[4];
  for (const unsigned char c : text) {
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    out += escape;
  }
  return out;
}

hydrova::calc::Calculator openedTool1001() {
  const auto* tool = hydrova::calc::findTool(1001);
  hydrova::calc::Calculator calc(*tool, [](const std::string& message) {
    throw std::runtime_error("unexpected toast: " + message);
  });
  Record data = Record::object();
  data["datebase_pipe"] = Record::parse(readFile("datebase_pipe.json"));
  data["calcbook_01001"] = percentEncoded(readFile("calcbook_01001.txt"));
  calc.receiveData(data);
  calc.setDefaults();
  calc.change("I_管径id", 8);
  return calc;
}

void calculatePress(benchmark::State& state) {
  auto calc = openedTool1001();
  for (auto _ : state) {
    benchmark::DoNotOptimize(calc.calculate("MPa"));
  }
}
BENCHMARK(calculatePress)->Unit(benchmark::kMicrosecond);

void reportRender(benchmark::State& state) {
  auto calc = openedTool1001();
  calc.calculate("MPa");
  for (auto _ : state) {
    auto report = calc.report();
    benchmark::DoNotOptimize(report.text);
  }
}
BENCHMARK(reportRender)->Unit(benchmark::kMicrosecond);

}  // namespace
