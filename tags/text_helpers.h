#pragma once
// Small text rules the tag readers share: trimming control characters and reading
// whole numbers.
#include <string>
#include <string_view>

// Removes every character of code 32 or less (blanks, controls, zeros) from both ends.
std::string TrimControl(std::string_view s);

// A whole 32-bit number or `def`: leading blanks and a sign are allowed, "$" or
// "0x" introduces hexadecimal; anything after the digits makes it no number.
int StrToIntDef(std::string_view s, int def);
