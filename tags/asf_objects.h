#pragma once
// The ASF header objects the WMA reader understands, each read on its own.
#include <array>
#include <cstdint>
#include <string>

class TStream;

using TAsfGuid = std::array<uint8_t, 16>;

extern const TAsfGuid kAsfHeaderObject;
extern const TAsfGuid kAsfFilePropertiesObject;
extern const TAsfGuid kAsfStreamPropertiesObject;
extern const TAsfGuid kAsfContentDescriptionObject;
extern const TAsfGuid kAsfExtendedContentDescriptionObject;

// What the header walk collects (texts in UTF-8, untrimmed).
struct TAsfData {
    int64_t FileSize = 0;
    uint32_t MaxBitRate = 0;
    uint64_t PlayDuration = 0; // 100-ns units, preroll included
    uint64_t Preroll = 0;      // milliseconds
    uint32_t FileFlags = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t ByteRate = 0;
    std::string Title, Artist, Album, Track, Year, Genre, Comment, TrackNumber;
};

// A UTF-16LE string of n bytes: at most 250 characters are kept, the rest skipped.
std::string ReadAsfString(TStream& stream, uint16_t n);

// One child object starting at `start`; an unknown identifier reads nothing.
// Reads past the end of the stream throw EReadError.
void ReadAsfObject(TStream& stream, int64_t start, const TAsfGuid& id, TAsfData& data);
void ReadFileProperties(TStream& stream, int64_t start, TAsfData& data);
void ReadStreamProperties(TStream& stream, int64_t start, TAsfData& data);
void ReadContentDescription(TStream& stream, int64_t start, TAsfData& data);
void ReadExtendedContentDescription(TStream& stream, int64_t start, TAsfData& data);

// Walks the header of an ASF file; false when the file cannot be opened, is no
// ASF file, or its header ends early.
bool ReadAsfData(const std::string& fileName, TAsfData& data);
bool ReadAsfData(TStream& stream, TAsfData& data);
