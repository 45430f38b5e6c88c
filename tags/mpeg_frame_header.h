#pragma once
// One MPEG audio frame header (ISO/IEC 11172-3, 13818-3 and the MPEG-2.5 extension).
#include <cstddef>
#include <cstdint>
#include <span>

struct TMpegFrameHeader {
    uint8_t version = 0; // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5, 0 reserved
    uint8_t layer = 0;   // 1..3, 4 for the reserved code
    bool protection = false;
    int bitrate = 0;    // kbit/s, 0 for free format
    int samplerate = 0; // Hz
    uint8_t channelmode = 0;
    uint8_t extension = 0;
    bool copyright = false;
    bool original = false;
    uint8_t emphasis = 0;
    bool padding = false;
    uint16_t framelength = 0xFFFF; // bytes; 65535 when not computable
    bool valid = false;
};

constexpr uint8_t kMpegSingleChannel = 3;

// Decodes the four bytes at buf[offset]; invalid when they do not all lie in buf.
TMpegFrameHeader ParseMpegHeader(std::span<const uint8_t> buf, size_t offset);

// Bytes of a frame; -2 for sample rate 0, below 1 for a free-format frame.
int MpegFrameLength(int version, int layer, bool padding, int samplerate, int bitrate);

// Samples per frame divided by 8 (the frame-length coefficient): 48, 144 or 72.
int MpegSlotCoefficient(int version, int layer);
