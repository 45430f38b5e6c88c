/*
 * Defines the English message and caption texts as modifiable global strings, along with the
 * decimal separator used for the seconds in them. Each text carries placeholders in printf
 * notation (%d for counts, %.1f or %.3f for seconds) that its caller fills. Most texts come in
 * pairs: a message form broken with "\n" and a caption form on one line.
 */
#include "catalogue/core_texts.h"

// A line break in a message is "\n" (the message boxes break there).
std::string TextApplicationTitle = "Tunaris";
std::string TextWaitForOperation = "Please wait until Database Operation is finished!";
std::string TextBuildFirst = "Please Build first an Database!";
std::string TextBrowseWindowTitle = "Search ...";
std::string TextChooseStartFolder = "Choose MP3 Start Folder";
std::string TextNewScan = "Tunaris - New Scan";
// %d takes the song count, so 1200 gives a caption ending in "1200 Songs".
std::string TextSongCountCaption = "Tunaris - %d Songs";
std::string TextWaitDatabaseWritten = "Wait until the Database is written to the disk ...";
// Takes the seconds with one decimal first, then the count of new songs; the renamed form below
// adds the renamed count as a third value.
std::string TextScanFinished = "Scan finished after %.1f s.\n%d new songs catalogized.";
std::string TextScanFinishedRenamed = "Scan finished after %.1f s.\n%d new songs catalogized.\n%d files were renamed.";
std::string TextSearchingNewFiles = "Tunaris - searching new files ....";
// Unlike the finish texts, the count comes before the seconds here, and the seconds carry three
// decimals.
std::string TextNewSongsFoundCaption = "Tunaris - %d new Songs in %.3f s found";
std::string TextAppendFinished = "Search after %.1f s finished.\n%d new Songs found.";
std::string TextAppendFinishedRenamed = "Search after %.1f s finished.\n%d new Songs found.\n%d Files renamed";
std::string TextSyncProgress = "%d Songs processed, %d changed %d deleted";
// Four values in this order: seconds, replaced entries, deleted titles, added titles; the caption
// form below holds the same four on one line.
std::string TextSyncFinished =
    "Synchronize finished after %.1f sec\n%d entrys replaced\n%d Titles deleted\n%d Titles added";
std::string TextSyncFinishedCaption =
    "Synchronize finished after %.1f sec, %d entrys replaced, %d Titles deleted, %d Titles added";
std::string TextProcessDatabase = "Process the Database";
std::string TextReplaceInstruction = "Replace Database Information with Actual Tags";
std::string TextWholeOrFolders = "Parse the whole Database or manual selected Folders?";
std::string TextWholeDatabase = "Whole Database";
std::string TextSelectFolders = "Let me select the Folders to parse";
std::string TextReplaceProgress = "%d Songs processed, %d changed";
std::string TextReplaceFinished = "Replace finished after %.1f sec\n%d entrys replaced";
std::string TextReplaceFinishedCaption = "Replace finished after %.1f sec, %d entrys replaced";
std::string TextClearProgress = "%d Songs processed, %d deleted";
// Same values as the message below, with two spaces in place of its line break.
std::string TextClearFinishedCaption = "Database was optimized in %.1f s.  %d Songs deleted.";
std::string TextClearFinished = "Database was optimized in %.1f s.\n%d Songs deleted.";
std::string TextClearMissingQuestion = "Remove the songs whose files are missing from the catalogue?";
// %d counts the files left out of the catalogue because their path exceeds 255 bytes.
std::string TextPathsTooLong = "%d files not catalogued: path longer than 255 bytes";
std::string TextClearHistoryToo = "Clear also the history list?";
std::string TextSongsFound = "%d Songs found";
std::string TextSelectUserfield = "Select Userfield";

// Starts as '.', which stays the separator until the user's number format is read.
char UserDecimalSeparator = '.';
