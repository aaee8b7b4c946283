// Replaces every global operator new and delete, and the C allocator's entry points, with glibc's
// own allocator plus a per-thread counter. ThreadSanitizer's runtime defines the operators itself,
// so this executable is not built there; AddressSanitizer's owns malloc, so there only the
// operators are replaced.
#include "realtime/AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer only the C++ operators are counted.
#define TOLLVANE_COUNT_C_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLLVANE_COUNT_C_ALLOCATOR 0
#endif
#endif
#ifndef TOLLVANE_COUNT_C_ALLOCATOR
// Otherwise malloc and its relatives are replaced and counted too.
#define TOLLVANE_COUNT_C_ALLOCATOR 1
#endif

namespace
{
// Constant-initialised, so reading them never allocates (no dynamic TLS initialisation).
thread_local bool counting = false;
// Running per-thread totals that are never reset; each scope reports the difference from its
// snapshot.
thread_local long allocationCount = 0;
thread_local long freeCount = 0;

void countAllocation() noexcept
{
    if (counting)
        ++allocationCount;
}

// Freeing nullptr does nothing, so it is not counted.
void countFree (void* memory) noexcept
{
    if (memory != nullptr && counting)
        ++freeCount;
}
} // namespace

#if TOLLVANE_COUNT_C_ALLOCATOR
// glibc's allocator under its internal names: the replacements below count, then call these.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
// operator new counts once in allocate, then calls glibc directly; going through the replaced
// malloc would count it a second time.
void* rawAllocate (std::size_t size) noexcept { return __libc_malloc (size); }
void* rawAllocateAligned (std::size_t alignment, std::size_t size) noexcept { return __libc_memalign (alignment, size); }
void rawFree (void* memory) noexcept { __libc_free (memory); }
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        // Each realloc counts as one allocation, whatever it does to the block.
        countAllocation();
        return __libc_realloc (memory, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        // Alignments that are not a power of two and a multiple of sizeof(void*) fail before
        // counting: 24 on a 64-bit system passes the first test but 24 & 23 = 16, so EINVAL.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        countAllocation();
        *memory = __libc_memalign (alignment, size);
        return *memory != nullptr ? 0 : ENOMEM;
    }

    void free (void* memory)
    {
        countFree (memory);
        __libc_free (memory);
    }
}
#else
namespace
{
// malloc is not replaced in this branch, so the raw calls add no count.
void* rawAllocate (std::size_t size) noexcept { return std::malloc (size); }

void* rawAllocateAligned (std::size_t alignment, std::size_t size) noexcept
{
    void* memory = nullptr;
    return posix_memalign (&memory, alignment, size) == 0 ? memory : nullptr;
}

void rawFree (void* memory) noexcept { std::free (memory); }
} // namespace
#endif

namespace
{
void* allocate (std::size_t size) noexcept
{
    countAllocation();
    // A zero-byte request becomes 1 byte, so new(0) still returns its own non-null pointer.
    return rawAllocate (std::max<std::size_t> (size, 1));
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    countAllocation();
    // Raised to at least sizeof(void*), as posix_memalign requires: alignment 4 becomes 8 on a
    // 64-bit system.
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    return rawAllocateAligned (align, std::max<std::size_t> (size, 1));
}

void* orThrow (void* memory)
{
    // The throwing forms use this; the nothrow forms return the null pointer as it is.
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void release (void* memory) noexcept
{
    countFree (memory);
    rawFree (memory);
}
} // namespace

// Snapshots this thread's totals, then starts counting.
ScopedAllocationCount::ScopedAllocationCount() noexcept
    : allocationsAtStart (allocationCount), freesAtStart (freeCount)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept { counting = false; }

// Only this thread's allocations since the constructor.
long ScopedAllocationCount::allocations() const noexcept { return allocationCount - allocationsAtStart; }
long ScopedAllocationCount::frees() const noexcept { return freeCount - freesAtStart; }
// False under AddressSanitizer, where C allocator calls go uncounted.
bool ScopedAllocationCount::countsCAllocator() noexcept { return TOLLVANE_COUNT_C_ALLOCATOR != 0; }

void* operator new (std::size_t size) { return orThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

// Every delete form goes to release; the size and alignment arguments are unused, because rawFree
// frees blocks from either raw allocator.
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
