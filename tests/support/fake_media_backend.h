#pragma once
// A media backend whose reports the test sends: the player's decisions under any order and
// timing of loaded, seekable, buffered, length and position, any of them late or missing.
#include "ui/services/media_backend.h"

#include <memory>

class FakeMediaBackend : public TMediaBackend {
public:
    QMediaPlayer::MediaStatus status = QMediaPlayer::NoMedia;
    QMediaPlayer::PlaybackState state = QMediaPlayer::StoppedState;
    bool seekable = false, muted = false;
    qint64 duration = 0, position = 0;

    void SetSource(const QUrl&) override { status = QMediaPlayer::LoadingMedia; }
    void Play() override { state = QMediaPlayer::PlayingState; }
    void Pause() override { state = QMediaPlayer::PausedState; }
    // Like the real one, a seek before the source has loaded is dropped.
    void SetPosition(qint64 ms, bool) override
    {
        if (status != QMediaPlayer::LoadingMedia) position = ms;
    }
    void SetMuted(bool m) override { muted = m; }
    qint64 Position() const override { return position; }
    qint64 Duration() const override { return duration; }
    bool Seekable() const override { return seekable; }
    QMediaPlayer::MediaStatus Status() const override { return status; }
    QMediaPlayer::PlaybackState State() const override { return state; }

    // ---- reports ----
    void Report(QMediaPlayer::MediaStatus s)
    {
        status = s;
        if (OnChange) OnChange();
    }
    void ReportSeekable()
    {
        seekable = true;
        if (OnChange) OnChange();
    }
    void ReportDuration(qint64 ms)
    {
        duration = ms;
        if (OnDuration) OnDuration(ms);
    }
    // The song plays on by ms (only while it plays).
    void ReportPlayed(qint64 ms)
    {
        if (state != QMediaPlayer::PlayingState) return;
        position += ms;
        if (OnChange) OnChange();
    }
};

// The maker a QtPlayer takes; `current` follows the backend of the source last opened.
inline auto FakeMediaBackends(FakeMediaBackend*& current)
{
    return [&current](QAudioOutput&) {
        auto backend = std::make_unique<FakeMediaBackend>();
        current = backend.get();
        return std::unique_ptr<TMediaBackend>(std::move(backend));
    };
}
