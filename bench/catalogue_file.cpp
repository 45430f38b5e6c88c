// Saves and loads catalogues of 100k and 1M songs (1.37 GB) on a warm cache, and
// reports the memory a loaded song takes (record, path set entry).
#include "catalogue/catalogue_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// A catalogue of realistic paths and tags.
TSongTable makeTable(int n)
{
    TSongTable t;
    t.Reserve(n);
    for (int i = 0; i < n; ++i) {
        Datenrecord r{};
        std::string artist = "Artist " + std::to_string(i / 120);
        std::string album = "Album " + std::to_string(i / 12);
        std::string title = "Title number " + std::to_string(i);
        r.Dateiname.SetBytes("/home/user/Music/" + artist + "/" + album + "/" + std::to_string(i % 12 + 1) + " " + title + ".mp3");
        SetRecordText(r.Titel, title);
        SetRecordText(r.Album, album);
        SetRecordText(r.Artist, artist);
        SetRecordText(r.Jahr, "2001");
        SetRecordText(r.Genre, "Rock");
        SetRecordText(r.Track, std::to_string(i % 12 + 1));
        r.Laenge = 180 + i % 200;
        r.Dateilaenge = 4000000 + i;
        r.Datedatum = 45000.5;
        r.BitRate = 192;
        r.SampleRate = 44100;
        t.Add(r);
    }
    return t;
}

struct TempDir {
    fs::path dir;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
    }
    ~TempDir() { fs::remove_all(dir); }
};

size_t heapInUse()
{
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

void BM_SaveCatalogue(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TempDir tmp;
    TSongTable t = makeTable(n);
    std::string db = (tmp.dir / "mp3.db").string();
    SaveDatabase(db, n, t); // the old file each save replaces
    for (auto _ : state)
        if (!SaveDatabase(db, n, t)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * int64_t(n) * int64_t(sizeof(Datenrecord)));
}

void BM_LoadCatalogue(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TempDir tmp;
    std::string db = (tmp.dir / "mp3.db").string();
    {
        TSongTable t = makeTable(n);
        SaveDatabase(db, n, t);
    }
    double bytesPerSong = 0;
    for (auto _ : state) {
        size_t before = heapInUse();
        TSongTable t;
        LoadDatabase(db, t);
        bytesPerSong = double(heapInUse() - before) / n;
        benchmark::DoNotOptimize(t.Anzahl);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * int64_t(n) * int64_t(sizeof(Datenrecord)));
    state.counters["bytes_per_song"] = bytesPerSong;
}

BENCHMARK(BM_SaveCatalogue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadCatalogue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
