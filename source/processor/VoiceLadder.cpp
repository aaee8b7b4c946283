// Per stage and sample, s' = s × h + in × g, and the first stage's input is the driven mix less
// the last stage times the resonance. Chained as written, a sample waits on the last stage, then
// on each stage in turn: eight multiplies and adds one after the other, which bounded the whole
// voice's speed. Substituting each stage's new value into the next gives every new state directly
// from the old ones, with powers of g as weights computed first for the slice (vectorised): each
// state then waits on one multiply and two or three adds. The states are the same sums of the same
// terms, rounded in another order; against the chained form the voice stays within about two dozen
// float steps of the note's peak level.
//
// The build compiles this file without straight-line vectorisation: the compiler would pack the
// four states' sums into vectors and back every sample, and those shuffles sit on the very chain
// this form shortens (measured: the voice 12-18 % slower).
#include "processor/VoiceLadder.h"

#include <algorithm>

namespace tollvane
{
namespace
{
    // One slice's weights, on the stack: f = resonance × g, x = driven input.
    struct LadderWeights
    {
        float feedback[kLadderSlice], gh[kLadderSlice], gf[kLadderSlice], gx[kLadderSlice];
        float g2h[kLadderSlice], g2f[kLadderSlice], g2x[kLadderSlice], g3h[kLadderSlice], g3x[kLadderSlice];
        float lastStageRetention[kLadderSlice]; // h - g³ f
    };

    void computeWeights (LadderWeights& w, const float* coefficient, const float* retention, const float* drivenInput, float resonance, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto g = coefficient[i], h = retention[i], x = drivenInput[i];
            const auto f = resonance * g, g2 = g * g, g3 = g2 * g;
            w.feedback[i] = f;
            w.gh[i] = g * h;
            w.gf[i] = g * f;
            w.gx[i] = g * x;
            w.g2h[i] = g2 * h;
            w.g2f[i] = g2 * f;
            w.g2x[i] = g2 * x;
            w.g3h[i] = g3 * h;
            w.g3x[i] = g3 * x;
            w.lastStageRetention[i] = h - g3 * f;
        }
    }
} // namespace

void runVoiceLadder (std::array<float, 4>& state, const float* coefficient, const float* retention, const float* drivenInput, float resonance, float* out, int numSamples) noexcept
{
    auto s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
    LadderWeights w;

    for (int start = 0; start < numSamples; start += kLadderSlice)
    {
        const auto length = std::min (kLadderSlice, numSamples - start);
        const auto* h = retention + start;
        const auto* x = drivenInput + start;
        computeWeights (w, coefficient + start, h, x, resonance, length);

        for (int i = 0; i < length; ++i)
        {
            // s0 = s0 h + x - f s3; s1 = s1 h + g s0'; s2 = s2 h + g s1'; s3 = s3 h + g s2'
            const auto n0 = (h[i] * s0 + x[i]) - w.feedback[i] * s3;
            const auto n1 = (h[i] * s1 + w.gh[i] * s0) + (w.gx[i] - w.gf[i] * s3);
            const auto n2 = (h[i] * s2 + w.gh[i] * s1) + ((w.g2h[i] * s0 + w.g2x[i]) - w.g2f[i] * s3);
            const auto n3 = (w.lastStageRetention[i] * s3 + w.gh[i] * s2) + (w.g2h[i] * s1 + (w.g3h[i] * s0 + w.g3x[i]));
            s0 = n0;
            s1 = n1;
            s2 = n2;
            s3 = n3;
            out[start + i] = s3;
        }
    }

    state = { s0, s1, s2, s3 };
}
} // namespace tollvane
