/*
 * Writes an export through a temporary file beside the resolved target: Open sets it up, Line
 * buffers CR LF lines, Finish flushes, sets the mode and syncs, and Commit or CommitNoReplace puts
 * it in place and syncs the folder. Every failure goes through fail, which discards the temporary
 * file and the buffer before throwing. A null temp_ marks a writer that is not open, which Line
 * and Finish report as EBADF.
 */
#include "export/report_file.h"

#include "catalogue/texts/texts.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

TReportFile::~TReportFile()
{
    discard();
}

void TReportFile::discard()
{
    temp_.reset(); // an unnamed file vanishes with its descriptor, a named one is removed
    buffer_.clear();
    synced_ = false;
}

void TReportFile::fail(int err)
{
    fail(std::error_code(err, std::generic_category()));
}

void TReportFile::fail(std::error_code reason)
{
    discard();
    throw EReportFileError(path_, reason);
}

void TReportFile::Open(const std::string& path)
{
    // Reopening drops any earlier file that was not committed.
    discard();
    path_ = path;
    std::error_code ec;
    target_ = ResolveWriteTarget(path, ec);
    if (!ec) ec = RefuseTarget(target_);
    if (ec) throw EReportFileError(path_, ec);
    std::string folder = ExtractFilePath(target_);
    if (folder.empty()) folder = "./";
    // Where files cannot be unnamed, an export cut short left its named file here.
    RemoveLeftoverTempFiles(folder);
    temp_ = std::make_unique<TTempFile>();
    if ((ec = temp_->Create(folder, AtomicWriteTempPrefix(ExtractFileName(target_))))) {
        temp_.reset();
        throw EReportFileError(path_, ec);
    }
    buffer_.reserve(kBufferSize);
}

void TReportFile::Line(std::string_view text)
{
    if (!temp_) fail(EBADF);
    synced_ = false;
    // The +2 counts CR LF; with 1048570 bytes buffered, a 10-byte line needs 1048582 bytes, more
    // than kBufferSize, so the buffer is flushed first.
    if (buffer_.size() + text.size() + 2 > kBufferSize) {
        flush();
        // A line larger than the buffer goes straight through.
        if (text.size() + 2 > kBufferSize) {
            buffer_.assign(text);
            buffer_ += "\r\n";
            flush();
            return;
        }
    }
    buffer_ += text;
    buffer_ += "\r\n";
}

void TReportFile::flush()
{
    // A short write counts as a failure, with errno as the reason.
    if (WriteFull(temp_->Fd(), buffer_.data(), buffer_.size()) != static_cast<ssize_t>(buffer_.size())) fail(errno);
    buffer_.clear();
}

// Everything written and synced, with the mode the target is to have.
void TReportFile::Finish()
{
    if (!temp_) fail(EBADF);
    // Commit after an explicit Finish, with no lines in between, skips the second flush and sync.
    if (synced_) return;
    flush();
    const int fd = temp_->Fd();
    if (::fchmod(fd, static_cast<mode_t>(ReplacementMode(target_))) != 0) fail(errno);
    if (::fsync(fd) != 0) fail(errno);
    synced_ = true;
}

void TReportFile::placed()
{
    temp_.reset();
    std::string folder = ExtractFilePath(target_);
    // Syncing the folder makes the rename itself durable.
    SyncFolder(folder.empty() ? "./" : folder);
}

void TReportFile::Commit()
{
    Finish();
    if (std::error_code ec = temp_->RenameOver(target_)) fail(ec);
    placed();
}

bool TReportFile::CommitNoReplace()
{
    Finish();
    if (std::error_code ec = temp_->PlaceNoReplace(target_)) {
        // Only an existing entry is an expected refusal: it discards the file and returns false
        // instead of throwing.
        if (ec != std::errc::file_exists) fail(ec);
        discard();
        return false;
    }
    placed();
    return true;
}
