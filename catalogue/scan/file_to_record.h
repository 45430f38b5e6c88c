#pragma once
// One audio file to one song record, and adding songs while a folder walk runs.
#include "catalogue/scan/folder_scan.h"
#include "catalogue/store/song_table.h"
#include "platform/datetime.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tags/mpeg_info.h"
#include "tags/wma_file.h"

#include <cstdint>
#include <string>
#include <vector>

class TProgressPort;

// The long-lived reader objects of the main window.
struct TReaders {
    TID3v2Tag Mp3info;
    TID3v1Tag Mp3idv1tag;
    TMpegInfo MpegInfo;
    TWMAfile Wmainfo;

    // Where the tag readers' unexpected failures go (standard error without one).
    void SetFailureReporter(const TFailureReporter& reporter);
    // Passes on a report kept from another thread's readers.
    void ReportFailure(const TFailureReport& report) const;

private:
    TFailureReporter failureReporter_;
};

// What a scan reads of an MP3 file, on one stream opened at its start: the ID3v2 tag,
// then the audio stream behind it, into readers.Mp3info and readers.MpegInfo. Answers
// the MPEG reader's result; errors of the stream itself reach the caller.
TMP3Error ReadMp3Stream(TReaders& readers, TStream& stream);

// Fills Rec from the tags and the audio stream of a ".mp3" or ".wma" file (extension
// without letter case). False for any other file and for any error while reading;
// Rec is then undefined. Dateiname, Dateilaenge and Datedatum are left to the caller.
bool TagsToRecord(TReaders& readers, const std::string& Path, Datenrecord& Rec);

// Keeps the characters from U+0020 to U+00FF except '"', at most 255 of them.
std::string FilterTagText(const std::string& Text);
// Control characters become blanks and '"' becomes '\''; then trimmed.
std::string CleanExportText(const std::string& Text);
// Drops the characters a file name may not hold (codes 0-31 and " * / : < > ? \ |); then trimmed.
std::string StripInvalidFileNameChars(const std::string& Name);

// The scan's state: what AddFile works on (the catalogue and the readers), the window
// it reports to, the cancel flag and the options the commands copy in.
struct TAddFileContext {
    TSongTable& table;
    TReaders& readers;
    TProgressPort* progress = nullptr; // progress and Cancel; a scan without windows has none
    TScanControl Control{};            // ScanAborted
    bool Appendmode = false;           // skip files whose path the table already holds
    bool Renamefiles = false;          // move files to their cleaned names
    int32_t Umbenannt = 0;             // files moved during this scan
    int32_t TooLong = 0;               // files not catalogued during this scan: path longer than a record holds
    std::string Oldpath{};             // folder of the last song whose progress was shown
    int ReaderThreads = 0;             // threads reading tags ahead of the adds; 0: one per core, at most 8
    int ReadBatch = 64;                // files a reader thread takes at a time
};

// The bytes a record's path holds; a longer path is not catalogued.
constexpr size_t kMaxStoredPath = sizeof(FilenameString::Chars);

// One file as read ahead of its add: the stat (of the path as found, before the
// tags) and the record from the tags; Ok as TagsToRecord answered.
struct TFileRead {
    Datenrecord Rec;
    bool Ok = false;
    int64_t Size = 0;
    TDateTime Stamp = 0;
};

// Adds one file to the catalogue; false only when Control.ScanAborted was set on entry.
// A path longer than a record holds (255 bytes) is not catalogued but counted in
// TooLong; the first of a scan goes to standard error.
bool AddFile(TAddFileContext& ctx, const std::string& Path);
// AddFile's steps, for a scan that reads files on other threads:
// counts a path longer than a record holds (the first of a scan to standard error); true when it is one.
bool SkipTooLongPath(TAddFileContext& ctx, const std::string& Path);
// the part that may run on a reader thread, with that thread's readers;
void ReadSongFile(TReaders& readers, const std::string& Path, TFileRead& read);
// and, in walk order, the rename, the add and the progress of a file read with Ok.
void AddReadFile(TAddFileContext& ctx, const std::string& Path, TFileRead& read);

// Appends one song (its path in Dateiname) to the table and its paths.
void AddSong(TSongTable& table, const Datenrecord& rec);
// Makes room for more songs behind the ones in use, at once, before a scan adds them.
void ReserveSongs(TSongTable& table, size_t more);

// Status panels, caption and pending events, once per new folder (with a progress port).
void ShowScanProgress(TAddFileContext& ctx, const std::string& Path, const Datenrecord& rec);

// Scan callbacks: New Database, Append / Synchronize, and folder mode's collector.
ScanCallback AddFileForNewDatabase(TAddFileContext& ctx);
ScanCallback AddFileCallback(TAddFileContext& ctx);
ScanCallback CollectNewFolder(std::vector<std::string>& Dirliste, const TScanControl& Control);
