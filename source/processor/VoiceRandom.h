#pragma once

#include "processor/BranchFreeSelect.h"

#include <cstdint>
#include <limits>

namespace tollvane
{
namespace voice_random
{
    // The state after k draws from s is (multiplier × s + increment) mod 2^48.
    struct Jump
    {
        std::uint64_t multiplier, increment;
    };

    inline constexpr std::uint64_t kMask = 0xFFFFFFFFFFFFULL;

    constexpr Jump jumpOf (int steps) noexcept
    {
        Jump jump { 1, 0 };
        for (int i = 0; i < steps; ++i)
            jump = { (jump.multiplier * 0x5DEECE66DULL) & kMask, (jump.increment * 0x5DEECE66DULL + 11) & kMask };
        return jump;
    }
} // namespace voice_random

// The voice's random source: the draw sequence of SeededRandom (juce::Random's 48-bit linear
// congruential generator), plus a fill of one chunk's noise draws. A draw waits on the one before
// it (multiply, add, mask), so the fill runs four interleaved streams that each jump four draws
// at a time; the draws come out in the same order as one at a time.
class VoiceRandom
{
public:
    explicit VoiceRandom (std::int64_t seed) noexcept : state ((std::uint64_t) seed) {}

    void setSeed (std::int64_t seed) noexcept { state = (std::uint64_t) seed; }

    // Uniform in [0, 1), as SeededRandom::nextFloat.
    float nextFloat() noexcept { return unitOfDraw (nextDraw()); }

    // Uniform in [0, 1), as SeededRandom::nextDouble.
    double nextDouble() noexcept { return nextDraw() / ((double) std::numeric_limits<std::uint32_t>::max() + 1.0); }

    // The next `count` raw 32-bit draws, in sequence.
    void fillDraws (std::uint32_t* draws, int count) noexcept
    {
        int i = 0;
        if (count >= kStreams)
        {
            std::uint64_t streams[kStreams];
            auto s = state;
            for (auto& stream : streams)
                stream = s = advance (s, kOneStep);

            for (; i + kStreams <= count; i += kStreams)
            {
                s = streams[kStreams - 1];
                for (int k = 0; k < kStreams; ++k)
                {
                    draws[i + k] = (std::uint32_t) (streams[k] >> 16);
                    streams[k] = advance (streams[k], kStreamStep);
                }
            }
            state = s;
        }
        for (; i < count; ++i)
            draws[i] = nextDraw();
    }

    // nextFloat() from a raw draw. The 32-bit integer is converted as two exact 16-bit halves whose
    // sum is rounded once, the same float as a direct conversion, but in a form SSE2 vectorises.
    static float unitOfDraw (std::uint32_t draw) noexcept
    {
        const auto value = (float) (std::int32_t) (draw >> 16) * 65536.0f + (float) (std::int32_t) (draw & 0xffffu);
        const auto unit = value * (1.0f / 4294967296.0f);
        return branchFreeSelect (unit == 1.0f, 1.0f - std::numeric_limits<float>::epsilon(), unit);
    }

private:
    static constexpr int kStreams = 4;
    static constexpr voice_random::Jump kOneStep = voice_random::jumpOf (1);
    static constexpr voice_random::Jump kStreamStep = voice_random::jumpOf (kStreams);

    static std::uint64_t advance (std::uint64_t s, voice_random::Jump jump) noexcept { return (s * jump.multiplier + jump.increment) & voice_random::kMask; }

    std::uint32_t nextDraw() noexcept
    {
        state = advance (state, kOneStep);
        return (std::uint32_t) (state >> 16);
    }

    std::uint64_t state;
};
} // namespace tollvane
