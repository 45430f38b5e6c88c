// The player commands over a scripted player and the fake frontend: what plays, the
// play list's steps, the buttons, the bars and the song's details.
#include "catalogue/texts/texts.h"
#include "core/menu_items.h"
#include "support/core_fixture.h"
#include "support/fake_player.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

class PlayerCommands : public CoreFixture {
protected:
    FakePlayer player;
    std::string enoent = "Error: " + std::string(std::strerror(ENOENT));

    void SetUp() override
    {
        CoreFixture::SetUp();
        TCoreContext ctx = core->context;
        core = std::make_unique<TTunarisCore>(fe, ctx, &player);
        fe.checks[kUseintrnalPlayer1] = true;
    }
    // The core hands the player callbacks: it goes first.
    void TearDown() override { core.reset(); }

    TPlayerCommands& p() { return core->player; }
    TResultGrid& erg() { return core->state.erg; }

    // One data row per path: title "T<row>", album, artist, year, duration, user field, path.
    void rows(const std::vector<std::string>& paths)
    {
        erg().SetRowCount(static_cast<int>(paths.size()) + 1);
        for (int r = 1; r <= static_cast<int>(paths.size()); ++r) {
            const std::string n = std::to_string(r);
            const std::string cells[7] = {"T" + n, "Al" + n, "Ar" + n, "19" + n, "00:03:2" + n, "", paths[r - 1]};
            for (int c = 0; c < 7; ++c) erg().SetCells(c, r, cells[c]);
        }
    }
    // The files the player opened, in order.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> out;
        for (const auto& c : player.calls)
            if (c.rfind("Open ", 0) == 0) out.push_back(c.substr(5));
        return out;
    }
    int count(const std::string& call) const
    {
        return static_cast<int>(std::count(player.calls.begin(), player.calls.end(), call));
    }
};

TEST_F(PlayerCommands, RowsOutsideTheDataRowsPlayNothing)
{
    rows({song("a.mp3")});
    for (bool internal : {true, false}) {
        fe.checks[kUseintrnalPlayer1] = internal;
        for (int row : {-1, 0, 2}) p().PlayRow(row);
    }
    EXPECT_TRUE(player.calls.empty());
    EXPECT_TRUE(fe.openedDocuments.empty());
    EXPECT_TRUE(fe.statusPanels.empty());
}

TEST_F(PlayerCommands, APlayedRowShowsItsDetailsHintsAndCover)
{
    const std::string a = song("a.mp3"), covered = song("b.mp3", "id3v2/mutagen_v23.mp3");
    rows({a, covered});
    fe.caption = "Search finished";
    core->state.Lautstaerke = 700;
    core->state.Lautstaerkeposition = 70;
    erg().SetRow(2);
    p().PlayRow(2);

    EXPECT_EQ(player.calls, (std::vector<std::string>{"Open " + covered, "SetVolume 700", "Play"}));
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(fe.statusPanels, (std::map<int, std::string>{
                                   {0, "T2"}, {1, "Al2"}, {2, "Ar2"}, {3, "192"}, {4, "00:03:22"}, {5, covered}}));
    EXPECT_EQ(fe.playerHint, "Artist: Ar2\nAlbum: Al2\nTitle: T2\nDuration: 00:03:22");
    EXPECT_EQ(fe.windowHint, "Play|Artist: Ar2\nAlbum: Al2\nTitle: T2\nDauer: 00:03:22");
    EXPECT_EQ(fe.balloons, std::vector<std::string>{fe.windowHint});
    EXPECT_EQ(fe.caption, "Tunaris");
    EXPECT_EQ(fe.volumeBarPos, 70);
    EXPECT_EQ(fe.positionBarPos, 0);
    // The length comes later; the bar never gets the range (0, 0).
    EXPECT_EQ(fe.positionBarMax, 100);
    player.LoadLength();
    EXPECT_EQ(fe.positionBarMax, 200000);
    // The picture bytes as the tag holds them (a PNG here; the window decides what it shows).
    ASSERT_EQ(fe.covers.size(), 1u);
    ASSERT_GE(fe.covers[0].size(), 8u);
    EXPECT_EQ(fe.covers[0][1], 'P');

    // A song without a picture empties the box; a file that is gone leaves it alone.
    erg().SetRow(1);
    p().PlayRow(1);
    ASSERT_EQ(fe.covers.size(), 2u);
    EXPECT_TRUE(fe.covers[1].empty());
    std::filesystem::remove(a);
    p().ShowCover(a);
    EXPECT_EQ(fe.covers.size(), 2u);
}

TEST_F(PlayerCommands, AnUnplayableRowShowsTheErrorInTheCaption)
{
    for (const std::string& path : {music + "gone.mp3", std::string("a.mp3"), std::string("n/a"), std::string()}) {
        SCOPED_TRACE(path);
        player.calls.clear();
        fe.statusPanels.clear();
        rows({path});
        p().PlayRow(1);
        EXPECT_EQ(fe.caption, enoent);
        EXPECT_EQ(player.FileName(), path);
        EXPECT_EQ(player.calls, std::vector<std::string>{"Open " + path});
        EXPECT_TRUE(fe.statusPanels.empty());
    }
    // A failure the backend reports later.
    rows({song("a.mp3")});
    player.openErrors[erg().Cells(6, 1)] = "Could not open resource";
    p().PlayRow(1);
    EXPECT_EQ(fe.caption, "Error: Could not open resource");
    player.openErrors.clear();
    p().PlayRow(1);
    EXPECT_EQ(fe.caption, "Tunaris");
    player.FailSong("Internal data stream error.");
    EXPECT_EQ(fe.caption, "Error: Internal data stream error.");
}

TEST_F(PlayerCommands, WithoutTheInternalPlayerTheDesktopOpensTheSong)
{
    const std::string a = song("a.mp3");
    rows({a, "n/a", "rel/b.mp3", music + "gone.mp3"});
    fe.checks[kUseintrnalPlayer1] = false;
    for (int row = 1; row <= 4; ++row) p().PlayRow(row);
    EXPECT_EQ(fe.openedDocuments, std::vector<std::string>{a});
    EXPECT_TRUE(player.calls.empty());
    EXPECT_TRUE(fe.statusPanels.empty());
    EXPECT_TRUE(fe.captions.empty());
}

TEST_F(PlayerCommands, TheDoubleClickAndPlaySongMarkTheRowShowItAndPlayIt)
{
    const std::string a = song("a.mp3"), b = song("b.mp3");
    rows({a, b});
    erg().SetRow(2);
    p().ergDblClickCell(2, 3);
    EXPECT_EQ(core->state.tracknr, 2);
    EXPECT_EQ(opened(), std::vector<std::string>{b});
    EXPECT_EQ(fe.statusPanels[0], "T2");

    erg().SetRow(1);
    p().Spielen1Click();
    EXPECT_EQ(core->state.tracknr, 1);
    EXPECT_EQ(opened(), (std::vector<std::string>{b, a}));
}

TEST_F(PlayerCommands, ThePlayListStepsOnSkipsMissingFilesAndWraps)
{
    const std::string a = song("a.mp3"), c = song("c.mp3"), d = song("d.mp3");
    rows({a, music + "b-gone.mp3", c, d, music + "e-gone.mp3"});
    erg().SetRow(3);
    p().PlayList1Click();
    EXPECT_TRUE(fe.Checked(kPlayList1));
    EXPECT_EQ(core->state.tracknr, 3);
    EXPECT_EQ(opened(), std::vector<std::string>{c});

    // While the song loads (position = length = 0) and plays, the list waits.
    p().ListespielenClick();
    player.LoadLength();
    player.PlayTo(1000);
    p().ListespielenClick();
    EXPECT_EQ(opened().size(), 1u);

    // Ended and unplayable songs end their turn; the list never plays a song twice in a row.
    auto finishAndTick = [&](int ticks) {
        player.FinishSong();
        for (int i = 0; i < ticks; ++i) p().ListespielenClick();
    };
    finishAndTick(1);
    EXPECT_EQ(opened(), (std::vector<std::string>{c, d}));
    EXPECT_EQ(erg().Row(), 4);
    EXPECT_EQ(core->state.tracknr, 4);
    // The missing last row is skipped and the list wraps to the first row.
    finishAndTick(1);
    EXPECT_EQ(core->state.tracknr, 5);
    EXPECT_EQ(opened().size(), 2u);
    p().ListespielenClick();
    EXPECT_EQ(opened(), (std::vector<std::string>{c, d, a}));
    EXPECT_EQ(core->state.tracknr, 1);
    player.FailSong("Could not demultiplex stream.");
    p().ListespielenClick();
    p().ListespielenClick();
    EXPECT_EQ(opened(), (std::vector<std::string>{c, d, a, c}));

    // After a played last row it wraps as well.
    rows({a, d});
    core->state.tracknr = 2;
    finishAndTick(1);
    EXPECT_EQ(opened().back(), a);
    EXPECT_EQ(core->state.tracknr, 1);

    // Without the mark, or without the internal player, nothing steps.
    for (auto [list, internal] : {std::pair{false, true}, std::pair{true, false}}) {
        fe.checks[kPlayList1] = list;
        fe.checks[kUseintrnalPlayer1] = internal;
        const size_t before = opened().size();
        finishAndTick(2);
        EXPECT_EQ(opened().size(), before);
    }
}

TEST_F(PlayerCommands, EveryPlayListClickFlipsTheMarkAndPlaysTheMarkedRow)
{
    const std::string a = song("a.mp3"), b = song("b.mp3");
    rows({a, b});
    erg().SetRow(2);
    p().PlayList1Click();
    EXPECT_TRUE(fe.Checked(kPlayList1));
    p().PlayList1Click();
    EXPECT_FALSE(fe.Checked(kPlayList1));
    EXPECT_EQ(opened(), (std::vector<std::string>{b, b}));
}

TEST_F(PlayerCommands, PlayerButtons)
{
    const std::string a = song("a.mp3"), b = song("b.mp3");
    rows({a, b});
    core->state.Lautstaerke = 300;
    // Nothing loaded: Play plays the marked row.
    p().PlayerButtonClick(TPlayerButton::Play);
    EXPECT_EQ(opened(), std::vector<std::string>{a});
    player.LoadLength();
    player.PlayTo(5000);
    // Stop keeps the position; Play resumes there.
    p().PlayerButtonClick(TPlayerButton::Stop);
    EXPECT_FALSE(player.playing);
    p().PlayerButtonClick(TPlayerButton::Play);
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.Position(), 5000);
    EXPECT_EQ(opened().size(), 1u);
    p().PlayerPostClick(TPlayerButton::Pause);
    EXPECT_FALSE(player.playing);

    p().PlayerButtonClick(TPlayerButton::Next);
    EXPECT_EQ(erg().Row(), 2);
    EXPECT_EQ(opened().back(), b);
    // Next on the last row plays nothing new; Prev on the first replays it.
    p().PlayerButtonClick(TPlayerButton::Next);
    EXPECT_EQ(opened().size(), 2u);
    p().PlayerButtonClick(TPlayerButton::Prev);
    p().PlayerButtonClick(TPlayerButton::Prev);
    EXPECT_EQ(erg().Row(), 1);
    EXPECT_EQ(opened(), (std::vector<std::string>{a, b, a, a}));
    // The volume goes to the player on every button (and once more for every song).
    EXPECT_EQ(count("SetVolume 300"), 8 + 4);

    fe.checks[kUseintrnalPlayer1] = false;
    player.calls.clear();
    p().PlayerPostClick(TPlayerButton::Next);
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(PlayerCommands, TheVolumeBarSetsTheVolume)
{
    struct Case {
        int x, volume, position;
    };
    for (const Case c : {Case{0, 0, 0}, Case{155, 500, 50}, Case{309, 996, 99}}) {
        SCOPED_TRACE(c.x);
        p().ProgressBar2MouseDown(c.x, 310);
        EXPECT_EQ(core->state.Lautstaerke, c.volume);
        EXPECT_EQ(core->state.Lautstaerkeposition, c.position);
        EXPECT_EQ(player.volume, c.volume);
        EXPECT_EQ(fe.volumeBarPos, c.position);
    }
    // Also with the internal player off: the next song starts at that volume.
    fe.checks[kUseintrnalPlayer1] = false;
    p().ProgressBar2MouseDown(31, 310);
    EXPECT_EQ(player.volume, 100);
}

TEST_F(PlayerCommands, ThePositionBarSeeksAndTheTimerShowsThePosition)
{
    fe.statusPanels[4] = "00:03:21";
    // Nothing loaded: no seek, no position display.
    p().ProgressBar1MouseDown(100, 311);
    p().Timer1Timer();
    EXPECT_TRUE(player.calls.empty());
    EXPECT_EQ(fe.statusPanels[4], "00:03:21");

    rows({song("a.mp3")});
    p().PlayRow(1);
    player.LoadLength();
    p().Timer1Timer();
    EXPECT_EQ(fe.statusPanels[4], "00:00:00 by 00:03:20 s");
    player.calls.clear();
    // 64-bit: a ten-hour song on a wide bar.
    player.lengths[player.FileName()] = 36'000'000;
    player.LoadLength();
    p().ProgressBar1MouseDown(1999, 2000);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Pause", "SetPositionShare 1999/2000", "Play"}));
    // The panel and the bar show the place before the next tick.
    EXPECT_EQ(fe.statusPanels[4], "09:59:42 by 10:00:00 s");
    EXPECT_EQ(fe.positionBarPos, 35982000);
}

// A click while the song loads, before its length is known, is where the song plays from:
// the bar shows the clicked place at once and keeps it until the length tells its time.
TEST_F(PlayerCommands, AClickBeforeTheLengthIsKnownIsWhereTheSongPlaysFrom)
{
    rows({song("a.mp3"), song("b.mp3")});
    p().PlayRow(1);
    player.calls.clear();
    p().ProgressBar1MouseDown(207, 311);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Pause", "SetPositionShare 207/311", "Play"}));
    EXPECT_EQ(fe.positionBarMax, 311);
    EXPECT_EQ(fe.positionBarPos, 207);
    p().Timer1Timer();
    EXPECT_EQ(fe.positionBarPos, 207);
    EXPECT_EQ(fe.statusPanels[4], "00:03:21");
    // Play at once does not start the song anew from 0.
    p().PlayerButtonClick(TPlayerButton::Play);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(player.playing);
    player.LoadLength();
    EXPECT_EQ(fe.positionBarMax, 200000);
    EXPECT_EQ(fe.positionBarPos, 133118);
    EXPECT_EQ(fe.statusPanels[4], "00:02:13 by 00:03:20 s");
    p().Timer1Timer();
    EXPECT_EQ(fe.positionBarPos, 133118);

    // Switching the internal player off stops a song whose place still waits.
    p().PlayRow(2);
    p().ProgressBar1MouseDown(100, 311);
    player.calls.clear();
    p().UseintrnalPlayer1Click();
    EXPECT_EQ(player.calls, std::vector<std::string>{"Stop"});
}

// The player stops waiting while the length is still 0: the bar, whose maximum is the bar's
// width since the click, never shows milliseconds against it (it would stand at the end).
TEST_F(PlayerCommands, TheBarStaysWhenThePlayerStopsWaitingWithoutALength)
{
    rows({song("a.mp3")});
    p().PlayRow(1);
    p().ProgressBar1MouseDown(207, 311);
    player.StopWaiting(3000);
    p().Timer1Timer();
    EXPECT_EQ(fe.positionBarMax, 311);
    EXPECT_EQ(fe.positionBarPos, 207);
    EXPECT_EQ(fe.statusPanels[4], "00:00:03 by 00:00:00 s");
    // Once the length comes, the bar shows the place against it.
    player.LoadLength();
    EXPECT_EQ(fe.positionBarMax, 200000);
    EXPECT_EQ(fe.positionBarPos, 3000);
}

// After a song that failed, a click on the bar and Play, the selected row plays.
TEST_F(PlayerCommands, PlayAfterAFailedSongPlaysTheSelectedRow)
{
    const std::string bad = song("bad.mp3"), good = song("good.mp3");
    rows({bad, good});
    p().PlayRow(1);
    player.FailSong("Could not determine type of stream.");
    p().ProgressBar1MouseDown(207, 311);
    erg().SetRow(2);
    p().PlayerButtonClick(TPlayerButton::Play);
    EXPECT_EQ(player.FileName(), good);
    EXPECT_TRUE(player.playing);
}

TEST_F(PlayerCommands, TheInternalPlayerSwitchShowsItsControlsAndStopsTheSong)
{
    rows({song("a.mp3")});
    p().InternerPlayerClick();
    EXPECT_TRUE(fe.playerControlsVisible);
    EXPECT_TRUE(fe.actionEnabled[kPlayList1]);
    EXPECT_TRUE(fe.actionVisible["PlaySonglist1"]);
    EXPECT_TRUE(fe.positionTimer);
    p().PlayRow(1);
    player.PlayTo(2000);
    player.calls.clear();

    p().UseintrnalPlayer1Click();
    EXPECT_FALSE(fe.Checked(kUseintrnalPlayer1));
    EXPECT_FALSE(fe.playerControlsVisible);
    EXPECT_FALSE(fe.actionEnabled[kPlayList1]);
    EXPECT_FALSE(fe.actionVisible["PlaySonglist1"]);
    EXPECT_FALSE(fe.positionTimer);
    EXPECT_EQ(player.calls, std::vector<std::string>{"Stop"});

    // A song that still loads (position 0, no seek waiting) is stopped too.
    p().UseintrnalPlayer1Click();
    p().PlayRow(1);
    player.calls.clear();
    p().UseintrnalPlayer1Click();
    EXPECT_EQ(player.calls, std::vector<std::string>{"Stop"});
}

TEST_F(PlayerCommands, OpenFolderOpensTheFolderOfTheTopSelectedRow)
{
    const std::string a = song("Artist/a.mp3"), b = song("Other/b.mp3");
    rows({a, b, "n/a", "rel/c.mp3"});
    erg().SetSelection({0, 2, 6, 2});
    p().Ordnerffnen1Click();
    erg().SetSelection({0, 1, 6, 2});
    p().Ordnerffnen1Click();
    for (int top : {0, 3, 4}) {
        erg().SetSelection({0, top, 6, top});
        p().Ordnerffnen1Click();
    }
    EXPECT_EQ(fe.openedDocuments, (std::vector<std::string>{music + "Other/", music + "Artist/"}));
}
