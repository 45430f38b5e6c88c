// Reading ID3v2 tags: bytes read from the file and bytes held by the frames, per file,
// for a tag with three 1 MB pictures and for the same tag without them.
#include "platform/process_io.h"
#include "tags/id3v2_tag.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Builds a tag with seven text fields and, if asked, three 1 MiB pictures of constant bytes with
// picture types 3 to 5. It writes the tag with padding into a stream that starts as 200,000 bytes
// of 0x55, then saves that stream to a fresh temp file whose name it returns.
std::string MakeFile(bool pictures)
{
    TID3v2Tag tag;
    tag.SetTitle("A title");
    tag.SetArtist("An artist");
    tag.SetAlbum("An album");
    tag.SetYear("2001");
    tag.SetGenre("Rock");
    tag.SetTrack("3/12");
    tag.SetComment("A comment");
    if (pictures) {
        for (int i = 0; i < 3; ++i) {
            TMemoryStream pic(std::vector<uint8_t>(1 << 20, uint8_t(i + 1)));
            tag.SetPicture("image/jpeg", uint8_t(3 + i), "picture " + std::to_string(i), &pic);
        }
    }
    char name[] = "/tmp/bench-id3v2-read-XXXXXX";
    // mkstemp creates the file and fills in the name; the descriptor is closed because the stream
    // below reopens the file by name.
    int fd = ::mkstemp(name);
    ::close(fd);
    TMemoryStream file(std::vector<uint8_t>(200000, 0x55));
    tag.SetUsePadding(true);
    tag.WriteToStream(file);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.Data().data()), std::streamsize(file.Size()));
    return name;
}

void Read(benchmark::State& state, bool pictures, bool cover)
{
    const std::string path = MakeFile(pictures);
    uint64_t r0, w0, r1, w1, payload = 0, picture = 0;
    // ProcessIo is sampled before and after the loop, so r1 - r0 counts the bytes read across all
    // iterations.
    ProcessIo(r0, w0);
    for (auto _ : state) {
        TID3v2Tag tag;
        TFileStream stream(path, TFileMode::Read);
        tag.ReadFromStream(stream);
        benchmark::DoNotOptimize(tag.Title());
        // Frame data sizes are summed over every iteration; kAvgIterations below divides each
        // total by the iteration count, giving per-file figures.
        for (auto& f : tag.Frames) payload += f->DataSize();
        if (cover) {
            TMemoryStream out;
            tag.GetPicture(&out, "*");
            picture += uint64_t(out.Size());
        }
    }
    ProcessIo(r1, w1);
    ::unlink(path.c_str());
    using C = benchmark::Counter;
    state.counters["read_bytes/file"] = C(double(r1 - r0), C::kAvgIterations);
    state.counters["frame_bytes/file"] = C(double(payload), C::kAvgIterations);
    state.counters["cover_bytes/file"] = C(double(picture), C::kAvgIterations);
}

// The three cases are the tag with pictures, the text-only tag, and the tag with pictures plus
// extracting a picture.
void BM_ReadTagWithPictures(benchmark::State& s) { Read(s, true, false); }
void BM_ReadTagWithoutPictures(benchmark::State& s) { Read(s, false, false); }
void BM_ReadTagAndCover(benchmark::State& s) { Read(s, true, true); }
BENCHMARK(BM_ReadTagWithPictures);
BENCHMARK(BM_ReadTagWithoutPictures);
BENCHMARK(BM_ReadTagAndCover);

} // namespace

BENCHMARK_MAIN();
