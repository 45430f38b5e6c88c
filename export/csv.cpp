/*
 * Builds CSV fields and lines, and escapes the separator and marker for storage. CsvField is
 * AppendCsvField into a fresh string. CsvLine joins finished fields without marking them, so
 * fields are marked before they are joined. UnescapeSettingValue reverses EscapeSettingValue, so
 * any value survives the round trip.
 */
#include "export/csv.h"

std::string CsvField(std::string_view text, std::string_view marker)
{
    std::string out;
    AppendCsvField(out, text, marker);
    return out;
}

void AppendCsvField(std::string& out, std::string_view text, std::string_view marker)
{
    if (marker.empty()) {
        out += text;
        return;
    }
    out += marker;
    // pos moves past each match, so a marker of several characters is found without overlap.
    for (size_t pos = 0;;) {
        size_t hit = text.find(marker, pos);
        if (hit == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        // Copies up to and including the found marker, then adds it once more. Example with marker
        // " and text a"b: the result is "a""b".
        out += text.substr(pos, hit + marker.size() - pos);
        out += marker;
        pos = hit + marker.size();
    }
    out += marker;
}

std::string CsvLine(const std::vector<std::string>& fields, std::string_view separator)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += separator;
        line += fields[i];
    }
    return line;
}

std::string EscapeSettingValue(std::string_view value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case ' ': out += "\\s"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeSettingValue(std::string_view stored)
{
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        // A lone trailing backslash fails the bound check and is copied as it is.
        if (c == '\\' && i + 1 < stored.size()) {
            char n = stored[i + 1];
            if (n == 't' || n == 's' || n == '\\') {
                out += n == 't' ? '\t' : n == 's' ? ' '
                                                  : '\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
