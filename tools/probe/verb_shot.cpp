// `shot OUT.png [--style N]` renders the main window offscreen over a 20-song catalogue;
// `shot OUT.png --player` with the internal player on and the first song's details and
// cover shown (a real MP3 with a JPEG cover; nothing plays);
// `shot --dialog NAME OUT.png` renders one dialog; `shot OUT.png --splash` the loading splash
// in the user's language; `--lang de` makes it a German user (or LANG, e.g. `--lang fr_FR`).
#include "tools/probe/probe.h"

#include "app/start_up.h"

#include "catalogue/lists/result_grid.h"
#include "catalogue/search/search.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/data_folder.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/store/song_table.h"
#include "catalogue/texts/texts.h"
#include "catalogue/texts/ui_language.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "platform/paths.h"
#include "tags/id3v2_tag.h"
#include "tags/stream.h"
#include "ui/dialogs/ask_scope_dialog.h"
#include "ui/dialogs/copy_form.h"
#include "ui/dialogs/csv_settings_form.h"
#include "ui/dialogs/directory_select_form.h"
#include "ui/dialogs/duration_form.h"
#include "ui/dialogs/export_missing_tags_form.h"
#include "ui/dialogs/liste_select_form.h"
#include "ui/dialogs/rename_form.h"
#include "ui/dialogs/settings_form.h"
#include "ui/dialogs/spalten_form.h"
#include "ui/dialogs/sql_export_settings_form.h"
#include "ui/dialogs/statistik_form.h"
#include "ui/dialogs/userfield_select_form.h"
#include "ui/services/info_dialog.h"
#include "ui/window/splash_screen.h"
#include "ui/window/tunarisformular.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
// Twenty songs of made-up artists, enough to fill the window.
void writeFixtureCatalogue(const std::string& path, const std::string& music)
{
    // Song i takes artist i%5 and album i%4, so song 0 is "Morning Song" by the first artist on
    // the first album, the song the player shot writes as a real file.
    static const char* const artists[] = {"Lena Hartwig", "The Quiet Rooms", "Ørjan Vik", "Mariposa Blue", "Kettle & Stone"};
    static const char* const albums[] = {"Northern Lights", "Paper Boats", "Café Nights", "Slow Rivers"};
    static const char* const titles[] = {"Morning Song", "Blue Hour", "Lanterns", "Über den Dächern",
                                         "Salt Water", "Glasshouse", "Night Train", "Small Hours",
                                         "Cold Harbour", "Paper Moon", "Yellow Field", "Hush",
                                         "Wild Garlic", "River Stones", "Late Summer", "Embers",
                                         "Fox Lane", "Winter Coats", "Open Window", "Last Light"};
    // Each record gets year 1990+i, genre Pop for even i and Folk for odd, length 150+13i (song
    // 19: 397), and the file name MUSIC/artist/album/"N title.mp3" with N counted from 1.
    TSongTable t;
    for (int i = 0; i < 20; ++i) {
        Datenrecord r{};
        const std::string artist = artists[i % 5], album = albums[i % 4];
        SetRecordText(r.Titel, titles[i]);
        SetRecordText(r.Artist, artist);
        SetRecordText(r.Album, album);
        SetRecordText(r.Jahr, std::to_string(1990 + i));
        SetRecordText(r.Genre, i % 2 ? "Folk" : "Pop");
        r.Laenge = 150 + i * 13;
        r.Dateiname.SetBytes(music + artist + "/" + album + "/" + std::to_string(i + 1) + " " + titles[i] + ".mp3");
        t.Add(r);
    }
    SaveDatabase(path, t.Anzahl, t);
}

// The fixture's first song as a real file: silent MPEG frames under an ID3v2 tag with
// its title, artist, album and a JPEG front cover.
void writeCoveredSong(const std::string& path)
{
    // The folder chain is made first so the stream can open the file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417-byte frames.
        std::string frame(417, '\0');
        frame[0] = '\xFF', frame[1] = '\xFB', frame[2] = '\x90', frame[3] = '\x64';
        // The inner scope closes the stream, so the frames are on disk before the tag is written
        // into the same file.
        std::ofstream f(path, std::ios::binary);
        for (int i = 0; i < 40; ++i) f << frame;
    }
    // A 300x300 dark blue picture with a 180x180 yellow square centred by 60-pixel margins; the
    // painter is ended before the image is saved as JPEG at quality 90.
    QImage cover(300, 300, QImage::Format_RGB32);
    cover.fill(QColor(40, 70, 120));
    QPainter paint(&cover);
    paint.fillRect(60, 60, 180, 180, QColor(230, 180, 60));
    paint.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "JPEG", 90);
    // The JPEG bytes are copied into a memory stream for SetPicture.
    TMemoryStream picture(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    // The tag's texts match the catalogue's first record, so the details shown agree with the grid
    // row.
    TID3v2Tag tag;
    tag.SetTitle("Morning Song");
    tag.SetArtist("Lena Hartwig");
    tag.SetAlbum("Northern Lights");
    tag.SetPicture("image/jpeg", 3, "", &picture);
    tag.WriteToFile(path);
}

// Builds the named dialog with the main window as parent and hands it to the caller; an unknown
// name gives nullptr.
QWidget* makeDialog(const std::string& name, TTunarisformular& w)
{
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    if (name == "scope")
        return new TRadioChoiceDialog(q(Texts().ApplicationTitle), q(Texts().ProcessDatabase), q(Texts().WholeOrFolders),
                                      {q(Texts().WholeDatabase), q(Texts().SelectFolders)}, &w);
    if (name == "folders") {
        auto* d = new TDirectorySelectForm(&w);
        // The folder dialog starts two levels above the settings folder and has one entry added.
        d->SetDirectory(QString::fromStdString(ExcludeTrailingPathDelimiter(w.Core().context.SettingsFolder) + "/../.."));
        d->AddClick();
        return d;
    }
    if (name == "columns") return new TSpaltenForm(w.Core().state.erg, w.Core().context.IniFileName, &w);
    if (name == "duration") return new TDurationForm(w.Core().context.IniFileName, &w);
    if (name == "settings") return new TSettingsForm(&w, w);
    if (name == "sqlexport") return new TSqlExportsettingsform(&w);
    if (name == "listselect") {
        auto* d = new TListeSelectform(&w);
        d->Liste()->addItems({"Kettle & Stone", "Lena Hartwig", "Mariposa Blue", "The Quiet Rooms"});
        // The second of the four artists is shown selected.
        d->Liste()->item(1)->setSelected(true);
        return d;
    }
    if (name == "userfield") {
        auto* d = new TUserfieldslect(&w);
        d->liste()->addItems({"Genre", "Composer", "Publisher", "Copyright", "Comment", "Track", "Duration"});
        d->liste()->setCurrentRow(0);
        return d;
    }
    // Two names give the same form.
    if (name == "rename" || name == "RenameForm") return new TRenameForm(w.Core().context.IniFileName, &w);
    if (name == "copylist") {
        auto* d = new TCopyForm(&w);
        // The copy list takes column 6 of result rows 1 to 3, the rows filled by the search the
        // window ran before the dialog is made.
        for (int r = 1; r <= 3; ++r) d->AddItem(w.Core().state.erg.Cells(6, r));
        return d;
    }
    if (name == "missingtags") return new TExportmissingtagsform(&w);
    if (name == "statistics") return new TStatistikform(&w);
    if (name == "csvsettings") return new TCSVSettingsForm(w.Core().context.IniFileName, &w);
    if (name == "about") {
        auto* d = new Tinfodialog(w.Core().context.IniFileName, &w);
        // The dialog must not delete itself on close, since the caller's unique_ptr deletes it.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        return d;
    }
    if (name == "message")
        return new QMessageBox(QMessageBox::Critical, QObject::tr("Error"), q(Texts().WaitForOperation), QMessageBox::Ok,
                               &w);
    return nullptr;
}

// Any argument that is not a known option becomes the output file, so the last such argument wins;
// "--style" takes a number, and std::stoi throws on other text.
int shot(const ProbeArgs& args)
{
    std::string out, dialog, lang;
    int style = 0;
    bool splash = false, player = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--style" && i + 1 < args.size()) style = std::stoi(args[++i]);
        else if (args[i] == "--splash") splash = true;
        else if (args[i] == "--player") player = true;
        else if (args[i] == "--dialog" && i + 1 < args.size()) dialog = args[++i];
        else if (args[i] == "--lang" && i + 1 < args.size()) lang = args[++i];
        else out = args[i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "shot: no output file\n");
        return 2;
    }
    // A throw-away home, so the picture never depends on (or touches) the user's settings.
    std::string home = (std::filesystem::temp_directory_path() / "tunaris-shot-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; if it fails the verb exits 1 without a message.
    if (!::mkdtemp(home.data())) return 1;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    // The offscreen platform is set only when no platform was chosen in the environment.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // "--lang de" is a German user with the built program's German module.
    if (!lang.empty()) ::setenv("LC_ALL", lang == "de" ? "de_DE.UTF-8" : lang.c_str(), 1);
    // The data folders are worked out after HOME and the XDG variables change, so they land in the
    // throw-away home.
    TDataFolders folders = InitDataFolders(TFolderEnvironment::FromProcess());
    folders.ProgramPath = TUNARIS_PROGRAM;
    folders.ProgramFolder = ExtractFilePath(folders.ProgramPath);
    // The player's song is a real file in the throw-away home; other shots show made-up paths.
    writeFixtureCatalogue(folders.SettingsFolder + "mp3.db", player ? home + "/Music/" : "/home/user/Music/");
    if (player) writeCoveredSong(home + "/Music/Lena Hartwig/Northern Lights/1 Morning Song.mp3");
    {
        // The style number is written, and the inner scope ends the ini object, before the window
        // is built.
        TMemIniFile ini(folders.IniFileName);
        ini.WriteInteger("Stil", "Stilnummer", style);
        ini.UpdateFileOrThrow();
    }

    int argc = 1;
    char arg0[] = "tunaris-probe";
    char* argv[] = {arg0, nullptr};
    // The application is made after the environment changes, so it starts on the chosen platform
    // and language.
    QApplication app(argc, argv);
    int rc = 0;
    if (splash) {
        // The splash may be null, which is reported as a write failure.
        TSplashScreen* s = ShowLoadingSplash(folders, GetUiLanguage());
        if (!s || !s->grab().save(QString::fromStdString(out))) {
            std::fprintf(stderr, "shot: cannot write %s\n", out.c_str());
            rc = 1;
        } else {
            PrintValue("file", out);
            PrintValue("text", s->Nachricht->text().toStdString());
        }
        delete s;
    } else {
        auto w = std::make_unique<TTunarisformular>(folders);
        w->show();
        // A message box of the start-up would wait for a click: close whatever opens.
        QTimer closer;
        // While FormCreate runs, the timer closes any modal widget every 50 ms; it is stopped once
        // FormCreate returns.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        closer.start(50);
        w->FormCreate();
        closer.stop();
        // "Lena" in the artist box and a dispatched key-up search fill the grid before the
        // picture; processEvents lets the window update.
        w->findChild<QComboBox*>("Artist")->setEditText("Lena");
        w->Core().Dispatch([&w] { w->Core().search.KayUpSearch('A'); });
        QApplication::processEvents();
        if (player) {
            // trigger is used only when the internal player is off, so the shot always has it on.
            QAction* internal = w->findChild<QAction*>(kUseintrnalPlayer1);
            if (!internal->isChecked()) internal->trigger();
            TResultGrid& erg = w->Core().state.erg;
            // The row whose first column is "Morning Song" is made current; with several such rows
            // the last one wins.
            for (int r = 1; r < erg.RowCount(); ++r)
                if (erg.Cells(0, r) == "Morning Song") erg.SetRow(r);
            w->Core().player.ShowSongInfo();
            QApplication::processEvents();
        }
        QWidget* target = w.get();
        std::unique_ptr<QWidget> d;
        if (!dialog.empty()) {
            d.reset(makeDialog(dialog, *w));
            if (!d) {
                std::fprintf(stderr, "shot: unknown dialog '%s' (scope, folders, columns, duration, settings, sqlexport, listselect, userfield, rename, copylist, csvsettings, about, message, missingtags, statistics)\n",
                             dialog.c_str());
                rc = 2;
            } else {
                d->show();
                QApplication::processEvents();
                target = d.get();
            }
        }
        if (rc == 0) {
            // The picture is of the dialog when one was made, otherwise of the main window.
            if (!target->grab().save(QString::fromStdString(out))) {
                std::fprintf(stderr, "shot: cannot write %s\n", out.c_str());
                rc = 1;
            } else {
                PrintValue("file", out);
                // The caption printed is the main window's title even for a dialog.
                PrintValue("caption", w->windowTitle().toStdString());
            }
        }
        // The dialog is destroyed before the main window it was parented to is closed.
        d.reset();
        w->close();
    }
    std::error_code ec;
    // The throw-away home is removed at the end; a removal error goes into ec and is ignored.
    std::filesystem::remove_all(home, ec);
    return rc;
}

ProbeVerb reg("shot", "OUT.png [--style N | --splash | --player] [--lang de] | --dialog NAME OUT.png [--lang de]", shot);
} // namespace
