// Histogram counts and box statistics over 1e6 values, against one plain pass over the data
// (the floor any routine that reads every value must pay).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "numeric/box_stats.h"
#include "numeric/histogram.h"

namespace {

// Fixed seed 7 and a Weibull distribution with shape 2 and scale 6, so every benchmark gets the
// same positive, right-skewed values on every run.
std::vector<double> sample(std::size_t n) {
    std::mt19937_64 gen(7);
    std::weibull_distribution<double> dist(2.0, 6.0);
    std::vector<double> v(n);
    for (auto& x : v) x = dist(gen);
    return v;
}

void BM_SumPass(benchmark::State& state) {
    const auto v = sample(static_cast<std::size_t>(state.range(0)));
    // DoNotOptimize keeps the sum live, so the compiler cannot drop the loop and the timing stays
    // an honest floor.
    for (auto _ : state) {
        double s = 0;
        for (double x : v) s += x;
        benchmark::DoNotOptimize(s);
    }
}

void BM_SortCopy(benchmark::State& state) {
    const auto v = sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The copy is inside the loop, so each iteration sorts unsorted data; the copy's cost is
        // timed along with the sort.
        auto c = v;
        std::sort(c.begin(), c.end());
        benchmark::DoNotOptimize(c.data());
    }
}

void BM_HistogramEdges(benchmark::State& state) {
    // The one sample is wrapped as a single series.
    const std::vector<std::vector<double>> series{sample(static_cast<std::size_t>(state.range(0)))};
    for (auto _ : state) benchmark::DoNotOptimize(numeric::histogramEdges(series, 10));
}

void BM_HistogramCounts(benchmark::State& state) {
    const auto v = sample(static_cast<std::size_t>(state.range(0)));
    // Edges are computed once outside the loop, so only the counting is timed.
    const auto edges = numeric::histogramEdges({v}, 10);
    for (auto _ : state) benchmark::DoNotOptimize(numeric::histogramCounts(v, edges));
}

void BM_BoxStats(benchmark::State& state) {
    const auto v = sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(numeric::boxStats(v));
}

// Each Arg becomes state.range(0), so every benchmark runs on 1,000,000 values and reports in
// milliseconds.
BENCHMARK(BM_SumPass)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCopy)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistogramEdges)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistogramCounts)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxStats)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
