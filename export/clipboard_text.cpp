/*
 * Turns the result grid into clipboard texts. joinCells walks every row and every visible column,
 * adding a separator and then CR LF after each row; the CSV and tab texts differ only in the
 * separator and where it goes. SongDetailsText reads fixed columns of one row. FileUri
 * percent-encodes a path, FileClipboardPayload wraps that URI in the uri-list and
 * gnome-copied-files forms, and ClipboardPayloadOf carries those into the generic clipboard
 * payload.
 */
#include "export/clipboard_text.h"

#include "catalogue/lists/result_grid.h"

namespace {
// With afterLast the separator follows every cell, the last one included; without it, it stands
// only between cells. Example with visible cells a and b: CSV gives "a;b;\r\n", tab gives
// "a\tb\r\n". `first` turns false only after a visible cell, so a hidden first column adds no
// leading separator.
std::string joinCells(const TResultGrid& grid, std::string_view afterCell, bool afterLast)
{
    std::string out;
    for (int r = 0; r < grid.RowCount(); ++r) {
        bool first = true;
        for (int c = 0; c < grid.AllColCount(); ++c) {
            if (grid.IsHiddenColumn(c)) continue;
            if (!first && !afterLast) out += afterCell;
            out += grid.CellView(c, r);
            if (afterLast) out += afterCell;
            first = false;
        }
        out += "\r\n";
    }
    return out;
}
} // namespace

std::string GridToCsvText(const TResultGrid& grid) { return joinCells(grid, ";", true); }

std::string GridToTabText(const TResultGrid& grid) { return joinCells(grid, "\t", false); }

std::string SongDetailsText(const TResultGrid& grid, int row, const TDetailsCaptions& captions)
{
    auto cell = [&](int c) { return grid.Cells(c, row); };
    // Row 0 holds the captions, so grid.Cells(5, 0) is the user field's caption rather than a cell
    // of `row`.
    return captions.Artist + ": " + cell(2) + "\r\nAlbum: " + cell(1) + "\r\n" + captions.Title + ": " + cell(0) +
           "\r\n" + captions.Duration + ": " + cell(4) + "\r\n" + captions.Year + ": " + cell(3) + "\r\n" +
           grid.Cells(5, 0) + ": " + cell(5);
}

std::string FileUri(std::string_view path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char b : path) {
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            // High nibble first, then low nibble, in upper case: a blank (0x20) becomes %20.
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

TFileClipboard FileClipboardPayload(std::string_view path)
{
    const std::string uri = FileUri(path);
    // The braced order follows TFileClipboard's members: uri-list, gnome-copied-files, then the
    // plain path.
    return {uri + "\r\n", "copy\n" + uri, std::string(path)};
}

TClipboardPayload ClipboardPayloadOf(const TFileClipboard& file)
{
    // The plain text comes first and the second member is left empty.
    return {file.Text, {}, file.UriList, file.GnomeCopiedFiles};
}
