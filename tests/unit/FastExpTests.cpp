// The voice's exponential against the C library's expf.
#include "processor/FastExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Distance in float steps between two positive finite floats.
long stepsBetween (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (ia));
    std::memcpy (&ib, &b, sizeof (ib));
    return std::abs ((long) ia - (long) ib);
}
} // namespace

TEST (FastExp, StaysWithinTwoFloatStepsOfExpf)
{
    long worst = 0;
    for (int i = -870000; i <= 880000; ++i)
    {
        const auto x = (float) i * 1.0e-4f;
        worst = std::max (worst, stepsBetween (tollvane::fastExp (x), std::exp (x)));
    }
    EXPECT_LE (worst, 2);
    EXPECT_EQ (tollvane::fastExp (0.0f), 1.0f);
}

// Out of range it holds at its limits instead of returning garbage from the exponent bits: next to
// 1 (the filter coefficient 1 - e^x) the low limit is 0, in the tanh the high one is infinity.
TEST (FastExp, HoldsAtItsLimitsOutOfRange)
{
    const auto infinity = std::numeric_limits<float>::infinity();
    for (const auto x : { -87.0f, -100.0f, -1.0e6f, -infinity })
    {
        EXPECT_GT (tollvane::fastExp (x), 0.0f) << x;
        EXPECT_LT (tollvane::fastExp (x), 1.0e-37f) << x;
        EXPECT_EQ (1.0f - tollvane::fastExp (x), 1.0f) << x;
    }
    for (const auto x : { 88.0f, 100.0f, 1.0e6f, infinity })
    {
        EXPECT_GT (tollvane::fastExp (x), 1.6e38f) << x;
        EXPECT_EQ (1.0f - 2.0f / (tollvane::fastExp (x) + 1.0f), 1.0f) << x;
    }
}
