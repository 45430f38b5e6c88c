// The Evaluation menu's files through the real window: the dialogs answered as a user
// answers them, the files read back.
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_fields.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "export/html/html_report.h"
#include "ui/dialogs/export_missing_tags_form.h"
#include "ui/dialogs/statistik_form.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Twelve songs of one artist in two folders, three with no artist in a third.
void writeCatalogue(const std::string& path)
{
    TSongTable t;
    for (int i = 0; i < 15; ++i) {
        Datenrecord r{};
        const bool known = i < 12;
        // Titles apart in their first letter, so the stored order (by title) has no ties.
        SetRecordText(r.Titel, std::string(1, static_cast<char>('A' + i)) + "ong");
        SetRecordText(r.Artist, known ? "Kettle & <Stone>" : "");
        SetRecordText(r.Album, "Rooms");
        r.Laenge = 100;
        const std::string folder = known ? (i % 2 ? "/m/K/One/" : "/m/K/Two/") : "/m/Unknown/";
        r.Dateiname.SetBytes(folder + std::to_string(i) + ".mp3");
        t.Add(r);
    }
    ASSERT_TRUE(SaveDatabase(path, t.Anzahl, t));
}

// Answers the save dialog with a file name, typed over what the name box holds. The box
// must have the focus: without it, the dialog's listing (read in the background) may
// still select the last file saved, and the selection wins over the name set.
void saveAs(const std::string& path)
{
    AnswerNextModal([path](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->objectName(), "FileSaveDialog1");
        ClickInto(child<QLineEdit>(fd, "fileNameEdit"));
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeKeys(QString::fromStdString(path));
        PressKey(Qt::Key_Return);
    });
}

TEST(EvaluationCommands, ListAndPagesThroughTheWindow)
{
    FreshHome home;
    writeCatalogue(home.folders.SettingsFolder + "mp3.db");
    const std::string catalogue = ReadFileBytes(home.folders.SettingsFolder + "mp3.db");
    const std::string out = home.dir.mkdir("out");
    TTunarisformular w;
    CheckTable(w);
    w.show();
    w.FormCreate();
    ASSERT_EQ(w.Core().state.table.Anzahl, 15);
    ASSERT_FALSE(menuEntry(&w, kLaunchBrowser)->isChecked());

    // Missing tags: "Artist" checked, whole catalogue, one line per folder.
    AnswerNextModal([&](QWidget* d) {
        QListWidget* list = static_cast<TExportmissingtagsform*>(d)->auswahl();
        ClickInto(list->viewport(), list->visualItemRect(list->item(1)).center());
        PressKey(Qt::Key_Space);
        click(d, "okbut");
        saveAs(out + "/missing.csv");
    });
    menuEntry(&w, "MissingTags")->trigger();
    EXPECT_EQ(ReadFileBytes(out + "/missing.csv"), "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"
                                                   "\"/m/Unknown/\";\"Mong\";\"Rooms\";\"\";3\r\n");
    EXPECT_EQ(w.windowTitle(), "3 Files with incomplete Tags found.");

    // Artists with at least 10 songs: one group.
    AnswerNextModal([&](QWidget* d) {
        EXPECT_EQ(static_cast<TStatistikform*>(d)->NumValues()->value(), 10);
        click(d, "OkButton");
        saveAs(out + "/artists.html");
    });
    menuEntry(&w, "ofArtists1")->trigger();
    const std::string stats = ReadFileBytes(out + "/artists.html");
    EXPECT_NE(stats.find("<td>Kettle &amp; &lt;Stone&gt;</td><td align=\"right\">12</td>"), std::string::npos) << stats;
    EXPECT_EQ(stats.find("<td></td>"), std::string::npos);

    // Folders by number of songs: Unknown (3), then One and Two (6 each).
    saveAs(out + "/folders.html");
    menuEntry(&w, "OrderNumSongs1")->trigger();
    const std::string folders = ReadFileBytes(out + "/folders.html");
    const size_t unknown = folders.find("<td>Unknown</td>");
    EXPECT_NE(unknown, std::string::npos) << folders;
    EXPECT_LT(unknown, folders.find("<td>One</td>"));
    EXPECT_NE(folders.find("<td>K</td><td>Two</td><td align=\"right\">6</td><td align=\"right\">00:10:00</td>"),
              std::string::npos)
        << folders;
    EXPECT_EQ(ReadFileBytes(out + "/formate.css"), std::string(kReportCss) + "\r\n");
    // The catalogue is back in its stored order and was not written.
    const TSongTable& table = w.Core().state.table;
    TSongTable restored = table;
    RestoreSortMode(restored, w.Core().state.StoredSortMode);
    for (int i = 0; i < table.Anzahl; ++i)
        EXPECT_EQ(table.Songs[i].Dateiname.Bytes(), restored.Songs[i].Dateiname.Bytes()) << i;
    EXPECT_EQ(ReadFileBytes(home.folders.SettingsFolder + "mp3.db"), catalogue);
}

TEST(EvaluationCommands, AllTenEntriesAreEnabled)
{
    FreshHome home;
    TTunarisformular w;
    CheckTable(w);
    for (const char* name : {"MissingTags", "ofArtists1", "ofAlbums1", "ofGenres1", "ofPublisherDate1", "ofDuration1",
                             "Orderalphabetical1", "OrderNumSongs1", "OrderTotalLength1", "OrderDepth1"})
        EXPECT_TRUE(menuEntry(&w, name)->isEnabled()) << name;
}

} // namespace
