#pragma once

// Counts the allocations and frees made by the current thread while a scope is alive: every global
// operator new and delete of this executable, and (outside AddressSanitizer builds, whose runtime
// owns the C allocator) every malloc, calloc, realloc, aligned allocation and free, so allocations
// inside the framework and the C library are seen too. Other threads are never counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    long allocations() const noexcept;
    long frees() const noexcept;

    // Whether malloc and its relatives are counted in this build.
    static bool countsCAllocator() noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    long allocationsAtStart, freesAtStart;
};
