#include "export/sql/sql_text.h"

#include <algorithm>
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
    std::string out;
    AppendSqlLiteral(out, text);
    return out;
}

// A control byte cannot stand in a literal: a zero ends the statement for the
// sqlite3 shell, a line end splits the script's line. Runs of them go in as char(...),
// joined to the quoted parts with ||, which keeps every byte. SQLite refuses a call
// with more than 127 arguments, so a longer run takes several calls. The chain of ||
// stays far below SQLite's expression depth of 1000 for the 255 bytes a record's text
// holds: at most one part per byte.
void AppendSqlLiteral(std::string& out, std::string_view text)
{
    constexpr size_t kCharArguments = 127;
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (text.empty() || std::none_of(text.begin(), text.end(), control)) {
        appendQuoted(out, text, '\'');
        return;
    }
    for (size_t at = 0; at < text.size();) {
        if (at > 0) out += "||";
        const bool run = control(text[at]);
        size_t end = at;
        while (end < text.size() && control(text[end]) == run) ++end;
        if (run) {
            end = std::min(end, at + kCharArguments);
            out += "char(";
            for (size_t i = at; i < end; ++i) {
                if (i > at) out += ',';
                out += std::to_string(static_cast<unsigned char>(text[i]));
            }
            out += ')';
        } else {
            appendQuoted(out, text.substr(at, end - at), '\'');
        }
        at = end;
    }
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
