#include "catalogue/ports/player_port.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
[[noreturn]] void fail(int err)
{
    throw EPlayerError(std::strerror(err));
}
} // namespace

void CheckPlayableFile(const std::string& path)
{
    if (path.empty() || path[0] != '/') fail(ENOENT);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(errno);
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    // A FIFO or device could block or act on being opened: refuse it before open().
    if (!S_ISREG(st.st_mode)) fail(EINVAL);
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) fail(errno);
}
