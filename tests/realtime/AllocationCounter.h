#pragma once

// Counts calls of the global operators new and delete made by the current thread while a scope
// is alive. The operators of this executable are replaced (AllocationCounter.cpp) so that every
// allocation and every free passes through the counter; other threads are never counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    long allocations() const noexcept;
    long frees() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    long allocationsAtStart, freesAtStart;
};
