#include "platform/files.h"

#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

void UniqueFd::reset(int fd)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

namespace {

const char kTempMark[] = ".tmp";
constexpr int kTempDigits = 8;

std::error_code lastError() { return {errno, std::generic_category()}; }

// The loop behind ReadFull and WriteFull; offset < 0 uses the descriptor's position.
ssize_t transferFull(int fd, char* p, size_t n, int64_t offset, bool writing)
{
    size_t done = 0;
    while (done < n) {
        const size_t left = n - done;
        const off_t at = static_cast<off_t>(offset + static_cast<int64_t>(done));
        const ssize_t r = writing ? (offset < 0 ? ::write(fd, p + done, left) : ::pwrite(fd, p + done, left, at))
                                  : (offset < 0 ? ::read(fd, p + done, left) : ::pread(fd, p + done, left, at));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) {
            if (writing) errno = EIO;
            break;
        }
        done += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(done);
}

bool writeAll(int fd, std::string_view bytes)
{
    return WriteFull(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string randomHex(int digits)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < digits; ++i) s += hex[rng() & 15];
    return s;
}

// A value of this process's status file, read with a scanf format; false when it has none.
template <typename T>
bool processStatus(const char* format, T& value)
{
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return false;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, format, &value) == 1;
    std::fclose(f);
    return found;
}

// The process umask without changing it (umask() would race with other threads creating files).
mode_t currentUmask()
{
    unsigned mask = 0;
    return processStatus("Umask: %o", mask) ? static_cast<mode_t>(mask) : 022;
}

// CAP_FOWNER: the kernel lets its holder replace other users' files in sticky folders.
bool mayOverrideOwners()
{
    unsigned long long caps = 0;
    return processStatus("CapEff: %llx", caps) && (caps & (1ull << 3)) != 0;
}

// Immutable or append-only: no rename replaces or removes it, not even root's.
bool renameProof(const std::string& path)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) != 0) return false;
    return (sx.stx_attributes & sx.stx_attributes_mask & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
}

} // namespace

namespace {

// Writes this program refuses although the system would allow them.
class TWriteRefusalCategory : public std::error_category {
public:
    enum {
        kForeignLink = 1,
        kReadOnly = 2,
        kNotRegular = 3
    };
    const char* name() const noexcept override { return "tunaris.write"; }
    std::string message(int value) const override
    {
        switch (value) {
        case kReadOnly: return "read-only";
        case kNotRegular: return "not a regular file";
        default: return "another user's link in a shared folder";
        }
    }
};

const TWriteRefusalCategory& writeRefusals()
{
    static const TWriteRefusalCategory category;
    return category;
}

// The kernel's rule for links in shared folders (sticky and writable by all): only the
// user's own links and those of the folder's owner are followed there.
bool mayFollow(const struct stat& link, const std::string& folder)
{
    if (link.st_uid == ::geteuid()) return true;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || dir.st_uid == link.st_uid;
}

} // namespace

std::error_code ForeignLinkError()
{
    return {TWriteRefusalCategory::kForeignLink, writeRefusals()};
}

std::error_code ReadOnlyError()
{
    return {TWriteRefusalCategory::kReadOnly, writeRefusals()};
}

std::error_code NotRegularFileError()
{
    return {TWriteRefusalCategory::kNotRegular, writeRefusals()};
}

// The rename would go round the write bit (and root ignores it for open() too), so
// the mode itself is asked: a file whose owner write bit is clear is read-only and
// no writer replaces it. The rename would also put a file in the place of a FIFO or a
// device node (even /dev/null for root); stat() asks without opening, so a FIFO never
// blocks here.
std::error_code RefuseTarget(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return {EISDIR, std::generic_category()};
    if (!S_ISREG(st.st_mode)) return NotRegularFileError();
    if (!(st.st_mode & S_IWUSR)) return ReadOnlyError();
    return {};
}

std::error_code RefuseInPlaceTarget(const std::string& target)
{
    if (std::error_code ec = RefuseTarget(target)) return ec;
    // With the rights the open will have: SQLite would otherwise open a file it may not
    // write for reading only, and every statement would fail.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return lastError();
    return {};
}

std::error_code RefuseRenameTarget(const std::string& target)
{
    if (std::error_code ec = RefuseTarget(target)) return ec;
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = "./";
    // The temporary file is made there and the rename changes the folder.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return lastError();
    const std::error_code denied(EPERM, std::generic_category());
    if (renameProof(folder)) return denied;
    struct stat st {
    }, dir{};
    if (::lstat(target.c_str(), &st) != 0) return {};
    if (renameProof(target)) return denied;
    const bool sticky = ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX);
    if (sticky && st.st_uid != ::geteuid() && dir.st_uid != ::geteuid() && !mayOverrideOwners()) return denied;
    return {};
}

std::string AtomicWriteTempPrefix(const std::string& targetName)
{
    constexpr size_t kAdded = 1 + sizeof kTempMark - 1 + kTempDigits;
    size_t keep = targetName.size();
    if (keep > kAdded) {
        // No longer than the target's name, so it fits wherever that fits; the cut
        // stays out of a UTF-8 sequence.
        keep -= kAdded;
        while (keep > 1 && (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + targetName.substr(0, keep) + kTempMark;
}

std::error_code CheckWriteTarget(const std::string& path)
{
    std::error_code ec;
    const std::string target = ResolveWriteTarget(path, ec);
    if (ec) return ec;
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = "./";
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax > 0 && ExtractFileName(target).size() > static_cast<size_t>(nameMax))
        return {ENAMETOOLONG, std::generic_category()};
    return RefuseTarget(target);
}

// The walk is done here rather than by realpath() so that every link on the way, also
// one naming a folder, is checked: the kernel checks none of the links resolved here.
std::string ResolveWriteTarget(const std::string& path, std::error_code& ec)
{
    ec.clear();
    struct stat st {};
    const bool viaLink = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    std::string done; // the link-free part walked so far, without a trailing '/' ("" is the root)
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) {
            ec = lastError();
            return path;
        }
        done = cwd;
        if (done == "/") done.clear();
    }
    std::vector<std::string> rest; // names still to walk, the next one last
    auto pushNames = [&rest](const std::string& p) {
        std::vector<std::string> names;
        for (size_t at = 0; at <= p.size();) {
            const size_t end = std::min(p.find('/', at), p.size());
            if (end > at) names.push_back(p.substr(at, end - at));
            at = end + 1;
        }
        rest.insert(rest.end(), names.rbegin(), names.rend());
    };
    pushNames(path);
    for (int links = 0; !rest.empty();) {
        const std::string name = std::move(rest.back());
        rest.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            done.erase(std::min(done.rfind('/'), done.size()));
            continue;
        }
        std::string next = done + "/" + name;
        if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            done = std::move(next); // a missing name and the rest after it are taken as they stand
            continue;
        }
        if (++links > 40) {
            ec = {ELOOP, std::generic_category()};
            return path;
        }
        if (!mayFollow(st, done.empty() ? "/" : done)) {
            ec = ForeignLinkError();
            return path;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(next.c_str(), buf, sizeof buf);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) {
            ec = n < 0 ? lastError() : std::error_code(ENAMETOOLONG, std::generic_category());
            return path;
        }
        if (buf[0] == '/') done.clear();
        pushNames(std::string(buf, static_cast<size_t>(n)));
    }
    if (!viaLink) return path;
    return done.empty() ? "/" : done;
}

void SyncFolder(const std::string& folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
}

unsigned ReplacementMode(const std::string& target)
{
    struct stat old {};
    return ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
}

namespace {

bool sameIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// True when the folder lists an entry of exactly this name (bytes, not letter case).
bool folderHasEntry(const std::string& folder, const std::string& name)
{
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return false;
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
        if (name == e->d_name) {
            found = true;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

int OpenNoWait(const std::string& path, int flags, std::error_code& ec, mode_t mode, struct stat* out)
{
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode));
    if (!fd) {
        ec = lastError();
        return -1;
    }
    struct stat own {};
    struct stat& st = out ? *out : own;
    int refuse = 0;
    if (::fstat(fd.get(), &st) != 0) refuse = errno;
    else if (S_ISDIR(st.st_mode)) refuse = EISDIR;
    else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) refuse = EINVAL;
    else if (!S_ISREG(st.st_mode)) {
        int fl = ::fcntl(fd.get(), F_GETFL);
        if (fl < 0 || ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK) != 0) refuse = errno;
    }
    if (refuse != 0) {
        ec = {refuse, std::generic_category()};
        return -1;
    }
    ec.clear();
    return fd.release();
}

int OpenExclusive(const std::string& path, std::error_code& ec)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) ec = lastError();
    else ec.clear();
    return fd;
}

int CreateExclusiveTemp(const std::string& folder, const std::string& prefix, std::string& pathOut, std::error_code& ec)
{
    std::string base = IncludeTrailingPathDelimiter(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base + prefix + randomHex(kTempDigits);
        int fd = OpenExclusive(candidate, ec);
        if (fd >= 0) {
            pathOut = candidate;
            return fd;
        }
        if (ec != std::errc::file_exists) break;
    }
    return -1;
}

std::error_code AtomicWriteFile(const std::string& path, std::string_view bytes)
{
    TPreparedWrite write;
    if (std::error_code ec = write.Prepare(path, 0)) return ec;
    return write.Commit(bytes);
}

std::error_code TPreparedWrite::Prepare(const std::string& path, size_t size)
{
    std::error_code ec;
    target_ = ResolveWriteTarget(path, ec);
    if (ec) return ec;
    folder_ = ExtractFilePath(target_);
    if (folder_.empty()) folder_ = "./";
    const mode_t mode = ReplacementMode(target_);

    if ((ec = RefuseTarget(target_))) return ec;
    if ((ec = tmp_.Create(folder_, AtomicWriteTempPrefix(ExtractFileName(target_))))) return ec;
    if (::fchmod(tmp_.Fd(), mode) != 0) return lastError();
    // Where the file system takes no room ahead, Commit's write meets a full disk instead.
    if (size > 0 && ::fallocate(tmp_.Fd(), 0, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return lastError();
    reserved_ = size;
    prepared_ = true;
    return {};
}

std::error_code TPreparedWrite::Commit(std::string_view bytes)
{
    if (!prepared_) return {EBADF, std::generic_category()};
    prepared_ = false;
    if (!writeAll(tmp_.Fd(), bytes)) return lastError();
    // Room taken for more than was written goes again.
    if (reserved_ > bytes.size() && ::ftruncate(tmp_.Fd(), static_cast<off_t>(bytes.size())) != 0) return lastError();
    if (::fsync(tmp_.Fd()) != 0) return lastError();
    if (std::error_code ec = tmp_.RenameOver(target_)) return ec;
    SyncFolder(folder_);
    return {};
}

namespace {
// The random part of a temporary name: its last kTempDigits characters are hex digits as randomHex makes them.
bool endsWithTempDigits(const std::string& name)
{
    return name.size() >= kTempDigits && std::all_of(name.end() - kTempDigits, name.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(static_cast<unsigned char>(c));
           });
}
} // namespace

bool IsAtomicWriteTempName(const std::string& name)
{
    constexpr size_t kMarkLen = sizeof kTempMark - 1;
    if (name.size() < 1 + 1 + kMarkLen + kTempDigits || name[0] != '.') return false;
    const size_t mark = name.size() - kTempDigits - kMarkLen;
    if (name.compare(mark, kMarkLen, kTempMark) != 0) return false;
    return endsWithTempDigits(name);
}

namespace {
void removeLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& isOurs)
{
    UniqueFd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) return;
    DIR* dir = ::fdopendir(::dup(dirFd.get()));
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (isOurs(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(dir);
    for (const auto& name : names) {
        UniqueFd fd(::openat(dirFd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {
        }, now{};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A writer holds its lock until the rename: its file is not left over.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::fstatat(dirFd.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
            continue;
        ::unlinkat(dirFd.get(), name.c_str(), 0);
    }
}
} // namespace

void RemoveLeftoverTempFiles(const std::string& folder)
{
    removeLeftovers(folder, IsAtomicWriteTempName);
}

void RemoveLeftoverTempFiles(const std::string& folder, const std::string& prefix)
{
    removeLeftovers(folder, [&](const std::string& name) {
        return name.size() == prefix.size() + kTempDigits && name.compare(0, prefix.size(), prefix) == 0 && endsWithTempDigits(name);
    });
}

std::error_code CopyExtendedAttributes(int fromFd, int toFd)
{
    std::vector<char> names;
    for (;;) {
        ssize_t n = ::flistxattr(fromFd, nullptr, 0);
        if (n < 0) return errno == ENOTSUP ? std::error_code() : lastError();
        names.resize(static_cast<size_t>(n));
        if (n == 0) return {};
        n = ::flistxattr(fromFd, names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<size_t>(n));
            break;
        }
        if (errno != ERANGE) return lastError();
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        ssize_t n;
        for (;;) {
            n = ::fgetxattr(fromFd, name, nullptr, 0);
            if (n < 0) break;
            value.resize(static_cast<size_t>(n));
            n = ::fgetxattr(fromFd, name, value.data(), value.size());
            if (n >= 0 || errno != ERANGE) break;
        }
        // Attributes of the privileged namespaces (security labels, trusted data) are
        // the system's to set; a user's own attributes and ACLs must arrive.
        const bool privileged = std::strncmp(name, "security.", 9) == 0 || std::strncmp(name, "trusted.", 8) == 0;
        if (n < 0) {
            if (privileged || errno == ENODATA) continue;
            return lastError();
        }
        if (::fsetxattr(toFd, name, value.data(), static_cast<size_t>(n), 0) != 0 && !privileged) return lastError();
    }
    return {};
}

std::error_code RenameNoReplace(const std::string& from, const std::string& to)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) {
        // A case-only rename on a case-insensitive mount sees its own source as the target.
        if (errno == EEXIST) {
            struct stat a {
            }, b{};
            if (from != to && sameIgnoringAsciiCase(ExtractFileName(from), ExtractFileName(to)) && ExtractFilePath(from) == ExtractFilePath(to) && ::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
                // Two hard links whose names differ in case look the same; rename() then
                // succeeds without moving anything, which must not count as done.
                if (::rename(from.c_str(), to.c_str()) == 0) {
                    if (!folderHasEntry(ExtractFilePath(from), ExtractFileName(from))) return {};
                    errno = EEXIST;
                }
            }
        }
        return lastError();
    }
#endif
    if (::link(from.c_str(), to.c_str()) != 0) {
        // File systems without hard links (and folders): check, then rename.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return lastError();
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0) return {EEXIST, std::generic_category()};
        if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
        return {};
    }
    if (::unlink(from.c_str()) != 0) {
        std::error_code ec = lastError();
        ::unlink(to.c_str());
        return ec;
    }
    return {};
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    return !ReadExistingFile(path, out);
}

std::error_code ReadExistingFile(const std::string& path, std::string& out)
{
    std::error_code ec;
    UniqueFd fd(OpenNoWait(path, O_RDONLY, ec));
    if (fd) {
        out.clear();
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ReadFull(fd.get(), buf, sizeof buf);
            if (n < 0) return lastError();
            out.append(buf, static_cast<size_t>(n));
            if (static_cast<size_t>(n) < sizeof buf) return {};
        }
    }
    struct stat st {};
    const bool there = ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
    if (!there) return {ENOENT, std::generic_category()};
    // A FIFO, a device node or a folder is told as what it is, as every writer tells it.
    const std::error_code kind = RefuseTarget(path);
    if (kind && kind != ReadOnlyError()) return kind;
    // A link to nothing is there, and a write would go through it.
    return ec && ec != std::errc::no_such_file_or_directory ? ec : std::error_code(EIO, std::generic_category());
}

ssize_t ReadFull(int fd, void* buffer, size_t n)
{
    return transferFull(fd, static_cast<char*>(buffer), n, -1, false);
}

ssize_t ReadFull(int fd, void* buffer, size_t n, int64_t offset)
{
    return transferFull(fd, static_cast<char*>(buffer), n, offset, false);
}

ssize_t WriteFull(int fd, const void* buffer, size_t n)
{
    return transferFull(fd, const_cast<char*>(static_cast<const char*>(buffer)), n, -1, true);
}

ssize_t WriteFull(int fd, const void* buffer, size_t n, int64_t offset)
{
    return transferFull(fd, const_cast<char*>(static_cast<const char*>(buffer)), n, offset, true);
}

TTempFile::~TTempFile()
{
    if (!name_.empty() && !keep_) ::unlink(name_.c_str());
}

std::error_code TTempFile::Create(const std::string& folder, const std::string& prefix)
{
    folder_ = IncludeTrailingPathDelimiter(folder);
    prefix_ = prefix;
    name_.clear();
    std::error_code ec;
#ifdef O_TMPFILE
    // Linking an unnamed file needs /proc; without it the file is named from the start.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_.reset(::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (!fd_ && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return lastError();
    }
#endif
    if (!fd_) {
        fd_.reset(CreateExclusiveTemp(folder_, prefix_, name_, ec));
        if (!fd_) return ec;
    }
    // Held until the file is closed: the leftover sweep leaves a living writer's file alone.
    ::flock(fd_.get(), LOCK_EX | LOCK_NB);
    return {};
}

std::error_code TTempFile::Link()
{
    if (!name_.empty()) return {};
    if (!fd_) return {EBADF, std::generic_category()};
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder_ + prefix_ + randomHex(kTempDigits);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = candidate;
            return {};
        }
        if (errno != EEXIST) return lastError();
    }
    return {EEXIST, std::generic_category()};
}

std::error_code TTempFile::RenameOver(const std::string& target)
{
    if (std::error_code ec = RefuseTarget(target)) return ec;
    if (std::error_code ec = Link()) return ec;
    if (::rename(name_.c_str(), target.c_str()) != 0) return lastError();
    name_.clear();
    return Close();
}

std::error_code TTempFile::PlaceNoReplace(const std::string& target)
{
    if (!fd_) return {EBADF, std::generic_category()};
    if (name_.empty()) {
        // An unnamed file linked under the target's name: the link itself refuses an existing entry.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) return lastError();
    } else if (std::error_code ec = RenameNoReplace(name_, target)) {
        return ec;
    }
    name_.clear();
    return Close();
}

std::error_code TTempFile::Close()
{
    if (fd_ && ::close(fd_.release()) != 0) return lastError();
    return {};
}
