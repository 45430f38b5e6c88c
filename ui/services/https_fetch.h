#pragma once
// Fetching one file over https for the update check: a HEAD, then a GET, each with
// the peer and host verified, redirects followed only to https, time limits and a
// cap on the size. Qt-free, so it can run on a worker thread.
#include <atomic>
#include <cstddef>
#include <string>

struct TFetchLimits {
    long ConnectTimeoutSeconds = 10;
    long TotalTimeoutSeconds = 15;
    size_t MaxBytes = 1024;
};

inline constexpr TFetchLimits kVersionFileLimits{10, 15, 1024};
inline constexpr TFetchLimits kArchiveLimits{10, 120, size_t{200} * 1024 * 1024};

struct TFetchResult {
    bool Ok = false;
    std::string Body;  // the GET's bytes, unchanged
    std::string Error; // why not, when !Ok
};

// HEAD url, then GET url. caFile, when not empty, is the only trusted authority (tests
// hand their own over); otherwise the system's store is used. Raising *cancel ends a
// running transfer with an error.
TFetchResult FetchOverHttps(const std::string& url, const TFetchLimits& limits, const std::string& caFile,
                            const std::atomic<bool>* cancel = nullptr);
