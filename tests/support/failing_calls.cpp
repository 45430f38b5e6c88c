// Fails one system call with EIO for the files whose names end as $TUNARIS_FAIL_EIO says
// ("unlink:.db-journal", "fsync:.db", "read:album.txt", "rename:.db" for the name a file
// takes), or match it where it holds a '*' ("write:/d/#*" for the unnamed files of folder
// /d), as a failing disk would. The export and core tests are linked with it, and a
// program a test runs takes it with LD_PRELOAD. Without the variable every call goes
// through.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fnmatch.h>
#include <string>
#include <unistd.h>

namespace {

bool failing(const char* call, const std::string& name)
{
    const char* setting = std::getenv("TUNARIS_FAIL_EIO");
    const char* colon = setting ? std::strchr(setting, ':') : nullptr;
    if (!colon || std::string(setting, colon) != call) return false;
    const std::string end(colon + 1);
    if (end.find('*') != std::string::npos) return ::fnmatch(end.c_str(), name.c_str(), 0) == 0;
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

std::string fdName(int fd);

// The same for an open file, whose name is looked up only when this call is to fail.
bool failing(const char* call, int fd)
{
    const char* setting = std::getenv("TUNARIS_FAIL_EIO");
    const size_t length = std::strlen(call);
    return setting && std::strncmp(setting, call, length) == 0 && setting[length] == ':' && failing(call, fdName(fd));
}

std::string fdName(int fd)
{
    char name[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name);
    return n > 0 ? std::string(name, static_cast<size_t>(n)) : std::string();
}

template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

int fail()
{
    errno = EIO;
    return -1;
}

} // namespace

extern "C" int unlink(const char* path)
{
    static const auto real = next<int (*)(const char*)>("unlink");
    return failing("unlink", path) ? fail() : real(path);
}

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    return failing("fsync", fdName(fd)) ? fail() : real(fd);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t n)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return failing("write", fd) ? fail() : real(fd, buffer, n);
}

// SQLite syncs its files with fdatasync where the system has it.
extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    return failing("fsync", fdName(fd)) ? fail() : real(fd);
}

extern "C" ssize_t read(int fd, void* buffer, size_t n)
{
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    return failing("read", fd) ? fail() : real(fd, buffer, n);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return failing("rename", to) ? fail() : real(from, to);
}
