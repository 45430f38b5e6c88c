#include "platform/files.h"

#include "platform/paths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

void UniqueFd::reset(int fd)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string randomHex(int digits)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < digits; ++i) s += hex[rng() & 15];
    return s;
}

// The process umask without changing it (umask() would race with other threads creating files).
mode_t currentUmask()
{
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    return 022;
}

} // namespace

// The file a path finally names: symlinks are followed, also a dangling last one, so a
// write through it creates the file it points at.
std::string resolveWriteTarget(const std::string& path)
{
    std::string cur = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (char* real = ::realpath(cur.c_str(), nullptr)) {
            cur = real;
            std::free(real);
            break;
        }
        char buf[PATH_MAX];
        ssize_t n = ::readlink(cur.c_str(), buf, sizeof buf - 1);
        if (n <= 0) break;
        std::string link(buf, static_cast<size_t>(n));
        cur = link[0] == '/' ? link : ExtractFilePath(cur) + link;
    }
    return cur;
}

void syncFolder(const std::string& folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
}

unsigned replacementMode(const std::string& target)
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

int openExclusive(const std::string& path, std::error_code& ec)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) ec = lastError();
    else ec.clear();
    return fd;
}

int createExclusiveTemp(const std::string& folder, const std::string& prefix, std::string& pathOut, std::error_code& ec)
{
    std::string base = IncludeTrailingPathDelimiter(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base + prefix + randomHex(8);
        int fd = openExclusive(candidate, ec);
        if (fd >= 0) {
            pathOut = candidate;
            return fd;
        }
        if (ec != std::errc::file_exists) break;
    }
    return -1;
}

std::error_code atomicWriteFile(const std::string& path, std::string_view bytes)
{
    const std::string target = resolveWriteTarget(path);
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = "./";
    const mode_t mode = replacementMode(target);

    std::string tmp;
    std::error_code ec;
    UniqueFd fd(createExclusiveTemp(folder, "." + ExtractFileName(target) + ".tmp", tmp, ec));
    if (!fd) return ec;
    auto fail = [&](std::error_code e) {
        ::unlink(tmp.c_str());
        return e;
    };
    if (::fchmod(fd.get(), mode) != 0) return fail(lastError());
    if (!writeAll(fd.get(), bytes)) return fail(lastError());
    if (::fsync(fd.get()) != 0) return fail(lastError());
    if (::close(fd.release()) != 0) return fail(lastError());
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(lastError());
    syncFolder(folder);
    return {};
}

std::error_code renameNoReplace(const std::string& from, const std::string& to)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) {
        // A case-only rename on a case-insensitive mount sees its own source as the target.
        if (errno == EEXIST) {
            struct stat a {}, b {};
            if (from != to && sameIgnoringAsciiCase(ExtractFileName(from), ExtractFileName(to))
                && ExtractFilePath(from) == ExtractFilePath(to) && ::lstat(from.c_str(), &a) == 0
                && ::lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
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

bool readWholeFile(const std::string& path, std::string& out)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return false;
    out.clear();
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}
