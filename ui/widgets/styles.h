#pragma once
// The named colour schemes behind the "Stil" menu (style numbers 1 to 15) and the
// plain "Standard" look for every other number.
#include <QString>

struct TStyleScheme {
    int number;
    const char* name; // the "Stil" menu caption
    unsigned window, base, alternateBase, text, button, highlight, highlightedText, bar, barText;
};

// The scheme of a style number, or nullptr for the "Standard" look.
const TStyleScheme* StyleScheme(int number);
// Applies the look of a style number to the whole application.
void ApplyApplicationStyle(int number);
