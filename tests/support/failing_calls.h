#pragma once
// Makes one system call fail with EIO for the files whose names end with nameEnd (or,
// when it holds a '*', match it as a pattern), while it lives ("unlink", "write", "fsync"
// with fdatasync included, "read", or "rename" by the name the file takes): in the export
// and core tests, which are linked with tests/support/failing_calls.cpp, and in a program
// run with Preload() before its command.
#include <cstdlib>
#include <string>

class TFailingCall {
public:
    TFailingCall(const std::string& call, const std::string& nameEnd)
    {
        ::setenv("TUNARIS_FAIL_EIO", (call + ":" + nameEnd).c_str(), 1);
    }
    ~TFailingCall() { ::unsetenv("TUNARIS_FAIL_EIO"); }
    TFailingCall(const TFailingCall&) = delete;
    TFailingCall& operator=(const TFailingCall&) = delete;

    // Shell words that load the library into the program they precede (AddressSanitizer
    // would refuse a library loaded before its own).
    static std::string Preload()
    {
        return std::string("LD_PRELOAD='") + TUNARIS_FAILING_CALLS + "' ASAN_OPTIONS=verify_asan_link_order=0 ";
    }
};
