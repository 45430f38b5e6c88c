#pragma once
// The song record: 1368 bytes, the same in memory and in "mp3.db".
#include "tags/codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// A length byte, then up to N single-byte characters (Windows-1252 for tag text,
// the file system's own bytes for the path).
template <size_t N>
struct TShortString {
    uint8_t Len;
    char Chars[N];

    // A length byte beyond the capacity reads as the capacity; the raw bytes stay as they are.
    std::string_view Bytes() const { return {Chars, Len <= N ? Len : N}; }
    void SetBytes(std::string_view b)
    {
        size_t n = b.size() < N ? b.size() : N;
        Len = static_cast<uint8_t>(n);
        std::memcpy(Chars, b.data(), n);
    }
    bool Empty() const { return Len == 0; }
};

using FilenameString = TShortString<255>;
using Tagstring = TShortString<50>;
using Datestring = TShortString<4>;
using Commentstring = TShortString<255>;

struct Datenrecord {
    FilenameString Dateiname;
    Tagstring Titel;
    Tagstring Album;
    Tagstring Artist;
    Datestring Jahr;
    uint8_t Filler1[2];
    int32_t Laenge; // duration in seconds
    uint8_t Filler2[4];
    int64_t Dateilaenge; // file size in bytes
    double Datedatum;    // last write, in days since 1899-12-30 (local time)
    Tagstring Genre;
    Tagstring Composer;
    Tagstring Publisher;
    Tagstring Track;
    Commentstring Copyright;
    Commentstring Comment;
    Tagstring OrigArtist;
    Tagstring OrigAlbumTitel;
    Tagstring OrigReleaseYear;
    Tagstring OrigLyricst;
    int32_t BitRate;
    int32_t SampleRate;
};

static_assert(std::is_standard_layout_v<Datenrecord> && std::is_trivially_copyable_v<Datenrecord>);
static_assert(sizeof(Datenrecord) == 1368);
static_assert(offsetof(Datenrecord, Dateiname) == 0);
static_assert(offsetof(Datenrecord, Titel) == 256);
static_assert(offsetof(Datenrecord, Album) == 307);
static_assert(offsetof(Datenrecord, Artist) == 358);
static_assert(offsetof(Datenrecord, Jahr) == 409);
static_assert(offsetof(Datenrecord, Laenge) == 416);
static_assert(offsetof(Datenrecord, Dateilaenge) == 424);
static_assert(offsetof(Datenrecord, Datedatum) == 432);
static_assert(offsetof(Datenrecord, Genre) == 440);
static_assert(offsetof(Datenrecord, Composer) == 491);
static_assert(offsetof(Datenrecord, Publisher) == 542);
static_assert(offsetof(Datenrecord, Track) == 593);
static_assert(offsetof(Datenrecord, Copyright) == 644);
static_assert(offsetof(Datenrecord, Comment) == 900);
static_assert(offsetof(Datenrecord, OrigArtist) == 1156);
static_assert(offsetof(Datenrecord, OrigAlbumTitel) == 1207);
static_assert(offsetof(Datenrecord, OrigReleaseYear) == 1258);
static_assert(offsetof(Datenrecord, OrigLyricst) == 1309);
static_assert(offsetof(Datenrecord, BitRate) == 1360);
static_assert(offsetof(Datenrecord, SampleRate) == 1364);

// Tag text of a record field as UTF-8 (the field holds Windows-1252).
template <size_t N>
std::string RecordText(const TShortString<N>& s)
{
    return AnsiToUtf8(s.Bytes());
}
// Stores UTF-8 text as Windows-1252 ('?' for characters it lacks), cut to the capacity.
template <size_t N>
void SetRecordText(TShortString<N>& s, std::string_view utf8)
{
    s.SetBytes(Utf8ToAnsi(utf8));
}

enum TSearchmode {
    NormalSearch = 0,
    TitleCovers = 1,
    ArtistCovers = 2,
    Searchforlist = 3,
    ArtistDuplicateTitles = 4
};
