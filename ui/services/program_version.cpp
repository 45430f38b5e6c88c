/*
 * Reads the compiled-in version both as text and as a number. It also parses the server's version
 * file into the same (major, minor) form, so the update check can compare the two.
 */
#include "ui/services/program_version.h"

#include "tunaris_version.h"

#include <charconv>
#include <cmath>

// The minor part becomes decimal places according to how many digits it was written with: minor 12
// with 2 digits gives 4 + 12/100 = 4.12, and minor 5 written as 05 (2 digits) gives 4.05.
double TVersionNumber::AsFloat() const
{
    return static_cast<double>(Major) + static_cast<double>(Minor) / std::pow(10.0, MinorDigits);
}

bool GetProgramVersionText(std::string& Text)
{
    Text = std::to_string(TUNARIS_VERSION_MAJOR) + "." + std::to_string(TUNARIS_VERSION_MINOR) + "." +
           std::to_string(TUNARIS_VERSION_PATCH) + " Build: " + std::to_string(TUNARIS_BUILD_NUMBER);
    return true;
}

bool GetProgramVersionNumber(TVersionNumber& Value)
{
    // Goes through the same parser as the server's number, so both get their MinorDigits the same
    // way. If parsing fails, the numbers are taken as they are, with one minor digit.
    Value = ParseVersionNumber(std::to_string(TUNARIS_VERSION_MAJOR) + "," + std::to_string(TUNARIS_VERSION_MINOR))
                .value_or(TVersionNumber{TUNARIS_VERSION_MAJOR, TUNARIS_VERSION_MINOR, 1});
    return true;
}

std::string VersionNumberText(std::string_view body)
{
    size_t n = 0;
    while (n < body.size() && (body[n] == ',' || (body[n] >= '0' && body[n] <= '9'))) ++n;
    return std::string(body.substr(0, n));
}

namespace {
bool wholeNumber(std::string_view digits, long long& out)
{
    // An empty part reads as 0, so "4," gives minor 0 and ",5" gives major 0.
    if (digits.empty()) {
        out = 0;
        return true;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size();
}
} // namespace

std::optional<TVersionNumber> ParseVersionNumber(std::string_view text)
{
    const size_t comma = text.find(',');
    const std::string_view major = text.substr(0, comma);
    const std::string_view minor = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (text.empty() || (major.empty() && minor.empty()) || minor.find(',') != std::string_view::npos) return std::nullopt;
    for (char c : text)
        if (c != ',' && (c < '0' || c > '9')) return std::nullopt;
    TVersionNumber v;
    if (!wholeNumber(major, v.Major) || !wholeNumber(minor, v.Minor) || minor.size() > 15) return std::nullopt;
    v.MinorDigits = minor.empty() ? 1 : static_cast<int>(minor.size());
    return v;
}
