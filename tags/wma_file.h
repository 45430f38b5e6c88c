#pragma once
// Reads the header of a WMA (ASF) file: bitrate, audio format and the two
// content description objects. Nothing is written.
#include <cstdint>
#include <string>

class TWMAfile {
public:
    TWMAfile() = default;

    // True when the file is an ASF file whose header was walked without error.
    bool ReadFromFile(const std::string& FileName);

    bool Valid() const { return FValid; }
    int64_t FileSize() const { return FFileSize; }
    uint8_t ChannelModeID() const { return FChannelModeID; }
    std::string ChannelMode() const;
    int SampleRate() const { return FSampleRate; }
    double Duration() const { return FDuration; }
    int BitRate() const { return FBitRate; }
    const std::string& Title() const { return FTitle; }
    const std::string& Artist() const { return FArtist; }
    const std::string& Album() const { return FAlbum; }
    int Track() const { return FTrack; }
    const std::string& Year() const { return FYear; }
    const std::string& Genre() const { return FGenre; }
    const std::string& Comment() const { return FComment; }

private:
    void ResetWmaData();

    bool FValid = false;
    int64_t FFileSize = 0;
    uint8_t FChannelModeID = 0;
    int FSampleRate = 0;
    double FDuration = 0;
    int FBitRate = 0;
    std::string FTitle, FArtist, FAlbum;
    int FTrack = 0;
    std::string FYear, FGenre, FComment;
};
