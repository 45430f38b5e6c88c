// The frame header, Xing and VBRI readers on their own, with builder bytes.
#include "support/mp3_builder.h"
#include "tags/mpeg_frame_header.h"
#include "tags/vbri_header.h"
#include "tags/xing_header.h"

#include <gtest/gtest.h>

namespace {

// Wraps exactly four bytes as a span read from offset 0, so these tests reach the header reader
// with no stream or search around it.
TMpegFrameHeader parse(const std::array<uint8_t, 4>& b)
{
    return ParseMpegHeader(std::span<const uint8_t>(b.data(), 4), 0);
}

} // namespace

TEST(MpegFrameHeader, DecodesEveryVersionAndLayer)
{
    const struct {
        MpegHeader h;
        int length;
    } cases[] = {
        {{1, 3, 128, 44100}, 417},
        {{1, 3, 128, 44100, true}, 418},
        {{1, 3, 320, 48000}, 960},
        {{1, 2, 192, 32000}, 864},
        {{1, 1, 384, 44100}, 416},
        {{1, 1, 384, 44100, true}, 420},
        {{2, 3, 64, 22050}, 208},
        {{2, 3, 64, 22050, true}, 209},
        {{2, 2, 64, 24000, false, 3}, 384},
        {{2, 1, 256, 16000}, 768},
        {{3, 3, 8, 8000}, 72},
        {{3, 3, 160, 12000}, 960},
        {{3, 2, 160, 8000}, 2880},
        {{3, 1, 32, 11025}, 136},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "v" << c.h.version << " L" << c.h.layer << " " << c.h.bitrate << "k "
                                        << c.h.samplerate << (c.h.padding ? " pad" : ""));
        const auto h = parse(c.h.bytes());
        ASSERT_TRUE(h.valid);
        EXPECT_EQ(h.version, c.h.version);
        EXPECT_EQ(h.layer, c.h.layer);
        EXPECT_EQ(h.bitrate, c.h.bitrate);
        EXPECT_EQ(h.samplerate, c.h.samplerate);
        EXPECT_EQ(h.padding, c.h.padding);
        EXPECT_EQ(h.framelength, c.length);
        // Ties the builder's own length computation to the same table, since later tests build
        // their frames from frameLength.
        EXPECT_EQ(h.framelength, c.h.frameLength());
    }

    MpegHeader all{1, 3, 128, 44100, false, 1, false, 2, true, true, 3};
    const auto h = parse(all.bytes());
    EXPECT_EQ(h.channelmode, 1);
    EXPECT_EQ(h.extension, 2);
    EXPECT_TRUE(h.copyright);
    EXPECT_TRUE(h.original);
    EXPECT_EQ(h.emphasis, 3);
    EXPECT_FALSE(h.protection);
    EXPECT_TRUE(parse(MpegHeader{1, 3, 128, 44100, false, 0, true}.bytes()).protection) << "a CRC follows";
}

TEST(MpegFrameHeader, RefusesInvalidHeaders)
{
    const auto good = MpegHeader{}.bytes();
    // Copies the default header and overwrites one byte, so each row breaks a single field of an
    // otherwise valid header.
    auto with = [&](int index, uint8_t value) {
        auto b = good;
        b[static_cast<size_t>(index)] = value;
        return b;
    };
    // The Layer II rows refuse 32k and 80k with two channels and 224k and 384k in single channel
    // (mode 3), as MPEG-1 Layer II ties those bitrates to the channel mode.
    const struct {
        const char* name;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {"no sync", with(0, 0xFE)},
        {"second sync byte", with(1, 0xDB)},
        {"reserved version", with(1, static_cast<uint8_t>((good[1] & ~0x18) | 0x08))},
        {"reserved layer", with(1, static_cast<uint8_t>(good[1] & ~0x06))},
        {"bitrate index 15", with(2, static_cast<uint8_t>(good[2] | 0xF0))},
        {"sample rate index 3", with(2, static_cast<uint8_t>(good[2] | 0x0C))},
        {"free format", MpegHeader{1, 3, 0, 44100}.bytes()},
        {"layer II 32k stereo", MpegHeader{1, 2, 32, 44100}.bytes()},
        {"layer II 80k joint stereo", MpegHeader{1, 2, 80, 32000, false, 1}.bytes()},
        {"layer II 384k mono", MpegHeader{1, 2, 384, 44100, false, 3}.bytes()},
        {"layer II 224k mono", MpegHeader{1, 2, 224, 48000, false, 3}.bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse(c.bytes).valid);
    }
    // A free-format header is refused, yet its frame length still reads 0xFFFF rather than a
    // computed size.
    EXPECT_EQ(parse(MpegHeader{1, 3, 0, 44100}.bytes()).framelength, 0xFFFF);
    EXPECT_TRUE(parse(MpegHeader{1, 2, 32, 44100, false, 3}.bytes()).valid) << "32k is fine in single channel";
    // The low-sample-rate Layer II table allows every bitrate in every mode.
    for (const MpegHeader& h : {MpegHeader{2, 2, 80, 22050, false, 1}, MpegHeader{2, 2, 32, 16000, false, 0},
                                MpegHeader{3, 2, 48, 8000, false, 2}, MpegHeader{3, 2, 56, 12000, false, 0},
                                MpegHeader{2, 2, 160, 24000, false, 3}}) {
        SCOPED_TRACE(testing::Message() << "MPEG " << h.version << " " << h.bitrate << "k mode " << h.channelMode);
        EXPECT_TRUE(parse(h.bytes()).valid);
    }
    EXPECT_TRUE(parse(MpegHeader{1, 3, 0, 44100, true}.bytes()).valid) << "free format with padding counts one byte";

    // Four bytes must lie inside the buffer.
    const Bytes b(good.begin(), good.end());
    // b holds only the four header bytes: a three-byte span or any start past 0 leaves fewer than
    // four, and the header is refused instead of read past the end.
    EXPECT_TRUE(ParseMpegHeader(b, 0).valid);
    EXPECT_FALSE(ParseMpegHeader(std::span<const uint8_t>(b.data(), 3), 0).valid);
    EXPECT_FALSE(ParseMpegHeader(b, 1).valid);
    EXPECT_FALSE(ParseMpegHeader(b, 99).valid);
}

TEST(MpegFrameHeader, FrameLengthFormula)
{
    // A sample rate of 0 returns -2 instead of dividing; a bitrate of 0 leaves only the padding,
    // nothing for Layer III and one 4-byte slot for Layer I.
    EXPECT_EQ(MpegFrameLength(1, 3, false, 0, 128), -2);
    EXPECT_EQ(MpegFrameLength(1, 3, false, 44100, 0), 0);
    EXPECT_EQ(MpegFrameLength(1, 1, false, 44100, 0), 0);
    EXPECT_EQ(MpegFrameLength(1, 1, true, 44100, 0), 4);
    EXPECT_EQ(MpegFrameLength(2, 2, false, 24000, 64), 384);
    // MPEG-2.5 Layer III uses the factor 72: 72*64000/11025 = 417.96, truncated to 417, plus one
    // padding byte makes 418.
    EXPECT_EQ(MpegFrameLength(3, 3, true, 11025, 64), 418);
}

TEST(XingHeader, FoundAtTheModeAndVersionOffset)
{
    // The Xing tag follows the side information, whose size depends on version and channel mode,
    // for example 36 bytes into an MPEG-1 stereo frame and 21 into a mono one; the builder places
    // it at xingOffset for each row.
    const MpegHeader cases[] = {
        {1, 3, 128, 44100},
        {1, 3, 128, 44100, false, 3},
        {2, 3, 64, 22050},
        {2, 3, 64, 22050, false, 3},
        {1, 2, 128, 44100},
        {3, 1, 64, 8000, false, 3},
    };
    for (const auto& h : cases) {
        SCOPED_TRACE(h.xingOffset());
        // Five junk bytes put the frame at offset 5, so the reader must find the tag relative to
        // the given offset rather than the buffer start.
        const Bytes f = Mp3Builder().junk(5).xing(h, 1234).bytes();
        const auto first = ParseMpegHeader(f, 5);
        const auto info = ReadXingHeader(f, 5, first);
        EXPECT_TRUE(info.found);
        EXPECT_EQ(info.frames, 1234u);
        EXPECT_EQ(info.framelength, h.frameLength());
        EXPECT_FALSE(ReadVbriHeader(f, 5, first).found);
    }

    const MpegHeader h;
    const auto first = parse(h.bytes());
    const Bytes noCount = Mp3Builder().xing(h, 1234, false).bytes();
    EXPECT_TRUE(ReadXingHeader(noCount, 0, first).found);
    EXPECT_EQ(ReadXingHeader(noCount, 0, first).frames, 0u);
    EXPECT_FALSE(ReadXingHeader(noCount, 0, first).constantBitrate);
    // "Info" is the same header before a constant-bitrate stream; no other tag counts.
    const auto info = ReadXingHeader(Mp3Builder().xing(h, 5, true, "Info").bytes(), 0, first);
    EXPECT_TRUE(info.found);
    EXPECT_TRUE(info.constantBitrate);
    EXPECT_EQ(info.frames, 5u);
    EXPECT_FALSE(ReadXingHeader(Mp3Builder().xing(h, 5, true, "LAME").bytes(), 0, first).found);
    const Bytes wrongPlace = Mp3Builder().xing(MpegHeader{1, 3, 128, 44100, false, 3}, 5).bytes();
    EXPECT_FALSE(ReadXingHeader(wrongPlace, 0, first).found) << "a stereo frame looks at 36, not 21";

    // The header through its frame count must lie inside the buffer.
    const Bytes full = Mp3Builder().xing(h, 7).bytes();
    // The tag word, flags and frame count take 12 bytes from offset 36, so 48 bytes is the
    // shortest buffer holding the count and 47 is refused.
    for (size_t len : {size_t(36 + 11), size_t(36 + 12)}) {
        SCOPED_TRACE(len);
        EXPECT_EQ(ReadXingHeader(std::span<const uint8_t>(full.data(), len), 0, first).found, len == 48);
    }
}

TEST(VbriHeader, FoundAt36WithItsFrameCount)
{
    const MpegHeader h;
    const auto first = parse(h.bytes());
    const Bytes f = Mp3Builder().vbri(h, 4321).bytes();
    const auto info = ReadVbriHeader(f, 0, first);
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.frames, 4321u);
    EXPECT_EQ(info.framelength, 417);
    EXPECT_FALSE(ReadXingHeader(f, 0, first).found);
    // The VBRI frame count ends 18 bytes past offset 36, so 54 bytes are the least the reader
    // accepts.
    for (size_t len : {size_t(53), size_t(54)}) {
        SCOPED_TRACE(len);
        EXPECT_EQ(ReadVbriHeader(std::span<const uint8_t>(f.data(), len), 0, first).found, len == 54);
    }
}
