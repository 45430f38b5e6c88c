#pragma once
// Memory hints for the large blocks of the catalogue.
#include <cstddef>

// Asks for huge pages for the 2 MiB-aligned part of a block about to be filled: each
// first touch of a 4 KiB page costs several microseconds, of a huge page not much more.
void AdviseHugePages(void* p, size_t bytes);
