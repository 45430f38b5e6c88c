#pragma once
// Where the update check looks and what it trusts: settings section "Update". Qt-free.
#include <string>

struct TUpdateSettings {
    std::string BaseUrl; // "BaseUrl": the folder of the version file and the archive, ending with '/'
    std::string CaFile;  // "TestCaFile": an authority of the tests' own server; empty normally
};

TUpdateSettings ReadUpdateSettings(const std::string& iniPath);

// base + the archive name with its extension replaced by ".ver".
std::string VersionFileUrl(const TUpdateSettings& s, const std::string& zipName);
std::string ArchiveUrl(const TUpdateSettings& s, const std::string& zipName);
