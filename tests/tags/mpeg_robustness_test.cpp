// Hostile input: every truncation of every real fixture and random files must
// give a result code, never a crash, a hang or an exception out of a reader.
#include "support/mp3_builder.h"
#include "support/temp_folder.h"
#include "tags/asf_objects.h"
#include "tags/id3v1_tag.h"
#include "tags/mpeg_info.h"
#include "tags/stream.h"
#include "tags/wma_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Collects every .mp3 and .wma directly inside the test data folder, without descending into
// subfolders. The list is sorted because directory_iterator yields entries in no fixed order, and
// a stable order keeps failure traces comparable between runs.
std::vector<std::string> fixtures()
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(TUNARIS_TEST_DATA)) {
        const auto ext = e.path().extension();
        if (ext == ".mp3" || ext == ".wma") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the ID3v1, MPEG and ASF readers one after another over the same memory stream, and accepts
// only the listed result codes from each. A reader that throws fails the test.
void readAll(const Bytes& b)
{
    TMemoryStream s(b);
    TID3v1Tag tag;
    const TMP3Error r1 = tag.ReadFromStream(s);
    EXPECT_TRUE(r1 == MP3ERR_None || r1 == ID3ERR_NoTag || r1 == MP3ERR_SRead) << MP3ErrorName(r1);

    TMpegInfo info;
    // Rewinds so the MPEG scan starts at the first byte, whatever position the tag reader left
    // behind.
    s.SetPosition(0);
    const TMP3Error r2 = info.LoadFromStream(s);
    EXPECT_TRUE(r2 == MP3ERR_None || r2 == MPEGERR_NoFrame);
    if (r2 == MP3ERR_None) {
        EXPECT_GE(info.FirstHeaderPosition(), 0);
        // The found header's four bytes, pos to pos+3, must lie wholly inside the data. For a
        // 10-byte input, a header at 6 passes and one at 7 fails.
        EXPECT_LT(info.FirstHeaderPosition() + 3, static_cast<int64_t>(b.size()));
        EXPECT_GT(info.bitrate(), 0);
    }

    TAsfData data;
    // The ASF result is not checked. This call only has to return.
    ReadAsfData(s, data);
}

} // namespace

TEST(MpegRobustness, EveryTruncationOfEveryFixture)
{
    const auto files = fixtures();
    // Guards against a missing or empty data folder, which would otherwise make the loop below
    // pass without reading anything.
    ASSERT_GE(files.size(), 8u);
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        const std::string content = ReadFileBytes(path);
        const Bytes all(content.begin(), content.end());
        // Lengths run from 0 to the full size inclusive, so the empty input and the untruncated
        // file are both read. A file of N bytes gives N+1 runs.
        for (size_t len = 0; len <= all.size(); ++len) readAll(Bytes(all.begin(), all.begin() + static_cast<long>(len)));
    }
}

TEST(MpegRobustness, RandomFilesThroughTheFileReaders)
{
    TempFolder dir;
    // A fixed seed makes every run produce the same 60 files, so a failure can be reproduced.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    // Plain noise, noise rich in sync bytes, and noise behind an ASF header.
    const Bytes asfHead = AsfBuilder().contentDescription(u"t", u"a").build();
    // k % 3 picks the variant and k % 2 picks the extension. Because 2 and 3 share no factor,
    // every variant is written under both names within each six runs. For example, k=4 gives
    // sync-rich noise named r.mp3.
    for (int k = 0; k < 60; ++k) {
        SCOPED_TRACE(k);
        // Sizes range from 0 to 19 999, so empty files occur too.
        const size_t size = static_cast<size_t>(rng() % 20000);
        Bytes b(size);
        for (auto& x : b) x = static_cast<uint8_t>(byte(rng));
        if (k % 3 == 1)
            for (size_t i = 0; i < b.size(); i += 1 + rng() % 40) b[i] = 0xFF;
        if (k % 3 == 2) {
            // Copies no more of the header than the buffer holds, so short buffers get a cut-off
            // ASF header.
            std::copy(asfHead.begin(), asfHead.begin() + static_cast<long>(std::min(asfHead.size(), b.size())), b.begin());
            if (b.size() > 40) b[24] = static_cast<uint8_t>(byte(rng)); // random object count
        }
        const std::string name = dir.write(k % 2 ? "r.wma" : "r.mp3", std::string(b.begin(), b.end()));
        TID3v1Tag tag;
        const TMP3Error r = tag.ReadFromFile(name);
        EXPECT_TRUE(r == MP3ERR_None || r == ID3ERR_NoTag || r == MP3ERR_SRead);
        TMpegInfo info;
        const TMP3Error m = info.LoadFromFile(name);
        EXPECT_TRUE(m == MP3ERR_None || m == MPEGERR_NoFrame);
        TWMAfile wma;
        if (wma.ReadFromFile(name)) {
            // At most 250 characters of at most three UTF-8 bytes each.
            EXPECT_LE(wma.Title().size(), 250u * 3);
        }
        readAll(b);
    }
}
