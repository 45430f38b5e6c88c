#pragma once
// Runs a check in a forked child, for faults a test cannot cause in its own process:
// a file-size limit, or a permission failure (CI runs as root, so the child drops to
// the unprivileged user "nobody" first). The child's result is its exit status.
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

// True when body ran in the child and returned true.
inline bool RunInChild(const std::function<bool()>& body, bool dropPrivileges = false)
{
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (dropPrivileges && ::geteuid() == 0) {
            const passwd* pw = ::getpwnam("nobody");
            uid_t uid = pw ? pw->pw_uid : 65534;
            gid_t gid = pw ? pw->pw_gid : 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        }
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
