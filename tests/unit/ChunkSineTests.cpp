// The slow sines of the voice, each chunk's samples from its first one and the tabled angle steps.
#include "processor/ChunkSine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kChunk = 64;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
} // namespace

TEST (ChunkSine, FollowsTheSineAcrossRatesPhasesAndChunkLengths)
{
    struct Case
    {
        double hz, sampleRate;
    };
    // The LFO's and the drifts' extremes, at the lowest and highest rates a host may run.
    const Case cases[] = { { 0.88, 8000.0 }, { 0.52, 48000.0 }, { 0.035, 44100.0 }, { 0.12, 192000.0 }, { 40.0, 8000.0 } };
    for (const auto& c : cases)
        for (const auto phase : { 0.0, 0.2499, 0.5, 0.7501, 0.99999 })
            for (const auto length : { 1, 13, kChunk })
            {
                SCOPED_TRACE (testing::Message() << c.hz << " Hz at " << c.sampleRate << ", phase " << phase << ", " << length << " samples");
                tollvane::ChunkSine<kChunk> sine;
                const auto step = c.hz / c.sampleRate;
                sine.setCyclesPerSample (step);

                float filled[kChunk], added[kChunk];
                std::fill (added, added + kChunk, 0.25f);
                sine.fill (phase, 0.5f, filled, length);
                sine.add (phase, 0.5f, added, length);
                for (int i = 0; i < length; ++i)
                {
                    const auto exact = 0.5 * std::sin (kTwoPi * (phase + i * step));
                    EXPECT_NEAR (filled[i], exact, 3.0e-7);
                    EXPECT_NEAR (added[i], 0.25 + exact, 3.0e-7);
                }
                if (length < kChunk)
                    EXPECT_EQ (added[length], 0.25f) << "nothing past the samples asked for";
            }
}
