/*
 * Advises huge pages only for the whole 2 MiB pages inside a block: the start rounds up, the end
 * rounds down, and a shorter span is skipped.
 */
#include "platform/memory.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseHugePages(void* p, size_t bytes)
{
    constexpr uintptr_t kHuge = 2u << 20;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
