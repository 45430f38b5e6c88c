// The SQL, CSV, text and file-list exports of a 1M-song catalogue, each next to its
// peer measured in the same run:
// - the SQL command (script + fresh database) against the sqlite3 shell importing the
//   same rows as CSV into the same table, and against running the script line by line;
// - CSV, text and file list against one fwrite + fsync of the same bytes into the same folder.
// Peak memory growth of each export is reported as peak_growth_MiB.
#include "bench/catalogue_generator.h"
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/store/song_fields.h"
#include "core/null_frontend.h"
#include "core/tunaris_core.h"
#include "export/csv.h"
#include "export/csv_text_exports.h"
#include "export/report_file.h"
#include "export/song_folders.h"
#include "export/sql/sql_exports.h"
#include "export/sql/sqlite_db.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Row count of the catalogue that Songs() builds once for every export here.
constexpr int kSongs = 1'000'000;

// Temporary folder shared by one run. The path keeps a trailing slash so operator/ can append a
// file name by plain concatenation. The destructor removes the folder and everything in it.
struct Workspace {
    std::string dir;
    Workspace()
    {
        std::string tmpl = (fs::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        dir += "/";
    }
    ~Workspace() { fs::remove_all(dir); }
    std::string operator/(const std::string& name) const { return dir + name; }
};

// Function-local static: the folder is created on first use and lives until exit. Files one
// benchmark writes, such as all.sql and songs.csv, are therefore still there for benchmarks
// registered after it.
Workspace& Work()
{
    static Workspace w;
    return w;
}

// The generated catalogue with the further text fields filled, so all 15 carry text.
TSongTable& Songs()
{
    // Built once on first call. Each record is copied, given the extra text and written back
    // through Change. For i = 1234 this gives Publisher "Label 34", Track "15" and Lyricist
    // "Lyricist 234". Composer and the Orig fields repeat Artist, Album and Jahr.
    static TSongTable* table = [] {
        TSongTable& t = Catalogue(kSongs);
        for (int i = 0; i < t.Anzahl; ++i) {
            Datenrecord r = t.Songs[i];
            r.Composer.SetBytes(r.Artist.Bytes());
            r.Publisher.SetBytes("Label " + std::to_string(i % 300));
            r.Track.SetBytes(std::to_string(i % 20 + 1));
            r.Copyright.SetBytes("(c) " + std::string(r.Jahr.Bytes()));
            r.Comment.SetBytes("Ripped from CD, " + std::string(r.Album.Bytes()));
            r.OrigArtist.SetBytes(r.Artist.Bytes());
            r.OrigAlbumTitel.SetBytes(r.Album.Bytes());
            r.OrigReleaseYear.SetBytes(r.Jahr.Bytes());
            r.OrigLyricst.SetBytes("Lyricist " + std::to_string(i % 1000));
            t.Change(i, r);
        }
        return &t;
    }();
    return *table;
}

// Returns the number after key on the first line of /proc/self/status that starts with key; rfind
// at position 0 is a prefix test, and atol skips the whitespace and stops at " kB". A missing key
// or unreadable file gives 0.
long statusKiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Peak resident memory above the resident memory at the start of the measurement.
class TPeakGrowth {
public:
    TPeakGrowth()
    {
        // Writing 5 to clear_refs resets the process's peak resident size, so VmHWM read later
        // counts only the peak reached after this point.
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusKiB("VmRSS:");
    }
    // The kernel reports KiB; dividing by 1024 gives MiB.
    double MiB() const { return (statusKiB("VmHWM:") - start_) / 1024.0; }

private:
    long start_;
};

// Every export field selected.
const std::vector<bool> kAllFields(kExportFieldCount, true);

// --- SQL ---

void BM_SqlCatalogueCommand(benchmark::State& state)
{
    Songs();
    NullFrontend fe;
    // Preset answers of the null frontend: all fields, and the script path inside the workspace.
    fe.fieldAnswer = kAllFields;
    fe.saveAnswer = Work() / "all.sql";
    TTunarisCore core(fe, TCoreContext{});
    // The shared table is swapped in rather than copied, so no million-record copy is made or
    // timed. The swap after the loop hands it back for the benchmarks that follow.
    std::swap(core.state.table, Songs());
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the database of the previous iteration, so every timed run creates it anew.
        fs::remove(Work() / "all.db");
        TPeakGrowth growth;
        state.ResumeTiming();
        core.Dispatch([&core] { core.exports.ExportallTagsasSQLScript1Click(); });
        state.PauseTiming();
        // Growth is read with timing paused; the counter keeps the largest value over the
        // iterations.
        peak = std::max(peak, growth.MiB());
        state.ResumeTiming();
    }
    std::swap(core.state.table, Songs());
    state.counters["peak_growth_MiB"] = peak;
}

// The same rows as CSV (header line first) for the shell's import.
void writeImportCsv()
{
    // Written once per process; later calls reuse the file.
    static bool done = false;
    if (done) return;
    TReportFile f;
    f.Open(Work() / "songs.csv");
    const TSongTable& t = Songs();
    // The import skips this header. Each data line is the row index, then every export field in
    // FieldValue order, then the file name, each quoted by CsvField.
    f.Line("id,Title,Album,Artist,Genre,Composer,Publisher,Copyright,Comment,Tracknumber,Duration,Year,"
           "OriginalArtist,OriginalReleaseYear,OriginalAlbumTitel,OriginalLyricist,Filename");
    for (int i = 0; i < t.Anzahl; ++i) {
        std::string line = std::to_string(i);
        for (int k = 0; k < kExportFieldCount; ++k) line += "," + CsvField(FieldValue(t, k, i), "\"");
        line += "," + CsvField(t.Songs[i].Dateiname.Bytes(), "\"");
        f.Line(line);
    }
    f.Commit();
    done = true;
}

void BM_PeerSqliteShellImport(benchmark::State& state)
{
    writeImportCsv();
    const std::string db = Work() / "import.db";
    // The same table definition the SQL export builds, so the shell imports into the same columns.
    const std::string definition = CatalogueTableDefinition(Songs(), kAllFields);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(db);
        {
            TSqliteDb d;
            d.Open(db);
            d.Exec(definition);
        }
        const std::string cmd = "sqlite3 '" + db + "' \".import --csv --skip 1 '" + (Work() / "songs.csv") +
                                "' TunarisComplete\"";
        state.ResumeTiming();
        // std::system runs the import in a child process, which is why the registration measures
        // real time.
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 import failed");
    }
}

void BM_PeerScriptLineByLine(benchmark::State& state)
{
    const std::string script = Work() / "all.sql";
    // Replays the script BM_SqlCatalogueCommand left in the workspace, so that benchmark has to
    // run earlier in the same process.
    if (!fs::exists(script)) {
        state.SkipWithError("run BM_SqlCatalogueCommand first");
        return;
    }
    const std::string db = Work() / "lines.db";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(db);
        state.ResumeTiming();
        TSqliteDb d;
        d.Open(db);
        std::ifstream in(script, std::ios::binary);
        int errors = 0;
        for (std::string line; std::getline(in, line);) {
            // A trailing carriage return is dropped so CRLF scripts run the same.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Each line runs on its own. A failing line is counted instead of stopping the replay,
            // and any nonzero count marks the run as failed.
            try {
                d.Exec(line);
            } catch (const ESqliteError&) {
                ++errors;
            }
        }
        if (errors) state.SkipWithError("line-by-line replay had errors");
    }
}

// --- CSV, text, file list and their fwrite + fsync peer ---

void fwriteFsync(const std::string& bytes, const std::string& path)
{
    // The bytes go out in one call. stdio is flushed before fsync so every byte has reached the
    // kernel when the sync starts.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
}

template <typename Write>
void exportAndPeer(benchmark::State& state, const std::string& name, Write write)
{
    const std::string path = Work() / name;
    // Argument 1 runs the peer. The export's own output is produced once if missing and read into
    // memory outside the timing, so the peer writes exactly the same bytes next to it as path +
    // ".peer".
    const bool peer = state.range(0) == 1;
    std::string bytes;
    if (peer) {
        if (!fs::exists(path)) write(path);
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Reset per iteration, so the peak covers only this run.
        TPeakGrowth growth;
        state.ResumeTiming();
        if (peer) fwriteFsync(bytes, path + ".peer");
        else write(path);
        state.PauseTiming();
        peak = std::max(peak, growth.MiB());
        state.ResumeTiming();
    }
    // Only the export reports memory growth; the peer's buffer is filled before any measurement
    // starts.
    if (!peer) state.counters["peak_growth_MiB"] = peak;
    state.SetLabel(peer ? "fwrite+fsync" : "export");
}

void BM_CsvExport(benchmark::State& state)
{
    exportAndPeer(state, "songs_export.csv", [](const std::string& path) {
        TReportFile f;
        f.Open(path);
        WriteSongsCsv(f, Songs(), SongsInFolders(Songs(), {""}, TFolderOrder::SongMajor), kAllFields, {});
        f.Commit();
    });
}

void BM_TextExport(benchmark::State& state)
{
    exportAndPeer(state, "songs.txt", [](const std::string& path) {
        // The folder order and the column widths are both computed inside the lambda, so they are
        // part of the timed export.
        const std::vector<int32_t> songs = SongsInFolders(Songs(), {""}, TFolderOrder::FolderMajor);
        const TTextTableWidths widths = TextTableWidths(Songs(), songs, 5);
        TReportFile f;
        f.Open(path);
        WriteTextTable(f, Songs(), songs, widths, 5);
        f.Commit();
    });
}

TResultGrid& Grid()
{
    // A caption row plus one row per song, with song i in row i + 1, built once. BM_FileListExport
    // builds it before exportAndPeer, so filling it is never timed.
    static TResultGrid* grid = [] {
        auto* g = new TResultGrid;
        WriteGridCaptions(*g, "None");
        g->SetRowCount(Songs().Anzahl + 1);
        for (int i = 0; i < Songs().Anzahl; ++i) WriteSongRow(*g, i + 1, Songs().Songs[i]);
        return g;
    }();
    return *grid;
}

void BM_FileListExport(benchmark::State& state)
{
    Grid();
    exportAndPeer(state, "files.txt", [](const std::string& path) {
        TReportFile f;
        f.Open(path);
        WriteFileList(f, Grid());
        f.Commit();
    });
}

} // namespace

// Real time is measured because fsync waits and the child shell process don't show in this
// process's CPU time. Fixed iteration counts keep the million-song runs short.
BENCHMARK(BM_SqlCatalogueCommand)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PeerSqliteShellImport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PeerScriptLineByLine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// Arg 0 measures the export, Arg 1 its fwrite + fsync peer.
BENCHMARK(BM_CsvExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TextExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FileListExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
