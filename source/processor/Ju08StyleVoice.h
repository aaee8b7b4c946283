#pragma once

#include "processor/ChunkSine.h"
#include "processor/VoiceRandom.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// The preview synthesiser's voice: saw, detuned pulse with pulse-width modulation, square sub an
// octave down and a little noise, saturated and run through a resonant four-pole low-pass with its
// own envelope. Every note draws small random deviations, and the play mode at note start picks
// one of four characters, so repeated notes never sound machine-identical.
//
// It renders in chunks of up to kChunkSize samples, stage by stage over the whole chunk: the
// running sums (envelopes, oscillator phases, noise draws) step sample by sample in short scalar
// loops, what has no feedback (pulse width, cutoff and filter coefficient, waveforms, saturation,
// gain and pan) in loops the compiler vectorises, the slow LFO and drift sines from tabled angle
// steps, and the ladder's recursion last, sample by sample. Every value is still computed per
// sample: a chunk changes the order of the work, not the sound (tests/support keeps the
// per-sample voice it is checked against).
class Ju08StyleVoice : public juce::SynthesiserVoice
{
public:
    explicit Ju08StyleVoice (double sampleRate);
    ~Ju08StyleVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // What the current note was given at its start.
    int playMode() const noexcept { return voicePlayMode; }
    float leftGain() const noexcept { return tone.leftGain; }
    float rightGain() const noexcept { return tone.rightGain; }
    float baseCutoffHz() const noexcept { return tone.baseCutoff; }
    float noteOutputGain() const noexcept { return tone.outputGain; }
    float deClickStep() const noexcept { return fadeInStep; }
    double sawCyclesPerSample() const noexcept { return sawIncrement; }

    // Makes the per-note deviations repeatable (offline renders, tests).
    void seedRandom (juce::int64 seed) noexcept { voiceRandom.setSeed (seed); }

    // Samples per chunk: its per-sample values (about 5 KB) live on the audio thread's stack, and
    // 64 is long enough for the vector loops; 16 and 32 measured no faster.
    static constexpr int kChunkSize = 64;

protected:
    // The note's state, open to the per-sample voice the tests hold this one to: it renders from
    // the same note start in its own way.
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

    tollvane::VoiceRandom voiceRandom { juce::Random::getSystemRandom().nextInt64() };

private:
    struct Chunk;

    int advanceEnvelopes (Chunk&, int numSamples) noexcept;
    void runModulation (Chunk&, int numSamples) noexcept;
    void runOscillators (Chunk&, int numSamples) noexcept;
    void mixAndSaturate (Chunk&, int numSamples) noexcept;
    void applyGainAndFadeIn (Chunk&, int numSamples) noexcept;
    int renderChunk (float* left, float* right, int numSamples) noexcept;

    tollvane::ChunkSine<kChunkSize> lfoSine, driftSine1, driftSine2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ju08StyleVoice)
};
