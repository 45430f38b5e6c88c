#pragma once
// Bytes this process has read and written through system calls so far (/proc/self/io).
#include <cstdint>
#include <fstream>
#include <string>

inline void ProcessIo(uint64_t& read, uint64_t& written)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value;
    read = written = 0;
    while (io >> key >> value) {
        if (key == "rchar:") read = value;
        if (key == "wchar:") written = value;
    }
}
