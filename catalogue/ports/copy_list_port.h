#pragma once
// The copy list window `CopyForm` (it lives for the whole run) and the settings dialog
// of the CSV lists it is filled from.
#include <optional>
#include <string>
#include <vector>

// Which field (from 1) of a CSV line holds each term; 0 means not used.
struct TCsvListColumns {
    int Title = 0;
    int Album = 0;
    int Artist = 0;
};
// What the CSV list settings dialog answers.
struct TCsvListSettings {
    TCsvListColumns Columns;
    std::string Separator;
    std::string File;
};

class TCopyListPort {
public:
    virtual ~TCopyListPort() = default;

    // Its paths in list order, the album title typed into it, its caption, and showing
    // it modelessly.
    virtual void CopyListAdd(const std::string& path) = 0;
    virtual std::vector<std::string> CopyListItems() const = 0;
    virtual std::string CopyListAlbum() const = 0;
    virtual void SetCopyListCaption(const std::string& text) = 0;
    virtual void ShowCopyList() = 0;
    // The CSV list settings dialog: its choices on OK, nothing on any other result.
    virtual std::optional<TCsvListSettings> CsvListSettings() = 0;
};
