/*
 * Turns one audio file into a song record and adds it to the catalogue while a folder walk runs.
 * TagsToRecord picks the MP3 or WMA reader by the lower-cased extension, and ReadSongFile adds the
 * file's size and time from stat. AddReadFile then renames the file if asked, sets the record's
 * path, size and date, appends the record and shows progress. AddFile runs these steps in order on
 * one thread: the abort check, the too-long check, the append skip, the read and the add. The
 * callbacks wrap AddFile for the folder walk, and all of them share the state in TAddFileContext.
 */
#include "catalogue/scan/file_to_record.h"

#include "catalogue/ports/progress_port.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "tags/stream.h"
#include "tags/text_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <sys/stat.h>

namespace {

// Only ASCII letters are folded, so a UTF-8 byte of 128 or more is never changed; ".MP3" becomes
// ".mp3".
std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Every tag text goes through FilterTagText before it is stored, so no record field takes raw tag
// text.
template <size_t N>
void setTagText(TShortString<N>& field, const std::string& text)
{
    SetRecordText(field, FilterTagText(text));
}

// Reads the ID3v2 tag and the MPEG frames on one stream. An ID3v2 tag, when present, supplies
// every text field; otherwise the ID3v1 tag is read from the same stream. It always answers true,
// and read errors reach TagsToRecord as exceptions.
bool mp3ToRecord(TReaders& r, const std::string& path, Datenrecord& rec)
{
    TFileStream stream(path, TFileMode::Read);
    ReadMp3Stream(r, stream);
    rec.Laenge = r.MpegInfo.Dauer();
    rec.BitRate = r.MpegInfo.bitrate();
    rec.SampleRate = r.MpegInfo.samplerate();
    const TID3v2Tag& v2 = r.Mp3info;
    if (v2.Exists()) {
        setTagText(rec.Titel, v2.Title());
        setTagText(rec.Artist, v2.Artist());
        setTagText(rec.Album, v2.Album());
        setTagText(rec.Jahr, v2.Year());
        setTagText(rec.Genre, v2.Genre());
        setTagText(rec.Composer, v2.Composer());
        setTagText(rec.Publisher, v2.Publisher());
        setTagText(rec.Track, v2.Track());
        setTagText(rec.Copyright, v2.Copyright());
        setTagText(rec.Comment, v2.Comment());
        setTagText(rec.OrigArtist, v2.OriginalArtist());
        setTagText(rec.OrigAlbumTitel, v2.OriginalAlbumTitel());
        setTagText(rec.OrigReleaseYear, v2.OriginalReleaseYear());
        setTagText(rec.OrigLyricst, v2.OriginalLyricist());
    } else {
        TID3v1Tag& v1 = r.Mp3idv1tag;
        v1.ReadFromStream(stream);
        setTagText(rec.Titel, v1.Title());
        setTagText(rec.Artist, v1.Artist());
        setTagText(rec.Album, v1.Album());
        // Unlike the other ID3v1 fields, the year is converted from the tag's own code page.
        setTagText(rec.Jahr, CodePageToUtf8(v1.CharCode().CodePage, v1.Year()));
        setTagText(rec.Genre, v1.Genre());
        setTagText(rec.Track, v1.Track());
        setTagText(rec.Comment, v1.Comment());
    }
    return true;
}

bool wmaToRecord(TReaders& r, const std::string& path, Datenrecord& rec)
{
    TWMAfile& w = r.Wmainfo;
    w.ReadFromFile(path);
    // A file the WMA reader does not accept gives no record.
    if (!w.Valid()) return false;
    setTagText(rec.Titel, w.Title());
    setTagText(rec.Artist, w.Artist());
    setTagText(rec.Album, w.Album());
    setTagText(rec.Jahr, w.Year());
    setTagText(rec.Genre, w.Genre());
    setTagText(rec.Comment, w.Comment());
    // The track is stored as a decimal number and skips the text filter.
    rec.Track.SetBytes(std::to_string(w.Track()));
    // The duration is rounded up to whole seconds and clamped. For example, 183.2 s gives 184, NaN
    // or anything at or below 0 gives 0, and anything at or above INT32_MAX gives INT32_MAX.
    double seconds = std::ceil(w.Duration());
    rec.Laenge = seconds >= INT32_MAX ? INT32_MAX : seconds <= 0 || std::isnan(seconds) ? 0
                                                                                        : static_cast<int32_t>(seconds);
    rec.BitRate = w.BitRate();
    rec.SampleRate = w.SampleRate();
    return true;
}

} // namespace

// Only the two ID3 readers get the reporter; it is also kept for ReportFailure.
void TReaders::SetFailureReporter(const TFailureReporter& reporter)
{
    Mp3info.SetFailureReporter(reporter);
    Mp3idv1tag.SetFailureReporter(reporter);
    failureReporter_ = reporter;
}

void TReaders::ReportFailure(const TFailureReport& report) const
{
    ReportUnexpectedFailure(failureReporter_, report.Caption, report.Text);
}

TMP3Error ReadMp3Stream(TReaders& readers, TStream& stream)
{
    // Cleared first, so that Exists() and Size() below describe this file's tag and not an earlier
    // one's.
    readers.Mp3info.Clear();
    readers.Mp3info.ReadFromStream(stream);
    // The audio starts behind the ID3v2 tag; without one it starts at 0, where a
    // Xing frame of a VBR file would otherwise be passed over.
    stream.SetPosition(readers.Mp3info.Exists() ? readers.Mp3info.Size() : 0);
    return readers.MpegInfo.LoadFromStream(stream);
}

bool TagsToRecord(TReaders& readers, const std::string& Path, Datenrecord& Rec)
{
    // Reset first, so a field the reader does not set stays empty instead of keeping the last
    // file's value.
    Rec = Datenrecord{};
    std::string ext = lowerAscii(ExtractFileExt(Path));
    // A damaged or unreadable file is skipped, never the end of a scan.
    try {
        if (ext == ".mp3") return mp3ToRecord(readers, Path, Rec);
        if (ext == ".wma") return wmaToRecord(readers, Path, Rec);
    } catch (...) {
    }
    return false;
}

// Decodes one code point at a time and copies the original bytes of each kept one. The limit
// counts characters, not bytes: 255 kept "Ä" characters take 510 bytes. For example, "Ä\tB" gives
// "ÄB".
std::string FilterTagText(const std::string& Text)
{
    std::string out;
    out.reserve(Text.size());
    size_t kept = 0;
    for (size_t i = 0; i < Text.size() && kept < 255;) {
        size_t start = i;
        char32_t cp = NextUtf8(Text, i);
        if (cp >= 32 && cp <= 255 && cp != '"') {
            out.append(Text, start, i - start);
            ++kept;
        }
    }
    return out;
}

// Works byte by byte, and every byte of a multibyte UTF-8 sequence is 128 or more, so such
// sequences pass unchanged.
std::string CleanExportText(const std::string& Text)
{
    std::string s = Text;
    for (char& c : s) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
        else if (c == '"') c = '\'';
    }
    return TrimControl(s);
}

// Byte by byte, like CleanExportText. For example, "a:b?.mp3" gives "ab.mp3".
std::string StripInvalidFileNameChars(const std::string& Name)
{
    std::string s;
    s.reserve(Name.size());
    for (char c : Name) {
        bool invalid = static_cast<unsigned char>(c) < 32 || c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' || c == '\\' || c == '|';
        if (!invalid) s += c;
    }
    return TrimControl(s);
}

bool SkipTooLongPath(TAddFileContext& ctx, const std::string& Path)
{
    // A longer path would be stored cut and name no file.
    if (Path.size() <= kMaxStoredPath) return false;
    // Every such path is counted, but only the first of a scan is printed.
    if (ctx.TooLong++ == 0) std::cerr << "tunaris: not catalogued, path longer than 255 bytes: " << Path << '\n';
    return true;
}

// Touches only `readers` and `read`, so it can run on a reader thread with that thread's own
// readers. A file that stat cannot find gets size 0 and the current time, and its tags are still
// tried.
void ReadSongFile(TReaders& readers, const std::string& Path, TFileRead& read)
{
    struct stat st {};
    bool found = ::stat(Path.c_str(), &st) == 0;
    read.Size = found ? st.st_size : 0;
    read.Stamp = found ? FileTimeToDateTime(st.st_mtim) : Now();
    read.Ok = TagsToRecord(readers, Path, read.Rec);
}

void AddSong(TSongTable& table, const Datenrecord& rec)
{
    table.Add(rec);
}

void ReserveSongs(TSongTable& table, size_t more)
{
    table.Reserve(static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(table.Anzahl) + more, INT32_MAX)));
}

void AddReadFile(TAddFileContext& ctx, const std::string& Path, TFileRead& read)
{
    std::string path = Path;
    if (ctx.Renamefiles) {
        std::string name = ExtractFileName(path);
        std::string clean = StripInvalidFileNameChars(name);
        // A name that cleans down to its extension alone is left as it is.
        if (clean != name && !ChangeFileExt(clean, "").empty()) {
            std::string target = ExtractFilePath(path) + clean;
            // When RenameNoReplace answers false, the file counts as moved and the record takes
            // the new path; otherwise the old path stays.
            if (!RenameNoReplace(path, target)) {
                ++ctx.Umbenannt;
                path = target;
            }
        }
    }
    Datenrecord& rec = read.Rec;
    rec.Dateiname.SetBytes(path);
    rec.Dateilaenge = read.Size;
    rec.Datedatum = read.Stamp;
    AddSong(ctx.table, rec);
    // Gets the final path, so the status panel shows the folder the file now lives in.
    ShowScanProgress(ctx, path, rec);
}

// Skipped and unreadable files still answer true, so the walk goes on; only an abort stops it.
bool AddFile(TAddFileContext& ctx, const std::string& Path)
{
    if (ctx.Control.ScanAborted) return false;
    if (SkipTooLongPath(ctx, Path)) return true;
    // Before the file's lookup: an append passes over most files this way.
    if (ctx.Appendmode && ctx.table.HasPath(Path)) return true;
    TFileRead read;
    ReadSongFile(ctx.readers, Path, read);
    if (read.Ok) AddReadFile(ctx, Path, read);
    return true;
}

// Runs only when the folder changes. A folder of 12 songs refreshes the panels once, for its first
// song, and the caption shows the number of songs so far.
void ShowScanProgress(TAddFileContext& ctx, const std::string& Path, const Datenrecord& rec)
{
    std::string folder = ExtractFilePath(Path);
    if (folder == ctx.Oldpath || !ctx.progress) return;
    TProgressPort& fe = *ctx.progress;
    fe.SetStatusPanel(0, RecordText(rec.Titel));
    fe.SetStatusPanel(1, RecordText(rec.Album));
    fe.SetStatusPanel(2, RecordText(rec.Artist));
    fe.SetStatusPanel(3, RecordText(rec.Jahr));
    fe.SetStatusPanel(4, FormatDuration(rec.Laenge));
    fe.SetStatusPanel(5, SanitizeUtf8(folder));
    fe.SetCaption(Format(Texts().SongsFound, {static_cast<long long>(ctx.table.Anzahl)}));
    ctx.Oldpath = folder;
    // Where a scan lets the user press Cancel.
    fe.ProcessPendingEvents();
}

namespace {
// The lambda holds ctx by reference, so ctx must outlive every use of the callback. An answer of
// false asks the walk to stop.
ScanCallback addingCallback(TAddFileContext& ctx)
{
    return [&ctx](const std::string& folder, const TScanEntry& entry) {
        if (ctx.Control.ScanAborted || entry.Name.empty()) return false;
        return AddFile(ctx, IncludeTrailingPathDelimiter(folder) + entry.Name);
    };
}
} // namespace

// Both commands get the same callback; the difference between them lies in ctx.Appendmode.
ScanCallback AddFileForNewDatabase(TAddFileContext& ctx) { return addingCallback(ctx); }
ScanCallback AddFileCallback(TAddFileContext& ctx) { return addingCallback(ctx); }

// Each folder is stored with a trailing "/". Both Dirliste and Control are held by reference.
ScanCallback CollectNewFolder(std::vector<std::string>& Dirliste, const TScanControl& Control)
{
    return [&Dirliste, &Control](const std::string& folder, const TScanEntry& entry) {
        if (Control.ScanAborted || entry.Name.empty()) return false;
        Dirliste.push_back(IncludeTrailingPathDelimiter(folder) + entry.Name + "/");
        return true;
    };
}
