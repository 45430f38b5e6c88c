#pragma once
// The language class of the user's default language: 0 German, 1 English, 2 other.
#include <functional>
#include <string>

// Reads one environment variable; empty when unset.
using TEnvLookup = std::function<std::string(const char* name)>;

// The primary language of a locale name: "de_AT.UTF-8" gives "de", "C" gives "C".
std::string PrimaryLanguageOf(const std::string& localeName);
// The class from the first non-empty of LC_ALL, LC_MESSAGES and LANG ("de" 0, "en" 1,
// anything else, C, POSIX and nothing included, 2).
int GetUiLanguage(const TEnvLookup& env);
int GetUiLanguage();
