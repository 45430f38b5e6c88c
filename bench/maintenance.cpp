// Synchronize and Clear from Songs missing over 100k songs with none, 10 % and all of
// their files missing, and Append when nothing is new. Goal: all missing <= 2 s for
// 100k; Append is to be dominated by one stat per file.
#include "catalogue/scan/folder_scan.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/data_folder.h"
#include "catalogue/store/ini_file.h"
#include "core/menu_items.h"
#include "core/null_frontend.h"
#include "core/tunaris_core.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kSongs = 100000;

// 100k empty song files in 1000 folders, made once per run and removed at exit.
struct SongTree {
    std::string root;
    std::string music;
    std::string empty;
    std::vector<std::string> files;
    TCoreContext context;

    SongTree()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        root = ::mkdtemp(tmpl.data()) ? tmpl + "/" : throw std::runtime_error("mkdtemp");
        music = root + "music/";
        empty = root + "empty/";
        std::filesystem::create_directories(empty);
        std::filesystem::create_directories(root + "data");
        context.SettingsFolder = root + "data/";
        context.IniFileName = context.SettingsFolder + "tunaris.ini";
        TMemIniFile ini(context.IniFileName);
        // Append re-applies the stored sort mode; path order keeps that step out of the figure.
        ini.WriteInteger("Sortmode", "Mode", 6);
        ini.UpdateFileOrThrow();
        for (int d = 0; d < 1000; ++d) {
            char dir[32];
            std::snprintf(dir, sizeof dir, "d%03d/", d);
            std::filesystem::create_directories(music + dir);
            for (int f = 0; f < kSongs / 1000; ++f) {
                char name[32];
                std::snprintf(name, sizeof name, "f%03d.mp3", f);
                files.push_back(music + dir + name);
                std::ofstream(files.back());
            }
        }
    }
    ~SongTree()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

SongTree& Tree()
{
    static SongTree tree;
    return tree;
}

// Every missingEvery-th song's path names no file (1: all, 0: none).
void Fill(TTunarisCore& core, int missingEvery)
{
    TSongTable& t = core.state.table;
    t = TSongTable{};
    t.Datenbank = core.context.SettingsFolder + "mp3.db";
    t.Reserve(kSongs);
    for (int i = 0; i < kSongs; ++i) {
        Datenrecord r{};
        const bool gone = missingEvery > 0 && i % missingEvery == 0;
        const std::string path = gone ? Tree().root + "gone/" + std::to_string(i) + ".mp3" : Tree().files[i];
        r.Dateiname.SetBytes(path);
        r.Titel.SetBytes("Title " + std::to_string(i));
        t.Add(r);
    }
}

void RunCommand(benchmark::State& state, void (TMaintenanceCommands::*command)())
{
    const int missingEvery = static_cast<int>(state.range(0));
    NullFrontend fe;
    TTunarisCore core(fe, Tree().context);
    core.state.Mp3basedir = Tree().empty;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(core, missingEvery);
        core.state.scan.Control.ScanAborted = false;
        state.ResumeTiming();
        core.Dispatch([&] { (core.maintenance.*command)(); });
    }
    state.counters["songs_left"] = core.state.table.Anzahl;
}

void BM_Synchronize(benchmark::State& state) { RunCommand(state, &TMaintenanceCommands::Synchronize1Click); }
void BM_ClearMissing(benchmark::State& state) { RunCommand(state, &TMaintenanceCommands::CleardeletedfilesbuttonClick); }

// Append over the whole tree when every file is catalogued already.
void BM_AppendNothingNew(benchmark::State& state)
{
    NullFrontend fe;
    TTunarisCore core(fe, Tree().context);
    core.state.Mp3basedir = Tree().music;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(core, 0);
        core.state.scan.Control.ScanAborted = false;
        state.ResumeTiming();
        core.Dispatch([&] { core.maintenance.AppendToDatabase(); });
    }
    state.counters["songs"] = core.state.table.Anzahl;
}

} // namespace

// Range: 0 none missing, 10 every tenth missing, 1 all missing.
BENCHMARK(BM_Synchronize)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClearMissing)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppendNothingNew)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
