#pragma once

#include <cstdint>
#include <cstring>

namespace tollvane
{
// condition ? ifTrue : ifFalse, as a bit mask instead of a branch. Both values are computed before
// the choice, but the compiler still turns a chain of float ternaries into branches, each
// comparison behind the one before (the comparison itself may raise a floating-point exception,
// so it may not be hoisted), and a loop with a branch does not vectorise. Integer masks it keeps.
inline float branchFreeSelect (bool condition, float ifTrue, float ifFalse) noexcept
{
    std::uint32_t trueBits, falseBits;
    std::memcpy (&trueBits, &ifTrue, sizeof (trueBits));
    std::memcpy (&falseBits, &ifFalse, sizeof (falseBits));
    const auto mask = 0u - (std::uint32_t) condition;
    const auto bits = (trueBits & mask) | (falseBits & ~mask);
    float result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

// std::clamp (value, lo, hi) for lo ≤ hi, without a branch.
inline float branchFreeClamp (float value, float lo, float hi) noexcept
{
    const auto belowTop = branchFreeSelect (hi < value, hi, value);
    return branchFreeSelect (belowTop < lo, lo, belowTop);
}
} // namespace tollvane
