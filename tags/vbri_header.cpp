/*
 * Detects a VBRI header inside a frame and reads its frame count.
 */
#include "tags/vbri_header.h"

#include <cstring>

TMpegVbrInfo ReadVbriHeader(std::span<const uint8_t> buf, size_t offset, const TMpegFrameHeader& first)
{
    TMpegVbrInfo info;
    constexpr size_t kTagOffset = 36, kCountOffset = 14, kSpan = 18;
    const size_t v = offset + kTagOffset;
    // The tag sits 36 bytes past the frame start, with the big-endian count 14 bytes into it;
    // without all 18 bytes, nothing is found.
    if (offset > buf.size() || v + kSpan > buf.size()) return info;
    if (std::memcmp(buf.data() + v, "VBRI", 4) != 0) return info;
    const uint8_t* p = buf.data() + v + kCountOffset;
    info.found = true;
    info.framelength = first.framelength;
    info.frames = ReadBigEndian32(p);
    return info;
}
