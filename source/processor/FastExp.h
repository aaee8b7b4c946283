#pragma once

#include "processor/BranchFreeSelect.h"

#include <cstdint>
#include <cstring>

namespace tollvane
{
// e^x in single precision, within two float steps of the C library's expf, for the voice's filter
// coefficient and saturation. Written so that a loop over an array of it vectorises on plain SSE2
// (no table, no branch, no library call): whole powers of two go into the exponent and a
// polynomial finishes the remainder r, |r| ≤ ln 2 / 2.
inline float fastExp (float x) noexcept
{
    // Inside these limits 2^n stays a normal float: e^-87 is as good as 0 next to 1 (the filter
    // coefficient), and e^88 saturates the tanh.
    const auto clamped = branchFreeClamp (x, -87.0f, 88.0f);

    // Adding 1.5 × 2^23 rounds to a whole number.
    constexpr float roundingShift = 12582912.0f;
    const auto n = (clamped * 1.44269504088896341f + roundingShift) - roundingShift;
    // ln 2 in two parts, the first exact in few bits, so that n × ln 2 loses nothing.
    const auto r = (clamped - n * 0.693359375f) - n * -2.12194440e-4f;

    const std::uint32_t scaleBits = (std::uint32_t) ((std::int32_t) n + 127) << 23; // 2^n
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));

    // Minimax coefficients for e^r - 1 - r over the range of r.
    const auto series = ((((((1.9875691500e-4f * r + 1.3981999507e-3f) * r + 8.3334519073e-3f) * r + 4.1665795894e-2f) * r + 1.6666665459e-1f) * r + 5.0000001201e-1f) * (r * r) + r) + 1.0f;
    return series * scale;
}

} // namespace tollvane
