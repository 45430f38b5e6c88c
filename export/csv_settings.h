#pragma once
// The CSV separator and string marker in the settings file, section "CSV-Settings".
#include <string>

// The separator and string marker of every CSV file the program writes
// ([CSV-Settings] "Trenner" and "Stringdelimiter").
struct TCsvExportSettings {
    std::string CsvSeparator = ";";
    std::string CsvStringDelimiter = "\"";
};

class TMemIniFile;

// The stored values, the defaults where a key is missing. Nothing is written.
TCsvExportSettings ReadCsvExportSettings(const TMemIniFile& ini);
TCsvExportSettings LoadCsvExportSettings(const std::string& iniFile);
// Writes both values at once; throws std::runtime_error when the file cannot be written.
void SaveCsvExportSettings(const std::string& iniFile, const TCsvExportSettings& settings);
