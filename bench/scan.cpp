// Scans 20k small MP3 files (ID3v2.3 tag, Xing frame, a few frames; 100 per folder)
// as New Database does and reports files per second on a warm cache; with TagLib
// installed, also walks the same files reading the same fields with TagLib.
#include "catalogue/catalogue_file.h"
#include "catalogue/file_to_record.h"
#include "bench/song_files.h"

#include <benchmark/benchmark.h>
#ifdef TUNARIS_HAVE_TAGLIB
#include <taglib/fileref.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

void BM_ScanNewDatabase(benchmark::State& state)
{
    const std::string dir = songs().path();
    const std::string db = dir + "/mp3.db";
    auto readers = std::make_unique<TReaders>();
    int32_t found = 0;
    for (auto _ : state) {
        TSongTable table;
        TAddFileContext ctx{table, *readers}; // a scan without windows
        ScanFiles(dir, "*.mp3", AddFileForNewDatabase(ctx));
        ScanFiles(dir, "*.wma", AddFileForNewDatabase(ctx));
        SaveDatabase(db, table.Anzahl, table);
        found = table.Anzahl;
    }
    if (found != kFolders * kFilesPerFolder) state.SkipWithError("not every file was catalogued");
    state.counters["files_per_second"] = benchmark::Counter(double(found) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScanNewDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (found != kFolders * kFilesPerFolder) state.SkipWithError("not every file was read");
    state.counters["files_per_second"] = benchmark::Counter(double(found) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TagLibRead)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
