/*
 * Reads and writes the CSV separator and string marker in the settings file's CSV section, passing
 * both through the escaping in csv.h so that blanks and tabs keep their place.
 */
#include "export/csv_settings.h"

#include "catalogue/store/ini_file.h"
#include "export/csv.h"

namespace {
const char* const kSection = "CSV-Settings";
const char* const kSeparatorKey = "Trenner";
const char* const kMarkerKey = "Stringdelimiter";
} // namespace

TCsvExportSettings LoadCsvExportSettings(const std::string& iniFile)
{
    return ReadCsvExportSettings(TMemIniFile(iniFile));
}

TCsvExportSettings ReadCsvExportSettings(const TMemIniFile& ini)
{
    TCsvExportSettings s;
    // The unescaped default is the fallback; it holds no backslash, tab or blank, so unescaping it
    // changes nothing.
    s.CsvSeparator = UnescapeSettingValue(ini.ReadString(kSection, kSeparatorKey, s.CsvSeparator));
    s.CsvStringDelimiter = UnescapeSettingValue(ini.ReadString(kSection, kMarkerKey, s.CsvStringDelimiter));
    return s;
}

void SaveCsvExportSettings(const std::string& iniFile, const TCsvExportSettings& settings)
{
    TMemIniFile ini(iniFile);
    ini.WriteString(kSection, kSeparatorKey, EscapeSettingValue(settings.CsvSeparator));
    ini.WriteString(kSection, kMarkerKey, EscapeSettingValue(settings.CsvStringDelimiter));
    // Both values go into the in-memory copy first and reach the file in one update, which throws
    // when the file cannot be written.
    ini.UpdateFileOrThrow();
}
