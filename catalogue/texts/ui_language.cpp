/*
 * Turns the locale environment variables into a language class; the first one that is set decides.
 */
#include "catalogue/texts/ui_language.h"

#include <cstdlib>

std::string PrimaryLanguageOf(const std::string& localeName)
{
    // Cuts at the first _, . or @; with none of them present the whole name is kept, so "en@euro"
    // gives "en" and "POSIX" stays "POSIX".
    return localeName.substr(0, localeName.find_first_of("_.@"));
}

int GetUiLanguage(const TEnvLookup& env)
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = env(name);
        if (!locale.empty()) break;
    }
    const std::string primary = PrimaryLanguageOf(locale);
    if (primary == "de") return 0;
    if (primary == "en") return 1;
    return 2;
}

int GetUiLanguage()
{
    return GetUiLanguage([](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    });
}
