// The voice's saturation curve against the C library's tanh.
#include "processor/FastTanh.h"

#include <gtest/gtest.h>

// Walks 800,001 points from -20 to 20. It keeps the largest absolute error against std::tanh and
// the x where it occurs, so a failure names that x.
TEST (FastTanh, FollowsTanhClosely)
{
    float worst = 0.0f, worstAt = 0.0f;
    for (int i = -400000; i <= 400000; ++i)
    {
        const auto x = (float) i * 5.0e-5f; // -20 .. 20, densely around the series switch at 0.0625
        const auto error = std::abs (tollvane::fastTanh (x) - std::tanh (x));
        if (error > worst)
        {
            worst = error;
            worstAt = x;
        }
    }
    EXPECT_LE (worst, 2.0e-7f) << "at " << worstAt;
}

TEST (FastTanh, IsOddMonotonicAndBounded)
{
    // At -50 the curve must already be exactly -1. From there, every sample up to 50 must be
    // exactly odd, never decreasing, and within [-1, 1].
    auto previous = tollvane::fastTanh (-50.0f);
    EXPECT_EQ (previous, -1.0f);
    for (int i = -50000; i <= 50000; ++i)
    {
        const auto x = (float) i * 1.0e-3f;
        const auto y = tollvane::fastTanh (x);
        ASSERT_EQ (tollvane::fastTanh (-x), -y) << x;
        ASSERT_GE (y, previous) << x;
        ASSERT_LE (std::abs (y), 1.0f) << x;
        previous = y;
    }
    EXPECT_EQ (tollvane::fastTanh (1.0e6f), 1.0f);
    EXPECT_EQ (tollvane::fastTanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (tollvane::fastTanh (0.0f), 0.0f);
}
