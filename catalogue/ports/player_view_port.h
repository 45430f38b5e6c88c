#pragma once
// The player's part of the window: its controls, bars and timer, the cover picture and
// the hints that show a song's details.
#include <cstdint>
#include <string>
#include <vector>

class TPlayerViewPort {
public:
    virtual ~TPlayerViewPort() = default;

    // The player-position timer `Timer1` and the player's buttons.
    virtual void SetPositionTimer(bool enabled) = 0;
    virtual void SetPlayerButtonsEnabled(bool enabled) = 0;
    // `Player`, `ProgressBar1`, `ProgressBar2`, `Label4` and `Label5` together.
    virtual void SetPlayerControlsVisible(bool visible) = 0;
    // The position bar `ProgressBar1`, in milliseconds.
    virtual void SetPositionBarMaximum(int64_t ms) = 0;
    virtual void SetPositionBarPosition(int64_t ms) = 0;
    // The volume bar `ProgressBar2`, in its own units.
    virtual void SetVolumeBarPosition(int position) = 0;
    virtual int VolumeBarMaximum() const = 0;
    // The picture box `Bild` shows these undecoded picture bytes; what cannot be shown
    // (no JPEG, damaged, empty) empties it.
    virtual void ShowCover(const std::vector<uint8_t>& bytes) = 0;
    // The hint of the player's controls ("\n" breaks the lines).
    virtual void SetPlayerHint(const std::string& text) = 0;
    // The window's hint, "short|long" like the menu hints.
    virtual void SetWindowHint(const std::string& text) = 0;
    // The window's balloon hint at the pointer ("short|long"); it hides after two seconds.
    virtual void ShowBalloonHint(const std::string& text) = 0;
};
