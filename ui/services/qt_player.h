#pragma once
// The player port over Qt Multimedia (QMediaPlayer with an audio output; GStreamer
// on Linux).
#include "catalogue/ports/player_port.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <memory>
#include <optional>

class QtPlayer : public TPlayerPort {
public:
    QtPlayer();
    ~QtPlayer() override;
    QtPlayer(const QtPlayer&) = delete;
    QtPlayer& operator=(const QtPlayer&) = delete;

    void Open(const std::string& path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int64_t Position() const override;
    void SetPosition(int64_t ms) override;
    int64_t Length() const override;
    std::string FileName() const override { return fileName_; }
    bool HasMedia() const override { return hasMedia_; }
    bool Ended() const override;
    void SetVolume(int volume) override;

    // The backend player of the source last opened: each Open makes a new one.
    const QMediaPlayer& Media() const { return *player_; }

private:
    void newPlayer();
    bool loaded() const;
    bool canSeek() const;
    void landSeek();

    std::string fileName_;
    bool hasMedia_ = false;
    bool errorPassed_ = false;
    // A seek asked for before the backend can seek (it would drop it), and whether the
    // song is to play once the seek has landed: it never runs from its start first.
    std::optional<int64_t> pendingSeek_;
    bool playAfterSeek_ = false;
    // Declared last: the player goes first, while the state its signals touch still exists.
    QAudioOutput audio_;
    std::unique_ptr<QMediaPlayer> player_;
};
