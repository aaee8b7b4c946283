// The chunked voice against the per-sample voice it replaced, kept in tests/support as the
// reference: both play the same notes through a juce::Synthesiser, with note-ons and note-offs
// inside the voice's 64-sample chunks, and must agree sample by sample and end on the same sample.
#include "processor/Ju08StyleSound.h"
#include "processor/Ju08StyleVoice.h"
#include "processor/SynthPlayMode.h"
#include "support/ReferenceJu08StyleVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr int kBlockSize = 512;

// The two round differently in three places: the ladder (each new stage from the old states,
// weighted by powers of g, against s + (in - s) × g stage after stage), whose errors the filter's
// long memory at low cutoffs sums up; fastExp against the C library's expf; and the LFO and drift
// sines, from each chunk's first sample and tabled angle steps instead of a sine of each sample's
// summed phase. Allowed: this many float steps at the note's peak level, on any sample (the worst
// of these cases is 21, about -118 dB below the peak).
constexpr float kStepsAtPeak = 24.0f;

struct PlayModeScope
{
    explicit PlayModeScope (int mode) : previous (gCurrentPlayModeForSynth.exchange (mode)) {}
    ~PlayModeScope() { gCurrentPlayModeForSynth.store (previous); }
    int previous;
};

template <typename Voice>
struct OneVoiceSynth
{
    OneVoiceSynth (double sampleRate, juce::int64 seed)
    {
        synth.addVoice (voice = new Voice (sampleRate));
        synth.addSound (new Ju08StyleSound());
        synth.setCurrentPlaybackSampleRate (sampleRate);
        voice->seedRandom (seed);
    }

    juce::Synthesiser synth;
    Voice* voice = nullptr;
};

struct NoteCase
{
    int mode, note;
    float velocity;
    double sampleRate;
};

// Each note: on at an offset inside a chunk, off inside another chunk after it has sounded for
// `heldBlocks`, then silence until its release has ended; then the next note on the same voice,
// which must find the random stream and the envelopes where the reference left them.
constexpr int kHeldBlocks[] = { 2, 1, 60 }; // in decay, in the attack, long in sustain

struct Rendered
{
    juce::AudioBuffer<float> audio;
    std::vector<int> lastSoundingSample; // per note
};

template <typename Voice>
Rendered play (const NoteCase& c, juce::int64 seed)
{
    PlayModeScope playMode (c.mode);
    OneVoiceSynth<Voice> one (c.sampleRate, seed);
    // The longest release (0.116 s) and a block to spare.
    const auto releaseBlocks = 1 + (int) std::ceil (0.14 * c.sampleRate / kBlockSize);
    int totalBlocks = 0;
    for (const auto held : kHeldBlocks)
        totalBlocks += held + releaseBlocks;
    Rendered rendered { juce::AudioBuffer<float> (2, kBlockSize * totalBlocks), {} };
    rendered.audio.clear();

    juce::AudioBuffer<float> block (2, kBlockSize);
    juce::MidiBuffer midi;
    int blockIndex = 0, n = 0;
    for (const auto held : kHeldBlocks)
    {
        const auto note = c.note + 5 * n, firstBlock = blockIndex;
        for (int b = 0; b < held + releaseBlocks; ++b, ++blockIndex)
        {
            midi.clear();
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, c.velocity), 37 + 11 * n);
            if (b == held)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 201 + 13 * n);
            block.clear();
            one.synth.renderNextBlock (block, midi, 0, kBlockSize);
            for (int channel = 0; channel < 2; ++channel)
                rendered.audio.copyFrom (channel, blockIndex * kBlockSize, block, channel, 0, kBlockSize);
        }
        EXPECT_FALSE (one.voice->isVoiceActive()) << "released within the note's blocks";

        int last = -1;
        for (int s = firstBlock * kBlockSize; s < blockIndex * kBlockSize; ++s)
            if (rendered.audio.getSample (0, s) != 0.0f)
                last = s;
        rendered.lastSoundingSample.push_back (last);
        ++n;
    }
    return rendered;
}
} // namespace

TEST (Ju08StyleVoiceReference, ChunkedVoiceAgreesWithThePerSampleVoice)
{
    const NoteCase cases[] = {
        { 0, 48, 0.8f, 48000.0 },
        { 0, 72, 0.3f, 48000.0 },
        { 1, 60, 1.0f, 48000.0 },
        { 1, 84, 0.5f, 44100.0 },
        { 2, 36, 0.6f, 48000.0 },
        { 2, 67, 0.01f, 96000.0 },
        { 3, 24, 1.0f, 48000.0 },
        { 3, 0, 0.7f, 44100.0 },
    };

    double worstSteps = 0;
    long sounding = 0, identical = 0;
    for (const auto& c : cases)
        for (juce::int64 seed = 1; seed <= 25; ++seed)
        {
            SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", note " << c.note << ", velocity " << c.velocity << ", rate " << c.sampleRate << ", seed " << seed);
            const auto chunked = play<Ju08StyleVoice> (c, seed);
            const auto reference = play<ReferenceJu08StyleVoice> (c, seed);

            EXPECT_EQ (chunked.lastSoundingSample, reference.lastSoundingSample) << "the notes end on the same sample";

            const auto peak = reference.audio.getMagnitude (0, reference.audio.getNumSamples());
            ASSERT_GT (peak, 1e-3f);
            const auto step = std::nextafter (peak, 1.0f) - peak; // one float step at the peak
            for (int channel = 0; channel < 2; ++channel)
                for (int s = 0; s < reference.audio.getNumSamples(); ++s)
                {
                    const auto difference = std::abs (chunked.audio.getSample (channel, s) - reference.audio.getSample (channel, s));
                    worstSteps = std::max (worstSteps, (double) (difference / step));
                    if (reference.audio.getSample (channel, s) != 0.0f)
                    {
                        identical += difference == 0.0f ? 1 : 0;
                        ++sounding;
                    }
                    ASSERT_LE (difference, kStepsAtPeak * step) << "channel " << channel << ", sample " << s;
                }
        }
    RecordProperty ("worst_float_steps_at_peak", std::to_string (worstSteps));
    RecordProperty ("identical_samples_percent", std::to_string (100.0 * (double) identical / (double) sounding));
    std::cout << "worst difference: " << worstSteps << " float steps at the peak level; " << 100.0 * (double) identical / (double) sounding << " % of sounding samples identical\n";
}
