#pragma once
// File operations that never leave a half-written or overwritten file behind.
#include <string>
#include <string_view>
#include <system_error>

// Writes bytes to a temporary file in the target's folder, fsyncs it and renames it
// over the target, then syncs the folder. The old file's mode is kept (a new file gets
// 0666 less the umask); a symlink is written through to the file it points at. On failure the old file is untouched, the temporary file
// is removed and the error is returned.
std::error_code atomicWriteFile(const std::string& path, std::string_view bytes);

// The file a write to path lands in: symlinks are followed, a dangling last one too.
std::string resolveWriteTarget(const std::string& path);

// The mode a file written over target gets: the old file's mode, else 0666 less the umask.
unsigned replacementMode(const std::string& target);

// Makes a rename in the folder durable.
void syncFolder(const std::string& folder);

// Renames without ever replacing an existing target: EEXIST when the target exists.
std::error_code renameNoReplace(const std::string& from, const std::string& to);

// Opens a new file at exactly this path with O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC, mode
// 0600: fails with EEXIST when anything, a symlink included, is already there.
int openExclusive(const std::string& path, std::error_code& ec);

// Creates folder/prefix + random hex digits with O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC,
// mode 0600. Returns the open descriptor (or -1 with ec set) and the chosen path.
int createExclusiveTemp(const std::string& folder, const std::string& prefix, std::string& pathOut, std::error_code& ec);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out);

// Owns a POSIX file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept { reset(o.release()); return *this; }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { int f = fd_; fd_ = -1; return f; }
    void reset(int fd = -1);
private:
    int fd_ = -1;
};
