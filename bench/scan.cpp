// Scans 20k small MP3 files (ID3v2.3 tag, Xing frame, a few frames; 100 per folder)
// as New Database does and reports files per second on a warm cache; with TagLib
// installed, also walks the same files reading the same fields with TagLib.
#include "catalogue/catalogue_file.h"
#include "catalogue/file_to_record.h"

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
constexpr int kFrameLength = 417; // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding

void putFrame(std::string& out, const char* id, const std::string& text)
{
    uint32_t n = static_cast<uint32_t>(text.size() + 1);
    out += id;
    out += {char(n >> 24), char(n >> 16), char(n >> 8), char(n), 0, 0, 0};
    out += text;
}

std::string makeSong(int i)
{
    std::string frames;
    putFrame(frames, "TIT2", "Song title number " + std::to_string(i));
    putFrame(frames, "TPE1", "Artist " + std::to_string(i / 1000));
    putFrame(frames, "TALB", "Album " + std::to_string(i / kFilesPerFolder));
    putFrame(frames, "TYER", "2010");
    putFrame(frames, "TCON", "(8)");
    putFrame(frames, "TRCK", std::to_string(i % kFilesPerFolder + 1));
    putFrame(frames, "COMM", std::string("eng\0", 4) + "A comment");
    uint32_t s = static_cast<uint32_t>(frames.size());
    std::string file = {'I', 'D', '3', 3, 0, 0, char(s >> 21 & 0x7F), char(s >> 14 & 0x7F), char(s >> 7 & 0x7F), char(s & 0x7F)};
    file += frames;
    const char header[4] = {'\xFF', '\xFB', '\x90', '\x00'};
    std::string frame(kFrameLength, '\0');
    std::memcpy(frame.data(), header, 4);
    std::string xing = frame;
    std::memcpy(xing.data() + 36, "Xing\0\0\0\x01\0\0\0\x0A", 12); // frame count present: 10
    file += xing;
    for (int k = 0; k < 10; ++k) file += frame;
    return file;
}

class SongFolder {
public:
    SongFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        for (int f = 0; f < kFolders; ++f) {
            fs::path folder = dir_ / ("Album " + std::to_string(f));
            fs::create_directory(folder);
            for (int k = 0; k < kFilesPerFolder; ++k) {
                int i = f * kFilesPerFolder + k;
                std::ofstream(folder / (std::to_string(k + 1) + " Song " + std::to_string(i) + ".mp3"), std::ios::binary) << makeSong(i);
            }
        }
    }
    ~SongFolder() { fs::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
};

const SongFolder& songs()
{
    static SongFolder s;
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
