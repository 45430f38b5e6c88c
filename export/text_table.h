#pragma once
// Cells of the fixed-width text export, measured in characters (UTF-8 code points).
#include <cstddef>
#include <string>
#include <string_view>

// Number of code points; each invalid byte counts as one.
size_t Utf8Length(std::string_view text);
// The text cut or padded with blanks to exactly width code points; control characters
// (line breaks among them) are written as blanks.
std::string AlignedCell(std::string_view text, size_t width);
// The same appended to out.
void AppendAlignedCell(std::string& out, std::string_view text, size_t width);
