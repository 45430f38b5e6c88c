#pragma once
// File operations that never leave a half-written or overwritten file behind.
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

// Writes bytes to a temporary file in the target's folder, fsyncs it and renames it
// over the target, then syncs the folder. The old file's mode is kept (a new file gets
// 0666 less the umask); a symlink is written through to the file it points at, unless
// ResolveWriteTarget refuses it. A target RefuseTarget refuses is kept as it is,
// and nothing is written. On failure the old file is untouched, the temporary file
// is removed and the error is returned.
std::error_code AtomicWriteFile(const std::string& path, std::string_view bytes);

// The file a write to path lands in: symlinks are followed, a dangling last one too.
// A path that is no link comes back as it is. Like the kernel, it follows no link in a
// sticky folder writable by all unless the user or the folder's owner made it: any such
// link on the way sets ec to ForeignLinkError() (ELOOP after 40 links).
std::string ResolveWriteTarget(const std::string& path, std::error_code& ec);

// The error of a write refused for another user's link in a shared folder.
std::error_code ForeignLinkError();
// The error of a write refused for a target whose owner write bit is clear.
std::error_code ReadOnlyError();
// The error of a write refused for a target that is no regular file (a FIFO, a device
// node, a socket): a file put in its place would take the place of something else.
std::error_code NotRegularFileError();
// What the existing file target (links followed) refuses a write for: EISDIR for a
// folder, NotRegularFileError() for another kind that is no regular file,
// ReadOnlyError() for a regular file whose owner write bit is clear. Never blocks.
std::error_code RefuseTarget(const std::string& target);
// What RefuseTarget refuses and, for a file written where it lies rather than replaced
// (SQLite's database), also a file the user may not write: another user's, or one on a
// read-only file system, with the system's reason.
std::error_code RefuseInPlaceTarget(const std::string& target);
// What RefuseTarget refuses and, for a file replaced by a rename, what that rename
// would be refused for with the rights it will have: a folder the user may not write
// into, another user's file in a sticky folder, an immutable or append-only file or
// folder (EPERM, as the rename says). A writer whose rename must not fail late asks first.
std::error_code RefuseRenameTarget(const std::string& target);
// What a write to path would be refused for before anything is written: a link
// ResolveWriteTarget refuses, a name too long for its folder, a target RefuseTarget
// refuses.
std::error_code CheckWriteTarget(const std::string& path);

// The prefix of AtomicWriteFile's temporary names for a target of this name: the
// temporary name is never longer than the target's, except for names too short to cut.
std::string AtomicWriteTempPrefix(const std::string& targetName);

// The mode a file written over target gets: the old file's mode, else 0666 less the umask.
unsigned ReplacementMode(const std::string& target);

// Makes a rename in the folder durable.
void SyncFolder(const std::string& folder);

// Renames without ever replacing an existing target: EEXIST when the target exists.
std::error_code RenameNoReplace(const std::string& from, const std::string& to);

// Opens a new file at exactly this path with O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC, mode
// 0600: fails with EEXIST when anything, a symlink included, is already there.
int OpenExclusive(const std::string& path, std::error_code& ec);

// Creates folder/prefix + random hex digits with O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC,
// mode 0600. Returns the open descriptor (or -1 with ec set) and the chosen path.
int CreateExclusiveTemp(const std::string& folder, const std::string& prefix, std::string& pathOut, std::error_code& ec);

// Reads n bytes, retrying after signals and short reads: fewer only at the end of the
// file. The count read, or -1 with errno set. With an offset it reads there (pread) and
// leaves the descriptor's position alone.
ssize_t ReadFull(int fd, void* buffer, size_t n);
ssize_t ReadFull(int fd, void* buffer, size_t n, int64_t offset);
// Writes n bytes the same way. The count written, less than n only when the system wrote
// nothing and named no error
// (errno is then EIO); -1 with errno set.
ssize_t WriteFull(int fd, const void* buffer, size_t n);
ssize_t WriteFull(int fd, const void* buffer, size_t n, int64_t offset);

// Reads a whole file; false when it cannot be opened or read, also for a folder, a
// FIFO or a socket, which are refused without waiting.
bool ReadWholeFile(const std::string& path, std::string& out);
// The same, answering why: empty when it was read, ENOENT when nothing is there, else why
// a file that is there could not be (a folder, a FIFO or a device as RefuseTarget names
// it). A file that is there but could not be read must not be written over unseen.
std::error_code ReadExistingFile(const std::string& path, std::string& out);

// Opens without ever blocking on a FIFO: folders (EISDIR), FIFOs and sockets (EINVAL)
// are refused; other files come back as blocking descriptors. -1 with ec set on failure.
// The stat it takes of the opened file goes to *st when asked for.
int OpenNoWait(const std::string& path, int flags, std::error_code& ec, mode_t mode = 0666, struct stat* st = nullptr);

// True for the names AtomicWriteFile gives its temporary files ("." + name, cut to keep
// the length, + ".tmp" + 8 hex digits).
bool IsAtomicWriteTempName(const std::string& name);

// Removes this program's leftover temporary files from a folder (crashed saves): only
// names of AtomicWriteFile's pattern, regular files owned by this user, and none that a
// running writer still holds.
void RemoveLeftoverTempFiles(const std::string& folder);
// The same for the names TTempFile gives its named files: prefix + 8 hex digits.
void RemoveLeftoverTempFiles(const std::string& folder, const std::string& prefix);

// Copies every extended attribute (ACLs included) from one open file to another.
// Attributes of the privileged namespaces that cannot be set are skipped.
std::error_code CopyExtendedAttributes(int fromFd, int toFd);

// Owns a POSIX file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept
    {
        reset(o.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release()
    {
        int f = fd_;
        fd_ = -1;
        return f;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// A temporary file in a target's folder that has a name only for the few system calls
// between linking and renaming it: unnamed (O_TMPFILE) where the file system allows,
// else created under a fresh name (folder + prefix + 8 hex digits, mode 0600). A named
// file is removed again on destruction unless kept or renamed.
class TTempFile {
public:
    TTempFile() = default;
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    std::error_code Create(const std::string& folder, const std::string& prefix);
    int Fd() const { return fd_.get(); }
    // The name in the folder; empty while the file is unnamed.
    const std::string& Name() const { return name_; }
    // Gives an unnamed file a fresh name of the pattern (a named one keeps its own).
    std::error_code Link();
    // Links and renames it over target; afterwards it is the target. A target
    // RefuseTarget refuses (read-only, a folder, a FIFO or device) stays.
    std::error_code RenameOver(const std::string& target);
    // Makes it the file target, never replacing one: EEXIST when target exists.
    std::error_code PlaceNoReplace(const std::string& target);
    // The name stays after destruction (a named file is the only copy of something).
    void Keep() { keep_ = true; }
    // Closes the descriptor; the name, if any, is unaffected.
    std::error_code Close();

private:
    UniqueFd fd_;
    std::string folder_, prefix_, name_;
    bool keep_ = false;
};

// AtomicWriteFile in two steps, for a file that records a change made between them:
// Prepare checks the target as AtomicWriteFile does and takes the room for size bytes
// in a temporary file beside it, so that a target that cannot be written is known
// before the change is made; Commit writes the bytes, syncs them and renames the file
// over the target. The target is untouched until Commit succeeds.
class TPreparedWrite {
public:
    std::error_code Prepare(const std::string& path, size_t size);
    std::error_code Commit(std::string_view bytes);

private:
    TTempFile tmp_;
    std::string target_, folder_;
    size_t reserved_ = 0;
    bool prepared_ = false;
};
