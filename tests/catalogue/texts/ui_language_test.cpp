/*
 * Tests GetUiLanguage, which reads locale variables through the lookup function it is given and
 * returns 0 for German, 1 for English and 2 for anything else, including C, POSIX and nothing set.
 * PrimaryLanguageOf cuts a locale name at its territory, codeset or modifier part.
 */
#include "catalogue/texts/ui_language.h"

#include <gtest/gtest.h>

#include <map>

TEST(UiLanguage, ClassFromTheFirstNonEmptyLocaleVariable)
{
    struct Case {
        std::map<std::string, std::string> vars;
        int expected;
    };
    const Case cases[] = {
        {{{"LANG", "de_AT.UTF-8"}}, 0},
        {{{"LANG", "de_CH"}}, 0},
        {{{"LANG", "de"}}, 0},
        {{{"LANG", "de_DE@euro"}}, 0},
        {{{"LANG", "en_US"}}, 1},
        {{{"LANG", "en_GB.UTF-8"}}, 1},
        {{{"LANG", "fr_FR"}}, 2},
        {{{"LANG", "C"}}, 2},
        {{{"LANG", "C.UTF-8"}}, 2},
        {{{"LANG", "POSIX"}}, 2},
        {{}, 2},
        {{{"LANG", "den_DK"}}, 2},
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; empty values are skipped.
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "fr_FR"}}, 0},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_US"}, {"LANG", "de_DE"}}, 1},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "de_DE"}}, 0},
        {{{"LC_MESSAGES", "C"}, {"LANG", "de_DE"}}, 2},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& [k, v] : c.vars) trace += k + "=" + v + " ";
        SCOPED_TRACE(trace);
        // Unset names give an empty string, so an unset variable and an empty one look the same to
        // GetUiLanguage.
        EXPECT_EQ(GetUiLanguage([&](const char* name) {
                      auto it = c.vars.find(name);
                      return it == c.vars.end() ? std::string() : it->second;
                  }),
                  c.expected);
    }
}

TEST(UiLanguage, PrimaryLanguageCutsAtTerritoryCodesetAndModifier)
{
    EXPECT_EQ(PrimaryLanguageOf("de_AT.UTF-8"), "de");
    EXPECT_EQ(PrimaryLanguageOf("sr@latin"), "sr");
    // "C.UTF-8" gives "C", which the table above classes as 2.
    EXPECT_EQ(PrimaryLanguageOf("C.UTF-8"), "C");
    EXPECT_EQ(PrimaryLanguageOf(""), "");
}
