#pragma once
// The CSV separator and string marker in the settings file, section "CSV-Settings".
#include "catalogue/commands/core_context.h"

#include <string>

// The stored values, the defaults where a key is missing. Nothing is written.
TCsvExportSettings LoadCsvExportSettings(const std::string& iniFile);
// Writes both values at once; throws std::runtime_error when the file cannot be written.
void SaveCsvExportSettings(const std::string& iniFile, const TCsvExportSettings& settings);
