// The voice's rendering, chunk by chunk and stage by stage (see the class comment).
#include "processor/BranchFreeSelect.h"
#include "processor/FastExp.h"
#include "processor/FastSine.h"
#include "processor/FastTanh.h"
#include "processor/Ju08StyleVoice.h"

#include <algorithm>
#include <cstdint>

namespace
{
double wrapped (double phase) noexcept { return phase >= 1.0 ? phase - 1.0 : phase; }
} // namespace

// One chunk's per-sample values, on the stack while the chunk renders.
struct Ju08StyleVoice::Chunk
{
    float amp[kChunkSize], filter[kChunkSize]; // envelope levels
    float lfoPhase[kChunkSize], driftPhase1[kChunkSize], driftPhase2[kChunkSize];
    float lfo[kChunkSize], drift[kChunkSize], pulseWidth[kChunkSize];
    float coefficient[kChunkSize]; // the ladder's g
    float saw[kChunkSize], pulse[kChunkSize], sub[kChunkSize];
    std::uint32_t noiseDraws[kChunkSize];
    float mix[kChunkSize];
    float out[kChunkSize]; // the ladder's last stage, then the voice's output
};

void Ju08StyleVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const auto numChannels = outputBuffer.getNumChannels();
    if (sawIncrement == 0.0 || numSamples <= 0 || numChannels == 0)
        return;

    auto* left = outputBuffer.getWritePointer (0, startSample);
    auto* right = numChannels > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;

    for (int done = 0; done < numSamples; done += kChunkSize)
    {
        const auto length = std::min (kChunkSize, numSamples - done);
        if (renderChunk (left + done, right == nullptr ? nullptr : right + done, length) < length)
        {
            // The amplitude envelope finished inside the chunk; the rest of the block stays untouched.
            clearCurrentNote();
            silence();
            return;
        }
    }
}

// Returns how many samples sounded: fewer than numSamples when the note ended in this chunk.
int Ju08StyleVoice::renderChunk (float* left, float* right, int numSamples) noexcept
{
    Chunk chunk;
    const auto count = advanceEnvelopesAndClocks (chunk, numSamples);
    if (count == 0)
        return 0;

    computeModulation (chunk, count);
    runOscillators (chunk, count);
    mixAndSaturate (chunk, count);
    runLadder (chunk, count);
    applyGainAndFadeIn (chunk, count);

    const auto* out = chunk.out;
    if (right != nullptr)
    {
        const auto leftGain = tone.leftGain, rightGain = tone.rightGain;
        for (int i = 0; i < count; ++i)
        {
            left[i] += out[i] * leftGain;
            right[i] += out[i] * rightGain;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
            left[i] += out[i];
    }
    return count;
}

// The envelopes and the free-running LFO and drift phases, sample by sample: each value is a
// running sum, and the envelope's exact sum decides the sample at which the note ends.
int Ju08StyleVoice::advanceEnvelopesAndClocks (Chunk& chunk, int numSamples) noexcept
{
    // Local copies stay in registers; the members would be stored and reloaded every sample.
    auto amp = ampEnvelope, filter = filterEnvelope;
    auto lfo = lfoPhase, drift1 = driftPhase1, drift2 = driftPhase2;

    int i = 0;
    for (; i < numSamples; ++i)
    {
        const auto a = amp.getNextSample();
        const auto e = filter.getNextSample();
        if (! amp.isActive() && a <= 0.0001f)
            break;

        chunk.amp[i] = a;
        chunk.filter[i] = e;
        chunk.lfoPhase[i] = (float) lfo;
        chunk.driftPhase1[i] = (float) drift1;
        chunk.driftPhase2[i] = (float) drift2;
        lfo = wrapped (lfo + lfoIncrement);
        drift1 = wrapped (drift1 + driftIncrement1);
        drift2 = wrapped (drift2 + driftIncrement2);
    }

    ampEnvelope = amp;
    filterEnvelope = filter;
    lfoPhase = lfo;
    driftPhase1 = drift1;
    driftPhase2 = drift2;
    return i;
}

// LFO, drift, pulse width and the ladder's coefficient for every sample of the chunk (vectorised).
void Ju08StyleVoice::computeModulation (Chunk& chunk, int numSamples) const noexcept
{
    // -2π / fs, so that the filter coefficient needs no division per sample.
    const auto radiansPerSampleAtOneHz = -juce::MathConstants<float>::twoPi / (float) std::max (getSampleRate(), 1.0);
    const auto t = tone;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto lfo = tollvane::sineOfCycle (chunk.lfoPhase[i]);
        chunk.lfo[i] = lfo;
        chunk.pulseWidth[i] = tollvane::branchFreeClamp (0.5f + t.pwmDepth * lfo, 0.2f, 0.8f);
        // Two slow sines drift the oscillators by different amounts, like an analogue voice.
        chunk.drift[i] = t.driftDepth1 * tollvane::sineOfCycle (chunk.driftPhase1[i]) + t.driftDepth2 * tollvane::sineOfCycle (chunk.driftPhase2[i]);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto cutoff = tollvane::branchFreeClamp (t.baseCutoff + t.filterEnvelopeAmount * chunk.filter[i] + t.lfoToCutoffAmount * chunk.lfo[i], t.lowestCutoff, t.highestCutoff);
        chunk.coefficient[i] = 1.0f - tollvane::fastExp (cutoff * radiansPerSampleAtOneHz);
    }
}

// Saw, pulse and sub for every sample, advancing their drifting phases: running sums again.
void Ju08StyleVoice::runOscillators (Chunk& chunk, int numSamples) noexcept
{
    auto saw = sawPhase, pulse = pulsePhase, sub = subPhase;
    const auto sawStep = sawIncrement, pulseStep = pulseIncrement, subStep = subIncrement;

    for (int i = 0; i < numSamples; ++i)
    {
        chunk.saw[i] = (float) (2.0 * saw - 1.0);
        chunk.pulse[i] = pulse < chunk.pulseWidth[i] ? 1.0f : -1.0f;
        chunk.sub[i] = sub < 0.5 ? 1.0f : -1.0f;

        const auto drift = chunk.drift[i];
        saw = wrapped (saw + (1.0 + 0.42 * drift) * sawStep);
        pulse = wrapped (pulse + (1.0 - 0.58 * drift) * pulseStep);
        sub = wrapped (sub + (1.0 + 0.3 * drift) * subStep);
    }

    sawPhase = saw;
    pulsePhase = pulse;
    subPhase = sub;
}

// Noise and the saturated mix of the four sources (vectorised after the draws).
void Ju08StyleVoice::mixAndSaturate (Chunk& chunk, int numSamples) noexcept
{
    voiceRandom.fillDraws (chunk.noiseDraws, numSamples);
    const auto t = tone;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto noise = 2.0f * tollvane::VoiceRandom::unitOfDraw (chunk.noiseDraws[i]) - 1.0f;
        chunk.mix[i] = tollvane::fastTanh (t.drive * (noise * t.noiseLevel + chunk.pulse[i] * t.pulseLevel + chunk.saw[i] * t.sawLevel + chunk.sub[i] * t.subLevel));
    }
}

// The four-pole ladder: the one true recursion, so the one loop that stays sample by sample.
void Ju08StyleVoice::runLadder (Chunk& chunk, int numSamples) noexcept
{
    auto s0 = ladderState[0], s1 = ladderState[1], s2 = ladderState[2], s3 = ladderState[3];
    const auto resonance = tone.resonance;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto g = chunk.coefficient[i];
        // Feedback uses the last stage as it was before this sample.
        const auto x = chunk.mix[i] - s3 * resonance;
        s0 += (x - s0) * g;
        s1 += (s0 - s1) * g;
        s2 += (s1 - s2) * g;
        s3 += (s2 - s3) * g;
        chunk.out[i] = s3;
    }

    ladderState = { s0, s1, s2, s3 };
}

// Level envelope and note gain (vectorised), then the de-click ramp while it lasts.
void Ju08StyleVoice::applyGainAndFadeIn (Chunk& chunk, int numSamples) noexcept
{
    const auto outputGain = tone.outputGain;
    for (int i = 0; i < numSamples; ++i)
        chunk.out[i] = outputGain * chunk.amp[i] * chunk.out[i];

    if (fadeInGain >= 1.0f)
        return;

    auto fade = fadeInGain;
    for (int i = 0; i < numSamples && fade < 1.0f; ++i)
    {
        chunk.out[i] *= fade;
        fade = std::min (fade + fadeInStep, 1.0f);
    }
    fadeInGain = fade;
}
