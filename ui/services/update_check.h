#pragma once
// Where the update check looks: settings section "Update". Qt-free.
#include <string>

struct TUpdateSettings {
    std::string BaseUrl; // "BaseUrl": the folder of the version file and the archive, ending with '/'
};

TUpdateSettings ReadUpdateSettings(const std::string& iniPath);

// base + the archive name with its extension replaced by ".ver".
std::string VersionFileUrl(const TUpdateSettings& s, const std::string& zipName);
std::string ArchiveUrl(const TUpdateSettings& s, const std::string& zipName);
