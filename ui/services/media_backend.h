#pragma once
// What the player needs of one source's media backend: its commands, its state and its
// reports. The real one is a QMediaPlayer; tests feed reports in orders and at times the
// real one does not show on demand.
#include <QMediaPlayer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAudioOutput;

class TMediaBackend {
public:
    virtual ~TMediaBackend() = default;

    virtual void SetSource(const QUrl& url) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // playOn: the song plays on from there; otherwise it is paused right after.
    virtual void SetPosition(qint64 ms, bool playOn) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual qint64 Position() const = 0;
    // 0 until the backend knows it.
    virtual qint64 Duration() const = 0;
    virtual bool Seekable() const = 0;
    virtual QMediaPlayer::MediaStatus Status() const = 0;
    virtual QMediaPlayer::PlaybackState State() const = 0;
    // The real backend's player; a test's backend has none.
    virtual const QMediaPlayer* Player() const { return nullptr; }

    // Each report comes after the state it tells of has changed: the media status, seeking,
    // the position (OnChange), the length and a failure.
    std::function<void()> OnChange;
    std::function<void(qint64 ms)> OnDuration;
    std::function<void(QMediaPlayer::Error error, const QString& text)> OnError;
};

// A QMediaPlayer that plays to the audio output.
std::unique_ptr<TMediaBackend> MakeQtMediaBackend(QAudioOutput& audio);
