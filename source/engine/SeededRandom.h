#pragma once

#include <cstdint>
#include <limits>

namespace tollvane
{
// The draw sequence of juce::Random (48-bit linear congruential generator, multiplier
// 0x5DEECE66D, increment 11), defined inline: the generator takes about a thousand draws per
// loop and each synthesiser voice one per sample, and an out-of-line call per draw was a large
// part of their time.
class SeededRandom
{
public:
    explicit SeededRandom (std::int64_t seed) noexcept : state ((std::uint64_t) seed) {}

    void setSeed (std::int64_t seed) noexcept { state = (std::uint64_t) seed; }

    // Bits 16..47 of the advanced state.
    int nextInt() noexcept
    {
        state = (state * 0x5DEECE66DULL + 11) & 0xFFFFFFFFFFFFULL;
        return (int) (std::uint32_t) (state >> 16);
    }

    // Uniform in [0, 1); a draw that would round to 1 gives the float just below it.
    float nextFloat() noexcept
    {
        const auto result = (float) (std::uint32_t) nextInt() / ((float) std::numeric_limits<std::uint32_t>::max() + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

    // Uniform in [0, 1), from the same 32 bits.
    double nextDouble() noexcept { return (std::uint32_t) nextInt() / ((double) std::numeric_limits<std::uint32_t>::max() + 1.0); }

    // Bit 46 of the advanced state.
    bool nextBool() noexcept { return (nextInt() & 0x40000000) != 0; }

    // An integer below maxValue from the top bits of one draw.
    int nextInt (int maxValue) noexcept { return (int) (((std::uint64_t) (std::uint32_t) nextInt() * (std::uint64_t) maxValue) >> 32); }

private:
    std::uint64_t state;
};
} // namespace tollvane
