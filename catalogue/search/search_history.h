#pragma once
// The drop-down histories of the search boxes and their files "titel.txt",
// "album.txt" and "artist.txt".
#include "catalogue/ports/search_box_port.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Index of the entry equal to text without regard to letter case, or -1 (the
// combo box's exact-text look-up).
int HistoryIndexOf(const std::vector<std::string>& list, std::string_view text);
// Adds text to a sorted history unless it is there already (letter case ignored);
// the list stays sorted as the combo box sorts it. True when it was added.
bool AddHistoryEntry(std::vector<std::string>& list, const std::string& text);
// Sorts a list as the combo box does: letter case ignored, then bytewise.
void SortHistory(std::vector<std::string>& list);
// The same on a search box of the window.
void AddToHistory(TSearchBoxPort& boxes, TSearchBox box, const std::string& text);

// One entry per line, UTF-8 without byte-order mark, CR LF after every line;
// written through a temporary file, so a failed write keeps the old file. Answers the
// reason of a failure, empty on success.
[[nodiscard]] std::error_code SaveHistoryFile(const std::string& path, const std::vector<std::string>& list);
// Lines that are no UTF-8 are read in the single-byte code page; of lines that are one
// entry by the rule of AddHistoryEntry (same decoded text, letter case ignored) the first
// is kept. Empty when the list was read; else the list is unchanged and the answer is
// ENOENT when there is no file, or why the file that is there could not be read (it
// must then not be written over: its entries were never seen).
[[nodiscard]] std::error_code LoadHistoryFile(const std::string& path, std::vector<std::string>& list);

// The history files of the data folder, by box (the user-field box has none).
constexpr const char* kHistoryFiles[3] = {"titel.txt", "album.txt", "artist.txt"};
