// Replaces every global operator new and delete with malloc/free plus a per-thread counter.
// ThreadSanitizer's runtime defines these operators itself, so this executable is not built there.
#include "realtime/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so reading it never allocates (no dynamic TLS initialisation).
thread_local bool counting = false;
thread_local long allocationCount = 0;
thread_local long freeCount = 0;

void* allocate (std::size_t size) noexcept
{
    if (counting)
        ++allocationCount;
    return std::malloc (std::max<std::size_t> (size, 1));
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (counting)
        ++allocationCount;
    void* memory = nullptr;
    const auto bytes = std::max<std::size_t> (size, 1);
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    return posix_memalign (&memory, align, bytes) == 0 ? memory : nullptr;
}

void* orThrow (void* memory)
{
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void release (void* memory) noexcept
{
    if (memory == nullptr)
        return;
    if (counting)
        ++freeCount;
    std::free (memory);
}
} // namespace

ScopedAllocationCount::ScopedAllocationCount() noexcept
    : allocationsAtStart (allocationCount), freesAtStart (freeCount)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept { counting = false; }

long ScopedAllocationCount::allocations() const noexcept { return allocationCount - allocationsAtStart; }
long ScopedAllocationCount::frees() const noexcept { return freeCount - freesAtStart; }

void* operator new (std::size_t size) { return orThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
