/*
 * Gets an aligned block by mapping more address space than needed and unmapping both ends; release
 * must arrive at the same rounded length, so both directions share one rounding.
 */
#include "data/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t kPage = 4096;

std::size_t MappedBytes(std::size_t bytes) {
    return (bytes + kPage - 1) & ~(kPage - 1);
}

}  // namespace

void* MapInHugePages(std::size_t bytes) {
    const std::size_t length = MappedBytes(bytes);
    // mmap returns 4 KB aligned memory, so the next 2 MB boundary lies at most 2 MB less 4 KB
    // ahead: a 5000-byte block needs 8192 + 2093056 bytes.
    const std::size_t reach = length + kHugePageBytes - kPage;
    void* p = ::mmap(nullptr, reach, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t start = (first + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (start > first) ::munmap(p, start - first);
    if (first + reach > start + length)
        ::munmap(reinterpret_cast<void*>(start + length), first + reach - start - length);
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void UnmapHugePages(void* block, std::size_t bytes) {
    if (block) ::munmap(block, MappedBytes(bytes));
}
