// Every menu command that shows a text, run once under the English and once under the
// German table: nothing the German run shows (messages, questions, captions, choosers,
// the grid's captions, the headings and caption lines of the files it writes) may be
// the English wording.
#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/texts/german_texts.h"
#include "export/csv_text_exports.h"
#include "export/html/html_exports.h"
#include "export/html/song_lists.h"
#include "export/sql/sql_exports.h"
#include "platform/paths.h"
#include "support/core_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// One run of a command over a fresh core: the fixture's folders and fake port, used
// twice in one test (once per language), so it is driven by hand rather than by gtest.
class Run : public CoreFixture {
public:
    using CoreFixture::core;
    using CoreFixture::fe;
    using CoreFixture::music;
    using CoreFixture::push;
    using CoreFixture::SetUp;
    using CoreFixture::song;
    using CoreFixture::tmp;

    // A file the command writes; every file in this folder is read back.
    std::string out(const std::string& name) { return tmp.mkdir("out") + "/" + name; }

    // Three tagged songs in two folders, catalogued by New Database and found by a search.
    void prepare()
    {
        // Two songs in folder a and one in folder b, the third one made from vbr_tagged.mp3.
        song("a/1.mp3");
        song("a/2.mp3");
        song("b/3.mp3", "vbr_tagged.mp3");
        // The folder answer is the music path without its trailing delimiter, which music itself
        // keeps, as the music + "a/2.mp3" joins in the cases show.
        fe.folderAnswers.push_back(ExcludeTrailingPathDelimiter(music));
        // Built through the dispatcher, as the window runs it, so the catalogue exists before any
        // case runs.
        core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
        fe.searchTexts[0] = "Title";
        // The search fills the grid, whose row 0 captions shownTexts reads.
        core->Dispatch([&] { core->search.SuchbuttonClick(); });
    }

private:
    // gtest's TestBody is pure virtual; Run is never run by gtest, so the body is empty.
    void TestBody() override {}
};

// The tag values of the songs: data, the same in both languages.
const char* const kSongData[] = {"Short Title", "Some Artist", "An Album", "A comment", "Rock",
                                 "Bench Title", "Bench Artist", "Bench Album", "Jazz"};

// Words that read the same in both languages.
const std::set<std::string> kSameWords = {"OK", "Tunaris", "Album", "Genre", "Copyright", "Songs",
                                          "HTML", "CSV", "Excel", "XLS", "Word", "DOC", "Text"};
// Whole texts that stay English in German mode.
const std::set<std::string> kSameTexts = {"Create SQL-Lite Database"};

// Returns the pieces between each occurrence of by: empty text gives one empty piece, adjacent
// separators give empty pieces, and split("a | b", " | ") gives {"a", "b"}.
std::vector<std::string> split(const std::string& text, const std::string& by)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}

// The texts of one call the fake port recorded (the user's own data, such as the
// start folder of a browser or the values of a pick list, left out).
void addCallTexts(const std::string& call, std::vector<std::string>& shown)
{
    // Calls are recorded as Name(args): text; rest is the text after the first ": ", and it is
    // empty when there is none.
    const size_t colon = call.find(": ");
    const std::string rest = colon == std::string::npos ? "" : call.substr(colon + 2);
    // Without a '(', open is npos and not below close, so inParens is empty; the same holds when
    // there is no ')'.
    const size_t open = call.find('('), close = call.find(')');
    const std::string inParens = open < close && close != std::string::npos ? call.substr(open + 1, close - open - 1) : "";
    auto starts = [&](const char* name) { return call.rfind(name, 0) == 0; };
    if (starts("ShowMessage(") || starts("Confirm(") || starts("ShowWaitNote")) {
        shown.push_back(rest);
    } else if (starts("ChooseRadio(") || starts("ChooseButton(")) {
        shown.push_back(inParens);
        for (const std::string& part : split(rest, " | ")) shown.push_back(part);
    } else if (starts("ChooseFields(")) {
        shown.push_back(inParens);
    } else if (starts("BrowseFolder(")) {
        shown.push_back(inParens);
        // Only the first part is a label; what follows is the start folder, which is the user's
        // data.
        shown.push_back(split(rest, " | ").front());
    } else if (starts("ChooseListItem(")) {
        // The last comma-separated argument is dropped, and the items after the colon are split
        // into words at spaces.
        shown.push_back(inParens.substr(0, inParens.rfind(',')));
        for (const std::string& item : split(rest, " ")) shown.push_back(item);
    } else if (starts("ChooseListItems(")) {
        // Calls of any other name add nothing.
        shown.push_back(inParens);
    }
}

// The headings and column heads of a page; the caption line of a CSV list (cells
// between the separator ";" and the marker) or of a text table (words).
void addFileTexts(const std::string& path, std::vector<std::string>& shown)
{
    const std::string bytes = ReadFileBytes(path);
    auto addAll = [&shown](const std::string& text, const std::regex& pattern, int group) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
            shown.push_back((*it)[group]);
    };
    // The first line, cut at the first CR or LF, or the whole file when it has neither.
    const std::string first = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (path.ends_with(".html")) {
        // Group 2 is the trimmed text of each heading or th element; the back reference makes the
        // closing tag match the opening one, and an element whose text holds a nested tag is not
        // matched.
        addAll(bytes, std::regex("<(h[1-6]|th)[^>]*>\\s*([^<]*?)\\s*</\\1>"), 2);
    } else if (path.ends_with(".csv")) {
        // Matches runs of characters other than ; and ", so "\"Filename\";\"Title\"" gives
        // Filename and Title.
        addAll(first, std::regex("[^;\"]+"), 0);
    } else if (path.ends_with(".txt")) {
        addAll(first, std::regex("\\S+"), 0);
    }
}

std::vector<std::string> shownTexts(Run& r)
{
    std::vector<std::string> shown;
    for (const std::string& call : r.fe.calls) addCallTexts(call, shown);
    shown.insert(shown.end(), r.fe.captions.begin(), r.fe.captions.end());
    shown.insert(shown.end(), r.fe.copyListCaptions.begin(), r.fe.copyListCaptions.end());
    shown.push_back(r.fe.userFieldCaption);
    // Row 0 of the grid holds the column captions.
    for (int c = 0; c < r.core->state.erg.AllColCount(); ++c) shown.push_back(r.core->state.erg.Cells(c, 0));
    // Many commands write no file, and directory_iterator throws on a folder that does not exist.
    if (fs::exists(r.tmp / "out"))
        for (const auto& e : fs::directory_iterator(r.tmp / "out")) addFileTexts(e.path(), shown);
    return shown;
}

// A shown text without its data: paths, numbers and the songs' tag values.
std::string wording(const std::string& text)
{
    // Tokens holding a / are paths, and they are dropped whole.
    std::string out;
    for (const std::string& token : split(text, " "))
        if (token.find('/') == std::string::npos) out += token + " ";
    // The lists print their values in capitals too.
    auto upper = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    };
    // Each value is searched in upper case in both strings; std::toupper on single bytes keeps the
    // length, so a position found in upper(out) is valid in out, and the loop repeats until no
    // copy of the value is left.
    for (const char* data : kSongData)
        for (size_t at; (at = upper(out).find(upper(data))) != std::string::npos;) out.erase(at, std::string(data).size());
    // Removes numbers, with an optional . or , fraction, so "3 Files with incomplete Tags found."
    // ends as "Files with incomplete Tags found." after trimming.
    out = std::regex_replace(out, std::regex("[0-9]+([.,][0-9]+)?"), "");
    out = std::regex_replace(out, std::regex("\\s+"), " ");
    const size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    // Trims the spaces at both ends; a text of spaces only becomes empty.
    return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}

bool sameInBothLanguages(const std::string& text)
{
    // Exact whole texts are checked first, then every word must be in kSameWords; a text with no
    // letters at all counts as the same.
    if (kSameTexts.count(text)) return true;
    // Bytes 0x80 to 0xff count as letters too, so a UTF-8 word with an umlaut is one match.
    static const std::regex word("[A-Za-z\x80-\xff]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        if (!kSameWords.count(it->str())) return false;
    return true;
}

struct Case {
    const char* name;
    std::function<void(Run&)> run;
};

// One true flag per export field, so the field chooser is answered with all fields.
std::vector<bool> allFields() { return std::vector<bool>(kExportFieldCount, true); }

const std::vector<Case>& cases()
{
    // Built once, on first use; each case runs after prepare(), so the three songs are already
    // catalogued and found.
    static const std::vector<Case> table = {
        // Files menu.
        {"New Database and Search", [](Run&) {}},
        {"Append",
         [](Run& r) {
             // A new song for Append to find.
             r.song("c/4.mp3");
             r.fe.radioAnswers = {0};
             r.core->maintenance.AppendToDatabase();
         }},
        {"Synchronize",
         [](Run& r) {
             // A catalogued song whose file is gone.
             fs::remove(r.music + "a/2.mp3");
             r.core->maintenance.Synchronize1Click();
         }},
        {"Replace",
         [](Run& r) {
             r.fe.radioAnswers = {0};
             r.core->maintenance.ReplaceTagsClick();
         }},
        {"Clear",
         [](Run& r) {
             fs::remove(r.music + "a/2.mp3");
             r.fe.confirmAnswers = {true};
             r.core->maintenance.CleardeletedfilesbuttonClick();
         }},
        {"Search while New Database runs",
         [](Run& r) {
             r.fe.pendingEventsCount = 0;
             // The hook keyed 1 dispatches a search while New Database is still running.
             r.fe.onPendingEvents[1] = [&r] { r.core->Dispatch([&] { r.core->search.SuchbuttonClick(); }); };
             r.fe.folderAnswers = {r.music};
             r.core->maintenance.NewDatabaseClick();
         }},
        {"Rename without a mode",
         [](Run& r) {
             r.fe.renameAnswers = {TRenameChoice{"%t", -1, 0}};
             r.core->rename.ReplaceFilenamewithTagInformations1Click();
         }},
        {"Rename with a clash",
         [](Run& r) {
             r.fe.renameAnswers = {TRenameChoice{"%t", 0, 0}};
             r.fe.confirmAnswers = {false};
             r.core->rename.ReplaceFilenamewithTagInformations1Click();
         }},
        {"Duplicate titles as CSV",
         [](Run& r) {
             r.fe.saveAnswers = {r.out("duplicates.csv")};
             r.fe.radioAnswers = {0};
             r.core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv);
         }},
        {"Duplicate titles as HTML",
         [](Run& r) {
             r.fe.saveAnswers = {r.out("duplicates.html")};
             r.fe.radioAnswers = {0};
             r.core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesHtml);
         }},
        // Search menu.
        {"Search without a catalogue",
         [](Run& r) {
             r.core->state.table.Clear();
             r.core->search.SuchbuttonClick();
         }},
        {"Search finding nothing",
         [](Run& r) {
             r.fe.searchTexts[0] = "nowhere";
             r.core->search.SuchbuttonClick();
         }},
        {"Clear Search Fields",
         [](Run& r) {
             r.fe.confirmAnswers = {true};
             r.core->search.ResetsearchbuttonClick();
         }},
        {"Covers by title without a title",
         [](Run& r) {
             // Empty search fields leave the covers search without the title or artist it needs.
             r.fe.searchTexts = {};
             r.fe.confirmAnswers = {false};
             r.core->covers.SearchCoversClick();
         }},
        {"Covers by artist without an artist",
         [](Run& r) {
             r.fe.searchTexts = {};
             r.fe.confirmAnswers = {false};
             r.core->covers.SearchCoversbyArtist1Click();
         }},
        // Sort menu.
        {"Sort the catalogue", [](Run& r) { r.core->sort.ByArtist1Click(); }},
        // Evaluation menu.
        {"List of Songs of a folder",
         [](Run& r) {
             r.fe.folderAnswers = {r.music + "a"};
             r.core->evaluation.ListofSongsofafolder1Click();
         }},
        {"Duplicate songs in folders",
         [](Run& r) {
             // No folders are picked.
             r.fe.selectFoldersAnswers = {std::vector<std::string>{}};
             r.fe.radioAnswers = {1};
             r.core->duplicates.SearchDoubleSongsinafolder1Click();
         }},
        {"Missing tags",
         [](Run& r) {
             r.fe.missingTagsAnswers = {TMissingTagsChoice{{true, true, true}, true, false}};
             r.fe.saveAnswers = {r.out("missing.csv")};
             r.core->evaluationExports.MissingTagsClick();
         }},
        {"Statistics",
         [](Run& r) {
             for (int kind = kStatisticArtist; kind <= kStatisticDuration; ++kind) {
                 r.fe.statisticsAnswers = {TStatisticsChoice{0, 0}};
                 r.fe.saveAnswers = {r.out("statistics" + std::to_string(kind) + ".html")};
                 r.core->evaluationExports.StatisticsClick(kind);
             }
         }},
        {"Folder summary",
         [](Run& r) {
             r.fe.saveAnswers = {r.out("folders.html")};
             r.core->evaluationExports.FolderSummary(1);
         }},
        {"Folder summary with a song outside any folder",
         [](Run& r) {
             // A song added outside any folder, so the summary ends at the no-subfolders message.
             r.push("top.mp3", "Top");
             r.core->evaluationExports.FolderSummary(1);
         }},
        // Settings menu.
        {"User Field",
         [](Run& r) {
             r.fe.listAnswers = {12};
             r.core->userField.UserField1Click();
         }},
        // Action menu and the grid's pop-up.
        {"Append to copy list without a mark",
         [](Run& r) {
             // Nothing is marked in the grid.
             r.core->state.erg.SetSelection({});
             r.core->copyList.ZurKopierlistehonzufgen1Click();
         }},
        {"Copy the copy list",
         [](Run& r) {
             r.fe.copyList = {r.music + "a/1.mp3"};
             r.fe.folderAnswers = {r.tmp.mkdir("copies")};
             r.core->copyList.KopierenClick();
         }},
        {"Result to the clipboard",
         [](Run& r) {
             r.fe.buttonAnswers = {-1};
             r.core->clipboard.CopyClipboardButtonClick();
         }},
        // Export menu.
        {"Export as HTML, the result",
         [](Run& r) {
             r.fe.buttonAnswers = {0};
             r.fe.saveAnswers = {r.out("result.html")};
             r.core->exports.ExportasHTML1Click();
         }},
        {"Export as HTML, a folder",
         [](Run& r) {
             r.fe.buttonAnswers = {1};
             r.fe.folderAnswers = {r.music};
             r.fe.saveAnswers = {r.out("folder.html")};
             r.core->exports.ExportasHTML1Click();
         }},
        {"Export the catalogue as HTML",
         [](Run& r) {
             r.fe.radioAnswers = {0};
             r.fe.fieldAnswers = {allFields()};
             r.fe.saveAnswers = {r.out("catalogue.html")};
             r.core->exports.ExportDatabaseasHTML1Click();
         }},
        {"Export the grid as HTML",
         [](Run& r) {
             r.fe.saveAnswers = {r.out("grid.html")};
             r.core->exports.ExportTableasHTML1Click();
         }},
        {"Album track list",
         [](Run& r) {
             r.fe.selectFoldersAnswers = {std::vector<std::string>{r.music}};
             r.fe.saveAnswers = {r.out("tracks.html")};
             r.core->exports.ExportAlbumsTracklistasHTML1Click();
         }},
        {"Songs by artist",
         [](Run& r) {
             r.fe.listItemsAnswers = {std::vector<int>{0, 1}};
             r.fe.fieldAnswers = {allFields()};
             r.fe.saveAnswers = {r.out("artists.html")};
             r.core->exports.ListByArtistGenre(kListByArtist);
         }},
        {"Songs by genre",
         [](Run& r) {
             r.fe.listItemsAnswers = {std::vector<int>{0, 1}};
             r.fe.fieldAnswers = {allFields()};
             r.fe.saveAnswers = {r.out("genres.html")};
             r.core->exports.ListByArtistGenre(kListByGenre);
         }},
        {"CSV export",
         [](Run& r) {
             r.fe.radioAnswers = {0};
             r.fe.fieldAnswers = {allFields()};
             r.fe.saveAnswers = {r.out("songs.csv")};
             r.core->exports.CsvexporTClick();
         }},
        {"Text export",
         [](Run& r) {
             r.fe.radioAnswers = {0};
             r.fe.saveAnswers = {r.out("songs.txt")};
             r.core->exports.ExportasText1Click();
         }},
        {"SQL script of the catalogue",
         [](Run& r) {
             r.fe.fieldAnswers = {allFields()};
             r.fe.saveAnswers = {r.out("catalogue.sql")};
             r.core->exports.ExportallTagsasSQLScript1Click();
         }},
        {"SQL of the selection",
         [](Run& r) {
             r.fe.saveAnswers = {r.out("selection.sql")};
             r.core->exports.ExportasSQL1Click();
         }},
        {"SQL script named like its database",
         [](Run& r) {
             r.fe.fieldAnswers = {allFields()};
             // A save name ending in .db rather than .sql.
             r.fe.saveAnswers = {r.out("catalogue.db")};
             r.core->exports.ExportallTagsasSQLScript1Click();
         }},
    };
    return table;
}

struct RestoreEnglish {
    // Runs at the end of the test, however the test ends, so later tests see the default texts
    // again.
    ~RestoreEnglish() { InstallTexts({}); }
};

std::vector<std::string> shownBy(const Case& c)
{
    // A fresh core, fresh folders and a fresh fake port per run, so the English run's recordings
    // do not mix with the German run's.
    Run r;
    r.SetUp();
    r.prepare();
    // As the window runs a menu command: once through the dispatcher.
    r.core->Dispatch([&] { c.run(r); });
    return shownTexts(r);
}

} // namespace

TEST(GermanCommands, ShowNoEnglishWording)
{
    RestoreEnglish restore;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The default texts for the English run, the same call RestoreEnglish makes.
        InstallTexts({});
        std::set<std::string> english;
        // Only the wordings are kept, so values, numbers and paths do not count as English.
        for (const std::string& text : shownBy(c)) english.insert(wording(text));
        SwitchToGerman();
        const std::vector<std::string> german = shownBy(c);
        // A German run that showed nothing would pass without checking anything.
        EXPECT_GT(german.size(), 0u);
        for (const std::string& text : german) {
            // A script that ran out of answers shows up as an error message.
            EXPECT_EQ(text.find("FakeFrontend"), std::string::npos) << text;
            const std::string w = wording(text);
            // An empty wording, a wording the English run did not show, or one allowed in both
            // languages is not a failure.
            if (!w.empty() && english.count(w) && !sameInBothLanguages(w))
                ADD_FAILURE() << "shown in English under the German table: \"" << text << "\"";
        }
    }
}
