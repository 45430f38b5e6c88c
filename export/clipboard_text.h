#pragma once
// What the main window puts on the clipboard, built from the result grid: the CSV and
// tab-separated texts of the whole result, the marked song's details, and the payloads
// that let a file manager paste a song file. The window only hands them to the clipboard.
#include "catalogue/ports/clipboard_port.h"

#include <string>
#include <string_view>

class TResultGrid;

// Every displayed cell of every row (captions first) followed by ";", each row ended by
// CR LF; cells as they are, unquoted.
std::string GridToCsvText(const TResultGrid& grid);
// The displayed cells of each row separated by tabs, each row ended by CR LF.
std::string GridToTabText(const TResultGrid& grid);

// The captions the details text puts before the cells (message texts of the language).
struct TDetailsCaptions {
    std::string Artist = "Artist";
    std::string Title = "Title";
    std::string Duration = "Duration";
    std::string Year = "Year";
};
// "Artist: c2", "Album: c1", "Title: c0", "Duration: c4", "Year: c3" and the user
// field's caption with c5, joined by CR LF, without a line break at the end.
std::string SongDetailsText(const TResultGrid& grid, int row, const TDetailsCaptions& captions);

// A file:// URI of the path's own bytes: every byte but letters, digits, "-._~" and "/"
// percent-encoded, so blanks, "#" and bytes that are no UTF-8 survive.
std::string FileUri(std::string_view path);

// The file-copy clipboard of one file.
struct TFileClipboard {
    std::string UriList;          // text/uri-list: the URI and CR LF
    std::string GnomeCopiedFiles; // x-special/gnome-copied-files: "copy\n" + URI
    std::string Text;             // text/plain: the path
};
TFileClipboard FileClipboardPayload(std::string_view path);
TClipboardPayload ClipboardPayloadOf(const TFileClipboard& file);
