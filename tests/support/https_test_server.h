#pragma once
// A local HTTPS server for tests (tests/support/https_test_server.py): a certificate for
// 127.0.0.1 made at start with openssl, files put below its root, and the log of the
// requests it answered. Stopped and removed with the object.
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class HttpsTestServer {
public:
    HttpsTestServer()
    {
        const std::string cert = dir_ / "cert.pem", key = dir_ / "key.pem";
        const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key +
                                "' -out '" + cert + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl req failed");
        root_ = dir_.mkdir("root");
        const std::string script = std::string(TUNARIS_TEST_DATA) + "/../support/https_test_server.py";
        const std::string portFile = dir_ / "port";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/usr/bin/python3", "python3", script.c_str(), root_.c_str(), cert.c_str(), key.c_str(),
                    portFile.c_str(), log().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (port_ == 0) throw std::runtime_error("the test server did not start");
    }
    ~HttpsTestServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    int Port() const { return port_; }
    std::string CaFile() const { return dir_ / "cert.pem"; }
    std::string Url(const std::string& path, const std::string& scheme = "https") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A file served at /path; bytes replace an earlier one.
    void Put(const std::string& path, const std::string& bytes) const { dir_.write("root" + path, bytes); }
    void Remove(const std::string& path) const { std::remove((root_ + path).c_str()); }
    // /path answers with a redirect to location.
    void Redirect(const std::string& path, const std::string& location) const { Put(path + ".location", location); }
    void ClearRedirect(const std::string& path) const { Remove(path + ".location"); }
    // Requests for /path wait until Release (the answer of a slow server).
    void Hold(const std::string& path) const { Put(path + ".hold", ""); }
    void Release(const std::string& path) const { Remove(path + ".hold"); }

    // "METHOD /path" of every request since the last ClearLog.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    void ClearLog() const { std::ofstream(log(), std::ios::trunc); }

private:
    std::string log() const { return dir_ / "requests.log"; }

    TempFolder dir_;
    std::string root_;
    pid_t pid_ = -1;
    int port_ = 0;
};
