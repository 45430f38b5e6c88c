#include "ui/services/qt_player.h"

#include "platform/unicode.h"

#include <QUrl>

#include <algorithm>
#include <utility>

QtPlayer::QtPlayer()
{
    player_.setAudioOutput(&audio_);
    QObject::connect(&player_, &QMediaPlayer::durationChanged, &player_, [this](qint64 ms) {
        if (ms > 0 && OnLengthKnown) OnLengthKnown(ms);
    });
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
        if (pendingSeek_ && (status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::BufferedMedia))
            player_.setPosition(*std::exchange(pendingSeek_, std::nullopt));
    });
    // The backend reports a failure more than once (pipeline, then media status).
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError || errorPassed_) return;
        errorPassed_ = true;
        if (OnError) OnError(text.isEmpty() ? "Media error " + std::to_string(int(error)) : text.toStdString());
    });
}

void QtPlayer::Open(const std::string& path)
{
    // Like a device that is closed before the next one opens: a failed Open leaves nothing playing.
    player_.setSource(QUrl());
    fileName_ = path;
    hasMedia_ = false;
    errorPassed_ = false;
    pendingSeek_.reset();
    CheckPlayableFile(path);
    // The source is a text URL: bytes that are not UTF-8 would name another file.
    if (SanitizeUtf8(path) != path) throw EPlayerError("Resource not found.");
    player_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    hasMedia_ = true;
}

void QtPlayer::Play()
{
    if (hasMedia_) player_.play();
}

void QtPlayer::Pause()
{
    if (player_.playbackState() == QMediaPlayer::PlayingState) player_.pause();
}

// QMediaPlayer::stop() rewinds; a stopped song must resume where it was.
void QtPlayer::Stop()
{
    Pause();
}

int64_t QtPlayer::Position() const
{
    return pendingSeek_ ? *pendingSeek_ : player_.position();
}

void QtPlayer::SetPosition(int64_t ms)
{
    const auto status = player_.mediaStatus();
    if (status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::LoadedMedia) pendingSeek_ = ms;
    else player_.setPosition(ms);
}

int64_t QtPlayer::Length() const
{
    return player_.duration();
}

bool QtPlayer::Ended() const
{
    const auto status = player_.mediaStatus();
    return status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia;
}

void QtPlayer::SetVolume(int volume)
{
    audio_.setVolume(float(std::clamp(volume, 0, 1000)) / 1000.0f);
}
