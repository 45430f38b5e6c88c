#pragma once
// Path helpers on '/' paths; folder values end with '/'.
#include <string>
#include <string_view>

std::string ExtractFilePath(std::string_view path); // up to and including the last '/'
std::string ExtractFileName(std::string_view path); // after the last '/'
std::string ExtractFileExt(std::string_view path);  // from the last '.' after the last '/', or ""
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view folder);
std::string ExcludeTrailingPathDelimiter(std::string_view folder);
// True when path is folder itself or lies below it, on component boundaries:
// /m/Music contains /m/Music/a.mp3 but not /m/Music2/a.mp3.
bool IsUnderFolder(std::string_view path, std::string_view folder);
bool FileExists(const std::string& path);      // a regular file, links followed
bool DirectoryExists(const std::string& path); // a folder, links followed
bool ForceDirectories(const std::string& folder);
