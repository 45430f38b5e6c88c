#pragma once
// The player port over Qt Multimedia (QMediaPlayer with an audio output; GStreamer
// on Linux).
#include "catalogue/ports/player_port.h"
#include "ui/services/media_backend.h"

#include <QAudioOutput>

#include <functional>
#include <memory>
#include <optional>

class QtPlayer : public TPlayerPort {
public:
    using BackendMaker = std::function<std::unique_ptr<TMediaBackend>(QAudioOutput&)>;

    // Plays through QMediaPlayer; tests give a backend of their own.
    explicit QtPlayer(BackendMaker makeBackend = MakeQtMediaBackend);
    ~QtPlayer() override;
    QtPlayer(const QtPlayer&) = delete;
    QtPlayer& operator=(const QtPlayer&) = delete;

    void Open(const std::string& path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int64_t Position() const override;
    void SetPosition(int64_t ms) override;
    void SetPositionShare(int64_t part, int64_t whole) override;
    bool SeekWaiting() const override;
    int64_t Length() const override;
    std::string FileName() const override { return fileName_; }
    bool HasMedia() const override { return hasMedia_; }
    bool Ended() const override;
    void SetVolume(int volume) override;

    // The backend player of the source last opened: each Open makes a new one. Only the
    // real backend has one.
    const QMediaPlayer& Media() const { return *backend_->Player(); }

    // A seekable song that waits for its length plays muted while it learns it (the backend
    // learns it only by playing), but never longer than this into the song.
    static constexpr int64_t kMutedAtMostMs = 3000;

private:
    // A seek not landed yet: in milliseconds, or as a share of a length not known yet.
    struct THeldSeek {
        std::optional<int64_t> ms;
        int64_t part = 0, whole = 1;
    };

    void newBackend();
    bool loaded() const;
    std::optional<int64_t> target() const;
    bool waiting() const;
    void hold(const THeldSeek& seek);
    void settle();
    void play();
    void pauseSoon();

    BackendMaker makeBackend_;
    std::string fileName_;
    bool hasMedia_ = false;
    bool errorPassed_ = false;
    std::optional<THeldSeek> held_;
    // Play was asked for and no Pause or Stop since: the song plays once its seek allows.
    bool playWanted_ = false;
    // Pause was asked in this turn of the event loop (cleared once its pause is due).
    bool pauseAsked_ = false;
    // Declared last: the backend goes first, while the state its reports touch still exists.
    QAudioOutput audio_;
    std::unique_ptr<TMediaBackend> backend_;
};
