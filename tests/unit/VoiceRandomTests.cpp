// The voice's random source draws exactly the sequence of SeededRandom (and so of juce::Random),
// whether one value at a time or a chunk of noise draws at once.
#include "engine/SeededRandom.h"
#include "processor/VoiceRandom.h"

#include <gtest/gtest.h>

#include <vector>

TEST (VoiceRandom, DrawsTheSameSequenceAsSeededRandomInAnyMixOfCalls)
{
    // Chunk fills of every length around the four interleaved streams, between single draws.
    for (const auto seed : { (std::int64_t) 1, (std::int64_t) 42, (std::int64_t) -7, (std::int64_t) 0x123456789abcLL })
    {
        tollvane::SeededRandom expected (seed);
        tollvane::VoiceRandom voice (seed);
        for (int count = 0; count <= 70; ++count)
        {
            SCOPED_TRACE (testing::Message() << "seed " << seed << ", fill of " << count);
            ASSERT_EQ (voice.nextFloat(), expected.nextFloat());
            ASSERT_EQ (voice.nextDouble(), expected.nextDouble());

            std::vector<std::uint32_t> draws ((size_t) count);
            voice.fillDraws (draws.data(), count);
            for (int i = 0; i < count; ++i)
            {
                const auto draw = (std::uint32_t) expected.nextInt();
                ASSERT_EQ (draws[(size_t) i], draw) << "draw " << i;
            }
        }
    }
}

TEST (VoiceRandom, TurnsARawDrawIntoTheSameFloatAsNextFloat)
{
    // Around the float rounding steps of large draws, and the draws that would round up to 1.
    const std::uint32_t draws[] = { 0u, 1u, 0xffffu, 0x10000u, 0x7fffffffu, 0x80000000u, 0x80000080u, 0x80000081u, 0xffffff7fu, 0xffffff80u, 0xffffffffu };
    for (const auto draw : draws)
    {
        const auto direct = (float) draw / 4294967296.0f;
        const auto expected = direct == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : direct;
        EXPECT_EQ (tollvane::VoiceRandom::unitOfDraw (draw), expected) << draw;
        EXPECT_LT (tollvane::VoiceRandom::unitOfDraw (draw), 1.0f) << draw;
    }
}
