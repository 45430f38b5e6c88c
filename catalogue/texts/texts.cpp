#include "catalogue/texts/texts.h"

#include <utility>

namespace {
TTexts& current()
{
    static TTexts texts;
    return texts;
}
} // namespace

const TTexts& Texts() { return current(); }

void InstallTexts(TTexts texts) { current() = std::move(texts); }
