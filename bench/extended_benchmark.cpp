// The cost of one operation of the extended format against the hardware's
// own long double, on operands like the simulation's: normal numbers of
// moderate size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "extended.h"

namespace {

constexpr int kCount = 1024;

// The engine restarts from the given seed, so Extended and long double get the same doubles for a
// given seed and their timings compare like with like. Magnitudes stay at 0.5 or more, so no
// divisor is zero.
template <typename T>
std::vector<T> operands(unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> magnitude(0.5, 4.0);
  std::vector<T> values;
  // Indices 0, 3, 6 and so on are negated. The sign depends on the index alone, so a[i] and b[i]
  // in binary share it: a sum adds magnitudes, a difference cancels them.
  for (int i = 0; i < kCount; ++i) values.push_back(T(magnitude(random) * (i % 3 ? 1 : -1)));
  return values;
}

template <typename T, typename Operation>
void binary(benchmark::State& state, Operation operation) {
  const std::vector<T> a = operands<T>(1), b = operands<T>(2);
  for (auto _ : state) {
    // Without DoNotOptimize the unused results could let the compiler drop the operation being
    // timed.
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(operation(a[i], b[i]));
  }
  // An iteration runs the operation on all 1024 elements, so the reported rate counts single
  // operations, not passes over the vectors.
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <typename T, typename Operation>
void unary(benchmark::State& state, Operation operation) {
  const std::vector<T> a = operands<T>(3);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(operation(a[i]));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <typename T>
void Add(benchmark::State& state) {
  binary<T>(state, [](T x, T y) { return x + y; });
}
template <typename T>
void Subtract(benchmark::State& state) {
  binary<T>(state, [](T x, T y) { return x - y; });
}
template <typename T>
void Multiply(benchmark::State& state) {
  binary<T>(state, [](T x, T y) { return x * y; });
}
template <typename T>
void Divide(benchmark::State& state) {
  binary<T>(state, [](T x, T y) { return x / y; });
}
template <typename T>
void SquareRoot(benchmark::State& state) {
  // Squaring comes first because a third of the operands are negative; the time therefore includes
  // one multiplication. The unqualified call lets argument-dependent lookup find a sqrt that
  // belongs to T, with std::sqrt as the other candidate.
  unary<T>(state, [](T x) {
    using std::sqrt;
    return sqrt(x * x);
  });
}
template <typename T>
void ToDouble(benchmark::State& state) {
  unary<T>(state, [](T x) { return static_cast<double>(x); });
}

template <typename T>
void FromDouble(benchmark::State& state) {
  // The operands stay double here, since unary<T> would convert them to T before the timed loop.
  const std::vector<double> a = operands<double>(4);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(T(a[i]));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK_TEMPLATE(Add, Extended);
BENCHMARK_TEMPLATE(Add, long double);
BENCHMARK_TEMPLATE(Subtract, Extended);
BENCHMARK_TEMPLATE(Subtract, long double);
BENCHMARK_TEMPLATE(Multiply, Extended);
BENCHMARK_TEMPLATE(Multiply, long double);
BENCHMARK_TEMPLATE(Divide, Extended);
BENCHMARK_TEMPLATE(Divide, long double);
BENCHMARK_TEMPLATE(SquareRoot, Extended);
BENCHMARK_TEMPLATE(SquareRoot, long double);
BENCHMARK_TEMPLATE(ToDouble, Extended);
BENCHMARK_TEMPLATE(ToDouble, long double);
BENCHMARK_TEMPLATE(FromDouble, Extended);
BENCHMARK_TEMPLATE(FromDouble, long double);

}  // namespace

BENCHMARK_MAIN();
