// The one busy state: guards nest, and every command that refuses during a catalogue
// command refuses, through the dispatcher, while any guard is up.
#include "catalogue/texts/texts.h"
#include "core/menu_items.h"
#include "support/core_fixture.h"

#include <functional>
#include <stdexcept>

namespace {

// The refusal each blocked command must record in the fake frontend; no other call may follow it.
const std::string kWait = "ShowMessage(Error,900): Please wait until Database Operation is finished!";

class BusyState : public CoreFixture {};

TEST_F(BusyState, AnInnerGuardsEndLeavesTheOuterRaise)
{
    push("/m/a.mp3", "x");
    run([&] {
        {
            TBusyGuard outer(*core);
            {
                TBusyGuard inner(*core);
            }
            // buildflag stays raised because the outer guard is still open after the inner one
            // ends.
            EXPECT_TRUE(static_cast<bool>(core->state.buildflag));
            run([&] { core->search.SuchbuttonClick(); });
            // A command run while a guard is up records only the wait message.
            EXPECT_EQ(fe.calls, std::vector<std::string>{kWait});

            // Closing waits for the outermost guard, and then for the dispatcher.
            EXPECT_FALSE(core->FormCloseQuery());
            {
                TBusyGuard inner(*core);
            }
            run([] {});
            // Neither the end of an inner guard nor a nested command carries out the waiting
            // close.
            EXPECT_EQ(fe.closeMainWindowCount, 0);
        }
        EXPECT_FALSE(core->state.buildflag);
        // The outer guard has ended, but the window still waits for the outer command to return.
        EXPECT_EQ(fe.closeMainWindowCount, 0);
    });
    // The close happens once, after the command returns.
    EXPECT_EQ(fe.closeMainWindowCount, 1);
    EXPECT_TRUE(core->FormCloseQuery());
}

// The window closes once the command has returned, never while a guard ends: what the
// closing throws is shown as any command's error, after the command's own.
TEST_F(BusyState, AFailingCloseAfterABusyCommandIsShownAsAnError)
{
    const struct {
        const char* name;
        bool commandThrows;
        std::vector<std::string> shown;
    } cases[] = {
        {"command returns", false, {"ShowMessage(Error,0): settings: disk full"}},
        {"command throws", true, {"ShowMessage(Error,0): scan failed", "ShowMessage(Error,0): settings: disk full"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fe.calls.clear();
        fe.closeMainWindowCount = 0;
        // The fake frontend's close throws, so the close's error must be shown like any command's
        // error.
        fe.onCloseMainWindow = [] { throw std::runtime_error("settings: disk full"); };
        run([&] {
            TBusyGuard busy(*core);
            EXPECT_FALSE(core->FormCloseQuery());
            if (c.commandThrows) throw std::runtime_error("scan failed");
        });
        EXPECT_EQ(fe.closeMainWindowCount, 1);
        // When the command also throws, its error is shown first and the close's error after it.
        EXPECT_EQ(fe.calls, c.shown);
        // The guard is released even when the command throws.
        EXPECT_FALSE(core->state.buildflag);
        // The close was carried out: the next command does not close again.
        fe.onCloseMainWindow = nullptr;
        // The close was done once, so an empty command does not close again.
        run([] {});
        EXPECT_EQ(fe.closeMainWindowCount, 1);
    }
}

TEST_F(BusyState, EveryRefusingCommandRefusesWhileAGuardIsUp)
{
    push(music + "a.mp3", "Yesterday");
    // Grid row 1 holds a song, so commands that need a selected row have one.
    core->state.erg.SetRowCount(2);
    core->state.erg.SetCells(0, 1, "Yesterday");
    core->state.erg.SetRow(1);
    TExportCommands& ex = core->exports;
    const struct {
        const char* name;
        std::function<void()> command;
    } cases[] = {
        {"New Database", [&] { core->maintenance.NewDatabaseClick(); }},
        {"Append", [&] { core->maintenance.AppendToDatabase(); }},
        {"Synchronize", [&] { core->maintenance.Synchronize1Click(); }},
        {"Replace with actual Tags", [&] { core->maintenance.ReplaceTagsClick(); }},
        {"Clear from Songs missing", [&] { core->maintenance.CleardeletedfilesbuttonClick(); }},
        {"Search", [&] { core->search.SuchbuttonClick(); }},
        {"Enter in a box", [&] { core->search.KayUpSearch(kKeyEnter); }},
        {"Select Titel as Search", [&] { core->search.SelectTitelasSearch1Click(); }},
        {"Search Covers by Title", [&] { core->covers.SearchCoversClick(); }},
        {"Search Covers by Artist", [&] { core->covers.SearchCoversbyArtist1Click(); }},
        {"Duplicate Titles of an Artist", [&] { core->covers.SearchDuplicateTitlesofanArtist1Click(); }},
        {"Sort Database by Title", [&] { core->sort.ByTitle1Click(); }},
        {"Rename files", [&] { core->rename.ReplaceFilenamewithTagInformations1Click(); }},
        {"Duplicate titles file", [&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); }},
        {"Statistics", [&] { core->evaluationExports.StatisticsClick(0); }},
        {"Folder summary", [&] { core->evaluationExports.FolderSummary(0); }},
        {"Export as HTML", [&] { ex.ExportasHTML1Click(); }},
        {"Export Database as HTML", [&] { ex.ExportDatabaseasHTML1Click(); }},
        {"Export Table as HTML", [&] { ex.ExportTableasHTML1Click(); }},
        {"Album track list", [&] { ex.ExportAlbumsTracklistasHTML1Click(); }},
        {"List by Artist", [&] { ex.ListByArtistGenre(kListByArtist); }},
        {"SQL script of all tags", [&] { ex.ExportallTagsasSQLScript1Click(); }},
        {"SQL of the selection", [&] { ex.ExportasSQL1Click(); }},
        {"CSV export", [&] { ex.CsvexporTClick(); }},
        {"Export as Text", [&] { ex.ExportasText1Click(); }},
        {"Export file names", [&] { ex.ExportFilenamesClick(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fe.calls.clear();
        // The caption and both search boxes are set so that any command that ran despite the
        // guards would change them.
        fe.caption = "before";
        // Select-as-search empties the other boxes.
        fe.searchTexts[static_cast<int>(TSearchBox::Titel)] = "yesterday";
        fe.searchTexts[static_cast<int>(TSearchBox::Artist)] = "smith";
        {
            // Two nested guards: the inner one alone must be enough to refuse, and the outer one
            // must hold after it ends.
            TBusyGuard outer(*core);
            TBusyGuard inner(*core);
            run(c.command);
        }
        EXPECT_EQ(fe.calls, std::vector<std::string>{kWait});
        EXPECT_EQ(fe.caption, "before");
        // The catalogue still holds only the one song.
        EXPECT_EQ(paths(), std::vector<std::string>{music + "a.mp3"});
        // buildflag is down once both guards have ended.
        EXPECT_FALSE(core->state.buildflag);
    }
}

} // namespace
