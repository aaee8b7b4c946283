#pragma once

#include "processor/BranchFreeSelect.h"

#include <cstdint>
#include <cstring>

namespace tollvane
{
// e^x for the voice's filter coefficient and saturation, written so that a loop over an array of
// it vectorises on plain SSE2 (no table, no branch, no library call). It works in double precision:
// whole powers of two go into the exponent and a Taylor series of degree 11 finishes the remainder
// (|r| ≤ ln 2 / 2) within 1e-14, so the float it returns is the correctly rounded e^x in all but a
// handful of cases per million, like the C library's expf. Close is not enough here: the filter
// coefficient 1 - e^x cancels at low cutoffs, where one float step of e^x moves it by 1e-5.
inline float fastExp (float x) noexcept
{
    // Beyond these the float result is 0 or infinity anyway; inside them 2^n stays a normal double.
    const auto clamped = (double) branchFreeClamp (x, -150.0f, 100.0f);

    // Adding 1.5 × 2^52 rounds to a whole number, which then sits in the low bits of the double.
    constexpr double roundingShift = 6755399441055744.0;
    const auto shifted = clamped * 1.4426950408889634 + roundingShift;
    const auto n = shifted - roundingShift;
    const auto r = clamped - n * 0.6931471805599453;

    std::uint64_t bits;
    std::memcpy (&bits, &shifted, sizeof (bits));
    std::uint64_t shiftBits;
    std::memcpy (&shiftBits, &roundingShift, sizeof (shiftBits));
    const std::uint64_t scaleBits = (bits - shiftBits + 1023) << 52; // 2^n as a double
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));

    const auto series = 1.0 + r * (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040 + r * (1.0 / 40320 + r * (1.0 / 362880 + r * (1.0 / 3628800 + r * (1.0 / 39916800)))))))))));
    return (float) (series * scale);
}
} // namespace tollvane
