#pragma once
// Message and caption texts of the catalogue and search commands. The language
// switch overwrites them with their German twins.
#include <string>

extern std::string TextApplicationTitle;       // "Tunaris"
extern std::string TextWaitForOperation;       // "Please wait until Database Operation is finished!"
extern std::string TextBuildFirst;             // "Please Build first an Database!"
extern std::string TextBrowseWindowTitle;      // "Search ..."
extern std::string TextChooseStartFolder;      // "Choose MP3 Start Folder"
extern std::string TextNewScan;                // "Tunaris - New Scan"
extern std::string TextSongCountCaption;       // "Tunaris - %d Songs"
extern std::string TextWaitDatabaseWritten;    // "Wait until the Database is written to the disk ..."
extern std::string TextScanFinished;           // "Scan finished after %.1f s.\n%d new songs catalogized."
extern std::string TextScanFinishedRenamed;    // ... "\n%d files were renamed."
extern std::string TextSearchingNewFiles;      // "Tunaris - searching new files ...."
extern std::string TextNewSongsFoundCaption;   // "Tunaris - %d new Songs in %.3f s found"
extern std::string TextAppendFinished;         // "Search after %.1f s finished.\n%d new Songs found."
extern std::string TextAppendFinishedRenamed;  // ... "\n%d Files renamed"
extern std::string TextSyncProgress;           // "%d Songs processed, %d changed %d deleted"
extern std::string TextSyncFinished;           // "Synchronize finished after %.1f sec\n..."
extern std::string TextSyncFinishedCaption;    // "Synchronize finished after %.1f sec, ..."
extern std::string TextProcessDatabase;        // "Process the Database"
extern std::string TextReplaceInstruction;     // "Replace Database Information with Actual Tags"
extern std::string TextWholeOrFolders;         // "Parse the whole Database or manual selected Folders?"
extern std::string TextWholeDatabase;          // "Whole Database"
extern std::string TextSelectFolders;          // "Let me select the Folders to parse"
extern std::string TextReplaceProgress;        // "%d Songs processed, %d changed"
extern std::string TextReplaceFinished;        // "Replace finished after %.1f sec\n%d entrys replaced"
extern std::string TextReplaceFinishedCaption; // "Replace finished after %.1f sec, %d entrys replaced"
extern std::string TextClearProgress;          // "%d Songs processed, %d deleted"
extern std::string TextClearFinishedCaption;   // "Database was optimized in %.1f s.  %d Songs deleted."
extern std::string TextClearFinished;          // "Database was optimized in %.1f s.\n%d Songs deleted."
extern std::string TextClearMissingQuestion;   // "Remove the songs whose files are missing from the catalogue?"
extern std::string TextPathsTooLong;           // "%d files not catalogued: path longer than 255 bytes"
extern std::string TextClearHistoryToo;        // "Clear also the history list?"
extern std::string TextSongsFound;             // "%d Songs found"
extern std::string TextSelectUserfield;        // "Select Userfield"

// The user's decimal separator for the seconds in these messages and captions
// (set at start from the user's number format).
extern char UserDecimalSeparator;
