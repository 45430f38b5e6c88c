// The Evaluation menu's files over 1M generated songs, each against a floor measured
// in the same iteration. Goals:
// - missing tags, all three tags asked for: <= 1.5x the floor with every song
//   incomplete, <= 1x with 10 % incomplete (song lines and folder lines); the floor
//   writes every record's four fields as one CSV line into memory, testing nothing;
// - statistics (artist with Soundex off and on, album, duration; minimum 10):
//   <= 1.3x SortDatabase(the kind's mode) plus RestoreSortMode;
// - folder summary over 100k folders: <= 1.5x SortDatabase(6) plus RestoreSortMode.
// The reported time is the command's; the counters give the floor and the ratio.
#include "bench/catalogue_generator.h"
#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/search/search_run.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/song_fields.h"
#include "core/null_frontend.h"
#include "core/tunaris_core.h"
#include "export/csv.h"
#include "export/html/evaluation_pages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr int kSongs = 1000000;

double msOf(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A folder for the outputs and the settings file (stored sort mode 0), removed at exit.
struct Scratch {
    Scratch()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl + "/";
        SaveSortMode(dir + "tunaris.ini", 0);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};
Scratch& scratch()
{
    static Scratch s;
    return s;
}

// The generated catalogue with the artist cleared in percent of its songs (one kept at a time).
const TSongTable& incomplete(int percent)
{
    static std::unique_ptr<TSongTable> table;
    static int made = -1;
    if (made != percent) {
        table.reset();
        table = std::make_unique<TSongTable>(Catalogue(kSongs));
        for (int i = 0; i < table->Anzahl; ++i)
            if (i % 100 < percent) {
                Datenrecord r = table->Songs[static_cast<size_t>(i)];
                r.Artist.SetBytes("");
                table->Change(i, r);
            }
        made = percent;
    }
    return *table;
}

// 1M songs in 100k folders, two levels below the music folder.
const TSongTable& inFolders()
{
    static std::unique_ptr<TSongTable> t;
    if (!t) {
        t = std::make_unique<TSongTable>(Catalogue(kSongs));
        for (int i = 0; i < t->Anzahl; ++i) {
            const int folder = static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % 100000u);
            Datenrecord r = t->Songs[static_cast<size_t>(i)];
            r.Dateiname.SetBytes("/home/user/Music/Artist " + std::to_string(folder / 100) + "/Album " +
                                 std::to_string(folder) + "/" + std::to_string(i) + ".mp3");
            t->Change(i, r);
        }
    }
    return *t;
}

// Arguments: percent of incomplete songs, folder mode.
void BM_MissingTags(benchmark::State& state)
{
    const int percent = static_cast<int>(state.range(0));
    const bool folders = state.range(1) != 0;
    const TSongTable& table = incomplete(percent);
    TResultGrid grid;
    WriteGridCaptions(grid, "None");
    const std::string path = scratch().dir + "missing.csv";
    double floorMs = 0, commandMs = 0;
    int32_t count = 0;
    for (auto _ : state) {
        floorMs += msOf([&] {
            std::string buffer;
            std::vector<std::string> fields(4);
            for (int i = 0; i < table.Anzahl; ++i) {
                const Datenrecord& r = table.Songs[static_cast<size_t>(i)];
                fields[0] = CsvField(r.Dateiname.Bytes(), "\"");
                fields[1] = CsvField(RecordText(r.Titel), "\"");
                fields[2] = CsvField(RecordText(r.Album), "\"");
                fields[3] = CsvField(RecordText(r.Artist), "\"");
                buffer += CsvLine(fields, ";");
                buffer += "\r\n";
            }
            benchmark::DoNotOptimize(buffer.data());
        });
        const double ms = msOf([&] {
            count = WriteMissingTagsCsv(path, MissingTagsHeader(grid), folders, ";", "\"",
                                        [&](const TMissingTagSink& sink) {
                                            return EmitMissingTagsOfCatalogue(table, {true, true, true}, folders, sink);
                                        });
        });
        commandMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["floor_ms"] = floorMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? commandMs / floorMs : 0;
    state.SetLabel(std::string(percent == 100 ? "goal ratio <= 1.5" : "goal ratio <= 1.0") + " | " +
                   std::to_string(percent) + " % incomplete, " + (folders ? "folder" : "song") + " lines, count " +
                   std::to_string(count));
}
BENCHMARK(BM_MissingTags)
    ->Args({100, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A core over the null frontend, answering the dialogs with the given choices.
struct BenchCore {
    NullFrontend fe;
    std::unique_ptr<TTunarisCore> core;
    BenchCore()
    {
        TCoreContext context;
        context.SettingsFolder = scratch().dir;
        context.IniFileName = scratch().dir + "tunaris.ini";
        core = std::make_unique<TTunarisCore>(fe, context);
        fe.statisticsAnswer = TStatisticsChoice{1, 10};
    }
};

// One page command against its sort and restore alone, both from the same starting order.
void comparePage(benchmark::State& state, const TSongTable& original, int sortMode, bool soundex,
                 const std::function<void(TEvaluationExportCommands&)>& command, const std::string& label)
{
    BenchCore b;
    b.fe.saveAnswer = scratch().dir + "page.html";
    b.core->state.searchOptions.SoundexSearch = soundex;
    TSongTable& table = b.core->state.table;
    double floorMs = 0, commandMs = 0;
    for (auto _ : state) {
        table = original;
        floorMs += msOf([&] {
            SortDatabase(table, sortMode);
            RestoreSortMode(table, b.core->state.StoredSortMode);
        });
        table = original;
        const double ms = msOf([&] { b.core->Dispatch([&] { command(b.core->evaluationExports); }); });
        commandMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["floor_ms"] = floorMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = floorMs > 0 ? commandMs / floorMs : 0;
    state.SetLabel(label);
}

// Arguments: kind, Soundex.
void BM_Statistics(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const bool soundex = state.range(1) != 0;
    static const char* names[] = {"", "artist", "album", "genre", "year", "duration"};
    comparePage(
        state, Catalogue(kSongs), StatisticSortMode(kind), soundex,
        [kind](TEvaluationExportCommands& e) { e.StatisticsClick(kind); },
        std::string("goal ratio <= 1.3 | ") + names[kind] + (soundex ? ", Soundex" : ""));
}
BENCHMARK(BM_Statistics)
    ->Args({kStatisticArtist, 0})
    ->Args({kStatisticArtist, 1})
    ->Args({kStatisticAlbum, 0})
    ->Args({kStatisticDuration, 0})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Argument: the order.
void BM_FolderSummary(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    comparePage(
        state, inFolders(), 6, false, [order](TEvaluationExportCommands& e) { e.FolderSummary(order); },
        "goal ratio <= 1.5 | 100k folders, order " + std::to_string(order));
}
BENCHMARK(BM_FolderSummary)
    ->Arg(kFolderOrderAlphabetical)
    ->Arg(kFolderOrderTotalLength)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
