// Saves and loads catalogues of 100k and 1M songs (1.37 GB) on a warm cache, and
// reports the memory a loaded song takes (record, search columns, path table). The
// load is measured against a plain read() of the same file in the same run.
#include "catalogue/store/catalogue_file.h"
#include "catalogue/search/sort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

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

// Resident memory of the process, in bytes.
size_t residentBytes()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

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
    double residentPerSong = 0, addressSpacePerSong = 0;
    for (auto _ : state) {
        const size_t heapBefore = heapInUse(), residentBefore = residentBytes();
        TSongTable t;
        LoadDatabase(db, t);
        residentPerSong = double(residentBytes() - residentBefore) / n;
        // Counts the room the search columns reserve for the longest texts, never touched.
        addressSpacePerSong = double(heapInUse() - heapBefore) / n;
        benchmark::DoNotOptimize(t.Anzahl);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * int64_t(n) * int64_t(sizeof(Datenrecord)));
    state.counters["resident_per_song"] = residentPerSong;
    state.counters["address_space_per_song"] = addressSpacePerSong;
}

// The floor: read() of the whole file into fresh anonymous memory under the same
// huge-page advice the load gives its records, in blocks of 16 MB.
double plainReadSeconds(const std::string& path)
{
    const auto t0 = std::chrono::steady_clock::now();
    const size_t size = fs::file_size(path);
    int fd = ::open(path.c_str(), O_RDONLY);
    void* mem = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fd < 0 || mem == MAP_FAILED) std::abort();
    constexpr uintptr_t kHuge = 2u << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(mem) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(mem) + size) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    char* dst = static_cast<char*>(mem);
    for (size_t done = 0; done < size;) {
        const ssize_t r = ::read(fd, dst + done, std::min<size_t>(16 << 20, size - done));
        if (r <= 0) std::abort();
        done += static_cast<size_t>(r);
    }
    ::close(fd);
    benchmark::DoNotOptimize(dst[size / 2]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::munmap(mem, size);
    return seconds;
}

// Load and plain read side by side, best of five rounds each, in alternation; the
// table's memory per song counts its records, columns and (built) path table.
void BM_LoadVersusPlainRead(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TempDir tmp;
    std::string db = (tmp.dir / "mp3.db").string();
    {
        TSongTable t = makeTable(n);
        SaveDatabase(db, n, t);
    }
    double bestLoad = 1e9, bestRead = 1e9, bytesPerSong = 0, residentPerSong = 0;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            bestRead = std::min(bestRead, plainReadSeconds(db));
            const size_t before = residentBytes();
            const auto t0 = std::chrono::steady_clock::now();
            TSongTable t;
            LoadDatabase(db, t);
            bestLoad = std::min(bestLoad, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            t.HasPath(""); // the path table Append and Synchronize build at their first look-up
            bytesPerSong = double(t.MemoryBytes()) / n;
            residentPerSong = double(residentBytes() - before) / n;
        }
    }
    state.counters["load_ms"] = bestLoad * 1e3;
    state.counters["read_ms"] = bestRead * 1e3;
    state.counters["load_per_read"] = bestLoad / bestRead;
    state.counters["bytes_per_song"] = bytesPerSong;
    state.counters["resident_per_song"] = residentPerSong;
    state.SetLabel("goals: load_per_read <= 1.2, bytes_per_song <= 1450");
}

// What the first search and the first path look-up after a sort cost: the sort leaves
// the search columns to be rebuilt and renumbers the path table.
void BM_ColumnsAndPathsAfterSort(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TSongTable t = makeTable(n);
    double columns = 1e9, paths = 1e9;
    int mode = 4;
    for (auto _ : state) {
        mode = mode == 4 ? 5 : 4; // by path, by duration: each sort moves the records
        SortDatabase(t, mode);
        const auto t0 = std::chrono::steady_clock::now();
        for (TSearchField f : {TSearchField::Title, TSearchField::Album, TSearchField::Artist}) t.SearchColumn(f);
        const auto t1 = std::chrono::steady_clock::now();
        t.HasPath("");
        const auto t2 = std::chrono::steady_clock::now();
        columns = std::min(columns, std::chrono::duration<double>(t1 - t0).count());
        paths = std::min(paths, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["columns_ms"] = columns * 1e3;
    state.counters["first_path_lookup_ms"] = paths * 1e3;
}

// A damaged catalogue where every record has the same path (a zero-filled file): the
// first path look-up builds the table, then every record is renamed away in turn.
void BM_IdenticalPaths(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TempDir tmp;
    std::string db = (tmp.dir / "mp3.db").string();
    {
        std::ofstream out(db, std::ios::binary);
        const std::string zeros(sizeof(Datenrecord), '\0');
        for (int i = 0; i < n; ++i) out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    double build = 1e9, rename = 1e9, bytesPerSong = 0;
    for (auto _ : state) {
        TSongTable t;
        LoadDatabase(db, t);
        const auto t0 = std::chrono::steady_clock::now();
        t.HasPath("");
        const auto t1 = std::chrono::steady_clock::now();
        bytesPerSong = double(t.MemoryBytes()) / n;
        for (int i = 0; i < n; ++i) {
            Datenrecord r = t.Songs[i];
            r.Dateiname.SetBytes("/m/" + std::to_string(i) + ".mp3");
            t.Change(i, r);
        }
        const auto t2 = std::chrono::steady_clock::now();
        build = std::min(build, std::chrono::duration<double>(t1 - t0).count());
        rename = std::min(rename, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["build_ms"] = build * 1e3;
    state.counters["rename_all_ms"] = rename * 1e3;
    state.counters["bytes_per_song"] = bytesPerSong;
}

BENCHMARK(BM_SaveCatalogue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadCatalogue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadVersusPlainRead)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColumnsAndPathsAfterSort)->Arg(1000000)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdenticalPaths)->Arg(50000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
