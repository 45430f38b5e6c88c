// The German module beside the program: German layouts, texts, box words and help file
// for a German user; English for everyone else and whenever the module does not load.
#include "app/start_up.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/data_folder.h"
#include "catalogue/store/product_addresses.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/german_texts.h"
#include "catalogue/texts/ui_language.h"
#include "core/tunaris_core.h"
#include "ui/dialogs/ask_scope_dialog.h"
#include "ui/dialogs/copy_form.h"
#include "ui/dialogs/csv_settings_form.h"
#include "ui/dialogs/directory_select_form.h"
#include "ui/dialogs/duration_form.h"
#include "ui/dialogs/export_form.h"
#include "ui/dialogs/export_missing_tags_form.h"
#include "ui/dialogs/liste_select_form.h"
#include "ui/dialogs/rename_form.h"
#include "ui/dialogs/settings_form.h"
#include "ui/dialogs/spalten_form.h"
#include "ui/dialogs/sql_export_settings_form.h"
#include "ui/dialogs/statistik_form.h"
#include "ui/dialogs/userfield_select_form.h"
#include "ui/services/info_dialog.h"
#include "ui/window/qt_frontend.h"
#include "ui/window/tunarisformular.h"

#include "catalogue/store/ini_file.h"
#include "support/https_test_server.h"
#include "support/landed_section.h"
#include "support/temp_folder.h"
#include "ui/ui_test_support.h"
#include "ui/url_catcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {
// Each test gets a temp tree with its own home, data and config folders, plus a program path under
// prog/, so the German module is looked for beside prog/tunaris. The catalogue is written with 8
// songs so that captions can be checked for "8 Songs".
class Language : public ::testing::Test {
protected:
    TempFolder t;
    TDataFolders folders;

    void SetUp() override
    {
        TFolderEnvironment env;
        env.Home = t / "home";
        env.XdgDataHome = t / "data";
        env.XdgConfigHome = t / "config";
        env.ProgramPath = t / "prog/tunaris";
        t.mkdir("prog");
        // The folders used below (settings, program folder, program path, ini file) come from
        // InitDataFolders over this environment.
        folders = InitDataFolders(env);
        writeCatalogue(8);
    }
    // Installs an empty text set and drops LC_ALL so a German run leaves nothing behind. Loops
    // call this themselves between passes.
    void TearDown() override
    {
        InstallTexts({});
        ::unsetenv("LC_ALL");
    }

    // Writes n records titled "Song i" with files /m/i.mp3 to mp3.db in the settings folder. The
    // window's caption reports that count.
    void writeCatalogue(int n)
    {
        TSongTable table;
        for (int i = 0; i < n; ++i) {
            Datenrecord r{};
            SetRecordText(r.Titel, "Song " + std::to_string(i));
            r.Dateiname.SetBytes("/m/" + std::to_string(i) + ".mp3");
            table.Add(r);
        }
        ASSERT_TRUE(SaveDatabase(folders.SettingsFolder + "mp3.db", n, table));
    }
    // Copies the built German module to the program path plus ext, e.g. prog/tunaris.DEU.
    // copy_file with default options fails when the target exists, which is why loops remove the
    // file before the next pass.
    void putModule(const char* ext)
    {
        std::filesystem::copy_file(TUNARIS_GERMAN_MODULE, folders.ProgramPath + ext);
    }

    // The window after its start, in the language of that locale.
    QStringList captions; // every caption the window showed during its start

    // The locale is set before the window is built, so everything the start reads from it already
    // sees the requested language.
    std::unique_ptr<TTunarisformular> start(const char* locale)
    {
        ::setenv("LC_ALL", locale, 1);
        auto w = std::make_unique<TTunarisformular>(folders);
        captions.clear();
        // Collects every caption, because the one naming the song count may be replaced later in
        // the start.
        QObject::connect(w.get(), &QWidget::windowTitleChanged, [this](const QString& c) { captions << c; });
        // The start's own messages (none expected) would wait for a click.
        QTimer closer;
        // Every 20 ms, closes whatever modal widget is active, so an unexpected message during
        // FormCreate cannot block the test. The timer dies when start returns.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        closer.start(20);
        w->FormCreate();
        return w;
    }
};

// Precondition: the menu bar holds a QMenu with that object name.
QString menuTitle(TTunarisformular& w, const char* name) { return w.menuBar()->findChild<QMenu*>(name)->title(); }

// The caption and button texts of the message box that show() brings up; its last
// button (No or OK) answers it.
QStringList boxWords(const std::function<void()>& show)
{
    QStringList words;
    // The callback runs once the box shows. Clicking the last button ends the box, so show()
    // returns with the words filled in.
    AnswerNextModal([&words](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        words << box->windowTitle();
        for (QAbstractButton* b : box->buttons()) words << b->text();
        box->buttons().last()->click();
    });
    show();
    return words;
}

} // namespace

TEST_F(Language, GermanModuleBesideTheProgram)
{
    // The locale is Austrian, yet German is expected, so any de_ locale counts once the module
    // loads.
    putModule(".DEU");
    auto w = start("de_AT.UTF-8");
    EXPECT_EQ(menuTitle(*w, "Files1").toStdString(), "&Datei");
    EXPECT_EQ(menuEntry(w.get(), "NewDatabase")->text(), "&Neue Datenbank");
    EXPECT_EQ(menuEntry(w.get(), "NewDatabase")->toolTip(), "Neue Datenbank");
    EXPECT_EQ(child<QLabel>(w.get(), "Titellabel")->text(), "Titel:");
    EXPECT_TRUE(captions.contains("Tunaris, 8 Songs katalogisiert")) << captions.join(" | ").toStdString();
    EXPECT_EQ(w->HelpFile().toStdString(), folders.ProgramFolder + "Tunaris-Deutsch-help.html");
    EXPECT_EQ(w->homepage.toStdString(), kHomepageGerman);
    EXPECT_EQ(Texts().Searching, "Tunaris: Suche ...");
    EXPECT_EQ(Texts().FieldNames[2], "Komponist");

    // Each box yields its caption and then its buttons in order. For Confirm the last button is
    // Nein, so the test answers No.
    EXPECT_EQ(boxWords([&] { w->Ui().ShowMessage(TMsgKind::Error, "x", 0); }), QStringList({"Fehler", "OK"}));
    EXPECT_EQ(boxWords([&] { w->Ui().ShowMessage(TMsgKind::Warning, "x", 0); }), QStringList({"Warnung", "OK"}));
    EXPECT_EQ(boxWords([&] { w->Ui().Confirm("x", 0, TDefaultAnswer::No); }), QStringList({"Bestätigen", "&Ja", "&Nein"}));
}

TEST_F(Language, SearchPanelLabelsShowTheirWholeText)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The module is put back in each pass because the pass removes it at its end. The English
        // run has it too and stays English through its locale.
        putModule(".DEU");
        auto w = start(locale);
        const QWidget* group = w->findChild<QWidget*>("GroupBox1");
        for (QLabel* l : child<QWidget>(w.get(), "Panel2")->findChildren<QLabel*>()) {
            // The picture and the user-field label are left out of the width check.
            if (l == child<QLabel>(w.get(), "Bild") || l->objectName() == "Userfieldlabel") continue;
            SCOPED_TRACE(l->text().toStdString());
            // The drawn width of the text must fit the label's content area, and the label must
            // end inside the group box, so no word is clipped in either language.
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
            EXPECT_LE(l->geometry().right(), group->contentsRect().right());
        }
        // The window goes first, then the texts and locale are reset, then the module file is
        // removed so putModule can copy it again.
        w.reset();
        TearDown();
        std::filesystem::remove(folders.ProgramPath + ".DEU");
    }
}

// module is an empty string for no module, and page is the base name that each context's address
// is built from.
struct HelpCase {
    const char* name;
    const char* locale;
    const char* module; // "" none
    const char* page;   // without ".html"
};
const HelpCase kHelpCases[] = {
    {"English", "en_US.UTF-8", "", "tunaris-help"},
    {"German", "de_DE.UTF-8", ".DEU", "Tunaris-Deutsch-help"},
};

// The built help pages (each language's page, its section pages, the style sheet) beside
// the program.
void putHelpPages(const std::string& programFolder)
{
    // Matching on "-help" picks up the files of both languages, tunaris-help and
    // Tunaris-Deutsch-help. copy_file fails on an existing target, so this runs once per test.
    for (const auto& e : std::filesystem::directory_iterator(TUNARIS_PROGRAM_FOLDER))
        if (e.path().filename().string().find("-help") != std::string::npos)
            std::filesystem::copy_file(e.path(), programFolder + e.path().filename().string());
}

// Desktop openers drop the "#section" of an address: F1 and the help buttons ask for a page
// of the section's own, which a browser follows to the section.
TEST_F(Language, F1AndTheHelpButtonOpenThePageOfTheirContextWhichLandsOnItsSection)
{
    putHelpPages(folders.ProgramFolder);
    std::vector<std::string> pages, expected;
    for (const HelpCase& c : kHelpCases) {
        SCOPED_TRACE(c.name);
        UrlCatcher desktop;
        // Sends file: URLs to the catcher, so no real opener starts and the requested addresses
        // can be compared.
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        if (*c.module) putModule(c.module);
        auto w = start(c.locale);
        w->show();
        // F1 with the focus in the title box and a click on the help button both ask for context
        // 100.
        ClickInto(child<QComboBox>(w.get(), "Titel"));
        PressKey(Qt::Key_F1);
        ClickInto(w->findChild<QWidget*>("ShowHelp1Button"));
        // F1 in a message box opens the section of the message's context.
        AnswerNextModal([](QWidget* box) {
            EXPECT_TRUE(TakeKeyboard(box));
            PressKey(Qt::Key_F1);
            box->close();
        });
        // The third argument is the message's help context, 900, so F1 in this box asks for the
        // -900 page.
        w->Ui().ShowMessage(TMsgKind::Error, "Please Build first an Database!", 900);
        // And in the Info box.
        menuEntry(w.get(), "Info1")->trigger();
        auto* info = w->findChild<QDialog*>("infodialog");
        ASSERT_NE(info, nullptr);
        ClickInto(info->findChild<QWidget*>("Versionlabel"));
        PressKey(Qt::Key_F1);
        info->close();
        QStringList asked;
        for (const QUrl& u : desktop.urls) asked << u.toString();
        const QString page = QUrl::fromLocalFile(QString::fromStdString(folders.ProgramFolder + c.page)).toString();
        // Four requests in order: the title box and the help button (100 each), the message box
        // (900) and the Info box (32000).
        EXPECT_EQ(asked.join(' ').toStdString(),
                  QStringList({page + "-100.html", page + "-100.html", page + "-900.html", page + "-32000.html"})
                      .join(' ')
                      .toStdString());
        // Every help context the program uses has its page.
        for (int context : {0, 100, 300, 900, 910, 32000}) {
            // For each language, records the page of each context and where a browser should land.
            // For example, tunaris-help-900.html should end at tunaris-help.html#context-900 in
            // section context-900.
            pages.push_back(QString("%1-%2.html").arg(page).arg(context).toStdString());
            expected.push_back(QString("%1.html#context-%2 context-%2").arg(page).arg(context).toStdString());
        }
        QDesktopServices::unsetUrlHandler("file");
        w.reset();
        TearDown();
        if (*c.module) std::filesystem::remove(folders.ProgramPath + c.module);
    }
    // Landing needs a real browser. Without chromium, only the requested addresses above are
    // checked.
    if (!HaveChromium()) GTEST_SKIP() << "no chromium to open the pages in";
    std::vector<std::string> landed;
    for (const TLanding& l : LandedSections(pages)) landed.push_back(l.url + " " + l.section);
    EXPECT_EQ(landed, expected);
}

TEST_F(Language, AHelpPageThatIsMissingOrThatNothingOpensIsNamedInAMessage)
{
    // Keyed by case name. " opener" marks the pass where the page exists but nothing can open it.
    const std::map<std::string, std::string> said = {
        {"English", "The help page \"" + folders.ProgramFolder + "tunaris-help-100.html\" is missing. It is installed "
                                                                 "beside the program."},
        {"German", "Die Hilfeseite \"" + folders.ProgramFolder + "Tunaris-Deutsch-help-100.html\" fehlt. Sie wird neben "
                                                                 "dem Programm installiert."},
        {"English opener", "No program to show the help page \"" + folders.ProgramFolder + "tunaris-help-100.html\" was "
                                                                                           "found. Open it in a web browser."},
        {"German opener", "Kein Programm zum Anzeigen der Hilfeseite \"" + folders.ProgramFolder +
                              "Tunaris-Deutsch-help-100.html\" gefunden. Öffnen Sie sie in einem Webbrowser."},
    };
    // First pass: no pages, with the catcher installed. Second pass: pages copied and no handler
    // set.
    for (bool shipped : {false, true}) {
        // Shipped: the pages are there, but the desktop has no opener (the offscreen platform has none).
        if (shipped) putHelpPages(folders.ProgramFolder);
        for (const HelpCase& c : kHelpCases) {
            const std::string name = std::string(c.name) + (shipped ? " opener" : "");
            SCOPED_TRACE(name);
            UrlCatcher desktop;
            // The catcher is set only when the pages are missing. It must stay empty, so the test
            // expects the missing file to be reported without asking the desktop to open anything.
            if (!shipped) QDesktopServices::setUrlHandler("file", &desktop, "open");
            if (*c.module) putModule(c.module);
            auto w = start(c.locale);
            w->show();
            ClickInto(child<QComboBox>(w.get(), "Titel"));
            QString text;
            AnswerNextModal([&text](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                ASSERT_NE(box, nullptr);
                text = box->text();
                box->close();
            });
            // F1 in the title box asks for context 100, hence -100.html in every expected text.
            PressKey(Qt::Key_F1);
            EXPECT_EQ(text.toStdString(), said.at(name));
            EXPECT_TRUE(desktop.urls.isEmpty());
            if (!shipped) QDesktopServices::unsetUrlHandler("file");
            w.reset();
            TearDown();
            if (*c.module) std::filesystem::remove(folders.ProgramPath + c.module);
        }
    }
}

TEST_F(Language, EnglishUnlessAGermanUserHasAModuleThatLoads)
{
    struct Case {
        const char* name;
        const char* locale;
        const char* module; // "" none, else the extension; "garbage" a ".DEU" file that is no module
        bool german;
    };
    // A .DE module alone loads. A broken .DEU falls back to English unless a .DE module also
    // loads. Other locales stay English even with a module present, and de_CH without a module
    // stays English.
    const Case cases[] = {
        {"German user, short name only", "de_DE.UTF-8", ".DE", true},
        {"German user, garbage module", "de_DE.UTF-8", "garbage", false},
        {"German user, garbage module and a short one that loads", "de_DE.UTF-8", "garbage.DE", true},
        {"French user", "fr_FR.UTF-8", ".DEU", false},
        {"English user", "en_US.UTF-8", ".DEU", false},
        {"German user, no module", "de_CH", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both extensions are removed first, so each case starts with only its own files.
        for (const char* ext : {".DEU", ".DE"}) std::filesystem::remove(folders.ProgramPath + ext);
        std::string module = c.module;
        // A garbage case writes a .DEU file that is no module. The rest of the string then names
        // the real module to add: "garbage.DE" leaves ".DE", and "garbage" leaves nothing.
        if (module.starts_with("garbage")) {
            t.write("prog/tunaris.DEU", "not a translation file at all");
            module.erase(0, 7);
        }
        if (!module.empty()) putModule(module.c_str());
        auto w = start(c.locale);
        EXPECT_EQ(menuTitle(*w, "Files1").toStdString(), c.german ? "&Datei" : "&Files");
        EXPECT_TRUE(captions.contains(c.german ? "Tunaris, 8 Songs katalogisiert" : "Tunaris, 8 Songs catalogized"));
        EXPECT_EQ(w->HelpFile().toStdString(), folders.ProgramFolder + (c.german ? "Tunaris-Deutsch-help.html" : "tunaris-help.html"));
        EXPECT_EQ(w->homepage.toStdString(), c.german ? kHomepageGerman : kHomepageEnglish);
        // The splash speaks the user's language, module or not.
        EXPECT_EQ(SplashText(GetUiLanguage()).startsWith("Lade"), std::string(c.locale).starts_with("de"));
        w.reset();
        InstallTexts({});
    }
}

namespace {
// Every visible layout text of a window and its children, keyed by where it sits.
std::map<QString, QString> layoutTexts(QWidget* root)
{
    std::map<QString, QString> out;
    std::map<QString, int> seen;
    auto put = [&](QObject* o, const char* what, const QString& text) {
        if (text.isEmpty()) return;
        // The key is class/name#n/kind, where n counts earlier texts of the same class, name and
        // kind. Unnamed widgets of one class therefore get keys such as QLabel/#0/text and
        // QLabel/#1/text. English and German keys match only if both runs create widgets in the
        // same order.
        const QString key = QString("%1/%2#%3/%4").arg(o->metaObject()->className(), o->objectName()).arg(seen[QString(o->metaObject()->className()) + o->objectName() + what]++).arg(what);
        out[key] = text;
    };
    auto widgetTexts = [&](QWidget* w) {
        put(w, "tip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) put(w, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) put(w, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) put(w, "title", g->title());
        if (auto* m = qobject_cast<QMenu*>(w)) put(w, "title", m->title());
        // Captions are taken only from top-level windows.
        if (w->isWindow()) put(w, "caption", w->windowTitle());
    };
    widgetTexts(root);
    for (QWidget* w : root->findChildren<QWidget*>()) widgetTexts(w);
    for (QAction* a : root->findChildren<QAction*>()) {
        put(a, "text", a->text());
        put(a, "tip", a->toolTip());
    }
    return out;
}

// The window and the dialogs a shot can show, each built fresh in the language in use.
std::vector<std::unique_ptr<QWidget>> dialogsOf(TTunarisformular& w)
{
    const std::string& ini = w.Core().context.IniFileName;
    std::vector<std::unique_ptr<QWidget>> d;
    // Each dialog is built after start, so it takes the texts installed for that start's language.
    d.emplace_back(new TRadioChoiceDialog(QString::fromStdString(Texts().ApplicationTitle),
                                          QString::fromStdString(Texts().ProcessDatabase),
                                          QString::fromStdString(Texts().WholeOrFolders),
                                          {QString::fromStdString(Texts().WholeDatabase),
                                           QString::fromStdString(Texts().SelectFolders)},
                                          &w));
    d.emplace_back(new TDirectorySelectForm(&w));
    d.emplace_back(new TSpaltenForm(w.Core().state.erg, ini, &w));
    d.emplace_back(new TDurationForm(ini, &w));
    d.emplace_back(new TSettingsForm(&w, w));
    d.emplace_back(new TSqlExportsettingsform(&w));
    d.emplace_back(new TListeSelectform(&w));
    d.emplace_back(new TUserfieldslect(&w));
    d.emplace_back(new TRenameForm(ini, &w));
    d.emplace_back(new TCopyForm(&w));
    d.emplace_back(new TCSVSettingsForm(ini, &w));
    d.emplace_back(new TStatistikform(&w));
    d.emplace_back(new TExportmissingtagsform(&w));
    d.emplace_back(new Texportformular(w.Core().context.Csv, &w));
    return d;
}
} // namespace

TEST_F(Language, NoLayoutTextStaysEnglishInGermanMode)
{
    auto snapshot = [&](const char* locale) {
        auto w = start(locale);
        // Index 0 is the main window, followed by one entry per dialog in dialogsOf order, so
        // english[i] and german[i] describe the same widget.
        std::vector<std::map<QString, QString>> texts = {layoutTexts(w.get())};
        for (auto& d : dialogsOf(*w)) texts.push_back(layoutTexts(d.get()));
        return texts;
    };
    putModule(".DEU");
    // The module is present in both runs, so only the locale decides the language.
    const auto english = snapshot("en_US.UTF-8");
    const auto german = snapshot("de_DE.UTF-8");
    ASSERT_EQ(english.size(), german.size());
    // Words that read the same in German and the look names; folder paths are data.
    const std::set<QString> same = {
        "OK", "&OK", "Genre", "Album", "Album:", "Copyright", "Position:", "Test", "Export", "Standard", "Stil", "Min", "s",
        "&Info", "Info", "HTML (*.html)", "Tunaris", "Windows XP", "Windows-Vista", "Windows 7", "Windows 8",
        "Windows 10", "Office 2016 White", "Office 2016 Gray", "Office 2016 Black", "Office 2013 White",
        "Office 2013 Silver", "Office 2013 Gray", "Office 2010 Blue", "Office 2010 Silver", "Office 2010 Black",
        "Visual Studio 2005", "..."};
    int compared = 0;
    for (size_t i = 0; i < english.size(); ++i)
        for (const auto& [where, text] : english[i]) {
            auto it = german[i].find(where);
            // Texts with no German counterpart under the same key are skipped, along with the
            // shared words and folder paths.
            if (it == german[i].end() || same.count(text) || text.startsWith('/')) continue;
            ++compared;
            EXPECT_NE(it->second.toStdString(), text.toStdString()) << where.toStdString();
        }
    // Needing more than 300 comparisons stops the test from passing just because the keys failed
    // to line up.
    EXPECT_GT(compared, 300);
}

// The CSV caption line and the HTML column heads name the fields as the chooser lists
// them, and the SQL export captions the chooser as its layout does, in either language.
TEST_F(Language, ChooserEntriesAndCaptionAreTheCoreTexts)
{
    putModule(".DEU");
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        auto w = start(locale);
        {
            // Built inside the block so it is gone before the window is reset.
            TSqlExportsettingsform chooser(w.get());
            EXPECT_EQ(chooser.windowTitle().toStdString(), Texts().SqlExportSettings);
            auto* liste = chooser.findChild<QListWidget*>("liste");
            ASSERT_NE(liste, nullptr);
            ASSERT_EQ(liste->count(), kExportFieldCount);
            for (int k = 0; k < kExportFieldCount; ++k)
                EXPECT_EQ(liste->item(k)->text().toStdString(), Texts().ChooserFields[static_cast<size_t>(k)]) << k;
        }
        w.reset();
        InstallTexts({});
    }
}

// The user-field chooser, opened with its key, shows its caption and every entry whole
// in either language ("Original-Veröffentlichungsdatum" is the longest entry).
TEST_F(Language, UserFieldChooserShowsItsCaptionAndEntriesWhole)
{
    putModule(".DEU");
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        auto w = start(locale);
        w->show();
        ClickInto(child<QComboBox>(w.get(), "Titel"));
        QString caption;
        QStringList cut;
        AnswerNextModal([&](QWidget* m) {
            caption = m->windowTitle();
            // A title bar draws the caption in bold beside the window icon and up to three
            // buttons of about 32 pixels each.
            QFont bold = m->font();
            bold.setBold(true);
            // The four 32-pixel slots add 128 pixels to the width of the bold caption. A caption
            // 300 pixels wide therefore needs a dialog at least 428 pixels wide.
            if (QFontMetrics(bold).horizontalAdvance(caption) + 4 * 32 > m->width()) cut << caption;
            auto* liste = child<QListWidget>(m, "liste");
            // Each entry needs the focus-frame margin plus one pixel on both sides; a margin of 2
            // gives 6.
            const int margins = 2 * (liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 1);
            for (int i = 0; i < liste->count(); ++i) {
                const QString entry = liste->item(i)->text();
                if (liste->fontMetrics().horizontalAdvance(entry) + margins > liste->viewport()->width()) cut << entry;
            }
            EXPECT_TRUE(TakeKeyboard(m));
            PressKey(Qt::Key_Escape);
            if (m->isVisible()) m->close(); // the key went elsewhere: no wait for ever
        });
        // Ctrl+U with the focus in the title box opens the user-field chooser.
        PressKey(Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(caption.toStdString(), Texts().SelectUserfield);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
        w.reset();
        TearDown();
    }
}

// The about box's own message boxes speak German in German mode, captions and buttons.
TEST_F(Language, AboutBoxMessagesSpeakGerman)
{
    putModule(".DEU");
    auto w = start("de_DE.UTF-8");
    HttpsTestServer server;
    TMemIniFile ini(folders.IniFileName);
    // Points the update check at the local test server by writing BaseUrl into the ini file that
    // Tinfodialog is built with.
    ini.WriteString("Update", "BaseUrl", server.Url("/download/"));
    ASSERT_TRUE(ini.UpdateFile());
    struct Case {
        const char* version; // on the server
        QStringList words;   // caption and buttons of the box the check shows
    } cases[] = {
        {"99,1", {"Bestätigen", "&Ja", "&Nein"}}, // newer: asks before it downloads
        {"0,1", {"Informationen", "OK"}},         // not newer
        {"v1", {"Fehler", "OK"}},                 // unreadable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        server.Put("/download/tunaris.ver", c.version);
        // QPointer turns null if the dialog is destroyed during the check, and delete on null does
        // nothing.
        QPointer<Tinfodialog> box = new Tinfodialog(folders.IniFileName, w.get(), 0);
        box->Zipname = "tunaris.zip";
        // The test server's CA file lets the check accept that server's certificate.
        box->TrustedCaFile = server.CaFile();
        box->show();
        EXPECT_EQ(boxWords([&] {
                      box->Getnewversionclick();
                      // The check goes on from the event loop; its button is back once it has ended.
                      EXPECT_TRUE(QTest::qWaitFor([&] { return box->Getnewversion()->isEnabled(); }, 60000));
                  }),
                  c.words);
        // Deleted on every pass so that each case starts with a fresh dialog.
        delete box;
    }
}

// The save dialog's question before it replaces a file speaks German, with No on Enter.
TEST_F(Language, SaveDialogAsksInGermanBeforeItReplacesAFile)
{
    putModule(".DEU");
    auto w = start("de_DE.UTF-8");
    w->show();
    w->activateWindow();
    // The window must be active so that the simulated keys reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const std::string target = t.write("out/liste.html", "kept");
    QStringList words;
    // Runs the HTML export of the search result only. The callback receives the save dialog.
    ExportResultAsHtml(*w, "Nur Suchergebnis", [&](QFileDialog* d) {
        SaveOverAFile(d, QString::fromStdString(t / "out/liste"), [&](QMessageBox* box) {
            words = QuestionWords(box);
            // No is the default, so Return declines the replace, and the target keeps its content
            // "kept", which is checked at the end.
            PressKey(Qt::Key_Return);
        });
        // After No, the save dialog is back as the active modal widget.
        EXPECT_EQ(QApplication::activeModalWidget(), d);
        ClickInto(d->findChild<QLineEdit*>("fileNameEdit"));
        PressKey(Qt::Key_Escape);
        // reject() is called only when Escape did not close the dialog, so the export ends without
        // writing.
        if (d->isVisible()) d->reject();
    });
    EXPECT_EQ(words, QStringList({"Bestätigen", "liste.html ist bereits vorhanden.\nWollen Sie die Datei ersetzen?",
                                  "&Ja", "&Nein", "&Nein"}));
    EXPECT_EQ(ReadFileBytes(target), "kept");
}
