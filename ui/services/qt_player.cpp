#include "ui/services/qt_player.h"

#include "platform/unicode.h"

#include <QUrl>

#include <algorithm>
#include <utility>

QtPlayer::QtPlayer() { newPlayer(); }

QtPlayer::~QtPlayer() { player_->disconnect(); }

// Each source gets a backend player of its own: the backend goes on reporting about a failed
// source for a while after the next one is set, and none of that may count for the new song.
void QtPlayer::newPlayer()
{
    if (player_) {
        player_->disconnect();
        player_.reset();
    }
    player_ = std::make_unique<QMediaPlayer>();
    QMediaPlayer* player = player_.get();
    player->setAudioOutput(&audio_);
    QObject::connect(player, &QMediaPlayer::durationChanged, player, [this](qint64 ms) {
        if (ms > 0 && OnLengthKnown) OnLengthKnown(ms);
    });
    // The backend reports loaded, buffered and seekable in an order and at times of its own:
    // each report tries the held seek.
    QObject::connect(player, &QMediaPlayer::seekableChanged, player, [this] { landSeek(); });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this, player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) {
            pendingSeek_.reset();
            playAfterSeek_ = false;
            return;
        }
        landSeek();
        if (!pendingSeek_ || !loaded()) return;
        // The backend tells whether the song can seek right after it has loaded it; a song
        // that cannot plays from its start rather than not at all.
        QMetaObject::invokeMethod(
            player,
            [this] {
                if (!pendingSeek_ || !loaded() || player_->isSeekable()) return;
                pendingSeek_.reset();
                if (std::exchange(playAfterSeek_, false)) player_->play();
            },
            Qt::QueuedConnection);
    });
    // The backend reports a failure more than once (pipeline, then media status).
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError || errorPassed_) return;
        errorPassed_ = true;
        if (OnError) OnError(text.isEmpty() ? "Media error " + std::to_string(int(error)) : text.toStdString());
    });
}

void QtPlayer::Open(const std::string& path)
{
    // Like a device that is closed before the next one opens: a failed Open leaves nothing playing.
    newPlayer();
    fileName_ = path;
    hasMedia_ = false;
    errorPassed_ = false;
    pendingSeek_.reset();
    playAfterSeek_ = false;
    CheckPlayableFile(path);
    // The source is a text URL: bytes that are not UTF-8 would name another file.
    if (SanitizeUtf8(path) != path) throw EPlayerError("Resource not found.");
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    hasMedia_ = true;
}

bool QtPlayer::loaded() const
{
    const auto status = player_->mediaStatus();
    return status != QMediaPlayer::NoMedia && status != QMediaPlayer::LoadingMedia && status != QMediaPlayer::InvalidMedia;
}

bool QtPlayer::canSeek() const { return loaded() && player_->isSeekable(); }

void QtPlayer::landSeek()
{
    if (!pendingSeek_ || !canSeek()) return;
    player_->setPosition(*std::exchange(pendingSeek_, std::nullopt));
    if (std::exchange(playAfterSeek_, false)) player_->play();
}

void QtPlayer::Play()
{
    if (!hasMedia_) return;
    if (pendingSeek_) playAfterSeek_ = true;
    else player_->play();
}

void QtPlayer::Pause()
{
    playAfterSeek_ = false;
    if (player_->playbackState() == QMediaPlayer::PlayingState) player_->pause();
}

// QMediaPlayer::stop() rewinds; a stopped song must resume where it was.
void QtPlayer::Stop()
{
    Pause();
}

int64_t QtPlayer::Position() const
{
    return pendingSeek_ ? *pendingSeek_ : player_->position();
}

void QtPlayer::SetPosition(int64_t ms)
{
    if (!hasMedia_) return;
    if (canSeek()) {
        player_->setPosition(ms);
        return;
    }
    pendingSeek_ = ms;
    // Playing on while the seek waits would run the song from where it stands.
    if (player_->playbackState() == QMediaPlayer::PlayingState) {
        player_->pause();
        playAfterSeek_ = true;
    }
}

int64_t QtPlayer::Length() const
{
    return player_->duration();
}

bool QtPlayer::Ended() const
{
    const auto status = player_->mediaStatus();
    return status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia;
}

void QtPlayer::SetVolume(int volume)
{
    audio_.setVolume(float(std::clamp(volume, 0, 1000)) / 1000.0f);
}
