#pragma once

#include <cstddef>

// Memory of its own for a large block that is written front to back at once (a day's record
// array, the table's picture): mapped from a 2 MB boundary and advised into huge pages, so that
// it is faulted in one 2 MB page at a time from its first byte; from the heap it would start
// anywhere, and the part before the first boundary took a fault for every 4 KB. The mapping
// ends at the block's last small page, so a last part shorter than 2 MB costs no more than it
// holds. Only advice: where the system gives no huge pages nothing changes.
constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;

// The block, or null when the system gives no mapping.
void* MapInHugePages(std::size_t bytes);
// Gives back a block of MapInHugePages with the size it was asked for.
void UnmapHugePages(void* block, std::size_t bytes);
