// The window's start over a catalogue of 1M songs against a plain load of the same file
// in the same run: the start may take at most half a second more than the load.
#include "bench/catalogue_generator.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/data_folder.h"
#include "core/tunaris_core.h"
#include "ui/window/tunarisformular.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FormCreateOverLoad(benchmark::State& state)
{
    // Fractional seconds of a steady_clock span.
    std::string root = (fs::temp_directory_path() / "tunaris-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) std::abort();
    TFolderEnvironment env;
    env.Home = root + "/home";
    env.XdgDataHome = root + "/data";
    env.XdgConfigHome = root + "/config";
    env.ProgramPath = root + "/prog/tunaris";
    fs::create_directories(root + "/prog");
    // The catalogue is saved once to SettingsFolder + mp3.db, so every load and every window start
    // reads the same file.
    const TDataFolders folders = InitDataFolders(env);
    const int n = static_cast<int>(state.range(0));
    SaveDatabase(folders.SettingsFolder + "mp3.db", n, Catalogue(n));

    double load = 0, start = 0;
    for (auto _ : state) {
        // The block makes the table's destruction part of the load time.
        auto t0 = std::chrono::steady_clock::now();
        {
            TSongTable table;
            benchmark::DoNotOptimize(LoadDatabase(folders.SettingsFolder + "mp3.db", table));
        }
        load += seconds(std::chrono::steady_clock::now() - t0);

        // The window is built before t0, so only FormCreate is timed and reported as the iteration
        // time.
        auto w = std::make_unique<TTunarisformular>(folders);
        t0 = std::chrono::steady_clock::now();
        w->FormCreate();
        const double s = seconds(std::chrono::steady_clock::now() - t0);
        start += s;
        state.SetIterationTime(s);
        // A start that did not load all n songs fails the run.
        if (w->Core().state.table.Anzahl != n) state.SkipWithError("catalogue not loaded");
        w.reset();
    }
    const double k = static_cast<double>(state.iterations());
    state.counters["load_s"] = load / k;
    state.counters["formcreate_s"] = start / k;
    // Mean extra seconds per start: a load of 2.1 s and a start of 2.4 s give 0.3 s, which is
    // within the label's half-second margin.
    state.counters["extra_s"] = (start - load) / k;
    state.SetLabel((start - load) / k <= 0.5 ? "within load + 0.5 s" : "OVER load + 0.5 s");
    // Removes the catalogue file and the folders made for the run.
    fs::remove_all(root);
}
BENCHMARK(BM_FormCreateOverLoad)->Arg(1000000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is set, so QApplication starts without a display.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
