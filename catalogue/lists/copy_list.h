#pragma once
// The copy list's work without a window: splitting the lines of a CSV title list, and
// copying the listed songs into one folder, optionally stamping album and track numbers
// into the copies.
#include "catalogue/ports/copy_list_port.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits text at every character of delimiters; an empty text gives no fields, a
// delimiter at the end an empty last field.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiters);

struct TCsvListTerms {
    std::string Title;
    std::string Album;
    std::string Artist;
};
// The search terms of one line, fields taken as they are (quotes included). Nothing
// for a line that would search nothing: one with fewer fields than a chosen column,
// or whose chosen fields are all blank (no column chosen included).
std::optional<TCsvListTerms> CsvListTerms(std::string_view line, std::string_view separators,
                                          const TCsvListColumns& columns);

struct TCopyFailure {
    std::string Source;
    std::string Reason;
};
struct TCopyListResult {
    int Copied = 0;
    int Skipped = 0; // the target was the source itself
    std::vector<TCopyFailure> Failed;
};

// Copies each item to folder + its file name, replacing a file of that name. Each copy is
// written to a new temporary file in the folder (unnamed where the file system allows) and
// renamed over the target once it is whole; a target that is the source itself (same
// device and inode) is skipped. Named copies an earlier run left in the folder go first. When
// album (trimmed) is not empty, MP3 copies get it and track i + 1 (list order) in both
// tag versions before they take the target's name; the sources are never written.
// onCopied(dest) runs after each item that was copied.
TCopyListResult CopyListFiles(const std::vector<std::string>& items, const std::string& folder, std::string_view album,
                              const std::function<void(const std::string& dest)>& onCopied = {});

// A term of a list look-up as the search takes it from a record field: single-byte
// text cut to 50 characters, handed back as UTF-8.
std::string TagstringTerm(std::string_view utf8);

// The failure message: fmt with the count, then the first maxListed sources with their
// reasons, one per line ("..." when there are more).
std::string CopyFailureMessage(const TCopyListResult& result, const std::string& fmt, char decimalSeparator,
                               size_t maxListed = 5);
