/*
 * Fetches an HTTPS resource into memory with libcurl, within byte and time limits, and can be
 * cancelled through an atomic flag. FetchOverHttps makes two requests to the same URL: a HEAD
 * first, then the GET only if the HEAD succeeded. A failure in either returns its message with Ok
 * left false. Each request has its own easy handle and Transfer, which the write and progress
 * callbacks share as their user pointer.
 */
#include "ui/services/https_fetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {
// unique_ptr calls the deleter only for a non-null handle, so a failed curl_easy_init needs no
// cleanup.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct Transfer {
    std::string Body;
    size_t MaxBytes = 0;
    bool TooLarge = false;
    const std::atomic<bool>* Cancel = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // The number of bytes in this chunk.
    const size_t n = size * count;
    // Checked before appending, so Body never exceeds MaxBytes; e.g. with MaxBytes 100, 90 bytes
    // held and a 20-byte chunk, the transfer stops.
    if (t->Body.size() + n > t->MaxBytes) {
        // The flag lets perform report the size limit instead of curl's generic write error.
        t->TooLarge = true;
        return 0; // ends the transfer with a write error
    }
    t->Body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return aborts the transfer; a null flag never cancels.
    return t->Cancel && t->Cancel->load() ? 1 : 0;
}

std::string tooLarge(size_t cap) { return "The server sent more than " + std::to_string(cap) + " bytes."; }

// One request; false with error set when it failed.
bool perform(const std::string& url, bool head, const TFetchLimits& limits, const std::string& caFile, Transfer& t,
             std::string& error)
{
    static std::once_flag init;
    // curl_global_init must run once before any handle is used; call_once runs it once for all
    // calls.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlHandle c(curl_easy_init());
    if (!c) {
        error = "The transfer could not be prepared.";
        return false;
    }
    char message[CURL_ERROR_SIZE] = {};
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // Only https is allowed, both for the first URL and for every redirect, with at most 5
    // redirects.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Checks both the peer's certificate and that it matches the host name.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty caFile leaves curl's default CA bundle in use.
    if (!caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.ConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.TotalTimeoutSeconds);
    // Rejects early when the server announces a larger size; onData catches bodies whose size was
    // not announced.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBytes));
    // HTTP status codes of 400 and above count as failures.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for timeouts, which matters when called off the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(h, CURLOPT_NOBODY, head ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    // curl calls the progress callback only while this is 0, so without it cancel would never be
    // seen.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) return true;
    // The write callback's refusal and curl's own size check both get the same message.
    if (t.TooLarge || rc == CURLE_FILESIZE_EXCEEDED) error = tooLarge(limits.MaxBytes);
    else error = message[0] ? std::string(message) : std::string(curl_easy_strerror(rc));
    return false;
}
} // namespace

TFetchResult FetchOverHttps(const std::string& url, const TFetchLimits& limits, const std::string& caFile,
                            const std::atomic<bool>* cancel)
{
    TFetchResult r;
    Transfer head;
    head.MaxBytes = limits.MaxBytes;
    head.Cancel = cancel;
    // The HEAD writes no body; if it fails, e.g. on a 404, no GET is made.
    if (!perform(url, true, limits, caFile, head, r.Error)) return r;
    Transfer get;
    get.MaxBytes = limits.MaxBytes;
    get.Cancel = cancel;
    if (!perform(url, false, limits, caFile, get, r.Error)) return r;
    r.Ok = true;
    // Only the GET body is returned.
    r.Body = std::move(get.Body);
    return r;
}
