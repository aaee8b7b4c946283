#include "processor/FastSine.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (FastSine, FollowsTheSineOverTheWholeCycle)
{
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i)
    {
        const auto phase = i / 200000.0;
        const auto exact = std::sin (2.0 * 3.14159265358979323846 * phase);
        worst = std::max (worst, std::abs ((double) tollvane::sineOfCycle (phase) - exact));
    }
    // The float phase alone (spacing 6e-8 near 1) moves the argument by up to 4e-7 radians.
    EXPECT_LT (worst, 3.0e-7);

    for (const auto phase : { 0.0, 0.25, 0.5, 0.75, 0.999999 })
        EXPECT_NEAR (tollvane::sineOfCycle (phase), std::sin (2.0 * 3.14159265358979323846 * phase), 3.0e-7) << phase;
}
