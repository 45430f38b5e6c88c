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
    if (std::memcmp(buf.data() + x, "Xing", 4) != 0) return info;
    info.found = true;
    info.framelength = first.framelength;
    // Bit 0 of the flags says the frame count is present.
    info.frames = (buf[x + 7] & 1) ? ReadBigEndian32(buf.data() + x + 8) : 0;
    return info;
}
