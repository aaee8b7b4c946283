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

                float filled[kChunk];
                std::fill (filled, filled + kChunk, 2.0f);
                sine.fill (phase, 0.5f, filled, length);
                for (int i = 0; i < length; ++i)
                    EXPECT_NEAR (filled[i], 0.5 * std::sin (kTwoPi * (phase + i * step)), 3.0e-7);
                if (length < kChunk)
                {
                    EXPECT_EQ (filled[length], 2.0f) << "nothing past the samples asked for";
                }
            }
}
