#pragma once
// Result codes shared by the tag and audio-stream readers.
#include <cstdint>
#include <functional>
#include <string>

enum TMP3Error : uint8_t {
    MP3ERR_None = 0,
    MP3ERR_NoFile = 1,
    MP3ERR_FOpenCrt = 2,
    MP3ERR_FOpenR = 3,
    MP3ERR_FOpenRW = 4,
    MP3ERR_FOpenW = 5, // kept for the numbering; nothing returns it
    MP3ERR_SRead = 6,
    MP3ERR_SWrite = 7,
    ID3ERR_Cache = 8,
    ID3ERR_NoTag = 9,
    ID3ERR_Invalid_Header = 10,
    ID3ERR_Compression = 11,
    ID3ERR_Unclassified = 12,
    MPEGERR_NoFrame = 13,
};

const char* MP3ErrorName(TMP3Error e);

// True when the name is an existing file (links followed); false for a folder.
bool AudioFileExists(const std::string& fileName);

class TStream;
enum class TFileMode;

// The common shape of the named-file operations: a missing file gives
// MP3ERR_NoFile, the stream operation's result is passed on, and a failure to
// open (or an exception the operation lets through) gives MP3ERR_FOpenR for
// TFileMode::Read and MP3ERR_FOpenRW otherwise, without a message.
TMP3Error RunFileOperation(const std::string& fileName, TFileMode mode,
                           const std::function<TMP3Error(TStream&)>& operation);

// Where a tag object reports unexpected failures inside its operations; each tag
// holds its own (a reader thread's tags keep theirs for the thread that owns the
// window). Without one a report goes to standard error.
using TFailureReporter = std::function<void(const std::string& caption, const std::string& text)>;
void ReportUnexpectedFailure(const TFailureReporter& reporter, const std::string& caption, const std::string& text);

struct TFailureReport {
    std::string Caption;
    std::string Text;
};
