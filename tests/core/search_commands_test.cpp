// The search commands, options, histories, select-as-search, the folder listing and
// the user-field choice through the fake frontend.
#include "catalogue/search/search_history.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "platform/paths.h"
#include "support/core_fixture.h"
#include "support/failing_calls.h"
#include "support/unprivileged.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

// The fake frontend records each ShowMessage call in this form; the search commands give it when
// the catalogue holds no songs.
const std::string kBuildFirst = "ShowMessage(Error,900): Please Build first an Database!";
// Given instead of kBuildFirst while a TBusyGuard is alive, even when the catalogue has songs.
const std::string kWait = "ShowMessage(Error,900): Please wait until Database Operation is finished!";

} // namespace

// Adds two helpers on top of CoreFixture: typing into a search box and reading one result column.
class SearchCommands : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
    }
    // Sets the box text in the fake frontend and then sends a key-up through Dispatch, so the core
    // runs its type-ahead search; the default key 'A' is any key but Enter.
    void type(TSearchBox box, const std::string& text, int key = 'A')
    {
        fe.SetSearchText(box, text);
        core->Dispatch([&] { core->search.KayUpSearch(key); });
    }
    // Collects column col from row 1 down, leaving out row 0, the heading row; with RowCount 4 the
    // result holds rows 1 to 3.
    std::vector<std::string> column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 1; r < core->state.erg.RowCount(); ++r) out.push_back(core->state.erg.Cells(col, r));
        return out;
    }
};

// The search button and Enter are both refused with kBuildFirst on an empty catalogue; once a song
// exists, the busy guard turns both later commands into kWait, so the busy check wins over the
// empty check.
TEST_F(SearchCommands, SearchIsRefusedOnAnEmptyCatalogueAndWhileBusy)
{
    fe.SetSearchText(TSearchBox::Titel, "x");
    fe.caption = "before";
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    core->Dispatch([&] { core->search.KayUpSearch(kKeyEnter); });
    push("/m/a.mp3", "x");
    // While this guard is in scope the core counts as busy.
    TBusyGuard busy(*core);
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    core->Dispatch([&] { core->search.SelectTitelasSearch1Click(); });
    // Exactly four messages and nothing else: refused commands ask no dialog, set no caption and
    // add no history entry.
    EXPECT_EQ(fe.calls, (std::vector<std::string>{kBuildFirst, kBuildFirst, kWait, kWait}));
    EXPECT_EQ(fe.caption, "before");
    for (const auto& h : fe.histories) EXPECT_TRUE(h.empty());
}

// The language switch installs another table; a fresh table brings the English back.
TEST_F(SearchCommands, DurationSettingsEditedByHandStayWithinTheDialogsRange)
{
    // Each case gives the four ini strings and the expected start and end in seconds. Worked row:
    // 2 min 5 s gives 125 and 3 min 59 s gives 239. The other rows hold only if minutes and
    // seconds are each kept in 0..99999 before minutes*60+seconds: 35791395*60 would already
    // exceed the int32 maximum, so 35791395 and 0 must give 99999*60, and negatives give 0.
    struct Case {
        const char* minStart;
        const char* secStart;
        const char* minEnd;
        const char* secEnd;
        int32_t start, end;
    } cases[] = {
        {"2", "5", "3", "59", 125, 239},
        {"2147483647", "2147483647", "-2147483648", "-1", 99999 * 61, 0},
        {"35791395", "0", "99999", "99999", 99999 * 60, 99999 * 61},
        {"-35791395", "-2147483648", "2147483647", "0", 0, 99999 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minStart);
        // The file is truncated for each case, so no key of an earlier case is left in it.
        std::ofstream(iniFile(), std::ios::trunc) << "[DurationSettings]\nMinStart=" << c.minStart << "\nSecStart="
                                                  << c.secStart << "\nMinEnd=" << c.minEnd << "\nSecEnd=" << c.secEnd
                                                  << "\n";
        const TMemIniFile ini(iniFile());
        // Start reads the duration settings from the ini, which is why each case starts the core
        // again.
        core->Start(ini);
        EXPECT_EQ(core->state.searchState.Startlength, c.start);
        EXPECT_EQ(core->state.searchState.Endlength, c.end);
    }
}

TEST_F(SearchCommands, MessagesComeFromTheInstalledTexts)
{
    TTexts german;
    german.BuildFirst = "Bitte zuerst eine Datenbank erstellen!";
    // With the German table installed the refused search shows the German text; InstallTexts({})
    // then installs a default-built table, whose text is the English one.
    InstallTexts(german);
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    InstallTexts({});
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    EXPECT_EQ(fe.messages(), (std::vector<std::string>{german.BuildFirst, "Please Build first an Database!"}));
}

TEST_F(SearchCommands, TypeAheadRunsWithoutTheChecksAndFillsTheHistoriesKeyByKey)
{
    // An empty catalogue: typing still searches.
    type(TSearchBox::Titel, "B");
    // Typing searches even on an empty catalogue and shows no message; WithoutSeconds replaces the
    // measured time with S so the caption can be compared.
    EXPECT_EQ(WithoutSeconds(fe.caption), "Search finished in S s, nothing found");
    EXPECT_TRUE(fe.messages().empty());

    // Every keystroke adds the current title term to the title history, so each prefix ends up as
    // its own sorted entry.
    for (std::string t : {"BE", "BEA", "BEAT"}) type(TSearchBox::Titel, t);
    EXPECT_EQ(fe.histories[0], (std::vector<std::string>{"B", "BE", "BEA", "BEAT"}));
    // The other boxes were blank, and the blank term is kept as a single entry per box however
    // often it is searched.
    for (int b = 1; b < 4; ++b) EXPECT_EQ(fe.histories[b], std::vector<std::string>{""}) << b;

    // Written with CR LF, read back into the boxes at the next start.
    EXPECT_TRUE(core->search.SaveSearchHistories().Empty());
    // Each entry is written with CR LF after it, the last one too; a history holding only the
    // blank term becomes a file of one line end.
    EXPECT_EQ(ReadFileBytes(settingsFolder() + "titel.txt"), "B\r\nBE\r\nBEA\r\nBEAT\r\n");
    EXPECT_EQ(ReadFileBytes(settingsFolder() + "album.txt"), "\r\n");
    EXPECT_EQ(ReadFileBytes(settingsFolder() + "artist.txt"), "\r\n");
    // A second core on the same context reads the saved files into its own fake frontend.
    FakeFrontend next;
    TTunarisCore restarted(next, context());
    restarted.search.LoadSearchHistories();
    EXPECT_EQ(next.histories[0], fe.histories[0]);
    EXPECT_EQ(next.histories[1], std::vector<std::string>{""});
    EXPECT_TRUE(next.histories[3].empty()); // the user-field box keeps no file
}

// A term saved once in the single-byte code page and once in UTF-8 is one entry in
// the box, and one line when the box is saved again.
TEST_F(SearchCommands, AHistoryTermInBothEncodingsIsOneEntry)
{
    // The UTF-8 form of the name; the file below holds it between two lines that store the same
    // name in the single-byte code page.
    const std::string mueller = "M\xc3\xbcller";
    tmp.write(settingsFolder().substr(tmp.path().size()) + "titel.txt",
              "M\xfcller\r\nAbba\r\n" + mueller + "\r\nM\xfcller\r\n");
    FakeFrontend window;
    TTunarisCore program(window, context());
    program.search.LoadSearchHistories();
    // The box keeps one entry for all three lines and is sorted, so "Abba" comes first although it
    // is not the first line of the file.
    EXPECT_EQ(window.histories[0], (std::vector<std::string>{"Abba", mueller}));
    EXPECT_TRUE(program.search.SaveSearchHistories().Empty());
    EXPECT_EQ(ReadFileBytes(settingsFolder() + "titel.txt"), "Abba\r\n" + mueller + "\r\n");
}

// Histories an older data folder holds in the single-byte code page come back
// unchanged in their letters after a start and a close; UTF-8 lines stay as they are.
TEST_F(SearchCommands, SingleByteHistoriesKeepTheirLettersThroughAStartAndAClose)
{
    // Each case gives the bytes written before the start and the bytes expected after the save.
    // The album case also has a last line without a line end, and its saved lines come out in the
    // box's sorted order rather than the file's order.
    struct Case {
        const char* file;
        std::string stored, saved;
    };
    const std::vector<Case> cases = {
        {"titel.txt", "Bj\xf6rk\r\nM\xc3\xb6tley\r\n", "Bj\xc3\xb6rk\r\nM\xc3\xb6tley\r\n"},
        {"album.txt", "\x80uro Caf\xe9\r\n\x81\x9d\xff", "\xc2\x81\xc2\x9d\xc3\xbf\r\n\xe2\x82\xacuro Caf\xc3\xa9\r\n"},
        {"artist.txt", "\xef\xbf\xbd\r\n", "\xef\xbf\xbd\r\n"},
    };
    for (const Case& c : cases) tmp.write(settingsFolder().substr(tmp.path().size()) + c.file, c.stored);
    {
        FakeFrontend window;
        TTunarisCore program(window, context());
        program.search.LoadSearchHistories();
        EXPECT_TRUE(program.search.SaveSearchHistories().Empty());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ReadFileBytes(settingsFolder() + c.file), c.saved);
    }
}

// A history file that is there but could not be read at the start is not written over at
// close: the close's message names it with the reason, and the other files are written.
TEST_F(SearchCommands, AHistoryThatCouldNotBeReadKeepsItsBytesAndIsNamedAtClose)
{
    // Both cases start from the same album bytes, which must survive the close unchanged.
    const std::string album = settingsFolder() + "album.txt";
    const std::string old = "Abbey Road\r\nRevolver\r\n";
    struct Case {
        const char* name;
        bool asNobody;     // mode 200 stops the user, not root
        const char* fails; // an injected read error, or nullptr
        std::string reason;
    };
    // The first case stops the read by file mode alone; the second lets the file be read but makes
    // the read call fail with EIO.
    const Case cases[] = {
        {"the user may not read it", true, nullptr, std::strerror(EACCES)},
        {"a read error", false, "album.txt", std::strerror(EIO)},
    };
    ::chmod(tmp.path().c_str(), 0755);
    // Each case removes the title history, so a title file found afterwards was written by this
    // case's close.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settingsFolder() + "titel.txt");
        std::ofstream(album, std::ios::binary | std::ios::trunc) << old;
        ::chmod(album.c_str(), c.asNobody ? 0200 : 0644);
        // When the test runs as root, the folder and the album file are given to user and group
        // 65534 before the child is run with asNobody set.
        if (c.asNobody && ::geteuid() == 0) {
            ASSERT_EQ(::chown(settingsFolder().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(album.c_str(), 65534, 65534), 0);
        }
        // The check runs in a child process; it returns 0 only when the close gave exactly one
        // message, the album path followed by the reason, and prints the messages otherwise.
        const int code = RunInChild(
            [&] {
                {
                    // The injected failure lives only while Start runs, so only the reading at
                    // start fails and the writes at close go through.
                    std::unique_ptr<TFailingCall> failing;
                    if (c.fails) failing = std::make_unique<TFailingCall>("read", c.fails);
                    core->Start(TMemIniFile(iniFile()));
                }
                // Typing in the album box adds an entry to the album history, so the close does
                // have new album lines it could write.
                type(TSearchBox::Album, "Help");
                TMemIniFile ini(iniFile());
                // The failures returned by Close are shown through the fake frontend as messages.
                ShowWriteFailures(fe, core->Close(ini));
                if (fe.messages() == std::vector<std::string>{album + ": " + c.reason}) return 0;
                for (const std::string& m : fe.messages()) std::fprintf(stderr, "%s\n", m.c_str());
                return 1;
            },
            c.asNobody);
        EXPECT_EQ(code, 0);
        ::chmod(album.c_str(), 0644);
        // The album file still holds its old bytes although its history gained an entry.
        EXPECT_EQ(ReadFileBytes(album), old);
        // The title history was not blocked, so the same close wrote it: one line end for its one
        // blank entry.
        EXPECT_EQ(ReadFileBytes(settingsFolder() + "titel.txt"), "\r\n");
    }
}

TEST_F(SearchCommands, TypeAheadLimitFromTheRadioItems)
{
    // The limit for each radio tag 0 to 6, in order.
    const int limits[] = {0, 10, 20, 50, 100, 200, 500};
    for (int tag = 0; tag < 7; ++tag) {
        core->Dispatch([&] { core->search.NTypeAheadSettingsClick(tag); });
        EXPECT_EQ(core->state.Ntypeahead, limits[tag]);
        // After each click exactly one of the seven items is checked, the one whose tag was
        // clicked.
        for (int other = 0; other < 7; ++other)
            EXPECT_EQ(fe.Checked(kTypeAheadItems[other]), other == tag) << tag << " " << other;
    }
    // An unknown tag sets the limit 0, while the check stays on the item of the previous click,
    // here the 500 one.
    core->Dispatch([&] { core->search.NTypeAheadSettingsClick(9); });
    EXPECT_EQ(core->state.Ntypeahead, 0);
    EXPECT_TRUE(fe.Checked("N500results1"));

    // With the limit 0 typing leaves the grid alone, unless every box is blank.
    for (int i = 0; i < 3; ++i) push("/m/" + std::to_string(i) + ".mp3", "Song " + std::to_string(i));
    fe.SetSearchText(TSearchBox::Titel, "SONG");
    // A full search by the button fills the grid with all three songs, whatever the type-ahead
    // limit is.
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    ASSERT_EQ(column(0), (std::vector<std::string>{"Song 0", "Song 1", "Song 2"}));
    const std::string caption = fe.caption;
    core->Dispatch([&] { core->search.NTypeAheadSettingsClick(0); });
    // With the limit 0 a non-blank typed term changes neither the grid nor the caption.
    type(TSearchBox::Titel, "SONG 1");
    EXPECT_EQ(column(0), (std::vector<std::string>{"Song 0", "Song 1", "Song 2"}));
    EXPECT_EQ(fe.caption, caption);
    // Blanks and tabs alone count as an empty term: the rows stay, but every cell, the path column
    // too, is emptied.
    type(TSearchBox::Titel, " \t");
    EXPECT_EQ(column(0), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(column(6), (std::vector<std::string>{"", "", ""}));
}

TEST_F(SearchCommands, WildcardsAndRegularExpressionsExcludeEachOther)
{
    // Each row gives both checks before a click, the clicked item and both checks after it. The
    // clicked item flips, and the other one is always unchecked afterwards, so the two are never
    // on together.
    struct Row {
        bool wildcards, regex;
        void (TSearchCommands::*click)();
        bool wildcardsAfter, regexAfter;
    } rows[] = {
        {false, true, &TSearchCommands::WildcardsearchClick, true, false},
        {true, false, &TSearchCommands::SearchregexClick, false, true},
        {true, false, &TSearchCommands::WildcardsearchClick, false, false},
        {false, true, &TSearchCommands::SearchregexClick, false, false},
        {false, false, &TSearchCommands::WildcardsearchClick, true, false},
    };
    for (const Row& r : rows) {
        fe.checks["Wildcards"] = r.wildcards;
        fe.checks["Regularexpression"] = r.regex;
        // Calls the member function of this row on the core's search commands.
        core->Dispatch([&] { (core->search.*r.click)(); });
        EXPECT_EQ(fe.Checked("Wildcards"), r.wildcardsAfter);
        EXPECT_EQ(fe.Checked("Regularexpression"), r.regexAfter);
    }

    // The options follow the checks, also the ones restored at start.
    fe.checks["SoundexSearch"] = true;
    // ReadSearchOptions copies the frontend's checks into searchOptions; a click then changes the
    // check and the option together.
    core->search.ReadSearchOptions();
    EXPECT_TRUE(core->state.searchOptions.SoundexSearch);
    core->Dispatch([&] { core->search.SoundexSearchClick(); });
    EXPECT_FALSE(fe.Checked("SoundexSearch"));
    EXPECT_FALSE(core->state.searchOptions.SoundexSearch);

    // Each of these items is clicked once; the expectations give the check each one ends with.
    core->Dispatch([&] { core->search.SearchatanyPositionClick(); });
    core->Dispatch([&] { core->search.SearchinFilenametoo1Click(); });
    core->Dispatch([&] { core->search.OnlyoneTitleperArtist1Click(); });
    EXPECT_FALSE(fe.Checked("SearchatanyPosition"));
    EXPECT_TRUE(fe.Checked("SearchinFilenametoo1"));
    EXPECT_TRUE(fe.Checked("OnlyoneTitleperArtist1"));
}

TEST_F(SearchCommands, ClearSearchFieldsAndHistories)
{
    // Gives all four boxes a text and a one-entry history and puts a stale cell into the grid, so
    // each step can show what it cleared.
    auto fill = [&] {
        for (int b = 0; b < 4; ++b) {
            fe.searchTexts[b] = "text" + std::to_string(b);
            fe.histories[b] = {"h" + std::to_string(b)};
        }
        core->state.erg.SetCells(0, 1, "old");
    };
    fill();
    // The confirm question is answered with No.
    fe.confirmAnswers.push_back(false);
    core->Dispatch([&] { core->search.ResetsearchbuttonClick(); });
    EXPECT_EQ(fe.calls, std::vector<std::string>{"Confirm(0,No): Clear also the history list?"});
    // The title, album and artist boxes are emptied; the user-field box keeps its text.
    EXPECT_EQ(fe.searchTexts, (std::array<std::string, 4>{"", "", "", "text3"}));
    EXPECT_EQ(fe.histories[0], std::vector<std::string>{"h0"});
    // The grid is reset to the heading row plus one row reading "n/a", whatever the answer to the
    // question.
    EXPECT_EQ(core->state.erg.RowCount(), 2);
    EXPECT_EQ(core->state.erg.Cells(0, 1), "n/a");

    fill();
    // Answering Yes also empties every history.
    fe.confirmAnswers.push_back(true);
    core->Dispatch([&] { core->search.ResetsearchbuttonClick(); });
    for (const auto& h : fe.histories) EXPECT_TRUE(h.empty());

    // The history items empty their lists only, and ask nothing.
    struct Row {
        void (TSearchCommands::*click)();
        std::array<bool, 4> emptied;
    } rows[] = {{&TSearchCommands::itles1Click, {true, false, false, false}},
                {&TSearchCommands::Album1Click, {false, true, false, false}},
                {&TSearchCommands::Artists1Click, {false, false, true, false}},
                {&TSearchCommands::Userfield2Click, {false, false, false, true}},
                {&TSearchCommands::AllFields1Click, {true, true, true, true}}};
    for (const Row& r : rows) {
        fill();
        fe.calls.clear();
        core->Dispatch([&] { (core->search.*r.click)(); });
        // These commands show no dialog at all.
        EXPECT_TRUE(fe.calls.empty());
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(fe.histories[b].empty(), r.emptied[b]) << b;
            // The search texts stay as fill left them; only the histories named in the row are
            // emptied.
            EXPECT_EQ(fe.searchTexts[b], "text" + std::to_string(b));
        }
    }
}

// A term being typed may be unfinished: its error goes to the caption (on one line), so
// that no message box takes the keys that follow; Enter shows it in a box.
TEST_F(SearchCommands, TypeAheadErrorsGoToTheCaptionAndEnterShowsThem)
{
    // One song, so a term that works finds exactly one file.
    push("/m/1.mp3", "Short Title");
    const struct {
        const char* option;
        std::string term;
        std::string caption;
    } rows[] = {{"Regularexpression", "(Sh", "Regular expression (Sh: missing closing parenthesis at offset 3"},
                {"Wildcards", "*********X", "CompareWildString(*********X, SHORT TITLE) too many levels of '*'"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.option);
        // Only this option is checked, and ReadSearchOptions takes it over before typing.
        fe.checks = {{r.option, true}};
        core->search.ReadSearchOptions();
        fe.calls.clear();
        // The unfinished term puts its error text into the caption and opens no message box.
        type(TSearchBox::Titel, r.term);
        EXPECT_EQ(fe.caption, r.caption);
        EXPECT_TRUE(fe.messages().empty());
        // Enter runs the same term as a full search: the error now comes as one message and the
        // caption holds the Searching text.
        core->Dispatch([&] { core->search.KayUpSearch(kKeyEnter); });
        ASSERT_EQ(fe.messages().size(), 1u);
        EXPECT_EQ(fe.caption, Texts().Searching);
    }
    fe.checks = {{"Regularexpression", true}};
    core->search.ReadSearchOptions();
    // The closed parenthesis makes the expression valid, and the one song is found.
    type(TSearchBox::Titel, "(Sh)");
    EXPECT_EQ(WithoutSeconds(fe.caption), "Search finished in S s, 1 files found");
}

TEST_F(SearchCommands, SelectAsSearchPutsTheCellIntoItsBoxAndSearches)
{
    push("/m/1.mp3", "Title");
    push("/m/2.mp3", "Other");
    // Record 1 is the second pushed song, "Other"; only it gets an artist and an album.
    EditSong(core->state.table, 1, [](Datenrecord& r) {
        r.Artist.SetBytes("Band");
        r.Album.SetBytes("Record");
    });
    fe.searchTexts = {"a", "b", "c", ""};

    // After a search no song is marked (the caption row is): there is nothing to take.
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    fe.caption = "before";
    core->Dispatch([&] { core->search.SelectTitelasSearch1Click(); });
    EXPECT_EQ(fe.searchTexts, (std::array<std::string, 4>{"a", "b", "c", ""}));
    EXPECT_EQ(fe.caption, "before");

    // The marked row counts, not the row that played last.
    fe.searchTexts = {"Title", "", "", ""};
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    // tracknr points at the other song, but the grid's marked row 1 decides which song is taken.
    core->state.tracknr = 2;
    core->state.erg.SetRow(1);
    core->Dispatch([&] { core->search.SelectTitelasSearch1Click(); });
    EXPECT_EQ(fe.searchTexts, (std::array<std::string, 4>{"Title", "", "", ""}));
    // The search ran again with the taken term and found only the first file.
    EXPECT_EQ(column(6), std::vector<std::string>{"/m/1.mp3"});
    struct Row {
        void (TSearchCommands::*click)();
        std::array<std::string, 4> boxes;
    } rows[] = {{&TSearchCommands::SelectArtistasSearch1Click, {"", "", "Band", "u"}},
                {&TSearchCommands::SelectAlbumasSearch1Click, {"", "Record", "", "u"}}};
    // In each row the "Other" song is found, marked and taken: its cell goes into the chosen box,
    // title, album and artist boxes are emptied, and the user-field box keeps "u".
    for (const Row& r : rows) {
        fe.searchTexts = {"OTHER", "", "", ""};
        core->Dispatch([&] { core->search.SuchbuttonClick(); });
        core->state.erg.SetRow(1);
        fe.searchTexts = {"x", "y", "z", "u"};
        core->Dispatch([&] { (core->search.*r.click)(); });
        EXPECT_EQ(fe.searchTexts, r.boxes);
        // With the user field "None" a user-field term finds nothing; the search ran.
        EXPECT_EQ(WithoutSeconds(fe.caption), "Search finished in S s, nothing found");
    }
}

TEST_F(SearchCommands, ListOfSongsOfAFolderStopsAtTheFolderBoundary)
{
    // "Music2" and "Musi.mp3" share the folder's name as a prefix but lie outside it; the "sub"
    // folder lies inside.
    push("/m/Music/a.mp3", "A");
    push("/m/Music2/c.mp3", "C");
    push("/m/Music/sub/b.mp3", "B");
    push("/m/Musi.mp3", "D");
    // Record 0 gets a length, a year and a single-byte artist, to show how the listing formats
    // them.
    EditSong(core->state.table, 0, [](Datenrecord& r) {
        r.Laenge = 185;
        r.Jahr.SetBytes("1999");
        r.Artist.SetBytes("Art\xe9"); // Windows-1252 e acute
    });
    // A stale cell in the user-field column that the listing must empty.
    core->state.erg.SetCells(5, 1, "stale");
    // The stored path is offered as the start folder of the browse dialog.
    core->state.SelectdirPath = "/m";

    fe.folderAnswers.push_back("/m/Music");
    core->Dispatch([&] { core->evaluation.ListofSongsofafolder1Click(); });
    EXPECT_EQ(fe.calls.front(), "BrowseFolder(Search ...): Choose MP3 Start Folder | /m");
    // Only songs under the chosen folder, subfolders included, in the table's order.
    EXPECT_EQ(column(0), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(column(6), (std::vector<std::string>{"/m/Music/a.mp3", "/m/Music/sub/b.mp3"}));
    // The single-byte artist is shown as UTF-8.
    EXPECT_EQ(core->state.erg.Cells(2, 1), "Art\xc3\xa9");
    EXPECT_EQ(core->state.erg.Cells(3, 1), "1999");
    // 185 seconds give 3 minutes and 5 seconds, shown as 00:03:05.
    EXPECT_EQ(core->state.erg.Cells(4, 1), "00:03:05");
    EXPECT_EQ(core->state.erg.Cells(5, 1), "");
    EXPECT_EQ(fe.caption, "2 Songs found");
    // The chosen folder is kept as the start folder of the next call.
    EXPECT_EQ(core->state.SelectdirPath, "/m/Music");

    fe.folderAnswers.push_back("/m/Empty");
    core->Dispatch([&] { core->evaluation.ListofSongsofafolder1Click(); });
    // A folder without songs leaves only the heading row.
    EXPECT_EQ(core->state.erg.RowCount(), 1);
    EXPECT_EQ(fe.caption, "0 Songs found");

    // Cancelling the dialog changes nothing: the caption of the last listing stays.
    fe.folderAnswers.push_back(std::nullopt);
    core->Dispatch([&] { core->evaluation.ListofSongsofafolder1Click(); });
    EXPECT_EQ(fe.caption, "0 Songs found");
}

TEST_F(SearchCommands, UserFieldChoiceIsStoredAndTheSearchRunsEitherWay)
{
    // The answer is a list index; the field number stored is one more, so index 13 becomes 14.
    fe.listAnswers.push_back(13); // "SampleRate"
    core->Dispatch([&] { core->userField.UserField1Click(); });
    EXPECT_EQ(context().UserFieldNumber, 14);
    EXPECT_EQ(TMemIniFile(iniFile()).ReadInteger("Userfield", "Fieldnumber", -1), 14);
    // The column heads at once, also when the search is refused.
    EXPECT_EQ(core->state.erg.Cells(5, 0), "SampleRate");
    // The dialog preselects the number minus one: -1 before any choice.
    EXPECT_EQ(fe.calls[0].substr(0, 40), "ChooseListItem(Select Userfield,-1): Gen");
    EXPECT_EQ(fe.calls[1], kBuildFirst); // the search runs after the dialog

    fe.calls.clear();
    fe.listAnswers.push_back(std::nullopt);
    core->Dispatch([&] { core->userField.UserField1Click(); });
    // Cancelling keeps the stored number, preselected here as 14-1 = 13, and the search still
    // runs.
    EXPECT_EQ(context().UserFieldNumber, 14);
    EXPECT_EQ(fe.calls[0].substr(0, 40), "ChooseListItem(Select Userfield,13): Gen");
    EXPECT_EQ(fe.calls[1], kBuildFirst);

    // No entry selected gives "None".
    fe.listAnswers.push_back(-1);
    core->Dispatch([&] { core->userField.UserField1Click(); });
    EXPECT_EQ(context().UserFieldNumber, 0);
    EXPECT_EQ(TMemIniFile(iniFile()).ReadInteger("Userfield", "Fieldnumber", -1), 0);
    EXPECT_EQ(core->state.erg.Cells(5, 0), "None");
}

TEST_F(SearchCommands, TypeAheadDuringSynchronizeSeesTheTableAsFarAsItHasGot)
{
    // 100 songs on disk, 50 vanished ones, 100 more on disk.
    const std::string here = song("here.mp3");
    // Every record gets the length of the real file, so the kept records match the file on disk.
    const auto size = static_cast<int64_t>(std::filesystem::file_size(here));
    // 250 records: 100 to 149 point to missing files and carry the title "GONE", the others point
    // to the real file.
    for (int i = 0; i < 250; ++i) {
        const bool gone = i >= 100 && i < 150;
        push(gone ? music + "gone" + std::to_string(i) : here, gone ? "GONE" : "KEEP");
        EditSong(core->state.table, i, [&](Datenrecord& r) { r.Dateilaenge = size; });
    }
    // Tag 6 sets the type-ahead limit to 500, more than the 50 songs to be found.
    core->Dispatch([&] { core->search.NTypeAheadSettingsClick(6); });
    std::vector<std::string> seen;
    // The fake frontend calls this with a count each time pending events are handled; on the
    // second to fourth call a type-ahead search runs in the middle of Synchronize.
    fe.everyPendingEvent = [&](int n) {
        if (n < 2 || n > 4) return;
        type(TSearchBox::Titel, "GONE");
        seen.push_back(WithoutSeconds(fe.caption));
    };
    core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
    // Records 0..99 are done; then record 100 is examined again after each removal.
    EXPECT_EQ(seen, (std::vector<std::string>{"Search finished in S s, 50 files found",
                                              "Search finished in S s, 49 files found",
                                              "Search finished in S s, 48 files found"}));
    // Synchronize ends with the 50 vanished records removed: 250-50 = 200.
    EXPECT_EQ(core->state.table.Anzahl, 200);
}

TEST(SearchHistory, EntriesAreSortedAndAddedOnceWithoutRegardToCase)
{
    std::vector<std::string> list;
    // Duplicates differing only in letter case, non-ASCII letters too, are dropped, and the empty
    // term is kept once.
    for (std::string t : {"beat", "Abba", "BEAT", "", "\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89", "abc", ""})
        AddHistoryEntry(list, t);
    EXPECT_EQ(list, (std::vector<std::string>{"", "Abba", "abc", "beat", "\xc3\x89t\xc3\xa9"}));

    // Files of other editors: LF only, no final line end, bytes that are no UTF-8.
    TempFolder tmp;
    std::vector<std::string> read = {"keep"};
    // A missing file gives no_such_file_or_directory and leaves the list as it was.
    EXPECT_EQ(LoadHistoryFile(tmp / "missing.txt", read), std::errc::no_such_file_or_directory);
    EXPECT_EQ(read, std::vector<std::string>{"keep"});
    // A readable file replaces the list, so "keep" is gone; LF and CR LF both end a line, and a
    // byte that is no UTF-8 is converted rather than rejected.
    ASSERT_FALSE(LoadHistoryFile(tmp.write("h.txt", "one\ntwo\r\n\r\nbad\xff"), read));
    EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "", "bad\xc3\xbf"}));
    // Lines that decode to the same entry: the first stays where it stood.
    ASSERT_FALSE(LoadHistoryFile(tmp.write("twice.txt", "b\r\nM\xfcller\r\na\r\nM\xc3\xbcller\r\nb\r\n"), read));
    EXPECT_EQ(read, (std::vector<std::string>{"b", "M\xc3\xbcller", "a"}));
    // Letter case counts as adding a term counts it: the first spelling in the file stays.
    ASSERT_FALSE(LoadHistoryFile(tmp.write("case.txt", "ABBA\r\nbeat\r\nAbba\r\n\xc3\xa9t\xc3\xa9\r\nabba\r\n\xc3\x89T\xc3\x89\r\n"), read));
    EXPECT_EQ(read, (std::vector<std::string>{"ABBA", "beat", "\xc3\xa9t\xc3\xa9"}));
    // Adding a term already present in another letter case returns false.
    EXPECT_FALSE(AddHistoryEntry(read, "abba"));
}
