#include "catalogue/search/search_history.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "tags/codepage.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

namespace {

// Letter case folded for ASCII and the Latin-1 letters, the letters a user types
// into a search box; other characters compare as they are.
std::string FoldCase(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = NextUtf8(s, i);
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
        AppendUtf8(out, cp);
    }
    return out;
}

bool HistoryLess(const std::string& a, const std::string& b)
{
    std::string fa = FoldCase(a), fb = FoldCase(b);
    if (fa != fb) return fa < fb;
    return a < b;
}

} // namespace

int HistoryIndexOf(const std::vector<std::string>& list, std::string_view text)
{
    std::string key = FoldCase(text);
    for (size_t i = 0; i < list.size(); ++i)
        if (FoldCase(list[i]) == key) return static_cast<int>(i);
    return -1;
}

bool AddHistoryEntry(std::vector<std::string>& list, const std::string& text)
{
    if (HistoryIndexOf(list, text) >= 0) return false;
    list.insert(std::upper_bound(list.begin(), list.end(), text, HistoryLess), text);
    return true;
}

void SortHistory(std::vector<std::string>& list) { std::stable_sort(list.begin(), list.end(), HistoryLess); }

void AddToHistory(TSearchBoxPort& boxes, TSearchBox box, const std::string& text)
{
    std::vector<std::string> list = boxes.History(box);
    if (AddHistoryEntry(list, text)) boxes.SetHistory(box, list);
}

std::error_code SaveHistoryFile(const std::string& path, const std::vector<std::string>& list)
{
    std::string bytes;
    for (const auto& line : list) {
        bytes += line;
        bytes += "\r\n";
    }
    return AtomicWriteFile(path, bytes);
}

std::error_code LoadHistoryFile(const std::string& path, std::vector<std::string>& list)
{
    std::string bytes;
    if (std::error_code ec = ReadExistingFile(path, bytes)) return ec;
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t eol = bytes.find('\n', pos);
        size_t end = eol == std::string::npos ? bytes.size() : eol;
        std::string_view line(bytes.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Older data folders hold the histories in the single-byte code page.
        std::string text = SanitizeUtf8(line);
        if (text != line) text = AnsiToUtf8(line);
        // One entry as adding a term counts them: a line in each encoding of one term, or
        // in another letter case, shows once, as it first stood.
        if (seen.insert(FoldCase(text)).second) lines.push_back(std::move(text));
        pos = eol == std::string::npos ? bytes.size() : eol + 1;
    }
    list = std::move(lines);
    return {};
}
