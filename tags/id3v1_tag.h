#pragma once
// The ID3v1 / ID3v1.1 tag: the fixed 128-byte block at the end of an MP3 file.
#include "tags/codepage.h"
#include "tags/mp3_error.h"

#include <array>
#include <cstdint>
#include <string>

class TStream;

class TID3v1Tag {
public:
    TID3v1Tag();

    TMP3Error ReadFromStream(TStream& stream);
    TMP3Error WriteToStream(TStream& stream);
    TMP3Error RemoveFromStream(TStream& stream);
    TMP3Error ReadFromFile(const std::string& filename);
    TMP3Error WriteToFile(const std::string& filename);
    TMP3Error RemoveFromFile(const std::string& filename);
    void Clear();

    bool Exists() const { return FExists; }
    uint8_t Version() const { return FVersion; }

    // Text is UTF-8; the block holds single-byte text in the chosen code page.
    std::string Title() const { return decode(FTitle); }
    void SetTitle(const std::string& value) { encode(FTitle, value); }
    std::string Artist() const { return decode(FArtist); }
    void SetArtist(const std::string& value) { encode(FArtist, value); }
    std::string Album() const { return decode(FAlbum); }
    void SetAlbum(const std::string& value) { encode(FAlbum, value); }
    std::string Comment() const { return decode(FComment); }
    void SetComment(const std::string& value) { encode(FComment, value); }
    // The genre name, empty for numbers above 125.
    std::string Genre() const;
    void SetGenre(const std::string& name);
    // The track byte as a decimal number, "0" for none.
    std::string Track() const;
    void SetTrack(const std::string& value);
    // Raw bytes, at most 4 (four zero bytes after Clear or an empty year).
    const std::string& Year() const { return FYear; }
    void SetYear(const std::string& value) { FYear = value.substr(0, 4); }

    const TCodePage& CharCode() const { return FCharCode; }
    void SetCharCode(const TCodePage& value) { FCharCode = value; }
    bool AutoCorrectCodepage() const { return fAutoCorrectCodepage; }
    void SetAutoCorrectCodepage(bool value) { fAutoCorrectCodepage = value; }
    void SetFailureReporter(TFailureReporter reporter) { fFailureReporter = std::move(reporter); }

    static constexpr int kTagSize = 128;

private:
    using String30 = std::array<uint8_t, 30>;

    std::string decode(const String30& field) const;
    void encode(String30& field, const std::string& value) const;

    String30 FTitle{}, FArtist{}, FAlbum{}, FComment{};
    uint8_t FTrack = 0;
    std::string FYear;
    uint8_t FGenre = 255;
    bool FExists = false;
    uint8_t FVersion = 0;
    bool fAutoCorrectCodepage = false;
    TCodePage FCharCode;
    TFailureReporter fFailureReporter;
};

// True for an ID3v1.1 block: byte 125 zero and byte 126 (the track) not zero.
bool IsID3v1_1(const uint8_t* block);
