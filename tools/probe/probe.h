#pragma once
// The developers' console: each verb lives in its own file and registers itself.
#include <functional>
#include <string>
#include <system_error>
#include <vector>

using ProbeArgs = std::vector<std::string>;

struct ProbeVerb {
    ProbeVerb(const char* name, const char* usage, std::function<int(const ProbeArgs&)> run);
};

// Prints key=value with control characters escaped (\t \n \r \\).
void PrintValue(const std::string& key, const std::string& value);
std::string EscapeValue(const std::string& value);

struct TSongTable;
// Writes the catalogue file; on failure prints "<verb>: " and the window's message for
// it (the file and the system's reason) to standard error and answers false.
bool WriteCatalogueOrTell(const char* verb, const std::string& file, const TSongTable& table);
// The telling part of it: false, and the message printed, when reason holds a failure.
bool TellCatalogueFailure(const char* verb, const std::string& file, std::error_code reason);

// `tags FILE...` prints one section per reader; each reader's file registers its
// section (printed in ascending order). `tags --set ... FILE` goes to the editor.
struct ProbeTagSection {
    ProbeTagSection(int order, std::function<void(const std::string& file)> print);
};
struct ProbeTagEditor {
    explicit ProbeTagEditor(std::function<int(const ProbeArgs&)> edit);
};
