/*
 * Writes the album track list and the artist or genre lists as HTML pages through THtmlPage, and
 * collects the values those lists can be chosen from. Values are compared by upper-casing only a
 * to z: on the stored bytes when collecting candidates, and on their UTF-8 text when matching
 * songs to the chosen entries. Each page is committed before the style sheet is written beside its
 * target, and each writer returns the song rows written.
 */
#include "export/html/song_lists.h"

#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "export/html/html_exports.h"
#include "export/html/html_report.h"
#include "export/html/track_list.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Upper case of the letters a to z only, as the lists compare values.
void UpperAZInto(std::string& out, std::string_view text)
{
    // Bytes outside a to z, including every byte of 0x80 or more, stay as they are, so the result
    // depends on no locale.
    out.assign(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string_view ListValueBytes(const Datenrecord& rec, int tag)
{
    return tag == kListByGenre ? rec.Genre.Bytes() : rec.Artist.Bytes();
}

bool BlankAlbum(const Datenrecord& rec)
{
    // Any byte above the space character makes the album non-blank; an empty album counts as
    // blank.
    for (char c : rec.Album.Bytes())
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// Each tag and each value on a line of its own.
void TrackCells(THtmlPage& page, std::string_view open, std::initializer_list<std::string_view> values,
                std::string_view close)
{
    for (std::string_view v : values) {
        page.Line(open);
        // The value goes through Start, Cell and End with empty tags, so it is escaped and written
        // as a line by itself.
        page.Start("");
        page.Cell("", v, "");
        page.End("");
        page.Line(close);
    }
}

} // namespace

std::vector<std::string> ArtistGenreCandidates(const TSongTable& table, int tag)
{
    std::vector<std::string> list;
    std::unordered_set<std::string> offered;
    std::string current, upper, text;
    for (int32_t i = 0; i < table.Anzahl; ++i) {
        // Upper case of a to z is the same on the stored bytes and on their UTF-8 text.
        const std::string_view bytes = ListValueBytes(table.Songs[static_cast<size_t>(i)], tag);
        UpperAZInto(upper, bytes);
        // current holds the previous song's value, so a run of equal values in sorted order costs
        // one comparison; since current starts empty, leading empty values are skipped here. The
        // set then drops any value met again later.
        if (upper == current) continue;
        current = upper;
        if (!offered.insert(upper).second) continue;
        // Only the first spelling met is converted and offered; later spellings that differ in a
        // to z case are dropped.
        AnsiToUtf8Into(text, bytes);
        list.push_back(text);
    }
    return list;
}

int WriteArtistGenreTables(THtmlPage& page, const TSongTable& table, int tag, const std::vector<std::string>& entries,
                           const std::vector<int>& fields)
{
    // The songs of each chosen value, gathered in one pass over the catalogue.
    std::unordered_map<std::string, std::vector<int32_t>> songs;
    std::vector<std::string> keys(entries.size());
    std::string upper, text;
    for (size_t e = 0; e < entries.size(); ++e) {
        UpperAZInto(keys[e], entries[e]);
        // Entries that differ only in a to z case share one key and one song list, yet each keeps
        // its own place in keys and so gets its own table.
        songs.emplace(keys[e], std::vector<int32_t>{});
    }
    for (int32_t i = 0; i < table.Anzahl; ++i) {
        AnsiToUtf8Into(text, ListValueBytes(table.Songs[static_cast<size_t>(i)], tag));
        UpperAZInto(upper, text);
        if (auto it = songs.find(upper); it != songs.end()) it->second.push_back(i);
    }

    const std::string& heading =
        tag == kListByGenre ? Texts().SongsOfGenre : Texts().SongsOfArtist;
    int rows = 0;
    for (const std::string& key : keys) {
        page.Start("<h1>");
        // The heading shows the upper-cased key, not the entry as it was chosen.
        page.Cell("", heading + key, "");
        page.End("</h1>");
        page.Line("<table>");
        page.Line("  <tr>");
        for (int k : fields) {
            page.Start("");
            page.Cell("  <th>", Texts().ChooserFields[k], "</th>");
            page.End("");
        }
        page.Line("</tr>");
        // operator[] finds every key here, because each key was put in the map above.
        for (int32_t i : songs[key]) {
            const Datenrecord& rec = table.Songs[static_cast<size_t>(i)];
            page.Line("  <tr>");
            for (int k : fields) {
                page.Start("");
                page.Cell("  <td>", FieldValue(k, rec), "</td>");
                page.End("");
            }
            page.Line("  </tr>");
            ++rows;
        }
        page.Line("</table>");
    }
    return rows;
}

int WriteAlbumTrackList(const std::string& path, const TSongTable& table, std::vector<int32_t> songs)
{
    // songs is taken by value, so removing blank albums and sorting leave the caller's vector
    // unchanged.
    songs.erase(std::remove_if(songs.begin(), songs.end(),
                               [&](int32_t i) { return BlankAlbum(table.Songs[static_cast<size_t>(i)]); }),
                songs.end());
    SortTrackSongs(table, songs);

    THtmlPage page(path, Texts().ApplicationTitle);
    // The texts of one row, in buffers that keep their capacity.
    std::string album, previousAlbum, title, artist, track;
    bool first = true;
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < songs.size(); ++k) {
        // The songs come in album order, from all over the table: fetch the lines of
        // a later row's fields while this one is written.
        if (k + kAhead < songs.size()) {
            const Datenrecord& later = table.Songs[static_cast<size_t>(songs[k + kAhead])];
            // __builtin_prefetch only hints at memory to load, so these calls change no output;
            // the last eight songs have no later row to fetch.
            const auto fetch = [](const void* p) { __builtin_prefetch(p); };
            fetch(&later.Titel);
            fetch(&later.Album);
            fetch(&later.Artist);
            fetch(&later.Laenge);
            fetch(&later.Track);
            fetch(&later.Track.Chars[49]);
        }
        const Datenrecord& rec = table.Songs[static_cast<size_t>(songs[k])];
        AnsiToUtf8Into(album, rec.Album.Bytes());
        // A new table starts whenever the album text differs from the previous row's; after the
        // swap, album holds the old text and is overwritten on the next row.
        if (first || album != previousAlbum) {
            if (!first) page.Line("</table>");
            first = false;
            page.Start("<h1>");
            page.Cell("", album, "");
            page.End("</h1>");
            page.Line("<table>");
            page.Line("<tr>");
            TrackCells(page, "<th>", {FieldCaption(8), FieldCaption(0), FieldCaption(9), FieldCaption(2)}, "</th>");
            page.Line("</tr>");
            previousAlbum.swap(album);
        }
        AnsiToUtf8Into(track, rec.Track.Bytes());
        AnsiToUtf8Into(title, rec.Titel.Bytes());
        AnsiToUtf8Into(artist, rec.Artist.Bytes());
        page.Line("<tr>");
        TrackCells(page, "<td>", {track, title, FormatDuration(rec.Laenge), artist}, "</td>");
        page.Line("</tr>");
    }
    // Closes the last album's table; when no songs are left, the body holds no table at all.
    if (!first) page.Line("</table>");
    page.Line("</body>");
    page.Line("</html>");
    page.Commit();
    WriteReportCss(page.File().Target());
    // Counts only the songs that passed the blank-album filter.
    return static_cast<int>(songs.size());
}

int WriteArtistGenrePage(const std::string& path, const TSongTable& table, int tag,
                         const std::vector<std::string>& entries, const std::vector<int>& fields)
{
    THtmlPage page(path, Texts().ApplicationTitle);
    const int written = WriteArtistGenreTables(page, table, tag, entries, fields);
    page.Line("</body>");
    page.Line("</html>");
    page.Commit();
    WriteReportCss(page.File().Target());
    return written;
}
