#pragma once
// The German twins of the message texts and field names, and the switch that puts them in use.
#include "catalogue/texts/texts.h"

#include <array>
#include <string>
#include <vector>

// One switched text: where it lives in the table, and its German wording.
struct TGermanText {
    std::string& (*field)(TTexts&);
    const char* german;
};

// The rows taken from the program's own table, the first of GermanTextRows().
constexpr int kGermanTableRows = 92;
// Every switched text in the order the switch assigns them (the field names come first, apart).
const std::vector<TGermanText>& GermanTextRows();
// German field names by user-field number.
const std::array<std::string, kUserFieldCount>& GermanFieldNames();
// The English table with every switched text replaced by its twin.
TTexts GermanTexts();
// Puts the German table in use.
void SwitchToGerman();
