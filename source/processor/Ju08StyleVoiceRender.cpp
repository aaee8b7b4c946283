// The voice's rendering, chunk by chunk and stage by stage (see the class comment).
#include "processor/BranchFreeSelect.h"
#include "processor/FastExp.h"
#include "processor/FastSine.h"
#include "processor/FastTanh.h"
#include "processor/Ju08StyleVoice.h"
#include "processor/VoiceLadder.h"

#include <algorithm>
#include <cstdint>

namespace
{
double wrapped (double phase) noexcept { return phase >= 1.0 ? phase - 1.0 : phase; }

// Where a phase in [0, 1) stands after `samples` constant steps.
double phaseAfter (double start, double step, int samples) noexcept
{
    const auto unwrapped = start + (double) samples * step;
    return unwrapped - (double) (int) unwrapped;
}
} // namespace

// One chunk's per-sample values, on the stack while the chunk renders.
struct Ju08StyleVoice::Chunk
{
    float amp[kChunkSize], filter[kChunkSize]; // envelope levels
    float lfo[kChunkSize], drift[kChunkSize], secondDrift[kChunkSize], pulseWidth[kChunkSize];
    double sawPhase[kChunkSize], pulsePhase[kChunkSize], subPhase[kChunkSize]; // the steps first
    float saw[kChunkSize], pulse[kChunkSize], sub[kChunkSize];
    std::uint32_t noiseDraws[kChunkSize];
    // The ladder's inputs: per stage, new = old × retention + input × coefficient.
    float coefficient[kChunkSize], retention[kChunkSize];
    float drivenInput[kChunkSize]; // saturated mix × coefficient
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
    const auto count = advanceEnvelopes (chunk, numSamples);
    if (count == 0)
        return 0;

    runModulation (chunk, count);
    runOscillators (chunk, count);
    mixAndSaturate (chunk, count);
    // The ladder: the one true recursion, so the one loop that stays sample by sample.
    tollvane::runVoiceLadder (ladderState, chunk.coefficient, chunk.retention, chunk.drivenInput, tone.resonance, chunk.out, count);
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

// The envelopes, sample by sample: each value is a running sum, and the amplitude envelope's exact
// sum decides the sample at which the note ends. Nothing changes an envelope's stage inside a
// render call, so once both give the same value twice in a row they hold it to the end of the
// chunk (sustain, or the filter's idle zero): every moving stage steps by far more than a float
// step of its level at any real sample rate. The rest of the chunk is then filled without
// stepping, which leaves the envelopes exactly where stepping would have.
int Ju08StyleVoice::advanceEnvelopes (Chunk& chunk, int numSamples) noexcept
{
    // Local copies stay in registers; the members would be stored and reloaded every sample.
    auto amp = ampEnvelope, filter = filterEnvelope;

    int i = 0;
    for (; i < numSamples; ++i)
    {
        const auto a = amp.getNextSample();
        const auto e = filter.getNextSample();
        if (! amp.isActive() && a <= 0.0001f)
            break;
        chunk.amp[i] = a;
        chunk.filter[i] = e;
        if (i > 0 && a == chunk.amp[i - 1] && e == chunk.filter[i - 1])
        {
            std::fill (chunk.amp + i + 1, chunk.amp + numSamples, a);
            std::fill (chunk.filter + i + 1, chunk.filter + numSamples, e);
            i = numSamples;
            break;
        }
    }

    ampEnvelope = amp;
    filterEnvelope = filter;
    return i;
}

// LFO, drift, pulse width and the ladder's coefficient for every sample of the chunk (vectorised).
// The LFO and drift run at constant frequencies, so each sample's sine comes from the chunk's
// first sample through the tabled angle steps instead of a sine per sample.
void Ju08StyleVoice::runModulation (Chunk& chunk, int numSamples) noexcept
{
    // -2π / fs, so that the filter coefficient needs no division per sample.
    const auto radiansPerSampleAtOneHz = -juce::MathConstants<float>::twoPi / (float) std::max (getSampleRate(), 1.0);
    const auto t = tone;

    lfoSine.fill (lfoPhase, 1.0f, chunk.lfo, numSamples);
    // Two slow sines drift the oscillators by different amounts, like an analogue voice.
    driftSine1.fill (driftPhase1, t.driftDepth1, chunk.drift, numSamples);
    driftSine2.fill (driftPhase2, t.driftDepth2, chunk.secondDrift, numSamples);
    lfoPhase = phaseAfter (lfoPhase, lfoIncrement, numSamples);
    driftPhase1 = phaseAfter (driftPhase1, driftIncrement1, numSamples);
    driftPhase2 = phaseAfter (driftPhase2, driftIncrement2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        chunk.drift[i] += chunk.secondDrift[i];
        chunk.pulseWidth[i] = tollvane::branchFreeClamp (0.5f + t.pwmDepth * chunk.lfo[i], 0.2f, 0.8f);
        const auto cutoff = tollvane::branchFreeClamp (t.baseCutoff + t.filterEnvelopeAmount * chunk.filter[i] + t.lfoToCutoffAmount * chunk.lfo[i], t.lowestCutoff, t.highestCutoff);
        const auto retention = tollvane::fastExp (cutoff * radiansPerSampleAtOneHz);
        chunk.retention[i] = retention;
        chunk.coefficient[i] = 1.0f - retention;
    }
}

// Saw, pulse and sub for every sample. Their steps change with the drift every sample, so the
// phases are running sums again: steps and waveforms vectorised, the sums sample by sample.
void Ju08StyleVoice::runOscillators (Chunk& chunk, int numSamples) noexcept
{
    const auto sawStep = sawIncrement, pulseStep = pulseIncrement, subStep = subIncrement;
    for (int i = 0; i < numSamples; ++i)
    {
        const double drift = chunk.drift[i];
        chunk.sawPhase[i] = (1.0 + 0.42 * drift) * sawStep;
        chunk.pulsePhase[i] = (1.0 - 0.58 * drift) * pulseStep;
        chunk.subPhase[i] = (1.0 + 0.3 * drift) * subStep;
    }

    // Each step is replaced by the phase the sample sees.
    auto saw = sawPhase, pulse = pulsePhase, sub = subPhase;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto sawAdvance = chunk.sawPhase[i], pulseAdvance = chunk.pulsePhase[i], subAdvance = chunk.subPhase[i];
        chunk.sawPhase[i] = saw;
        chunk.pulsePhase[i] = pulse;
        chunk.subPhase[i] = sub;
        saw = wrapped (saw + sawAdvance);
        pulse = wrapped (pulse + pulseAdvance);
        sub = wrapped (sub + subAdvance);
    }
    sawPhase = saw;
    pulsePhase = pulse;
    subPhase = sub;

    for (int i = 0; i < numSamples; ++i)
    {
        chunk.saw[i] = (float) (2.0 * chunk.sawPhase[i] - 1.0);
        chunk.pulse[i] = (float) (chunk.pulsePhase[i] < (double) chunk.pulseWidth[i] ? 1.0 : -1.0);
        chunk.sub[i] = (float) (chunk.subPhase[i] < 0.5 ? 1.0 : -1.0);
    }
}

// Noise and the saturated mix of the four sources, scaled for the ladder (vectorised after the draws).
void Ju08StyleVoice::mixAndSaturate (Chunk& chunk, int numSamples) noexcept
{
    voiceRandom.fillDraws (chunk.noiseDraws, numSamples);
    const auto t = tone;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto noise = 2.0f * tollvane::VoiceRandom::unitOfDraw (chunk.noiseDraws[i]) - 1.0f;
        const auto mix = tollvane::fastTanh (t.drive * (noise * t.noiseLevel + chunk.pulse[i] * t.pulseLevel + chunk.saw[i] * t.sawLevel + chunk.sub[i] * t.subLevel));
        chunk.drivenInput[i] = mix * chunk.coefficient[i];
    }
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
