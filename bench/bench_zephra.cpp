// The sector histogram over 1e7 samples (16 sectors, 6 value edges from the data) against two
// plain loops over the same samples: one that only reads both arrays (the floor of any count),
// and one that counts them into the same table with the bin arithmetic written out by hand for
// these evenly spaced edges. Then the maximum-likelihood Weibull fit of 1e6 values.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/weibull.h"
#include "zephra/histogram.h"
#include "zephra/plot_prep.h"

namespace {

constexpr std::size_t kSamples = 10'000'000;

struct Samples {
    std::vector<double> direction, speed, edges;
};

// Built once, on the first call, as a function-local static that every benchmark shares, so
// generating the data is never timed. The fixed seed gives the same samples on every run.
const Samples& samples() {
    static const Samples s = [] {
        Samples s;
        std::mt19937_64 gen(3);
        std::uniform_real_distribution<double> dir(0.0, 360.0);
        std::weibull_distribution<double> speed(2.0, 6.0);
        s.direction.resize(kSamples);
        s.speed.resize(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i) {
            s.direction[i] = dir(gen);
            s.speed[i] = speed(gen);
        }
        // The hand-written count reads only edges[0], edges[1] and the edge count, treating the
        // edges as evenly spaced, so this call must give at least two equally spaced edges for
        // that loop to bin like the library.
        s.edges = zephra::evenEdges(s.speed, 6);
        return s;
    }();
    return s;
}

void BM_ReadBothArrays(benchmark::State& state) {
    const auto& s = samples();
    for (auto _ : state) {
        double sum = 0;
        // Summing both arrays and passing the sum to DoNotOptimize keeps the compiler from
        // dropping the loads, so this loop measures only reading the two 80 MB arrays.
        for (std::size_t i = 0; i < kSamples; ++i) sum += s.direction[i] + s.speed[i];
        benchmark::DoNotOptimize(sum);
    }
    // Items are iterations times samples, so the report gives samples per second that compare
    // directly across the three counting benchmarks.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}

void BM_HandWrittenCount(benchmark::State& state) {
    const auto& s = samples();
    const int nsector = 16;
    const double w = 360.0 / nsector;
    const double lo = s.edges.front();
    const double step = s.edges[1] - s.edges[0];
    const int nbins = static_cast<int>(s.edges.size());
    for (auto _ : state) {
        // The table is built inside the timed loop so each iteration counts from zero, and its
        // allocation is part of the measured time.
        std::vector<double> table(static_cast<std::size_t>(nbins * nsector), 0.0);
        for (std::size_t i = 0; i < kSamples; ++i) {
            const double d = s.direction[i], v = s.speed[i];
            // The negated test also rejects NaN directions or speeds, because every comparison
            // with NaN is false.
            if (!(d >= 0 && d <= 360 + w / 2 && v >= lo)) continue;
            // The half-sector shift centres sector 0 on north, with w = 22.5: d = 350 gives 361.25
            // / 22.5 = 16.06, and 16 % 16 = 0; d = 11 gives 0.99, so sector 0; d = 12 gives 1.03,
            // so sector 1.
            const int sector = static_cast<int>((d + w / 2) / w) % nsector;
            // Speeds past the last edge fall into the last bin. With lo = 0, step = 2 and 6 bins,
            // v = 15 gives 7, which is clamped to 5.
            const int bin = std::min(static_cast<int>((v - lo) / step), nbins - 1);
            // The table is laid out one row per speed bin, with 16 sector columns in each row.
            table[static_cast<std::size_t>(bin * nsector + sector)] += 1;
        }
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}

void BM_SectorHistogram(benchmark::State& state) {
    const auto& s = samples();
    // The two Args pairs run the library call with both flags off and with both flags on.
    const bool normed = state.range(0) != 0, blowto = state.range(1) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zephra::histogram(s.direction, s.speed, s.edges, 16, normed, blowto));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}

void BM_WeibullFit(benchmark::State& state) {
    std::vector<double> v(static_cast<std::size_t>(state.range(0)));
    std::mt19937_64 gen(4);
    std::weibull_distribution<double> dist(2.0, 6.0);
    for (auto& x : v) x = dist(gen);
    for (auto _ : state) benchmark::DoNotOptimize(numeric::weibullFit(v));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * v.size()));
}

BENCHMARK(BM_ReadBothArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectorHistogram)->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeibullFit)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
