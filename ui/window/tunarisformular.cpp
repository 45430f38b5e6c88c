/*
 * Builds the main catalogue window and binds it to the core. The constructor lays out the menus
 * and tool bar from the static tables, then the search panel, status bar and timers. It then
 * creates the QtFrontend over those widgets, the player and the TTunarisCore, and only then the
 * result grid, which shows the core's grid. Entries run their commands through runAction and
 * commands_, which hand them to core_->Dispatch. An application-wide event filter handles hints,
 * type-ahead keys, clicks on the player bars and wheel scrolling. FormCreate must follow
 * construction: it loads the settings and starts the core; FormClose saves them.
 */
#include "ui/window/tunarisformular.h"

#include "catalogue/lists/result_grid.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/data_folder.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/store/product_addresses.h"
#include "catalogue/store/write_failure.h"
#include "catalogue/texts/german_texts.h"
#include "catalogue/texts/texts.h"
#include "catalogue/texts/ui_language.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "platform/format.h"
#include "ui/dialogs/copy_form.h"
#include "ui/dialogs/duration_form.h"
#include "ui/dialogs/export_form.h"
#include "ui/dialogs/settings_form.h"
#include "ui/dialogs/spalten_form.h"
#include "ui/services/german_module.h"
#include "ui/services/info_dialog.h"
#include "ui/services/qt_player.h"
#include "ui/widgets/form_state_widgets.h"
#include "ui/widgets/program_icon.h"
#include "ui/widgets/styles.h"
#include "ui/window/qt_frontend.h"
#include "ui/window/result_grid_view.h"

#include <QAbstractTableModel>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Toggle and ToggleOn: the entry's command sets its check mark itself. Mark: a check mark
// Qt flips, which the command only reads.
enum class Check {
    // An entry without a check mark.
    None,
    // Qt's flip is undone before the command runs, so the command sees the old mark and sets the
    // new one itself; the entry starts unmarked.
    Toggle,
    // Works as Toggle, but the entry starts marked.
    ToggleOn,
    // Qt's flip stands, and the command reads the new mark.
    Mark,
    // A member of the exclusive type-ahead group: the group moves the mark, and runAction leaves
    // it alone.
    Radio,
    // A member of the style group, where at most one entry is marked; ApplyStyle sets the marks by
    // style number.
    Style
};

// SetCommand stores this answer per entry and runAction reads it; Mark, Radio and Style entries
// keep the mark Qt gives them.
bool commandSetsMark(Check c) { return c == Check::Toggle || c == Check::ToggleOn; }

using W = TTunarisformular;
// What an entry runs, through the core's dispatcher: a command of one of the core's groups
// or one of the window's own. The sender is the entry (its tag chooses among entries of a kind).
using MenuCommand = void (*)(W& w, QAction* sender);

// The entry's data holds its table tag, which makeAction sets: "ofGenres1" has tag 3, so its
// statistics call receives 3.
int tagOf(QAction* sender) { return sender->data().toInt(); }
// The radio entries carry tags 0 to 6 in the order they are listed, with "None (disabled)" as 0.
void typeAhead(W& w, QAction* sender) { w.Core().search.NTypeAheadSettingsClick(tagOf(sender)); }
void statistics(W& w, QAction* sender) { w.Core().evaluationExports.StatisticsClick(tagOf(sender)); }
void folderSummary(W& w, QAction* sender) { w.Core().evaluationExports.FolderSummary(tagOf(sender)); }
// The entry itself is passed on, since its tag is the style number.
void setzeStil(W& w, QAction* sender) { w.SetzeStil(sender); }

// Captions and hints are marked for translation here and translated where the entries are
// made ("short|long" hints as one text).

// One entry of the main menu: level 0 opens a menu, 1 is an entry, 2 an entry of the
// submenu opened by the last level-1 entry with a null caption list ("-" is a separator).
// Entries without a command stay disabled unless they are check marks.
struct MenuEntry {
    // buildMenus reads the table in order. A level-1 entry opens a submenu exactly when the next
    // entry has level 2. Level-1 entries go into the menu of the last level-0 entry, so the table
    // must start with level 0.
    int level;
    // The key of actions_ and commands_, and the object name. A name used twice across the tables
    // would replace the earlier action and its command.
    const char* name;
    // A source text for tr(), applied by retranslateUi; "-" turns the entry into a separator.
    const char* caption;
    // Read as a Latin-1 key sequence; an empty text sets no shortcut.
    const char* shortcut = "";
    const char* hint = "";
    // Stored in the action's data. For commands shared by several entries it picks the variant;
    // for "Stil" entries it is the style number.
    int tag = 0;
    Check check = Check::None;
    // Null leaves the entry disabled unless it can be checked; entries that open a submenu never
    // use it.
    MenuCommand run = nullptr;
};

// Menus appear in table order. "Summary1" opens a submenu because "ofArtists1" after it has level
// 2. "Test1" has neither a command nor a check, so it ends up disabled.
const MenuEntry kMainMenu[] = {
    {
        .level = 0,
        .name = "Files1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Files"),
    },
    {
        .level = 1,
        .name = "NewDatabase",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&New Database"),
        .shortcut = "Ctrl+N",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "New Database|Empty Database and build a new one"),
        .run = [](W& w, QAction*) { w.Core().maintenance.NewDatabaseClick(); },
    },
    {
        .level = 1,
        .name = "Synchronize1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Synchronize"),
        .shortcut = "Ctrl+S",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Synchronize|Clears from deleted files, append new titles and update the tag fields"),
        .run = [](W& w, QAction*) { w.Core().maintenance.Synchronize1Click(); },
    },
    {
        .level = 1,
        .name = "AppendtoDatabase1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Append to Database"),
        .shortcut = "Ctrl+A",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Append to Database|Append new Songs to the existing Database"),
        .run = [](W& w, QAction*) { w.Core().maintenance.AppendToDatabase(); },
    },
    {
        .level = 1,
        .name = "ReplaceTags",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Replace with actual Tags"),
        .shortcut = "Ctrl+R",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Replace|Replace Tag information with actual Tags of the songs"),
        .run = [](W& w, QAction*) { w.Core().maintenance.ReplaceTagsClick(); },
    },
    {
        .level = 1,
        .name = "ClearfromSongsmissing1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Clear from Songs missing"),
        .shortcut = "Ctrl+C",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Clear|Delte records for songs which were deleted or moved form the harddisk"),
        .run = [](W& w, QAction*) { w.Core().maintenance.CleardeletedfilesbuttonClick(); },
    },
    {
        .level = 1,
        .name = "N1",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "MissingTags",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Create &Missing Tags file"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Missing Tags|Create File containing all Songs with missing Id3 Tags"),
        .run = [](W& w, QAction*) { w.Core().evaluationExports.MissingTagsClick(); },
    },
    {
        .level = 1,
        .name = "CreateDuplicateTitlesFile1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Create Duplicate Titles File as CSV"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Duplicates|Create a file with songs from the same Artist which are double or more time in the database"),
        .run = [](W& w, QAction*) { w.Core().duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); },
    },
    {
        .level = 1,
        .name = "CreateDuplicateTitlesFileinHTML1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Create Duplicate Titles File in HTML"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Duplicates|Create a file with songs from the same Artist which are double or more time in the database in HTML Format"),
        .tag = 1,
        .run = [](W& w, QAction*) { w.Core().duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesHtml); },
    },
    {
        .level = 1,
        .name = "ReplaceFilenamewithTagInformations1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Replace Filename with Tag Informations"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Function to correct Filename which are not reflect the name or to delete prefix Numbers form the Filename"),
        .run = [](W& w, QAction*) { w.Core().rename.ReplaceFilenamewithTagInformations1Click(); },
    },
    {
        .level = 1,
        .name = "N2",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "Close1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Close"),
        .shortcut = "Ctrl+W",
        .run = [](W& w, QAction*) { w.BeendenbutClick(); },
    },
    {
        .level = 1,
        .name = "Test1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Test"),
    },
    {
        .level = 0,
        .name = "Export1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export"),
    },
    {
        .level = 1,
        .name = "ExportasCSVFile1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Export as CSV File"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Export CSV|Export Selection or the whole database as Comma-separated Values"),
        .run = [](W& w, QAction*) { w.Core().exports.CsvexporTClick(); },
    },
    {
        .level = 1,
        .name = "ExportasText1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export as Text"),
        .shortcut = "Ctrl+T",
        .run = [](W& w, QAction*) { w.Core().exports.ExportasText1Click(); },
    },
    {
        .level = 1,
        .name = "ExportasSQL1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export Selection as SQL"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Export SQL|Create SQL Script and SQL-Lite Database"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportasSQL1Click(); },
    },
    {
        .level = 1,
        .name = "ExportallTagsasSQLScript1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export Database as SQL-lite DB and Script"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Scans the whole File Tree and readout every Tag and create a Textfile for an SQL Import"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportallTagsasSQLScript1Click(); },
    },
    {
        .level = 1,
        .name = "ExportDatabaseAsHTML",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export Databsse with all Tags in HTML"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Export whole Datebase|Exports the whole Datebase with all Tag Fields in HTML (larg Files!)"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportDatabaseasHTML1Click(); },
    },
    {
        .level = 1,
        .name = "ExportTableasHTML1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export Searchresult as HTML"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportTableasHTML1Click(); },
    },
    {
        .level = 1,
        .name = "ExportAlbumsTracklistasHTML1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export Albums-Tracklist as HTML"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportAlbumsTracklistasHTML1Click(); },
    },
    {
        .level = 0,
        .name = "Search2",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Search"),
    },
    {
        .level = 1,
        .name = "Search1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Search"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Search|Search after titles, Artist and/or Albums"),
        .run = [](W& w, QAction*) { w.Core().search.SuchbuttonClick(); },
    },
    {
        .level = 1,
        .name = "DurationSearch",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Seach by &Duration ..."),
        .run = [](W& w, QAction*) { w.DurationSearchClick(); },
    },
    {
        .level = 1,
        .name = "ClearSearchFields1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Clear Search Fields"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Clear Search Fields|Empty the Search Comboboxes  and the History"),
        .run = [](W& w, QAction*) { w.Core().search.ResetsearchbuttonClick(); },
    },
    {
        .level = 1,
        .name = "N3",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "SearchCovers1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Search Covers by Title"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Coversearch 1|Search duplicate Songs (same Title) from a selected Artist"),
        .run = [](W& w, QAction*) { w.Core().covers.SearchCoversClick(); },
    },
    {
        .level = 1,
        .name = "SearchCoversbyArtist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Search Covers by Artist"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Coversearch 2|Search Artists which performed the same Title"),
        .run = [](W& w, QAction*) { w.Core().covers.SearchCoversbyArtist1Click(); },
    },
    {
        .level = 1,
        .name = "SearchDuplicateTitlesofanArtist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Search Duplicate Titles of an Artist"),
        .run = [](W& w, QAction*) { w.Core().covers.SearchDuplicateTitlesofanArtist1Click(); },
    },
    {
        .level = 1,
        .name = "N4",
        .caption = "-",
    },
    {
        .level = 1,
        .name = kSearchatanyPosition,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Search at &any Position"),
        .shortcut = "Ctrl+P",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Search at any Position|Search can be in any Position of the Result"),
        .check = Check::ToggleOn,
        .run = [](W& w, QAction*) { w.Core().search.SearchatanyPositionClick(); },
    },
    {
        .level = 1,
        .name = kSearchinFilenametoo1,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Search in Filename too"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().search.SearchinFilenametoo1Click(); },
    },
    {
        .level = 1,
        .name = kOnlyoneTitleperArtist1,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Only one Title per Artist "),
        .shortcut = "Ctrl+Shift+N",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Only one title|Show only one Title per Artist at the result"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().search.OnlyoneTitleperArtist1Click(); },
    },
    {
        .level = 1,
        .name = kSoundexSearch,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Use SoundEx-Search"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().search.SoundexSearchClick(); },
    },
    {
        .level = 1,
        .name = kWildcards,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Search conatins &Wildcards"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().search.WildcardsearchClick(); },
    },
    {
        .level = 1,
        .name = kRegularexpression,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Search is a &regular Expression"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().search.SearchregexClick(); },
    },
    {
        .level = 0,
        .name = "Action1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Action"),
    },
    {
        .level = 1,
        .name = "Canceladdfiles1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Cancel Add Files"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Cancel|Stopps a New Database, Append to Database or Replace Database Action"),
        .run = [](W& w, QAction*) { w.Core().maintenance.CanceladdfilesbuttonClick(); },
    },
    {
        .level = 1,
        .name = "N5",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "CopyFilenametoClipboard2",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy Filename to Clipboard"),
        .run = [](W& w, QAction*) { w.Core().clipboard.CopyFilenametoClipboard1Click(); },
    },
    {
        .level = 1,
        .name = "CopyFiletoClipboard2",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy File to Clipboard"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Copy file|Copies the File to the Clipboard it can inserted in a folder via the Explorer"),
        .run = [](W& w, QAction*) { w.Core().clipboard.CopyFiletoClipboard1Click(); },
    },
    {
        .level = 1,
        .name = "OpenFolderinExplorer1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Open Folder in Explorer"),
        .shortcut = "Ctrl+O",
        .run = [](W& w, QAction*) { w.Core().player.Ordnerffnen1Click(); },
    },
    {
        .level = 1,
        .name = "CopyInfoaboutmarkedSong1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy &Info about marked Song"),
        .shortcut = "Ctrl+Shift+P",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Info|Copy the info at the right side into the clipboard"),
        .run = [](W& w, QAction*) { w.Core().clipboard.InfosindieZwischenablagekopieren1Click(); },
    },
    {
        .level = 1,
        .name = "CopytoClipboard1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Copy all Results to Clipboard"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Copy Results|Copy the songs in the display list into the clipboard, csv separated one song per line"),
        .run = [](W& w, QAction*) { w.Core().clipboard.CopyClipboardButtonClick(); },
    },
    {
        .level = 1,
        .name = "N6",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "PlaySong1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Play Marked Song"),
        .run = [](W& w, QAction*) { w.Core().player.Spielen1Click(); },
    },
    {
        .level = 1,
        .name = "PlayList1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Play All Songs"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Play List|Play all songs beginnend from the marked one"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().player.PlayList1Click(); },
    },
    {
        .level = 1,
        .name = "N7",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "AppendtoCopylist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Append to Copylist"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Append|Append the Song to a list for copying later on a mp3 player"),
        .run = [](W& w, QAction*) { w.Core().copyList.ZurKopierlistehonzufgen1Click(); },
    },
    {
        .level = 1,
        .name = "ShowCopyList1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Show CopyList"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Show List|Show the Window with the list of songs to be copied"),
        .run = [](W& w, QAction*) { w.Core().copyList.ShowCopyList1Click(); },
    },
    {
        .level = 1,
        .name = "CopyfromCSVList1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Create Copylist from CSV List"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "CSV Import;Creates an Export List of all Filenames from a List with CSV seperated Titles"),
        .run = [](W& w, QAction*) { w.Core().copyList.CopyfromCSVList1Click(); },
    },
    {
        .level = 0,
        .name = "Evaluation1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Evaluation"),
    },
    {
        .level = 1,
        .name = "Summary1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Summary ..."),
    },
    {
        .level = 2,
        .name = "ofArtists1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "of Artists"),
        .tag = 1,
        .run = statistics,
    },
    {
        .level = 2,
        .name = "ofAlbums1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "of Albums"),
        .tag = 2,
        .run = statistics,
    },
    {
        .level = 2,
        .name = "ofGenres1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "of Genres"),
        .tag = 3,
        .run = statistics,
    },
    {
        .level = 2,
        .name = "ofPublisherDate1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "of Publisher Date"),
        .tag = 4,
        .run = statistics,
    },
    {
        .level = 2,
        .name = "ofDuration1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "of Duration"),
        .tag = 5,
        .run = statistics,
    },
    {
        .level = 1,
        .name = "FolderSummaryinHTML1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Folder Summary in HTML ..."),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Folder Summary|Will generate a HTML Page with Number of Titles and Length for every Folder"),
    },
    {
        .level = 2,
        .name = "Orderalphabetical1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Order Alphabetical"),
        .tag = 1,
        .run = folderSummary,
    },
    {
        .level = 2,
        .name = "OrderNumSongs1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Order Num Songs"),
        .tag = 2,
        .run = folderSummary,
    },
    {
        .level = 2,
        .name = "OrderTotalLength1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Order Total Length"),
        .tag = 3,
        .run = folderSummary,
    },
    {
        .level = 2,
        .name = "OrderDepth1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Order Depth"),
        .tag = 4,
        .run = folderSummary,
    },
    {
        .level = 1,
        .name = "ListofSongsbyan1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "List of Songs by an ..."),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "List of Songs|Creates an HTML Page with Songs of an Artist or an Genre"),
    },
    {
        .level = 2,
        .name = "Artist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Artist"),
        .tag = 1,
        .run = [](W& w, QAction*) { w.Core().exports.ListByArtistGenre(kListByArtist); },
    },
    {
        .level = 2,
        .name = "Genre1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Genre"),
        .tag = 2,
        .run = [](W& w, QAction*) { w.Core().exports.ListByArtistGenre(kListByGenre); },
    },
    {
        .level = 1,
        .name = "ExportasHTML1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export Searchresult as HTML"),
        .shortcut = "Ctrl+H",
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "HTML-Exports|Generates a HTML File of the Database oder Search Result"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportasHTML1Click(); },
    },
    {
        .level = 1,
        .name = "N8",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "SearchDoubleSongsinafolder1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Search Double Songs in a folder"),
        .run = [](W& w, QAction*) { w.Core().duplicates.SearchDoubleSongsinafolder1Click(); },
    },
    {
        .level = 1,
        .name = "ListofSongsofafolder1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "List of Songs of a folder"),
        .run = [](W& w, QAction*) { w.Core().evaluation.ListofSongsofafolder1Click(); },
    },
    {
        .level = 0,
        .name = "Sort1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Sort"),
    },
    {
        .level = 1,
        .name = "SortResults1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Sort &Results ..."),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Sort|Sort the Result of the Search"),
    },
    {
        .level = 2,
        .name = "SortbyTitle1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by &Title"),
        .shortcut = "F2",
        .run = [](W& w, QAction*) { w.Core().sort.SortbyTitle1Click(); },
    },
    {
        .level = 2,
        .name = "SortbyAlbum1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by &Album"),
        .shortcut = "F3",
        .run = [](W& w, QAction*) { w.Core().sort.SortbyAlbum1Click(); },
    },
    {
        .level = 2,
        .name = "SortbyArtist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by A&rtist"),
        .shortcut = "F4",
        .run = [](W& w, QAction*) { w.Core().sort.SortbyArtist1Click(); },
    },
    {
        .level = 2,
        .name = "SortbyDuration1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by D&uration"),
        .run = [](W& w, QAction*) { w.Core().sort.SortbyDuration1Click(); },
    },
    {
        .level = 2,
        .name = "SortbyDate2",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by &Date"),
        .run = [](W& w, QAction*) { w.Core().sort.SortbyDate2Click(); },
    },
    {
        .level = 2,
        .name = "SortbyFilename1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by &Filename"),
        .run = [](W& w, QAction*) { w.Core().sort.SortbyFilename(); },
    },
    {
        .level = 2,
        .name = "SortbyUserfield1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by Userfield"),
        .run = [](W& w, QAction*) { w.Core().sort.SortbyUserfield1Click(); },
    },
    {
        .level = 1,
        .name = "SortwholeDatabase1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Sort whole &Database ..."),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Sort Database|Sort the whole Databsse"),
    },
    {
        .level = 2,
        .name = "ByTitle1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by Title"),
        .run = [](W& w, QAction*) { w.Core().sort.ByTitle1Click(); },
    },
    {
        .level = 2,
        .name = "ByAlbum1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "By &Album"),
        .run = [](W& w, QAction*) { w.Core().sort.ByAlbum1Click(); },
    },
    {
        .level = 2,
        .name = "ByArtist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by Artist"),
        .run = [](W& w, QAction*) { w.Core().sort.ByArtist1Click(); },
    },
    {
        .level = 2,
        .name = "ByDuration1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by D&uration"),
        .run = [](W& w, QAction*) { w.Core().sort.ByDuration1Click(); },
    },
    {
        .level = 2,
        .name = "ByDate1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by &Date"),
        .run = [](W& w, QAction*) { w.Core().sort.ByDate1Click(); },
    },
    {
        .level = 2,
        .name = "ByFilename1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "by &Filename"),
        .run = [](W& w, QAction*) { w.Core().sort.ByFilename1Click(); },
    },
    {
        .level = 0,
        .name = "Settings1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Settings"),
    },
    {
        .level = 1,
        .name = "UserField1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "User Field ..."),
        .shortcut = "Ctrl+U",
        .run = [](W& w, QAction*) { w.Core().userField.UserField1Click(); },
    },
    {
        .level = 1,
        .name = "VisibleColumns1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Visible Columns ..."),
        .run = [](W& w, QAction*) { w.VisibleColumns1Click(); },
    },
    {
        .level = 1,
        .name = "CSVDelimiters1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "CSV Delimiters ..."),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "CSV-Delimiters|Set the Strings for CSV Delimiters"),
        .run = [](W& w, QAction*) { w.CSVDelimiters1Click(); },
    },
    {
        .level = 1,
        .name = "Surface1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Surface ..."),
        .run = [](W& w, QAction*) { w.Surface1Click(); },
    },
    {
        .level = 1,
        .name = "ClearHistoryList1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Clear History List ..."),
    },
    {
        .level = 2,
        .name = "itles1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Titles"),
        .run = [](W& w, QAction*) { w.Core().search.itles1Click(); },
    },
    {
        .level = 2,
        .name = "Album1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Album"),
        .run = [](W& w, QAction*) { w.Core().search.Album1Click(); },
    },
    {
        .level = 2,
        .name = "Artists1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Artists"),
        .run = [](W& w, QAction*) { w.Core().search.Artists1Click(); },
    },
    {
        .level = 2,
        .name = "Userfield2",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Userfield"),
        .run = [](W& w, QAction*) { w.Core().search.Userfield2Click(); },
    },
    {
        .level = 2,
        .name = "AllFields1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "All Fields"),
        .run = [](W& w, QAction*) { w.Core().search.AllFields1Click(); },
    },
    {
        .level = 1,
        .name = "NumberofResulstsasyouType1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Number of Resulsts as you Type"),
    },
    {
        .level = 2,
        .name = kTypeAheadItems[0],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "None (disabled)"),
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 2,
        .name = kTypeAheadItems[1],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "10 results"),
        .tag = 1,
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 2,
        .name = kTypeAheadItems[2],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "20 results"),
        .tag = 2,
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 2,
        .name = kTypeAheadItems[3],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "50 results"),
        .tag = 3,
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 2,
        .name = kTypeAheadItems[4],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "100 results"),
        .tag = 4,
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 2,
        .name = kTypeAheadItems[5],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "200 results"),
        .tag = 5,
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 2,
        .name = kTypeAheadItems[6],
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "500 results"),
        .tag = 6,
        .check = Check::Radio,
        .run = typeAhead,
    },
    {
        .level = 1,
        .name = "N9",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "UseintrnalPlayer1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Use internal &Player"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Internal Player|Use the build in Player. Otherwise launch assoziated program"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().player.UseintrnalPlayer1Click(); },
    },
    {
        .level = 1,
        .name = kVerzeichnismode,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Folder Mode"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Folder mode|Check at Append Modes only if there are new Folders there not every file"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().maintenance.FolderMode1Click(); },
    },
    {
        .level = 1,
        .name = kUseFilesize,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Use Filesize to see Changes"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Filesize|open a file at replace operation only if the file size is different form the stored in the database"),
        .check = Check::ToggleOn,
        .run = [](W& w, QAction*) { w.Core().maintenance.UseFilesizeClick(); },
    },
    {
        .level = 1,
        .name = kUseFiledate,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Use Filedate to see Changes"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "File date|open a file at replace operation only if the file last access time is different form the stored in the database"),
        .check = Check::ToggleOn,
        .run = [](W& w, QAction*) { w.Core().maintenance.UseFiledateClick(); },
    },
    {
        .level = 1,
        .name = kUmbenennen,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Rename Files with Non-Ansi Chars"),
        .hint = QT_TRANSLATE_NOOP("TTunarisformular", "Rename|Rename files if they contain Chars in the Code Range <32 or >127"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().maintenance.UmbenennenClick(); },
    },
    {
        .level = 1,
        .name = kRememberColumnWidths1,
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Remember Column Widths"),
        .check = Check::Mark,
        .run = [](W& w, QAction*) { w.RememberColumnWidths1Click(); },
    },
    {
        .level = 1,
        .name = "LaunchBrowser",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Launch Browser when an HTML File is created"),
        .check = Check::Toggle,
        .run = [](W& w, QAction*) { w.Core().exports.LaunchBrowserClick(); },
    },
    {
        .level = 0,
        .name = "Stil1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Stil"),
    },
    {
        .level = 1,
        .name = "Standard1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Standard"),
        .tag = -1,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "WindowsXP1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Windows XP"),
        .tag = 14,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "WindowsVista1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Windows-Vista"),
        .tag = 15,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Windows71",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Windows 7"),
        .shortcut = "Ctrl+7",
        .tag = 1,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Windows81",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Windows 8"),
        .shortcut = "Ctrl+8",
        .tag = 2,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Windows101",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Windows 10"),
        .shortcut = "Ctrl+1",
        .tag = 3,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2016White1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2016 White"),
        .tag = 4,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2016Gray1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2016 Gray"),
        .tag = 5,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2016Black1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2016 Black"),
        .tag = 6,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2013White1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2013 White"),
        .tag = 7,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2013Silver1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2013 Silver"),
        .tag = 8,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2013Gray1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2013 Gray"),
        .tag = 9,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2010Blue1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2010 Blue"),
        .tag = 10,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2010Silver1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2010 Silver"),
        .tag = 11,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "Office2010Black1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Office 2010 Black"),
        .tag = 12,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 1,
        .name = "VisualStudio20051",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Visual Studio 2005"),
        .tag = 13,
        .check = Check::Style,
        .run = setzeStil,
    },
    {
        .level = 0,
        .name = "Help1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Help"),
    },
    {
        .level = 1,
        .name = "Info1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Info"),
        .shortcut = "F10",
        .run = [](W& w, QAction*) { w.InfoButtonClick(); },
    },
    {
        .level = 1,
        .name = "ShowHelp1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Show &Help"),
        .shortcut = "F1",
        .run = [](W& w, QAction*) { w.ShowHelp1Click(); },
    },
    {
        .level = 1,
        .name = "Donate1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Donate ..."),
        .run = [](W& w, QAction*) { w.Donate1Click(); },
    },
};

// The result grid's context menu; "-" marks the separators.
const MenuEntry kPopupMenu[] = {
    {
        .level = 1,
        .name = "Spielen1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Play Song"),
        .run = [](W& w, QAction*) { w.Core().player.Spielen1Click(); },
    },
    {
        .level = 1,
        .name = "PlaySonglist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Play Songlist"),
        .run = [](W& w, QAction*) { w.Core().player.PlayList1Click(); },
    },
    {
        .level = 1,
        .name = "N10",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "CopyFilenametoClipboard1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy Filename to Clipboard"),
        .run = [](W& w, QAction*) { w.Core().clipboard.CopyFilenametoClipboard1Click(); },
    },
    {
        .level = 1,
        .name = "CopyFiletoClipboard1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy File to Clipboard"),
        .run = [](W& w, QAction*) { w.Core().clipboard.CopyFiletoClipboard1Click(); },
    },
    {
        .level = 1,
        .name = "InfosindieZwischenablagekopieren1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy Infos about marked Song into the Clipboard"),
        .run = [](W& w, QAction*) { w.Core().clipboard.InfosindieZwischenablagekopieren1Click(); },
    },
    {
        .level = 1,
        .name = "CopyInfosaboutallSongsintheClipboard1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Copy Infos about all Songs into the Clipboard"),
        .tag = 1,
        .run = [](W& w, QAction*) { w.Core().clipboard.CopyClipboardButtonClick(); },
    },
    {
        .level = 1,
        .name = "Ordnerffnen1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Open Folder in Explorer"),
        .run = [](W& w, QAction*) { w.Core().player.Ordnerffnen1Click(); },
    },
    {
        .level = 1,
        .name = "ExportFilenames",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Export List of Filenames of all songs"),
        .run = [](W& w, QAction*) { w.Core().exports.ExportFilenamesClick(); },
    },
    {
        .level = 1,
        .name = "N11",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "ZurKopierlistehonzufgen1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "&Append Song to Copylist"),
        .run = [](W& w, QAction*) { w.Core().copyList.ZurKopierlistehonzufgen1Click(); },
    },
    {
        .level = 1,
        .name = "AppendallSongstoCopylist1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Append all Songs to Copylist"),
        .run = [](W& w, QAction*) { w.Core().copyList.AppendallSongstoCopylist1Click(); },
    },
    {
        .level = 1,
        .name = "N12",
        .caption = "-",
    },
    {
        .level = 1,
        .name = "SelectTitelasSearch1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Select Titel as Search"),
        .run = [](W& w, QAction*) { w.Core().search.SelectTitelasSearch1Click(); },
    },
    {
        .level = 1,
        .name = "SelectArtistasSearch1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Select Artist as Search"),
        .run = [](W& w, QAction*) { w.Core().search.SelectArtistasSearch1Click(); },
    },
    {
        .level = 1,
        .name = "SelectAlbumasSearch1",
        .caption = QT_TRANSLATE_NOOP("TTunarisformular", "Select Album as Search"),
        .run = [](W& w, QAction*) { w.Core().search.SelectAlbumasSearch1Click(); },
    },
};

// Tool-bar buttons by the menu entry whose hint and command they carry; "" is a separator.
struct ToolButtonEntry {
    // Looked up with at() in actions_, so it must name an entry of the menu tables. "" adds a
    // separator, and a leading '@' adds a drop-down button for a sort submenu.
    const char* action;
    // Unused for separators.
    QStyle::StandardPixmap icon;
};
// A button is the menu's own QAction, so its enabled state, check mark, hint and command are those
// of the menu entry.
const ToolButtonEntry kToolBar[] = {
    {"NewDatabase", QStyle::SP_FileIcon},
    {"Synchronize1", QStyle::SP_BrowserReload},
    {"AppendtoDatabase1", QStyle::SP_FileDialogNewFolder},
    {"ReplaceTags", QStyle::SP_FileDialogDetailedView},
    {"ClearfromSongsmissing1", QStyle::SP_TrashIcon},
    {"", QStyle::SP_CustomBase},
    {"ExportasCSVFile1", QStyle::SP_DialogSaveButton},
    {"ExportasSQL1", QStyle::SP_DriveHDIcon},
    {"MissingTags", QStyle::SP_MessageBoxWarning},
    {"ReplaceFilenamewithTagInformations1", QStyle::SP_FileLinkIcon},
    {"", QStyle::SP_CustomBase},
    {"Close1", QStyle::SP_DialogCloseButton},
    {"", QStyle::SP_CustomBase},
    {"Search1", QStyle::SP_FileDialogContentsView},
    {"SearchCovers1", QStyle::SP_FileDialogListView},
    {"SearchCoversbyArtist1", QStyle::SP_FileDialogInfoView},
    {"ClearSearchFields1", QStyle::SP_DialogResetButton},
    {"", QStyle::SP_CustomBase},
    {"Canceladdfiles1", QStyle::SP_BrowserStop},
    {"", QStyle::SP_CustomBase},
    {"CopyInfoaboutmarkedSong1", QStyle::SP_MessageBoxInformation},
    {"CopytoClipboard1", QStyle::SP_DialogApplyButton},
    {"PlaySong1", QStyle::SP_MediaPlay},
    {"PlayList1", QStyle::SP_MediaSeekForward},
    {"OpenFolderinExplorer1", QStyle::SP_DirOpenIcon},
    {"", QStyle::SP_CustomBase},
    {"ExportasHTML1", QStyle::SP_ComputerIcon},
    {"AppendtoCopylist1", QStyle::SP_ArrowRight},
    {"ShowCopyList1", QStyle::SP_FileDialogStart},
    {"CopyfromCSVList1", QStyle::SP_FileDialogToParent},
    {"", QStyle::SP_CustomBase},
    {"@SortResults", QStyle::SP_ArrowDown},
    {"@SortDatabase", QStyle::SP_ArrowUp},
    {"", QStyle::SP_CustomBase},
    {"Info1", QStyle::SP_MessageBoxQuestion},
    {"ShowHelp1", QStyle::SP_DialogHelpButton},
};

// A label as wide as its text (the German ones are longer); it keeps its left edge unless
// that would carry it past `rightLimit`, then it grows to the left.
void fitLabel(QLabel* label, int rightLimit)
{
    // For example, a label at x 540 with a hint width of 150 and a limit of 670 moves to x 520; at
    // x 16 with the same width it keeps its place.
    const int width = label->sizeHint().width();
    label->setGeometry(std::min(label->x(), rightLimit - width), label->y(), width, label->height());
}

// "Sort|Sort the Result of the Search" gives "Sort"; a hint without '|' is used whole.
QString shortHint(const QString& hint) { return hint.section('|', 0, 0); }
// The long hint is everything after the first '|', later '|' characters included; without a '|' it
// is the whole text.
QString longHint(const QString& hint) { return hint.contains('|') ? hint.section('|', 1) : hint; }

} // namespace

TTunarisformular::TTunarisformular(const TDataFolders& folders, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Tunarisformular");
    setWindowTitle("Tunaris");
    // The application's icon: every window and task dialog shows it.
    QApplication::setWindowIcon(ProgramIcon());
    // Stored, so the help and donation pages open through whatever this holds.
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // The tool bar looks up menu actions and the sort drop-downs with at(), so the menus must
    // exist first.
    buildMenus();
    buildToolBar();

    auto* central = new QWidget(this);
    central->setObjectName("Panel1");
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    setCentralWidget(central);
    // The frontend takes widget pointers from the search panel, the status bar and the timers, so
    // these are built before it.
    buildSearchPanel();
    v->addWidget(searchPanel_);
    buildStatusBar();
    buildTimers();

    // The frontend receives a copy of actions_ as it is now, with every menu and popup entry
    // already in it.
    frontend_ = std::make_unique<QtFrontend>(frontendWidgets(), folders);
    player_ = std::make_unique<QtPlayer>();
    TCoreContext context;
    // Only the folder part of the context is filled from folders; the rest keeps its defaults.
    static_cast<TDataFolders&>(context) = folders;
    // The core works through the frontend and the player, so both exist before it.
    core_ = std::make_unique<TTunarisCore>(*frontend_, std::move(context), player_.get());
    // The grid shows the core's result grid.
    buildGrid();
    // With stretch 1, the grid takes all the height that the fixed-height search panel leaves.
    v->addWidget(erg_, 1);

    // wirePlayer also starts the play-list timer.
    wirePlayer();
    // Captions and hints are set only now, once every action, tool button and the grid exist.
    retranslateUi();
    // Hints hide after two seconds.
    for (QWidget* c : findChildren<QWidget*>()) c->setToolTipDuration(2000);
    // From here on, events of every object in the application pass through eventFilter.
    qApp->installEventFilter(this);
    // The menu bar's height is added on top, so the area below it keeps the same height whatever
    // the menu font.
    resize(848, 555 + menuBar()->sizeHint().height());
}

TTunarisformular::~TTunarisformular()
{
    // The filter is removed first, so no event reaches a window that is half torn down.
    qApp->removeEventFilter(this);
    // The view listens to the core's grid: it goes before the core.
    delete erg_;
    // Nulled, so any later check of erg_ sees the view gone.
    erg_ = nullptr;
}

void TTunarisformular::buildMenus()
{
    QMenu* top = nullptr;
    QMenu* sub = nullptr;
    // In an exclusive group, marking one type-ahead entry unmarks the others.
    auto* radios = new QActionGroup(this);
    radios->setObjectName("TypeAheadGroup");
    radios->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // The "Stil" entries are one choice too, drawn with single-choice marks; none is marked
    // after a style number that no entry carries.
    auto* styles = new QActionGroup(this);
    styles->setObjectName("StyleGroup");
    styles->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // Makes one entry, stores it in actions_ under its name and gives it its command. Separators
    // also get a name and a place in actions_.
    auto makeAction = [&](const MenuEntry& e, QMenu* into) -> QAction* {
        QAction* a = nullptr;
        if (QString(e.caption) == "-") {
            a = into->addSeparator();
        } else {
            // The text stays empty for now; retranslateUi sets it once all entries exist.
            a = into->addAction(QString());
            a->setData(e.tag);
            if (*e.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            switch (e.check) {
            case Check::None: break;
            case Check::Toggle: a->setCheckable(true); break;
            case Check::ToggleOn:
                a->setCheckable(true);
                a->setChecked(true);
                break;
            case Check::Mark: a->setCheckable(true); break;
            case Check::Radio:
                a->setCheckable(true);
                radios->addAction(a);
                break;
            case Check::Style:
                a->setCheckable(true);
                styles->addAction(a);
                break;
            }
            // Every non-separator entry goes through runAction, which does nothing for entries
            // without a command.
            connect(a, &QAction::triggered, this, [this, a] { runAction(a); });
        }
        a->setObjectName(e.name);
        actions_[e.name] = a;
        // SetCommand also enables the action and records whether the command flips the mark
        // itself.
        if (e.run) SetCommand(
            e.name, [this, run = e.run, a] { run(*this, a); }, commandSetsMark(e.check));
        return a;
    };

    for (size_t i = 0; i < std::size(kMainMenu); ++i) {
        const MenuEntry& e = kMainMenu[i];
        // For example, "SortResults1" is level 1 and "SortbyTitle1" after it is level 2, so
        // "SortResults1" opens a submenu.
        const bool opensSubmenu = e.level == 1 && i + 1 < std::size(kMainMenu) && kMainMenu[i + 1].level == 2;
        if (e.level == 0) {
            top = menuBar()->addMenu(QString());
            top->setObjectName(e.name);
            top->setToolTipsVisible(true);
            top->menuAction()->setObjectName(QString(e.name) + "Menu");
        } else if (opensSubmenu) {
            // Level-2 entries after this one go into this submenu until the next submenu opens.
            sub = top->addMenu(QString());
            sub->setObjectName(QString(e.name) + "Menu");
            sub->setToolTipsVisible(true);
            QAction* a = sub->menuAction();
            a->setObjectName(e.name);
            // The submenu's own action is kept in actions_, so retranslateUi can give it its
            // caption and hint, and the sort drop-downs can find its menu.
            actions_[e.name] = a;
        } else {
            makeAction(e, e.level == 2 ? sub : top);
        }
    }

    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName("PopupMenu1");
    // Popup entries are all level 1 and go straight into the context menu.
    for (const auto& e : kPopupMenu) makeAction(e, popupMenu1_);

    // The tool bar's drop-downs carry the entries of the two sort submenus.
    sortResultsPopup_ = new QMenu(this);
    sortResultsPopup_->setObjectName("SortResulstspopupmenu");
    // These are the same actions, not copies, so F2 to F4 and the commands work from either place.
    sortResultsPopup_->addActions(actions_["SortResults1"]->menu()->actions());
    sortDatabasePopup_ = new QMenu(this);
    sortDatabasePopup_->setObjectName("SortWholeDatabasePopup");
    sortDatabasePopup_->addActions(actions_["SortwholeDatabase1"]->menu()->actions());

    // Kept in table order; ApplyStyle walks this list to set the marks.
    for (const auto& e : kMainMenu)
        if (e.check == Check::Style) styleActions_.push_back(actions_[e.name]);

    // Entries without a command stay visible but disabled; pure check marks are usable.
    for (auto& [name, a] : actions_) {
        if (a->isSeparator() || a->menu()) continue;
        // "Test1" has no command and no check, so it is disabled; submenu actions are skipped
        // above and stay enabled.
        if (!commands_.count(name) && !a->isCheckable()) a->setEnabled(false);
    }
}

void TTunarisformular::buildToolBar()
{
    toolBar_ = addToolBar("ToolBar1");
    toolBar_->setObjectName("ToolBar1");
    toolBar_->setMovable(false);
    toolBar_->setFixedHeight(29);
    toolBar_->setIconSize(QSize(16, 16));
    int sep = 0;
    for (const auto& b : kToolBar) {
        const QString name = b.action;
        if (name.isEmpty()) {
            // Separators are named ToolButtonSep1, ToolButtonSep2 and so on, in order.
            toolBar_->addSeparator()->setObjectName(QString("ToolButtonSep%1").arg(++sep));
            continue;
        }
        if (name.startsWith('@')) {
            const bool results = name == "@SortResults";
            auto* tb = new QToolButton(toolBar_);
            tb->setObjectName(results ? "SortResultsButton" : "SortDatabaseButton");
            tb->setIcon(style()->standardIcon(b.icon));
            // Uses the drop-downs made by buildMenus; the button opens its menu on a single click.
            tb->setMenu(results ? sortResultsPopup_ : sortDatabasePopup_);
            tb->setPopupMode(QToolButton::InstantPopup);
            toolBar_->addWidget(tb);
            continue;
        }
        // Looked up with at(), so the name must be present in actions_.
        QAction* a = actions_.at(name);
        a->setIcon(style()->standardIcon(b.icon));
        toolBar_->addAction(a);
        // The button that Qt made for the action is named after the action, with "Button"
        // appended.
        if (QWidget* w = toolBar_->widgetForAction(a)) w->setObjectName(name + "Button");
    }
}

void TTunarisformular::buildSearchPanel()
{
    searchPanel_ = new QWidget(this);
    searchPanel_->setObjectName("Panel2");
    searchPanel_->setFixedHeight(153);

    group_ = new QGroupBox(searchPanel_);
    group_->setObjectName("GroupBox1");
    // Fixed geometry with no layout: Reallign moves the three search boxes by their x alone.
    group_->setGeometry(18, 6, 684, 133);

    // Each box has its label above it at the same left edge, so Reallign moves both together.
    auto combo = [this](const char* name, QLabel*& labelOut, int left) {
        auto* c = new QComboBox(group_);
        c->setObjectName(name);
        c->setEditable(true);
        // Enter adds nothing to the drop-down list by itself.
        c->setInsertPolicy(QComboBox::NoInsert);
        // What the user typed is what the type-ahead searches: no inline completion from the history.
        c->setCompleter(nullptr);
        c->setGeometry(left, 47, 153, 23);
        labelOut = new QLabel(group_);
        labelOut->setObjectName(QString(name) + "label");
        labelOut->setGeometry(left, 24, 150, 17);
        return c;
    };
    titel_ = combo("Titel", titelLabel_, 16);
    album_ = combo("Album", albumLabel_, 208);
    artist_ = combo("Artist", artistLabel_, 375);
    QLabel* userLabel = nullptr;
    // The lambda names this label "Userfeldcombolabel". It is renamed below, and frontendWidgets
    // finds it by the new name.
    userfeld_ = combo("Userfeldcombo", userLabel, 540);
    // The user-field caption is the core's (the field's name), not the layout's.
    userLabel->setText(tr("User Field"));
    // Narrower than the other three boxes.
    userfeld_->setFixedWidth(130);
    userLabel->setObjectName("Userfieldlabel");
    // An entry picked from a box's drop-down list with the mouse searches as Enter does (Enter
    // on the list searches on its release, which reaches the box).
    for (QComboBox* box : {titel_, album_, artist_, userfeld_})
        connect(box, &QComboBox::activated, this, [this, box] {
            // Only a mouse pick in this box's own list searches here. A mouse release in the list
            // sets mousePick_, any press clears it, and exchange clears it too, so one pick
            // searches once. Keyboard picks search through searchKey.
            if (std::exchange(mousePick_, nullptr) != box) return;
            // kKeyEnter makes the pick search just as Enter would.
            core_->Dispatch([this] { core_->search.KayUpSearch(kKeyEnter); });
        });

    // The internal player's controls, shown while it is in use.
    auto* player = playerControls_ = new QWidget(group_);
    player->setObjectName("Player");
    player->setGeometry(15, 95, 120, 26);
    // Icon i belongs to PlayerButton i; wirePlayer takes that button's command from the same
    // position in its own list.
    const QStyle::StandardPixmap playerIcons[] = {QStyle::SP_MediaPlay, QStyle::SP_MediaStop,
                                                  QStyle::SP_MediaSkipForward, QStyle::SP_MediaSkipBackward};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(player);
        b->setObjectName(QString("PlayerButton%1").arg(i));
        b->setIcon(style()->standardIcon(playerIcons[i]));
        // Buttons stand 29 pixels apart, so button 2 sits at x 58.
        b->setGeometry(i * 29, 0, 28, 26);
    }
    auto* label4 = new QLabel(group_);
    label4->setObjectName("Label4");
    label4->setGeometry(150, 85, 56, 17);
    auto* volume = volumeBar_ = new QProgressBar(group_);
    volume->setObjectName("ProgressBar2");
    volume->setGeometry(208, 83, 309, 20);
    volume->setRange(0, 100);
    volume->setValue(50);
    volume->setTextVisible(false);
    auto* label5 = new QLabel(group_);
    label5->setObjectName("Label5");
    label5->setGeometry(150, 111, 56, 17);
    auto* position = positionBar_ = new QProgressBar(group_);
    position->setObjectName("ProgressBar1");
    position->setGeometry(208, 109, 311, 22);
    position->setRange(0, 100);
    position->setValue(50);
    position->setTextVisible(false);
    // These stay hidden until the player controls are shown.
    for (QWidget* w : {static_cast<QWidget*>(player), static_cast<QWidget*>(label4), static_cast<QWidget*>(volume),
                       static_cast<QWidget*>(label5), static_cast<QWidget*>(position)})
        w->setVisible(false);

    auto* maxLabel = new QLabel(group_);
    maxLabel->setObjectName("Label6");
    maxLabel->setGeometry(540, 85, 130, 17);
    maxErg_ = new QSpinBox(group_);
    maxErg_->setObjectName("MaxErg");
    maxErg_->setGeometry(540, 106, 80, 23);
    // The minimum of 1 keeps the limit from ever being zero.
    maxErg_->setRange(1, 2147483647);
    maxErg_->setValue(10);
    maxErg_->setButtonSymbols(QAbstractSpinBox::NoButtons);

    bild_ = new QLabel(searchPanel_);
    bild_->setObjectName("Bild");
    bild_->setGeometry(708, 12, 122, 125);
    // The cover is stretched to the label's fixed size.
    bild_->setScaledContents(true);
}

void TTunarisformular::buildGrid()
{
    // Needs the core, because the view shows core_->state.erg.
    erg_ = new TResultGridView(core_->state.erg, this);
    erg_->setObjectName("erg");
    erg_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(erg_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popupMenu1_->popup(erg_->viewport()->mapToGlobal(p)); });
    // A double click on a song plays it (and marks the row select-as-search takes).
    connect(erg_, &TResultGridView::cellDoubleClicked, this, [this](int col, int row) {
        // The signal gives the column first, while the core takes the row first; both use grid
        // numbering.
        core_->Dispatch([this, col, row] { core_->player.ergDblClickCell(row, col); });
    });
    // A double click on a caption sorts the shown results by that column.
    connect(erg_, &TResultGridView::captionDoubleClicked, this,
            [this](int col) { core_->Dispatch([this, col] { core_->sort.SortResults(col); }); });
}

void TTunarisformular::buildStatusBar()
{
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setFixedHeight(19 + 4);
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        // A placeholder width; LayoutResults sets the real ones.
        panels_[i]->setFixedWidth(50);
        // Tag text and paths, never markup.
        panels_[i]->setTextFormat(Qt::PlainText);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        // Panels are added left to right in index order, so panel 0 is leftmost.
        statusBar()->addWidget(panels_[i]);
    }
}

void TTunarisformular::retranslateUi()
{
    auto entryTexts = [this](const MenuEntry& e) {
        if (QString(e.caption) == "-") return;
        QAction* a = actions_.at(e.name);
        const QString caption = tr(e.caption);
        a->setText(caption);
        // A hint such as "Sort|Sort the Result of the Search" becomes the tool tip "Sort" and the
        // longer What's This text.
        if (*e.hint) {
            const QString hint = tr(e.hint);
            a->setToolTip(shortHint(hint));
            a->setWhatsThis(longHint(hint));
        } else {
            // Without a hint, the caption serves as the tool tip: "&Play Marked Song" shows as
            // "Play Marked Song".
            a->setToolTip(QString(caption).remove('&').trimmed());
        }
    };
    for (const auto& e : kMainMenu) {
        // Level-0 entries are menus, found by the object names buildMenus gave them.
        if (e.level == 0) menuBar()->findChild<QMenu*>(e.name)->setTitle(tr(e.caption));
        else entryTexts(e);
    }
    for (const auto& e : kPopupMenu) entryTexts(e);
    // The drop-down buttons take the hints of the submenus whose entries they carry.
    findChild<QToolButton*>("SortResultsButton")->setToolTip(actions_.at("SortResults1")->toolTip());
    findChild<QToolButton*>("SortDatabaseButton")->setToolTip(actions_.at("SortwholeDatabase1")->toolTip());

    toolBar_->setWindowTitle(tr("Toolbar"));
    group_->setTitle(tr("Settings for the Search"));
    for (QComboBox* c : {titel_, album_, artist_, userfeld_}) c->setToolTip(tr("Press Enter to complete the Search!"));
    titelLabel_->setText(tr("Title:"));
    albumLabel_->setText(tr("Album:"));
    artistLabel_->setText(tr("Artist:"));
    findChild<QLabel*>("Label4")->setText(tr("Volume:"));
    findChild<QLabel*>("Label5")->setText(tr("Position:"));
    findChild<QLabel*>("Label6")->setText(tr("Max nn Results:"));
    // The search labels may widen, but they stay inside the group box.
    for (QLabel* l : {titelLabel_, albumLabel_, artistLabel_}) fitLabel(l, group_->width());
    // The bar labels end before their bars; the limit's label inside the group's frame.
    const int barLeft = volumeBar_->x() - 2;
    // With the bars at x 208 the limit is 206, so a label at x 150 whose text needs 70 pixels
    // moves to x 136.
    fitLabel(findChild<QLabel*>("Label4"), barLeft);
    fitLabel(findChild<QLabel*>("Label5"), barLeft);
    fitLabel(findChild<QLabel*>("Label6"), group_->contentsRect().right());
    erg_->setToolTip(tr("Search Result"));
    erg_->setWhatsThis(tr("Double Click to play the Song"));
}

void TTunarisformular::changeEvent(QEvent* e)
{
    // buildGrid sets erg_, and retranslateUi works on the grid and its tool buttons, so it waits
    // until then; the event still goes on to the base class.
    if (e->type() == QEvent::LanguageChange && erg_) retranslateUi();
    QMainWindow::changeEvent(e);
}

QAction* TTunarisformular::Action(const QString& name) const
{
    auto it = actions_.find(name);
    // Null for a name that no entry carries.
    return it == actions_.end() ? nullptr : it->second;
}

void TTunarisformular::SetCommand(const QString& actionName, std::function<void()> run, bool handlerFlipsCheck)
{
    // A later call for the same name replaces the command.
    commands_[actionName] = std::move(run);
    handlerFlipsCheck_[actionName] = handlerFlipsCheck;
    // An unknown name stores the command without enabling anything.
    if (QAction* a = Action(actionName)) a->setEnabled(true);
}

void TTunarisformular::runAction(QAction* a)
{
    // Commands are found by the action's object name, which is its table name.
    auto it = commands_.find(a->objectName());
    // Entries without a command, or with an empty one, do nothing.
    if (it == commands_.end() || !it->second) return;
    // Qt has already flipped the mark; a command that flips it itself starts from the old one.
    if (a->isCheckable() && !a->actionGroup() && handlerFlipsCheck_[a->objectName()]) {
        // Signals are blocked, so the reset raises none. For example, Qt marks an unmarked Toggle
        // entry on a click, this unmarks it, and the command then marks it.
        const QSignalBlocker block(a);
        a->setChecked(!a->isChecked());
    }
    // Every command runs through the one dispatcher that shows what it throws.
    core_->Dispatch(it->second);
}

// With no property set yet, hints count as on until the settings say otherwise.
bool TTunarisformular::ShowHint() const { return property("ShowHint").isNull() || property("ShowHint").toBool(); }

void TTunarisformular::SetShowHint(bool on) { setProperty("ShowHint", on); }

// Column auto-fit unless widths are remembered, then the status panels follow the grid.
void TTunarisformular::LayoutResults()
{
    // Remembered widths are left as they are; otherwise every shown column is fitted to its text.
    if (!Action(kRememberColumnWidths1)->isChecked()) erg_->AutoSizeGridColumns();
    // The viewport's width is used, so the vertical scroll bar is not counted.
    const int w = erg_->viewport()->width();
    // d is the width of a four-digit number plus 16 pixels of margin.
    const int d = QFontMetrics(statusBar()->font()).horizontalAdvance("1984") + 16;
    // For a viewport of 800 and a d of 40, panels 0 to 2 get (800 - 80) / 5 - 8 = 136.
    panelWidths_[0] = panelWidths_[1] = panelWidths_[2] = (w - 2 * d) / 5 - 8;
    panelWidths_[3] = d;
    // 3d is short of the player's position ("00:01:05 by 00:03:40 s"): the panel takes
    // what that text needs from the path panel beside it.
    const QLabel* position = panels_[4];
    const QFontMetrics fm = position->fontMetrics();
    // The position text with zero times, plus both frame edges and one 'x' of slack.
    const int needed = fm.horizontalAdvance(QString::fromStdString(Format(Texts().PlayPosition, {"00:00:00", "00:00:00"}))) +
                       2 * position->frameWidth() + fm.horizontalAdvance('x');
    // Panel 4 is at least 3d wide, and wider if the position text needs it.
    panelWidths_[4] = std::max(3 * d, needed);
    // Panel 5 gives up whatever panel 4 took beyond 3d: with the numbers above and panel 4 at 150,
    // panel 5 gets 1440 / 5 - 8 - 30 = 250.
    panelWidths_[5] = ((w - 2 * d) * 2) / 5 - 8 - (panelWidths_[4] - 3 * d);
    // A narrow window can make widths negative: a viewport of 100 gives (100 - 80) / 5 - 8 = -4,
    // which is set as 0.
    for (int i = 0; i < 6; ++i) panels_[i]->setFixedWidth(std::max(0, panelWidths_[i]));
}

std::error_code TTunarisformular::ApplyStyle(int n)
{
    ApplyApplicationStyle(n);
    // The grid bands its even rows in the button face of the new look.
    QPalette grid = QApplication::palette();
    // The new style's palette replaces the view's own, so the banding colour is set again here.
    grid.setColor(QPalette::AlternateBase, grid.color(QPalette::Button));
    erg_->setPalette(grid);
    // Kept for FormClose, which writes it back.
    windowsStil_ = n;
    // For example, style 3 marks the entry tagged 3 and clears every other entry.
    for (QAction* a : styleActions_) a->setChecked(a->data().toInt() == n);
    // A settings file that cannot be written does not stop the look from changing.
    TMemIniFile ini(core_->context.IniFileName);
    ini.WriteInteger("Stil", "Stilnummer", n);
    // Only the write error is returned; the look has changed either way.
    return ini.UpdateFileError();
}

// Every "Stil" entry: the style number is the entry's tag.
void TTunarisformular::SetzeStil(QAction* entry)
{
    // A failed write is reported with the settings file's name, and the new style stays.
    if (const std::error_code ec = ApplyStyle(entry->data().toInt()))
        ShowWriteFailure(*frontend_, core_->context.IniFileName, ec);
}

void TTunarisformular::Reallign()
{
    // Each row holds the left edges of title, album and artist, and posmode_ picks the row: row 2
    // puts title at 208, album at 16 and artist at 375.
    static const int kLeft[6][3] = {
        {16, 208, 375},
        {16, 375, 208},
        {208, 16, 375},
        {375, 16, 208},
        {375, 208, 16},
        {208, 375, 16},
    };
    // Any other posmode_ leaves the boxes where they are.
    if (posmode_ < 0 || posmode_ > 5) return;
    const int* left = kLeft[posmode_];
    QComboBox* boxes[3] = {titel_, album_, artist_};
    QLabel* labels[3] = {titelLabel_, albumLabel_, artistLabel_};
    // Only x changes; boxes and labels keep their y.
    for (int i = 0; i < 3; ++i) {
        boxes[i]->move(left[i], boxes[i]->y());
        labels[i]->move(left[i], labels[i]->y());
    }
    // Tab walks the boxes as they are shown, left to right, then on to the user field.
    std::sort(std::begin(boxes), std::end(boxes), [](QComboBox* a, QComboBox* b) { return a->x() < b->x(); });
    // The boxes are sorted by x first, so with posmode_ 2 Tab goes album, title, artist, then on
    // to the user field.
    setTabOrder(boxes[0], boxes[1]);
    setTabOrder(boxes[1], boxes[2]);
    setTabOrder(boxes[2], userfeld_);
}

bool TTunarisformular::FormMouseWheel(const QPoint& globalPos, int wheelDelta)
{
    QWidget* vp = erg_->viewport();
    // Only a wheel over the grid's visible rows is taken.
    const bool handled = vp->rect().contains(vp->mapFromGlobal(globalPos));
    if (!handled) return false;
    const int lines = QApplication::wheelScrollLines();
    // High-resolution wheels send parts of a notch: scroll once a whole notch has gathered.
    wheelRest_ += wheelDelta;
    // Parts of a notch add up across calls: three deltas of 40 make one notch of 120 and leave 0,
    // and a delta of -240 is two notches down.
    while (std::abs(wheelRest_) >= 120) {
        const bool up = wheelRest_ > 0;
        wheelRest_ += up ? -120 : 120;
        // Each notch scrolls by the system's wheel line count, one row step at a time; positive
        // deltas scroll up.
        for (int i = 0; i < lines; ++i)
            erg_->verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
    }
    return true;
}

void TTunarisformular::ClearStatusPanels()
{
    for (QLabel* p : panels_) p->clear();
}

void TTunarisformular::RememberColumnWidths1Click()
{
    // The check mark flips with the entry itself; LayoutResults and close read it.
}

// close() goes through closeEvent, so this asks the core and saves just as the title bar's close
// button does.
void TTunarisformular::BeendenbutClick() { close(); }

void TTunarisformular::ShowHelp1Click() { ShowHelpContext(100); }

void TTunarisformular::ShowHelpContext(int context)
{
    // Desktop openers drop the "#section" of a file address: each section has a page of its
    // own beside the help page, which forwards to it.
    QString page = helpFile_;
    // The context number goes before the extension: "tunaris-help.html" with context 7 becomes
    // "tunaris-help-7.html".
    page.insert(page.lastIndexOf('.'), QString("-%1").arg(context));
    // A missing page is reported, and nothing is opened.
    if (!QFileInfo(page).isFile()) {
        frontend_->ShowMessage(TMsgKind::Warning, Format(Texts().HelpPageMissing, {page.toStdString()}), 0);
        return;
    }
    // A page that exists but could not be opened is reported the same way.
    if (!OpenUrl(QUrl::fromLocalFile(page)))
        frontend_->ShowMessage(TMsgKind::Warning, Format(Texts().HelpPageNotOpened, {page.toStdString()}), 0);
}

// German when the user's language is German and the German module loads; English otherwise.
void TTunarisformular::switchLanguage()
{
    TTunarisCore& c = *core_;
    const QString folder = QString::fromStdString(c.context.ProgramFolder);
    // The module is loaded only when the language check passes; otherwise germanModule_ is left as
    // it was.
    if (GetUiLanguage() == 0 && (germanModule_ = TGermanModule::Load(c.context.ProgramPath))) {
        SwitchToGerman();
        // The window is open already: its layout texts follow now, not when the event arrives.
        retranslateUi();
        // The file name is appended directly to the program folder.
        helpFile_ = folder + "Tunaris-Deutsch-help.html";
        homepage = QString::fromUtf8(kHomepageGerman.data(), kHomepageGerman.size());
    } else {
        helpFile_ = folder + "tunaris-help.html";
        homepage = QString::fromUtf8(kHomepageEnglish.data(), kHomepageEnglish.size());
    }
}

void TTunarisformular::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // LayoutResults works on the grid, so it waits until buildGrid has set erg_.
    if (erg_) LayoutResults();
}

void TTunarisformular::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The grid has its real width only now: the window's own resize came before its children's.
    if (erg_) LayoutResults();
}

bool TTunarisformular::eventFilter(QObject* watched, QEvent* e)
{
    // With hints off, every tool tip in the application is swallowed.
    if (e->type() == QEvent::ToolTip && !ShowHint()) return true;
    // A drop-down list tells its box of a pick while the mouse release that made it is delivered.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) mousePick_ = nullptr;
    // Recorded before the release reaches the list, so the activated handler in buildSearchPanel
    // can match its box.
    if (e->type() == QEvent::MouseButtonRelease) mousePick_ = dropDownOwner(watched);
    // Key events reach the window first and its focus widget then: the widget's count.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
        // A true answer swallows the key; this happens for Enter pressed in a search box.
        if (searchKey(watched, static_cast<QKeyEvent*>(e))) return true;
    }
    // The click is forwarded with its x and the bar's width and is not swallowed: a click at x 155
    // on a 311-pixel position bar passes 155 and 311.
    if (e->type() == QEvent::MouseButtonPress && (watched == positionBar_ || watched == volumeBar_)) {
        // The x is relative to the bar itself.
        const int x = static_cast<QMouseEvent*>(e)->position().toPoint().x();
        const int width = static_cast<QWidget*>(watched)->width();
        TPlayerCommands& p = core_->player;
        if (watched == positionBar_) core_->Dispatch([&p, x, width] { p.ProgressBar1MouseDown(x, width); });
        else core_->Dispatch([&p, x, width] { p.ProgressBar2MouseDown(x, width); });
    }
    // Wheel events arrive at the viewport, not at the view itself.
    if (e->type() == QEvent::Wheel && watched == erg_->viewport()) {
        auto* we = static_cast<QWheelEvent*>(e);
        // Only the up-and-down wheel is the window's; a sideways one scrolls the grid as usual.
        if (we->angleDelta().y() != 0 && FormMouseWheel(we->globalPosition().toPoint(), we->angleDelta().y()))
            return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

namespace {

// Keys that search although they leave the text as it is: the arrows and the deletions.
bool searchesUnchanged(int key)
{
    // These keys search even when the text stays the same.
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    default: return false;
    }
}

// Keys that never type into the result limit: modifiers and function keys.
bool typesNothing(int key)
{
    // The range from Key_Shift to Key_ScrollLock spans Shift, Control, Meta, Alt, CapsLock,
    // NumLock and ScrollLock.
    return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || (key >= Qt::Key_F1 && key <= Qt::Key_F35) ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Menu;
}

// One physical key from its press to its release (a released Shift turns "(" back into "9").
int keyId(const QKeyEvent* k) { return k->nativeScanCode() ? int(k->nativeScanCode()) : k->key(); }

} // namespace

// The type-ahead search and Enter in the search boxes and the result limit. A box searches
// on a key's release, and only for a key whose press it got too (not one that fired a
// shortcut or closed a message box) that changed its text or is an arrow or a deletion.
bool TTunarisformular::searchKey(QObject* watched, QKeyEvent* k)
{
    // Covers both the main Return key and the keypad's Enter.
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == maxErg_) {
        // The limit searches as a key goes down, before the key changes it.
        if (k->type() == QEvent::KeyPress && !typesNothing(k->key()))
            core_->Dispatch([this, key = enter ? kKeyEnter : k->key()] { core_->search.KayUpSearch(key); });
        // Not swallowed, so the spin box still gets the key.
        return false;
    }
    // Keys reach an editable box itself (the focus widget), which hands them to its line edit directly.
    auto* box = qobject_cast<QComboBox*>(watched);
    // Any other combo box, or any other widget, counts as no search box.
    const bool searchBox = box && (box == titel_ || box == album_ || box == artist_ || box == userfeld_);
    if (k->type() == QEvent::KeyPress) {
        if (!searchBox) {
            // Enter that picks an entry of a box's drop-down list: its release reaches the box.
            if (QComboBox* owner = dropDownOwner(watched); owner && enter && !k->isAutoRepeat())
                boxKey_ = {owner, keyId(k), owner->currentText()};
            // Presses outside the search boxes pass on unchanged.
            return false;
        }
        // A repeated press keeps the first record, so the text compared later is the text from
        // before the key went down: holding 'a' from "" until "aaa" searches once, on release.
        if (!k->isAutoRepeat()) boxKey_ = {box, keyId(k), box->currentText()};
        // Enter searches on its release; the box itself does nothing with it.
        return enter;
    }
    // Only the release of the recorded physical key counts; repeated releases and the releases of
    // other keys pass.
    if (k->isAutoRepeat() || boxKey_.key != keyId(k)) return false;
    // Cleared at once, so a second release cannot search again.
    const TBoxKey pressed = std::exchange(boxKey_, {});
    // A key pressed in one box and released in another searches in neither: Tab pressed in the
    // title box has its release delivered to the next box.
    if (pressed.box != watched) return false;
    // For example, Left changes nothing yet searches, while a lone Shift changes nothing and does
    // not search.
    if (enter || box->currentText() != pressed.text || searchesUnchanged(k->key()))
        core_->Dispatch([this, key = enter ? kKeyEnter : k->key()] { core_->search.KayUpSearch(key); });
    // Releases are never swallowed.
    return false;
}

QComboBox* TTunarisformular::dropDownOwner(QObject* watched) const
{
    // Mouse events go to the list's viewport and key events to the list itself, so both count as
    // the box's list.
    for (QComboBox* box : {titel_, album_, artist_, userfeld_})
        if (box && (watched == box->view() || watched == box->view()->viewport())) return box;
    return nullptr;
}

// The play-list step (`Timer`) and the position display (`Timer1`), one second each.
void TTunarisformular::buildTimers()
{
    // Neither timer runs yet: wirePlayer starts Timer, and Timer1 goes to the frontend as the
    // position timer.
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer");
    timer_->setInterval(1000);
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(1000);
}

TMainWindowWidgets TTunarisformular::frontendWidgets()
{
    TMainWindowWidgets w;
    w.window = this;
    std::copy(std::begin(panels_), std::end(panels_), w.statusPanels.begin());
    // A copy of the map as it is at this moment.
    w.actions = actions_;
    w.titel = titel_;
    w.album = album_;
    w.artist = artist_;
    w.userfeld = userfeld_;
    w.maxErg = maxErg_;
    w.bild = bild_;
    // Found by the object names that buildSearchPanel gave these labels.
    w.userFieldLabel = findChild<QLabel*>("Userfieldlabel");
    w.player = playerControls_;
    w.positionBar = positionBar_;
    w.volumeBar = volumeBar_;
    w.volumeLabel = findChild<QLabel*>("Label4");
    w.positionLabel = findChild<QLabel*>("Label5");
    w.positionTimer = timer1_;
    // CopyForm makes the copy form on its first call and keeps it after.
    w.copyForm = [this] { return CopyForm(); };
    w.layoutResults = [this] { LayoutResults(); };
    w.showHelp = [this](int context) { ShowHelpContext(context); };
    return w;
}

void TTunarisformular::wirePlayer()
{
    TPlayerCommands& p = core_->player;
    // Every tick and every button click runs as a core command through Dispatch.
    auto run = [this](std::function<void()> command) { core_->Dispatch(command); };
    connect(timer_, &QTimer::timeout, this, [run, &p] { run([&p] { p.ListespielenClick(); }); });
    // The timer runs from here on; FormCreate starts it again, which restarts it.
    timer_->start();
    connect(timer1_, &QTimer::timeout, this, [run, &p] { run([&p] { p.Timer1Timer(); }); });
    // Same order as the icons in buildSearchPanel: Play, Stop, Next, Prev.
    const TPlayerButton buttons[] = {TPlayerButton::Play, TPlayerButton::Stop, TPlayerButton::Next, TPlayerButton::Prev};
    for (int i = 0; i < 4; ++i) {
        // The buttons are found by the names buildSearchPanel gave them.
        auto* b = playerControls_->findChild<QToolButton*>(QString("PlayerButton%1").arg(i));
        connect(b, &QToolButton::clicked, this, [run, &p, button = buttons[i]] {
            run([&p, button] { p.PlayerButtonClick(button); });
        });
    }
}

void TTunarisformular::VisibleColumns1Click()
{
    // Modal and owned by this method, so the dialog is gone when it returns.
    TSpaltenForm d(core_->state.erg, core_->context.IniFileName, this);
    ExecStoringDialog(d, *frontend_, core_->context.IniFileName);
}

void TTunarisformular::DurationSearchClick()
{
    TDurationForm d(core_->context.IniFileName, this);
    // A cancelled dialog leaves the search's duration range unchanged.
    if (ExecStoringDialog(d, *frontend_, core_->context.IniFileName) != QDialog::Accepted) return;
    const TDurationRange r = d.Range();
    core_->search.SetDurationRange(r.Useduration, r.Startlength, r.Endlength);
}

void TTunarisformular::CSVDelimiters1Click()
{
    Texportformular d(core_->context.Csv, this);
    // Settings are stored only when the dialog is accepted.
    if (d.exec() == QDialog::Accepted) core_->exports.StoreCsvSettings(d.Settings());
}

TCopyForm* TTunarisformular::CopyForm()
{
    // Made once, as a child of the window, so the Kopieren connection is also made once.
    if (!copyForm_) {
        copyForm_ = new TCopyForm(this);
        // The copy button's command runs through the dispatcher like any other command.
        connect(copyForm_->Kopieren(), &QPushButton::clicked, this, [this] { core_->Dispatch([this] { core_->copyList.KopierenClick(); }); });
    }
    return copyForm_;
}

void TTunarisformular::InfoButtonClick()
{
    // Each click makes a new, non-modal dialog with the window as its parent.
    auto* box = new Tinfodialog(core_->context.IniFileName, this);
    box->Zipname = "tunaris.zip";
    box->Homepage = homepage;
    box->ShowHelp = [this](int context) { ShowHelpContext(context); };
    box->show();
}

void TTunarisformular::Donate1Click() { OpenDonationPage(OpenUrl); }

void TTunarisformular::Surface1Click()
{
    // The dialog gets the window itself to work on.
    TSettingsForm d(this, *this);
    d.exec();
}

void TTunarisformular::FormCreate()
{
    TTunarisCore& c = *core_;
    // Runs first, so the help file, the homepage and the texts are set before any message below.
    switchLanguage();
    const std::string& iniFile = c.context.IniFileName;
    // Elapsed seconds in captions and messages use the user's decimal separator.
    const QString point = QLocale::system().decimalPoint();
    // A one-character ASCII separator is taken as it is (',' gives ','); anything else falls back
    // to '.'.
    c.context.DecimalSeparator = point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1() : '.';
    // The start refreshes the settings backup; the dialogs' loads later refresh the same
    // copy, so a refresh that fails is told here, once.
    TWriteFailures backup;
    // Write failures of the settings backup are gathered here and shown in one go.
    LoadFormSettings(this, iniFile, objectName().toStdString(), &backup);
    ShowWriteFailures(*frontend_, backup);
    c.player.InternerPlayerClick();
    // The copy form is built at start rather than on first use.
    CopyForm();
    const TMemIniFile ini(iniFile);
    // The number just read goes back at close, which tells when the file cannot take it.
    static_cast<void>(ApplyStyle(ini.ReadInteger("Stil", "Stilnummer", 0)));
    // Defaults to 0; a value out of range leaves the boxes as built, since Reallign ignores it.
    posmode_ = ini.ReadInteger("Positions", "Posmode", 0);
    SetShowHint(ini.ReadBool("Hints", "EnableHints", true));
    // Reallign also sets the tab order for the boxes' new places.
    Reallign();
    c.Dispatch([&c] { c.player.ResetVolume(); });
    TResultGrid& erg = c.state.erg;
    // Saved widths are read only while the remember mark is set; a missing key keeps the column's
    // current width.
    if (Action(kRememberColumnWidths1)->isChecked())
        for (int col = 0; col < erg.AllColCount(); ++col)
            erg.SetColWidths(col, ini.ReadInteger("Columns", "Width" + std::to_string(col), erg.ColWidths(col)));
    ApplySavedColumns(erg, iniFile);
    // A failed start stops here: no caption, layout, save folder or first search.
    if (!c.Start(ini)) return;
    c.ShowPreview();
    c.frontend.SetCaption(Format(Texts().StartCaption, {static_cast<long long>(c.state.table.Anzahl)}));
    LayoutResults();
    frontend_->SetSaveDialogFolder(c.context.DocumentsFolder);
    // The first search runs through the dispatcher like any other command.
    c.Dispatch([&c] { c.search.SuchbuttonClick(); });
    timer_->start();
}

void TTunarisformular::FormClose()
{
    // closeEvent can come more than once, but settings are saved only the first time.
    if (closed_) return;
    closed_ = true;
    TTunarisCore& c = *core_;
    const std::string& iniFile = c.context.IniFileName;
    // Every file is written whatever befell the others; what failed is told once, and the
    // window closes all the same.
    TWriteFailures failures;
    // Form settings are written first; a failure there does not stop the later writes.
    failures.Add(iniFile, SaveFormSettings(this, iniFile, objectName().toStdString()));
    TMemIniFile ini(iniFile);
    // The last style applied and the box order go into the same file as the core's own settings.
    ini.WriteInteger("Stil", "Stilnummer", windowsStil_);
    ini.WriteInteger("Positions", "Posmode", posmode_);
    // The core writes its settings into the same ini and returns its own failures.
    failures.Add(c.Close(ini));
    ini.WriteBool("Hints", "EnableHints", ShowHint());
    TResultGrid& erg = c.state.erg;
    // With the remember mark set, every column, hidden or not, is unhidden in the grid and its
    // width is written.
    if (Action(kRememberColumnWidths1)->isChecked())
        for (int col = 0; col < erg.AllColCount(); ++col) {
            erg.UnHideColumn(col);
            ini.WriteInteger("Columns", "Width" + std::to_string(col), erg.ColWidths(col));
        }
    // The ini's changes are written here in one go, and any error is added to the list.
    failures.Add(iniFile, ini.UpdateFileError());
    // One report covers all failures; then closeEvent goes on closing.
    ShowWriteFailures(*frontend_, failures);
}

void TTunarisformular::closeEvent(QCloseEvent* e)
{
    // A running catalogue command is told to stop; the window closes when it has returned.
    if (!core_->FormCloseQuery()) {
        // The close is refused while the core says no.
        e->ignore();
        return;
    }
    // Settings are saved before the base class handles the close.
    FormClose();
    QMainWindow::closeEvent(e);
}
