#pragma once
// The program's own version, compiled in from the build: shown in the about box and
// compared with the server's by the update check. Qt-free.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A version as (major, minor) whole numbers: 4.12 is newer than 4.5.
struct TVersionNumber {
    long long Major = 0;
    long long Minor = 0;
    int MinorDigits = 1; // how the minor part was written, for showing it as a number

    // The number the texts show with "%f": the minor digits as decimal places.
    double AsFloat() const;
    std::strong_ordering operator<=>(const TVersionNumber& o) const
    {
        if (auto c = Major <=> o.Major; c != 0) return c;
        return Minor <=> o.Minor;
    }
    bool operator==(const TVersionNumber& o) const { return Major == o.Major && Minor == o.Minor; }
};

// "x.y.z Build: n"; true when a version is compiled in (always, in this build).
bool GetProgramVersionText(std::string& Text);
// Major and minor of the program's version.
bool GetProgramVersionNumber(TVersionNumber& Value);

// The leading run of digits and commas of a version file ("4,6\nmore" gives "4,6").
std::string VersionNumberText(std::string_view body);
// "major" or "major,minor" (a decimal comma; "4," reads as 4.0); nothing for any
// other text, an empty one included, or a number too large.
std::optional<TVersionNumber> ParseVersionNumber(std::string_view text);
