// Reads 10k copies of a tagged VBR MP3 the way a catalogue scan does (ID3v1 tag
// and MPEG stream on one open file) and reports files per second and read
// system calls per file.
#include "tags/id3v1_tag.h"
#include "tags/mpeg_info.h"
#include "tags/stream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCopies = 10000;

// Copies tests/data/vbr_tagged.mp3, found two folders above this source file, kCopies times into a
// fresh temporary folder. An empty or unreadable source aborts, and the destructor removes the
// folder.
class CopyFolder {
public:
    CopyFolder()
    {
        const fs::path source = fs::path(__FILE__).parent_path().parent_path() / "tests/data/vbr_tagged.mp3";
        std::string tmpl = (fs::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.empty()) std::abort();
        for (int i = 0; i < kCopies; ++i) {
            files_.push_back((dir_ / ("song" + std::to_string(i) + ".mp3")).string());
            std::ofstream(files_.back(), std::ios::binary) << bytes;
        }
    }
    ~CopyFolder() { fs::remove_all(dir_); }
    const std::vector<std::string>& files() const { return files_; }

private:
    fs::path dir_;
    std::vector<std::string> files_;
};

// Static, so the copies are made once on first use, before any timed loop starts.
const CopyFolder& folder()
{
    static CopyFolder f;
    return f;
}

void BM_ReadTaggedVbrMp3(benchmark::State& state)
{
    const auto& files = folder().files();
    TID3v1Tag tag;
    TMpegInfo info;
    uint64_t reads = 0, done = 0;
    size_t next = 0;
    for (auto _ : state) {
        // Each iteration opens the next copy, so with kCopies iterations every file is read
        // exactly once from a fresh open.
        TFileStream s(files[next], TFileMode::Read);
        benchmark::DoNotOptimize(tag.ReadFromStream(s));
        // Rewinds after the ID3v1 read so the MPEG scan starts at the beginning of the same open
        // file.
        s.SetPosition(0);
        benchmark::DoNotOptimize(info.LoadFromStream(s));
        // Summed here and divided by the file count at the end to give reads/file.
        reads += s.ReadCalls();
        ++done;
        next = (next + 1) % files.size();
    }
    // kIsRate divides the file count by the elapsed time.
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
    state.counters["reads/file"] = done ? static_cast<double>(reads) / static_cast<double>(done) : 0.0;
}
BENCHMARK(BM_ReadTaggedVbrMp3)->Iterations(kCopies);

// The file wrappers, one open per reader, as the console does.
void BM_ReadThroughFileWrappers(benchmark::State& state)
{
    const auto& files = folder().files();
    TID3v1Tag tag;
    TMpegInfo info;
    size_t next = 0;
    for (auto _ : state) {
        // Each wrapper opens the file itself, so every song is opened twice here.
        benchmark::DoNotOptimize(tag.ReadFromFile(files[next]));
        benchmark::DoNotOptimize(info.LoadFromFile(files[next]));
        next = (next + 1) % files.size();
    }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadThroughFileWrappers)->Iterations(kCopies);

} // namespace

BENCHMARK_MAIN();
