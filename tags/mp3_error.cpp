/*
 * Maps error codes to their names, tells whether an audio file exists, routes unexpected failures
 * to a reporter or stderr, and opens a file stream to run an operation on it, turning any
 * exception into an open-error code.
 */
#include "tags/mp3_error.h"

#include "tags/stream.h"

#include <cstdio>
#include <sys/stat.h>

const char* MP3ErrorName(TMP3Error e)
{
    static const char* const names[] = {
        "MP3ERR_None",
        "MP3ERR_NoFile",
        "MP3ERR_FOpenCrt",
        "MP3ERR_FOpenR",
        "MP3ERR_FOpenRW",
        "MP3ERR_FOpenW",
        "MP3ERR_SRead",
        "MP3ERR_SWrite",
        "ID3ERR_Cache",
        "ID3ERR_NoTag",
        "ID3ERR_Invalid_Header",
        "ID3ERR_Compression",
        "ID3ERR_Unclassified",
        "MPEGERR_NoFrame",
    };
    // The table is indexed by the code's value, so its entries follow the enum order; a code past
    // the end gives "?".
    return e < sizeof names / sizeof names[0] ? names[e] : "?";
}

bool AudioFileExists(const std::string& fileName)
{
    struct stat st {};
    // An empty name, a failed stat or a directory all count as missing.
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void ReportUnexpectedFailure(const TFailureReporter& reporter, const std::string& caption, const std::string& text)
{
    if (reporter) reporter(caption, text);
    else std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

TMP3Error RunFileOperation(const std::string& fileName, TFileMode mode,
                           const std::function<TMP3Error(TStream&)>& operation)
{
    // A missing file returns MP3ERR_NoFile before any open is tried.
    if (!AudioFileExists(fileName)) return MP3ERR_NoFile;
    try {
        TFileStream stream(fileName, mode);
        return operation(stream);
    } catch (...) {
        return mode == TFileMode::Read ? MP3ERR_FOpenR : MP3ERR_FOpenRW;
    }
}
