#pragma once

#include "processor/BranchFreeSelect.h"

namespace tollvane
{
// sin(2π × phase) for a phase in [0, 1), for the voice's LFO and drift. The phase is folded into a
// quarter cycle and a Taylor series of degree 11 finishes it, within 3e-7 of std::sin; the C
// library's sinf with its general range reduction cost the twelve voices more than their filters.
// The fold selects without branching, so that loops over a chunk of phases vectorise.
inline float sineOfCycle (float phase) noexcept
{
    // -> [-0.25, 0.25] with the same sine
    const auto foldedMiddle = branchFreeSelect (phase > 0.25f, 0.5f - phase, phase);
    const auto quarter = branchFreeSelect (phase >= 0.75f, phase - 1.0f, foldedMiddle);

    const auto x = quarter * 6.28318530718f;
    const auto x2 = x * x;
    return x * (1.0f - x2 * (1.0f / 6.0f - x2 * (1.0f / 120.0f - x2 * (1.0f / 5040.0f - x2 * (1.0f / 362880.0f - x2 * (1.0f / 39916800.0f))))));
}

// The voice keeps its phases in double precision; the sine sees them rounded to float.
inline float sineOfCycle (double phase) noexcept { return sineOfCycle ((float) phase); }
} // namespace tollvane
