#pragma once
// CSV lines with the user's separator and string marker, and how those two settings
// are stored so that blanks, tabs and backslashes survive the settings file.
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kDefaultCsvSeparator = ";";
inline constexpr std::string_view kDefaultCsvStringDelimiter = "\"";

// marker + text + marker, each marker inside the text doubled; an empty marker
// leaves the text as it is.
std::string CsvField(std::string_view text, std::string_view marker);
// The same appended to out, for a line built in a buffer that keeps its capacity.
void AppendCsvField(std::string& out, std::string_view text, std::string_view marker);
// The fields joined by the separator (of any length, empty included).
std::string CsvLine(const std::vector<std::string>& fields, std::string_view separator);

// Tab as \t, blank as \s, backslash as \\, for a settings file that trims values.
std::string EscapeSettingValue(std::string_view value);
// The reverse; a backslash before any other character (or at the end) stays.
std::string UnescapeSettingValue(std::string_view stored);
