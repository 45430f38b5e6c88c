/*
 * Prints or edits tags through hooks other files register at start-up: ProbeTagSection adds a
 * printer under an order number, ProbeTagEditor sets the one editor. Any argument starting with
 * "--" sends all arguments to the editor; otherwise each file prints "file" and then each section,
 * lowest order first, equal orders in the order they were added.
 */
#include "tools/probe/probe.h"

#include <cstdio>
#include <map>

namespace {
// Function-local statics, so registrations made from other files find the containers built
// whatever the order of static initialisation.
std::multimap<int, std::function<void(const std::string&)>>& sections()
{
    static std::multimap<int, std::function<void(const std::string&)>> s;
    return s;
}
std::function<int(const ProbeArgs&)>& editor()
{
    static std::function<int(const ProbeArgs&)> e;
    return e;
}

int runTags(const ProbeArgs& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "tags: no file given\n");
        return 2;
    }
    for (const auto& a : args) {
        if (a.rfind("--", 0) == 0) {
            if (!editor()) {
                std::fprintf(stderr, "tags: editing is not available\n");
                return 2;
            }
            return editor()(args);
        }
    }
    for (const auto& file : args) {
        PrintValue("file", file);
        for (const auto& [order, print] : sections()) print(file);
    }
    return 0;
}

ProbeVerb reg("tags", "[--set FIELD=VALUE ...] [--v1] [--remove-v1] [--remove-v2] FILE...", runTags);
} // namespace

ProbeTagSection::ProbeTagSection(int order, std::function<void(const std::string&)> print)
{
    sections().emplace(order, std::move(print));
}

// A later editor replaces an earlier one.
ProbeTagEditor::ProbeTagEditor(std::function<int(const ProbeArgs&)> edit) { editor() = std::move(edit); }
