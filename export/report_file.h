#pragma once
// The writer of every export file: lines go to a temporary file beside the target,
// which replaces the target only on Commit, so a failed export leaves the old file
// (and, where the file system allows unnamed files, a crash leaves nothing behind).
#include "catalogue/store/write_failure.h"
#include "platform/files.h"

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

// A failed export write: the file it was writing (as the caller named it) and the system's reason.
class EReportFileError : public EWriteFailure {
public:
    using EWriteFailure::EWriteFailure;
};

class TReportFile {
public:
    static constexpr size_t kBufferSize = 1 << 20;

    TReportFile() = default;
    ~TReportFile();
    TReportFile(const TReportFile&) = delete;
    TReportFile& operator=(const TReportFile&) = delete;

    // Starts a new file for path (a link is written through to the file it names). Named
    // temporary files that earlier writes of this user left in that folder go first.
    void Open(const std::string& path);
    // Adds text and CR LF; the text is written as it is (UTF-8, no byte-order mark).
    void Line(std::string_view text);
    // Writes and syncs the lines so far, so that Commit has only the rename left (for a
    // writer that must fail before another file changes); more lines may follow.
    void Finish();
    // Makes the written lines the file at the path; the old file's mode is kept.
    void Commit();
    // As Commit, but never replaces anything: false (and nothing written) when an
    // entry of that name exists by now.
    bool CommitNoReplace();

    const std::string& Path() const { return path_; }
    // The file the lines go to: the path with its links resolved.
    const std::string& Target() const { return target_; }

private:
    void placed();
    void flush();
    [[noreturn]] void fail(int err);
    [[noreturn]] void fail(std::error_code reason);
    void discard();

    std::string path_;   // as the caller named it, for messages
    std::string target_; // the file finally replaced
    std::unique_ptr<TTempFile> temp_;
    std::string buffer_;
    bool synced_ = false; // nothing written since the last sync
};
