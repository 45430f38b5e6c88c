// Showing the cover of a song whose tag holds a 3000 x 3000 JPEG: reading the picture
// and decoding it for the picture box. Goals: <= 30 ms, and >= 4 x faster than a
// full-size decode of the same picture measured in the same run.
#include "catalogue/cover_picture.h"
#include "tests/support/id3v2_builder.h"
#include "tests/support/temp_folder.h"
#include "ui/cover_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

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
    TempFolder tmp;
    const Bytes jpeg = bigJpeg();
    const std::string song = tmp.write("song.mp3", Id3v2Builder(3).text("TIT2", "Cover").picture("image/jpeg", jpeg).str() +
                                                        std::string(4096, '\0'));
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
