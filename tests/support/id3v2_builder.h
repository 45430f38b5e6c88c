#pragma once
// Byte builder for ID3v2 tags, for tests. Sizes and encodings are worked out here from
// the format's rules, independently of the reader.
//   Id3v2Builder(3).text("TIT2", "Title").frame("PRIV", {...}).padding(100).bytes()
#include "support/mp3_builder.h"

#include <string>
#include <vector>

inline Bytes B(std::initializer_list<int> v)
{
    Bytes b;
    for (int x : v) b.push_back(static_cast<uint8_t>(x));
    return b;
}
inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Bytes Syncsafe(uint32_t v) { return B({int(v >> 21 & 127), int(v >> 14 & 127), int(v >> 7 & 127), int(v & 127)}); }
inline Bytes BE32(uint32_t v) { return B({int(v >> 24 & 255), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }
// UTF-16LE with a byte-order mark, from ASCII/Latin-1 code units or a u16string.
inline Bytes Utf16LE(const std::u16string& s, bool bom = true)
{
    Bytes b = bom ? B({0xFF, 0xFE}) : Bytes{};
    for (char16_t c : s) b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8));
    return b;
}
inline Bytes Utf16BE(const std::u16string& s, bool bom)
{
    Bytes b = bom ? B({0xFE, 0xFF}) : Bytes{};
    for (char16_t c : s) b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c));
    return b;
}
// Inserts $00 after $FF followed by $00 or >= $E0, and after a final $FF.
inline Bytes Unsync(const Bytes& in)
{
    Bytes out;
    for (size_t i = 0; i < in.size(); ++i) {
        out.push_back(in[i]);
        if (in[i] == 0xFF && (i + 1 == in.size() || in[i + 1] == 0 || in[i + 1] >= 0xE0)) out.push_back(0);
    }
    return out;
}

class Id3v2Builder {
public:
    explicit Id3v2Builder(int major = 3, int minor = 0) : major_(major), minor_(minor) {}

    Id3v2Builder& flags(uint8_t f)
    {
        flags_ = f;
        return *this;
    }
    // A frame with its size computed for the version; `size` overrides the size field.
    Id3v2Builder& frame(const std::string& id, const Bytes& body, uint8_t status = 0, uint8_t format = 0, int64_t size = -1)
    {
        uint32_t n = size >= 0 ? uint32_t(size) : uint32_t(body.size());
        Bytes h = B(id);
        if (major_ == 2) h = h + B({int(n >> 16 & 255), int(n >> 8 & 255), int(n & 255)});
        else h = h + (major_ == 3 ? BE32(n) : Syncsafe(n)) + B({status, format});
        body_ = body_ + h + body;
        return *this;
    }
    // A picture frame (2.3/2.4) of type 3, front cover, in encoding 0.
    Id3v2Builder& picture(const std::string& mime, const Bytes& data, const std::string& description = "")
    {
        return frame("APIC", B({0}) + B(mime) + B({0, 3}) + B(description) + B({0}) + data);
    }
    // A text frame in encoding 0.
    Id3v2Builder& text(const std::string& id, const std::string& latin1) { return frame(id, B({0}) + B(latin1)); }
    Id3v2Builder& raw(const Bytes& b)
    {
        body_ = body_ + b;
        return *this;
    }
    Id3v2Builder& padding(size_t n)
    {
        body_.resize(body_.size() + n, 0);
        return *this;
    }
    // An extended header of `size` bytes in total (size field as the version counts it).
    Id3v2Builder& extended(uint32_t total)
    {
        flags_ |= 0x40;
        Bytes e = major_ == 3 ? BE32(total - 4) : Syncsafe(total);
        e.resize(total, 0);
        ext_ = e;
        return *this;
    }
    Id3v2Builder& footer()
    {
        flags_ |= 0x10;
        footer_ = true;
        return *this;
    }
    // Overrides the header's size field.
    Id3v2Builder& sizeField(uint32_t v)
    {
        sizeField_ = int64_t(v);
        return *this;
    }
    // Applies tag-level unsynchronisation to everything after the header.
    Id3v2Builder& unsynchronised()
    {
        flags_ |= 0x80;
        unsync_ = true;
        return *this;
    }

    Bytes bytes() const
    {
        Bytes after = ext_ + body_;
        if (unsync_) after = Unsync(after);
        uint32_t size = sizeField_ >= 0 ? uint32_t(sizeField_) : uint32_t(after.size());
        Bytes out = B("ID3") + B({major_, minor_, flags_}) + Syncsafe(size) + after;
        if (footer_) out = out + B("3DI") + B({major_, minor_, flags_}) + Syncsafe(size);
        return out;
    }
    std::string str() const
    {
        Bytes b = bytes();
        return std::string(b.begin(), b.end());
    }

private:
    int major_, minor_;
    uint8_t flags_ = 0;
    Bytes ext_, body_;
    bool footer_ = false, unsync_ = false;
    int64_t sizeField_ = -1;
};
