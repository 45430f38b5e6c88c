#include "ui/services/qt_player.h"

#include "platform/unicode.h"

#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

QtPlayer::QtPlayer(BackendMaker makeBackend) : makeBackend_(std::move(makeBackend)) { newBackend(); }

QtPlayer::~QtPlayer() { backend_.reset(); }

// Each source gets a backend of its own: the backend goes on reporting about a failed source
// for a while after the next one is set, and none of that may count for the new song.
void QtPlayer::newBackend()
{
    backend_.reset();
    backend_ = makeBackend_(audio_);
    backend_->SetMuted(false);
    // The backend reports loaded, seekable, buffered, the length and the position in an order
    // and at times of its own, some of them not at all: each report settles the held seek anew.
    backend_->OnChange = [this] {
        const auto status = backend_->Status();
        // The song's turn is over: nothing is left to land.
        if (held_ && (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)) {
            held_.reset();
            backend_->SetMuted(false);
        }
        settle();
    };
    backend_->OnDuration = [this](qint64 ms) {
        // The held place lands first, so the length's listener sees where the song plays from.
        settle();
        if (ms > 0 && OnLengthKnown) OnLengthKnown(ms);
    };
    // The backend reports a failure more than once (pipeline, then media status).
    backend_->OnError = [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError || errorPassed_) return;
        errorPassed_ = true;
        if (OnError) OnError(text.isEmpty() ? "Media error " + std::to_string(int(error)) : text.toStdString());
    };
}

void QtPlayer::Open(const std::string& path)
{
    // Like a device that is closed before the next one opens: a failed Open leaves nothing playing.
    newBackend();
    fileName_ = path;
    hasMedia_ = false;
    errorPassed_ = false;
    held_.reset();
    playWanted_ = false;
    CheckPlayableFile(path);
    // The source is a text URL: bytes that are not UTF-8 would name another file.
    if (SanitizeUtf8(path) != path) throw EPlayerError("Resource not found.");
    backend_->SetSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    hasMedia_ = true;
}

bool QtPlayer::loaded() const
{
    const auto status = backend_->Status();
    return status != QMediaPlayer::NoMedia && status != QMediaPlayer::LoadingMedia && status != QMediaPlayer::InvalidMedia;
}

// The held seek in milliseconds, once it can be told.
std::optional<int64_t> QtPlayer::target() const
{
    if (!held_) return std::nullopt;
    if (held_->ms) return held_->ms;
    if (backend_->Duration() > 0) return ShareOfLength(backend_->Duration(), held_->part, held_->whole);
    return std::nullopt;
}

// The held seek still says where the song plays from: the song loads, or it can seek and
// only its length is missing (for a while).
bool QtPlayer::waiting() const
{
    if (!held_) return false;
    if (!loaded()) return true;
    return backend_->Seekable() && !target() && backend_->Position() < kMutedAtMostMs;
}

void QtPlayer::hold(const THeldSeek& seek)
{
    // A song that failed has no place to play from: a seek held for it would outlive it.
    if (!hasMedia_ || errorPassed_ || backend_->Status() == QMediaPlayer::InvalidMedia) return;
    held_ = seek;
    settle();
}

// Lands the held seek when the backend can take it; otherwise a loaded song plays on (if it
// is to play) from where it stands, and the seek stays held for a later report to land.
void QtPlayer::settle()
{
    if (!held_) return;
    if (!loaded()) {
        // Before it has loaded the backend drops a seek: the song runs on muted until it lands.
        // Pausing it there would lose its sound now and then. A share needs the length, which
        // the backend learns only by playing.
        if (playWanted_) {
            backend_->SetMuted(true);
            if (!held_->ms) play();
        }
        return;
    }
    if (const auto to = target(); to && backend_->Seekable()) {
        held_.reset();
        // A Pause asked in this turn of the event loop is a click on the bar's first step: its
        // Play follows at once.
        backend_->SetPosition(*to, playWanted_ || pauseAsked_);
        // A song stopped while its seek waited ran on muted to learn its length: it stops
        // at the place, muted until it plays again (unmuted only then, it is heard again).
        backend_->SetMuted(!playWanted_);
        if (playWanted_) play();
        else pauseSoon();
        return;
    }
    // The first thing heard is the held place, unless the song cannot seek or its length
    // stays unknown too long: a song is never left silent.
    // A stopped song that ran on muted for its length stops where it stands, still muted.
    backend_->SetMuted(waiting() || !playWanted_);
    if (playWanted_) play();
    else if (!waiting()) pauseSoon();
}

// A play asked of a backend that plays already loses its sound now and then, right after a seek.
void QtPlayer::play()
{
    if (backend_->State() == QMediaPlayer::PlayingState) return;
    backend_->Play();
}

void QtPlayer::Play()
{
    if (!hasMedia_) return;
    playWanted_ = true;
    if (held_) return settle();
    backend_->SetMuted(false);
    play();
}

void QtPlayer::Pause()
{
    playWanted_ = false;
    pauseAsked_ = true;
    pauseSoon();
}

// The backend pauses one turn of the event loop later: a Pause that a seek and a Play follow
// at once (a click on the position bar) never reaches it, since pausing the backend around a
// seek loses its sound now and then. A song whose seek waits runs on muted until the place
// lands, and stops there.
void QtPlayer::pauseSoon()
{
    QTimer::singleShot(0, &audio_, [this] {
        pauseAsked_ = false;
        if (!playWanted_ && !waiting() && backend_->State() == QMediaPlayer::PlayingState) backend_->Pause();
    });
}

// QMediaPlayer::stop() rewinds; a stopped song must resume where it was.
void QtPlayer::Stop()
{
    Pause();
}

int64_t QtPlayer::Position() const
{
    if (waiting()) return target().value_or(0);
    return backend_->Position();
}

void QtPlayer::SetPosition(int64_t ms) { hold({ms}); }

void QtPlayer::SetPositionShare(int64_t part, int64_t whole)
{
    if (whole <= 0) return;
    hold({std::nullopt, std::clamp<int64_t>(part, 0, whole), whole});
}

bool QtPlayer::SeekWaiting() const { return waiting(); }

int64_t QtPlayer::Length() const { return backend_->Duration(); }

bool QtPlayer::Ended() const
{
    const auto status = backend_->Status();
    return status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia;
}

void QtPlayer::SetVolume(int volume) { audio_.setVolume(float(std::clamp(volume, 0, 1000)) / 1000.0f); }
