#pragma once

#include "processor/FastSine.h"

#include <cstddef>

namespace tollvane
{
// A sine of constant frequency over one chunk of samples, for the voice's slow LFO and drift.
// The sines of the angle steps 0, 1, 2, ... samples into a chunk are tabled when the frequency is
// set (at note start); a chunk then needs the sine and cosine at its first sample only, and each
// sample is sin(a + b) = sin a × cos b + cos a × sin b: two multiplies and an add, where three
// polynomial sines per sample made the modulation the costliest stage of the voice.
template <int MaxSamples>
class ChunkSine
{
public:
    void setCyclesPerSample (double step) noexcept
    {
        for (int i = 0; i < MaxSamples; ++i)
        {
            const auto angle = (double) i * step;
            sineOfOffset[i] = sineOfCycle (angle - (double) (int) angle);
            cosineOfOffset[i] = sineOfCycle (cosinePhase (angle - (double) (int) angle));
        }
    }

    // scale × sin(2π (phase + i × step)) for i in [0, numSamples), phase in [0, 1).
    void fill (double phase, float scale, float* out, int numSamples) const noexcept
    {
        const auto sineAtStart = scale * sineOfCycle (phase);
        const auto cosineAtStart = scale * sineOfCycle (cosinePhase (phase));
        for (int i = 0; i < numSamples; ++i)
            out[i] = sineAtStart * cosineOfOffset[i] + cosineAtStart * sineOfOffset[i];
    }

private:
    // cos(2π p) = sin(2π (p + 1/4)), with the phase kept in [0, 1).
    static double cosinePhase (double phase) noexcept { return phase < 0.75 ? phase + 0.25 : phase - 0.75; }

    static constexpr auto kSize = (std::size_t) MaxSamples;
    float sineOfOffset[kSize] {}, cosineOfOffset[kSize] {};
};
} // namespace tollvane
