/*
 * Tests how song records are turned into text. Durations are formatted as hours, minutes and
 * seconds, and user fields and export fields are looked up by number together with their captions.
 * Conversion into a reused buffer must give the same text as the plain conversion. The stored user
 * field number is read from and written to an INI section.
 */
#include "catalogue/store/song_fields.h"

#include "catalogue/store/ini_file.h"
#include "platform/format.h"
#include "support/temp_folder.h"
#include "tags/codepage.h"

#include <gtest/gtest.h>

TEST(SongFields, FormatDuration)
{
    // Hours are not capped at 24 and grow past two digits. A negative total gives each part a
    // sign: -3661 gives -01:-01:-01.
    const std::pair<int32_t, const char*> rows[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {3599, "00:59:59"},
        {3600, "01:00:00"},
        {90061, "25:01:01"},
        {360000, "100:00:00"},
        {-1, "00:00:-01"},
        {-3661, "-01:-01:-01"},
    };
    for (const auto& [s, text] : rows) {
        SCOPED_TRACE(s);
        EXPECT_EQ(FormatDuration(s), text);
    }
    // Milliseconds are truncated to whole seconds, so 999 gives 00:00:00.
    EXPECT_EQ(FormatDurationMs(999), "00:00:00");
    EXPECT_EQ(FormatDurationMs(61000), "00:01:01");
}

TEST(SongFields, FormatDurationMatchesTheGeneralFormat)
{
    for (int64_t s : {-90061LL, -61LL, -5LL, 0LL, 7LL, 600LL, 3599LL, 86399LL, 2147483647LL, -2147483648LL}) {
        SCOPED_TRACE(s);
        // Integer division truncates toward zero, so -90061 gives h = -25, m = -1 and s % 60 = -1,
        // which formats as -25:-01:-01.
        int64_t h = s / 3600;
        int64_t m = (s - h * 3600) / 60;
        EXPECT_EQ(FormatDuration(static_cast<int32_t>(s)), Format("%.2d:%.2d:%.2d", {h, m, s % 60}));
    }
}

namespace {
Datenrecord sampleSong()
{
    Datenrecord r{};
    SetRecordText(r.Titel, "T");
    SetRecordText(r.Album, "Al");
    SetRecordText(r.Artist, "Ar");
    SetRecordText(r.Genre, "Rock");
    SetRecordText(r.Composer, "Co");
    SetRecordText(r.Publisher, "Pu");
    SetRecordText(r.Copyright, "\xC2\xA9 X");
    SetRecordText(r.Comment, "Cm");
    SetRecordText(r.Track, "7");
    r.Laenge = 181;
    SetRecordText(r.Jahr, "1999");
    SetRecordText(r.OrigArtist, "OA");
    SetRecordText(r.OrigReleaseYear, "1970");
    SetRecordText(r.OrigAlbumTitel, "OT");
    SetRecordText(r.OrigLyricst, "OL");
    r.BitRate = 128;
    r.SampleRate = 44100;
    return r;
}
} // namespace

TEST(SongFields, UserFieldValuesByNumber)
{
    // Field 7 is the length, 181 s formatted as 00:03:01.
    const char* expected[kUserFieldCount] = {"", "Rock", "Co", "Pu", "\xC2\xA9 X", "Cm", "7", "00:03:01", "1999",
                                             "OA", "1970", "OT", "OL", "128", "44100"};
    Datenrecord r = sampleSong();
    for (int n = 0; n < kUserFieldCount; ++n) {
        SCOPED_TRACE(Texts().FieldNames[n]);
        EXPECT_EQ(UserFieldValue(r, n), expected[n]);
        // Longer than any expected value, so the "Into" form must replace the whole buffer and not
        // just overwrite its start.
        std::string reused = "left over from an earlier, longer value";
        UserFieldValueInto(reused, r, n);
        EXPECT_EQ(reused, expected[n]);
    }
    // A numeric field of a zeroed record gives "0", not "".
    EXPECT_EQ(UserFieldValue(Datenrecord{}, 13), "0");
    // Number 15 is one past the last field: it gives an empty value and the caption "None".
    EXPECT_EQ(UserFieldValue(r, 15), "");
    EXPECT_EQ(UserFieldCaption(15), "None");
}

TEST(SongFields, RecordTextIntoABufferIsTheConvertedText)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string buffer = "old text";
    // Includes every byte value once, so each byte's conversion is checked with buffer reuse.
    for (const std::string& bytes : {std::string(), std::string("plain"), std::string("Mot\xF6rhead"),
                                     std::string("\x80\x81\x9F ends \xFF"), std::string("\xE9"), all}) {
        AnsiToUtf8Into(buffer, bytes);
        EXPECT_EQ(buffer, AnsiToUtf8(bytes));
    }
}

TEST(SongFields, ExportFieldsByNumber)
{
    const char* values[kExportFieldCount] = {"T", "Al", "Ar", "Rock", "Co", "Pu", "\xC2\xA9 X", "Cm", "7", "00:03:01",
                                             "1999", "OA", "1970", "OT", "OL"};
    TSongTable t;
    t.Add(Datenrecord{});
    t.Add(sampleSong());
    for (int f = 0; f < kExportFieldCount; ++f) {
        SCOPED_TRACE(FieldCaption(f));
        // Index 1 selects the second record; the first, zeroed record checks that the lookup does
        // not read record 0.
        EXPECT_EQ(FieldValue(t, f, 1), values[f]);
    }
    EXPECT_EQ(FieldCaption(4), "Composer");
    EXPECT_EQ(FieldCaption(6), "Copyright");
    EXPECT_EQ(FieldCaption(14), "Orginal Lyrics");
}

TEST(SongFields, StoredUserFieldNumber)
{
    TempFolder tmp;
    // Only 0 to 14 are kept. Anything beyond that range, below it, or not a number gives 0.
    const std::pair<const char*, int> rows[] = {{"14", 14}, {"0", 0}, {"15", 0}, {"-1", 0}, {"270", 0}, {"x", 0}};
    for (const auto& [stored, expected] : rows) {
        SCOPED_TRACE(stored);
        tmp.write("t.ini", std::string("[Userfield]\r\nFieldnumber=") + stored + "\r\n");
        TMemIniFile ini(tmp / "t.ini");
        EXPECT_EQ(ReadUserFieldNumber(ini), expected);
    }
    {
        TMemIniFile ini(tmp / "w.ini");
        WriteUserFieldNumber(ini, 14);
        ASSERT_TRUE(ini.UpdateFile());
    }
    const uint8_t number = ReadUserFieldNumber(TMemIniFile(tmp / "w.ini"));
    EXPECT_EQ(number, 14);
    // The number written, 14, reads back and names the SampleRate field.
    EXPECT_EQ(UserFieldCaption(number), "SampleRate");
}
