#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

// The allocator of the day's record arrays. A large array is mapped on its own, starting at a
// 2 MB boundary and advised into huge pages, so that it is faulted in one 2 MB page at a time
// from its first byte (from the heap it would start anywhere, and the part before the first
// boundary took a fault for every 4 KB). The mapping ends at the array's last page: a last
// part shorter than 2 MB stays in small pages and costs no more memory than it holds.
namespace record_allocator_detail {
constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

inline std::size_t MappedBytes(std::size_t bytes) {
    return (bytes + kPage - 1) & ~(kPage - 1);
}

inline void* MapAligned(std::size_t bytes) {
    const std::size_t length = MappedBytes(bytes);
    const std::size_t reach = length + kHugePage - kPage;
    void* p = ::mmap(nullptr, reach, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    if (start > first) ::munmap(p, start - first);
    if (first + reach > start + length)
        ::munmap(reinterpret_cast<void*>(start + length), first + reach - start - length);
    // Only advice: where the system gives no huge pages nothing changes.
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}
}  // namespace record_allocator_detail

template <typename T>
struct RecordAllocator {
    using value_type = T;

    RecordAllocator() = default;
    template <typename U>
    RecordAllocator(const RecordAllocator<U>&) {}

    // Below one huge page an array is taken from the heap, as usual.
    static bool Mapped(std::size_t n) {
        return n * sizeof(T) >= record_allocator_detail::kHugePage;
    }
    T* allocate(std::size_t n) {
        if (!Mapped(n)) return std::allocator<T>().allocate(n);
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(record_allocator_detail::MapAligned(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (!Mapped(n)) return std::allocator<T>().deallocate(p, n);
        ::munmap(p, record_allocator_detail::MappedBytes(n * sizeof(T)));
    }
    template <typename U>
    bool operator==(const RecordAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using RecordArray = std::vector<T, RecordAllocator<T>>;
