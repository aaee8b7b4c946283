#pragma once

#include <cmath>

namespace tollvane
{
// tanh for the voice's per-sample saturation. The C library's tanhf goes through a slow expm1f
// and cost twelve voices almost half their time; this uses expf instead and stays within 2e-7 of
// std::tanh everywhere (a short odd series near zero, where 1 - 2 / (e^2x + 1) would cancel).
inline float fastTanh (float x) noexcept
{
    const auto magnitude = std::abs (x);
    if (magnitude < 0.0625f)
    {
        const auto x2 = x * x;
        return x * (1.0f - x2 * (1.0f / 3.0f - x2 * (2.0f / 15.0f - x2 * (17.0f / 315.0f))));
    }
    const auto t = 1.0f - 2.0f / (std::exp (2.0f * magnitude) + 1.0f);
    return std::copysign (t, x);
}
} // namespace tollvane
