#pragma once
// The media player the play commands drive: the window plays through Qt Multimedia,
// tests through a scripted fake. Times are milliseconds.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class EPlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPlayerPort {
public:
    virtual ~TPlayerPort() = default;

    // Makes the file the player's source. A path the player can never open (see
    // CheckPlayableFile) throws EPlayerError at once; later failures come through OnError.
    virtual void Open(const std::string& path) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Halts and keeps the position, so Play resumes where the song stopped.
    virtual void Stop() = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t ms) = 0;
    // Seeks to part/whole of the song (a place on the position bar). Before the length is
    // known the share is held and lands once it is.
    virtual void SetPositionShare(int64_t part, int64_t whole) = 0;
    // A seek waits to land (the song loads, or its length is not known yet): Position() is the
    // place the song will play from, 0 while that place needs the length.
    virtual bool SeekWaiting() const = 0;
    // 0 until the length is known.
    virtual int64_t Length() const = 0;
    // The path last given to Open, also when it failed.
    virtual std::string FileName() const = 0;
    // A source is set (Open succeeded).
    virtual bool HasMedia() const = 0;
    // The song has played to its end or cannot be played: its turn is over.
    virtual bool Ended() const = 0;
    // 0..1000; kept for the songs opened later.
    virtual void SetVolume(int volume) = 0;

    std::function<void(int64_t ms)> OnLengthKnown;
    // The first failure of each source, with the player's own text.
    std::function<void(const std::string& text)> OnError;
};

// The place part/whole of a song this long, in milliseconds.
inline int64_t ShareOfLength(int64_t length, int64_t part, int64_t whole) { return length * part / whole; }

// Throws EPlayerError with strerror's text unless path is absolute and names a
// readable regular file (symlinks followed). Relative paths give ENOENT.
void CheckPlayableFile(const std::string& path);
