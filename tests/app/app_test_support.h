#pragma once
// Real processes for the start-up tests: each run gets its own 0700 XDG_RUNTIME_DIR,
// HOME and XDG_* folders, so parallel tests never share a socket or a catalogue.
#include "support/temp_folder.h"

#include <QCoreApplication>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

inline std::string ResolvedPath(const std::string& path)
{
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// Runs the event loop until done() or the time is up; true when done() came first.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs fn on a thread while this one keeps serving the event loop (an in-process listener).
template <typename Fn>
auto WhilePumping(Fn fn)
{
    decltype(fn()) result{};
    bool finished = false;
    std::thread t([&] {
        result = fn();
        __atomic_store_n(&finished, true, __ATOMIC_RELEASE);
    });
    PumpUntil([&] { return __atomic_load_n(&finished, __ATOMIC_ACQUIRE); }, std::chrono::seconds(60));
    t.join();
    return result;
}

class ProgramEnv {
public:
    ProgramEnv()
    {
        runtimeDir = root.mkdir("run") + "/";
        ::chmod(runtimeDir.c_str(), 0700);
        home = root.mkdir("home") + "/";
        vars_["HOME"] = home;
        vars_["XDG_RUNTIME_DIR"] = runtimeDir;
        vars_["XDG_DATA_HOME"] = root / "data";
        vars_["XDG_CONFIG_HOME"] = root / "config";
        vars_["XDG_CACHE_HOME"] = root / "cache";
        vars_["XDG_STATE_HOME"] = root / "state";
        vars_["QT_QPA_PLATFORM"] = "offscreen";
        vars_["DISPLAY"] = std::nullopt;
        vars_["WAYLAND_DISPLAY"] = std::nullopt;
    }
    void Set(const std::string& name, std::optional<std::string> value) { vars_[name] = std::move(value); }

    std::vector<std::string> Environment() const
    {
        std::vector<std::string> out;
        for (char** e = environ; *e; ++e) {
            std::string kv = *e;
            if (!vars_.count(kv.substr(0, kv.find('=')))) out.push_back(kv);
        }
        for (const auto& [k, v] : vars_)
            if (v) out.push_back(k + "=" + *v);
        return out;
    }

    TempFolder root;
    std::string runtimeDir, home;

private:
    std::map<std::string, std::optional<std::string>> vars_;
};

// A started program; killed at the end of the test when still running.
class Child {
public:
    Child(const std::vector<std::string>& args, const ProgramEnv& env, const std::string& outPath, const std::string& errPath)
        : out(outPath), err(errPath)
    {
        std::vector<std::string> envs = env.Environment();
        pid = ::fork();
        if (pid == 0) {
            ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            std::vector<char*> argv, envp;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
            argv.push_back(nullptr);
            envp.push_back(nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~Child()
    {
        if (!exited_ && pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running()
    {
        if (exited_) return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !exited_;
    }
    // The exit code, serving the event loop meanwhile; -1 when still running after the wait.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        PumpUntil([&] { return !Running(); }, limit);
        return exited_ ? code_ : -1;
    }
    void Kill(int sig = SIGKILL)
    {
        if (Running()) ::kill(pid, sig);
        Wait();
    }
    std::string Out() const { return ReadFileBytes(out); }
    std::string Err() const { return ReadFileBytes(err); }

    pid_t pid = -1;
    std::string out, err;

private:
    bool exited_ = false;
    int code_ = -1;
};

// Runs the console to its end and returns its standard output.
inline std::string RunProbe(const std::vector<std::string>& args, const ProgramEnv& env)
{
    static int n = 0;
    std::vector<std::string> all{TUNARIS_PROBE};
    all.insert(all.end(), args.begin(), args.end());
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++n);
    Child probe(all, env, env.root / ("probe-" + tag + ".out"), env.root / ("probe-" + tag + ".err"));
    probe.Wait(std::chrono::seconds(30));
    return probe.Out();
}

// The "reply=" value of `tunaris-probe handover`.
inline std::string HandOverReply(const std::string& program, const ProgramEnv& env)
{
    const std::string out = RunProbe({"handover", program}, env);
    const size_t at = out.find("reply=");
    return at == std::string::npos ? std::string() : out.substr(at + 6, out.find('\n', at) - at - 6);
}
