#include "ui/services/media_backend.h"

#include <QAudioOutput>

namespace {

class QtMediaBackend : public TMediaBackend {
public:
    explicit QtMediaBackend(QAudioOutput& audio)
    {
        player_.setAudioOutput(&audio);
        auto changed = [this] {
            if (OnChange) OnChange();
        };
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, changed);
        QObject::connect(&player_, &QMediaPlayer::seekableChanged, &player_, changed);
        QObject::connect(&player_, &QMediaPlayer::positionChanged, &player_, changed);
        QObject::connect(&player_, &QMediaPlayer::durationChanged, &player_, [this](qint64 ms) {
            if (OnDuration) OnDuration(ms);
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error error, const QString& text) {
                             if (OnError) OnError(error, text);
                         });
    }
    // The player reports while it goes; nobody listens by then.
    ~QtMediaBackend() override { player_.disconnect(); }

    void SetSource(const QUrl& url) override { player_.setSource(url); }
    void Play() override { player_.play(); }
    void Pause() override { player_.pause(); }
    void SetPosition(qint64 ms) override { player_.setPosition(ms); }
    void SetMuted(bool muted) override { player_.audioOutput()->setMuted(muted); }
    qint64 Position() const override { return player_.position(); }
    qint64 Duration() const override { return player_.duration(); }
    bool Seekable() const override { return player_.isSeekable(); }
    QMediaPlayer::MediaStatus Status() const override { return player_.mediaStatus(); }
    QMediaPlayer::PlaybackState State() const override { return player_.playbackState(); }
    const QMediaPlayer* Player() const override { return &player_; }

private:
    QMediaPlayer player_;
};

} // namespace

std::unique_ptr<TMediaBackend> MakeQtMediaBackend(QAudioOutput& audio) { return std::make_unique<QtMediaBackend>(audio); }
