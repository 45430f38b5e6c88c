#pragma once
// Small real MP3 files for the benchmarks that read tags: an ID3v2.3 tag with distinct
// titles, a Xing frame and ten frames each, in folders of a temporary tree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench_songs {

constexpr int kFrameLength = 417; // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding

inline void putFrame(std::string& out, const char* id, const std::string& text)
{
    uint32_t n = static_cast<uint32_t>(text.size() + 1);
    out += id;
    out += {char(n >> 24), char(n >> 16), char(n >> 8), char(n), 0, 0, 0};
    out += text;
}

} // namespace bench_songs

// Song i of a tree with filesPerFolder songs per folder.
inline std::string MakeBenchSong(int i, int filesPerFolder)
{
    using namespace bench_songs;
    std::string frames;
    putFrame(frames, "TIT2", "Song title number " + std::to_string(i));
    putFrame(frames, "TPE1", "Artist " + std::to_string(i / 1000));
    putFrame(frames, "TALB", "Album " + std::to_string(i / filesPerFolder));
    putFrame(frames, "TYER", "2010");
    putFrame(frames, "TCON", "(8)");
    putFrame(frames, "TRCK", std::to_string(i % filesPerFolder + 1));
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

// folders x perFolder songs in "Album N" folders of a fresh temporary folder, removed at the end.
class BenchSongFolder {
public:
    BenchSongFolder(int folders, int perFolder)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tunaris-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        for (int f = 0; f < folders; ++f) {
            std::filesystem::path folder = dir_ / ("Album " + std::to_string(f));
            std::filesystem::create_directory(folder);
            folders_.push_back(folder.string());
            for (int k = 0; k < perFolder; ++k) {
                int i = f * perFolder + k;
                std::ofstream(folder / (std::to_string(k + 1) + " Song " + std::to_string(i) + ".mp3"), std::ios::binary)
                    << MakeBenchSong(i, perFolder);
            }
        }
    }
    ~BenchSongFolder() { std::filesystem::remove_all(dir_); }
    BenchSongFolder(const BenchSongFolder&) = delete;
    BenchSongFolder& operator=(const BenchSongFolder&) = delete;
    std::string path() const { return dir_.string(); }
    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::filesystem::path dir_;
    std::vector<std::string> folders_;
};
