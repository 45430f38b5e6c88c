#pragma once
// Runs a piece of a test in a child process so it can give up rights or set limits
// without touching the test process. Root (as in CI) becomes "nobody" there, so
// permission failures happen as they would for a user.
#include <fstream>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// fn's result is the child's exit code; 99 when rights could not be dropped, 128 when
// the child died on a signal.
inline int RunInChild(const std::function<int()>& fn, bool dropRoot = true)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (dropRoot && ::geteuid() == 0) {
            const uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(99);
        }
        ::_exit(fn());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 128;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// In a child run as root: a private mount namespace with a tmpfs of this size (e.g.
// "64k") at folder, so a writer meets a full disk. False when that is not possible.
inline bool MountSmallTmpfs(const std::string& folder, const std::string& size)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

// Takes every free block of the file system at folder with a file "filler", so that
// the first page of any other file finds no room.
inline void FillUp(const std::string& folder)
{
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), long(page.size())) && filler.flush()) {
    }
}
