/*
 * Implements the stream classes: exact-size reads, writes and copying built on the virtual Read
 * and Write, a file stream, and a growable in-memory stream. The file stream reads through a 64
 * KiB buffer with pread and writes unbuffered at its own logical position. TFileStream keeps pos_,
 * the cached size and the buffer in step: every write or size change drops the buffer, and a file
 * found shorter than at open forgets its cached sizes. Errors surface as exceptions derived from
 * EStreamError, carrying the file name and the system error text.
 */
#include "tags/stream.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Large enough that a well-formed file's tag header and first frame window come in one read.
constexpr size_t kReadBuffer = 64 * 1024;

// Reads errno when called, so it must run right after the failing call, or after errno is set by
// hand as the constructor does.
std::string errnoText(const char* what, const std::string& name)
{
    return std::string(what) + " \"" + name + "\": " + std::strerror(errno);
}
} // namespace

void TStream::ReadBuffer(void* buffer, size_t n)
{
    // A short read at the end of the stream throws too, and the bytes already copied stay in
    // buffer.
    if (Read(buffer, n) != n) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, size_t n)
{
    if (Write(buffer, n) != n) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    if (count < 0) throw EReadError("Stream read error: negative count");
    // Count 0 rewinds source and copies all of it, so an empty source copies nothing and returns
    // 0.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // The scratch buffer is at most 1 MiB, so a 3 MiB copy takes three rounds. A source that runs
    // out throws, and the earlier rounds stay written.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count, 1 << 20)));
    int64_t left = count;
    while (left > 0) {
        size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buf.size())));
        source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        left -= static_cast<int64_t>(n);
    }
    return count;
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case TFileMode::Read: flags |= O_RDONLY; break;
    case TFileMode::ReadWrite: flags |= O_RDWR; break;
    case TFileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    // A FIFO named like a song must not stall a scan: such files are refused.
    std::error_code ec;
    struct stat st {};
    fd_ = OpenNoWait(fileName, flags, ec, 0666, &st);
    if (fd_ < 0) {
        // errnoText reads errno, so the open error is put back there first.
        errno = ec.value();
        throw EFOpenError(errnoText("Cannot open file", fileName));
    }
    // sizeAtOpen_ decides the whole-file read in Read. size_ is cached only for a regular file, so
    // Size asks again for anything else.
    sizeAtOpen_ = st.st_size;
    // Remembered: the readers ask for the size several times per file.
    size_ = S_ISREG(st.st_mode) ? st.st_size : -1;
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0) ::close(fd_);
}

void TFileStream::dropBuffer()
{
    bufLen_ = 0;
    bufStart_ = 0;
}

size_t TFileStream::Read(void* buffer, size_t n)
{
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < n) {
        // Served from the buffer when pos_ lies inside it. A request that runs past the buffer's
        // end takes what is there and loops for the rest.
        if (pos_ >= bufStart_ && pos_ < bufStart_ + static_cast<int64_t>(bufLen_)) {
            size_t off = static_cast<size_t>(pos_ - bufStart_);
            size_t take = std::min(n - done, bufLen_ - off);
            std::memcpy(out + done, buf_.get() + off, take);
            done += take;
            pos_ += static_cast<int64_t>(take);
            continue;
        }
        // Large reads bypass the buffer.
        if (n - done >= kReadBuffer) {
            // The rest goes straight into the caller's memory. Whatever ReadFull returns ends the
            // call, so a short count here is final.
            const ssize_t r = ReadFull(fd_, out + done, n - done, pos_);
            ++readCalls_;
            if (r < 0) throw EReadError(errnoText("Read error", fileName_));
            done += static_cast<size_t>(r);
            pos_ += r;
            break;
        }
        if (!buf_) buf_.reset(new uint8_t[kReadBuffer]);
        // A file that fits the buffer is read whole, so the tag at its end and
        // the frames at its start cost one system call together.
        const int64_t start = sizeAtOpen_ <= static_cast<int64_t>(kReadBuffer) && pos_ < sizeAtOpen_ ? 0 : pos_;
        ssize_t r = ::pread(fd_, buf_.get(), kReadBuffer, start);
        ++readCalls_;
        if (r < 0) {
            // An interrupted call is simply retried.
            if (errno == EINTR) continue;
            dropBuffer();
            throw EReadError(errnoText("Read error", fileName_));
        }
        // This happens only when the whole-file read from 0 came back shorter than pos_. With
        // sizeAtOpen_ at -1, the next round reads at pos_ itself, and a zero return there ends the
        // call.
        if (start < pos_ && start + r <= pos_) {
            // The file shrank since it was opened: read where asked.
            sizeAtOpen_ = -1;
            size_ = -1;
            dropBuffer();
            continue;
        }
        bufStart_ = start;
        bufLen_ = static_cast<size_t>(r);
        // Zero bytes means end of file, so Read returns fewer than n.
        if (r == 0) break;
    }
    return done;
}

size_t TFileStream::Write(const void* buffer, size_t n)
{
    // Dropped first so that no later read returns bytes this write replaced.
    dropBuffer();
    const ssize_t w = WriteFull(fd_, buffer, n, pos_);
    if (w < 0) throw EWriteError(errnoText("Write error", fileName_));
    pos_ += w;
    // When this throws, pos_ has already moved past the bytes that were written.
    if (static_cast<size_t>(w) < n) throw EWriteError("Write error \"" + fileName_ + "\": nothing written");
    // A size that is not cached stays unknown; a cached one only grows.
    if (size_ >= 0 && pos_ > size_) size_ = pos_;
    return n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_
                                                                   : Size();
    int64_t target = base + offset;
    // Any target from 0 up is accepted, even past the end, where Read then returns 0 bytes.
    if (target < 0) throw EStreamError("Seek before the start of \"" + fileName_ + "\"");
    pos_ = target;
    return pos_;
}

int64_t TFileStream::Size()
{
    // A non-regular file is never cached, so each call runs fstat again.
    if (size_ >= 0) return size_;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw EReadError(errnoText("Cannot read the size of", fileName_));
    if (S_ISREG(st.st_mode)) size_ = st.st_size;
    return st.st_size;
}

void TFileStream::SetSize(int64_t size)
{
    dropBuffer();
    // Made unknown before ftruncate, so after a failure Size asks the system again.
    size_ = -1;
    if (::ftruncate(fd_, size) != 0) throw EWriteError(errnoText("Cannot set the size of", fileName_));
    size_ = size;
    if (pos_ > size) pos_ = size;
}

size_t TMemoryStream::Read(void* buffer, size_t n)
{
    if (pos_ >= static_cast<int64_t>(data_.size())) return 0;
    size_t take = std::min(n, data_.size() - static_cast<size_t>(pos_));
    std::memcpy(buffer, data_.data() + pos_, take);
    pos_ += static_cast<int64_t>(take);
    return take;
}

size_t TMemoryStream::Write(const void* buffer, size_t n)
{
    size_t end = static_cast<size_t>(pos_) + n;
    // Writing past the end resizes the vector, which zero-fills any gap between the old end and
    // pos_.
    if (end > data_.size()) data_.resize(end);
    if (n) std::memcpy(data_.data() + pos_, buffer, n);
    pos_ = static_cast<int64_t>(end);
    return n;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_
                                                                   : Size();
    // As with the file stream, only a negative target is refused; past the end, Read returns 0.
    if (base + offset < 0) throw EStreamError("Seek before the start of the memory stream");
    pos_ = base + offset;
    return pos_;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0) throw EWriteError("Negative size for the memory stream");
    data_.resize(static_cast<size_t>(size));
    if (pos_ > size) pos_ = size;
}
