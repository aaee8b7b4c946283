// The voice's ladder, which computes each new stage from the old states, against the four
// one-pole stages chained as written, in double precision; and the same output however a run of
// samples is split into calls.
#include "processor/VoiceLadder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
struct LadderInput
{
    std::vector<float> coefficient, retention, drivenInput;
};

// A saw-like input through a cutoff swept across the range, as a note's filter envelope does.
LadderInput sweptInput (double sampleRate, float lowHz, float highHz, int numSamples)
{
    LadderInput in;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto sweep = 0.5f + 0.5f * (float) std::sin (i * 0.0021);
        const auto cutoff = lowHz + (highHz - lowHz) * sweep;
        const auto retention = (float) std::exp (-2.0 * 3.14159265358979323846 * cutoff / sampleRate);
        const auto g = 1.0f - retention;
        const auto mix = (float) std::tanh (1.2 * (2.0 * std::fmod (i * 0.0093, 1.0) - 1.0));
        in.coefficient.push_back (g);
        in.retention.push_back (retention);
        in.drivenInput.push_back (mix * g);
    }
    return in;
}

std::vector<double> chainedInDouble (const LadderInput& in, float resonance)
{
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::vector<double> out;
    for (size_t i = 0; i < in.coefficient.size(); ++i)
    {
        const double g = in.coefficient[i], h = in.retention[i];
        s0 = s0 * h + in.drivenInput[i] - s3 * resonance * g;
        s1 = s1 * h + s0 * g;
        s2 = s2 * h + s1 * g;
        s3 = s3 * h + s2 * g;
        out.push_back (s3);
    }
    return out;
}

std::vector<float> ladderInCalls (const LadderInput& in, float resonance, int callLength)
{
    const auto total = (int) in.coefficient.size();
    std::vector<float> out ((size_t) total);
    std::array<float, 4> state {};
    for (int start = 0; start < total; start += callLength)
        tollvane::runVoiceLadder (state, in.coefficient.data() + start, in.retention.data() + start, in.drivenInput.data() + start, resonance, out.data() + start, std::min (callLength, total - start));
    return out;
}
} // namespace

TEST (VoiceLadder, FollowsTheChainedStagesAcrossCutoffsRatesAndResonances)
{
    struct Case
    {
        double sampleRate;
        float lowHz, highHz, resonance;
    };
    const Case cases[] = {
        { 48000.0, 70.0f, 6200.0f, 0.14f }, // the voice's range
        { 44100.0, 45.0f, 7600.0f, 0.3f }, // the widest range and the most resonance a note gets
        { 8000.0, 1000.0f, 3900.0f, 0.2f }, // coefficients near 1
        { 192000.0, 45.0f, 200.0f, 0.1f }, // coefficients near 0: the longest memory
        { 48000.0, 200.0f, 2000.0f, 0.9f }, // well past the voice's resonance
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.lowHz << "-" << c.highHz << " Hz, resonance " << c.resonance);
        const auto in = sweptInput (c.sampleRate, c.lowHz, c.highHz, 20000);
        const auto exact = chainedInDouble (in, c.resonance);
        const auto out = ladderInCalls (in, c.resonance, 20000);

        double peak = 0, worst = 0;
        for (size_t i = 0; i < exact.size(); ++i)
        {
            peak = std::max (peak, std::abs (exact[i]));
            worst = std::max (worst, std::abs (out[i] - exact[i]));
        }
        ASSERT_GT (peak, 0.01);
        // Single precision's own rounding, summed by the filter's memory, not a wrong weight.
        EXPECT_LT (worst / peak, 5.0e-6); // measured up to 1.2e-6, at 192 kHz
    }
}

TEST (VoiceLadder, GivesTheSameSamplesHoweverTheRunIsSplit)
{
    const auto in = sweptInput (48000.0, 70.0f, 6200.0f, 1000);
    const auto whole = ladderInCalls (in, 0.2f, 1000);
    for (const auto callLength : { 1, 7, 63, 64, 65, 129 })
        EXPECT_EQ (ladderInCalls (in, 0.2f, callLength), whole) << "calls of " << callLength;
}
