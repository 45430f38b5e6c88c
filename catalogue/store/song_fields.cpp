/*
 * Turns song record fields into display text: durations as hours, minutes and seconds,
 * Windows-1252 bytes as UTF-8, and the values behind the numbered user and export fields. It also
 * reads and writes the chosen user field in the settings file. The two numberings differ: user
 * field 0 is none and 7 the duration, while export field 0 is the title and 9 the duration.
 */
#include "catalogue/store/song_fields.h"

#include "catalogue/store/ini_file.h"
#include "platform/unicode.h"
#include "tags/codepage.h"

namespace {
// Delphi's "%.2d": at least two digits, the sign before them.
void appendTwoDigits(std::string& out, int64_t n)
{
    if (n < 0) {
        out += '-';
        n = -n;
    }
    // Example: -5 gives "-05", the sign first, then the padding zero.
    if (n < 10) out += '0';
    out += std::to_string(n);
}
} // namespace

std::string FormatDuration(int64_t seconds)
{
    int64_t s = seconds;
    // Example: 3725 seconds give hours 1, minutes 2, seconds 5, so "01:02:05".
    int64_t hours = s / 3600;
    int64_t minutes = (s - hours * 3600) / 60;
    std::string out;
    out.reserve(8);
    appendTwoDigits(out, hours);
    out += ':';
    appendTwoDigits(out, minutes);
    out += ':';
    appendTwoDigits(out, s % 60);
    return out;
}

void AnsiToUtf8Into(std::string& out, std::string_view bytes)
{
    out.clear();
    // ASCII runs go over whole.
    size_t plain = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) continue;
        // Every byte of 0x80 or above is one Windows-1252 character, so the ASCII run before it is
        // flushed and that byte is converted on its own. Example "Caf\xE9": "Caf" is appended,
        // then the UTF-8 of U+00E9.
        out.append(bytes, plain, i - plain);
        AppendUtf8(out, Cp1252ToUnicode(b));
        plain = i + 1;
    }
    // The last ASCII run, or the whole text when it had no high byte.
    out.append(bytes, plain, bytes.size() - plain);
}

// Truncates to whole seconds: 61999 ms give "00:01:01".
std::string FormatDurationMs(int32_t milliseconds) { return FormatDuration(milliseconds / 1000); }

uint8_t ReadUserFieldNumber(const TMemIniFile& ini)
{
    int n = ini.ReadInteger("Userfield", "Fieldnumber", 0);
    // A stored value outside the range falls back to 0, the same as none.
    return n >= 0 && n < kUserFieldCount ? static_cast<uint8_t>(n) : 0;
}

void WriteUserFieldNumber(TMemIniFile& ini, uint8_t number) { ini.WriteInteger("Userfield", "Fieldnumber", number); }

std::string UserFieldValue(const Datenrecord& rec, int number)
{
    std::string out;
    UserFieldValueInto(out, rec, number);
    return out;
}

void UserFieldValueInto(std::string& out, const Datenrecord& rec, int number)
{
    switch (number) {
    case 1: return AnsiToUtf8Into(out, rec.Genre.Bytes());
    case 2: return AnsiToUtf8Into(out, rec.Composer.Bytes());
    case 3: return AnsiToUtf8Into(out, rec.Publisher.Bytes());
    case 4: return AnsiToUtf8Into(out, rec.Copyright.Bytes());
    case 5: return AnsiToUtf8Into(out, rec.Comment.Bytes());
    case 6: return AnsiToUtf8Into(out, rec.Track.Bytes());
    // Duration and the numeric fields are formatted rather than converted from bytes.
    case 7: out = FormatDuration(rec.Laenge); return;
    case 8: return AnsiToUtf8Into(out, rec.Jahr.Bytes());
    case 9: return AnsiToUtf8Into(out, rec.OrigArtist.Bytes());
    case 10: return AnsiToUtf8Into(out, rec.OrigReleaseYear.Bytes());
    case 11: return AnsiToUtf8Into(out, rec.OrigAlbumTitel.Bytes());
    case 12: return AnsiToUtf8Into(out, rec.OrigLyricst.Bytes());
    case 13: out = std::to_string(rec.BitRate); return;
    case 14: out = std::to_string(rec.SampleRate); return;
    // Also covers 0, so the buffer ends up empty instead of keeping its previous value.
    default: out.clear();
    }
}

std::string UserFieldValue(const TSongTable& table, int index, int number)
{
    return UserFieldValue(table.Songs[index], number);
}

std::string FieldCaption(int field)
{
    // Guards the caption array against any number the caller passes.
    return field >= 0 && field < kExportFieldCount ? Texts().FieldCaptions[field] : std::string();
}

std::string FieldValue(int field, const Datenrecord& rec)
{
    switch (field) {
    case 0: return RecordText(rec.Titel);
    case 1: return RecordText(rec.Album);
    case 2: return RecordText(rec.Artist);
    case 3: return RecordText(rec.Genre);
    case 4: return RecordText(rec.Composer);
    case 5: return RecordText(rec.Publisher);
    case 6: return RecordText(rec.Copyright);
    case 7: return RecordText(rec.Comment);
    case 8: return RecordText(rec.Track);
    case 9: return FormatDuration(rec.Laenge);
    case 10: return RecordText(rec.Jahr);
    case 11: return RecordText(rec.OrigArtist);
    case 12: return RecordText(rec.OrigReleaseYear);
    case 13: return RecordText(rec.OrigAlbumTitel);
    case 14: return RecordText(rec.OrigLyricst);
    default: return {};
    }
}

std::string FieldValue(const TSongTable& table, int field, int index) { return FieldValue(field, table.Songs[index]); }

std::string UserFieldCaption(int number)
{
    // Out-of-range numbers read entry 0 instead of reading past the array.
    return Texts().FieldNames[number >= 0 && number < kUserFieldCount ? number : 0];
}
