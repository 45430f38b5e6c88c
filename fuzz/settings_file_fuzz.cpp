// libFuzzer target: the settings file. Any file reads; a value written into it and
// saved reads back as written, and every value read before the save reads the same
// after it. The input is the file, then a zero byte and the value to write (its own
// zero bytes left out).
#include "catalogue/store/ini_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"

#include <algorithm>
#include <map>
#include <strings.h>
#include <utility>

namespace {

// Section names as the file spells them between '[' and ']' (a superset is harmless:
// a name the reader did not take simply holds no keys).
std::vector<std::string> sectionNames(const std::string& file)
{
    std::vector<std::string> names{""};
    size_t pos = 0;
    while (pos < file.size()) {
        size_t eol = file.find_first_of("\r\n", pos);
        if (eol == std::string::npos) eol = file.size();
        std::string line = file.substr(pos, eol - pos);
        const size_t open = line.find('['), close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            std::string name = line.substr(open + 1, close - open - 1);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
            // The store reads names without their byte-order marks.
            for (size_t bom; (bom = name.find("\xEF\xBB\xBF")) != std::string::npos;) name.erase(bom, 3);
            names.push_back(name);
        }
        pos = eol + 1;
    }
    return names;
}

using Values = std::map<std::pair<std::string, std::string>, std::string>;

Values readAll(const TMemIniFile& ini, const std::vector<std::string>& sections)
{
    Values v;
    for (const auto& s : sections)
        for (const auto& k : ini.ReadSection(s)) v[{s, k}] = ini.ReadString(s, k, "\x01missing");
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string file = input.substr(0, split);
    // A value is text: a zero byte can be in no folder name and no edit box.
    std::string value = split == std::string::npos ? std::string() : input.substr(split + 1);
    value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
    const std::string path = ScratchFolder() + "tunaris.ini";
    Check(!AtomicWriteFile(path, file), "write the input");

    const std::vector<std::string> sections = sectionNames(file);
    TMemIniFile ini(path);
    const Values before = readAll(ini, sections);
    ini.ReadInteger("Stil", "Stilnummer", 0);
    ini.ReadFloat("DurationSettings", "MinStart", 0.5);
    ini.ReadBool("Hints", "EnableHints", true);
    ini.WriteString("Fuzz", "Value", value);
    ini.WriteString("Verzeichnisse", "LastUsed", value);
    Check(ini.UpdateFile(), "save");

    std::string expected = value;
    std::replace_if(
        expected.begin(), expected.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const TMemIniFile back(path);
    Check(back.ReadString("Fuzz", "Value", "\x01missing") == expected, "the written value reads back");
    Check(back.ReadString("Verzeichnisse", "LastUsed", "\x01missing") == expected, "the base folder reads back");
    Values after = readAll(back, sections);
    for (const auto& [name, v] : before) {
        if (::strcasecmp(name.first.c_str(), "Fuzz") == 0 || ::strcasecmp(name.first.c_str(), "Verzeichnisse") == 0) continue;
        const auto it = after.find(name);
        if (it == after.end() || it->second != v)
            std::fprintf(stderr, "[%s] %s: \"%s\" became \"%s\"\n", name.first.c_str(), name.second.c_str(), v.c_str(),
                         it == after.end() ? "(gone)" : it->second.c_str());
        Check(it != after.end() && it->second == v, "an earlier value survives the save");
    }
    return 0;
}
