// Scans 20k small MP3 files (ID3v2.3 tag, Xing frame, a few frames; 100 per folder)
// as New Database does and reports files per second on a warm cache: with 1, 2, 4 and
// 8 reader threads, as the two walks of AddFile did, and with the catalogue's save.
// Beside it, in the same run: TagLib reading the same fields (when installed), and the
// floor of 4 threads doing only stat, open, two reads and close on the same files.
// Each is run 5 times; the "max" line of files_per_second is the best of them.
#include "bench/song_files.h"
#include "catalogue/scan/file_to_record.h"
#include "catalogue/scan/scan_pipeline.h"
#include "catalogue/store/catalogue_file.h"

#include <benchmark/benchmark.h>
#ifdef TUNARIS_HAVE_TAGLIB
#include <taglib/fileref.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
// The song files of the scan.
const BenchSongFolder& songs()
{
    static BenchSongFolder s(kFolders, kFilesPerFolder);
    return s;
}

constexpr int kSongs = kFolders * kFilesPerFolder;

double best(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Five runs and their best rate.
void fiveRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ComputeStatistics("max", best)->ReportAggregatesOnly(true);
}

void countFiles(benchmark::State& state, int found)
{
    if (found != kSongs) state.SkipWithError("not every file was catalogued");
    state.counters["files_per_second"] = benchmark::Counter(double(found) * state.iterations(), benchmark::Counter::kIsRate);
}

// The scan with state.range(0) reader threads (0: as many as it starts by itself);
// the catalogue is saved after it when state.range(1) is 1.
void BM_ScanNewDatabase(benchmark::State& state)
{
    const std::string dir = songs().path();
    const std::string db = dir + "/mp3.db";
    auto readers = std::make_unique<TReaders>();
    int32_t found = 0;
    for (auto _ : state) {
        TSongTable table;
        TAddFileContext ctx{table, *readers}; // a scan without windows
        ctx.ReaderThreads = static_cast<int>(state.range(0));
        ScanSongFiles(ctx, dir);
        if (state.range(1)) SaveDatabase(db, table.Anzahl, table);
        found = table.Anzahl;
    }
    countFiles(state, found);
}
BENCHMARK(BM_ScanNewDatabase)->ArgNames({"readers", "save"})->Args({1, 0})->Args({2, 0})->Args({4, 0})->Args({8, 0})->Args({0, 1})->Apply(fiveRuns);

// The scan as it was: a walk per mask, each file read and added by AddFile.
void BM_ScanTwoWalksOfAddFile(benchmark::State& state)
{
    const std::string dir = songs().path();
    auto readers = std::make_unique<TReaders>();
    int32_t found = 0;
    for (auto _ : state) {
        TSongTable table;
        TAddFileContext ctx{table, *readers};
        ScanFiles(dir, "*.mp3", AddFileForNewDatabase(ctx));
        ScanFiles(dir, "*.wma", AddFileForNewDatabase(ctx));
        found = table.Anzahl;
    }
    countFiles(state, found);
}
BENCHMARK(BM_ScanTwoWalksOfAddFile)->Apply(fiveRuns);

// What the kernel alone costs: 4 threads doing stat, open, a read of the head (64 KiB,
// as the reader's buffer), a read of the last 128 bytes and close on every file.
void BM_FloorStatOpenReadClose(benchmark::State& state)
{
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(songs().path()))
        if (e.is_regular_file() && e.path().extension() == ".mp3") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    const int threads = static_cast<int>(state.range(0));
    std::atomic<int> found{0};
    for (auto _ : state) {
        found = 0;
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                std::vector<char> buf(64 * 1024);
                for (size_t i; (i = next.fetch_add(64)) < paths.size();)
                    for (size_t k = i; k < std::min(i + 64, paths.size()); ++k) {
                        struct stat st {};
                        if (::stat(paths[k].c_str(), &st) != 0) continue;
                        int fd = ::open(paths[k].c_str(), O_RDONLY | O_CLOEXEC);
                        if (fd < 0) continue;
                        ssize_t head = ::pread(fd, buf.data(), buf.size(), 0);
                        ssize_t tail = ::pread(fd, buf.data(), 128, std::max<off_t>(st.st_size - 128, 0));
                        ::close(fd);
                        if (head > 0 && tail > 0) ++found;
                    }
            });
        for (auto& t : pool) t.join();
    }
    countFiles(state, found);
}
BENCHMARK(BM_FloorStatOpenReadClose)->Arg(4)->Apply(fiveRuns);

#ifdef TUNARIS_HAVE_TAGLIB
void BM_TagLibRead(benchmark::State& state)
{
    const std::string dir = songs().path();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".mp3") continue;
            TagLib::MPEG::File f(e.path().c_str(), true, TagLib::AudioProperties::Fast);
            const TagLib::Tag* tag = f.tag();
            const TagLib::AudioProperties* audio = f.audioProperties();
            if (!tag || !audio) continue;
            benchmark::DoNotOptimize(tag->title().to8Bit(true));
            benchmark::DoNotOptimize(tag->artist().to8Bit(true));
            benchmark::DoNotOptimize(tag->album().to8Bit(true));
            benchmark::DoNotOptimize(tag->genre().to8Bit(true));
            benchmark::DoNotOptimize(tag->comment().to8Bit(true));
            benchmark::DoNotOptimize(tag->year() + tag->track());
            benchmark::DoNotOptimize(audio->lengthInSeconds() + audio->bitrate() + audio->sampleRate());
            ++found;
        }
    }
    countFiles(state, found);
}
BENCHMARK(BM_TagLibRead)->Apply(fiveRuns);
#endif

} // namespace

BENCHMARK_MAIN();
