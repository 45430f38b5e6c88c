#pragma once
// A scripted player for command tests: Open checks paths like the real one, every
// call is recorded, and the test moves the song on (length known, position, end, error).
#include "catalogue/ports/player_port.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FakePlayer : public TPlayerPort {
public:
    // "Open /a.mp3", "Play", "Pause", "Stop", "SetPosition 1000", "SetPositionShare 207/311",
    // "SetVolume 500".
    std::vector<std::string> calls;
    bool playing = false;
    int volume = -1;
    // Lengths handed out by LoadLength; other paths get defaultLength.
    std::map<std::string, int64_t> lengths;
    int64_t defaultLength = 200000;
    // Paths whose Open fails with this text after the shared path checks passed.
    std::map<std::string, std::string> openErrors;

    void Open(const std::string& path) override
    {
        calls.push_back("Open " + path);
        fileName_ = path;
        hasMedia_ = ended_ = errorPassed_ = playing = false;
        position_ = length_ = 0;
        heldShare_.reset();
        CheckPlayableFile(path);
        if (auto it = openErrors.find(path); it != openErrors.end()) throw EPlayerError(it->second);
        hasMedia_ = true;
    }
    void Play() override
    {
        calls.push_back("Play");
        if (hasMedia_) playing = true;
    }
    void Pause() override
    {
        calls.push_back("Pause");
        playing = false;
    }
    void Stop() override
    {
        calls.push_back("Stop");
        playing = false;
    }
    int64_t Position() const override { return position_; }
    void SetPosition(int64_t ms) override
    {
        calls.push_back("SetPosition " + std::to_string(ms));
        position_ = ms;
    }
    // Like the real one: a share of a length not known yet waits for LoadLength.
    void SetPositionShare(int64_t part, int64_t whole) override
    {
        calls.push_back("SetPositionShare " + std::to_string(part) + "/" + std::to_string(whole));
        if (length_ > 0) position_ = ShareOfLength(length_, part, whole);
        else heldShare_ = std::make_pair(part, whole);
    }
    bool SeekWaiting() const override { return heldShare_.has_value(); }
    int64_t Length() const override { return length_; }
    std::string FileName() const override { return fileName_; }
    bool HasMedia() const override { return hasMedia_; }
    bool Ended() const override { return ended_; }
    void SetVolume(int v) override
    {
        calls.push_back("SetVolume " + std::to_string(v));
        volume = v;
    }

    // ---- the song moves on (what the backend does between two handler calls) ----
    // The backend has found the length.
    void LoadLength()
    {
        auto it = lengths.find(fileName_);
        length_ = it != lengths.end() ? it->second : defaultLength;
        if (heldShare_) position_ = ShareOfLength(length_, heldShare_->first, heldShare_->second);
        heldShare_.reset();
        if (OnLengthKnown) OnLengthKnown(length_);
    }
    void PlayTo(int64_t ms) { position_ = ms; }
    // The player stops waiting for a length that has not come (a song that never becomes
    // seekable, or one that played too long before its length came): the song plays on, at
    // ms, with the length still 0.
    void StopWaiting(int64_t ms)
    {
        heldShare_.reset();
        position_ = ms;
    }
    // End of media: the position stands at the length.
    void FinishSong()
    {
        position_ = length_;
        ended_ = true;
        playing = false;
    }
    // Invalid media; like the backend the failure may be reported more than once.
    void FailSong(const std::string& text)
    {
        ended_ = true;
        playing = false;
        if (errorPassed_) return;
        errorPassed_ = true;
        if (OnError) OnError(text);
    }

private:
    std::string fileName_;
    bool hasMedia_ = false, ended_ = false, errorPassed_ = false;
    int64_t position_ = 0, length_ = 0;
    std::optional<std::pair<int64_t, int64_t>> heldShare_;
};
