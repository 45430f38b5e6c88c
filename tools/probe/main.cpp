/*
 * Keeps one map of named verbs that any file can add to by defining a ProbeVerb object. main hands
 * the first command-line argument to the matching verb, along with the arguments after it. Every
 * verb shares the helpers for printing key=value lines and for reporting failed catalogue writes.
 */
#include "tools/probe/probe.h"

#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/write_failure.h"
#include "tunaris_version.h"

#include <cstdio>
#include <exception>
#include <map>

namespace {
struct Verb {
    std::string usage;
    std::function<int(const ProbeArgs&)> run;
};
// The map is a function-local static, so it is built on first use. A ProbeVerb constructor in
// another file may run before this file is initialised, and it still finds the map ready.
std::map<std::string, Verb>& verbs()
{
    static std::map<std::string, Verb> v;
    return v;
}

int help()
{
    std::printf("usage: tunaris-probe VERB [ARGS...]\n\nverbs:\n");
    // std::map iterates in key order, so the verbs are listed alphabetically.
    for (const auto& [name, verb] : verbs()) std::printf("  %s %s\n", name.c_str(), verb.usage.c_str());
    return 0;
}

ProbeVerb versionVerb("version", "", [](const ProbeArgs&) {
    PrintValue("version", TUNARIS_VERSION);
    return 0;
});
} // namespace

ProbeVerb::ProbeVerb(const char* name, const char* usage, std::function<int(const ProbeArgs&)> run)
{
    // If two verbs register under the same name, the later one replaces the earlier.
    verbs()[name] = Verb{usage, std::move(run)};
}

std::string EscapeValue(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

void PrintValue(const std::string& key, const std::string& value)
{
    std::printf("%s=%s\n", key.c_str(), EscapeValue(value).c_str());
}

bool WriteCatalogueOrTell(const char* verb, const std::string& file, const TSongTable& table)
{
    return TellCatalogueFailure(verb, file, WriteCatalogueFile(file, table.Anzahl, table));
}

bool TellCatalogueFailure(const char* verb, const std::string& file, std::error_code reason)
{
    if (reason) std::fprintf(stderr, "%s: %s\n", verb, WriteFailureMessage(file, reason).c_str());
    // Returns true only when reason holds no error.
    return !reason;
}

int main(int argc, char* argv[])
{
    // Running with no verb, --help or -h prints the verb list and exits 0.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") return help();
    auto it = verbs().find(argv[1]);
    if (it == verbs().end()) {
        std::fprintf(stderr, "tunaris-probe: unknown verb '%s'\n", argv[1]);
        help();
        return 2;
    }
    try {
        // argv + 2 skips the program name and the verb. Any std::exception a verb throws ends the
        // run with exit code 1.
        return it->second.run(ProbeArgs(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tunaris-probe: %s\n", e.what());
        return 1;
    }
}
