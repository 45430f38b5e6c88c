#pragma once
// What each export asks the save dialog for: its default extension and the file
// type chosen by number (1 all files, 2 SQL script, 3 text files, 4 HTML, 5 CSV).
#include "catalogue/ports/dialog_port.h"

#include <optional>
#include <string>
#include <string_view>

struct TSaveKind {
    std::string_view DefaultExt;
    int FileType;
};

inline constexpr int kFileTypeAll = 1;
inline constexpr int kFileTypeSql = 2;
inline constexpr int kFileTypeText = 3;
inline constexpr int kFileTypeHtml = 4;
inline constexpr int kFileTypeCsv = 5;

inline constexpr TSaveKind kSaveHtml{"html", kFileTypeHtml};           // search result, folder, catalogue as HTML
inline constexpr TSaveKind kSaveListHtml{"html", kFileTypeHtml};       // album track list, artist or genre lists
inline constexpr TSaveKind kSaveStatisticsHtml{"html", kFileTypeHtml}; // statistics and folder summary
inline constexpr TSaveKind kSaveDuplicatesHtml{"html", kFileTypeHtml}; // duplicate titles as HTML
inline constexpr TSaveKind kSaveDuplicatesCsv{"csv", kFileTypeCsv};    // duplicate titles as CSV
inline constexpr TSaveKind kSaveSql{"sql", kFileTypeSql};              // SQL script and database
inline constexpr TSaveKind kSaveCsv{"csv", kFileTypeCsv};              // CSV export, missing-tags list
inline constexpr TSaveKind kSaveText{"txt", kFileTypeText};            // fixed-width text table
inline constexpr TSaveKind kSaveFileList{"txt", kFileTypeAll};         // file names, rename result list

// The save dialog as an export asks it; nothing on Cancel.
inline std::optional<std::string> AskSavePath(TDialogPort& dialogs, const TSaveKind& kind)
{
    return dialogs.SaveDialog(std::string(kind.DefaultExt), kind.FileType);
}
