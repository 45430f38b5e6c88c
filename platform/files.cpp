#include "platform/files.h"

#include "platform/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

} // namespace

int createExclusiveTemp(const std::string& folder, const std::string& prefix, std::string& pathOut, std::error_code& ec)
{
    std::string base = IncludeTrailingPathDelimiter(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base + prefix + randomHex(8);
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            pathOut = candidate;
            ec.clear();
            return fd;
        }
        if (errno != EEXIST) break;
    }
    ec = lastError();
    return -1;
}

std::error_code atomicWriteFile(const std::string& path, std::string_view bytes)
{
    // Write through a symlink to the file it names.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = "./";
    struct stat old {};
    bool hadOld = ::stat(target.c_str(), &old) == 0;

    std::string tmp;
    std::error_code ec;
    UniqueFd fd(createExclusiveTemp(folder, "." + ExtractFileName(target) + ".tmp", tmp, ec));
    if (!fd) return ec;
    auto fail = [&](std::error_code e) {
        ::unlink(tmp.c_str());
        return e;
    };
    mode_t mode = hadOld ? (old.st_mode & 07777) : (0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    if (::fchmod(fd.get(), mode) != 0) return fail(lastError());
    if (!writeAll(fd.get(), bytes)) return fail(lastError());
    if (::fsync(fd.get()) != 0) return fail(lastError());
    if (::close(fd.release()) != 0) return fail(lastError());
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(lastError());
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
            if (::stat(from.c_str(), &a) == 0 && ::stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino
                && from != to) {
                if (::rename(from.c_str(), to.c_str()) == 0) return {};
            }
        }
        return lastError();
    }
#endif
    if (::link(from.c_str(), to.c_str()) != 0) return lastError();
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
