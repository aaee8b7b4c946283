#pragma once

#include "processor/Ju08StyleVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// The preview voice as it rendered before it rendered in chunks: every sample runs the envelopes,
// sines, oscillators, saturation, filter coefficient and ladder one after the other. Only the
// rendering is the old one, with its own copies of the sine and the exponential-based tanh of that
// time; the note's start, stop and state are the voice's own, so the same seed draws the same
// notes. The reference the chunked voice is held to and the baseline of the voice benchmark; not
// part of the plug-in.
class ReferenceJu08StyleVoice : public Ju08StyleVoice
{
public:
    using Ju08StyleVoice::Ju08StyleVoice;

    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
};

namespace reference_voice
{
inline constexpr float kTwoPi = juce::MathConstants<float>::twoPi;

// sin(2π × phase) folded into a quarter cycle and finished by a Taylor series of degree 11.
inline float sineOfCycle (double phase) noexcept
{
    auto quarter = (float) phase;
    if (quarter >= 0.75f)
        quarter -= 1.0f;
    else if (quarter > 0.25f)
        quarter = 0.5f - quarter;

    const auto x = quarter * 6.28318530718f;
    const auto x2 = x * x;
    return x * (1.0f - x2 * (1.0f / 6.0f - x2 * (1.0f / 120.0f - x2 * (1.0f / 5040.0f - x2 * (1.0f / 362880.0f - x2 * (1.0f / 39916800.0f))))));
}

// tanh through the C library's expf, with a short odd series near zero.
inline float tanhThroughExp (float x) noexcept
{
    const auto magnitude = std::abs (x);
    if (magnitude < 0.0625f)
    {
        const auto x2 = x * x;
        return x * (1.0f - x2 * (1.0f / 3.0f - x2 * (2.0f / 15.0f - x2 * (17.0f / 315.0f))));
    }
    const auto t = 1.0f - 2.0f / (std::exp (2.0f * magnitude) + 1.0f);
    return std::copysign (t, x);
}

inline void wrapPhase (double& phase) noexcept
{
    if (phase >= 1.0)
        phase -= 1.0;
}
} // namespace reference_voice

inline void ReferenceJu08StyleVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const auto numChannels = outputBuffer.getNumChannels();
    if (sawIncrement == 0.0 || numSamples <= 0 || numChannels == 0)
        return;

    // -2π / fs, so that the filter coefficient needs no division per sample.
    const auto radiansPerSampleAtOneHz = -reference_voice::kTwoPi / (float) std::max (getSampleRate(), 1.0);
    auto* left = outputBuffer.getWritePointer (0);
    auto* right = numChannels > 1 ? outputBuffer.getWritePointer (1) : nullptr;

    // Working copies: the output pointers could alias float members, which would make the compiler
    // reload every one of them after each output write.
    const auto t = tone;
    auto ladder = ladderState;
    auto fade = fadeInGain;
    const auto fadeStep = fadeInStep;

    for (auto i = startSample; i < startSample + numSamples; ++i)
    {
        const auto a = ampEnvelope.getNextSample();
        const auto e = filterEnvelope.getNextSample();

        if (! ampEnvelope.isActive() && a <= 0.0001f)
        {
            clearCurrentNote();
            silence();
            break;
        }

        const auto lfo = reference_voice::sineOfCycle (lfoPhase);
        const auto pulseWidth = std::clamp (0.5f + t.pwmDepth * lfo, 0.2f, 0.8f);

        const auto saw = (float) (2.0 * sawPhase - 1.0);
        const auto pulse = pulsePhase < pulseWidth ? 1.0f : -1.0f;
        const auto sub = subPhase < 0.5 ? 1.0f : -1.0f;
        const auto noise = 2.0f * voiceRandom.nextFloat() - 1.0f;

        const auto mix = reference_voice::tanhThroughExp (t.drive * (noise * t.noiseLevel + pulse * t.pulseLevel + saw * t.sawLevel + sub * t.subLevel));

        const auto cutoff = std::clamp (t.baseCutoff + t.filterEnvelopeAmount * e + t.lfoToCutoffAmount * lfo, t.lowestCutoff, t.highestCutoff);
        const auto g = 1.0f - std::exp (cutoff * radiansPerSampleAtOneHz);

        // Feedback uses the last stage as it was before this sample.
        const auto x = mix - ladder[3] * t.resonance;
        ladder[0] += (x - ladder[0]) * g;
        ladder[1] += (ladder[0] - ladder[1]) * g;
        ladder[2] += (ladder[1] - ladder[2]) * g;
        ladder[3] += (ladder[2] - ladder[3]) * g;

        auto out = t.outputGain * a * ladder[3];
        if (fade < 1.0f)
        {
            out *= fade;
            fade = std::min (fade + fadeStep, 1.0f);
        }

        if (right != nullptr)
        {
            left[i] += out * t.leftGain;
            right[i] += out * t.rightGain;
        }
        else
        {
            left[i] += out;
        }

        // Two slow sines drift the oscillators by different amounts, like an analogue voice.
        const auto drift = t.driftDepth1 * reference_voice::sineOfCycle (driftPhase1) + t.driftDepth2 * reference_voice::sineOfCycle (driftPhase2);
        sawPhase += (1.0 + 0.42 * drift) * sawIncrement;
        pulsePhase += (1.0 - 0.58 * drift) * pulseIncrement;
        subPhase += (1.0 + 0.3 * drift) * subIncrement;
        lfoPhase += lfoIncrement;
        driftPhase1 += driftIncrement1;
        driftPhase2 += driftIncrement2;
        for (auto* phase : { &sawPhase, &pulsePhase, &subPhase, &lfoPhase, &driftPhase1, &driftPhase2 })
            reference_voice::wrapPhase (*phase);
    }

    ladderState = ladder;
    fadeInGain = fade;
}
