/*
 * Reads the metadata in the header of an ASF file into a TAsfData. ReadAsfData checks the header
 * object's identifier and takes the child count, then walks the children by their 64-bit sizes. It
 * hands each child to ReadAsfObject, which picks a reader by identifier. Each reader seeks to
 * fixed offsets from the child's start, so the walk never depends on where a reader leaves the
 * stream. Strings are UTF-16LE with byte lengths, turned into UTF-8 by ReadAsfString. A
 * std::exception from the stream makes ReadAsfData return false, while a malformed object size
 * only ends the walk.
 */
#include "tags/asf_objects.h"

#include "platform/unicode.h"
#include "tags/stream.h"
#include "tags/text_helpers.h"

#include <algorithm>
#include <cstring>
#include <exception>

const TAsfGuid kAsfHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                   0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const TAsfGuid kAsfFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                           0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const TAsfGuid kAsfStreamPropertiesObject = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                             0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const TAsfGuid kAsfContentDescriptionObject = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                               0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const TAsfGuid kAsfExtendedContentDescriptionObject = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                                       0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

namespace {

constexpr size_t kMaxAsfChars = 250;
constexpr int64_t kObjectHeaderSize = 24; // identifier and 64-bit size

template <class T>
T readLE(TStream& s)
{
    uint8_t b[sizeof(T)];
    s.ReadBuffer(b, sizeof b);
    uint64_t v = 0;
    // Bytes are combined from last to first, so the first byte ends up lowest: 01 02 read as a
    // uint16_t gives 0x0201.
    for (size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
    return static_cast<T>(v);
}

void skip(TStream& s, int64_t n)
{
    s.Seek(n, soCurrent);
}

std::string asciiUpper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The TAsfData text an extended descriptor name fills, or null.
std::string* fieldForName(const std::string& rawName, TAsfData& data)
{
    // The name is passed through TrimControl and ASCII upper-casing before the compare, so
    // "wm/Title" matches "WM/TITLE".
    const std::string name = asciiUpper(TrimControl(rawName));
    const struct {
        const char* name;
        std::string TAsfData::*field;
    } table[] = {
        {"WM/TITLE", &TAsfData::Title},
        {"WM/AUTHOR", &TAsfData::Artist},
        {"WM/ALBUMTITLE", &TAsfData::Album},
        {"WM/TRACK", &TAsfData::Track},
        {"WM/YEAR", &TAsfData::Year},
        {"WM/GENRE", &TAsfData::Genre},
        {"WM/DESCRIPTION", &TAsfData::Comment},
        {"WM/TRACKNUMBER", &TAsfData::TrackNumber},
    };
    // A name not in the table gives null, and the caller then drops the value.
    for (const auto& row : table)
        if (name == row.name) return &(data.*row.field);
    return nullptr;
}

} // namespace

std::string ReadAsfString(TStream& stream, uint16_t n)
{
    // n counts bytes. An odd last byte is skipped: n = 7 keeps 3 characters and skips 1 byte. The
    // cap keeps the read inside raw: n = 600 reads 500 bytes and skips 100.
    const size_t chars = std::min<size_t>(n / 2, kMaxAsfChars);
    uint8_t raw[kMaxAsfChars * 2];
    stream.ReadBuffer(raw, chars * 2);
    std::u16string units(chars, u'\0');
    // Each character is two bytes, low byte first.
    for (size_t i = 0; i < chars; ++i) units[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    skip(stream, n - static_cast<int64_t>(chars * 2));
    return Utf16ToUtf8(units);
}

void ReadFileProperties(TStream& stream, int64_t start, TAsfData& data)
{
    // Offsets count from the object's start, including its 24-byte head. Play duration, send
    // duration, preroll and flags follow each other from 64. The second seek jumps over 92..99 to
    // the maximum bit rate at 100.
    stream.Seek(start + 64, soBeginning);
    data.PlayDuration = readLE<uint64_t>(stream);
    skip(stream, 8); // send duration
    data.Preroll = readLE<uint64_t>(stream);
    data.FileFlags = readLE<uint32_t>(stream);
    stream.Seek(start + 100, soBeginning);
    data.MaxBitRate = readLE<uint32_t>(stream);
}

void ReadStreamProperties(TStream& stream, int64_t start, TAsfData& data)
{
    // The audio format structure starts at 78 with its format tag, which is not needed.
    stream.Seek(start + 80, soBeginning);
    // Read in sequence: channels at 80, sample rate at 82, byte rate at 86.
    data.Channels = readLE<uint16_t>(stream);
    data.SampleRate = readLE<uint32_t>(stream);
    data.ByteRate = readLE<uint32_t>(stream);
}

void ReadContentDescription(TStream& stream, int64_t start, TAsfData& data)
{
    stream.Seek(start + kObjectHeaderSize, soBeginning);
    uint16_t lengths[5];
    // All five lengths come before the strings, so the strings follow in the same order.
    for (auto& l : lengths) l = readLE<uint16_t>(stream);
    // Title, author, copyright, description, rating; copyright and rating are dropped.
    std::string* targets[5] = {&data.Title, &data.Artist, nullptr, &data.Comment, nullptr};
    for (int k = 0; k < 5; ++k) {
        // A zero length leaves the field unchanged; reading it would instead overwrite a value set
        // earlier, for instance by an extended descriptor.
        if (lengths[k] == 0) continue;
        // Dropped strings are still read, so the stream reaches the next string.
        std::string s = ReadAsfString(stream, lengths[k]);
        if (targets[k]) *targets[k] = std::move(s);
    }
}

void ReadExtendedContentDescription(TStream& stream, int64_t start, TAsfData& data)
{
    stream.Seek(start + kObjectHeaderSize, soBeginning);
    const uint16_t count = readLE<uint16_t>(stream);
    for (uint16_t k = 0; k < count; ++k) {
        const std::string name = ReadAsfString(stream, readLE<uint16_t>(stream));
        const uint16_t type = readLE<uint16_t>(stream);
        const uint16_t length = readLE<uint16_t>(stream);
        std::string value;
        if (type == 0) {
            value = ReadAsfString(stream, length);
        } else if (type == 3) {
            // The stated length is not used: a number is always four bytes.
            value = std::to_string(readLE<uint32_t>(stream));
        } else {
            // Other value types are skipped by their stated length, so the next descriptor starts
            // in the right place.
            skip(stream, length);
            continue;
        }
        // A later descriptor or object that maps to the same field overwrites this one, so object
        // order decides which value wins.
        if (std::string* field = fieldForName(name, data)) *field = std::move(value);
    }
}

void ReadAsfObject(TStream& stream, int64_t start, const TAsfGuid& id, TAsfData& data)
{
    // An identifier matching none of the four reads nothing; the walk moves on by the object's
    // size.
    if (id == kAsfFilePropertiesObject) ReadFileProperties(stream, start, data);
    else if (id == kAsfStreamPropertiesObject) ReadStreamProperties(stream, start, data);
    else if (id == kAsfContentDescriptionObject) ReadContentDescription(stream, start, data);
    else if (id == kAsfExtendedContentDescriptionObject) ReadExtendedContentDescription(stream, start, data);
}

bool ReadAsfData(TStream& stream, TAsfData& data)
{
    try {
        const int64_t fileSize = stream.Size();
        data.FileSize = fileSize;
        stream.SetPosition(0);
        TAsfGuid id;
        stream.ReadBuffer(id.data(), id.size());
        // Not an ASF header: false before anything but FileSize is set.
        if (id != kAsfHeaderObject) return false;
        // Skips the header's 64-bit size, and after the count two more bytes, so start is 16 + 8 +
        // 4 + 2 = 30, the first child.
        skip(stream, 8);
        const uint32_t count = readLE<uint32_t>(stream);
        skip(stream, 2);
        int64_t start = stream.Position();
        // Each object needs at least its 24-byte head inside the file, so a
        // crafted count cannot keep the walk going past the end.
        for (uint32_t k = 0; k < count && fileSize - start >= kObjectHeaderSize; ++k) {
            stream.Seek(start, soBeginning);
            stream.ReadBuffer(id.data(), id.size());
            const uint64_t size = readLE<uint64_t>(stream);
            // A malformed size ends the walk; what was read so far stays.
            if (size < static_cast<uint64_t>(kObjectHeaderSize) ||
                size > static_cast<uint64_t>(fileSize - start))
                break;
            ReadAsfObject(stream, start, id, data);
            // size is at most fileSize - start, so start never passes fileSize.
            start += static_cast<int64_t>(size);
        }
        // True even when fewer than count objects were walked.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadAsfData(const std::string& fileName, TAsfData& data)
{
    try {
        // A file that cannot be opened throws here and gives false.
        TFileStream stream(fileName, TFileMode::Read);
        return ReadAsfData(stream, data);
    } catch (const std::exception&) {
        return false;
    }
}
