#pragma once
// The product's own addresses on the web, in one place. Hosts without a real site are
// under ".invalid", so nothing ever reaches a stranger's server.
#include <string_view>

inline constexpr std::string_view kProductTitle = "Tunaris";
inline constexpr std::string_view kHomepageEnglish = "https://tunaris.invalid/en/";
inline constexpr std::string_view kHomepageGerman = "https://tunaris.invalid/de/";
// A display name in double quotes, then the address in angle brackets.
inline constexpr std::string_view kMailadresse = "\"Tunaris\" <contact@tunaris.invalid>";
inline constexpr std::string_view kDonationPage = "https://donate.tunaris.invalid/tunaris";
// Where the update check finds the version file and the archive.
inline constexpr std::string_view kUpdateBaseUrl = "https://tunaris.invalid/download/";
