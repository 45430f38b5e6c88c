#include "ui/services/media_backend.h"

#include <QAudioOutput>

namespace {

class QtMediaBackend : public TMediaBackend {
public:
    explicit QtMediaBackend(QAudioOutput& audio) : audio_(audio)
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
    // A seek of a playing pipeline leaves its sink silent now and then while the position
    // counts on, muted or not; the output taken off and put back gives the seek a fresh sink
    // stream. Put back after the seek, the output makes the backend drop the seek now and
    // then. A pipeline that has not played yet (position 0) fails on a sink swapped while it
    // starts, and one paused right after the swap stays silent when it plays again.
    void SetPosition(qint64 ms, bool playOn) override
    {
        if (playOn && player_.playbackState() == QMediaPlayer::PlayingState && player_.position() > 0) {
            player_.setAudioOutput(nullptr);
            player_.setAudioOutput(&audio_);
        }
        player_.setPosition(ms);
    }
    void SetMuted(bool muted) override { player_.audioOutput()->setMuted(muted); }
    qint64 Position() const override { return player_.position(); }
    qint64 Duration() const override { return player_.duration(); }
    bool Seekable() const override { return player_.isSeekable(); }
    QMediaPlayer::MediaStatus Status() const override { return player_.mediaStatus(); }
    QMediaPlayer::PlaybackState State() const override { return player_.playbackState(); }
    const QMediaPlayer* Player() const override { return &player_; }

private:
    QAudioOutput& audio_;
    QMediaPlayer player_;
};

} // namespace

std::unique_ptr<TMediaBackend> MakeQtMediaBackend(QAudioOutput& audio) { return std::make_unique<QtMediaBackend>(audio); }
