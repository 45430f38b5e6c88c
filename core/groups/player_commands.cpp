// The player commands over the player port: what plays, what the window shows of it.
#include "core/groups/player_commands.h"

#include "catalogue/search/cover_picture.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "platform/paths.h"

#include <algorithm>
#include <exception>

namespace {
// Only an absolute path of an existing file or folder goes to the player or the
// desktop: a caption, "n/a" or a relative text would be looked up anywhere.
bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
} // namespace

TPlayerCommands::TPlayerCommands(TTunarisCore& core, TCatalogueState& state, TCoreContext& context,
                                 Frontend& frontend, TPlayerPort* player)
    : TCommandGroup(core, state, context, frontend), player_(player)
{
    if (!player_) return;
    player_->OnLengthKnown = [this](int64_t ms) {
        this->frontend.SetPositionBarMaximum(ms);
        // A place clicked before the length was known shows as soon as it can be told.
        if (internal() && player_->HasMedia()) showPosition();
    };
    player_->OnError = [this](const std::string& text) { this->frontend.SetCaption(Texts().PlayerError + text); };
}

TPlayerCommands::~TPlayerCommands()
{
    if (!player_) return;
    player_->OnLengthKnown = nullptr;
    player_->OnError = nullptr;
}

bool TPlayerCommands::internal() const { return player_ && frontend.Checked(kUseintrnalPlayer1); }

bool TPlayerCommands::songOver() const
{
    // A song that could not even be opened has had its turn as well.
    return player_->Ended() || (!player_->HasMedia() && !player_->FileName().empty());
}

void TPlayerCommands::PlayRow(int row)
{
    TResultGrid& erg = state.erg;
    if (row < 1 || row >= erg.RowCount()) return;
    const std::string path = erg.Cells(6, row);
    if (!frontend.Checked(kUseintrnalPlayer1)) {
        if (isAbsolute(path) && FileExists(path)) frontend.OpenDocument(path);
        return;
    }
    if (!player_) return;
    try {
        player_->Open(path);
        player_->SetVolume(state.Lautstaerke);
        // The length is 0 until the backend knows it; OnLengthKnown sets the maximum then.
        if (player_->Length() > 0) frontend.SetPositionBarMaximum(player_->Length());
        frontend.SetPositionBarPosition(player_->Position());
        frontend.SetVolumeBarPosition(state.Lautstaerkeposition);
        player_->Play();
        ShowSongInfo();
    } catch (const std::exception& e) {
        frontend.SetCaption(Texts().PlayerError + e.what());
    }
}

void TPlayerCommands::ShowSongInfo()
{
    const TResultGrid& erg = state.erg;
    const int r = erg.Row();
    std::string c[7];
    for (int col = 0; col < 7; ++col) c[col] = erg.Cells(col, r);
    const std::string& title = Texts().Title;
    frontend.SetPlayerHint("Artist: " + c[2] + "\nAlbum: " + c[1] + "\n" + title + ": " + c[0] + "\nDuration: " + c[4]);
    // "Dauer" in both languages, as the program has always shown it.
    const std::string windowHint =
        "Play|Artist: " + c[2] + "\nAlbum: " + c[1] + "\n" + title + ": " + c[0] + "\nDauer: " + c[4];
    frontend.SetWindowHint(windowHint);
    for (int i = 0; i < 5; ++i) frontend.SetStatusPanel(i, c[i]);
    frontend.SetStatusPanel(5, c[6]);
    ShowCover(c[6]);
    frontend.SetCaption(Texts().ApplicationTitle);
    frontend.ShowBalloonHint(windowHint);
}

void TPlayerCommands::ShowCover(const std::string& fileName)
{
    // A file that is gone leaves the picture shown before.
    if (auto picture = ReadCoverPicture(fileName)) frontend.ShowCover(*picture);
}

void TPlayerCommands::Timer1Timer()
{
    if (!internal() || !player_->HasMedia()) return;
    // The bar shows a clicked place whose time needs the length: it stays until that is known.
    if (player_->SeekWaiting() && player_->Length() <= 0) return;
    showPosition();
}

void TPlayerCommands::showPosition()
{
    try {
        const int64_t position = player_->Position();
        frontend.SetStatusPanel(4, Fmt(Texts().PlayPosition,
                                       {FormatDurationMs(static_cast<int32_t>(position)),
                                        FormatDurationMs(static_cast<int32_t>(player_->Length()))}));
        // Without a length the bar has nothing to measure the place against (its maximum may
        // still be the bar's width from a click): it stays where it stands.
        if (player_->Length() > 0) frontend.SetPositionBarPosition(position);
    } catch (const std::exception&) {
        // The display waits for the next tick.
    }
}

// tracknr is the row playing: the step goes on to the next row, wrapping to the first
// data row after the last, and a row whose file is missing is passed over on this tick.
void TPlayerCommands::ListespielenClick()
{
    if (!frontend.Checked(kPlayList1) || !internal()) return;
    try {
        TResultGrid& erg = state.erg;
        if (state.tracknr < 1 || state.tracknr >= erg.RowCount() || !songOver()) return;
        int next = state.tracknr + 1;
        if (next >= erg.RowCount()) next = 1;
        state.tracknr = next;
        const std::string path = erg.Cells(6, next);
        if (!isAbsolute(path) || !FileExists(path)) return;
        erg.SetRow(next);
        PlayRow(next);
    } catch (const std::exception&) {
        // The next tick tries again.
    }
}

void TPlayerCommands::PlayList1Click()
{
    const TResultGrid& erg = state.erg;
    state.tracknr = erg.Row();
    if (state.tracknr < 1 || state.tracknr >= erg.RowCount()) state.tracknr = 1;
    toggle(kPlayList1);
    PlayRow(state.tracknr);
}

void TPlayerCommands::Spielen1Click() { ergDblClickCell(state.erg.Row(), state.erg.Col()); }

void TPlayerCommands::ergDblClickCell(int row, int col)
{
    if (row == 0) {
        core.sort.SortResults(col);
        return;
    }
    state.tracknr = row;
    ShowSongInfo();
    PlayRow(row);
}

void TPlayerCommands::PlayerButtonClick(TPlayerButton button)
{
    // With nothing loaded the control has nothing to act on; the post-click rule still runs.
    if (player_ && player_->HasMedia()) {
        if (button == TPlayerButton::Play) player_->Play();
        if (button == TPlayerButton::Pause) player_->Pause();
        if (button == TPlayerButton::Stop) player_->Stop();
    }
    PlayerPostClick(button);
}

void TPlayerCommands::PlayerPostClick(TPlayerButton button)
{
    if (!internal()) return;
    TResultGrid& erg = state.erg;
    player_->SetVolume(state.Lautstaerke);
    switch (button) {
    case TPlayerButton::Play:
        // A song whose seek waits has a place to play from, even while it reads 0; a song whose
        // turn is over (it failed or played to its end) has none, and the selected row plays.
        if ((player_->Position() <= 0 && !player_->SeekWaiting()) || songOver()) PlayRow(erg.Row());
        else player_->Play();
        break;
    case TPlayerButton::Pause: player_->Pause(); break;
    case TPlayerButton::Stop: player_->Stop(); break;
    case TPlayerButton::Next:
        // The last row has no next one: nothing new plays.
        if (erg.Row() + 1 >= erg.RowCount()) return;
        erg.SetRow(erg.Row() + 1);
        PlayRow(erg.Row());
        break;
    case TPlayerButton::Prev:
        // The grid keeps its row on the first data row: Prev there replays it.
        erg.SetRow(erg.Row() - 1);
        PlayRow(erg.Row());
        break;
    }
}

void TPlayerCommands::ProgressBar1MouseDown(int x, int width)
{
    if (!internal() || !player_->HasMedia() || width <= 0) return;
    const int64_t at = std::clamp<int64_t>(x, 0, width);
    player_->Pause();
    // A share of the song: while the song loads its length is not known yet, and the player
    // lands the place once it is.
    player_->SetPositionShare(at, width);
    player_->Play();
    // The bar and the time go to the clicked place at once; before the length is known the
    // bar shows it as a place on the bar.
    if (player_->Length() > 0) {
        showPosition();
    } else {
        frontend.SetPositionBarMaximum(width);
        frontend.SetPositionBarPosition(at);
    }
}

void TPlayerCommands::ProgressBar2MouseDown(int x, int width)
{
    if (width <= 0) return;
    const int64_t at = std::clamp<int64_t>(x, 0, width);
    state.Lautstaerke = static_cast<int>(at * 1000 / width);
    state.Lautstaerkeposition = static_cast<int>(at * frontend.VolumeBarMaximum() / width);
    if (player_) player_->SetVolume(state.Lautstaerke);
    frontend.SetVolumeBarPosition(state.Lautstaerkeposition);
}

void TPlayerCommands::InternerPlayerClick()
{
    const bool on = frontend.Checked(kUseintrnalPlayer1);
    frontend.SetActionEnabled(kPlayList1, on);
    frontend.SetActionVisible("PlaySonglist1", on);
    frontend.SetPlayerControlsVisible(on);
    frontend.SetPositionTimer(on);
    // Whether it plays, loads or waits for a seek, the song goes quiet.
    if (!on && player_ && player_->HasMedia()) player_->Stop();
}

void TPlayerCommands::ResetVolume()
{
    state.Lautstaerke = 500;
    state.Lautstaerkeposition = frontend.VolumeBarMaximum() / 2;
}

void TPlayerCommands::UseintrnalPlayer1Click()
{
    toggle(kUseintrnalPlayer1);
    InternerPlayerClick();
}

void TPlayerCommands::Ordnerffnen1Click()
{
    const std::string folder = ExtractFilePath(state.erg.Cells(6, state.erg.Selection().Top));
    if (isAbsolute(folder) && DirectoryExists(folder)) frontend.OpenDocument(folder);
}
