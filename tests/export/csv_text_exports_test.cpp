// The CSV export with its settings, the fixed-width text table and the file-name list.
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/texts/texts.h"
#include "export/csv_settings.h"
#include "export/csv_text_exports.h"
#include "export/text_table.h"
#include "support/core_fixture.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Splits at CRLF without a trailing empty element: "a\r\nb\r\n" steps pos 0, 3, 6 and gives {"a",
// "b"}, while "\r\n\r\n" gives two empty lines and a lone LF stays inside its line.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// One flag per export field, set for each given index; indexes must be below kExportFieldCount,
// and as test CsvBytesOverSeparatorAndMarkerPairs shows, 0 is Title and 10 is Year.
std::vector<bool> Marks(std::initializer_list<int> fields)
{
    std::vector<bool> m(kExportFieldCount, false);
    for (int k : fields) m[k] = true;
    return m;
}

class CsvTextExport : public CoreFixture {
protected:
    // Pushes the song and then edits the record at Anzahl - 1 after the push, filling title, year,
    // comment and length in seconds.
    void add(const std::string& path, const std::string& title, const std::string& year = "", int32_t seconds = 0,
             const std::string& comment = "")
    {
        push(music + path, "");
        EditSong(core->state.table, core->state.table.Anzahl - 1, [&](Datenrecord& r) {
            SetRecordText(r.Titel, title);
            SetRecordText(r.Jahr, year);
            SetRecordText(r.Comment, comment);
            r.Laenge = seconds;
        });
    }
    std::string out(const std::string& name) { return tmp / name; }
    // The CSV export over the whole catalogue with fields and target answered.
    void csv(const std::string& path, std::initializer_list<int> fields)
    {
        // Answers are queued before Dispatch; radio 0 takes the whole catalogue, while radio 1 in
        // later tests asks for folders.
        fe.radioAnswers.push_back(0);
        fe.fieldAnswers.push_back(Marks(fields));
        fe.saveAnswers.push_back(path);
        core->Dispatch([this] { core->exports.CsvexporTClick(); });
    }
    void text(const std::string& path, int userField)
    {
        // The user field chooses the last text column: 5 shows the comment in the tests below, and
        // 0 shows none.
        context().UserFieldNumber = static_cast<uint8_t>(userField);
        fe.radioAnswers.push_back(0);
        fe.saveAnswers.push_back(path);
        core->Dispatch([this] { core->exports.ExportasText1Click(); });
    }
};

TEST_F(CsvTextExport, CsvBytesOverSeparatorAndMarkerPairs)
{
    // The title holds every separator and marker tried, a tab, a blank and a non-ASCII character,
    // so each case has something to mark or double.
    add("a.mp3", "a;b,,c\"d'e\tf \xC3\xBC", "1999");
    struct Case {
        std::string sep, marker, bytes;
    };
    const std::string v = "a;b,,c\"d'e\tf \xC3\xBC";
    const Case cases[] = {
        {";", "\"", "\"Title\";\"Year\"\r\n\"a;b,,c\"\"d'e\tf \xC3\xBC\";\"1999\"\r\n"},
        {",,", "\"", "\"Title\",,\"Year\"\r\n\"a;b,,c\"\"d'e\tf \xC3\xBC\",,\"1999\"\r\n"},
        {"", "\"", "\"Title\"\"Year\"\r\n\"a;b,,c\"\"d'e\tf \xC3\xBC\"\"1999\"\r\n"},
        {";", "", "Title;Year\r\n" + v + ";1999\r\n"},
        {"\t", "", "Title\tYear\r\n" + v + "\t1999\r\n"},
        {";", "'", "'Title';'Year'\r\n'a;b,,c\"d''e\tf \xC3\xBC';'1999'\r\n"},
    };
    for (const Case& c : cases) {
        context().Csv = {c.sep, c.marker};
        const std::string p = out("t.csv");
        // Calls are cleared so messages() holds only this run's report.
        fe.calls.clear();
        csv(p, {0, 10});
        EXPECT_EQ(ReadFileBytes(p), c.bytes) << "separator '" << c.sep << "' marker '" << c.marker << "'";
        EXPECT_EQ(fe.messages(), std::vector<std::string>{"1 Songs in CSV-File written!"});
        // The busy flag is cleared again once the export has finished.
        EXPECT_FALSE(core->state.buildflag);
        // Python's csv reader takes only one-character delimiters and quote characters, so the
        // two-character, empty-separator and no-marker cases skip the read-back.
        if (c.sep.size() != 1 || c.marker.size() != 1) continue;
        // Another CSV reader gets the values back.
        const std::string py = "import csv,sys\n"
                               "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), delimiter=sys.argv[2], quotechar=sys.argv[3]):\n"
                               "    sys.stdout.write('|'.join(row) + '\\n')\n";
        std::ofstream(out("read.py")) << py;
        // The separator goes in single quotes, so a tab arrives literally; the quote marker is
        // passed as \" because it sits inside a double-quoted shell argument.
        FILE* pipe = ::popen(("python3 '" + out("read.py") + "' '" + p + "' '" + c.sep + "' \"" +
                              (c.marker == "\"" ? "\\\"" : c.marker) + "\"")
                                 .c_str(),
                             "r");
        std::string got;
        char buf[512];
        // Reads until fread returns 0; a failed popen leaves got empty, so the EXPECT below fails
        // instead of the test crashing.
        for (size_t n; pipe && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) got.append(buf, n);
        if (pipe) ::pclose(pipe);
        EXPECT_EQ(got, "Title|Year\n" + v + "|1999\n") << "marker " << c.marker;
    }
}

TEST_F(CsvTextExport, CsvWithoutFieldsAndWithNestedFolders)
{
    add("a.mp3", "A");
    add("sub/b.mp3", "B");
    const std::string p = out("none.csv");
    csv(p, {});
    // With no field marked, the header and each of the two songs give an empty line: three CRLFs.
    EXPECT_EQ(ReadFileBytes(p), "\r\n\r\n\r\n");
    EXPECT_EQ(fe.messages(), std::vector<std::string>{"2 Songs in CSV-File written!"});
    EXPECT_NE(std::find(fe.calls.begin(), fe.calls.end(), "ChooseFields(Select Fields for Export)"), fe.calls.end());
    EXPECT_NE(std::find(fe.calls.begin(), fe.calls.end(), "SaveDialog(csv,5)"), fe.calls.end());

    // A folder and its subfolder, the subfolder twice: each song once.
    fe.calls.clear();
    fe.radioAnswers.push_back(1);
    // The subfolder given twice plus its parent still yield each song once, as the three-line
    // result shows.
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music + "sub", music, music + "sub"});
    fe.fieldAnswers.push_back(Marks({0}));
    fe.saveAnswers.push_back(p);
    core->Dispatch([this] { core->exports.CsvexporTClick(); });
    // With only Title marked and the default marker, every value is quoted, the caption included.
    EXPECT_EQ(ReadFileBytes(p), "\"Title\"\r\n\"A\"\r\n\"B\"\r\n");
    EXPECT_EQ(fe.messages(), std::vector<std::string>{"2 Songs in CSV-File written!"});
}

TEST_F(CsvTextExport, CancelAnywhereWritesNothingAndClearsTheBusyFlag)
{
    add("a.mp3", "A");
    // The three CSV runs cancel in turn at the source choice (-1), the field chooser (nullopt) and
    // the save dialog; the two text runs then cancel at the source choice and the save dialog, and
    // the file-name export cancels at its save dialog.
    fe.radioAnswers = {-1, 0, 0};
    fe.fieldAnswers = {std::nullopt, Marks({0})};
    fe.saveAnswers = {std::nullopt, std::nullopt, std::nullopt};
    for (int i = 0; i < 3; ++i) core->Dispatch([this] { core->exports.CsvexporTClick(); });
    fe.radioAnswers = {-1, 0};
    for (int i = 0; i < 2; ++i) core->Dispatch([this] { core->exports.ExportasText1Click(); });
    core->Dispatch([this] { core->exports.ExportFilenamesClick(); });
    EXPECT_TRUE(fe.messages().empty());
    EXPECT_FALSE(core->state.buildflag);
    // Empty queues show that each cancelled run asked exactly the dialogs planned for it and no
    // more.
    EXPECT_TRUE(fe.saveAnswers.empty() && fe.radioAnswers.empty() && fe.fieldAnswers.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2) << "data and Music only";
}

TEST_F(CsvTextExport, CsvIntoAFolderThatCannotBeWrittenNamesTheFileAndTheReason)
{
    add("a.mp3", "A");
    const std::string folder = tmp.mkdir("locked");
    const std::string p = folder + "/old.csv";
    std::ofstream(p) << "old";
    ::chmod(folder.c_str(), 0555);
    // The child's exit code is 0 only if the last front-end call is the error naming the file and
    // the system reason and the busy flag is clear.
    const int rc = RunInChild([&] {
        csv(p, {0});
        const bool ok = fe.calls.back() == "ShowMessage(Error,900): " + p + ": Permission denied" && !core->state.buildflag;
        return ok ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFileBytes(p), "old");
    // Only old.csv remains: the failed write leaves no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(CsvTextExport, SettingsSurviveTheSettingsFile)
{
    // Each value, blanks, tab, quote, empty, backslash and a typed backslash-t included, must come
    // back identical as both separator and marker.
    const std::string values[] = {";", "\t", " ", "\"", "", "\\", "\\t", "||", " a\\sb\t"};
    for (const std::string& v : values) {
        SaveCsvExportSettings(iniFile(), {v, v});
        const TCsvExportSettings back = LoadCsvExportSettings(iniFile());
        EXPECT_EQ(back.CsvSeparator, v);
        EXPECT_EQ(back.CsvStringDelimiter, v);
    }
    // Files of older versions, and defaults when the keys are missing.
    std::ofstream(iniFile()) << "[CSV-Settings]\nTrenner=;\nStringdelimiter=\n";
    // An old file with plain values reads as stored, and an empty Stringdelimiter stays empty
    // instead of falling back to the default.
    EXPECT_EQ(LoadCsvExportSettings(iniFile()).CsvSeparator, ";");
    EXPECT_EQ(LoadCsvExportSettings(iniFile()).CsvStringDelimiter, "");
    // A settings file that does not exist gives the defaults ";" and a double quote.
    EXPECT_EQ(LoadCsvExportSettings(out("none.ini")).CsvSeparator, ";");
    EXPECT_EQ(LoadCsvExportSettings(out("none.ini")).CsvStringDelimiter, "\"");
    // The portable settings file, next to the program, is the one read.
    const std::string program = tmp.mkdir("prog") + "/tunaris";
    std::ofstream(program) << "";
    // The separator is stored as the \t escape, so reading back a real tab also shows it was
    // unescaped.
    std::ofstream(tmp / "prog/tunaris.ini") << "[CSV-Settings]\nTrenner=\\t\n";
    TFolderEnvironment env;
    env.Home = tmp.mkdir("home");
    env.ProgramPath = program;
    const TDataFolders folders = InitDataFolders(env);
    EXPECT_EQ(LoadCsvExportSettings(folders.IniFileName).CsvSeparator, "\t");

    ::chmod(settingsFolder().c_str(), 0555);
    // Exit 0 when saving into the read-only folder throws runtime_error naming the ini file, 2
    // when the text lacks it, 1 when nothing is thrown.
    const int rc = RunInChild([&] {
        try {
            SaveCsvExportSettings(iniFile(), {"x", "y"});
        } catch (const std::runtime_error& e) {
            return std::string(e.what()).find(iniFile()) != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    ::chmod(settingsFolder().c_str(), 0755);
    EXPECT_EQ(rc, 0);
}

TEST_F(CsvTextExport, TextLinesAreAlignedInCharacters)
{
    // A title with a non-ASCII character, 65 seconds and a 40-character comment; the second song
    // has no year, 3600 seconds and a two-character comment.
    add("a.mp3", "T\xC3\xBC", "1999", 65, std::string(40, 'c'));
    add("b.mp3", "Ab", "", 3600, "\xC3\xA4\xC3\xB6");
    const std::string p = out("t.txt");
    text(p, 5);
    const std::vector<std::string> lines = Lines(ReadFileBytes(p));
    ASSERT_EQ(lines.size(), 4u);
    // Lines are compared by character count, not bytes, since one title holds a multibyte
    // character.
    for (const std::string& l : lines) EXPECT_EQ(Utf8Length(l), Utf8Length(lines[0])) << l;
    // Each column is its longest value plus one blank and the caption is cut to fit: two-character
    // titles give width 3, so "Tit" is followed by the album column's "A".
    EXPECT_EQ(lines[0].substr(0, 4), "TitA") << "title column 3 wide";
    EXPECT_EQ(lines[1], std::string(Utf8Length(lines[0]), '='));
    EXPECT_EQ(lines[2].substr(0, 4), "T\xC3\xBC ");
    // 3600 seconds shows as 01:00:00, the empty year as five blanks, and the 40-character comment
    // widens the last column to 41, after the empty album and artist take one blank each.
    EXPECT_EQ(lines[3], "Ab " + std::string("  ") + "01:00:00 " + "     " + "\xC3\xA4\xC3\xB6" + std::string(39, ' '));
    EXPECT_NE(std::find(fe.calls.begin(), fe.calls.end(), "SaveDialog(txt,3)"), fe.calls.end());

    // No user field: the last column is one wide and shows the "N" of "None".
    text(p, 0);
    // With no user field the header ends in the one-character cut "N" and the data rows end in a
    // blank.
    EXPECT_EQ(Lines(ReadFileBytes(p))[0].back(), 'N');
    EXPECT_EQ(Lines(ReadFileBytes(p))[2].back(), ' ');
    // No song in the chosen folders: two empty lines.
    fe.radioAnswers.push_back(1);
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music + "nothing"});
    fe.saveAnswers.push_back(p);
    core->Dispatch([this] { core->exports.ExportasText1Click(); });
    // The header and rule lines are both empty when no song is found, and no count message is
    // shown.
    EXPECT_EQ(ReadFileBytes(p), "\r\n\r\n");
    EXPECT_TRUE(fe.messages().empty());
}

TEST_F(CsvTextExport, TextLinesStayOneLinePerSongWhateverTheRecordsHold)
{
    // A catalogue file from elsewhere may hold any byte in a text field.
    add("a.mp3", "two\r\nlines", "19\n9", 5, "cr\ronly");
    // A tab in the title and a control byte in the year must also end up as one blank each.
    add("b.mp3", "tab\there", "\x01", 0, "lf\nonly\r\n");
    const std::string p = out("t.txt");
    text(p, 5);
    const std::vector<std::string> lines = Lines(ReadFileBytes(p));
    ASSERT_EQ(lines.size(), 4u) << ReadFileBytes(p);
    for (const std::string& l : lines) {
        EXPECT_EQ(Utf8Length(l), Utf8Length(lines[0])) << l;
        // No CR or LF survives inside a line, so Lines still finds one line per song.
        EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
    }
    // Columns 11, 1, 1, 9, 5 and 10 wide; each control character is one blank.
    EXPECT_EQ(lines[2], std::string("two  lines ") + "  " + "00:00:05 " + "19 9 " + "cr only   ");
    EXPECT_EQ(lines[3], std::string("tab here   ") + "  " + "00:00:00 " + "     " + "lf only   ");
}

TEST_F(CsvTextExport, FileNamesOfTheGrid)
{
    // The reset grid holds the "n/a" row, and its filename cell is exported as it stands.
    ResetResultGrid(core->state.erg);
    const std::string p = out("names.txt");
    fe.saveAnswers.push_back(p);
    core->Dispatch([this] { core->exports.ExportFilenamesClick(); });
    EXPECT_EQ(ReadFileBytes(p), "n/a\r\n");
    EXPECT_NE(std::find(fe.calls.begin(), fe.calls.end(), "SaveDialog(txt,1)"), fe.calls.end());

    add("a.mp3", "A");
    // A file name with quotes is written raw, with no CSV marking.
    add("b \"x\".mp3", "B");
    TResultGrid& g = core->state.erg;
    // Row 0 is the caption row, so two songs need three rows, written to rows 1 and 2.
    g.SetRowCount(3);
    for (int i = 0; i < 2; ++i) WriteSongRow(g, i + 1, core->state.table.Songs[i]);
    fe.saveAnswers.push_back(p);
    core->Dispatch([this] { core->exports.ExportFilenamesClick(); });
    EXPECT_EQ(ReadFileBytes(p), music + "a.mp3\r\n" + music + "b \"x\".mp3\r\n");
}

} // namespace
