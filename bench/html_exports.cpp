// The HTML exports over generated catalogues, warm cache, each beside its peer:
// - the whole catalogue with all 15 fields (1M songs): <= 4x one fwrite + fsync of the
//   same bytes into the same folder; peak memory growth <= 64 MiB;
// - the album track list of 1M songs in one folder: <= 2.5 s;
// - the artist list (1M songs, 20k artists, 1000 marked, 3 fields): <= 0.5 s beyond its
//   two catalogue sorts, which are timed alone.
#include "bench/catalogue_generator.h"
#include "catalogue/search/sort.h"
#include "core/null_frontend.h"
#include "core/tunaris_core.h"
#include "export/html/song_lists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSongs = 1000000;
const std::string kMusic = "/home/user/Music/";

class BenchExportFrontend : public NullFrontend {
public:
    std::optional<std::vector<std::string>> SelectFolders(const std::string& start) override
    {
        return std::vector<std::string>{start};
    }
};

std::string OutFolder()
{
    static std::string dir = [] {
        const char* t = std::getenv("TMPDIR");
        std::string tmpl = std::string(t && *t ? t : "/tmp") + "/tunaris-bench-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }();
    return dir;
}

// A core over a copy of the generated catalogue.
struct BenchCore {
    BenchExportFrontend fe;
    TTunarisCore core{fe, TCoreContext{}};
    explicit BenchCore(int n)
    {
        core.state.table = Catalogue(n);
        core.state.Mp3basedir = kMusic;
        fe.saveAnswer = OutFolder() + "page.html";
        fe.fieldAnswer = std::vector<bool>(15, true);
        fe.buttonAnswer = 0;
    }
};

// Runs an export through the core's dispatcher, as the window does; returns its rows.
int dispatched(TTunarisCore& core, const std::function<int()>& command)
{
    int rows = 0;
    core.Dispatch([&] { rows = command(); });
    return rows;
}

long StatusKiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return 0;
}

void BM_ExportDatabaseHtml(benchmark::State& state)
{
    BenchCore b(kSongs);
    long growth = 0;
    for (auto _ : state) {
        // Peak resident size from here on.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKiB("VmRSS:");
        if (dispatched(b.core, [&] { return b.core.exports.ExportDatabaseasHTML1Click(); }) != kSongs) state.SkipWithError("rows");
        growth = std::max(growth, StatusKiB("VmHWM:") - before);
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(growth) / 1024.0;
    state.SetLabel("goal <= 4x BM_FwriteFsyncPeer, growth <= 64 MiB");
}
BENCHMARK(BM_ExportDatabaseHtml)->Iterations(3)->Unit(benchmark::kMillisecond);

// The peer: the page's bytes written in one piece and made durable.
void BM_FwriteFsyncPeer(benchmark::State& state)
{
    std::string bytes;
    {
        std::ifstream in(OutFolder() + "page.html", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (bytes.empty()) state.SkipWithError("run BM_ExportDatabaseHtml first");
    const std::string path = OutFolder() + "peer.html";
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_FwriteFsyncPeer)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TrackList(benchmark::State& state)
{
    BenchCore b(kSongs);
    // Every song in one folder.
    for (int i = 0; i < kSongs; ++i) {
        Datenrecord r = b.core.state.table.Songs[static_cast<size_t>(i)];
        r.Dateiname.SetBytes(kMusic + "all/" + std::to_string(i) + ".mp3");
        r.Track.SetBytes(std::to_string(1 + i % 20));
        b.core.state.table.Change(i, r);
    }
    b.core.state.Mp3basedir = kMusic + "all";
    for (auto _ : state)
        if (dispatched(b.core, [&] { return b.core.exports.ExportAlbumsTracklistasHTML1Click(); }) == 0) state.SkipWithError("rows");
    state.SetLabel("goal <= 2500 ms");
}
BENCHMARK(BM_TrackList)->Iterations(3)->Unit(benchmark::kMillisecond);

std::vector<int> EveryNth(size_t count, size_t n)
{
    std::vector<int> marked;
    for (size_t i = 0; i < count && marked.size() < n; i += count / n) marked.push_back(static_cast<int>(i));
    return marked;
}

void BM_ArtistList(benchmark::State& state)
{
    BenchCore b(kSongs);
    std::vector<bool> fields(15, false);
    fields[0] = fields[1] = fields[9] = true;
    b.fe.fieldAnswer = fields;
    TSongTable probe = b.core.state.table;
    SortDatabase(probe, 2);
    b.fe.listItemsAnswer = EveryNth(ArtistGenreCandidates(probe, kListByArtist).size(), 1000);
    const TSongTable original = b.core.state.table;
    for (auto _ : state) {
        state.PauseTiming();
        b.core.state.table = original;
        state.ResumeTiming();
        if (dispatched(b.core, [&] { return b.core.exports.ListByArtistGenre(kListByArtist); }) == 0) state.SkipWithError("rows");
    }
    state.SetLabel("goal <= BM_ArtistListSortsPeer + 500 ms");
}
BENCHMARK(BM_ArtistList)->Iterations(3)->Unit(benchmark::kMillisecond);

// The peer: the command's two sorts (by artist, then by title) on the same input.
void BM_ArtistListSortsPeer(benchmark::State& state)
{
    const TSongTable& original = Catalogue(kSongs);
    TSongTable t;
    for (auto _ : state) {
        state.PauseTiming();
        t = original;
        state.ResumeTiming();
        SortDatabase(t, 2);
        SortDatabase(t, 0);
    }
}
BENCHMARK(BM_ArtistListSortsPeer)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
