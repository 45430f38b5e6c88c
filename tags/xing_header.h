#pragma once
// Headers carried by the first frame: Xing, its constant-bitrate form "Info", and VBRI.
#include "tags/mpeg_frame_header.h"

#include <cstdint>
#include <span>

struct TMpegVbrInfo {
    uint32_t frames = 0; // frame count from the header, 0 when absent
    int framelength = 0; // length of the frame that carries the header
    bool found = false;
    bool constantBitrate = false; // "Info": the stream's frames all have one bitrate
};

inline uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The Xing (or "Info") header at its fixed place in the frame starting at buf[offset].
TMpegVbrInfo ReadXingHeader(std::span<const uint8_t> buf, size_t offset, const TMpegFrameHeader& first);
