#include "export/sql/sql_text.h"

#include <strings.h>

namespace {

void appendQuoted(std::string& out, std::string_view text, char quote)
{
    out += quote;
    for (char c : text) {
        out += c;
        if (c == quote) out += c;
    }
    out += quote;
}

std::string quoted(std::string_view text, char quote)
{
    std::string out;
    appendQuoted(out, text, quote);
    return out;
}

// The process locale stays "C", so this compares ASCII letters only.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::string SqlLiteral(std::string_view text)
{
    return quoted(text, '\'');
}

void AppendSqlLiteral(std::string& out, std::string_view text)
{
    appendQuoted(out, text, '\'');
}

std::string SqlQuotedIdentifier(std::string_view name)
{
    return quoted(name, '"');
}

std::string SqlUserFieldColumn(std::string_view fieldName)
{
    for (std::string_view fixed : kSelectionColumns)
        if (equalIgnoringAsciiCase(fieldName, fixed)) return SqlQuotedIdentifier(std::string(fieldName) + "_2");
    return SqlQuotedIdentifier(fieldName);
}
