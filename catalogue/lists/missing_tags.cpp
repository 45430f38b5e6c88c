/*
 * Decides per song whether a switched-on tag is missing and turns such songs into list lines,
 * taken either from the catalogue's records or from the result grid's data rows. Both sources go
 * through the one template walk emit, which is given three callables: the test, the song's path
 * and a filler for the line's texts. In folder mode emit gathers the lines by folder and hands
 * them over only after the walk. The Collect functions wrap the Emit functions and copy each
 * handed line into a list. Record texts are Windows-1252 and get converted to UTF-8, while grid
 * texts are copied as they are.
 */
#include "catalogue/lists/missing_tags.h"

#include "catalogue/scan/file_to_record.h"
#include "catalogue/store/song_fields.h"
#include "platform/paths.h"
#include "tags/codepage.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// The cut FileNameTitle applies; titleIsFileName cuts by the same number so both agree.
constexpr size_t kTagCapacity = 50;

// Nothing left after TrimControl: every byte is a blank or a control character.
bool isBlank(std::string_view s)
{
    // An empty text counts as blank too, since all_of over nothing is true.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// title (Windows-1252) == FileNameTitle(path), without building the cleaned name
// for the common ASCII file name.
bool titleIsFileName(std::string_view title, std::string_view path)
{
    // Without any '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the name;
    // "/m/a.mp3" gives "a.mp3".
    const std::string_view name = path.substr(path.rfind('/') + 1);
    // Only a pure ASCII name is compared byte by byte here; any other name takes the full
    // FileNameTitle.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return title == FileNameTitle(path);
    // The fast path trims bytes up to 32 at both ends of the name, as the later loop expects no
    // blanks around the title.
    size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(name[e - 1]) <= 32) --e;
    // A 60-byte trimmed name is compared on its first 50 bytes only.
    const size_t n = std::min(e - b, kTagCapacity);
    if (title.size() != n) return false;
    for (size_t k = 0; k < n; ++k) {
        const char c = name[b + k];
        // Inside the name a control byte stands for a blank and '"' for '\'', so the name a"b
        // matches the title a'b.
        const char cleaned = static_cast<unsigned char>(c) < 32 ? ' ' : c == '"' ? '\''
                                                                                 : c;
        if (cleaned != title[k]) return false;
    }
    return true;
}

// The walk both sources share: missing(i) decides, pathOf(i) gives the song's path
// and fill(i, line) the texts of song i. A song line goes to sink at once, reusing
// one line; folder lines wait for their counts.
template <class Missing, class PathOf, class Fill>
int32_t emit(int first, int end, bool folderMode, const Missing& missing, const PathOf& pathOf, const Fill& fill,
             const TMissingTagSink& sink)
{
    // Counts every incomplete song, in both modes; in folder mode this is the sum of the folders'
    // Count values.
    int32_t count = 0;
    // Song mode reuses this one line, so its Count stays 0 and the sink must copy what it keeps.
    TMissingTagLine line;
    std::vector<TMissingTagLine> folderLines;
    // Maps a folder to its index in folderLines, which keeps folders in the order they are first
    // met.
    std::unordered_map<std::string, size_t> lineOfFolder;
    for (int i = first; i < end; ++i) {
        if (!missing(i)) continue;
        ++count;
        if (!folderMode) {
            line.Path.assign(pathOf(i));
            fill(i, line);
            sink(line);
            continue;
        }
        std::string folder = ExtractFilePath(pathOf(i));
        // Adds an entry only for a folder's first incomplete song, which is why only that song
        // fills the line.
        auto [it, added] = lineOfFolder.try_emplace(folder, folderLines.size());
        if (added) {
            TMissingTagLine& l = folderLines.emplace_back();
            l.Path = std::move(folder);
            fill(i, l);
        }
        // With incomplete songs /a/1, /b/2 and /a/3 this yields /a/ with Count 2, then /b/ with 1,
        // and emit returns 3.
        ++folderLines[it->second].Count;
    }
    for (const TMissingTagLine& l : folderLines) sink(l);
    return count;
}

// The lines of an emit kept as a list.
template <class Emit>
TMissingTagList collect(bool folderMode, const Emit& emitTo)
{
    TMissingTagList list;
    list.FolderMode = folderMode;
    // The sink copies each line because emit reuses its song line.
    list.Count = emitTo([&](const TMissingTagLine& l) { list.Lines.push_back(l); });
    return list;
}

} // namespace

std::string FileNameTitle(std::string_view path)
{
    // Windows-1252 takes one byte per character, so the cut to 50 bytes never splits a character.
    std::string title = Utf8ToAnsi(CleanExportText(ExtractFileName(path)));
    if (title.size() > kTagCapacity) title.resize(kTagCapacity);
    return title;
}

bool IsTagMissing(const Datenrecord& rec, const TMissingTagSwitches& switches)
{
    if (switches.Title) {
        const std::string_view title = rec.Titel.Bytes();
        // The record title is Windows-1252 and so compares directly with FileNameTitle.
        if (isBlank(title) || titleIsFileName(title, rec.Dateiname.Bytes())) return true;
    }
    // The first switched-on tag found missing decides; with every switch off the answer is false.
    if (switches.Artist && isBlank(rec.Artist.Bytes())) return true;
    return switches.Album && isBlank(rec.Album.Bytes());
}

bool IsTagMissing(const TSongTable& table, int index, const TMissingTagSwitches& switches)
{
    // The index is not checked; callers keep it within Songs.
    return IsTagMissing(table.Songs[static_cast<size_t>(index)], switches);
}

bool IsTagMissing(const TResultGrid& grid, int row, const TMissingTagSwitches& switches)
{
    const std::string path = grid.Cells(6, row);
    // An empty path also fails this test.
    if (path.empty() || path[0] != '/') return false;
    if (switches.Title) {
        const std::string_view title = grid.CellView(0, row);
        // The grid holds UTF-8, so the file-name title is converted before it is compared.
        if (isBlank(title) || title == AnsiToUtf8(FileNameTitle(path))) return true;
    }
    // In the grid, column 2 holds the artist and column 1 the album.
    if (switches.Artist && isBlank(grid.CellView(2, row))) return true;
    return switches.Album && isBlank(grid.CellView(1, row));
}

std::array<std::string, 4> MissingTagsHeader(const TResultGrid& grid)
{
    // Path, title, album, artist: the same order as the fields of TMissingTagLine.
    return {grid.Cells(6, 0), grid.Cells(0, 0), "Album", grid.Cells(2, 0)};
}

int32_t EmitMissingTagsOfCatalogue(const TSongTable& table, const TMissingTagSwitches& switches, bool folderMode,
                                   const TMissingTagSink& sink)
{
    const auto& songs = table.Songs;
    // Bounded by both Anzahl and the vector, so an Anzahl above Songs.size() never reads past the
    // vector.
    const int count = std::min<int>(table.Anzahl, static_cast<int>(songs.size()));
    return emit(
        0, count, folderMode, [&](int i) { return IsTagMissing(songs[static_cast<size_t>(i)], switches); },
        [&](int i) { return songs[static_cast<size_t>(i)].Dateiname.Bytes(); },
        [&](int i, TMissingTagLine& line) {
            const Datenrecord& r = songs[static_cast<size_t>(i)];
            AnsiToUtf8Into(line.Title, r.Titel.Bytes());
            AnsiToUtf8Into(line.Album, r.Album.Bytes());
            AnsiToUtf8Into(line.Artist, r.Artist.Bytes());
        },
        sink);
}

int32_t EmitMissingTagsOfSelection(const TResultGrid& grid, const TMissingTagSwitches& switches, bool folderMode,
                                   const TMissingTagSink& sink)
{
    // Starts at 1 so that the caption row is never tested.
    return emit(
        1, grid.RowCount(), folderMode, [&](int row) { return IsTagMissing(grid, row, switches); },
        [&](int row) { return grid.CellView(6, row); },
        [&](int row, TMissingTagLine& line) {
            line.Title.assign(grid.CellView(0, row));
            line.Album.assign(grid.CellView(1, row));
            line.Artist.assign(grid.CellView(2, row));
        },
        sink);
}

TMissingTagList CollectMissingTagsOfCatalogue(const TSongTable& table, const TMissingTagSwitches& switches,
                                              bool folderMode)
{
    return collect(folderMode, [&](const TMissingTagSink& sink) {
        return EmitMissingTagsOfCatalogue(table, switches, folderMode, sink);
    });
}

TMissingTagList CollectMissingTagsOfSelection(const TResultGrid& grid, const TMissingTagSwitches& switches,
                                              bool folderMode)
{
    return collect(folderMode, [&](const TMissingTagSink& sink) {
        return EmitMissingTagsOfSelection(grid, switches, folderMode, sink);
    });
}
