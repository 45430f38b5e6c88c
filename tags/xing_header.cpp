#include "tags/xing_header.h"

#include <cstring>

namespace {

size_t xingOffset(const TMpegFrameHeader& h)
{
    const bool single = h.channelmode == kMpegSingleChannel;
    if (h.version == 1) return single ? 21 : 36;
    return single ? 13 : 21;
}

} // namespace

TMpegVbrInfo ReadXingHeader(std::span<const uint8_t> buf, size_t offset, const TMpegFrameHeader& first)
{
    TMpegVbrInfo info;
    const size_t x = offset + xingOffset(first);
    if (offset > buf.size() || x + 11 >= buf.size()) return info;
    const bool xing = std::memcmp(buf.data() + x, "Xing", 4) == 0;
    // Encoders write the same header as "Info" before a constant-bitrate stream.
    const bool cbr = !xing && std::memcmp(buf.data() + x, "Info", 4) == 0;
    if (!xing && !cbr) return info;
    info.found = true;
    info.constantBitrate = cbr;
    info.framelength = first.framelength;
    // Bit 0 of the flags says the frame count is present.
    info.frames = (buf[x + 7] & 1) ? ReadBigEndian32(buf.data() + x + 8) : 0;
    return info;
}
