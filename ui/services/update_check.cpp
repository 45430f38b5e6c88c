/*
 * Reads the update folder from the settings file's "Update" section; both address builders only
 * append a file name to it.
 */
#include "ui/services/update_check.h"

#include "catalogue/store/ini_file.h"
#include "catalogue/store/product_addresses.h"
#include "platform/paths.h"

TUpdateSettings ReadUpdateSettings(const std::string& iniPath)
{
    TMemIniFile ini(iniPath);
    TUpdateSettings s;
    s.BaseUrl = ini.ReadString("Update", "BaseUrl", std::string(kUpdateBaseUrl));
    if (s.BaseUrl.empty()) s.BaseUrl = kUpdateBaseUrl;
    // Concatenation needs this slash: a base "x" and "a.zip" would otherwise join as "xa.zip".
    if (s.BaseUrl.back() != '/') s.BaseUrl += '/';
    return s;
}

std::string VersionFileUrl(const TUpdateSettings& s, const std::string& zipName)
{
    return s.BaseUrl + ChangeFileExt(zipName, ".ver");
}

std::string ArchiveUrl(const TUpdateSettings& s, const std::string& zipName) { return s.BaseUrl + zipName; }
