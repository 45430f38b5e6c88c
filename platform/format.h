#pragma once
// Delphi-style number formatting. The process locale is never changed: the
// decimal separator is always passed in.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using FormatArg = std::variant<long long, double, std::string>;

// Subset of Delphi's Format: %d %s %x %f (two decimals) %.Nd (at least N digits,
// "-01" for -1) %.Nf %e-less; %% gives "%". A width like %5d or %-5s pads with blanks.
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args, char decimalSeparator = '.');

// Subset of Delphi's FormatFloat masks: "0", "0.0", "0.00", "#,##0", "#,##0.00", "0.###".
// '0' is a forced digit, '#' an optional one, ',' turns on thousands grouping.
std::string FormatFloat(std::string_view mask, double value, char decimalSeparator = '.', char thousandSeparator = ',');
