#pragma once
// The Export menu: the HTML pages, the album track list, the artist and genre lists,
// the SQL script and database, the CSV and text exports and the list of file names.
#include "core/command_group.h"
#include "export/html/song_lists.h" // kListByArtist, kListByGenre

#include <optional>
#include <string>
#include <vector>

// Opens a page just written in the user's browser, when `LaunchBrowser` is checked.
void OpenWrittenPage(Frontend& frontend, const std::string& path);

class TExportCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // `LaunchBrowser`: flips the mark.
    void LaunchBrowserClick();

    // The HTML pages and lists. Each returns the table rows it wrote below the caption
    // row (0 when it wrote nothing).
    int ExportasHTML1Click();
    int ExportDatabaseasHTML1Click();
    int ExportTableasHTML1Click();
    int ExportAlbumsTracklistasHTML1Click();
    int ListByArtistGenre(int tag);

    void ExportallTagsasSQLScript1Click();
    void ExportasSQL1Click();
    void CsvexporTClick();
    // The CSV Delimiters dialog's OK: the values hold for this run, then go to the
    // settings file (a failed write is reported; the values stay).
    void StoreCsvSettings(const TCsvExportSettings& settings);
    void ExportasText1Click();
    void ExportFilenamesClick();

private:
    // The scope question, then the folders: the base folder alone, or those of the
    // folder dialog. Nothing when either is cancelled.
    std::optional<std::vector<std::string>> chooseExportFolders();
};
