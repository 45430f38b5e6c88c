#include "export/report_file.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

EReportFileError::EReportFileError(const std::string& path, std::error_code reason)
    : std::runtime_error(path + ": " + reason.message()), path_(path), reason_(reason)
{
}

TReportFile::~TReportFile()
{
    discard();
}

void TReportFile::discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    buffer_.clear();
}

void TReportFile::fail(int err)
{
    discard();
    throw EReportFileError(path_, {err, std::generic_category()});
}

void TReportFile::Open(const std::string& path)
{
    discard();
    path_ = path;
    target_ = resolveWriteTarget(path);
    std::string folder = ExtractFilePath(target_);
    if (folder.empty()) folder = "./";
    std::error_code ec;
    fd_ = createExclusiveTemp(folder, "." + ExtractFileName(target_) + ".tmp", temp_, ec);
    if (fd_ < 0) {
        temp_.clear();
        throw EReportFileError(path_, ec);
    }
    buffer_.reserve(kBufferSize);
}

void TReportFile::Line(std::string_view text)
{
    if (fd_ < 0) fail(EBADF);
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
    const char* p = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    buffer_.clear();
}

// Everything written, synced and closed, with the mode the target is to have.
void TReportFile::finishTemp()
{
    if (fd_ < 0) fail(EBADF);
    flush();
    if (::fchmod(fd_, static_cast<mode_t>(replacementMode(target_))) != 0) fail(errno);
    if (::fsync(fd_) != 0) fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
}

void TReportFile::placed()
{
    temp_.clear();
    std::string folder = ExtractFilePath(target_);
    syncFolder(folder.empty() ? "./" : folder);
}

void TReportFile::Commit()
{
    finishTemp();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    placed();
}

bool TReportFile::CommitNoReplace()
{
    finishTemp();
    if (std::error_code ec = renameNoReplace(temp_, target_)) {
        if (ec != std::errc::file_exists) fail(ec.value());
        discard();
        return false;
    }
    placed();
    return true;
}
