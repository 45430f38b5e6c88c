#pragma once
// Playing songs of the result grid (internal player or the desktop's program), the
// play list, the song's details in hints, status panels and cover, and the song's
// folder. Everything runs on the window's thread: menu items, the player's buttons,
// clicks on the two bars and two one-second timers.
#include "catalogue/ports/player_port.h"
#include "core/command_group.h"

#include <string>

enum class TPlayerButton {
    Play,
    Pause,
    Stop,
    Next,
    Prev
};

class TPlayerCommands : public TCommandGroup {
public:
    // Without a player the internal player plays nothing (consoles and benchmarks).
    TPlayerCommands(TTunarisCore& core, TCatalogueState& state, TCoreContext& context, Frontend& frontend,
                    TPlayerPort* player);
    ~TPlayerCommands();

    void PlayRow(int row);
    // The details of the grid's current row.
    void ShowSongInfo();
    void ShowCover(const std::string& fileName);

    // The one-second timers: the position display (`Timer1`) and the play-list step (`Timer`).
    void Timer1Timer();
    void ListespielenClick();

    void PlayList1Click();
    void Spielen1Click();
    // A double click on a grid cell: a caption sorts, a song plays.
    void ergDblClickCell(int row, int col);

    // A player button: the control's own action, then PlayerPostClick.
    void PlayerButtonClick(TPlayerButton button);
    void PlayerPostClick(TPlayerButton button);
    // Clicks on the position bar (seek) and the volume bar, x pixels from the left of a bar this wide.
    void ProgressBar1MouseDown(int x, int width);
    void ProgressBar2MouseDown(int x, int width);

    void InternerPlayerClick();
    // The volume a start begins with: the player at half, the bar in its middle.
    void ResetVolume();
    void UseintrnalPlayer1Click();
    void Ordnerffnen1Click();

private:
    bool internal() const;
    // The player's song has had its turn: played to its end, unplayable, or not opened.
    bool songOver() const;
    // The position panel and bar show the player's position.
    void showPosition();

    TPlayerPort* player_;
};
