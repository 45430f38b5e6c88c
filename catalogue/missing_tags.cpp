/*
 * Finds songs whose title, artist or album counts as missing, either in the catalogue or in the
 * result grid's rows, and lists them per song or per folder. A title counts as missing when it is
 * blank or equals the title made from the file name. Both sources go through collect, which counts
 * every missing song; in folder mode it makes one line per folder from its first song and counts
 * the songs on that line.
 */
#include "catalogue/missing_tags.h"

#include "catalogue/file_to_record.h"
#include "platform/paths.h"
#include "tags/codepage.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// File-name titles are cut to this many bytes before they are compared with a stored title.
constexpr size_t kTagCapacity = 50;

// Nothing left after TrimControl: every byte is a blank or a control character.
bool isBlank(std::string_view s)
{
    // Bytes up to 32 cover the space and the control characters; an empty string also counts as
    // blank.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// title (Windows-1252) == FileNameTitle(path), without building the cleaned name
// for the common ASCII file name.
bool titleIsFileName(std::string_view title, std::string_view path)
{
    // rfind gives npos for a path without '/', and npos + 1 wraps to 0, so the whole path becomes
    // the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    // Any byte at 0x80 or above takes the slower path through FileNameTitle.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return title == FileNameTitle(path);
    // The ASCII case repeats the cleaning inline: edges up to 32 are trimmed, at most 50 bytes are
    // compared, control bytes become spaces and double quotes become single quotes, so the name
    // "Hi".mp3 in double quotes matches the title 'Hi'.mp3.
    size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(name[e - 1]) <= 32) --e;
    const size_t n = std::min(e - b, kTagCapacity);
    if (title.size() != n) return false;
    for (size_t k = 0; k < n; ++k) {
        const char c = name[b + k];
        const char cleaned = static_cast<unsigned char>(c) < 32 ? ' ' : c == '"' ? '\'' : c;
        if (cleaned != title[k]) return false;
    }
    return true;
}

// The walk both sources share: missing(i) decides, pathOf(i) gives the song's path
// and lineOf(i, firstField) the line of song i with its first field given.
template <class Missing, class PathOf, class LineOf>
TMissingTagList collect(int first, int end, bool folderMode, const Missing& missing, const PathOf& pathOf,
                        const LineOf& lineOf)
{
    TMissingTagList list;
    list.FolderMode = folderMode;
    std::unordered_map<std::string, size_t> lineOfFolder;
    for (int i = first; i < end; ++i) {
        if (!missing(i)) continue;
        ++list.Count;
        if (!folderMode) {
            list.Lines.push_back(lineOf(i, std::string(pathOf(i))));
            continue;
        }
        // Lines are keyed by ExtractFilePath, so songs of one folder share the line opened by the
        // first. Three missing songs in one folder give one line with Count 3, and the list's
        // Count also rises by 3.
        std::string folder = ExtractFilePath(pathOf(i));
        auto [it, added] = lineOfFolder.try_emplace(folder, list.Lines.size());
        if (added) list.Lines.push_back(lineOf(i, std::move(folder)));
        ++list.Lines[it->second].Count;
    }
    return list;
}

} // namespace

std::string FileNameTitle(std::string_view path)
{
    std::string title = Utf8ToAnsi(CleanExportText(ExtractFileName(path)));
    if (title.size() > kTagCapacity) title.resize(kTagCapacity);
    return title;
}

bool IsTagMissing(const Datenrecord& rec, const TMissingTagSwitches& switches)
{
    if (switches.Title) {
        const std::string_view title = rec.Titel.Bytes();
        if (isBlank(title) || titleIsFileName(title, rec.Dateiname.Bytes())) return true;
    }
    if (switches.Artist && isBlank(rec.Artist.Bytes())) return true;
    return switches.Album && isBlank(rec.Album.Bytes());
}

bool IsTagMissing(const TSongTable& table, int index, const TMissingTagSwitches& switches)
{
    return IsTagMissing(table.Songs[static_cast<size_t>(index)], switches);
}

bool IsTagMissing(const TResultGrid& grid, int row, const TMissingTagSwitches& switches)
{
    const std::string path = grid.Cells(6, row);
    // Rows whose path cell is empty or does not start with '/' never count as missing.
    if (path.empty() || path[0] != '/') return false;
    if (switches.Title) {
        const std::string_view title = grid.CellView(0, row);
        // Grid cells hold UTF-8, so the file-name title is converted before the comparison;
        // columns 0, 2 and 1 are title, artist and album, as WriteSongRow writes them.
        if (isBlank(title) || title == AnsiToUtf8(FileNameTitle(path))) return true;
    }
    if (switches.Artist && isBlank(grid.CellView(2, row))) return true;
    return switches.Album && isBlank(grid.CellView(1, row));
}

std::array<std::string, 4> MissingTagsHeader(const TResultGrid& grid)
{
    // The heading order is path, title, album and artist, the same order as the fields of each
    // line.
    return {grid.Cells(6, 0), grid.Cells(0, 0), "Album", grid.Cells(2, 0)};
}

TMissingTagList CollectMissingTagsOfCatalogue(const TSongTable& table, const TMissingTagSwitches& switches,
                                              bool folderMode)
{
    const auto& songs = table.Songs;
    // Guards against Anzahl exceeding the stored records.
    const int count = std::min<int>(table.Anzahl, static_cast<int>(songs.size()));
    return collect(
        0, count, folderMode, [&](int i) { return IsTagMissing(songs[static_cast<size_t>(i)], switches); },
        [&](int i) { return songs[static_cast<size_t>(i)].Dateiname.Bytes(); },
        [&](int i, std::string first) {
            const Datenrecord& r = songs[static_cast<size_t>(i)];
            return TMissingTagLine{std::move(first), RecordText(r.Titel), RecordText(r.Album), RecordText(r.Artist)};
        });
}

TMissingTagList CollectMissingTagsOfSelection(const TResultGrid& grid, const TMissingTagSwitches& switches,
                                              bool folderMode)
{
    return collect(
        1, grid.RowCount(), folderMode, [&](int row) { return IsTagMissing(grid, row, switches); },
        [&](int row) { return grid.Cells(6, row); },
        [&](int row, std::string first) {
            return TMissingTagLine{std::move(first), grid.Cells(0, row), grid.Cells(1, row), grid.Cells(2, row)};
        });
}
