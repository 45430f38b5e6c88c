// Cover pictures from real files, decoded as the picture box shows them.
#include "catalogue/search/cover_picture.h"
#include "support/id3v2_builder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "ui/services/cover_image.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

Bytes jpegOf(const QImage& image, int quality = 90)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", quality));
    return Bytes(data.begin(), data.end());
}

QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A song file whose tag carries the picture, read back as the window does.
QImage coverOfSongWith(const TempFolder& tmp, const Bytes& picture, const std::string& mime = "image/jpeg")
{
    const std::string song = tmp.write("song.mp3", Id3v2Builder(3).text("TIT2", "Song").picture(mime, picture).str() +
                                                       ReadFileBytes(std::string(TUNARIS_TEST_DATA) + "/cbr64.mp3"));
    const auto bytes = ReadCoverPicture(song);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? DecodeCover(*bytes, kBildSize) : QImage();
}

TEST(CoverImage, DecodeSizeIsTheSmallestThatCoversTheBox)
{
    const struct {
        QSize picture, box, expected;
    } cases[] = {
        {{3000, 3000}, {122, 125}, {125, 125}},
        {{400, 200}, {122, 125}, {250, 125}},
        {{200, 400}, {122, 125}, {122, 244}},
        {{1001, 999}, {122, 125}, {126, 125}},  // rounded up, never below the box
        {{100, 100}, {122, 125}, {100, 100}},   // smaller pictures are not enlarged
        {{1220, 100}, {122, 125}, {1220, 100}}, // one side short: stretched when shown
        {{122, 125}, {122, 125}, {122, 125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(CoverDecodeSize(c.picture, c.box), c.expected);
    }
}

TEST(CoverImage, JpegCoversShowInTheirColours)
{
    TempFolder tmp;
    QImage red = coverOfSongWith(tmp, jpegOf(filled({600, 400}, Qt::red)));
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.size(), QSize(188, 125));
    const QColor c = red.pixelColor(90, 60);
    EXPECT_GT(c.red(), 230);
    EXPECT_LT(c.green(), 30);
    EXPECT_LT(c.blue(), 30);

    QImage grey = coverOfSongWith(tmp, jpegOf(filled({300, 300}, QColor(128, 128, 128), QImage::Format_Grayscale8)));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(125, 125));
    EXPECT_NEAR(qGray(grey.pixel(60, 60)), 128, 3);
}

TEST(CoverImage, WhatIsNoSoundJpegGivesAnEmptyPicture)
{
    // A real tagger's PNG cover.
    const auto png = ReadCoverPicture(std::string(TUNARIS_TEST_DATA) + "/id3v2/mutagen_v23.mp3");
    ASSERT_TRUE(png && !png->empty());
    EXPECT_TRUE(DecodeCover(*png, kBildSize).isNull());

    TempFolder tmp;
    // A PNG labelled as JPEG finds no other decoder either.
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    filled({50, 50}, Qt::blue).save(&buffer, "PNG");
    EXPECT_TRUE(coverOfSongWith(tmp, Bytes(pngBytes.begin(), pngBytes.end())).isNull());

    std::mt19937 random(7);
    Bytes noise = B({0xFF, 0xD8});
    for (int i = 0; i < 4000; ++i) noise.push_back(uint8_t(random()));
    EXPECT_TRUE(coverOfSongWith(tmp, noise).isNull());
    EXPECT_TRUE(coverOfSongWith(tmp, {}).isNull());
    EXPECT_TRUE(DecodeCover(Bytes{}, kBildSize).isNull());

    // Cut in half: whatever libjpeg makes of it, no crash and never more than the box.
    const Bytes whole = jpegOf(filled({400, 400}, Qt::green));
    const QImage half = coverOfSongWith(tmp, Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    if (!half.isNull()) {
        EXPECT_EQ(half.size(), QSize(125, 125));
    }
}

// Sets the frame size of the first start-of-frame marker of a JPEG.
Bytes withFrameSize(Bytes jpeg, int width, int height)
{
    for (size_t i = 2; i + 9 < jpeg.size();) {
        if (jpeg[i] != 0xFF) break;
        const uint8_t marker = jpeg[i + 1];
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
        i += 2 + (size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

size_t addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    size_t kb = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kb) break;
    return kb * 1024;
}

TEST(CoverImage, HugePicturesAreRefusedWithinBoundedMemory)
{
    const Bytes small = jpegOf(filled({64, 64}, Qt::yellow));
    for (QSize size : {QSize(60000, 60000), QSize(8000, 7000), QSize(65535, 1000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const Bytes huge = withFrameSize(small, size.width(), size.height());
        // 256 MiB more address space than the process has: far below a full decode.
        const int rc = RunInChild(
            [&] {
                const rlim_t limit = addressSpaceInUse() + (rlim_t(256) << 20);
                const rlimit lim{limit, limit};
                if (::setrlimit(RLIMIT_AS, &lim) != 0) return 3;
                return DecodeCover(huge, kBildSize).isNull() ? 0 : 1;
            },
            false);
        EXPECT_EQ(rc, 0);
    }
}

// The console's `cover FILE OUT.png` writes as the program does: another user's link in
// a shared folder is not followed, and a FIFO under the name is replaced, not waited on.
TEST(CoverImage, ProbeWritesThePictureThroughTheSafeWriter)
{
    TempFolder tmp;
    const std::string song = tmp.write("song.mp3", Id3v2Builder(3).picture("image/jpeg", jpegOf(filled({64, 64}, Qt::red))).str() +
                                                       ReadFileBytes(std::string(TUNARIS_TEST_DATA) + "/cbr64.mp3"));
    // The exit code and what it printed; a probe still waiting after 20 s is killed (124).
    auto cover = [&](const std::string& out, std::string& printed) {
        const std::string cmd = "timeout 20 " + std::string(TUNARIS_PROBE) + " cover '" + song + "' '" + out + "' 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        printed.clear();
        char buf[256];
        while (size_t n = p ? std::fread(buf, 1, sizeof buf, p) : 0) printed.append(buf, n);
        const int status = p ? ::pclose(p) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string printed;

    const std::string fifo = tmp / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A FIFO is no file to replace: refused by name and kept, without waiting on it.
    EXPECT_EQ(cover(fifo, printed), 1) << printed;
    EXPECT_NE(printed.find(fifo + ": not a regular file"), std::string::npos) << printed;
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
    ::chmod(tmp.path().c_str(), 0755);
    const std::string shared = tmp.mkdir("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = tmp.write("own.txt", "the user's own file");
    const std::string link = shared + "/out.png";
    ASSERT_EQ(RunInChild([&] { return ::symlink(victim.c_str(), link.c_str()) == 0 ? 0 : 1; }), 0);
    EXPECT_EQ(cover(link, printed), 1) << printed;
    EXPECT_NE(printed.find(link + " is another user's link in a shared folder"), std::string::npos) << printed;
    EXPECT_EQ(ReadFileBytes(victim), "the user's own file");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

} // namespace
