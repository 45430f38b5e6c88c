#pragma once
// Files of a writer's temporary-name pattern in a folder: one this user's crashed
// writer left, one of another user and one a living writer holds (locked as TTempFile
// locks its files). A sweep may remove only the first.
#include "platform/files.h"
#include "support/temp_folder.h"

#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>

class LeftoverFiles {
public:
    LeftoverFiles(const std::string& folder, const std::string& ownName, const std::string& othersName,
                  const std::string& heldName)
        : own_(folder + "/" + ownName), others_(folder + "/" + othersName), held_(folder + "/" + heldName)
    {
        for (const std::string* p : {&own_, &others_, &held_}) std::ofstream(*p, std::ios::binary) << "partial";
        // Only root (as in CI) can give the second file away; without it that check is left out.
        if (::geteuid() != 0 || ::chown(others_.c_str(), 65534, 65534) != 0) others_.clear();
        heldFd_ = UniqueFd(::open(held_.c_str(), O_RDONLY | O_CLOEXEC));
        ::flock(heldFd_.get(), LOCK_EX | LOCK_NB);
    }

    bool OwnRemoved() const { return ::access(own_.c_str(), F_OK) != 0; }
    // The other user's and the held file are still there.
    bool OthersKept() const
    {
        return (others_.empty() || ::access(others_.c_str(), F_OK) == 0) && ::access(held_.c_str(), F_OK) == 0;
    }

private:
    std::string own_, others_, held_;
    UniqueFd heldFd_;
};
