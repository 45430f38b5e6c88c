#include "catalogue/store/ini_file.h"

#include "catalogue/store/data_folder.h"
#include "catalogue/store/write_failure.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

// The packaged header keeps its template bodies behind SI_IMPLEMENTATION; this is the one place that includes it.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

struct TMemIniFile::Impl {
    CSimpleIniA ini{true /*UTF-8*/, false /*one value per key*/, false /*no multi-line*/};
};

namespace {

std::string trimmed(const char* s)
{
    std::string_view v(s);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return std::string(v);
}

// Section and key names are one line each: line breaks and byte-order marks in them
// would start new lines or be taken for the file's signature when read back.
std::string iniName(const std::string& name)
{
    static const std::string kBom = "\xEF\xBB\xBF";
    if (name.find_first_of("\r\n\xEF") == std::string::npos) return name;
    std::string out = name;
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }), out.end());
    // Taking one mark out can join the bytes around it into another.
    for (size_t at; (at = out.find(kBom)) != std::string::npos;) out.erase(at, kBom.size());
    return out;
}

// The file's text with byte-order marks taken out of section and key names (the
// file's own signature included), as names are written: a name read back then is
// the name written, wherever its line lands in the saved file.
std::string namesWithoutMarks(const std::string& text)
{
    static const std::string kBom = "\xEF\xBB\xBF";
    if (text.find(kBom) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        size_t start = 0;
        while (start < line.size()) {
            if (line[start] == ' ' || line[start] == '\t') ++start;
            else if (line.compare(start, kBom.size(), kBom) == 0) line.erase(start, kBom.size());
            else break;
        }
        const bool comment = start < line.size() && (line[start] == ';' || line[start] == '#');
        if (!comment) {
            const bool section = start < line.size() && line[start] == '[';
            const size_t nameEnd = std::min(line.find(section ? ']' : '='), line.size());
            const std::string name = iniName(line.substr(0, nameEnd));
            line = name + line.substr(nameEnd);
        }
        out += line;
        pos = eol;
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) out += text[pos++];
    }
    return out;
}

// A stored value without the one pair of double quotes that QuoteIfNeeded adds.
const char* unquoted(const char* v, std::string& holder)
{
    const size_t n = v ? std::strlen(v) : 0;
    if (n < 2 || v[0] != '"' || v[n - 1] != '"') return v;
    holder.assign(v + 1, n - 2);
    return holder.c_str();
}

} // namespace

std::string IniFloatToStr(double value)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

bool IniStrToFloat(const std::string& text, double& value)
{
    std::string t = trimmed(text.c_str());
    std::replace(t.begin(), t.end(), ',', '.');
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    double v = 0;
    auto res = std::from_chars(first, last, v);
    if (res.ec != std::errc() || res.ptr != last || first == last) return false;
    // "nan" and "inf" parse, but no control can hold them: they count as no number.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

TMemIniFile::TMemIniFile(std::string fileName) : d_(std::make_unique<Impl>()), fileName_(std::move(fileName))
{
    d_->ini.SetSpaces(false);
    std::string bytes;
    const std::error_code ec = ReadExistingFile(fileName_, bytes);
    // A missing file is an empty one; one that exists but cannot be read must not be overwritten.
    if (!ec) {
        d_->ini.LoadData(namesWithoutMarks(bytes));
    } else if (ec != std::errc::no_such_file_or_directory) {
        readFailed_ = true;
        readError_ = ec;
    }
}

TMemIniFile::~TMemIniFile() = default;

const char* TMemIniFile::Value(const std::string& section, const std::string& key, std::string& holder) const
{
    return unquoted(d_->ini.GetValue(iniName(section).c_str(), iniName(key).c_str(), nullptr), holder);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    std::string holder;
    const char* v = Value(section, key, holder);
    return v ? std::string(v) : def;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // One line per value: a line break in a value (a folder name may hold one) would
    // otherwise start new keys or sections in the file.
    std::string line = value;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    d_->ini.SetValue(iniName(section).c_str(), iniName(key).c_str(), QuoteIfNeeded(line).c_str());
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    std::string holder;
    const char* v = Value(section, key, holder);
    if (!v) return def;
    std::string t = trimmed(v);
    std::string_view s(t);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return def;
    int64_t n = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), n, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return def;
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return def;
    return static_cast<int>(n);
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

double TMemIniFile::ReadFloat(const std::string& section, const std::string& key, double def) const
{
    std::string holder;
    const char* v = Value(section, key, holder);
    double result = def;
    if (v && !IniStrToFloat(v, result)) result = def;
    return result;
}

void TMemIniFile::WriteFloat(const std::string& section, const std::string& key, double value)
{
    WriteString(section, key, IniFloatToStr(value));
}

bool TMemIniFile::SectionExists(const std::string& section) const
{
    return d_->ini.GetSectionSize(iniName(section).c_str()) >= 0;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    return d_->ini.KeyExists(iniName(section).c_str(), iniName(key).c_str());
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const
{
    CSimpleIniA::TNamesDepend keys;
    d_->ini.GetAllKeys(iniName(section).c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.emplace_back(k.pItem);
    return out;
}

void TMemIniFile::EraseSection(const std::string& section)
{
    d_->ini.Delete(iniName(section).c_str(), nullptr);
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    d_->ini.Delete(iniName(section).c_str(), iniName(key).c_str());
}

std::error_code TMemIniFile::write()
{
    if (readFailed_) return readError_;
    try {
        std::string bytes;
        if (d_->ini.Save(bytes, false) < 0) return std::make_error_code(std::errc::not_enough_memory);
        return AtomicWriteFile(fileName_, bytes);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

bool TMemIniFile::UpdateFile()
{
    return !write();
}

std::error_code TMemIniFile::UpdateFileError() { return write(); }

void TMemIniFile::UpdateFileOrThrow()
{
    if (std::error_code ec = write()) throw EWriteFailure(fileName_, ec);
}
