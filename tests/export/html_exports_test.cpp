// The HTML export commands and song lists, run through the core with scripted dialogs.
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/song_fields.h"
#include "export/html/html_report.h"
#include "export/html/song_lists.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "support/core_fixture.h"
#include "support/rendered_dom.h"
#include "support/song_fixture.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace {

// Tests the HTML export commands of the core's exports object. Each test queues answers on the
// fake front end fe, dispatches a command, and compares several results with literal expectations:
// the written file bytes, fe's log of dialog calls, the documents it opened and the messages it
// showed. Songs enter the catalogue through add, in the order the table then holds. The commands
// take the queued answers front first, so each list must hold exactly the answers its dialogs ask
// for. Other tests cover cancelling at each dialog, refusal during a database rebuild, unwritable
// folders, bytes that are not UTF-8, and a rendered DOM check that hostile song text stays text.
const std::string kHead = HtmlReportHead("Tunaris") + "\r\n";
// The closing bytes for pages whose last table is followed directly by the end of the body; the
// list pages spell out their own ending.
const std::string kEnd = "</table>\r\n</body>\r\n</html>\r\n";

// Brace initialisers in the tests give the fields in this order. For example {music + "a/1.mp3",
// "One", "Al", "Ann", "Pop", "1", "1999", 61} is path, title, album, artist, genre, track, year
// and 61 seconds.
struct Song {
    std::string path, title, album, artist, genre, track, year;
    int32_t seconds = 0;
};

class HtmlExports : public CoreFixture {
protected:
    // MakeSong takes the fields in its own order (title, artist, album, seconds, path, year,
    // genre) and has no track argument, so the track text is set afterwards. The record is
    // appended to the catalogue table.
    void add(const Song& s)
    {
        Datenrecord r = MakeSong({s.title, s.artist, s.album, s.seconds, s.path, s.year, s.genre});
        SetRecordText(r.Track, s.track);
        core->state.table.Add(r);
    }
    // Places the named file in the test's temporary folder; the default is out.html.
    std::string page(const std::string& name = "out.html") { return tmp / name; }
    // The names are sorted so that a comparison does not depend on the order in which the
    // directory is iterated.
    std::vector<std::string> folderListing()
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads the title of each table row in the table's current order, so a test can see whether a
    // command left the catalogue reordered.
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < core->state.table.Anzahl; ++i) out.push_back(title(i));
        return out;
    }
};

// The expected page lists One and Three but leaves out the song under /elsewhere.
TEST_F(HtmlExports, DatabasePageIsTheKnownBytesAndOpensOnlyWhenAsked)
{
    add({music + "a/1.mp3", "One", "Al", "Ann", "Pop", "1", "1999", 61});
    add({"/elsewhere/2.mp3", "Two", "Al", "Bob", "Pop", "2", "2000", 3600});
    add({music + "b/3.mp3", "Three", "Be", "Cy", "Rock", "3", "2001", 5});
    const std::string out = page();
    fe.radioAnswers = {0};
    // Ten field flags with entries 0, 2 and 9 marked; the expected caption row shows Title, Artist
    // and Duration in that order.
    fe.fieldAnswers = {std::vector<bool>{true, false, true, false, false, false, false, false, false, true}};
    fe.saveAnswers = {out};
    // The nested call is expected to yield 2 for a completed export.
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }); }), 2);
    // Durations are written as hh:mm:ss, so 61 seconds becomes 00:01:01 and 5 becomes 00:00:05.
    EXPECT_EQ(ReadFileBytes(out), kHead +
                                      "<table>\r\n"
                                      "<tr><th>Title</th><th>Artist</th><th>Duration</th></tr>\r\n"
                                      "<tr><td>One</td><td>Ann</td><td>00:01:01</td></tr>\r\n"
                                      "<tr><td>Three</td><td>Cy</td><td>00:00:05</td></tr>\r\n" +
                                      kEnd);
    // The style sheet formate.css is written next to the page as kReportCss followed by CRLF.
    EXPECT_EQ(ReadFileBytes(tmp / "formate.css"), std::string(kReportCss) + "\r\n");
    // The three dialogs come in this order: scope radio, field chooser, save dialog.
    EXPECT_EQ(fe.calls, (std::vector<std::string>{
                            "ChooseRadio(Tunaris): Process the Database | Parse the whole Database or manual selected "
                            "Folders? | Whole Database | Let me select the Folders to parse",
                            "ChooseFields(Select Fields for Export)", "SaveDialog(html,4)"}));
    // LaunchBrowser is still unchecked, so the finished page is not opened.
    EXPECT_TRUE(fe.openedDocuments.empty());

    // With LaunchBrowser checked the page opens; folders that nest write each song once.
    core->Dispatch([&] { core->exports.LaunchBrowserClick(); });
    EXPECT_TRUE(fe.Checked("LaunchBrowser"));
    fe.radioAnswers = {1};
    // The folder list names music twice and also its subfolder b.
    fe.selectFoldersAnswers = {std::vector<std::string>{music, music + "b", music}};
    // With every field unmarked, each row is written as an empty <tr></tr>.
    fe.fieldAnswers = {std::vector<bool>(15, false)};
    fe.saveAnswers = {out};
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }); }), 2);
    EXPECT_EQ(ReadFileBytes(out), kHead + "<table>\r\n<tr></tr>\r\n<tr></tr>\r\n<tr></tr>\r\n" + kEnd);
    EXPECT_EQ(fe.openedDocuments, std::vector<std::string>{out});
    // A second click on LaunchBrowser unchecks it again.
    core->Dispatch([&] { core->exports.LaunchBrowserClick(); });
    EXPECT_FALSE(fe.Checked("LaunchBrowser"));
}

TEST_F(HtmlExports, TrackListIsTheKnownBytesInTrackOrderAndAlwaysOpens)
{
    // The track text "2/12" must sort before "10", so the expected Best table orders tracks 2/12
    // then 10, not by their text.
    add({music + "x/10.mp3", "Ten", "Best", "Ann", "", "10", "", 600});
    add({music + "x/2.mp3", "Two", "Best", "Ann", "", "2/12", "", 120});
    // This album name is only blanks, and the song is absent from the expected page.
    add({music + "x/n.mp3", "None", "  ", "Ann", "", "1", "", 1});
    add({music + "y/1.mp3", "Uno", "ABBA", "Bo", "", "1", "", 59});
    // This song lies outside both selected folders and does not appear.
    add({"/other/1.mp3", "Out", "Best", "Ann", "", "1", "", 1});
    const std::string out = page();
    // Uno in folder y is listed because the wider music folder is also selected; each song still
    // appears once.
    fe.selectFoldersAnswers = {std::vector<std::string>{music + "x", music}};
    fe.saveAnswers = {out};
    // A completed track list is expected to yield 3.
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportAlbumsTracklistasHTML1Click(); }); }), 3);
    // Builds one row with each cell on its own lines. For example cells("td", {"1"}) gives
    // "<tr>\r\n<td>\r\n1\r\n</td>\r\n</tr>\r\n".
    auto cells = [](const char* tag, std::initializer_list<const char*> values) {
        std::string s = "<tr>\r\n";
        for (const char* v : values) s += std::string("<") + tag + ">\r\n" + v + "\r\n</" + tag + ">\r\n";
        return s + "</tr>\r\n";
    };
    const std::string captions = cells("th", {"Track", "Title", "Duration", "Artist"});
    // Albums come in name order, ABBA before Best, and each album gets an h1 heading and its own
    // table.
    EXPECT_EQ(ReadFileBytes(out), kHead + "<h1>ABBA</h1>\r\n<table>\r\n" + captions +
                                      cells("td", {"1", "Uno", "00:00:59", "Bo"}) + "</table>\r\n<h1>Best</h1>\r\n<table>\r\n" +
                                      captions + cells("td", {"2/12", "Two", "00:02:00", "Ann"}) +
                                      cells("td", {"10", "Ten", "00:10:00", "Ann"}) + "</table>\r\n</body>\r\n</html>\r\n");
    // The first dialog is the folder selector, which opens at the music folder.
    EXPECT_EQ(fe.calls.front(), "SelectFolders: " + music);
    // The page is opened even though LaunchBrowser was never checked.
    EXPECT_EQ(fe.openedDocuments, std::vector<std::string>{out});
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(HtmlExports, ResultPageAndFolderPage)
{
    // The angle brackets in the title are expected to come out as A&lt;1&gt;.
    add({music + "Tracks/a.mp3", "A<1>", "Al", "Ar", "", "", "1990", 70});
    // Tracks-Old shares its prefix with Tracks but is a different folder, and its song is missing
    // from the folder page.
    add({music + "Tracks-Old/b.mp3", "B", "", "", "", "", "", 0});
    // This song's title is empty and it is missing from the folder page, while the song titled
    // with two blanks is kept.
    add({music + "Tracks/c.mp3", "", "", "", "", "", "", 0});
    add({music + "Tracks/d.mp3", "  ", "", "", "", "", "", 0});
    // With this user field number, the expected pages caption the sixth column "None", and the
    // folder page repeats the year in it.
    core->context.UserFieldNumber = 8;
    const std::string out = page();
    // The grid as a search leaves it with nothing found: one row of "n/a".
    ResetResultGrid(core->state.erg);
    // Button 0 is "Result", which exports the result grid.
    fe.buttonAnswers = {0};
    fe.saveAnswers = {out};
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportasHTML1Click(); }); }), 1);
    const std::string captionRow =
        "<tr><th>Title</th><th>Album</th><th>Artist</th><th>Year</th><th>Duration</th><th>None</th></tr>\r\n";
    EXPECT_EQ(ReadFileBytes(out), kHead + "<table>\r\n" + captionRow +
                                      "<tr><td>n/a</td><td>n/a</td><td>n/a</td><td>n/a</td><td>n/a</td><td>n/a</td></tr>\r\n" +
                                      kEnd);
    // The first call is the button dialog, shown with its caption, question and both button texts.
    EXPECT_EQ(fe.calls.front(), "ChooseButton(Tunaris): Export Selection as Text | Export the Results of the Search or "
                                "all Songs of a folder | Result | Choose folder");

    // Button 1 is "Choose folder", which opens the folder browser and then the save dialog.
    fe.buttonAnswers = {1};
    fe.folderAnswers = {music + "Tracks"};
    fe.saveAnswers = {out};
    fe.calls.clear();
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportasHTML1Click(); }); }), 2);
    // The folder browser starts at the music folder.
    EXPECT_EQ(fe.calls[1], "BrowseFolder(Search ...): Choose MP3 Start Folder | " + music);
    EXPECT_EQ(ReadFileBytes(out), kHead + "<table>\r\n" + captionRow +
                                      "<tr><td>A&lt;1&gt;</td><td>Al</td><td>Ar</td><td>1990</td><td>00:01:10</td><td>1990</td></tr>\r\n"
                                      "<tr><td>  </td><td></td><td></td><td></td><td>00:00:00</td><td></td></tr>\r\n" +
                                      kEnd);
    // The chosen folder is remembered in SelectdirPath.
    EXPECT_EQ(core->state.SelectdirPath, music + "Tracks");

    // The grid's own page: no head, no style sheet, never opened.
    fe.checks["LaunchBrowser"] = true;
    // The style sheet is removed first so the check below can tell whether the grid export writes
    // it again.
    fe.openedDocuments.clear();
    std::filesystem::remove(tmp / "formate.css");
    fe.saveAnswers = {page("grid.html")};
    // The grid export asks only for a save path and is expected to yield 1.
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportTableasHTML1Click(); }); }), 1);
    // The file must equal GridToHtml for the current grid, so no report head is prepended.
    EXPECT_EQ(ReadFileBytes(page("grid.html")), GridToHtml(core->state.erg, "Tunaris"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "formate.css"));
    EXPECT_TRUE(fe.openedDocuments.empty());
}

TEST_F(HtmlExports, GenreListOffersEachValueOnceAndListsItsCaseForms)
{
    // Rock and ROCK differ only in ASCII case; äx and ÄX below differ in a letter outside ASCII.
    add({"/m/1.mp3", "Zed", "", "Ann", "Rock", "", "", 0});
    add({"/m/2.mp3", "Abe", "", "Bob", "ROCK", "", "", 0});
    add({"/m/3.mp3", "Max", "", "Cy", "äx", "", "", 0});
    add({"/m/4.mp3", "Kim", "", "Dee", "ÄX", "", "", 0});
    const std::string out = page();
    // A first run, cancelled in the list, shows what the list offers.
    fe.listItemsAnswers = {std::nullopt};
    core->Dispatch([&] { core->exports.ListByArtistGenre(kListByGenre); });
    ASSERT_EQ(fe.calls.size(), 1u);
    const std::string offered = fe.calls[0];
    ASSERT_EQ(offered.rfind("ChooseListItems(Genre): ", 0), 0u) << offered;
    std::vector<std::string> items;
    // Splits the logged offer at spaces after ": ". This works because none of these genres
    // contains a space.
    for (size_t p = offered.find(": ") + 2; p < offered.size();) {
        size_t e = std::min(offered.find(' ', p), offered.size());
        items.push_back(offered.substr(p, e - p));
        p = e + 1;
    }
    ASSERT_EQ(items.size(), 3u) << offered;
    // Returns the item's index, or items.size() (3) when the value was not offered.
    auto at = [&](const std::string& v) { return static_cast<int>(std::find(items.begin(), items.end(), v) - items.begin()); };
    // Only one of Rock and ROCK is offered, so the missing one yields 3 and min picks the one that
    // is present.
    const int rock = std::min(at("Rock"), at("ROCK")), umlaut = at("äx");
    ASSERT_LT(rock, 3);
    ASSERT_LT(umlaut, 3);
    // ÄX is offered as its own entry, because only ASCII letters are folded when the values are
    // compared.
    EXPECT_LT(at("ÄX"), 3);

    fe.calls.clear();
    // Both entries are marked, lowest index first.
    fe.listItemsAnswers = {std::vector<int>{std::min(rock, umlaut), std::max(rock, umlaut)}};
    // Four field flags with the first and last marked give the Title and Genre columns.
    fe.fieldAnswers = {std::vector<bool>{true, false, false, true}};
    fe.saveAnswers = {out};
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ListByArtistGenre(kListByGenre); }); }), 3);
    ASSERT_EQ(fe.calls.size(), 3u);
    // The heading shows the value with ASCII letters raised. Rows come in title order, Abe before
    // Zed, and keep each song's own spelling.
    const std::string rockTable = "<h1>List of Songs from Genre: ROCK</h1>\r\n<table>\r\n  <tr>\r\n  <th>Title</th>\r\n"
                                  "  <th>Genre</th>\r\n</tr>\r\n"
                                  "  <tr>\r\n  <td>Abe</td>\r\n  <td>ROCK</td>\r\n  </tr>\r\n"
                                  "  <tr>\r\n  <td>Zed</td>\r\n  <td>Rock</td>\r\n  </tr>\r\n</table>\r\n";
    // The äX table holds only Max; Kim's ÄX does not match the folded "äX".
    const std::string umlautTable = "<h1>List of Songs from Genre: äX</h1>\r\n<table>\r\n  <tr>\r\n  <th>Title</th>\r\n"
                                    "  <th>Genre</th>\r\n</tr>\r\n"
                                    "  <tr>\r\n  <td>Max</td>\r\n  <td>äx</td>\r\n  </tr>\r\n</table>\r\n";
    // The tables follow the order in which their entries were offered.
    EXPECT_EQ(ReadFileBytes(out), kHead + (rock < umlaut ? rockTable + umlautTable : umlautTable + rockTable) +
                                      "</body>\r\n</html>\r\n");
    // The songs were added as Zed, Abe, Max, Kim, but after the command the catalogue is in title
    // order.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Abe", "Kim", "Max", "Zed"}));
    // The busy cursor is reset once the list is written.
    EXPECT_FALSE(fe.busyCursor);

    // The artist list keeps its chooser's own caption; nothing marked writes nothing.
    std::filesystem::remove(out);
    fe.calls.clear();
    // An empty selection makes the command yield 0 before any field or save dialog.
    fe.listItemsAnswers = {std::vector<int>{}};
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ListByArtistGenre(kListByArtist); }); }), 0);
    // The artist chooser is logged with an empty caption, and each artist appears once.
    EXPECT_EQ(fe.calls, std::vector<std::string>{"ChooseListItems(): Ann Bob Cy Dee"});
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The list as the page's steps describe it: per value a scan of the whole list, per
// chosen entry a scan of the whole catalogue.
std::string upperAZ(std::string s)
{
    // Raises only ASCII a to z by 32 and leaves every other byte alone, so "ält" becomes "äLT".
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c -= 32;
    return s;
}

TEST_F(HtmlExports, ArtistAndGenreListsEqualTheirLiteralSteps)
{
    // A fixed seed makes the random catalogue the same on every run.
    std::mt19937 rng(7);
    const char* words[] = {"rock", "Rock", "ROCK", "pop", "Pop", "", " ", "jazz", "ält", "Ält", "Ska", "ska", "a", "A"};
    for (int i = 0; i < 5000; ++i) {
        // Picks one of the words and, on one draw in three, appends a letter from a to d.
        auto w = [&] { return std::string(words[rng() % std::size(words)]) + (rng() % 3 ? "" : std::string(1, 'a' + rng() % 4)); };
        // Builds 5000 songs; titles get a number from 0 to 49 so many titles repeat.
        add({"/m/" + std::to_string(i) + ".mp3", w() + std::to_string(rng() % 50), w(), w(), w(), "", "", 0});
    }
    const std::string out = page();
    for (int tag : {kListByArtist, kListByGenre}) {
        SCOPED_TRACE(tag);
        // The command's sorts on a copy: the same input sorts the same way.
        TSongTable t = core->state.table;
        // The reference list is built from the same sort key the command is expected to use.
        SortDatabase(t, tag == kListByGenre ? 7 : 2);
        std::vector<std::string> literal;
        std::string current;
        // Skips a value equal under folding to the one before it, and adds a value only if no
        // listed entry matches it under folding, so the first spelling met is kept. For example
        // the sorted run Rock, ROCK, pop, rock yields Rock and pop.
        for (int i = 0; i < t.Anzahl; ++i) {
            const std::string v = FieldValue(tag == kListByGenre ? 3 : 2, t.Songs[static_cast<size_t>(i)]);
            if (upperAZ(v) == upperAZ(current)) continue;
            current = v;
            bool listed = false;
            for (const auto& e : literal) listed = listed || upperAZ(e) == upperAZ(v);
            if (!listed) literal.push_back(v);
        }
        // The command's candidate list must match this literal scan entry for entry.
        EXPECT_EQ(ArtistGenreCandidates(t, tag), literal);

        std::vector<int> marked;
        // Marks every second entry, starting at index 0.
        for (int i = 0; i < static_cast<int>(literal.size()); i += 2) marked.push_back(i);
        fe.listItemsAnswers = {marked};
        fe.fieldAnswers = {std::vector<bool>{true, true, true, true}};
        fe.saveAnswers = {out};
        core->Dispatch([&] { core->exports.ListByArtistGenre(tag); });
        // Any message here would mean the export failed.
        ASSERT_TRUE(fe.messages().empty());

        // The expected rows under each heading follow sort key 0.
        SortDatabase(t, 0);
        std::string expected = kHead;
        const std::string prefix = tag == kListByGenre ? "List of Songs from Genre: " : "List of Songs from Artist: ";
        for (int m : marked) {
            // Heading values are compared and printed with ASCII letters raised.
            const std::string v = upperAZ(literal[static_cast<size_t>(m)]);
            expected += "<h1>" + HtmlEscape(prefix + v) + "</h1>\r\n<table>\r\n  <tr>\r\n";
            for (const char* c : {"Title", "Album", "Artist", "Genre"}) expected += std::string("  <th>") + c + "</th>\r\n";
            expected += "</tr>\r\n";
            for (int i = 0; i < t.Anzahl; ++i) {
                const Datenrecord& r = t.Songs[static_cast<size_t>(i)];
                // A song belongs under a heading when its folded artist or genre equals the
                // heading value.
                if (upperAZ(FieldValue(tag == kListByGenre ? 3 : 2, r)) != v) continue;
                expected += "  <tr>\r\n";
                // All four fields are written, each escaped with HtmlEscape.
                for (int k = 0; k < 4; ++k) expected += "  <td>" + HtmlEscape(FieldValue(k, r)) + "</td>\r\n";
                expected += "  </tr>\r\n";
            }
            expected += "</table>\r\n";
        }
        expected += "</body>\r\n</html>\r\n";
        EXPECT_EQ(ReadFileBytes(out), expected);
    }
}

TEST_F(HtmlExports, CancelAtEveryDialogWritesNothing)
{
    add({music + "a.mp3", "One", "Al", "Ann", "Pop", "1", "", 1});
    fe.checks["LaunchBrowser"] = true;
    const std::string out = page();
    // A single marked field, enough to get past the field chooser.
    const std::vector<bool> someFields{true};
    struct Case {
        const char* name;
        std::function<void()> answers;
        std::function<int()> run;
    };
    const std::vector<Case> cases = {
        {"result: task dialog", [&] { fe.buttonAnswers = {-1}; }, [&] { return dispatched([&] { return core->exports.ExportasHTML1Click(); }); }},
        {"result: save", [&] { fe.buttonAnswers = {0}; fe.saveAnswers = {std::nullopt}; }, [&] { return dispatched([&] { return core->exports.ExportasHTML1Click(); }); }},
        {"folder: browser", [&] { fe.buttonAnswers = {1}; fe.folderAnswers = {std::nullopt}; }, [&] { return dispatched([&] { return core->exports.ExportasHTML1Click(); }); }},
        {"folder: save", [&] { fe.buttonAnswers = {1}; fe.folderAnswers = {music}; fe.saveAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ExportasHTML1Click(); }); }},
        {"database: scope", [&] { fe.radioAnswers = {-1}; }, [&] { return dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }); }},
        {"database: folders", [&] { fe.radioAnswers = {1}; fe.selectFoldersAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }); }},
        {"database: fields", [&] { fe.radioAnswers = {0}; fe.fieldAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }); }},
        {"database: save", [&] { fe.radioAnswers = {0}; fe.fieldAnswers = {someFields}; fe.saveAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }); }},
        {"grid: save", [&] { fe.saveAnswers = {std::nullopt}; }, [&] { return dispatched([&] { return core->exports.ExportTableasHTML1Click(); }); }},
        {"tracks: folders", [&] { fe.selectFoldersAnswers = {std::nullopt}; }, [&] { return dispatched([&] { return core->exports.ExportAlbumsTracklistasHTML1Click(); }); }},
        {"tracks: save", [&] { fe.selectFoldersAnswers = {std::vector<std::string>{music}}; fe.saveAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ExportAlbumsTracklistasHTML1Click(); }); }},
        {"genres: list", [&] { fe.listItemsAnswers = {std::nullopt}; }, [&] { return dispatched([&] { return core->exports.ListByArtistGenre(kListByGenre); }); }},
        {"genres: fields", [&] { fe.listItemsAnswers = {std::vector<int>{0}}; fe.fieldAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ListByArtistGenre(kListByGenre); }); }},
        {"artists: save",
         [&] { fe.listItemsAnswers = {std::vector<int>{0}}; fe.fieldAnswers = {someFields}; fe.saveAnswers = {std::nullopt}; },
         [&] { return dispatched([&] { return core->exports.ListByArtistGenre(kListByArtist); }); }},
    };
    // Taken once, so each case below must leave the folder exactly as it was before any case ran.
    const auto before = folderListing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answers();
        // Each cancel is expected to make the command yield 0.
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(folderListing(), before);
        EXPECT_TRUE(fe.openedDocuments.empty());
        EXPECT_FALSE(core->state.buildflag);
        EXPECT_TRUE(fe.messages().empty());
        // Every scripted answer was asked for.
        EXPECT_TRUE(fe.buttonAnswers.empty() && fe.saveAnswers.empty() && fe.folderAnswers.empty() &&
                    fe.radioAnswers.empty() && fe.fieldAnswers.empty() && fe.listItemsAnswers.empty() &&
                    fe.selectFoldersAnswers.empty());
    }
    (void)out;
}

TEST_F(HtmlExports, RefusedWhileNewDatabaseProcessesEvents)
{
    song("a.mp3");
    // The folder answer is given without a trailing path delimiter.
    fe.folderAnswers = {ExcludeTrailingPathDelimiter(music)};
    std::vector<int> results;
    // This hook runs while the new-database command processes pending events and fires every
    // export from inside it.
    fe.onPendingEvents[1] = [&] {
        TExportCommands& ex = core->exports;
        results = {dispatched([&] { return ex.ExportasHTML1Click(); }), dispatched([&] { return ex.ExportDatabaseasHTML1Click(); }),
                   dispatched([&] { return ex.ExportTableasHTML1Click(); }), dispatched([&] { return ex.ExportAlbumsTracklistasHTML1Click(); }),
                   dispatched([&] { return ex.ListByArtistGenre(kListByArtist); }),
                   dispatched([&] { return ex.ListByArtistGenre(kListByGenre); })};
    };
    core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
    // Each of the six export commands yields 0 during the rebuild.
    EXPECT_EQ(results, std::vector<int>(6, 0));
    const auto msgs = fe.messages();
    ASSERT_GE(msgs.size(), 6u);
    // The first six messages are the wait notice, one for each command.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(msgs[static_cast<size_t>(i)], "Please wait until Database Operation is finished!");
    // No command got as far as its button or save dialog.
    for (const auto& c : fe.calls) {
        EXPECT_EQ(c.find("SaveDialog"), std::string::npos) << c;
        EXPECT_EQ(c.find("ChooseButton"), std::string::npos) << c;
    }
    // The build flag is clear again once the rebuild ends.
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(HtmlExports, UnwritableFolderShowsThePathAndKeepsTheOldPage)
{
    add({music + "a.mp3", "One", "Al", "Ann", "Pop", "1", "", 1});
    const std::string dir = tmp.mkdir("locked");
    // The target already exists inside the read-only folder.
    const std::string out = dir + "/old.html";
    tmp.write("locked/old.html", "old page");
    ::chmod(dir.c_str(), 0555);
    // The two exports run in a child process, and the child's return code tells which check
    // failed, 0 meaning none.
    const int code = RunInChild([&] {
        fe.calls.clear();
        // The save queue holds the path twice, one for each command. The radio and field answers
        // are used by the database export.
        fe.selectFoldersAnswers = {std::vector<std::string>{music}};
        fe.saveAnswers = {out};
        fe.radioAnswers = {0};
        fe.fieldAnswers = {std::vector<bool>{true}};
        fe.saveAnswers.push_back(out);
        if (dispatched([&] { return core->exports.ExportAlbumsTracklistasHTML1Click(); }) != 0 ||
            dispatched([&] { return core->exports.ExportDatabaseasHTML1Click(); }) != 0)
            return 1;
        const auto msgs = fe.messages();
        // Each failed export shows exactly one message, and each must name the locked folder.
        if (msgs.size() != 2) return 2;
        for (const auto& m : msgs)
            if (m.find(dir) == std::string::npos) return 3;
        if (core->state.buildflag || !fe.openedDocuments.empty()) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // The old page is left unchanged.
    EXPECT_EQ(ReadFileBytes(out), "old page");
    // The folder still holds only old.html, so no temporary or partial file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one byte after each match, so overlapping matches are counted too.
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST_F(HtmlExports, PathBytesThatAreNotUtf8ShowAsReplacementCharacters)
{
    // A name from a Latin-1 file system: "Caf\xE9" and a lone 0xFF, beside valid "\xC3\xA9".
    add({music + "Caf\xE9/\xFF-\xC3\xA9<.mp3", "T", "", "", "", "", "", 1});
    // Fills grid row 1 from the first song, including its path.
    ResetResultGrid(core->state.erg);
    WriteSongRow(core->state.erg, 1, core->state.table.Songs[0]);
    fe.saveAnswers = {page("grid.html")};
    EXPECT_EQ(dispatched([&] { return dispatched([&] { return core->exports.ExportTableasHTML1Click(); }); }), 1);
    const std::string bytes = ReadFileBytes(page("grid.html"));
    // Sanitising again must change nothing, which means the page is already valid UTF-8.
    EXPECT_EQ(SanitizeUtf8(bytes), bytes) << "the page is valid UTF-8";
    // Each invalid byte becomes the replacement character's bytes EF BF BD, the valid é is kept,
    // and < is escaped.
    EXPECT_NE(bytes.find("<td>" + music + "Caf\xEF\xBF\xBD/\xEF\xBF\xBD-\xC3\xA9&lt;.mp3</td>"), std::string::npos) << bytes;
}

TEST_F(HtmlExports, HostileSongsStayTextInEveryPage)
{
    // The DOM checks need a Chromium to render the pages.
    if (!HaveChromium()) GTEST_SKIP() << "no chromium";
    const std::string script = "<script>document.title='X'</script>";
    // The script text, ampersand, quotes and umlaut are spread over different fields in the two
    // songs.
    add({music + "a/<b.mp3", script, "A & B", "\"Q\" 'R'", "Motörhead", "1", "1970", 1});
    add({music + "a/c.mp3", "Ace", "A & B", "Motörhead", "\"Q\" 'R'", "2", "1971", 2});
    ResetResultGrid(core->state.erg);
    // Puts the script text in column 0 of grid row 1 and the umlaut name in columns 1 to 5.
    for (int c = 0; c < 6; ++c) core->state.erg.SetCells(c, 1, c == 0 ? script : "Mot\xc3\xb6rhead");
    struct PageRun {
        const char* name;
        std::function<void()> run;
        // The number of data rows expected in the rendered table.
        size_t rows; // table rows below the caption rows
    };
    const std::vector<PageRun> pages = {
        {"result.html", [&] { fe.buttonAnswers = {0}; run([&] { core->exports.ExportasHTML1Click(); }); }, 1},
        {"folder.html", [&] { fe.buttonAnswers = {1}; fe.folderAnswers = {music + "a"}; run([&] { core->exports.ExportasHTML1Click(); }); }, 2},
        {"db.html", [&] { fe.radioAnswers = {0}; fe.fieldAnswers = {std::vector<bool>(15, true)}; run([&] { core->exports.ExportDatabaseasHTML1Click(); }); }, 2},
        {"grid.html", [&] { core->Dispatch([&] { core->exports.ExportTableasHTML1Click(); }); }, 1},
        {"tracks.html", [&] { fe.selectFoldersAnswers = {std::vector<std::string>{music}}; run([&] { core->exports.ExportAlbumsTracklistasHTML1Click(); }); }, 2},
        {"artists.html", [&] { fe.listItemsAnswers = {std::vector<int>{0, 1}}; fe.fieldAnswers = {std::vector<bool>{true, true, true, true}}; run([&] { core->exports.ListByArtistGenre(kListByArtist); }); }, 2},
    };
    std::vector<std::string> paths;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        fe.saveAnswers = {tmp / p.name};
        p.run();
        ASSERT_TRUE(fe.messages().empty()) << fe.messages().front();
        // The raw file must not contain a literal opening script tag.
        EXPECT_EQ(ReadFileBytes(tmp / p.name).find("<script>"), std::string::npos);
        paths.push_back(tmp / p.name);
    }
    // All pages are rendered in one call, and the DOMs come back in the order of paths.
    const std::vector<std::string> doms = RenderedDoms(paths);
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageRun& p = pages[i];
        SCOPED_TRACE(p.name);
        const std::string& dom = doms[i];
        ASSERT_NE(dom.find("<table"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("<script"), std::string::npos) << dom;
        // The report pages and the grid page use different titles, so either title is accepted.
        EXPECT_TRUE(dom.find("<title>Tunaris Report</title>") != std::string::npos ||
                    dom.find("<title>Tunaris</title>") != std::string::npos)
            << dom;
        // The script text must show up as escaped text in the DOM.
        EXPECT_NE(dom.find("&lt;script&gt;document.title='X'&lt;/script&gt;"), std::string::npos) << dom;
        EXPECT_NE(dom.find("Mot\xc3\xb6rhead"), std::string::npos) << dom;
        const bool perLine = std::string(p.name) == "tracks.html" || std::string(p.name) == "artists.html";
        if (!perLine) {
            // Expected cells per row: 15 on the database page with all fields marked, 7 on the
            // grid page and 6 on the result and folder pages.
            EXPECT_EQ(count(dom, "<td>"), p.rows * (std::string(p.name) == "db.html" ? 15 : std::string(p.name) == "grid.html" ? 7
                                                                                                                               : 6));
        } else {
            // The track list and artist list have four cells per row, and the ampersand and quotes
            // must come through as text.
            EXPECT_EQ(count(dom, "<td>"), p.rows * 4);
            EXPECT_NE(dom.find("A &amp; B"), std::string::npos) << dom;
            EXPECT_NE(dom.find("\"Q\" 'R'"), std::string::npos) << dom;
        }
    }
}

} // namespace
