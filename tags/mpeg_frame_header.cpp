/*
 * Decodes the four header bytes of an MPEG audio frame and computes the frame's length in bytes.
 * ParseMpegHeader maps the version and layer bits, looks up bitrate and sample rate in the tables
 * below, and rejects reserved codes and disallowed Layer II pairs. It then asks MpegFrameLength
 * for the size, and only a header that passes every check and has a positive length comes back
 * with valid set.
 */
#include "tags/mpeg_frame_header.h"

namespace {

// Rows: MPEG-1 Layer I, II, III; MPEG-2 (and 2.5) Layer I; MPEG-2 Layer II and III.
constexpr int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

constexpr int kSamplerates[3][4] = {
    {44100, 48000, 32000, 0},
    {22050, 24000, 16000, 0},
    {11025, 12000, 8000, 0},
};

int bitrateRow(int version, int layer)
{
    if (version == 1) return layer - 1;
    return layer == 1 ? 3 : 4;
}

} // namespace

int MpegSlotCoefficient(int version, int layer)
{
    if (layer == 1) return 48;
    if (layer == 3 && version != 1) return 72;
    return 144;
}

int MpegFrameLength(int version, int layer, bool padding, int samplerate, int bitrate)
{
    if (samplerate == 0) return -2;
    const int pad = padding ? 1 : 0;
    if (layer == 1) return (12000 * bitrate / samplerate + pad) * 4;
    if (layer == 3 && version != 1) return 72000 * bitrate / samplerate + pad;
    return 144000 * bitrate / samplerate + pad;
}

TMpegFrameHeader ParseMpegHeader(std::span<const uint8_t> buf, size_t offset)
{
    TMpegFrameHeader h;
    if (offset > buf.size() || buf.size() - offset < 4) return h;
    const uint8_t b0 = buf[offset], b1 = buf[offset + 1], b2 = buf[offset + 2], b3 = buf[offset + 3];
    if (b0 != 0xFF || b1 < 0xE0) return h;

    // The two version bits map 00 to 3 (MPEG-2.5), 01 to the reserved 0, 10 to 2 and 11 to 1. The
    // layer bits run backwards, so 00 becomes the reserved 4.
    static constexpr uint8_t kVersions[4] = {3, 0, 2, 1};
    h.version = kVersions[(b1 >> 3) & 3];
    h.layer = static_cast<uint8_t>(4 - ((b1 >> 1) & 3));
    // A cleared protection bit means a CRC follows the header.
    h.protection = (b1 & 1) == 0;
    if (h.version == 0 || h.layer == 4) return h;

    const int bitrateIndex = b2 >> 4;
    // Index 15 is rejected here, before it could index past the 15-entry rows.
    if (bitrateIndex == 15) return h;
    h.bitrate = kBitrates[bitrateRow(h.version, h.layer)][bitrateIndex];
    // The row follows the version (1 to 3). Sample-rate code 3 yields 0, which MpegFrameLength
    // turns into -2 and so into an invalid header.
    h.samplerate = kSamplerates[h.version - 1][(b2 >> 2) & 3];
    h.padding = (b2 >> 1) & 1;
    h.channelmode = b3 >> 6;
    h.extension = (b3 >> 4) & 3;
    h.copyright = (b3 >> 3) & 1;
    h.original = (b3 >> 2) & 1;
    h.emphasis = b3 & 3;

    // MPEG-1 Layer II allows only some bitrate and mode pairs; the low-sample-rate
    // table of MPEG-2 and 2.5 allows every bitrate in every mode.
    if (h.layer == 2 && h.version == 1) {
        const int br = h.bitrate;
        const bool single = h.channelmode == kMpegSingleChannel;
        if (!single && (br == 32 || br == 48 || br == 56 || br == 80)) return h;
        if (single && (br == 224 || br == 256 || br == 320 || br == 384)) return h;
    }

    // A header that fails any later check still returns its decoded fields, with valid false and
    // framelength left at 65535.
    const int len = MpegFrameLength(h.version, h.layer, h.padding, h.samplerate, h.bitrate);
    if (len < 1) return h;
    h.framelength = static_cast<uint16_t>(len);
    h.valid = true;
    return h;
}
