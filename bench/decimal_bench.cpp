// Speed of the decimal operations the formula engine leans on, at the
// default precision of 20 digits.
#include "core/decimal/decimal.h"

#include <benchmark/benchmark.h>

namespace {

using hydrova::Decimal;

void ParseShortText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Decimal("0.0254"));
}
BENCHMARK(ParseShortText);

void FromDouble(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Decimal(1.852));
}
BENCHMARK(FromDouble);

void ToString(benchmark::State& state) {
  const Decimal value = Decimal(2).div(Decimal(3));
  for (auto _ : state) benchmark::DoNotOptimize(value.toString());
}
BENCHMARK(ToString);

void Add(benchmark::State& state) {
  const Decimal a("1234.5678"), b("0.000314159");
  for (auto _ : state) benchmark::DoNotOptimize(a.plus(b));
}
BENCHMARK(Add);

void Multiply(benchmark::State& state) {
  const Decimal a = Decimal(2).div(Decimal(3)), b("10.67");
  for (auto _ : state) benchmark::DoNotOptimize(a.times(b));
}
BENCHMARK(Multiply);

void Divide(benchmark::State& state) {
  const Decimal a("10.67"), b("3.14159265358979323846");
  for (auto _ : state) benchmark::DoNotOptimize(a.div(b));
}
BENCHMARK(Divide);

void SquareRoot(benchmark::State& state) {
  const Decimal a("2.5");
  for (auto _ : state) benchmark::DoNotOptimize(a.sqrt());
}
BENCHMARK(SquareRoot);

void IntegerPower(benchmark::State& state) {
  const Decimal a("0.0125"), n(2);
  for (auto _ : state) benchmark::DoNotOptimize(a.pow(n));
}
BENCHMARK(IntegerPower);

void FractionalPower(benchmark::State& state) {
  // Hazen-Williams: flow to the power 1.852.
  const Decimal q("0.035"), n("1.852");
  for (auto _ : state) benchmark::DoNotOptimize(q.pow(n));
}
BENCHMARK(FractionalPower);

void FractionalPowerPrecision100(benchmark::State& state) {
  const Decimal q("0.035"), n("1.852");
  for (auto _ : state) benchmark::DoNotOptimize(q.pow(n, {100, hydrova::Rounding::HalfUp}));
}
BENCHMARK(FractionalPowerPrecision100);

void Logarithm10(benchmark::State& state) {
  const Decimal a("0.0254");
  for (auto _ : state) benchmark::DoNotOptimize(a.log10());
}
BENCHMARK(Logarithm10);

void Exponential(benchmark::State& state) {
  const Decimal a("2.5");
  for (auto _ : state) benchmark::DoNotOptimize(a.exp());
}
BENCHMARK(Exponential);

void Sine(benchmark::State& state) {
  const Decimal a("0.7");
  for (auto _ : state) benchmark::DoNotOptimize(a.sin());
}
BENCHMARK(Sine);

// The Hazen-Williams head loss as the formula engine evaluates it:
// 10.67 · q^1.852 / (C^1.852 · d^4.87) · L, every step rounded.
void HazenWilliamsSteps(benchmark::State& state) {
  const Decimal q(0.035), c(130.0), d(0.1), length(100.0), k(10.67), n1(1.852), n2(4.87);
  for (auto _ : state) {
    const Decimal numerator = k.times(q.pow(n1));
    const Decimal denominator = c.pow(n1).times(d.pow(n2));
    benchmark::DoNotOptimize(numerator.div(denominator).times(length).toString());
  }
}
BENCHMARK(HazenWilliamsSteps);

}  // namespace

BENCHMARK_MAIN();
