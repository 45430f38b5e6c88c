/*
 * Splits, joins and tests '/' paths as plain strings, and checks or creates folders through stat
 * and mkdir. IsUnderFolder and ForceDirectories build on ExcludeTrailingPathDelimiter.
 * ForceDirectories climbs with ExtractFilePath to create missing parents first.
 */
#include "platform/paths.h"

#include <cerrno>
#include <sys/stat.h>

std::string ExtractFilePath(std::string_view path)
{
    auto p = path.rfind('/');
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path)
{
    auto p = path.rfind('/');
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path)
{
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    // A dot before the last '/' belongs to a folder, so /a.b/c has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    std::string cur = ExtractFileExt(path);
    // Without an extension, ext is appended: a with .bak gives a.bak.
    return std::string(path.substr(0, path.size() - cur.size())) + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view folder)
{
    std::string s(folder);
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string ExcludeTrailingPathDelimiter(std::string_view folder)
{
    std::string s(folder);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool IsUnderFolder(std::string_view path, std::string_view folder)
{
    std::string f = ExcludeTrailingPathDelimiter(folder);
    if (f.empty()) return false;
    if (f == "/") return !path.empty() && path[0] == '/';
    if (path.size() < f.size() || path.substr(0, f.size()) != f) return false;
    return path.size() == f.size() || path[f.size()] == '/';
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    // Anything that is not a folder counts, a FIFO or device too.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& folder)
{
    std::string f = ExcludeTrailingPathDelimiter(folder);
    if (f.empty() || DirectoryExists(f)) return true;
    std::string parent = ExtractFilePath(f);
    // For /a the parent / already exists; a relative one-component name has no parent and is made
    // directly.
    if (!parent.empty() && parent != f + "/" && !ForceDirectories(parent)) return false;
    // EEXIST still succeeds when a folder is there, as when another process made it first.
    return ::mkdir(f.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(f));
}
