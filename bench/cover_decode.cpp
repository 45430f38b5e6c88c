// Showing the cover of a song whose tag holds a 3000 x 3000 JPEG: reading the picture
// and decoding it for the picture box. Goals: <= 30 ms, and >= 4 x faster than a
// full-size decode of the same picture measured in the same run.
#include "catalogue/search/cover_picture.h"
#include "ui/services/cover_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An ID3v2.3 tag holding one front-cover picture frame, then silence, as a file of
// its own in the temporary folder (removed at the end).
class CoverSong {
public:
    explicit CoverSong(const Bytes& jpeg)
    {
        const std::string mime = "image/jpeg";
        std::string body(1, '\0');
        body += mime + '\0' + '\3' + '\0'; // encoding, MIME type, picture type 3, empty description
        body.append(jpeg.begin(), jpeg.end());
        std::string frame = "APIC";
        for (int shift : {24, 16, 8, 0}) frame += static_cast<char>(body.size() >> shift & 0xFF);
        frame += std::string(2, '\0') + body;
        std::string tag = "ID3";
        tag += {3, 0, 0};
        for (int shift : {21, 14, 7, 0}) tag += static_cast<char>(frame.size() >> shift & 0x7F); // sync-safe
        path_ = (std::filesystem::temp_directory_path() / ("tunaris-cover-" + std::to_string(::getpid()) + ".mp3")).string();
        std::ofstream(path_, std::ios::binary) << tag << frame << std::string(4096, '\0');
    }
    ~CoverSong() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A photo-like picture: smooth gradients with some texture, so the JPEG is of a realistic size.
Bytes bigJpeg()
{
    QImage image(3000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 12) & 255, (y / 12) & 255, ((x ^ y) * 7) & 255);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90)) std::abort();
    return Bytes(data.begin(), data.end());
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ShowCover3000(benchmark::State& state)
{
    const Bytes jpeg = bigJpeg();
    const CoverSong file(jpeg);
    const std::string& song = file.path();
    double scaledMs = 0, fullMs = 0;
    QSize shown, full;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const QImage image = DecodeCover(ReadCoverPicture(song).value(), kBildSize);
        const double a = msSince(t0);
        t0 = std::chrono::steady_clock::now();
        const QImage whole = DecodeCover(ReadCoverPicture(song).value(), QSize());
        const double b = msSince(t0);
        shown = image.size();
        full = whole.size();
        scaledMs += a;
        fullMs += b;
        state.SetIterationTime(a / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["full_ms"] = fullMs / n;
    state.counters["ratio"] = scaledMs > 0 ? fullMs / scaledMs : 0;
    state.counters["jpeg_kib"] = double(jpeg.size()) / 1024.0;
    state.SetLabel("goal <= 30 ms, ratio >= 4 | shown " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
                   ", full " + std::to_string(full.width()) + "x" + std::to_string(full.height()));
}
BENCHMARK(BM_ShowCover3000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
