/*
 * Checks that switching to German gives each listed English text its own German row with the same
 * printf conversion specifiers, and that installing empty texts brings English back. The
 * specifiers helper pulls the specifiers out of a text with a regex so the two languages can be
 * compared in order. RestoreEnglish puts English back when a test ends, so an early ASSERT return
 * does not leave German active for later tests. The Preview fixture fills the catalogue with songs
 * and checks how ShowPreview fills the result grid.
 */
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/german_texts.h"
#include "support/core_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {
// The conversion specifiers of a format text, in order ("%.1f", "%d", "%s").
std::vector<std::string> specifiers(const std::string& text)
{
    // Flags, width and precision may come before d, s, f or u: "%.1f sec" yields "%.1f" and "%-5d"
    // yields "%-5d"; a specifier ending in another letter, such as "%c", is not found, so it is
    // not compared.
    static const std::regex specifier("%[-+ #0]*[0-9]*(\\.[0-9]+)?[dsfu]");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), specifier); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

struct RestoreEnglish {
    // The reset runs in the destructor so it also happens when an ASSERT leaves the test early.
    ~RestoreEnglish() { InstallTexts({}); }
};
} // namespace

TEST(GermanTexts, EveryRowMovesWithTheSameSpecifiers)
{
    RestoreEnglish restore;
    SwitchToGerman();
    // english is a default-built TTexts, which is the English table, and german is a copy taken
    // after the switch, so one row accessor can read both.
    TTexts english, german = Texts();
    // Two texts read the same in both languages.
    const std::set<std::string> sameInBoth = {"Tunaris - %d Songs", "Orginal Albumtitel"};
    std::set<const std::string*> fields;
    ASSERT_GE(GermanTextRows().size(), size_t(kGermanTableRows));
    for (const TGermanText& row : GermanTextRows()) {
        const std::string& en = row.field(english);
        const std::string& de = row.field(german);
        SCOPED_TRACE(en);
        // Each row names a member of TTexts, and its address in the german copy identifies that
        // member; a second row naming the same member makes the insert fail.
        EXPECT_TRUE(fields.insert(&row.field(german)).second) << "a text switched twice";
        EXPECT_EQ(de, row.german);
        // Same specifiers in the same order, so one formatting call works in either language;
        // SyncFinished has "%.1f" and then three "%d" in both.
        EXPECT_EQ(specifiers(en), specifiers(de));
        if (!sameInBoth.count(en)) {
            // Apart from the two listed wordings, a German text equal to its English one would
            // mean the row never changed the text.
            EXPECT_NE(en, de);
        }
        EXPECT_EQ(de.find('\r'), std::string::npos);
    }
    // FieldNames and FieldCaptions are ordered differently: index 1 is Genre in the names but
    // Album in the captions.
    EXPECT_EQ(german.FieldNames, GermanFieldNames());
    EXPECT_EQ(german.FieldNames[1], "Genre");
    EXPECT_EQ(german.FieldNames[13], "Bitrate");
    EXPECT_EQ(german.FieldCaptions[3], "Genre");
    EXPECT_EQ(german.FieldCaptions[1], "Album");
}

TEST(GermanTexts, SharedWordingsGetTheirOwnTwins)
{
    RestoreEnglish restore;
    SwitchToGerman();
    const TTexts& t = Texts();
    EXPECT_EQ(t.Searching, "Tunaris: Suche ...");
    EXPECT_EQ(t.DuplicateSelectMode, "Wähle Modus");
    EXPECT_EQ(t.TitleAndArtist, "Titel und Künstler müssen übereinstimmen");
    EXPECT_EQ(t.SelectExportFields, "Wähle Felder für den Export");
    EXPECT_EQ(t.SqlFilesNotDistinct, "Skript, Datenbank und Fehlerdatei müssen drei verschiedene Dateien sein.");
    EXPECT_EQ(t.ChooserFields[8], "Titel-Nr.");
    EXPECT_EQ(t.ChooserFields[1], "Album");
    // The scope question and the replace question ask alike in English only.
    EXPECT_EQ(t.WholeDatabase, "Ganze Tunaris");
    EXPECT_EQ(t.ReplaceWholeDatabase, "Komplette Datenbank");
    EXPECT_NE(t.SelectFolders, t.ReplaceSelectFolders);
    EXPECT_NE(t.WholeOrFolders, t.ReplaceWholeOrFolders);
    EXPECT_EQ(t.Evaluation.StatisticsNumberOfSongs, "Anzahl der Stücke");
    EXPECT_EQ(t.Evaluation.FolderNumberOfSongs, "Anzahl der Lieder:");
    EXPECT_EQ(t.CopyList.CopyFinished, "Kopieren beendet!");
    EXPECT_EQ(t.SyncFinished, "Sychnronisieren beendet nach %.1f sec\n%d Einträge ersetzt\n%d Titel gelöscht\n%d Lieder "
                              "hinzugefügt");
    // Installing an empty TTexts is how English comes back; the same call is made by
    // RestoreEnglish.
    InstallTexts({});
    EXPECT_EQ(Texts().Searching, "Tunaris: Searching ...");
    EXPECT_EQ(Texts().ReplaceWholeDatabase, "Whole Database");
}

class Preview : public CoreFixture {
protected:
    // Each song gets the genre Pop, and UserFieldNumber is set to 1 before the songs are added.
    void songs(int n)
    {
        context().UserFieldNumber = 1;
        for (int i = 0; i < n; ++i) {
            push("/m/" + std::to_string(i) + ".mp3", "Song " + std::to_string(i));
            EditSong(core->state.table, i, [](Datenrecord& r) { SetRecordText(r.Genre, "Pop"); });
        }
    }
};

TEST_F(Preview, SevenSongsShowNone)
{
    songs(7);
    const int rows = core->state.erg.RowCount();
    core->ShowPreview();
    // With seven songs ShowPreview adds no rows and leaves cell (0,1) empty.
    EXPECT_EQ(core->state.erg.RowCount(), rows);
    EXPECT_EQ(core->state.erg.Cells(0, 1), "");
}

TEST_F(Preview, EightSongsShowTheFirstThreeButOneAndTheLastThree)
{
    songs(8);
    core->ShowPreview();
    const TResultGrid& g = core->state.erg;
    ASSERT_EQ(g.RowCount(), 8);
    // Row 0 is not checked. Rows 1 to 3 show Song 1 to Song 3, row 4 shows "...", and rows 5 to 7
    // show Song 5 to Song 7, so neither Song 0 nor Song 4 appears.
    const char* expected[8] = {nullptr, "Song 1", "Song 2", "Song 3", "...", "Song 5", "Song 6", "Song 7"};
    for (int r = 1; r < 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.Cells(0, r), expected[r]);
        EXPECT_EQ(g.Cells(5, r), r == 4 ? "..." : "");
        // substr(5) drops "Song ", so "Song 6" gives the path "/m/6.mp3".
        EXPECT_EQ(g.Cells(6, r), r == 4 ? "..." : "/m/" + std::string(expected[r]).substr(5) + ".mp3");
    }
}
