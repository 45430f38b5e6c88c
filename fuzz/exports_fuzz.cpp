// libFuzzer target: the export writers fed hostile record text, as a catalogue file
// from elsewhere can hold any bytes in any field. The input is the separator and marker
// choice, the user field, then the records' fields split at zero bytes (0x01 stands for
// a zero byte inside a field). The HTML pages keep the tags of the same page over plain
// text, the CSV file reads back to one row per song with every value as it is, and
// the text table has one line per song of the columns' width.
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/store/song_fields.h"
#include "export/csv_text_exports.h"
#include "export/html/html_exports.h"
#include "export/report_file.h"
#include "export/text_table.h"
#include "fuzz/fuzz_songs.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/unicode.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr const char* kSeparators[] = {";", ",", "\t", "|", ";;", " ; "};
constexpr const char* kMarkers[] = {"\"", "'", "#"};

std::string readBack(const std::string& path)
{
    std::string s;
    Check(ReadWholeFile(path, s), "read the export back");
    return s;
}

// The tags of a page in order, each from '<' to '>'.
std::vector<std::string> tagsOf(const std::string& page)
{
    std::vector<std::string> tags;
    for (size_t pos = 0; (pos = page.find('<', pos)) != std::string::npos;) {
        const size_t end = page.find('>', pos);
        Check(end != std::string::npos, "every tag is closed");
        tags.push_back(page.substr(pos, end + 1 - pos));
        pos = end + 1;
    }
    return tags;
}

struct TPages {
    std::vector<std::vector<std::string>> tags;
    std::vector<int> rows;
};

// Every HTML page of the exports over table.
TPages writePages(const TSongTable& table, int userField)
{
    std::vector<int32_t> songs(static_cast<size_t>(table.Anzahl));
    std::iota(songs.begin(), songs.end(), 0);
    std::vector<int> fields(kExportFieldCount);
    std::iota(fields.begin(), fields.end(), 0);
    TResultGrid grid = FuzzResultGrid(table, userField);

    const std::string path = ScratchFolder() + "page.html";
    TPages pages;
    auto take = [&](int rows) {
        const std::string page = readBack(path);
        Check(SanitizeUtf8(page) == page, "a page is UTF-8");
        pages.tags.push_back(tagsOf(page));
        pages.rows.push_back(rows);
    };
    take(WriteFieldsPage(path, table, songs, fields));
    take(WriteResultPage(path, grid));
    take(WriteFolderSongsPage(path, grid, table, "", userField));
    take(WriteGridPage(path, grid));
    return pages;
}

// One CSV line after another as a reader that knows the separator and the marker
// takes them: every field between markers (a doubled marker inside is one), fields
// split by the separator, a row ended by CR LF outside the markers.
std::vector<std::vector<std::string>> readCsv(const std::string& text, const std::string& separator, char marker)
{
    std::vector<std::vector<std::string>> rows;
    size_t pos = 0;
    while (pos < text.size()) {
        std::vector<std::string> row;
        for (;;) {
            Check(text[pos] == marker, "a CSV field starts with the marker");
            std::string field;
            for (++pos;; ++pos) {
                Check(pos < text.size(), "a CSV field is closed");
                if (text[pos] != marker) {
                    field += text[pos];
                } else if (pos + 1 < text.size() && text[pos + 1] == marker) {
                    field += marker;
                    ++pos;
                } else {
                    break;
                }
            }
            ++pos;
            row.push_back(field);
            if (text.compare(pos, 2, "\r\n") == 0) {
                pos += 2;
                break;
            }
            Check(text.compare(pos, separator.size(), separator) == 0, "a separator follows a CSV field");
            pos += separator.size();
        }
        rows.push_back(row);
    }
    return rows;
}

void checkCsv(const TSongTable& table, const std::string& separator, const std::string& marker)
{
    std::vector<int32_t> songs(static_cast<size_t>(table.Anzahl));
    std::iota(songs.begin(), songs.end(), 0);
    const std::string path = ScratchFolder() + "songs.csv";
    TReportFile out;
    out.Open(path);
    WriteSongsCsv(out, table, songs, std::vector<bool>(kExportFieldCount, true), {separator, marker});
    out.Commit();
    const auto rows = readCsv(readBack(path), separator, marker[0]);
    Check(rows.size() == songs.size() + 1, "one CSV row per song under the captions");
    for (int i = 0; i < table.Anzahl; ++i) {
        const auto& row = rows[static_cast<size_t>(i) + 1];
        Check(row.size() == kExportFieldCount, "every field in its column");
        for (int k = 0; k < kExportFieldCount; ++k)
            Check(row[static_cast<size_t>(k)] == FieldValue(table, k, i), "every value reads back as it is");
    }
}

void checkTextTable(const TSongTable& table, int userField)
{
    std::vector<int32_t> songs(static_cast<size_t>(table.Anzahl));
    std::iota(songs.begin(), songs.end(), 0);
    const TTextTableWidths widths = TextTableWidths(table, songs, userField);
    const size_t width = std::accumulate(widths.begin(), widths.end(), size_t{0});
    const std::string path = ScratchFolder() + "songs.txt";
    TReportFile out;
    out.Open(path);
    WriteTextTable(out, table, songs, widths, userField);
    out.Commit();
    const std::string text = readBack(path);
    size_t lines = 0;
    for (size_t pos = 0; pos < text.size(); ++lines) {
        const size_t end = text.find("\r\n", pos);
        Check(end != std::string::npos, "every line ends with CR LF");
        const std::string_view line(text.data() + pos, end - pos);
        Check(line.find_first_of("\r\n") == std::string_view::npos, "a song is one line");
        Check(Utf8Length(line) == width, "a line is as wide as its columns");
        pos = end + 2;
    }
    Check(lines == songs.size() + 2, "the caption, the rule and one line per song");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 1 << 15) return 0;
    const std::string separator = kSeparators[data[0] % std::size(kSeparators)];
    const std::string marker = kMarkers[data[1] % std::size(kMarkers)];
    const int userField = data[2] % kUserFieldCount;
    const std::vector<std::string> pieces = SplitFields(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
    const TSongTable table = FuzzSongTable(pieces, false);

    const TPages hostile = writePages(table, userField);
    const TPages plain = writePages(FuzzSongTable(pieces, true), userField);
    Check(hostile.rows == plain.rows, "the pages write the same rows");
    Check(hostile.tags == plain.tags, "record text never changes a page's tags");
    checkCsv(table, separator, marker);
    checkTextTable(table, userField);
    return 0;
}
