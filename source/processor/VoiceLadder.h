#pragma once

#include <array>

namespace tollvane
{
inline constexpr int kLadderSlice = 64;

// The voice's four-pole low-pass ladder over a run of samples, each with its own coefficient g
// (retention h = 1 - g), input already multiplied by g, and feedback from the last stage scaled
// by the resonance. The four stage states carry from one run to the next; out receives the last
// stage. Any length: it works through the run in slices of kLadderSlice samples.
void runVoiceLadder (std::array<float, 4>& state,
                     const float* coefficient,
                     const float* retention,
                     const float* drivenInput,
                     float resonance,
                     float* out,
                     int numSamples) noexcept;
} // namespace tollvane
