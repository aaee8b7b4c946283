#pragma once

namespace tollvane
{
// sin(2π × phase) for a phase in [0, 1), for the voice's per-sample LFO and drift. The phase is
// folded into a quarter cycle and a Taylor series of degree 11 finishes it, within 3e-7 of
// std::sin; the C library's sinf with its general range reduction cost the twelve voices more
// than their filters.
inline float sineOfCycle (double phase) noexcept
{
    auto quarter = (float) phase; // -> [-0.25, 0.25] with the same sine
    if (quarter >= 0.75f)
        quarter -= 1.0f;
    else if (quarter > 0.25f)
        quarter = 0.5f - quarter;

    const auto x = quarter * 6.28318530718f;
    const auto x2 = x * x;
    return x * (1.0f - x2 * (1.0f / 6.0f - x2 * (1.0f / 120.0f - x2 * (1.0f / 5040.0f - x2 * (1.0f / 362880.0f - x2 * (1.0f / 39916800.0f))))));
}
} // namespace tollvane
