// Renaming after tags and the duplicate finders, each beside the floor it is measured
// against in the same run:
// - rename: 10k real files among 1M records, without the save; floor: lstat + renameat2
//   over a twin tree. Goal <= 1.3x. The save of the 1M records is printed beside it.
// - duplicate-titles file of 1M songs (10 % in groups); floor: SortDatabase(0) +
//   RestoreSortMode. Goal <= 1.2x.
// - the grid variant over 100k rows; floor: SortResults on column 0. Goal <= 1.5x.
// - the folder search over 20k MP3 files with distinct titles; floor: a TagsToRecord
//   loop over them. Goal <= 1.2x.
#include "bench/catalogue_generator.h"
#include "bench/song_files.h"
#include "catalogue/lists/duplicates.h"
#include "catalogue/lists/rename_files.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "core/null_frontend.h"
#include "core/tunaris_core.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Times renaming after tags and the duplicate-title and folder duplicate searches, each next to a
// floor that does the bare work alone. The rename catalogue, the grouped catalogue and the song
// folder are built lazily on first use and shared between each benchmark and its floor. BenchCore
// gives each benchmark a core in a fresh temporary folder, with a frontend that answers the scope
// question with a fixed value. timedRuns restores the input untimed before each timed body, so
// every iteration starts from the same table or grid.
constexpr int kCatalogue = 1000000;
constexpr int kRenamed = 10000;
constexpr int kGridRows = 100000;

// mkdtemp replaces the XXXXXX in place. Failure aborts the run, and the trailing slash lets
// callers append names directly.
std::string tempFolder()
{
    std::string tmpl = (fs::temp_directory_path() / "tunaris-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    return tmpl + "/";
}

// Two names per song; each pass moves every file from one to the other.
std::string songName(int i, bool second) { return "Title " + std::to_string(i) + (second ? " - Artist" : "") + ".mp3"; }

// 1M records, every hundredth one a real file in the chosen folder.
struct RenameSetup {
    // folder and twin are built from root, so root must stay declared before them.
    std::string root = tempFolder();
    std::string folder = root + "Chosen/";
    std::string twin = root + "Twin/";
    TSongTable table;
    RenameSetup()
    {
        fs::create_directories(folder);
        fs::create_directories(twin);
        // The generated catalogue is copied, so the changes below stay in this table only.
        const TSongTable& generated = Catalogue(kCatalogue);
        table = generated;
        table.Datenbank = root + "mp3.db";
        for (int k = 0; k < kRenamed; ++k) {
            // at = k * 100: records 0, 100, …, 999900 become the 10k real files.
            const int32_t at = k * (kCatalogue / kRenamed);
            Datenrecord r = table.Songs[static_cast<size_t>(at)];
            r.Titel.SetBytes("Title " + std::to_string(k));
            r.Artist.SetBytes("Artist");
            r.Dateiname.SetBytes(folder + songName(k, false));
            table.Change(at, r);
            std::ofstream(folder + songName(k, false)) << "song";
            // The twin tree starts with the same first names, so the floor renames the same number
            // of files.
            std::ofstream(twin + songName(k, false)) << "song";
        }
    }
    ~RenameSetup() { fs::remove_all(root); }
};

RenameSetup& renameSetup()
{
    static RenameSetup s;
    return s;
}

void BM_RenameFolder(benchmark::State& state)
{
    RenameSetup& s = renameSetup();
    bool second = false;
    for (auto _ : state) {
        // The pattern alternates each pass, so files move from first to second names and back.
        // With four iterations they end on their first names.
        second = !second;
        TRenameRun run;
        RenameFolderSongs(s.table, s.folder, second ? "%t - %a" : "%t", run);
        // Every pass must rename all 10k files; anything less is reported as an error.
        if (run.Renamed != kRenamed) state.SkipWithError("not every file was renamed");
    }
    state.SetLabel("goal <= 1.3x BM_RenameFloor");
}
BENCHMARK(BM_RenameFolder)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenameFloor(benchmark::State& state)
{
    RenameSetup& s = renameSetup();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        for (int k = 0; k < kRenamed; ++k) {
            // Mirrors the rename's direction: from the name of the last pass to the other one.
            // RENAME_NOREPLACE fails when the target already exists.
            const std::string from = s.twin + songName(k, !second), to = s.twin + songName(k, second);
            struct stat st {};
            if (::lstat(from.c_str(), &st) != 0 ||
                ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
                state.SkipWithError("twin rename failed");
        }
    }
}
BENCHMARK(BM_RenameFloor)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenameSave(benchmark::State& state)
{
    RenameSetup& s = renameSetup();
    NullFrontend frontend;
    for (auto _ : state) SaveCatalogue(s.table, frontend);
    state.SetLabel("the save after a folder, beside the rename");
}
BENCHMARK(BM_RenameSave)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A core over NullFrontend answering the scope question with `scope`.
class ScopeFrontend : public NullFrontend {
public:
    // Every scope question gets scope_, and every folder selection gets `folders` as set by the
    // benchmark.
    explicit ScopeFrontend(int scope) : scope_(scope) {}
    int ChooseRadio(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&) override
    {
        return scope_;
    }
    std::optional<std::vector<std::string>> SelectFolders(const std::string&) override { return folders; }
    std::vector<std::string> folders;

private:
    int scope_;
};

struct BenchCore {
    // root is declared first, so it exists before the core's context is built from it.
    std::string root = tempFolder();
    ScopeFrontend frontend;
    std::unique_ptr<TTunarisCore> core;
    explicit BenchCore(int scope) : frontend(scope)
    {
        TCoreContext context;
        context.SettingsFolder = root;
        context.IniFileName = root + "tunaris.ini";
        core = std::make_unique<TTunarisCore>(frontend, context);
        // Sort mode 6 matches the order groupedCatalogue is sorted in.
        core->state.StoredSortMode = 6;
        frontend.saveAnswer = root + "dup.csv";
    }
    ~BenchCore() { fs::remove_all(root); }
};

// 1M songs in path order, every tenth song's title that of its neighbour.
const TSongTable& groupedCatalogue()
{
    // Built once. Every twentieth song takes its next neighbour's title: 1M / 20 = 50,000 pairs,
    // so 100,000 songs (10 %) share a title.
    static std::unique_ptr<TSongTable> t = [] {
        auto table = GenerateCatalogue(kCatalogue, 7);
        for (int i = 0; i + 1 < table->Anzahl; i += 20) {
            Datenrecord r = table->Songs[i];
            r.Titel = table->Songs[i + 1].Titel;
            table->Change(i, r);
        }
        // Sorted after the title changes, so the table is in sort mode 6 order.
        SortDatabase(*table, 6);
        return table;
    }();
    return *t;
}

// Times body once per iteration; reset runs before it, untimed.
template <class Reset, class Body>
void timedRuns(benchmark::State& state, Reset reset, Body body)
{
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        body();
    }
}

// Keeps the core's own Datenbank path rather than the catalogue's.
void loadGrouped(TSongTable& table)
{
    const std::string db = table.Datenbank;
    table = groupedCatalogue();
    table.Datenbank = db;
}

void BM_DuplicateTitlesFile(benchmark::State& state)
{
    BenchCore b(0);
    timedRuns(
        state, [&] { loadGrouped(b.core->state.table); },
        [&] { b.core->Dispatch([&] { b.core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); }); });
    state.SetLabel("goal <= 1.2x BM_DuplicateTitlesFloor");
}
BENCHMARK(BM_DuplicateTitlesFile)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DuplicateTitlesFloor(benchmark::State& state)
{
    BenchCore b(0);
    TSongTable& table = b.core->state.table;
    timedRuns(
        state, [&] { loadGrouped(table); },
        [&] {
            // The floor: a sort by mode 0 and the restore of the stored mode, without the file
            // output.
            SortDatabase(table, 0);
            RestoreSortMode(table, b.core->state.StoredSortMode);
        });
}
BENCHMARK(BM_DuplicateTitlesFloor)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100k rows of the grouped catalogue's first songs.
void fillGrid(TResultGrid& grid)
{
    const TSongTable& t = groupedCatalogue();
    TGridUpdate update(grid);
    // Row 0 keeps the captions, so rows 1 to 100,000 take records 0 to 99,999.
    grid.SetRowCount(kGridRows + 1);
    for (int row = 1; row <= kGridRows; ++row) {
        const Datenrecord& r = t.Songs[static_cast<size_t>(row - 1)];
        grid.SetCells(0, row, r.Titel.Bytes());
        grid.SetCells(1, row, r.Album.Bytes());
        grid.SetCells(2, row, r.Artist.Bytes());
        grid.SetCells(6, row, r.Dateiname.Bytes());
    }
}

void BM_DuplicateTitlesGrid(benchmark::State& state)
{
    BenchCore b(1);
    timedRuns(
        state, [&] { fillGrid(b.core->state.erg); },
        [&] { b.core->Dispatch([&] { b.core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); }); });
    state.SetLabel("goal <= 1.5x BM_DuplicateTitlesGridFloor");
}
BENCHMARK(BM_DuplicateTitlesGrid)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DuplicateTitlesGridFloor(benchmark::State& state)
{
    BenchCore b(1);
    timedRuns(
        state, [&] { fillGrid(b.core->state.erg); },
        [&] { SortResults(b.core->state.erg, 0, b.core->state.Sortmodus); });
}
BENCHMARK(BM_DuplicateTitlesGridFloor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

const BenchSongFolder& searchSongs()
{
    // 200 folders of 100 files give the 20k songs.
    static BenchSongFolder s(200, 100);
    return s;
}

void BM_FolderSearch(benchmark::State& state)
{
    BenchCore b(kDuplicateOnlyTitle);
    b.frontend.folders = searchSongs().folders();
    for (auto _ : state) b.core->Dispatch([&] { b.core->duplicates.SearchDoubleSongsinafolder1Click(); });
    // After the last run, zeile must be 1; any other value is reported as duplicates among
    // distinct titles.
    if (b.core->state.zeile != 1) state.SkipWithError("distinct titles gave duplicates");
    state.SetLabel("goal <= 1.2x BM_FolderSearchFloor");
}
BENCHMARK(BM_FolderSearch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FolderSearchFloor(benchmark::State& state)
{
    // The path list, the readers and the record are made once outside the timing, so only the tag
    // reads are measured.
    const std::vector<std::string> paths = DuplicateCandidates(searchSongs().folders());
    auto readers = std::make_unique<TReaders>();
    Datenrecord rec;
    for (auto _ : state)
        for (const std::string& p : paths) benchmark::DoNotOptimize(TagsToRecord(*readers, p, rec));
}
BENCHMARK(BM_FolderSearchFloor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
