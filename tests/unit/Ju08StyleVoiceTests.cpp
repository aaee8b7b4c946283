// The preview voice on its own: pan, level, cutoff floor, de-click ramp, channels and release.
#include "processor/Ju08StyleSound.h"
#include "processor/Ju08StyleVoice.h"
#include "processor/SynthPlayMode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Play-mode numbers as the voice reports them from playMode(). The tests below show that values
// above kMono are taken as kMono and values below kChord as kChord.
constexpr int kChord = 0, kArp = 1, kMelody = 2, kMono = 3;

// Sets the process-wide play mode for the notes started in a test and restores it afterwards.
struct PlayModeScope
{
    // exchange sets the shared mode and returns the old one in a single atomic step, so the
    // destructor can put back exactly what was there.
    explicit PlayModeScope (int mode) : previous (gCurrentPlayModeForSynth.exchange (mode)) {}
    ~PlayModeScope() { gCurrentPlayModeForSynth.store (previous); }
    int previous;
};

// The scope must still be alive when startNote runs, because the voice reads the shared mode at
// note start. The mode is restored when the function returns. The fixed seed repeats any random
// part of the voice, so two voices started with equal arguments render the same samples. 8192 is
// the centre of the 14-bit pitch-wheel range.
std::unique_ptr<Ju08StyleVoice> startedVoice (int note, float velocity, int mode, juce::int64 seed = 1, double sampleRate = 48000.0)
{
    PlayModeScope playMode (mode);
    auto voice = std::make_unique<Ju08StyleVoice> (sampleRate);
    voice->seedRandom (seed);
    Ju08StyleSound sound;
    voice->startNote (note, velocity, &sound, 8192);
    return voice;
}

juce::AudioBuffer<float> render (Ju08StyleVoice& voice, int channels, int numSamples)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    // Starting from silence means each sample holds only this voice's output, which the exact
    // sample comparisons further down rely on.
    buffer.clear();
    voice.renderNextBlock (buffer, 0, numSamples);
    return buffer;
}

float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    // getMagnitude takes a start and a count, so end is exclusive: peakOf (b, 0, 250, 300) looks
    // at 50 samples.
    return buffer.getMagnitude (channel, start, end - start);
}
} // namespace

TEST (Ju08StyleVoice, PlaysOnlyItsOwnSound)
{
    // This sound accepts every note and channel, so the refusal below can only come from its type.
    struct OtherSound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    };
    Ju08StyleVoice voice (48000.0);
    Ju08StyleSound own;
    OtherSound other;
    EXPECT_TRUE (voice.canPlaySound (&own));
    EXPECT_FALSE (voice.canPlaySound (&other));
}

TEST (Ju08StyleVoice, TakesThePlayModeAtNoteStart)
{
    // Each pair is the stored mode, then the mode the voice takes: 7 falls back to mono and -2 to
    // chord.
    const std::pair<int, int> cases[] = { { kArp, kArp }, { kMono, kMono }, { 7, kMono }, { -2, kChord } };
    for (const auto& [stored, taken] : cases)
        EXPECT_EQ (startedVoice (60, 0.8f, stored)->playMode(), taken) << "stored " << stored;

    auto voice = startedVoice (60, 0.8f, kArp);
    // Changing the shared mode after the note started must not reach the voice.
    PlayModeScope later (kMono);
    EXPECT_EQ (voice->playMode(), kArp) << "a sounding note keeps its character";
}

TEST (Ju08StyleVoice, CentresMonoNotesAndSpreadsOthersByPitchClass)
{
    enum Side
    {
        centre,
        left,
        right
    };
    struct Case
    {
        int mode, note;
        Side side;
    };
    // In every mode but mono, C notes (48, 60, 72) pan left and B notes (59, 71, 83) pan right.
    // The mono notes 36 and 47 are also a C and a B, which shows that mono ignores pitch class.
    const Case cases[] = {
        { kMono, 36, centre },
        { kMono, 47, centre },
        { kChord, 48, left },
        { kArp, 60, left },
        { kMelody, 72, left },
        { kChord, 59, right },
        { kArp, 71, right },
        { kMelody, 83, right },
    };

    // Twenty seeds per case check that the random part of the pan never moves a note to the other
    // side.
    for (const auto& c : cases)
        for (juce::int64 seed = 1; seed <= 20; ++seed)
        {
            SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", note " << c.note << ", seed " << seed);
            const auto voice = startedVoice (c.note, 0.8f, c.mode, seed);
            const auto l = voice->leftGain(), r = voice->rightGain();
            if (c.side == centre)
            {
                // Equal gains of 0.707 keep the sum of squares near 1, the same power as the
                // panned cases below.
                EXPECT_EQ (l, 0.707f);
                EXPECT_EQ (r, 0.707f);
                continue;
            }
            // With l² + r² = 1 a note sounds equally loud wherever it lands.
            EXPECT_NEAR (l * l + r * r, 1.0f, 1e-5f) << "constant power";
            EXPECT_EQ (c.side == left, l > r);
        }
}

TEST (Ju08StyleVoice, ClampsVelocityAndKeepsAnAudibleFloor)
{
    for (int mode = kChord; mode <= kMono; ++mode)
        for (juce::int64 seed = 1; seed <= 20; ++seed)
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ", seed " << seed);
            // Velocity is clamped to 0..1: 5 plays like 1, and -1 plays like 0.
            EXPECT_EQ (startedVoice (60, 5.0f, mode, seed)->noteOutputGain(), startedVoice (60, 1.0f, mode, seed)->noteOutputGain());
            EXPECT_EQ (startedVoice (60, -1.0f, mode, seed)->noteOutputGain(), startedVoice (60, 0.0f, mode, seed)->noteOutputGain());
            // Even velocity 0 keeps a gain of at least 0.05, yet stays below full velocity.
            EXPECT_GE (startedVoice (60, 0.0f, mode, seed)->noteOutputGain(), 0.05f);
            EXPECT_LT (startedVoice (60, 0.0f, mode, seed)->noteOutputGain(), startedVoice (60, 1.0f, mode, seed)->noteOutputGain());
        }
}

TEST (Ju08StyleVoice, HoldsTheBaseCutoffOfTheLowestNoteAtItsFloor)
{
    // The floor is 70 Hz scaled per mode: 54.6 Hz for chord, 92.4 for arp, 71.4 for melody and
    // 43.4 for mono. Note 0 is the lowest MIDI note, so its base cutoff sits on the floor for
    // every seed.
    const std::pair<int, float> floors[] = { { kChord, 70.0f * 0.78f }, { kArp, 70.0f * 1.32f }, { kMelody, 70.0f * 1.02f }, { kMono, 70.0f * 0.62f } };
    for (const auto& [mode, floor] : floors)
        for (juce::int64 seed = 1; seed <= 10; ++seed)
            EXPECT_FLOAT_EQ (startedVoice (0, 0.8f, mode, seed)->baseCutoffHz(), floor) << "mode " << mode;

    // The floor holds while the envelope and the LFO move the cutoff: the lowest note still sounds.
    auto voice = startedVoice (0, 1.0f, kMono);
    // 24000 samples is half a second at 48 kHz. The peak check uses the second quarter-second,
    // after the attack has passed.
    const auto buffer = render (*voice, 2, 24000);
    for (int s = 0; s < buffer.getNumSamples(); ++s)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, s)));
    EXPECT_GT (peakOf (buffer, 0, 12000, 24000), 1e-4f);
}

TEST (Ju08StyleVoice, RampsIn4Point5MillisecondsFromASilentFirstSample)
{
    // The ramp lasts 4.5 ms of samples: 48000 × 0.0045 = 216, 44100 × 0.0045 = 198.45 and 96000 ×
    // 0.0045 = 432. At 100 Hz the product is 0.45, and the expected step of 1 shows the ramp is
    // held to at least one sample.
    const std::pair<double, float> ramps[] = { { 48000.0, 216.0f }, { 44100.0, 198.45f }, { 96000.0, 432.0f }, { 100.0, 1.0f } };
    for (const auto& [sampleRate, rampSamples] : ramps)
    {
        SCOPED_TRACE (sampleRate);
        auto voice = startedVoice (60, 1.0f, kMelody, 1, sampleRate);
        EXPECT_FLOAT_EQ (voice->deClickStep(), 1.0f / rampSamples);
        const auto first = render (*voice, 2, 1);
        // The ramp begins at zero, so the first sample is exactly silent on both channels.
        EXPECT_EQ (first.getSample (0, 0), 0.0f);
        EXPECT_EQ (first.getSample (1, 0), 0.0f);
    }
}

TEST (Ju08StyleVoice, WritesUnpannedIntoOneChannelAndNothingBeyondTwo)
{
    // The three voices share note, velocity, mode and seed, so their unpanned signals are
    // identical.
    auto mono = startedVoice (64, 0.9f, kChord, 42);
    auto stereo = startedVoice (64, 0.9f, kChord, 42);
    auto wide = startedVoice (64, 0.9f, kChord, 42);

    const auto one = render (*mono, 1, 4096);
    const auto two = render (*stereo, 2, 4096);
    const auto three = render (*wide, 3, 4096);

    EXPECT_GT (peakOf (one, 0, 0, 4096), 1e-3f);
    for (int s = 0; s < 4096; ++s)
    {
        // The stereo output must be exactly the one-channel signal times each gain, and a third
        // channel must stay at zero.
        ASSERT_EQ (two.getSample (0, s), one.getSample (0, s) * stereo->leftGain());
        ASSERT_EQ (two.getSample (1, s), one.getSample (0, s) * stereo->rightGain());
        ASSERT_EQ (three.getSample (2, s), 0.0f);
    }
}

TEST (Ju08StyleVoice, IgnoresPitchWheelAndControllers)
{
    // Both voices use the same seed, so they match sample for sample until the moved voice
    // receives pitch-wheel and controller messages.
    auto plain = startedVoice (57, 0.8f, kArp, 7);
    auto moved = startedVoice (57, 0.8f, kArp, 7);
    const auto increment = moved->sawCyclesPerSample();

    const auto before = render (*plain, 2, 1000);
    EXPECT_EQ (render (*moved, 2, 1000).getSample (0, 999), before.getSample (0, 999));

    // 16383 is the top of the pitch-wheel range. None of these messages may change the oscillator
    // increment or the rendered samples.
    moved->pitchWheelMoved (16383);
    moved->controllerMoved (1, 127);
    moved->controllerMoved (74, 0);
    moved->controllerMoved (7, 0);
    EXPECT_EQ (moved->sawCyclesPerSample(), increment);

    const auto a = render (*plain, 2, 2000);
    const auto b = render (*moved, 2, 2000);
    for (int s = 0; s < 2000; ++s)
        ASSERT_EQ (a.getSample (0, s), b.getSample (0, s));
}

TEST (Ju08StyleVoice, ReleasesFromTheLevelReachedDuringTheAttack)
{
    // Chord notes attack over at least 13 ms (624 samples); stop one at 300 samples, well after the
    // de-click ramp. A release from full level would jump far above the level reached.
    auto voice = startedVoice (84, 1.0f, kChord, 3);
    const auto attack = render (*voice, 2, 300);
    voice->stopNote (0.0f, true);
    const auto release = render (*voice, 2, 400);

    const auto reached = peakOf (attack, 0, 250, 300);
    EXPECT_GT (reached, 1e-3f);
    // Staying under 1.25 × the reached peak in the first 100 release samples shows the release
    // starts near the attack level. The last 100 samples must fall below the first 100.
    EXPECT_LT (peakOf (release, 0, 0, 100), reached * 1.25f);
    EXPECT_LT (peakOf (release, 0, 300, 400), peakOf (release, 0, 0, 100));
}

TEST (Ju08StyleVoice, FreesItselfAfterTheReleaseOrAtOnceWithoutTailOff)
{
    // The synthesiser takes ownership of the voice and the sound, so the raw voice pointer stays
    // valid for the rest of the test.
    juce::Synthesiser synth;
    auto* voice = new Ju08StyleVoice (48000.0);
    synth.addVoice (voice);
    synth.addSound (new Ju08StyleSound());
    synth.setCurrentPlaybackSampleRate (48000.0);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 256);
    // A note-on at sample 0 and a note-off at 256 within one 512-sample block leave the voice in
    // its release tail.
    synth.renderNextBlock (buffer, midi, 0, 512);
    EXPECT_TRUE (voice->isVoiceActive()) << "still releasing";

    midi.clear();
    // 20 × 512 = 10240 samples, about 0.21 s at 48 kHz.
    for (int block = 0; block < 20; ++block) // 0.2 s: longer than any release
        synth.renderNextBlock (buffer, midi, 0, 512);
    EXPECT_FALSE (voice->isVoiceActive());
    // A freed voice has reset its oscillator increment to zero.
    EXPECT_EQ (voice->sawCyclesPerSample(), 0.0);

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    synth.renderNextBlock (buffer, midi, 0, 512);
    // Stopping without tail-off frees the voice at once, and rendering afterwards adds nothing to
    // the cleared buffer.
    voice->stopNote (0.0f, false);
    EXPECT_FALSE (voice->isVoiceActive());
    buffer.clear();
    voice->renderNextBlock (buffer, 0, 512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}
