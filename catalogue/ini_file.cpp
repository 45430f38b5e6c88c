/*
 * Keeps an INI file in memory through SimpleIni. The constructor loads the whole file, reads and
 * writes change only the memory copy, and UpdateFile writes everything back in one atomic replace.
 * Typed reads parse the stored text and fall back to the given default on a missing key or bad
 * text. Typed writes store plain decimal text that these reads accept. A file that exists but
 * could not be read blocks every later UpdateFile, so its content is never replaced.
 */
#include "catalogue/ini_file.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sys/stat.h>

// The packaged header keeps its template bodies behind SI_IMPLEMENTATION; this is the one place that includes it.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

// Holds the SimpleIni object behind the d_ pointer; with one value per key, SetValue replaces a
// key's value rather than adding a second one.
struct TMemIniFile::Impl {
    CSimpleIniA ini{true /*UTF-8*/, false /*one value per key*/, false /*no multi-line*/};
};

namespace {

// Strips only spaces and tabs, from both ends.
std::string trimmed(const char* s)
{
    std::string_view v(s);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return std::string(v);
}

} // namespace

// Shortest text that reads back to the same double, always with '.', so 0.1 gives "0.1" and 1e21
// gives "1e+21"; 64 bytes hold any such form.
std::string IniFloatToStr(double value)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Accepts a comma as decimal separator and one leading '+': "  3,5 " gives 3.5. The whole trimmed
// text must parse, so "1,234.5" (which becomes "1.234.5") fails, and so does an empty text. value
// is only changed on success.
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

// On a failed read, readFailed_ is true unless lstat reports ENOENT; lstat does not follow links,
// so a link whose target is missing still counts as present.
TMemIniFile::TMemIniFile(std::string fileName) : d_(std::make_unique<Impl>()), fileName_(std::move(fileName))
{
    // Saves keys as "key=value", without spaces around the '='.
    d_->ini.SetSpaces(false);
    std::string bytes;
    if (readWholeFile(fileName_, bytes)) {
        d_->ini.LoadData(bytes);
    } else {
        // A missing file is an empty one; one that exists but cannot be read must not be overwritten.
        struct stat st {};
        readFailed_ = ::lstat(fileName_.c_str(), &st) == 0 || errno != ENOENT;
    }
}

TMemIniFile::~TMemIniFile() = default;

// def only when the key is absent; a present but empty value is returned as empty.
std::string TMemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const char* v = d_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? std::string(v) : def;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // One line per value: a line break in a value (a folder name may hold one) would
    // otherwise start new keys or sections in the file.
    std::string line = value;
    // For example, "a\nb" is stored as "a b".
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    d_->ini.SetValue(section.c_str(), key.c_str(), line.c_str());
}

// Accepts one sign, then "$" or "0x" for hex: "$FF" gives 255 and "-0x10" gives -16. A bare "0x"
// is read in base 10 and fails. Parsing goes through int64 before the range check, so
// "-2147483648" fits, while "2147483648" or any trailing junk returns def.
int TMemIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const char* v = d_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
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

// Any nonzero integer is true; text such as "true" is no number and gives def.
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
    const char* v = d_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    double result = def;
    if (v && !IniStrToFloat(v, result)) result = def;
    return result;
}

void TMemIniFile::WriteFloat(const std::string& section, const std::string& key, double value)
{
    WriteString(section, key, IniFloatToStr(value));
}

// GetSectionSize gives -1 only for a missing section, so an empty section still exists.
bool TMemIniFile::SectionExists(const std::string& section) const
{
    return d_->ini.GetSectionSize(section.c_str()) >= 0;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    return d_->ini.KeyExists(section.c_str(), key.c_str());
}

// GetAllKeys returns names in no set order, so they are sorted back into load order; a missing
// section gives an empty list.
std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const
{
    CSimpleIniA::TNamesDepend keys;
    d_->ini.GetAllKeys(section.c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.emplace_back(k.pItem);
    return out;
}

// A null key makes Delete remove the section with all its keys.
void TMemIniFile::EraseSection(const std::string& section)
{
    d_->ini.Delete(section.c_str(), nullptr);
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    d_->ini.Delete(section.c_str(), key.c_str());
}

// Returns false when the load failed, when saving to memory fails, when atomicWriteFile returns a
// true value, or when anything throws; the memory copy is kept in every case.
bool TMemIniFile::UpdateFile()
{
    if (readFailed_) return false;
    try {
        std::string bytes;
        if (d_->ini.Save(bytes, false) < 0) return false;
        return !atomicWriteFile(fileName_, bytes);
    } catch (...) {
        return false;
    }
}
