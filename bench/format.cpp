/*
 * Times Format building hh:mm:ss from a seconds count that rises by one each iteration.
 */
#include "platform/format.h"

#include <benchmark/benchmark.h>

static void BM_FormatDuration(benchmark::State& state)
{
    long long s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format("%.2d:%.2d:%.2d", {s / 3600, s / 60 % 60, s % 60}));
        ++s;
    }
}
BENCHMARK(BM_FormatDuration);

BENCHMARK_MAIN();
