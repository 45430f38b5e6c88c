#pragma once
// The message and caption texts of the core, one table with the English values.
// The language switch installs the German table; a test that changes a text
// installs a fresh table afterwards.
#include "catalogue/texts/copy_list_texts.h"
#include "catalogue/texts/evaluation_texts.h"

#include <array>
#include <string>

// User-field numbers 0..14: 0 none, 1 genre ... 13 bitrate, 14 sample rate.
constexpr int kUserFieldCount = 15;
// Export-field numbers 0..14: 0 title, 1 album, 2 artist ... 14 original lyricist.
constexpr int kExportFieldCount = 15;

// Texts as the program has always shown them, typos included. A line break in a
// message is "\n" (the message boxes break there).
struct TTexts {
    std::string ApplicationTitle = "Tunaris";
    std::string StartCaption = "Tunaris, %d Songs catalogized";
    std::string WaitForOperation = "Please wait until Database Operation is finished!";
    std::string BuildFirst = "Please Build first an Database!";
    std::string BrowseWindowTitle = "Search ...";
    std::string ChooseStartFolder = "Choose MP3 Start Folder";
    std::string NewScan = "Tunaris - New Scan";
    std::string SongCountCaption = "Tunaris - %d Songs";
    std::string WaitDatabaseWritten = "Wait until the Database is written to the disk ...";
    std::string ScanFinished = "Scan finished after %.1f s.\n%d new songs catalogized.";
    std::string ScanFinishedRenamed = "Scan finished after %.1f s.\n%d new songs catalogized.\n%d files were renamed.";
    std::string SearchingNewFiles = "Tunaris - searching new files ....";
    std::string NewSongsFoundCaption = "Tunaris - %d new Songs in %.3f s found";
    std::string AppendFinished = "Search after %.1f s finished.\n%d new Songs found.";
    std::string AppendFinishedRenamed = "Search after %.1f s finished.\n%d new Songs found.\n%d Files renamed";
    std::string SyncProgress = "%d Songs processed, %d changed %d deleted";
    std::string SyncFinished = "Synchronize finished after %.1f sec\n%d entrys replaced\n%d Titles deleted\n%d Titles added";
    std::string SyncFinishedCaption =
        "Synchronize finished after %.1f sec, %d entrys replaced, %d Titles deleted, %d Titles added";
    std::string ProcessDatabase = "Process the Database";
    std::string WholeOrFolders = "Parse the whole Database or manual selected Folders?";
    std::string WholeDatabase = "Whole Database";
    std::string SelectFolders = "Let me select the Folders to parse";
    // The replace command asks the same question; its German wording differs.
    std::string ReplaceInstruction = "Replace Database Information with Actual Tags";
    std::string ReplaceWholeDatabase = "Whole Database";
    std::string ReplaceSelectFolders = "Let me select the Folders to parse";
    std::string ReplaceWholeOrFolders = "Parse the whole Database or manual selected Folders?";
    std::string ReplaceProgress = "%d Songs processed, %d changed";
    std::string ReplaceFinished = "Replace finished after %.1f sec\n%d entrys replaced";
    std::string ReplaceFinishedCaption = "Replace finished after %.1f sec, %d entrys replaced";
    std::string ClearProgress = "%d Songs processed, %d deleted";
    std::string ClearFinishedCaption = "Database was optimized in %.1f s.  %d Songs deleted.";
    std::string ClearFinished = "Database was optimized in %.1f s.\n%d Songs deleted.";
    // What a command stopped by Cancel Add Files did until then.
    std::string NewDatabaseCancelled = "New Database cancelled after %.1f s.\n%d new songs catalogized until then.";
    std::string AppendCancelled = "Append to Database cancelled after %.1f s.\n%d new Songs found until then.";
    std::string FilesRenamedBefore = "%d files were renamed.";
    std::string SyncCancelled =
        "Synchronize cancelled after %.1f sec\n%d entrys replaced\n%d Titles deleted\n%d Titles added";
    std::string ReplaceCancelled = "Replace cancelled after %.1f sec\n%d entrys replaced";
    std::string ClearCancelled = "Clear from Songs missing cancelled after %.1f s.\n%d Songs deleted.";
    std::string ClearMissingQuestion = "Remove the songs whose files are missing from the catalogue?";
    std::string PathsTooLong = "%d files not catalogued: path longer than 255 bytes";
    std::string ClearHistoryToo = "Clear also the history list?";
    std::string SongsFound = "%d Songs found";
    std::string SelectUserfield = "Select Userfield";
    // The catalogue file.
    std::string FileInUse = "File ist in Use. Close assoziated Programm and try again!";
    // Any file written: a link in /tmp or the like that someone else made is not followed.
    std::string ForeignLink = "%s is another user's link in a shared folder";
    // The reason of a write refused for a target whose owner write bit is clear.
    std::string ReadOnlyFile = "read-only";
    // The reason of a write refused for a target that is a FIFO, a device or a socket.
    std::string NotRegularFile = "not a regular file";
    std::string RecordSizeDiffers = "Size of Records in Database and Recordsize are different\nThe Database must be rebuild!";
    std::string CatalogueTooLarge = "The %d records of \"%s\" do not fit into memory.";
    // The last line of every failed start-up load's message.
    std::string CatalogueKeptAside = "The old file is kept as \"%s\" when the catalogue is next saved.";
    // The search.
    std::string Searching = "Tunaris: Searching ...";
    std::string NothingFound = "Search finished in %.3f s, nothing found";
    std::string FilesFound = "Search finished in %.3f s, %d files found";
    std::string FilesFoundMore = "Search finished in %.3f s, %d files found. There might be more Songs. Refine your "
                                 "search or increase the limit of displayed songs";
    std::string DatabaseSorted = "Datebase was sorted in %.1f s";
    std::string TitleFieldEmpty =
        "Title Field ist empty. Search will find any title with empty Title, this may take long. Continue?";
    std::string ArtistFieldEmpty =
        "Artist Field ist empty. Search will find any title with empty Artist, this may take long. Continue?";
    // Captions of the result grid's row 0 (column 1 is always "Album", column 5 the user field).
    std::string Title = "Title";
    std::string Artist = "Artist";
    std::string Year = "Year";
    std::string Duration = "Duration";
    std::string Filename = "Filename";
    // Names by user-field number ("Birate" and "Lyricst" as the program has always shown them).
    std::array<std::string, kUserFieldCount> FieldNames = {
        "None",
        "Genre",
        "Composer",
        "Publisher",
        "Copyright",
        "Comment",
        "Track",
        "Duration",
        "Year",
        "OriginalArtist",
        "OriginalReleaseYear",
        "OriginalAlbumTitel",
        "OriginalLyricst",
        "Birate",
        "SampleRate",
    };
    // Captions by export-field number ("Album" and "Copyright" are the same in both languages).
    std::array<std::string, kExportFieldCount> FieldCaptions = {
        "Title",
        "Album",
        "Artist",
        "Genre",
        "Composer",
        "Publisher",
        "Copyright",
        "Comment",
        "Track",
        "Duration",
        "Year",
        "Orginal Artist",
        "Orginal Release Year",
        "Orginal Albumtitel",
        "Orginal Lyrics",
    };
    // Rename files from tags; duplicate finding.
    std::string RenameSelectMode = "Please select a Mode for Rename the files";
    std::string RenameCaption = "%d Songs renamed, %d without Tags, %d with errrors";
    std::string RenameResult = "%d files renamed\n%d files without Tag informations\n%d files gave Errors";
    std::string RenameResultSave = "%d files renamed\n%d files unchanged\n%d files without Tag informations\n%d files "
                                   "gave Errors\nDo you wanna save the result to disk?";
    std::string DuplicateSelectMode = "Select Mode";
    std::string DuplicateModeQuestion = "Duplettes only if same title or same Title and Artist?";
    std::string OnlyTitle = "Only Title";
    std::string TitleAndArtist = "Title and Artist";
    std::string DuplettesFound = "%d Dupletten found";
    std::string DuplicateTitlesFound = "%d duplicate Titles found.";
    // The HTML exports and the song lists (export/html/html_exports.h, export/html/song_lists.h).
    std::string ExportSelectionAsText = "Export Selection as Text";
    std::string ExportResultsOrFolder = "Export the Results of the Search or all Songs of a folder";
    std::string ExportResult = "Result";
    std::string ChooseFolder = "Choose folder";
    std::string SelectExportFields = "Select Fields for Export"; // the field chooser's caption, CSV and HTML
    std::string SongsOfArtist = "List of Songs from Artist: ";
    std::string SongsOfGenre = "List of Songs from Genre: ";
    // SQL, CSV and text exports.
    std::string CreateSqlLiteDatabase = "Create SQL-Lite Database"; // the same in both languages
    std::string SqlFilesNotDistinct = "Script, database and error file must be three different files.";
    std::string SqlExportSettings = "SQL Export Settings";
    // The save dialog of every export, when the chosen file is there already.
    std::string ReplaceFileQuestion = "%s already exists.\nDo you want to replace it?";
    // Entries of the field chooser by export-field number (the CSV caption line, the HTML column heads).
    std::array<std::string, kExportFieldCount> ChooserFields = {
        "Title",
        "Album",
        "Artist",
        "Genre",
        "Composer",
        "Publisher",
        "Copyright",
        "Comment",
        "Tracknumber",
        "Duration",
        "Year",
        "OriginalArtist",
        "OriginalReleaseYear",
        "OriginalAlbumTitel",
        "OriginalLyrist",
    };
    // The statistics page, the folder summary and the missing-tags list (handed to the export pages).
    TEvaluationTexts Evaluation;
    // The copy list.
    TCopyListTexts CopyList;
    // The player, the clipboard and the SQL and CSV exports.
    std::string OutOfMemory = "Could not allocate memory.";
    std::string PlayPosition = "%s by %s s";
    std::string PlayerError = "Error: ";
    std::string ClipboardExport = "Export Selection in the Windows-Clipboard";
    std::string ClipboardFormat = "Format of the Text?";
    std::string CsvSongsWritten = "%d Songs in CSV-File written!";
    std::string ProcessingSong = "Processing Song %d of %d";
    std::string FilesMissingTags = "%d Files with Missing Tag Information";
    std::string SqlScriptMissingTags = "SQL Script generated in %.1f s\n%d Files with Missing Tag Informations\n%d SQL "
                                       "Statemants gave Errors";
    std::string SqlScriptGenerated = "SQL Script generated in %.1f s\n%d SQL Statemants gave Errors";
    std::string NoSongMarked = "No Song marked!";
    // A list file that cannot be read (the copy list's CSV list): the file and the reason.
    std::string CannotOpenFile = "Cannot open file \"%s\": %s";
    std::string ExcelMissing = "For Excel Export, MS Excel must installed on this Computer!";
    std::string WordMissing = "For Word Export, MS Word must installed on this Computer!";
    // Help (F1 and the help buttons).
    std::string HelpPageMissing = "The help page \"%s\" is missing. It is installed beside the program.";
    std::string HelpPageNotOpened = "No program to show the help page \"%s\" was found. Open it in a web browser.";
};

// The texts in use.
const TTexts& Texts();
// Replaces the texts in use (the language switch; tests restore with InstallTexts({})).
void InstallTexts(TTexts texts);
