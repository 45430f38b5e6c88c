#include "export/text_table.h"

#include "platform/unicode.h"

#include <algorithm>

namespace {

// Bytes before the first one above ASCII: each of them is one code point.
size_t asciiPrefix(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

} // namespace

size_t Utf8Length(std::string_view text)
{
    size_t i = asciiPrefix(text), n = i;
    for (; i < text.size(); ++n) NextUtf8(text, i);
    return n;
}

std::string AlignedCell(std::string_view text, size_t width)
{
    std::string cell;
    AppendAlignedCell(cell, text, width);
    return cell;
}

void AppendAlignedCell(std::string& out, std::string_view text, size_t width)
{
    size_t i = std::min(asciiPrefix(text), width), n = i;
    while (n < width && i < text.size()) {
        NextUtf8(text, i);
        ++n;
    }
    const size_t start = out.size();
    out.append(text.substr(0, i));
    // A record may hold line breaks and other control characters: a cell stays one
    // line of its width.
    for (size_t k = start; k < out.size(); ++k)
        if (static_cast<unsigned char>(out[k]) < 0x20) out[k] = ' ';
    out.append(width - n, ' ');
}
