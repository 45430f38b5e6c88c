#pragma once
// Byte builders for MPEG audio streams, ID3v1 blocks and ASF headers, for tests.
// Independent of the readers: header bits and frame lengths are encoded here
// from the standards' tables, so a reader fault is not mirrored by the builder.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One MPEG audio frame header. version 1, 2 or 3 (MPEG-2.5); layer 1..3;
// bitrate in kbit/s (0 free format); channelMode 3 = single channel.
struct MpegHeader {
    int version = 1;
    int layer = 3;
    int bitrate = 128;
    int samplerate = 44100;
    bool padding = false;
    int channelMode = 0;
    bool protection = false;
    int modeExtension = 0;
    bool copyright = false;
    bool original = false;
    int emphasis = 0;

    std::array<uint8_t, 4> bytes() const
    {
        static const int rates[5][15] = {
            {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
            {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        };
        static const int srates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
        const int row = version == 1 ? layer - 1 : (layer == 1 ? 3 : 4);
        int bi = -1, si = -1;
        for (int i = 0; i < 15; ++i)
            if (rates[row][i] == bitrate) bi = i;
        for (int i = 0; i < 3; ++i)
            if (srates[version - 1][i] == samplerate) si = i;
        if (bi < 0 || si < 0) throw std::invalid_argument("no such MPEG bitrate or sample rate");
        const int versionBits = version == 1 ? 3 : version == 2 ? 2
                                                                : 0;
        return {0xFF,
                static_cast<uint8_t>(0xE0 | versionBits << 3 | (4 - layer) << 1 | (protection ? 0 : 1)),
                static_cast<uint8_t>(bi << 4 | si << 2 | (padding ? 2 : 0)),
                static_cast<uint8_t>(channelMode << 6 | modeExtension << 4 | (copyright ? 8 : 0) |
                                     (original ? 4 : 0) | emphasis)};
    }

    // Bytes of the frame, by the standards' formula (free format: the header alone).
    int frameLength() const
    {
        if (bitrate == 0) return 4;
        if (layer == 1) return (12 * bitrate * 1000 / samplerate + (padding ? 1 : 0)) * 4;
        const int coefficient = (layer == 3 && version != 1) ? 72 : 144;
        return coefficient * bitrate * 1000 / samplerate + (padding ? 1 : 0);
    }

    int samplesPerFrame() const { return layer == 1 ? 384 : (layer == 3 && version != 1) ? 576
                                                                                         : 1152; }

    // Offset of a Xing header from the frame's first byte.
    int xingOffset() const
    {
        const bool mono = channelMode == 3;
        return version == 1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    }
};

inline void putBE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

class Mp3Builder {
public:
    Mp3Builder& raw(const Bytes& b)
    {
        data_.insert(data_.end(), b.begin(), b.end());
        return *this;
    }
    Mp3Builder& raw(const std::string& s) { return raw(Bytes(s.begin(), s.end())); }
    Mp3Builder& zeros(size_t n) { return raw(Bytes(n, 0)); }
    // Deterministic bytes that hold no 0xFF (so no false sync).
    Mp3Builder& junk(size_t n, uint32_t seed = 1)
    {
        for (size_t i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            data_.push_back(static_cast<uint8_t>((seed >> 16) % 255));
        }
        return *this;
    }
    // Frames with silent (zero) bodies.
    Mp3Builder& frames(const MpegHeader& h, int count = 1)
    {
        for (int k = 0; k < count; ++k) frameWith(h, {});
        return *this;
    }
    // A frame holding `payload` at `offset` from its first byte.
    Mp3Builder& frameWith(const MpegHeader& h, const Bytes& payload, size_t offset = 4)
    {
        Bytes f(static_cast<size_t>(h.frameLength()), 0);
        const auto hb = h.bytes();
        std::memcpy(f.data(), hb.data(), 4);
        if (offset + payload.size() > f.size()) f.resize(offset + payload.size());
        std::copy(payload.begin(), payload.end(), f.begin() + static_cast<long>(offset));
        return raw(f);
    }
    // A Xing frame; the frame count is present only with withFrames.
    Mp3Builder& xing(const MpegHeader& h, uint32_t frameCount, bool withFrames = true, const char* tag = "Xing")
    {
        Bytes p(12, 0);
        std::memcpy(p.data(), tag, 4);
        p[7] = withFrames ? 1 : 0;
        putBE32(p.data() + 8, frameCount);
        return frameWith(h, p, static_cast<size_t>(h.xingOffset()));
    }
    // A VBRI frame: tag at 36, frame count at 50.
    Mp3Builder& vbri(const MpegHeader& h, uint32_t frameCount)
    {
        Bytes p(26, 0);
        std::memcpy(p.data(), "VBRI", 4);
        p[5] = 1; // version
        putBE32(p.data() + 14, frameCount);
        return frameWith(h, p, 36);
    }
    // An ID3v1 block; track 0 leaves byte 126 to the comment.
    Mp3Builder& id3v1(const std::string& title, const std::string& artist = "", const std::string& album = "",
                      const std::string& year = "", const std::string& comment = "", int track = 0,
                      int genre = 255)
    {
        Bytes b(128, 0);
        std::memcpy(b.data(), "TAG", 3);
        auto put = [&](size_t at, const std::string& s, size_t cap) {
            std::memcpy(b.data() + at, s.data(), std::min(s.size(), cap));
        };
        put(3, title, 30), put(33, artist, 30), put(63, album, 30), put(93, year, 4), put(97, comment, 30);
        if (track) b[125] = 0, b[126] = static_cast<uint8_t>(track);
        b[127] = static_cast<uint8_t>(genre);
        return raw(b);
    }
    // An empty ID3v2.3 tag of `padding` zero bytes (enough for scan-offset tests).
    Mp3Builder& id3v2Padding(uint32_t padding)
    {
        Bytes b = {'I', 'D', '3', 3, 0, 0, uint8_t(padding >> 21 & 0x7F), uint8_t(padding >> 14 & 0x7F),
                   uint8_t(padding >> 7 & 0x7F), uint8_t(padding & 0x7F)};
        b.resize(10 + padding, 0);
        return raw(b);
    }

    size_t size() const { return data_.size(); }
    const Bytes& bytes() const { return data_; }
    void writeTo(const std::string& path) const
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
        if (!f) throw std::runtime_error("cannot write " + path);
    }

private:
    Bytes data_;
};

// ASF (WMA) headers. Child objects are kept in the order they are added.
class AsfBuilder {
public:
    using Guid = std::array<uint8_t, 16>;
    static constexpr Guid kHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    static constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    static constexpr Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    static constexpr Guid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    static constexpr Guid kExtendedContentDescription = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
    static constexpr Guid kPadding = {0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45, 0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8};

    struct Descriptor {
        std::u16string name;
        uint16_t type; // 0 string, 3 DWORD, others raw
        Bytes value;
    };
    static Descriptor text(const std::u16string& name, const std::u16string& value)
    {
        return {name, 0, utf16z(value)};
    }
    static Descriptor dword(const std::u16string& name, uint32_t v)
    {
        return {name, 3, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
    }
    // UTF-16LE with a terminating zero, as encoders write it.
    static Bytes utf16z(const std::u16string& s)
    {
        Bytes b;
        for (char16_t c : s) b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8));
        b.push_back(0), b.push_back(0);
        return b;
    }

    // A child object; sizeOverride replaces the true size (for malformed files).
    AsfBuilder& object(const Guid& id, const Bytes& payload, int64_t sizeOverride = -1)
    {
        Bytes o(id.begin(), id.end());
        putLE(o, sizeOverride >= 0 ? uint64_t(sizeOverride) : uint64_t(24 + payload.size()), 8);
        o.insert(o.end(), payload.begin(), payload.end());
        children_.push_back(o);
        return *this;
    }
    // Play duration in 100-ns units, preroll in ms.
    AsfBuilder& fileProperties(uint32_t maxBitrate, uint64_t playDuration = 0, uint64_t preroll = 0, uint32_t flags = 0)
    {
        Bytes p(80, 0); // object bytes 24..103; play duration at 64, preroll 80, flags 88, max bitrate 100
        putLEAt(p, 64 - 24, playDuration, 8);
        putLEAt(p, 80 - 24, preroll, 8);
        putLEAt(p, 88 - 24, flags, 4);
        putLEAt(p, 100 - 24, maxBitrate, 4);
        return object(kFileProperties, p);
    }
    AsfBuilder& streamProperties(uint16_t channels, uint32_t samplerate, uint32_t bytesPerSecond)
    {
        Bytes p(90 - 24 + 8, 0); // format tag at 78, channels at 80, rate 82, bytes/s 86
        putLEAt(p, 78 - 24, 0x161, 2);
        putLEAt(p, 80 - 24, channels, 2);
        putLEAt(p, 82 - 24, samplerate, 4);
        putLEAt(p, 86 - 24, bytesPerSecond, 4);
        return object(kStreamProperties, p);
    }
    AsfBuilder& contentDescription(const std::u16string& title, const std::u16string& author,
                                   const std::u16string& copyright = u"", const std::u16string& description = u"",
                                   const std::u16string& rating = u"")
    {
        Bytes p;
        const std::u16string* parts[5] = {&title, &author, &copyright, &description, &rating};
        Bytes strings;
        for (auto* s : parts) {
            Bytes b = s->empty() ? Bytes() : utf16z(*s);
            putLE(p, b.size(), 2);
            strings.insert(strings.end(), b.begin(), b.end());
        }
        p.insert(p.end(), strings.begin(), strings.end());
        return object(kContentDescription, p);
    }
    AsfBuilder& extended(std::initializer_list<Descriptor> descriptors)
    {
        Bytes p;
        putLE(p, descriptors.size(), 2);
        for (const auto& d : descriptors) {
            Bytes n = utf16z(d.name);
            putLE(p, n.size(), 2);
            p.insert(p.end(), n.begin(), n.end());
            putLE(p, d.type, 2);
            putLE(p, d.value.size(), 2);
            p.insert(p.end(), d.value.begin(), d.value.end());
        }
        return object(kExtendedContentDescription, p);
    }

    // The header object (count override for malformed files) and `dataBytes` after it.
    Bytes build(size_t dataBytes = 0, int64_t countOverride = -1) const
    {
        Bytes body;
        for (const auto& c : children_) body.insert(body.end(), c.begin(), c.end());
        Bytes h(kHeader.begin(), kHeader.end());
        putLE(h, 30 + body.size(), 8);
        putLE(h, countOverride >= 0 ? uint64_t(countOverride) : children_.size(), 4);
        h.push_back(1), h.push_back(2);
        h.insert(h.end(), body.begin(), body.end());
        h.resize(h.size() + dataBytes, 0);
        return h;
    }

    static void putLE(Bytes& b, uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    static void putLEAt(Bytes& b, size_t at, uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) b[at + static_cast<size_t>(i)] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<Bytes> children_;
};
