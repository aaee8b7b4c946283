#pragma once

#include "processor/FastExp.h"

#include <cmath>

namespace tollvane
{
// tanh for the voice's per-sample saturation. The C library's tanhf goes through a slow expm1f;
// this is 1 - 2 / (e^2x + 1) through fastExp, within 2e-7 of std::tanh everywhere, with a short
// odd series near zero where that form would cancel. Both are computed and one is selected
// without a branch, so that the voice's loop over a chunk of samples vectorises.
inline float fastTanh (float x) noexcept
{
    const auto magnitude = std::abs (x);
    const auto x2 = x * x;
    const auto series = x * (1.0f - x2 * (1.0f / 3.0f - x2 * (2.0f / 15.0f - x2 * (17.0f / 315.0f))));
    const auto t = std::copysign (1.0f - 2.0f / (fastExp (2.0f * magnitude) + 1.0f), x);
    return branchFreeSelect (magnitude < 0.0625f, series, t);
}
} // namespace tollvane
