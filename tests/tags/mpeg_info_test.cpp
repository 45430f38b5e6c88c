#include "platform/process_io.h"
#include "support/id3v2_builder.h"
#include "support/mp3_builder.h"
#include "support/temp_folder.h"
#include "tags/id3v2_tag.h"
#include "tags/mpeg_info.h"
#include "tags/stream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Scan {
    TMP3Error result;
    TMpegInfo info;
};

Scan scan(const Bytes& b, int64_t from = 0)
{
    TMemoryStream s(b);
    s.SetPosition(from);
    Scan r;
    r.result = r.info.LoadFromStream(s);
    return r;
}

const MpegHeader k128; // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, stereo: 417 bytes

} // namespace

TEST(MpegInfo, ConstantBitrateStream)
{
    const Bytes b = Mp3Builder().frames(k128, 20).bytes();
    const auto r = scan(b);
    ASSERT_EQ(r.result, MP3ERR_None);
    const int64_t bytes = static_cast<int64_t>(b.size());
    EXPECT_TRUE(r.info.valid());
    EXPECT_EQ(r.info.FirstHeaderPosition(), 0);
    EXPECT_EQ(r.info.Filesize(), bytes);
    EXPECT_EQ(r.info.Version(), 1);
    EXPECT_EQ(r.info.layer(), 3);
    EXPECT_EQ(r.info.samplerate(), 44100);
    EXPECT_EQ(r.info.bitrate(), 128);
    EXPECT_FALSE(r.info.Vbr());
    EXPECT_EQ(r.info.Frames(), 20);
    // 20 frames of 1152 samples at 44100 Hz: half a second, counted in whole seconds.
    EXPECT_EQ(r.info.Dauer(), 0);
}

TEST(MpegInfo, VariableBitrateHeaders)
{
    {
        const Bytes b = Mp3Builder().xing(k128, 1000).frames(k128, 999).bytes();
        const auto r = scan(b);
        ASSERT_EQ(r.result, MP3ERR_None);
        // 999 frames of 417 bytes behind the Xing frame, which counts 1000 frames of 1152
        // samples at 44100 Hz (26.1 s): 416583 bytes in 26.1 s make 127 kbit/s.
        EXPECT_TRUE(r.info.Vbr());
        EXPECT_EQ(r.info.Frames(), 1000);
        EXPECT_EQ(r.info.bitrate(), 127);
        EXPECT_EQ(r.info.Dauer(), 26);
    }
    {
        // 2000 frames of 576 samples at 22050 Hz play about 52 seconds.
        const MpegHeader h{2, 3, 64, 22050};
        Mp3Builder m;
        m.xing(h, 2000).frames(h, 1999);
        const auto r = scan(m.bytes());
        ASSERT_EQ(r.result, MP3ERR_None);
        EXPECT_TRUE(r.info.Vbr());
        EXPECT_NEAR(r.info.Dauer(), 52, 1);
    }
    {
        // VBRI stands in for the second header and the third sync.
        const Bytes b = Mp3Builder().vbri(k128, 500).junk(30000).bytes();
        const auto r = scan(b);
        ASSERT_EQ(r.result, MP3ERR_None);
        EXPECT_TRUE(r.info.Vbr());
        EXPECT_EQ(r.info.Frames(), 500);
    }
    {
        // An average of 7.9 kbit/s is shown as 7, but the playing time is the frame
        // count's: 2000 frames of 576 samples at 22050 Hz, 52.2 s (not 58).
        const MpegHeader h{2, 3, 64, 22050};
        const auto r = scan(Mp3Builder().vbri(h, 2000).junk(51592).bytes());
        ASSERT_EQ(r.result, MP3ERR_None);
        EXPECT_EQ(r.info.bitrate(), 7);
        EXPECT_EQ(r.info.Dauer(), 52);
    }
}

TEST(MpegInfo, InfoTagMarksAConstantBitrateStream)
{
    // Encoders write an "Info" frame before a constant-bitrate stream, often at the
    // lowest bitrate that holds the tag: that frame is not audio and its bitrate is
    // not the stream's.
    const MpegHeader k64{1, 3, 64, 44100};        // 208 bytes
    const MpegHeader k8{3, 3, 8, 8000, false, 3}; // MPEG-2.5 mono, 72 bytes
    const MpegHeader k32{3, 3, 32, 8000, false, 3};
    const struct {
        const char* name;
        Bytes bytes;
        int64_t first, frames;
        int bitrate, dauer;
    } cases[] = {
        // 1000 frames of 1152 samples at 44100 Hz: 26.1 s.
        {"tag frame at a lower bitrate", Mp3Builder().xing(k64, 1000, true, "Info").frames(k128, 1000).bytes(), 0, 1000, 128, 26},
        {"tag frame at the stream's bitrate", Mp3Builder().xing(k128, 1000, true, "Info").frames(k128, 1000).bytes(), 0, 1000, 128, 26},
        {"after junk, read ahead", Mp3Builder().junk(300).xing(k64, 1000, true, "Info").frames(k128, 1000).bytes(), 300, 1000, 128, 26},
        // A tag frame longer than the stream's: 3000 frames of 576 samples at 8000 Hz, 216 s.
        {"tag frame at a higher bitrate", Mp3Builder().xing(k32, 3000, true, "Info").frames(k8, 3000).bytes(), 0, 3000, 8, 216},
        // Without a frame count the tag frame is skipped; the stream's bytes start after it.
        {"no frame count", Mp3Builder().xing(k64, 1000, false, "Info").frames(k128, 1000).bytes(), 208, 1000, 128, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = scan(c.bytes);
        ASSERT_EQ(r.result, MP3ERR_None);
        EXPECT_EQ(r.info.FirstHeaderPosition(), c.first);
        EXPECT_FALSE(r.info.Vbr());
        EXPECT_EQ(r.info.bitrate(), c.bitrate);
        EXPECT_EQ(r.info.Frames(), c.frames);
        EXPECT_EQ(r.info.Dauer(), c.dauer);
    }
}

TEST(MpegInfo, DroppedCandidatesLetTheScanGoOn)
{
    const struct {
        const char* name;
        Bytes bytes;
        TMP3Error result;
        int64_t first;
        bool vbr;
    } cases[] = {
        {"Xing without frame count", Mp3Builder().xing(k128, 1000, false).frames(k128, 5).bytes(), MP3ERR_None, 417, false},
        {"Xing frame count 0", Mp3Builder().xing(k128, 0).frames(k128, 5).bytes(), MP3ERR_None, 417, false},
        {"Xing average bitrate 0", Mp3Builder().xing(k128, 0xFFFFFFFF).frames(k128, 5).bytes(), MP3ERR_None, 417, false},
        {"junk before", Mp3Builder().junk(700).frames(k128, 5).bytes(), MP3ERR_None, 700, false},
        {"one header then junk", Mp3Builder().frames(k128).junk(3000).bytes(), MPEGERR_NoFrame, -1, false},
        {"two headers, no third sync", Mp3Builder().frames(k128, 2).junk(3000).bytes(), MPEGERR_NoFrame, -1, false},
        {"two headers at the end", Mp3Builder().frames(k128, 2).bytes(), MPEGERR_NoFrame, -1, false},
        {"layer II 32k stereo", Mp3Builder().frames(MpegHeader{1, 2, 32, 44100}, 6).bytes(), MPEGERR_NoFrame, -1, false},
        {"free format", Mp3Builder().frames(MpegHeader{1, 3, 0, 44100}, 50).bytes(), MPEGERR_NoFrame, -1, false},
        {"header in the last bytes", Mp3Builder().junk(100).raw(Bytes{0xFF, 0xFB, 0x90}).bytes(), MPEGERR_NoFrame, -1, false},
        {"empty", Bytes{}, MPEGERR_NoFrame, -1, false},
        {"mixed frames: first accepted",
         Mp3Builder().frames(k128).frames(MpegHeader{1, 3, 64, 44100}, 2).junk(100).bytes(), MP3ERR_None, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = scan(c.bytes);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.info.FirstHeaderPosition(), c.first);
        EXPECT_EQ(r.info.valid(), c.result == MP3ERR_None);
        EXPECT_EQ(r.info.Vbr(), c.vbr);
        if (c.result != MP3ERR_None) {
            // Nothing of a dropped candidate or an earlier stream shows.
            EXPECT_EQ(r.info.bitrate(), 0);
            EXPECT_EQ(r.info.Dauer(), 0);
            EXPECT_EQ(r.info.samplerate(), 0);
            EXPECT_EQ(r.info.Version(), 0);
        }
    }
}

TEST(MpegInfo, FindsTheSameFrameWhereverTheWindowFalls)
{
    // Junk lengths around the 512-byte window's edges and frames that need look-ahead reads.
    for (size_t junk : {0, 1, 95, 96, 97, 300, 505, 507, 508, 509, 510, 511, 512, 513, 1019, 1020, 1021, 5000}) {
        SCOPED_TRACE(junk);
        for (const Bytes& b : {Mp3Builder().junk(junk).frames(k128, 4).bytes(),
                               Mp3Builder().junk(junk).xing(k128, 3).frames(k128, 3).bytes(),
                               Mp3Builder().junk(junk).vbri(k128, 3).junk(1251).bytes()}) {
            const auto r = scan(b);
            EXPECT_EQ(r.result, MP3ERR_None);
            EXPECT_EQ(r.info.FirstHeaderPosition(), static_cast<int64_t>(junk));
        }
    }
}

TEST(MpegInfo, ScanStartsAtTheStreamPosition)
{
    const Bytes b = Mp3Builder().id3v2Padding(200).frames(k128, 6).bytes();
    EXPECT_EQ(scan(b, 0).info.FirstHeaderPosition(), 210);
    EXPECT_EQ(scan(b, 210).info.FirstHeaderPosition(), 210);
    const auto r = scan(b, 211);
    EXPECT_EQ(r.result, MP3ERR_None);
    EXPECT_EQ(r.info.FirstHeaderPosition(), 210 + 417) << "one byte into a frame finds the next one";
    EXPECT_EQ(r.info.Frames(), (static_cast<int64_t>(b.size()) - 627) / 417);
}

TEST(MpegInfo, ReusedObjectStartsFromZero)
{
    TMpegInfo info;
    TMemoryStream good(Mp3Builder().frames(k128, 100).bytes());
    ASSERT_EQ(info.LoadFromStream(good), MP3ERR_None);
    ASSERT_GT(info.Dauer(), 0);
    TMemoryStream none(Bytes(5000, 0));
    EXPECT_EQ(info.LoadFromStream(none), MPEGERR_NoFrame);
    EXPECT_FALSE(info.valid());
    EXPECT_EQ(info.FirstHeaderPosition(), -1);
    EXPECT_EQ(info.Filesize(), 5000);
    EXPECT_EQ(info.Dauer(), 0);
    EXPECT_EQ(info.bitrate(), 0);
    EXPECT_EQ(info.samplerate(), 0);
    EXPECT_EQ(info.Frames(), 0);
}

TEST(MpegInfo, StreamErrorsReachTheCallerAndFilesMapThem)
{
    class BrokenStream : public TMemoryStream {
    public:
        using TMemoryStream::TMemoryStream;
        size_t Read(void*, size_t) override { throw EReadError("I/O error"); }
    };
    TMpegInfo info;
    BrokenStream broken(Bytes(100, 0));
    EXPECT_THROW(info.LoadFromStream(broken), EReadError);

    TempFolder dir;
    const std::string path = dir.write("a.mp3", "");
    Mp3Builder().junk(33).frames(k128, 5).writeTo(path);
    EXPECT_EQ(info.LoadFromFile(path), MP3ERR_None);
    EXPECT_EQ(info.FirstHeaderPosition(), 33);
    EXPECT_EQ(info.LoadFromFile(dir / "none.mp3"), MP3ERR_NoFile);
    EXPECT_EQ(info.LoadFromFile(dir.mkdir("d.mp3")), MP3ERR_NoFile);
    ASSERT_EQ(::mkfifo((dir / "fifo.mp3").c_str(), 0644), 0);
    EXPECT_EQ(info.LoadFromFile(dir / "fifo.mp3"), MP3ERR_FOpenR);

    // A well-formed file costs one read system call.
    TFileStream f(path, TFileMode::Read);
    EXPECT_EQ(info.LoadFromStream(f), MP3ERR_None);
    EXPECT_EQ(f.ReadCalls(), 1u);
}

TEST(MpegInfo, FrameSearchEndsFourMiBPastItsStart)
{
    constexpr size_t kLimit = 4 << 20;
    const size_t frameLen = Mp3Builder().frames(k128, 1).bytes().size();
    struct Row {
        size_t gap;
        TMP3Error result;
    } rows[] = {{kLimit - 1, MP3ERR_None}, {kLimit, MPEGERR_NoFrame}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.gap);
        // Counted from where the search starts, not from the start of the stream.
        const Bytes b = Mp3Builder().zeros(1000 + r.gap).frames(k128, 5).bytes();
        const auto found = scan(b, 1000);
        EXPECT_EQ(found.result, r.result);
        if (r.result == MP3ERR_None) {
            EXPECT_EQ(found.info.FirstHeaderPosition(), int64_t(1000 + r.gap));
        }
    }

    // A sparse 64 MiB file without frames: the search reads the limit plus one buffer.
    TempFolder dir;
    const std::string path = dir / "silent.mp3";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
        ::close(fd);
    }
    TMpegInfo info;
    uint64_t r0, w0, r1, w1;
    ProcessIo(r0, w0);
    EXPECT_EQ(info.LoadFromFile(path), MPEGERR_NoFrame);
    ProcessIo(r1, w1);
    EXPECT_LE(r1 - r0, kLimit + (64u << 10) + frameLen);

    // A tag with a picture larger than the limit lies before the search start.
    const Bytes tagged = Id3v2Builder(3).frame("APIC", B({0}) + B("image/jpeg") + B({0, 3, 0}) + Bytes(5 << 20, 0x5A)).bytes() + Mp3Builder().frames(k128, 5).bytes();
    TMemoryStream s(tagged);
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
    s.SetPosition(tag.Size());
    EXPECT_EQ(info.LoadFromStream(s), MP3ERR_None);
    EXPECT_EQ(info.FirstHeaderPosition(), int64_t(tag.Size()));
}
