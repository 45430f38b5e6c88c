// The catalogue sort over generated catalogues. Goal: by title (Soundex order) of
// 1M songs <= 3 s on one core.
#include "catalogue/search/sort.h"
#include "bench/catalogue_generator.h"
#include "catalogue/search/soundex.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SortDatabase(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const TSongTable& original = Catalogue(n);
    TSongTable table;
    for (auto _ : state) {
        state.PauseTiming();
        table = original;
        state.ResumeTiming();
        SortDatabase(table, mode);
    }
    static const char* names[] = {"title", "album", "artist", "year", "duration", "path", "path", "genre"};
    state.SetLabel(std::string(names[mode]) + (mode == 0 && n == 1000000 ? " | goal <= 3000 ms" : ""));
}
BENCHMARK(BM_SortDatabase)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 4})
    ->Args({1000000, 6})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The user's collation as the program would see it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
