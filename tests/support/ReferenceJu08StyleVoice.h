#pragma once

#include "engine/SeededRandom.h"
#include "processor/Ju08PlayModes.h"
#include "processor/Ju08StyleSound.h"
#include "processor/SynthPlayMode.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

// The preview voice as it was before it rendered in chunks: every sample runs the envelopes, sines,
// oscillators, saturation, filter coefficient and ladder one after the other. Kept unchanged, with
// its own copies of the sine and the exponential-based tanh of that time, as the reference the
// chunked voice is held to and as the baseline of the voice benchmark. Not part of the plug-in.
class ReferenceJu08StyleVoice : public juce::SynthesiserVoice
{
public:
    explicit ReferenceJu08StyleVoice (double sampleRate);
    ~ReferenceJu08StyleVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // Same seed as a chunked voice: the same draws, so the same notes.
    void seedRandom (juce::int64 seed) noexcept { voiceRandom.setSeed (seed); }

private:
    void silence() noexcept;

    juce::ADSR ampEnvelope, filterEnvelope;

    double sawPhase = 0, pulsePhase = 0, subPhase = 0, lfoPhase = 0;
    double sawIncrement = 0, pulseIncrement = 0, subIncrement = 0, lfoIncrement = 0;
    double driftPhase1 = 0, driftPhase2 = 0;
    double driftIncrement1 = 0, driftIncrement2 = 0;

    // What a note draws at its start and keeps until it ends.
    struct Tone
    {
        float baseCutoff = 0, resonance = 0; // Hz; feedback from the last filter stage
        float leftGain = 0, rightGain = 0; // pan
        float outputGain = 0;
        float sawLevel = 0, pulseLevel = 0, subLevel = 0, noiseLevel = 0;
        float filterEnvelopeAmount = 0; // Hz added at full filter envelope
        float lfoToCutoffAmount = 0; // Hz added at full LFO
        float drive = 1, pwmDepth = 0;
        float lowestCutoff = 70, highestCutoff = 6200;
        float driftDepth1 = 0, driftDepth2 = 0;
    };
    Tone tone;

    std::array<float, 4> ladderState {};
    int voicePlayMode = 2;
    float fadeInGain = 1, fadeInStep = 1;

    tollvane::SeededRandom voiceRandom { juce::Random::getSystemRandom().nextInt64() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReferenceJu08StyleVoice)
};

namespace reference_voice
{
inline constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
inline constexpr float kPanCentreGain = 0.707f;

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

inline ReferenceJu08StyleVoice::ReferenceJu08StyleVoice (double sampleRate)
{
    setCurrentPlaybackSampleRate (sampleRate);
}

inline ReferenceJu08StyleVoice::~ReferenceJu08StyleVoice() = default;

inline bool ReferenceJu08StyleVoice::canPlaySound (juce::SynthesiserSound* sound) { return dynamic_cast<Ju08StyleSound*> (sound) != nullptr; }

inline void ReferenceJu08StyleVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const auto random = [this]
    { return voiceRandom.nextFloat(); };
    const auto signedRandom = [this]
    { return 2.0f * voiceRandom.nextFloat() - 1.0f; };

    const auto fs = std::max (getSampleRate(), 1.0);
    const auto frequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);

    voicePlayMode = std::clamp (gCurrentPlayModeForSynth.load(), 0, tollvane::kNumPlayModes - 1);
    const auto& character = tollvane::playModeCharacter (voicePlayMode);

    sawPhase = voiceRandom.nextDouble();
    pulsePhase = voiceRandom.nextDouble();
    subPhase = voiceRandom.nextDouble();
    lfoPhase = voiceRandom.nextDouble();

    // Up to ±5.5 cents between saw and pulse, half of it on the sub, so the oscillators beat slowly.
    const auto detune = std::pow (2.0, (signedRandom() * 5.5) / 1200.0);
    sawIncrement = frequency / fs;
    pulseIncrement = frequency * 1.0016f * detune / fs;
    subIncrement = frequency * 0.5 * std::sqrt (detune) / fs;
    lfoIncrement = (random() * 0.36 + 0.52) / fs;
    ladderState.fill (0.0f);

    const auto v = std::clamp (velocity, 0.0f, 1.0f);
    tone.outputGain = std::clamp (v * 0.055f + 0.075f + signedRandom() * 0.01f, 0.05f, 0.16f);
    tone.baseCutoff = std::clamp ((float) (midiNoteNumber - 36) * 12.0f + 88.0f + signedRandom() * 70.0f, 70.0f, 3200.0f);
    tone.resonance = std::clamp (0.14f + signedRandom() * 0.03f, 0.1f, 0.2f);

    // Saw and pulse move against each other so the mix keeps its loudness.
    const auto mixDeviation = signedRandom();
    tone.sawLevel = std::clamp (0.54f + mixDeviation * 0.012f, 0.46f, 0.64f);
    tone.pulseLevel = std::clamp (0.25f - mixDeviation * 0.0072f, 0.18f, 0.34f);
    tone.subLevel = std::clamp (0.3f + signedRandom() * 0.03f, 0.24f, 0.38f);
    const auto noiseBase = std::clamp (0.0018f + signedRandom() * 0.0008f, 0.001f, 0.003f);

    juce::ADSR::Parameters amp { 0.01f + random() * 0.005f, 0.12f + random() * 0.06f, 0.68f + random() * 0.08f, 0.055f + random() * 0.025f };
    juce::ADSR::Parameters filter { 0.004f + random() * 0.004f, 0.12f + random() * 0.06f, 0.0f, 0.045f + random() * 0.02f };

    tone.baseCutoff *= character.cutoffScale;
    tone.resonance = character.resonance.apply (tone.resonance);
    tone.sawLevel = character.sawLevel.apply (tone.sawLevel);
    tone.pulseLevel = character.pulseLevel.apply (tone.pulseLevel);
    tone.subLevel = character.subLevel.apply (tone.subLevel);
    tone.noiseLevel = noiseBase * character.noiseScale;
    amp.attack *= character.ampAttackScale;
    amp.decay *= character.ampDecayScale;
    amp.sustain *= character.ampSustainScale;
    amp.release *= character.ampReleaseScale;
    filter.attack *= character.filterAttackScale;
    filter.decay *= character.filterDecayScale;
    filter.release *= character.filterReleaseScale;
    tone.filterEnvelopeAmount = character.filterEnvelopeAmountHz;
    tone.lfoToCutoffAmount = character.lfoToCutoffHz;
    tone.drive = character.drive;
    tone.pwmDepth = character.pwmDepth;
    tone.outputGain *= character.outputGainScale;
    tone.lowestCutoff = character.lowestCutoffHz;
    tone.highestCutoff = character.highestCutoffHz;

    driftPhase1 = voiceRandom.nextDouble();
    driftPhase2 = voiceRandom.nextDouble();
    tone.driftDepth1 = 0.001f + random() * 0.0008f;
    tone.driftDepth2 = 0.0007f + random() * 0.0006f;
    driftIncrement1 = (0.035 + random() * 0.045) / fs;
    driftIncrement2 = (0.06 + random() * 0.06) / fs;

    ampEnvelope.setSampleRate (fs);
    ampEnvelope.setParameters (amp);
    filterEnvelope.setSampleRate (fs);
    filterEnvelope.setParameters (filter);
    ampEnvelope.noteOn();
    filterEnvelope.noteOn();

    // A 4.5 ms ramp from silence hides the click of oscillators starting at random phases.
    fadeInGain = 0.0f;
    fadeInStep = 1.0f / (float) std::max (fs * 0.0045, 1.0);

    if (character.centred)
    {
        tone.leftGain = reference_voice::kPanCentreGain;
        tone.rightGain = reference_voice::kPanCentreGain;
    }
    else
    {
        // Higher pitch classes lean right, so chords spread across the stereo field.
        const auto pan = std::clamp (signedRandom() * 0.09f + ((float) (midiNoteNumber % 12) - 5.5f) * 0.02f, -0.35f, 0.35f);
        const auto angle = (pan + 1.0f) * juce::MathConstants<float>::pi / 4.0f;
        tone.leftGain = std::cos (angle);
        tone.rightGain = std::sin (angle);
    }
}

inline void ReferenceJu08StyleVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        ampEnvelope.noteOff();
        filterEnvelope.noteOff();
        // Drains part of the filter's stored energy so the release does not ring on.
        for (auto& state : ladderState)
            state *= 0.55f;
        return;
    }

    clearCurrentNote();
    silence();
    ampEnvelope.reset();
    filterEnvelope.reset();
}

inline void ReferenceJu08StyleVoice::pitchWheelMoved (int) {}

inline void ReferenceJu08StyleVoice::controllerMoved (int, int) {}

inline void ReferenceJu08StyleVoice::silence() noexcept
{
    sawIncrement = 0;
    pulseIncrement = 0;
    subIncrement = 0;
    lfoIncrement = 0;
}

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
