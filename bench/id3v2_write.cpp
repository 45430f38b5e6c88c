// Writing album and track into copies of a 5 MB MP3: rebuilt when the tag has no padding
// (one sequential copy of the audio into a new file), in place when it has (only the tag
// bytes). Copies: TUNARIS_BENCH_COPIES (default 1000), in $TMPDIR or /tmp.
#include "platform/paths.h"
#include "platform/process_io.h"
#include "tags/id3v2_tag.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Copies {
    std::string folder;
    std::vector<std::string> files;

    Copies()
    {
        const char* n = std::getenv("TUNARIS_BENCH_COPIES");
        const int count = n ? std::atoi(n) : 1000;
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = IncludeTrailingPathDelimiter(tmp && *tmp ? tmp : "/tmp") + "bench-id3v2-write-XXXXXX";
        folder = ::mkdtemp(tmpl.data());
        // A tag whose frames fill it exactly, then 5 MB of audio.
        TID3v2Tag tag;
        tag.SetTitle("A title");
        tag.SetArtist("An artist");
        tag.SetAlbum("An album");
        tag.SetUsePadding(false);
        TMemoryStream file(std::vector<uint8_t>(5 << 20, 0x55));
        tag.WriteToStream(file);
        std::string first = folder + "/song0.mp3";
        std::ofstream(first, std::ios::binary).write(reinterpret_cast<const char*>(file.Data().data()), std::streamsize(file.Size()));
        files.push_back(first);
        for (int i = 1; i < count; ++i) {
            std::string name = folder + "/song" + std::to_string(i) + ".mp3";
            std::filesystem::copy_file(first, name);
            files.push_back(name);
        }
    }
    ~Copies() { std::filesystem::remove_all(folder); }
};

Copies& SharedCopies()
{
    static Copies copies;
    return copies;
}

// A tag read without padding is written back without padding, so every write of the
// first benchmark rebuilds; the second gives the copies padding first (not measured).
void WriteAlbumAndTrack(benchmark::State& state, bool inPlace)
{
    Copies& c = SharedCopies();
    if (inPlace) {
        for (auto& file : c.files) {
            TID3v2Tag tag;
            tag.ReadFromFile(file);
            tag.SetUsePadding(true);
            tag.WriteToFile(file);
        }
    }
    size_t i = 0;
    uint64_t r0, w0, r1, w1;
    ProcessIo(r0, w0);
    for (auto _ : state) {
        TID3v2Tag tag;
        const std::string& file = c.files[i++ % c.files.size()];
        tag.ReadFromFile(file);
        tag.SetAlbum("Copied album");
        tag.SetTrack(std::to_string(i));
        if (tag.WriteToFile(file) != MP3ERR_None) state.SkipWithError("write failed");
    }
    ProcessIo(r1, w1);
    using C = benchmark::Counter;
    state.counters["MB_read/file"] = C(double(r1 - r0) / 1e6, C::kAvgIterations);
    state.counters["MB_written/file"] = C(double(w1 - w0) / 1e6, C::kAvgIterations);
}

void BM_WriteRebuild(benchmark::State& s) { WriteAlbumAndTrack(s, false); }
void BM_WriteInPlace(benchmark::State& s) { WriteAlbumAndTrack(s, true); }

int CopyCount()
{
    const char* n = std::getenv("TUNARIS_BENCH_COPIES");
    return n ? std::atoi(n) : 1000;
}

BENCHMARK(BM_WriteRebuild)->Iterations(CopyCount())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInPlace)->Iterations(CopyCount())->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
