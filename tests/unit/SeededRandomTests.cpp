#include "engine/SeededRandom.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Patterns and capture variations must stay what they were for the same settings, so the inline
// generator has to follow juce::Random draw for draw, whatever mix of draw kinds is taken.
TEST (SeededRandom, FollowsJuceRandomDrawForDraw)
{
    const juce::int64 seeds[] = { 0, 1, -1006795822, 3288171474, 40000, -1, std::numeric_limits<juce::int64>::max() };

    for (const auto seed : seeds)
    {
        SCOPED_TRACE (seed);
        juce::Random reference (seed);
        tollvane::SeededRandom random (seed);

        for (int i = 0; i < 20000; ++i)
        {
            switch (i % 6)
            {
                case 0:
                    ASSERT_EQ (random.nextFloat(), reference.nextFloat());
                    break;
                case 1:
                    ASSERT_EQ (random.nextBool(), reference.nextBool());
                    break;
                case 2:
                    ASSERT_EQ (random.nextInt (4), reference.nextInt (4));
                    break;
                case 3:
                    ASSERT_EQ (random.nextInt (7), reference.nextInt (7));
                    break;
                case 4:
                    ASSERT_EQ (random.nextDouble(), reference.nextDouble());
                    break;
                default:
                    ASSERT_EQ (random.nextInt(), reference.nextInt());
                    break;
            }
        }
    }
}
