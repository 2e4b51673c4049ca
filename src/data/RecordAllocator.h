#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "data/HugePages.h"

// The allocator of the day's record arrays: an array of a huge page or more gets memory of its
// own in huge pages (data/HugePages.h), a smaller one comes from the heap as usual.
template <typename T>
struct RecordAllocator {
    using value_type = T;

    RecordAllocator() = default;
    template <typename U>
    RecordAllocator(const RecordAllocator<U>&) {}

    static bool Mapped(std::size_t n) { return n * sizeof(T) >= kHugePageBytes; }
    T* allocate(std::size_t n) {
        if (!Mapped(n)) return std::allocator<T>().allocate(n);
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        void* block = MapInHugePages(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) {
        if (!Mapped(n)) return std::allocator<T>().deallocate(p, n);
        UnmapHugePages(p, n * sizeof(T));
    }
    template <typename U>
    bool operator==(const RecordAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using RecordArray = std::vector<T, RecordAllocator<T>>;
