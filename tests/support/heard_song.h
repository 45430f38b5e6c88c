#pragma once
// Listening to what a player plays: a song whose second s is a tone of 200 + 10 s Hz, a
// private sound server with a null sink (sound_server.sh), the recording of its monitor, and
// which second of the song each half second of the recording holds (a clean sine crosses
// zero 2f times a second, so half a second of it crosses f times).
#include "support/encoded_files.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// `seconds` of the stepped tone as a mono MP3 at 32 kbit/s, written to path. The phase runs
// on across each step, so every second is a clean sine.
inline bool EncodeSteppedToneMp3(const std::string& path, int seconds)
{
    return Encode("ffmpeg -nostdin -loglevel error -f lavfi -i "
                  "'aevalsrc=0.5*sin(2*PI*(200*t+10*(floor(t)*(t-floor(t))+floor(t)*(floor(t)-1)/2))):s=22050:d=" +
                  std::to_string(seconds) + "' -f wav - | lame --quiet -m m -b 32 - '" + path + "'");
}

// The second of the stepped tone that a run of samples holds; nullopt for silence, a gap or
// anything that is not one clean tone.
inline std::optional<int> SongSecondOf(const int16_t* samples, size_t count, int rate)
{
    // A sign change counts once the signal has passed a margin on the other side: the
    // encoder's noise around zero does not count, and nor does a run that falls silent.
    constexpr int kMargin = 300;
    const size_t block = rate / 100;
    int sign = 0, crossings = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i % block == 0) {
            int peak = 0;
            for (size_t j = i; j < std::min(count, i + block); ++j) peak = std::max(peak, std::abs(int(samples[j])));
            if (peak < 4 * kMargin) return std::nullopt;
        }
        const int s = samples[i] > kMargin ? 1 : samples[i] < -kMargin ? -1
                                                                       : 0;
        if (s != 0 && s != sign) {
            if (sign != 0) ++crossings;
            sign = s;
        }
    }
    const double hz = crossings * double(rate) / (2.0 * double(count));
    if (hz < 195) return std::nullopt;
    return int((hz - 200) / 10 + 0.5);
}

// A private sound server that records what it plays; the process's PULSE_SERVER names it
// while it lives, so a player made afterwards plays to it.
class SoundServer {
public:
    static constexpr int kRate = 22050;

    SoundServer()
    {
        folder_ = tmp_.path().substr(0, tmp_.path().size() - 1);
        keeper_ = ::popen(("exec '" + std::string(TUNARIS_TEST_SUPPORT) + "/sound_server.sh' '" + folder_ + "'").c_str(), "we");
        if (!keeper_) {
            reason_ = "cannot run sound_server.sh";
            return;
        }
        if (!waitFor([&] { return exists("ready") || exists("failed"); })) reason_ = "the sound server did not start";
        else if (exists("failed")) reason_ = read("failed");
        if (!reason_.empty()) return;
        ::setenv("PULSE_SERVER", ("unix:" + folder_ + "/pulse.sock").c_str(), 1);
        const std::string file = folder_ + "/heard.raw", rate = "--rate=" + std::to_string(kRate);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char* argv[] = {"parec", "--device=tunaris.monitor", rate.c_str(), "--channels=1", "--format=s16le",
                              "--latency-msec=20", nullptr};
        if (posix_spawnp(&recorder_, "parec", &actions, nullptr, const_cast<char**>(argv), environ) != 0) recorder_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!recorder_) reason_ = "cannot run parec";
        else if (!waitFor([&] { return Recorded() > 0.5; })) reason_ = "parec records nothing";
    }
    ~SoundServer()
    {
        ::unsetenv("PULSE_SERVER");
        if (recorder_) {
            ::kill(recorder_, SIGTERM);
            ::waitpid(recorder_, nullptr, 0);
        }
        // The keeper ends the server and removes the folder once its pipe closes.
        if (keeper_) ::pclose(keeper_);
        waitFor([&] { return !std::filesystem::exists(folder_); });
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Empty when the server records; otherwise why not.
    const std::string& Unavailable() const { return reason_; }

    // Seconds recorded so far.
    double Recorded() const
    {
        struct stat st {};
        return ::stat((folder_ + "/heard.raw").c_str(), &st) == 0 ? double(st.st_size) / (2.0 * kRate) : 0.0;
    }

    // The song second heard in the half second of the recording from `at` (seconds into the
    // recording); nullopt for silence or no clean tone, and for a half second not recorded yet.
    std::optional<int> HeardAt(double at) const
    {
        const size_t count = kRate / 2;
        std::vector<int16_t> samples(count);
        std::ifstream in(folder_ + "/heard.raw", std::ios::binary);
        in.seekg(std::streamoff(at * kRate) * 2);
        if (!in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(count * 2))) return std::nullopt;
        return SongSecondOf(samples.data(), count, kRate);
    }

    // The seconds heard from `from` up to what is recorded, every quarter second; -1 for silence.
    std::vector<int> HeardSince(double from) const
    {
        std::vector<int> heard;
        for (double at = from; at + 0.5 <= Recorded(); at += 0.25) heard.push_back(HeardAt(at).value_or(-1));
        return heard;
    }

private:
    // Waits for the state itself, the window's events flowing meanwhile.
    template <class Pred>
    static bool waitFor(Pred pred)
    {
        return QTest::qWaitFor(pred, 90000);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder_ + "/" + name); }
    std::string read(const std::string& name) const
    {
        std::ifstream in(folder_ + "/" + name);
        std::string line;
        std::getline(in, line);
        return line;
    }

    TempFolder tmp_;
    std::string folder_, reason_;
    FILE* keeper_ = nullptr;
    pid_t recorder_ = 0;
};
