#include "export/text_table.h"

#include "platform/unicode.h"

size_t Utf8Length(std::string_view text)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) NextUtf8(text, i);
    return n;
}

std::string AlignedCell(std::string_view text, size_t width)
{
    size_t i = 0, n = 0;
    while (n < width && i < text.size()) {
        NextUtf8(text, i);
        ++n;
    }
    std::string cell(text.substr(0, i));
    cell.append(width - n, ' ');
    return cell;
}
