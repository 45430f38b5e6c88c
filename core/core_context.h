#pragma once
// The settings values the core reads while it runs: where its files are, the chosen
// user field and the user's decimal separator. The core owns one; tests build their own.
#include "catalogue/store/data_folder.h"
#include "export/csv_settings.h"

#include <cstdint>
#include <string>

struct TCoreContext : TDataFolders {
    uint8_t UserFieldNumber = 0; // [Userfield] "Fieldnumber", 0..14
    char DecimalSeparator = '.'; // the user's, for the seconds in messages and captions
    TCsvExportSettings Csv;      // read by Start, changed by the CSV settings dialog
    // After every command, compare the song table's search columns and path table with
    // its records and throw std::logic_error on a difference: a command that changed
    // records behind the table's back. On in debug builds; the tests turn it on.
#ifdef NDEBUG
    bool CheckTableAfterCommands = false;
#else
    bool CheckTableAfterCommands = true;
#endif
};
