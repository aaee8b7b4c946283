/*
 * Starts and stops the preview voice's notes. startNote reads the play mode from the shared
 * gCurrentPlayModeForSynth, draws this note's random deviations, and scales them by that mode's
 * character. It also resets the phases, filter state, envelopes, de-click ramp and pan. stopNote
 * either releases both envelopes or ends the note at once. silence zeroes the increments, and a
 * zero saw increment makes renderNextBlock return without writing.
 */
#include "processor/Ju08StyleVoice.h"

#include "processor/Ju08PlayModes.h"
#include "processor/Ju08StyleSound.h"
#include "processor/SynthPlayMode.h"

#include <cmath>

namespace
{
// cos(π/4): a centred note gets the same gain per side as the pan law below gives at pan 0.
constexpr float kPanCentreGain = 0.707f;
} // namespace

Ju08StyleVoice::Ju08StyleVoice (double sampleRate)
{
    setCurrentPlaybackSampleRate (sampleRate);
}

Ju08StyleVoice::~Ju08StyleVoice() = default;

bool Ju08StyleVoice::canPlaySound (juce::SynthesiserSound* sound) { return dynamic_cast<Ju08StyleSound*> (sound) != nullptr; }

void Ju08StyleVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const auto random = [this]
    { return voiceRandom.nextFloat(); };
    const auto signedRandom = [this]
    { return 2.0f * voiceRandom.nextFloat() - 1.0f; };

    const auto fs = std::max (getSampleRate(), 1.0);
    // Equal temperament from note 69 at 440 Hz, e.g. note 57 gives 220 Hz.
    const auto frequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);

    // Read once per note, so a mode change is heard from the next note on.
    voicePlayMode = std::clamp (gCurrentPlayModeForSynth.load(), 0, tollvane::kNumPlayModes - 1);
    const auto& character = tollvane::playModeCharacter (voicePlayMode);

    sawPhase = voiceRandom.nextDouble();
    pulsePhase = voiceRandom.nextDouble();
    subPhase = voiceRandom.nextDouble();
    lfoPhase = voiceRandom.nextDouble();

    // Up to ±5.5 cents between saw and pulse, half of it on the sub, so the oscillators beat slowly.
    const auto detune = std::pow (2.0, (signedRandom() * 5.5) / 1200.0);
    // Cycles per sample, e.g. 440 Hz at 44100 Hz gives about 0.00998. The pulse also sits a fixed
    // 1.0016 sharp, and the sub is an octave down with half the detune in cents.
    sawIncrement = frequency / fs;
    pulseIncrement = frequency * 1.0016f * detune / fs;
    subIncrement = frequency * 0.5 * std::sqrt (detune) / fs;
    // An LFO rate between 0.52 and 0.88 Hz.
    lfoIncrement = (random() * 0.36 + 0.52) / fs;
    ladderState.fill (0.0f);

    const auto v = std::clamp (velocity, 0.0f, 1.0f);
    tone.outputGain = std::clamp (v * 0.055f + 0.075f + signedRandom() * 0.01f, 0.05f, 0.16f);
    // Cutoff follows the key before the mode scales it: note 60 gives (60 − 36) × 12 + 88 = 376
    // Hz, ±70 Hz.
    tone.baseCutoff = std::clamp ((float) (midiNoteNumber - 36) * 12.0f + 88.0f + signedRandom() * 70.0f, 70.0f, 3200.0f);
    tone.resonance = std::clamp (0.14f + signedRandom() * 0.03f, 0.1f, 0.2f);

    // Saw and pulse move against each other so the mix keeps its loudness.
    const auto mixDeviation = signedRandom();
    tone.sawLevel = std::clamp (0.54f + mixDeviation * 0.012f, 0.46f, 0.64f);
    tone.pulseLevel = std::clamp (0.25f - mixDeviation * 0.0072f, 0.18f, 0.34f);
    tone.subLevel = std::clamp (0.3f + signedRandom() * 0.03f, 0.24f, 0.38f);
    const auto noiseBase = std::clamp (0.0018f + signedRandom() * 0.0008f, 0.001f, 0.003f);

    // Attack, decay and release are in seconds, sustain is a level. The filter's sustain of 0
    // makes its envelope a decaying sweep.
    juce::ADSR::Parameters amp { 0.01f + random() * 0.005f, 0.12f + random() * 0.06f, 0.68f + random() * 0.08f, 0.055f + random() * 0.025f };
    juce::ADSR::Parameters filter { 0.004f + random() * 0.004f, 0.12f + random() * 0.06f, 0.0f, 0.045f + random() * 0.02f };

    // The mode reshapes the drawn values: Mono's 0.62 turns 376 Hz into about 233 Hz.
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
    lfoSine.setCyclesPerSample (lfoIncrement);
    driftSine1.setCyclesPerSample (driftIncrement1);
    driftSine2.setCyclesPerSample (driftIncrement2);

    ampEnvelope.setSampleRate (fs);
    ampEnvelope.setParameters (amp);
    filterEnvelope.setSampleRate (fs);
    filterEnvelope.setParameters (filter);
    ampEnvelope.noteOn();
    filterEnvelope.noteOn();

    // A 4.5 ms ramp from silence hides the click of oscillators starting at random phases.
    fadeInGain = 0.0f;
    // At 48 kHz the ramp lasts 216 samples, stepping by about 0.00463.
    fadeInStep = 1.0f / (float) std::max (fs * 0.0045, 1.0);

    if (character.centred)
    {
        tone.leftGain = kPanCentreGain;
        tone.rightGain = kPanCentreGain;
    }
    else
    {
        // Higher pitch classes lean right, so chords spread across the stereo field.
        const auto pan = std::clamp (signedRandom() * 0.09f + ((float) (midiNoteNumber % 12) - 5.5f) * 0.02f, -0.35f, 0.35f);
        // Constant-power pan: pan −1..1 maps to 0..π/2. Note 60 leans left by (0 − 5.5) × 0.02 =
        // −0.11 before the random part.
        const auto angle = (pan + 1.0f) * juce::MathConstants<float>::pi / 4.0f;
        tone.leftGain = std::cos (angle);
        tone.rightGain = std::sin (angle);
    }
}

void Ju08StyleVoice::stopNote (float, bool allowTailOff)
{
    // The voice stays active; renderNextBlock clears it once the amplitude envelope has faded out.
    if (allowTailOff)
    {
        ampEnvelope.noteOff();
        filterEnvelope.noteOff();
        // Drains part of the filter's stored energy so the release does not ring on.
        for (auto& state : ladderState)
            state *= 0.55f;
        return;
    }

    // Zeroing the increments with silence makes renderNextBlock skip this voice until the next
    // startNote.
    clearCurrentNote();
    silence();
    ampEnvelope.reset();
    filterEnvelope.reset();
}

void Ju08StyleVoice::pitchWheelMoved (int) {}

void Ju08StyleVoice::controllerMoved (int, int) {}

// Only the increments are zeroed; phases and filter state stay until startNote resets them.
void Ju08StyleVoice::silence() noexcept
{
    sawIncrement = 0;
    pulseIncrement = 0;
    subIncrement = 0;
    lfoIncrement = 0;
}
