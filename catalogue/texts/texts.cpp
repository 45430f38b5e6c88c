#include "catalogue/texts/texts.h"

#include <utility>

namespace {
// Owned by the accessor, not a namespace-scope variable: built on first use (safe from
// other files' static initialisers) and set by the language switch once at start,
// before any command runs; tests go back to English with InstallTexts({}).
TTexts& current()
{
    static TTexts texts;
    return texts;
}
} // namespace

const TTexts& Texts() { return current(); }

void InstallTexts(TTexts texts) { current() = std::move(texts); }
