#pragma once
// Targets that are no regular file, made under the name a writer is given: a FIFO, a
// device node (the null device's numbers) and a link to a FIFO. No test opens them: a
// FIFO would hold up whoever opens it until the other end comes.
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

enum class TSpecialKind {
    Fifo,
    Device,
    LinkToFifo
};

struct TSpecialTarget {
    const char* name;
    TSpecialKind kind;
};

inline const std::vector<TSpecialTarget>& SpecialTargets()
{
    static const std::vector<TSpecialTarget> targets = {
        {"FIFO", TSpecialKind::Fifo},
        {"device node", TSpecialKind::Device},
        {"link to a FIFO", TSpecialKind::LinkToFifo},
    };
    return targets;
}

// Where a link's FIFO lies: beside the link.
inline std::string LinkedFifo(const std::string& path) { return path + ".fifo"; }

// Makes the kind at path. False when the system refuses it: a device node needs the
// right to make one (root, outside a user namespace).
inline bool MakeSpecial(TSpecialKind kind, const std::string& path)
{
    switch (kind) {
    case TSpecialKind::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    case TSpecialKind::Device: return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    case TSpecialKind::LinkToFifo:
        return ::mkfifo(LinkedFifo(path).c_str(), 0644) == 0 && ::symlink(LinkedFifo(path).c_str(), path.c_str()) == 0;
    }
    return false;
}

// True when what MakeSpecial made at path is still there as it was made.
inline bool IsSpecial(TSpecialKind kind, const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    switch (kind) {
    case TSpecialKind::Fifo: return S_ISFIFO(st.st_mode);
    case TSpecialKind::Device: return S_ISCHR(st.st_mode) && st.st_rdev == ::makedev(1, 3);
    case TSpecialKind::LinkToFifo: return S_ISLNK(st.st_mode) && IsSpecial(TSpecialKind::Fifo, LinkedFifo(path));
    }
    return false;
}
