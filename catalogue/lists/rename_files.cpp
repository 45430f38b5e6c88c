#include "catalogue/lists/rename_files.h"

#include "catalogue/scan/file_to_record.h"
#include "catalogue/scan/folder_scan.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tags/text_helpers.h"

#include <cerrno>
#include <sys/stat.h>
#include <unordered_map>

namespace {

std::error_code errc(int e) { return {e, std::generic_category()}; }

// Whether a catalogued path can be moved: a regular file (a link to one counts) can,
// anything else gives the error.
std::error_code pathKind(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errc(errno);
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return errc(errno);
    if (S_ISDIR(st.st_mode)) return errc(EISDIR);
    if (!S_ISREG(st.st_mode)) return errc(EINVAL);
    return {};
}

// The move once the source is known to be a file; move replaces the rename itself.
std::error_code moveFile(const std::string& from, const std::string& to, const TMoveFile& move = {})
{
    if (to.empty()) return errc(EINVAL);
    // A longer path would be stored cut and name no file.
    if (to.size() > kMaxStoredPath) return errc(ENAMETOOLONG);
    return move ? move(from, to) : RenameNoReplace(from, to);
}

} // namespace

std::string ExpandRenamePattern(std::string_view pattern, const Datenrecord& record)
{
    std::string out;
    out.reserve(pattern.size() + 64);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const Tagstring* tag = nullptr;
            switch (pattern[i + 1]) {
            case 't': tag = &record.Titel; break;
            case 'a': tag = &record.Artist; break;
            case 'r': tag = &record.Album; break;
            case 'n': tag = &record.Track; break;
            case 'd':
                out += RecordText(record.Jahr);
                ++i;
                continue;
            default: break;
            }
            if (tag) {
                out += RecordText(*tag);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string RenameTarget(std::string_view path, std::string_view name)
{
    std::string clean = StripInvalidFileNameChars(std::string(name));
    // A leading dot hides a file; the blanks behind it would lead the name instead.
    while (!clean.empty() && clean.front() == '.') clean = TrimControl(std::string_view(clean).substr(1));
    if (clean.empty()) return {};
    return ExtractFilePath(path) + clean + ExtractFileExt(path);
}

std::error_code MoveSongFile(const std::string& from, const std::string& to)
{
    if (std::error_code ec = pathKind(from)) return ec;
    return moveFile(from, to);
}

void SetSongPath(TSongTable& table, int index, const std::string& path)
{
    Datenrecord r = table.Songs[static_cast<size_t>(index)];
    r.Dateiname.SetBytes(path);
    table.Change(index, r);
}

void ReplaceGridPaths(TResultGrid& grid, const std::vector<std::pair<std::string, std::string>>& moves)
{
    if (moves.empty()) return;
    std::unordered_map<std::string, std::vector<int>> rowsByPath;
    for (int row = 1; row < grid.RowCount(); ++row) rowsByPath[grid.Cells(6, row)].push_back(row);
    TGridUpdate update(grid);
    // In move order, so a path moved twice ends at its last name.
    for (const auto& [from, to] : moves) {
        auto it = rowsByPath.find(from);
        if (it == rowsByPath.end() || from == to) continue;
        std::vector<int> rows = std::move(it->second);
        rowsByPath.erase(it);
        for (int row : rows) grid.SetCells(6, row, to);
        auto& at = rowsByPath[to];
        at.insert(at.end(), rows.begin(), rows.end());
    }
}

TRenameOutcome RenameSong(TSongTable& table, int index, std::string_view pattern, TRenameRun& run, const TMoveFile& move)
{
    const Datenrecord& r = table.Songs[static_cast<size_t>(index)];
    if (r.Titel.Empty() || r.Artist.Empty()) {
        ++run.WithoutTags;
        return TRenameOutcome::WithoutTags;
    }
    const std::string path(r.Dateiname.Bytes());
    const std::string target = RenameTarget(path, ExpandRenamePattern(pattern, r));
    if (target == path) {
        ++run.Unchanged;
        return TRenameOutcome::Unchanged;
    }
    std::error_code ec = pathKind(path);
    if (!ec) ec = moveFile(path, target, move);
    if (ec) {
        ++run.Errors;
        run.Failures.push_back(path);
        return TRenameOutcome::Failed;
    }
    // A renamed file keeps no write protection; a renamed link is only a name, and the
    // file it names is not this command's.
    ClearReadOnly(target);
    SetSongPath(table, index, target);
    ++run.Renamed;
    run.Moves.emplace_back(path, target);
    return TRenameOutcome::Renamed;
}

void RenameFolderSongs(TSongTable& table, const std::string& folder, std::string_view pattern, TRenameRun& run,
                       const TRenameHooks& hooks)
{
    // The folder with its '/': a prefix test on component boundaries, as IsUnderFolder
    // decides for file paths, without a copy per record. An empty folder is a prefix of
    // every path: it takes every song.
    const std::string f = folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder);
    for (int i = 0; i < table.Anzahl; ++i) {
        if (!table.Songs[static_cast<size_t>(i)].Dateiname.Bytes().starts_with(f)) continue;
        if (i % 100 == 0 && hooks.Progress) hooks.Progress(run);
        RenameSong(table, i, pattern, run, hooks.Move);
    }
}
